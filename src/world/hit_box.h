#pragma once

#include <cstdint>

#include "core/small_types.h"
#include "core/trunc_to_int.h"

// A character's body or attack box: its extents in map pixels and where it sits in the
// picture, now and at scale 1.
struct HitBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t offX = 0, offY = 0, width = 0, height = 0;
  std::int32_t baseOffX = 0, baseOffY = 0, baseWidth = 0, baseHeight = 0;

  void SetBoth(int ox, int oy, int w, int h) {
    offX = baseOffX = ox;
    offY = baseOffY = oy;
    width = baseWidth = w;
    height = baseHeight = h;
  }
  // Current offsets and size = the base ones times k (the giant scale), held to the range: the
  // sizes and the scale are a file's, and a wrapped product would shrink or flip the box.
  void ScaleFromBase(int k) {
    offX = SaturatedMul(k, baseOffX);
    offY = SaturatedMul(k, baseOffY);
    width = SaturatedMul(k, baseWidth);
    height = SaturatedMul(k, baseHeight);
  }
  // The edges at a position, reckoned as the doubles they are kept in: an offset or a size far
  // past the position stays on its side instead of wrapping round the range.
  void PlaceX(int pos) {
    left = static_cast<double>(pos) + offX;
    right = SpanLast(left, width);
  }
  void PlaceY(int pos) {
    top = static_cast<double>(pos) + offY;
    bottom = SpanLast(top, height);
  }
};

// A box in map pixels, edges included.
struct WorldBox {
  double left = 0, top = 0, right = 0, bottom = 0;

  bool Overlaps(const WorldBox& o) const {
    return left <= o.right && right >= o.left && top <= o.bottom && bottom >= o.top;
  }
  bool Contains(double px, double py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};
