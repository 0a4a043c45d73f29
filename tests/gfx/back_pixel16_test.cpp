// The moves of 16-bit texels into the back buffer's layout by byte tables and, on AVX2, in 16- and
// 32-bit lanes, against the per-pixel move for every texel value and layouts whose fields move
// up, down, not at all, across each other and past the sixteenth bit.

#include <gtest/gtest.h>

#include "gfx/back_pixel16.h"
#include "gfx/back_pixel16_lanes.h"

#include <cstdint>

#include "platform/video/kernel_choice.h"

namespace {

[[gnu::target("avx2")]] void CheckEveryTexel(const cBackPixel16& layout, int row) {
  const cBackLanes lanes(layout);
  for (std::uint32_t base = 0; base < 0x10000; base += 16) {
    alignas(32) std::uint16_t words[16];
    alignas(32) std::uint32_t wide[8];
    const __m256i texels = _mm256_add_epi16(_mm256_set1_epi16(static_cast<short>(base)),
                                            _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    _mm256_store_si256(reinterpret_cast<__m256i*>(words), lanes.Words(texels));
    const __m256i low =
        _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(base)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    _mm256_store_si256(reinterpret_cast<__m256i*>(wide), lanes(low));
    for (std::uint32_t i = 0; i < 16; ++i) {
      const auto expected = static_cast<std::uint16_t>(layout(base + i));
      ASSERT_EQ(words[i], expected) << "layout " << row << " texel " << base + i << " in 16-bit lanes";
      if (i < 8) {
        ASSERT_EQ(static_cast<std::uint16_t>(wide[i]), expected) << "layout " << row << " texel " << base + i;
      }
    }
  }
}

const cBackPixel16 kLayouts[] = {
    {10, 5, 0, 31, 31, 31, 11, 5, 0},    // 1-5-5-5 into 5-6-5: red and green up one, blue still
    {8, 4, 0, 15, 15, 15, 11, 5, 0},     // 4-4-4-4 into 5-6-5: three distances
    {11, 5, 0, 31, 63, 31, 11, 5, 0},    // 5-6-5 kept, its green's top bit pushed out
    {0, 5, 10, 31, 31, 31, 11, 5, 0},    // red and blue swapped: one field up, one down
    {12, 4, 0, 255, 15, 15, 12, 8, 0},   // a field mask reaching past the texel
    {10, 5, 0, 31, 31, 31, 14, 5, 0},    // red moved partly past the sixteenth bit
    {10, 5, 0, 31, 31, 31, 27, 5, 0},    // red moved wholly past it
    {5, 5, 5, 31, 31, 31, 0, 4, 10},     // fields read from one place, spread out again
};

TEST(BackPixelMoves, InLanesEveryTexelMovesAsThePerPixelMove) {
  if (!platform::ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  for (const cBackPixel16& layout : kLayouts) CheckEveryTexel(layout, static_cast<int>(&layout - kLayouts));
}

// The kept tables follow the layout asked for, back and forth.
TEST(BackPixelMoves, ByBytesEveryTexelMovesAsThePerPixelMove) {
  for (int round = 0; round < 2; ++round) {
    for (const cBackPixel16& layout : kLayouts) {
      const cBackBytes16& bytes = KeptBackBytes16(layout);
      for (std::uint32_t texel = 0; texel < 0x10000; ++texel) {
        ASSERT_EQ(bytes(texel), static_cast<std::uint16_t>(layout(texel)))
            << "layout " << &layout - kLayouts << " texel " << texel;
      }
    }
  }
}

}  // namespace
