// The small-window blur's division by a reciprocal: exact for every count and channel sum it is
// used for, and no further.

#include "gfx/blur_reciprocal.h"

#include <gtest/gtest.h>

namespace {

// Every sum of up to `count` channels of at most 255 whose quotient comes out wrong.
int Misses(int count) {
  int misses = 0;
  for (int sum = 0; sum <= 255 * count; ++sum) {
    const auto doubled = static_cast<std::uint16_t>(2 * sum);
    if (BlurQuotient(doubled, BlurReciprocal(count)) != static_cast<std::uint32_t>(sum / count)) ++misses;
  }
  return misses;
}

TEST(BlurReciprocal, EveryWindowSumDividesExactly) {
  for (int count = 1; count <= kBlurMaxCount; ++count) EXPECT_EQ(Misses(count), 0) << "count " << count;
}

TEST(BlurReciprocal, OneMorePixelMisses) { EXPECT_GT(Misses(kBlurMaxCount + 1), 0); }

}  // namespace
