#pragma once

#include <cstdint>

// The small-window blur keeps each channel sum s doubled and divides it by the window's pixel
// count c as ((2s) * BlurReciprocal(c)) >> 16, a multiply-high of 16-bit lanes: with the
// reciprocal rounded up at 15 bits the quotient is the truncated s / c for every count up to
// kBlurMaxCount and every sum up to 255 per pixel (the tests try them all); at 17 pixels some
// sums come out one too high.
constexpr int kBlurMaxCount = 16;

constexpr std::uint16_t BlurReciprocal(int count) {
  return static_cast<std::uint16_t>(((1u << 15) + static_cast<unsigned>(count) - 1) / static_cast<unsigned>(count));
}

constexpr std::uint32_t BlurQuotient(std::uint16_t doubledSum, std::uint16_t reciprocal) {
  return (static_cast<std::uint32_t>(doubledSum) * reciprocal) >> 16;
}
