#include "core/world_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Distance in units of the last place between two finite doubles of the same sign (or zero).
std::int64_t UlpDistance(double a, double b) {
  const auto ordered = [](double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

TEST(WorldMathTest, SineAndCosineStayWithinOneUlpOfTheLibraryOverASweep) {
  std::int64_t worstSin = 0;
  std::int64_t worstCos = 0;
  for (double x = -1000.0; x <= 1000.0; x += 0.0137) {
    worstSin = std::max(worstSin, UlpDistance(WorldSin(x), std::sin(x)));
    worstCos = std::max(worstCos, UlpDistance(WorldCos(x), std::cos(x)));
  }
  // Degrees to radians as the wave motions form them, whole turns included.
  for (int deg = -7200; deg <= 7200; ++deg) {
    const double x = deg * 0.017453292519943295;
    worstSin = std::max(worstSin, UlpDistance(WorldSin(x), std::sin(x)));
    worstCos = std::max(worstCos, UlpDistance(WorldCos(x), std::cos(x)));
  }
  EXPECT_LE(worstSin, 1);
  EXPECT_LE(worstCos, 1);
}

TEST(WorldMathTest, ArcTangentStaysWithinOneUlpInEveryQuadrant) {
  std::int64_t worst = 0;
  for (double y = -300.0; y <= 300.0; y += 1.37) {
    for (double x = -300.0; x <= 300.0; x += 2.91) {
      worst = std::max(worst, UlpDistance(WorldAtan2(y, x), std::atan2(y, x)));
    }
  }
  EXPECT_LE(worst, 1);
  // Values with huge and tiny quotients take the shortcut branches.
  EXPECT_LE(UlpDistance(WorldAtan2(1e300, 1e-300), std::atan2(1e300, 1e-300)), 1);
  EXPECT_LE(UlpDistance(WorldAtan2(1e-300, -1e300), std::atan2(1e-300, -1e300)), 1);
}

TEST(WorldMathTest, SpecialArgumentsFollowTheUsualConventions) {
  EXPECT_EQ(WorldSin(0.0), 0.0);
  EXPECT_TRUE(std::signbit(WorldSin(-0.0)));
  EXPECT_EQ(WorldCos(0.0), 1.0);
  EXPECT_TRUE(std::isnan(WorldSin(INFINITY)));
  EXPECT_TRUE(std::isnan(WorldCos(NAN)));
  EXPECT_EQ(WorldAtan2(0.0, -1.0), std::atan2(0.0, -1.0));
  EXPECT_EQ(WorldAtan2(-0.0, -1.0), std::atan2(-0.0, -1.0));
  EXPECT_EQ(WorldAtan2(1.0, 0.0), std::atan2(1.0, 0.0));
  EXPECT_EQ(WorldAtan2(HUGE_VAL, -HUGE_VAL), std::atan2(HUGE_VAL, -HUGE_VAL));
  EXPECT_EQ(WorldAtan2(-2.0, HUGE_VAL), std::atan2(-2.0, HUGE_VAL));
  EXPECT_TRUE(std::isnan(WorldAtan2(NAN, 1.0)));
}

// Pinned bit patterns: a change to the code that moves any result shows here even where the
// library happens to agree.
TEST(WorldMathTest, GoldenValues) {
  struct Case {
    double value;
    std::uint64_t bits;
  };
  const Case cases[] = {
      {WorldSin(1.0), 0x3FEAED548F090CEEull},
      {WorldCos(1.0), 0x3FE14A280FB5068Cull},
      {WorldSin(100.0), 0xBFE03425B78C4DB8ull},
      {WorldCos(45 * 0.017453292519943295), 0x3FE6A09E667F3BCDull},
      {WorldAtan2(1.0, 1.0), 0x3FE921FB54442D18ull},
      {WorldAtan2(-3.0, -4.0), 0xC003FC176B7A8560ull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c.value), c.bits) << c.value;
  }
}

TEST(WorldMathTest, TruncToIntIsDefinedEverywhere) {
  EXPECT_EQ(TruncToInt(2.9), 2);
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(NAN), 0);
  EXPECT_EQ(TruncToInt(1e100), INT_MAX);
  EXPECT_EQ(TruncToInt(-INFINITY), INT_MIN);
  EXPECT_EQ(TruncToInt(2147483646.5), 2147483646);
  EXPECT_EQ(TruncToInt(-2147483648.0), INT_MIN);
  // Either side of the bounds of the in-range path.
  EXPECT_EQ(TruncToInt(2147483647.0), INT_MAX);
  EXPECT_EQ(TruncToInt(2147483647.99), INT_MAX);
  EXPECT_EQ(TruncToInt(2147483648.0), INT_MAX);
  EXPECT_EQ(TruncToInt(INFINITY), INT_MAX);
  EXPECT_EQ(TruncToInt(-2147483648.99), INT_MIN);
  EXPECT_EQ(TruncToInt(-2147483649.0), INT_MIN);
  EXPECT_EQ(TruncToInt(-NAN), 0);
}

}  // namespace
