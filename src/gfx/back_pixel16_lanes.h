#pragma once

#include <immintrin.h>

#include "gfx/back_pixel16.h"

// cBackPixel16 for eight 16-bit texels held in 32-bit lanes, on the AVX2 path.

// One field of eight pixels moved: (p >> from) & max, then << to.
[[gnu::target("avx2")]] inline __m256i MoveBackField(__m256i p, unsigned from, unsigned max, unsigned to) {
  const __m256i field = _mm256_and_si256(_mm256_srl_epi32(p, _mm_cvtsi32_si128(static_cast<int>(from))),
                                         _mm256_set1_epi32(static_cast<int>(max)));
  return _mm256_sll_epi32(field, _mm_cvtsi32_si128(static_cast<int>(to)));
}

[[gnu::target("avx2")]] inline __m256i BackPixels(__m256i p, const cBackPixel16& b) {
  const __m256i red = MoveBackField(p, b.redShift, b.redMax, b.backRed);
  const __m256i green = MoveBackField(p, b.greenShift, b.greenMax, b.backGreen + 1);  // green doubled
  return _mm256_or_si256(_mm256_or_si256(red, green), MoveBackField(p, b.blueShift, b.blueMax, b.backBlue));
}
