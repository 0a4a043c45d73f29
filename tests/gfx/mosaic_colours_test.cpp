// The mosaic's division of channel sums by pixel counts, and its colour step on both kernel
// paths: every count up to the largest the several-blocks division takes, with every sum a
// block of that many pixels can reach.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/mosaic_kernels.h"
#include "gfx/mosaic_quotient.h"
#include "support/kernel_paths.h"

namespace {

// Every sum of up to `count` channels of at most 255 whose quotient by `reciprocal` comes out
// other than the truncated sum / count.
int Misses(unsigned count, float reciprocal) {
  int misses = 0;
  for (unsigned sum = 0; sum <= 255 * count; ++sum) misses += MosaicQuotient(sum, reciprocal) != sum / count;
  return misses;
}

TEST(MosaicQuotient, EveryBlockSumDividesExactly) {
  for (unsigned count = 1; count <= kMosaicFloatCount; ++count)
    ASSERT_EQ(Misses(count, MosaicReciprocal(count)), 0) << "count " << count;
}

TEST(MosaicQuotient, AReciprocalRoundedToTheNearestFloatMisses) {
  // 1/41 rounds down, and 41 x (1/41) comes out just below 1.
  EXPECT_GT(Misses(41, 1.0f / 41.0f), 0);
}

// The colour the rule gives a block, or kLeftAlone.
DWORD Expected(const ChannelSums& s, int bpp, const DDPixelLayout& f, DWORD key, bool keyed) {
  if (s.count == 0) return kLeftAlone;
  const unsigned average[3] = {s.red / s.count, s.green / s.count, s.blue / s.count};
  DWORD colour = 0;
  if (bpp == 32) {
    colour = average[0] << 16 | average[1] << 8 | average[2];
    return keyed && colour == (key & 0xFFFFFFu) ? kLeftAlone : colour;
  }
  const int shifts[3] = {f.nRedShift, f.nGreenShift, f.nBlueShift};
  const int maxes[3] = {f.nRedMax, f.nGreenMax, f.nBlueMax};
  for (int c = 0; c < 3; ++c) colour |= (average[c] * static_cast<unsigned>(maxes[c]) / 255) << shifts[c];
  return keyed && colour == key ? kLeftAlone : colour;
}

struct Layout {
  const char* name;
  int bpp;
  DDPixelLayout format;
};
const Layout kLayouts[] = {
    {"R5G6B5", 16, {11, 5, 0, 0, 31, 63, 31, 0}},
    {"X1R5G5B5", 16, {10, 5, 0, 0, 31, 31, 31, 0}},
    {"X4R4G4B4", 16, {8, 4, 0, 0, 15, 15, 15, 0}},  // the one-by-one division at any count
    {"X8R8G8B8", 32, {16, 8, 0, 0, 255, 255, 255, 0}},
};

class MosaicColours : public kerneltest::KernelPaths {};

// The blocks' colours against the rule for every count up to `counts` with every sum (each
// block the same sum in all three channels, so every channel meets every sum); returns how many
// the rule leaves alone.
int ExpectEveryCount(const Layout& layout, DWORD key, bool keyed, int mostCounted, unsigned counts) {
  std::vector<ChannelSums> sums;
  std::vector<DWORD> colours;
  int wrong = 0, leftAlone = 0;
  for (unsigned count = 0; count <= counts; ++count) {
    sums.clear();
    for (unsigned sum = 0; sum <= 255 * count; ++sum) sums.push_back({sum, sum, sum, count});
    colours.assign(sums.size(), 0x5A5A5A5Au);
    const int blocks = static_cast<int>(sums.size());
    if (layout.bpp == 32) {
      BandColours32(sums.data(), blocks, mostCounted, key, keyed, colours.data());
    } else {
      BandColours16(sums.data(), blocks, mostCounted, layout.format, key, keyed, colours.data());
    }
    for (std::size_t k = 0; k < sums.size(); ++k) {
      const DWORD expected = Expected(sums[k], layout.bpp, layout.format, key, keyed);
      leftAlone += expected == kLeftAlone;
      if (colours[k] != expected && ++wrong <= 3) {
        ADD_FAILURE() << layout.name << (keyed ? " keyed" : "") << " mostCounted " << mostCounted << ": sum "
                      << sums[k].red << " count " << count << " gives " << std::hex << colours[k] << " for "
                      << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << layout.name;
  return leftAlone;
}

TEST_P(MosaicColours, EveryCountAndSumGivesTheRulesColour) {
  // Keyed, every count the several-blocks division takes; unkeyed, and through the one-by-one
  // division (a larger mostCounted, and the layouts that always take it), the small counts.
  for (const Layout& layout : kLayouts) {
    // The colour of an average of 100 in each channel, with a fourth byte at 32 bits.
    const DWORD key = Expected({100, 100, 100, 1}, layout.bpp, layout.format, 0, false) |
                      (layout.bpp == 32 ? 0xFF000000u : 0u);
    EXPECT_GT(ExpectEveryCount(layout, key, true, kMosaicFloatCount, kMosaicFloatCount), kMosaicFloatCount);
    EXPECT_EQ(ExpectEveryCount(layout, key, false, kMosaicFloatCount, 12), 1) << "count 0 only";
    EXPECT_GT(ExpectEveryCount(layout, key, true, kMosaicFloatCount + 1, 12), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, MosaicColours, testing::Bool(), kerneltest::PathName);

}  // namespace
