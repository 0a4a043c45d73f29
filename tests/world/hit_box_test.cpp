// Where a hit box lies for a position, and its size at a scale, when a file's offsets and sizes
// reach the ends of the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "world/hit_box.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(HitBoxTest, EdgesFarPastThePositionStayOnTheirSide) {
  struct Case {
    int pos, off, size;
    double first, last;
  };
  // Each row traces left = pos + off and right = left + size - 1 as doubles, so a sum past the
  // int32 range keeps its side instead of wrapping: pos 1000 with off kMax - 10 gives a left above
  // kMax, and size 0 puts right one below left.
  const Case cases[] = {
      {100, 4, 24, 104, 127},
      {1000, kMax - 10, 100, 1000.0 + kMax - 10, 1000.0 + kMax + 89},
      {-1000, kMin + 10, 24, -1000.0 + kMin + 10, -1000.0 + kMin + 33},
      {kMax, kMax, kMax, 2.0 * kMax, 3.0 * kMax - 1},
      {kMin, 0, 0, kMin, kMin - 1.0},
  };
  for (const Case& c : cases) {
    HitBox box;
    // SetBoth takes the x offset, y offset, width and height, and both axes get equal values so
    // one case checks the horizontal and vertical edges alike.
    box.SetBoth(c.off, c.off, c.size, c.size);
    box.PlaceX(c.pos);
    box.PlaceY(c.pos);
    EXPECT_EQ(box.left, c.first) << c.pos << " + " << c.off;
    EXPECT_EQ(box.right, c.last) << c.pos << " + " << c.off;
    EXPECT_EQ(box.top, c.first) << c.pos << " + " << c.off;
    EXPECT_EQ(box.bottom, c.last) << c.pos << " + " << c.off;
  }
}

TEST(HitBoxTest, AScaledBoxPastTheRangeIsHeldAtItsEnds) {
  HitBox box;
  box.SetBoth(-(1 << 29), 1 << 29, 1 << 30, 12);
  // Scaling by 255 multiplies each value: -(2^29) * 255 falls below kMin and 2^30 * 255 rises
  // above kMax, so those are held at the ends, while 12 * 255 = 3060 fits.
  box.ScaleFromBase(255);
  EXPECT_EQ(box.offX, kMin);
  EXPECT_EQ(box.offY, kMax);
  EXPECT_EQ(box.width, kMax);
  EXPECT_EQ(box.height, 12 * 255);
  EXPECT_EQ(box.baseWidth, 1 << 30) << "the scale-1 size is kept for the next scale";
}

}  // namespace
