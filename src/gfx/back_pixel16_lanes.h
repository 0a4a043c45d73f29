#pragma once

#include <immintrin.h>

#include "gfx/back_pixel16.h"

// cBackPixel16 for 16-bit texels in 16- or 32-bit lanes (the upper half of 32-bit lanes zero),
// on the AVX2 path; the upper half of a 32-bit lane may take bits that a 16-bit store drops.
// Fields that move by the same distance move together, as one mask and one shift: the 1-5-5-5
// texture's red and green move one place up into the 5-6-5 back buffer, and its blue stays. The
// shifts and masks are made once, before a loop: read from the layout inside it, they would be
// read again for every vector, as the loop's stores might change them.
class cBackLanes {
 public:
  [[gnu::target("avx2")]] explicit cBackLanes(const cBackPixel16& b) {
    const unsigned from[3] = {b.redShift, b.greenShift, b.blueShift};
    const unsigned max[3] = {b.redMax, b.greenMax, b.blueMax};
    const unsigned to[3] = {b.backRed, b.backGreen + 1, b.backBlue};  // green doubled
    unsigned masks[3] = {};
    int distances[3] = {};
    for (int f = 0; f < 3; ++f) {
      // A field above a texel's 16 bits, or moved past them, leaves nothing.
      const unsigned long long field = from[f] < 16 ? (static_cast<unsigned long long>(max[f]) << from[f]) & 0xFFFF : 0;
      const int distance = static_cast<int>(to[f]) - static_cast<int>(from[f]);
      if (field == 0 || distance >= 16 || distance <= -16) continue;
      int g = 0;
      while (g < groups_ && distances[g] != distance) ++g;
      if (g == groups_) distances[groups_++] = distance;
      masks[g] |= static_cast<unsigned>(field);
    }
    for (int g = 0; g < groups_; ++g) {
      mask_[g] = _mm256_set1_epi16(static_cast<short>(masks[g]));
      up_[g] = distances[g] > 0, down_[g] = distances[g] < 0;
      count_[g] = _mm_cvtsi32_si128(distances[g] < 0 ? -distances[g] : distances[g]);
    }
  }

  // Pixels in 32-bit lanes.
  [[gnu::target("avx2")]] __m256i operator()(__m256i p) const { return Move<32>(p); }
  // Sixteen pixels in 16-bit lanes.
  [[gnu::target("avx2")]] __m256i Words(__m256i p) const { return Move<16>(p); }

 private:
  template <int Bits>
  [[gnu::target("avx2")]] __m256i Move(__m256i p) const {
    __m256i out = _mm256_setzero_si256();
    for (int g = 0; g < 3; ++g) {
      if (g >= groups_) break;
      __m256i field = _mm256_and_si256(p, mask_[g]);
      if (up_[g]) field = Bits == 16 ? _mm256_sll_epi16(field, count_[g]) : _mm256_sll_epi32(field, count_[g]);
      if (down_[g]) field = Bits == 16 ? _mm256_srl_epi16(field, count_[g]) : _mm256_srl_epi32(field, count_[g]);
      out = _mm256_or_si256(out, field);
    }
    return out;
  }

  int groups_ = 0;
  bool up_[3] = {}, down_[3] = {};
  __m128i count_[3] = {};
  __m256i mask_[3] = {};
};
