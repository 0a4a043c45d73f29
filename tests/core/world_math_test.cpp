#include "core/world_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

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

// The same rule to 64 bits, where the range's ends lie between doubles: the largest double below
// 2^63 still truncates, and 2^63 itself, which no 64-bit value reaches, is held.
TEST(WorldMathTest, TruncToInt64IsDefinedEverywhere) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const std::pair<double, std::int64_t> cases[] = {
      {-2.9, -2},
      {4294967296.5, 4294967296},
      {-1e18, -1000000000000000000},
      {std::nextafter(0x1p63, 0.0), kMax - 1023},
      {0x1p63, kMax},
      {-0x1p63, kMin},
      {std::nextafter(-0x1p63, -INFINITY), kMin},
      {INFINITY, kMax},
      {-INFINITY, kMin},
      {NAN, 0},
      {-NAN, 0},
  };
  for (const auto& [v, expected] : cases) EXPECT_EQ(TruncToInt64(v), expected) << v;
}

TEST(WorldMathTest, TenthsBecomeSixFramesEachHeldToThe32BitRange) {
  const std::pair<std::int64_t, std::int32_t> cases[] = {
      {0, 0},
      {15, 90},
      {-1, -6},
      {357913941, 2147483646},
      {357913942, INT_MAX},
      {-357913941, -2147483646},
      {-357913942, INT_MIN},
      {INT_MAX, INT_MAX},
      {INT_MIN, INT_MIN},
      {std::numeric_limits<std::int64_t>::max(), INT_MAX},  // no 64-bit wrap on the way
      {std::numeric_limits<std::int64_t>::min(), INT_MIN},
  };
  for (const auto& [tenths, frames] : cases) EXPECT_EQ(TenthsToFrames(tenths), frames) << tenths;
}

// The definition the fast path must match: NaN to 0, the 32-bit range's ends beyond it, and
// truncation towards zero within it.
std::int32_t TruncByDefinition(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<std::int32_t>(v);
}

TEST(WorldMathTest, TruncToIntMatchesItsDefinitionAtTheEdgesAndOnRandomBitPatterns) {
  const double inf = std::numeric_limits<double>::infinity();
  const double edges[] = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 31.999999999, -31.999999999,
                          std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                          2147483646.999, 2147483647.0, 2147483647.5, std::nextafter(2147483648.0, 0.0),
                          2147483648.0, 2147483648.5, 4294967296.0, -2147483647.5, -2147483647.999,
                          std::nextafter(-2147483648.0, 0.0), -2147483648.0, -2147483648.5,
                          std::nextafter(-2147483649.0, 0.0), -2147483649.0, -4294967296.0, 1e300, -1e300,
                          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), inf, -inf,
                          std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::signaling_NaN(), std::bit_cast<double>(0x7ff0000000000001ULL),
                          std::bit_cast<double>(0xfff8000000000001ULL)};
  for (double v : edges) EXPECT_EQ(TruncToInt(v), TruncByDefinition(v)) << v;

  // Every exponent, sign and mantissa shows up among the raw patterns; the scaled ones crowd the
  // range's ends, where a wrong bound would show.
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  const auto next = [&state] {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  };
  int mismatches = 0;
  for (int i = 0; i < 2000000; ++i) {
    const std::uint64_t bits = next();
    const double raw = std::bit_cast<double>(bits);
    const double nearEnd = (bits & 1 ? -1.0 : 1.0) * (2147483640.0 + static_cast<double>(bits >> 40) / 65536.0);
    for (double v : {raw, nearEnd}) {
      if (TruncToInt(v) != TruncByDefinition(v) && ++mismatches <= 5) ADD_FAILURE() << std::bit_cast<std::uint64_t>(v);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
