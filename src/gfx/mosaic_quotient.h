#pragma once

#include <bit>
#include <cstdint>

// The mosaic divides a block's channel sums (at most 255 for each of `count` pixels) by the count
// as the truncated product of the sum with the count's reciprocal, rounded up a float step:
// MosaicQuotient(s, MosaicReciprocal(c)) is s / c for every count up to kMosaicFloatCount
// (mosaic_kernels.h) and every such sum (the tests try them all). The reciprocal lies above 1 / c
// by at most 2^-22 of it, so a whole quotient never falls below itself, and one that is not
// whole, at least 1 / c below the next whole number, stays below it: 255 * 2^-22 is far less.
// Floats keep both exact, and the vectoriser takes several blocks a step.

inline float MosaicReciprocal(unsigned count) {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(1.0f / static_cast<float>(static_cast<int>(count))) + 1);
}

inline unsigned MosaicQuotient(unsigned sum, float reciprocal) {
  return static_cast<unsigned>(static_cast<int>(static_cast<float>(static_cast<int>(sum)) * reciprocal));
}
