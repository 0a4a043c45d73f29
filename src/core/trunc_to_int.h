#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation towards zero to a signed integer type that is defined for every double: NaN gives
// 0, values beyond the type's range give its nearest end.
// The edge probes truncate several times a sub-step per character: one magnitude test covers
// every value the plain conversion handles (NaN fails it as well); only the rest are sorted out.
template <typename Int>
inline Int TruncToRange(double v) {
  // The range's lowest value negated, 2^31 or 2^63, which a double holds exactly.
  constexpr double kBeyond = -static_cast<double>(std::numeric_limits<Int>::min());
  if (std::fabs(v) < kBeyond) [[likely]] return static_cast<Int>(v);
  if (!(v == v)) return 0;
  return v > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

inline std::int32_t TruncToInt(double v) { return TruncToRange<std::int32_t>(v); }

// For places reckoned past 32 bits before they are wrapped or held, such as a background's.
inline std::int64_t TruncToInt64(double v) { return TruncToRange<std::int64_t>(v); }

// A 64-bit integer held to the 32-bit range.
inline std::int32_t SaturateToInt(std::int64_t v) {
  if (v > 2147483647) return 2147483647;
  if (v < -2147483647 - 1) return -2147483647 - 1;
  return static_cast<std::int32_t>(v);
}

// A product of two 32-bit values held to the 32-bit range: a place on a sheet reckoned from a
// file's cell number lies past the sheet, where a wrapped one would land back on it.
inline std::int32_t SaturatedMul(std::int32_t a, std::int32_t b) { return SaturateToInt(std::int64_t{a} * b); }

// Frames of a time given in tenths of a second (6 frames each), held to the 32-bit range: a
// record's tenths, or a sum of them, may be any value.
inline std::int32_t TenthsToFrames(std::int64_t tenths) {
  constexpr std::int64_t kBeyond = std::int64_t{1} << 31;  // past either end once multiplied
  return SaturateToInt((tenths < -kBeyond ? -kBeyond : tenths > kBeyond ? kBeyond : tenths) * 6);
}
