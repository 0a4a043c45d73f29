#pragma once

#include <cstdint>

#include "core/trunc_to_int.h"

// Small value records of the game objects and collisions. They are plain and copied by value;
// every member starts at zero so that no record is ever read before it is set.

struct Int3 {
  std::int32_t v[3] = {};

  bool operator==(const Int3&) const = default;
};

struct IntBox {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;

  bool operator==(const IntBox&) const = default;
};

// The middle of a span of `size` dots from `start`, the point searches, aims and effects
// measure from: the odd dot of an odd size goes to the right and below.
constexpr std::int32_t SpanCentre(std::int32_t start, std::int32_t size) { return start + (size >> 1); }
// The same from a place reckoned past 32 bits, such as a screen place far off the screen.
constexpr std::int64_t SpanCentre(std::int64_t start, std::int32_t size) { return start + (size >> 1); }

// The last dot of a span of `size` dots from `start`, held to the range: a size scaled from a
// file may reach the range's end, and a wrapped edge would put the span's end before its start.
inline std::int32_t SpanLast(std::int32_t start, std::int32_t size) { return SaturateToInt(std::int64_t{start} + size - 1); }
// The same for a span kept in doubles, as a collision box is: no range to leave.
constexpr double SpanLast(double start, std::int32_t size) { return start + size - 1; }

// Left, top, right and bottom in map pixels.
struct RectD {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;

  // Closed intervals: rectangles that only touch along an edge or at a corner overlap.
  static bool Overlaps(const RectD& a, const RectD& b) {
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
  }

  bool operator==(const RectD&) const = default;
};

struct Int16 {
  std::int32_t v[16] = {};

  bool operator==(const Int16&) const = default;
};
