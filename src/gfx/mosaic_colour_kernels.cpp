#include <immintrin.h>

#include <algorithm>

#include "gfx/mosaic_kernels.h"
#include "gfx/mosaic_quotient.h"
#include "gfx/pixel_layouts.h"
#include "platform/video/field_scale.h"
#include "platform/video/kernel_choice.h"

namespace {

// The blocks' colours one at a time; the vector steps below do the same lane by lane. `RedShift`
// 11 is 5-6-5, 10 is 1-5-5-5, 0 the 32-bit layout (8-bit channels, red at 16).
template <int RedShift>
[[gnu::always_inline]] inline void FloatColours(const ChannelSums* __restrict sums, int n, DWORD key, bool keyed,
                                                DWORD* __restrict colours) {
  for (int k = 0; k < n; ++k) {
    const ChannelSums s = sums[k];
    const float reciprocal = MosaicReciprocal(std::max(s.count, 1u));
    const unsigned red = MosaicQuotient(s.red, reciprocal), green = MosaicQuotient(s.green, reciprocal),
                   blue = MosaicQuotient(s.blue, reciprocal);
    DWORD colour;
    if constexpr (RedShift == 0) {
      colour = red << 16 | green << 8 | blue;
    } else {
      // Narrow5 and Narrow6 in 32-bit lanes: the products stay below 2^16.
      using platform::kNarrow5Factor, platform::kNarrow5Shift;
      constexpr unsigned kGreenFactor = RedShift == 11 ? platform::kNarrow6Factor : kNarrow5Factor;
      constexpr unsigned kGreenShift = RedShift == 11 ? platform::kNarrow6Shift : kNarrow5Shift;
      colour = (red * kNarrow5Factor >> kNarrow5Shift) << RedShift | (green * kGreenFactor >> kGreenShift) << 5 |
               blue * kNarrow5Factor >> kNarrow5Shift;
    }
    const bool alone = (s.count == 0) | (keyed & (colour == key));
    colours[k] = alone ? kLeftAlone : colour;  // kLeftAlone is all ones
  }
}

// MosaicQuotient lane by lane.
[[gnu::always_inline]] inline __m128i Quotients(__m128i sums, __m128 reciprocals) {
  return _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(sums), reciprocals));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Quotients(__m256i sums, __m256 reciprocals) {
  return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sums), reciprocals));
}

// Four blocks a step, as FloatColoursAvx2 takes eight, in the baseline's instructions (no
// 32-bit multiply or unsigned maximum).
template <int RedShift>
void FloatColoursBaseline(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours) {
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key)), keyedLanes = _mm_set1_epi32(keyed ? -1 : 0);
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const auto* at = reinterpret_cast<const __m128i*>(sums + k);
    const __m128i q0 = _mm_loadu_si128(at), q1 = _mm_loadu_si128(at + 1), q2 = _mm_loadu_si128(at + 2),
                  q3 = _mm_loadu_si128(at + 3);
    const __m128i rg01 = _mm_unpacklo_epi32(q0, q1), bc01 = _mm_unpackhi_epi32(q0, q1),
                  rg23 = _mm_unpacklo_epi32(q2, q3), bc23 = _mm_unpackhi_epi32(q2, q3);
    const __m128i red = _mm_unpacklo_epi64(rg01, rg23), green = _mm_unpackhi_epi64(rg01, rg23),
                  blue = _mm_unpacklo_epi64(bc01, bc23), count = _mm_unpackhi_epi64(bc01, bc23);
    const __m128i none = _mm_cmpeq_epi32(count, zero);
    const __m128 divided = _mm_div_ps(_mm_set1_ps(1.0f), _mm_cvtepi32_ps(_mm_sub_epi32(count, none)));
    const __m128 reciprocal = _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(divided), one));
    const __m128i r = Quotients(red, reciprocal), g = Quotients(green, reciprocal), b = Quotients(blue, reciprocal);
    __m128i colour;
    if constexpr (RedShift == 0) {
      colour = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(g, 8)), b);
    } else {
      const __m128i byNarrow5 = _mm_set1_epi32(platform::kNarrow5Factor);
      const __m128i fieldR = _mm_srli_epi32(_mm_mullo_epi16(r, byNarrow5), platform::kNarrow5Shift);
      const __m128i byNarrow6 = _mm_set1_epi32(platform::kNarrow6Factor);
      const __m128i fieldG = RedShift == 11 ? _mm_srli_epi32(_mm_mullo_epi16(g, byNarrow6), platform::kNarrow6Shift)
                                            : _mm_srli_epi32(_mm_mullo_epi16(g, byNarrow5), platform::kNarrow5Shift);
      const __m128i fieldB = _mm_srli_epi32(_mm_mullo_epi16(b, byNarrow5), platform::kNarrow5Shift);
      colour = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(fieldR, RedShift), _mm_slli_epi32(fieldG, 5)), fieldB);
    }
    const __m128i alone = _mm_or_si128(none, _mm_and_si128(keyedLanes, _mm_cmpeq_epi32(colour, keys)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + k), _mm_or_si128(colour, alone));
  }
  FloatColours<RedShift>(sums + k, n - k, key, keyed, colours + k);
}


// Eight blocks a step: their sums loaded as four vectors of red, green, blue and count (a
// transpose in each 128-bit half) and the loop's steps taken lane by lane alike; the blocks left
// over go through the loop.
template <int RedShift>
[[gnu::target("avx2")]] void FloatColoursAvx2(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key)), keyedLanes = _mm256_set1_epi32(keyed ? -1 : 0);
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
  const auto half = [sums](int k) { return reinterpret_cast<const __m128i*>(sums + k); };
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i q0 = _mm256_loadu2_m128i(half(k + 4), half(k)), q1 = _mm256_loadu2_m128i(half(k + 5), half(k + 1));
    const __m256i q2 = _mm256_loadu2_m128i(half(k + 6), half(k + 2)), q3 = _mm256_loadu2_m128i(half(k + 7), half(k + 3));
    const __m256i rg01 = _mm256_unpacklo_epi32(q0, q1), bc01 = _mm256_unpackhi_epi32(q0, q1),
                  rg23 = _mm256_unpacklo_epi32(q2, q3), bc23 = _mm256_unpackhi_epi32(q2, q3);
    const __m256i red = _mm256_unpacklo_epi64(rg01, rg23), green = _mm256_unpackhi_epi64(rg01, rg23),
                  blue = _mm256_unpacklo_epi64(bc01, bc23), count = _mm256_unpackhi_epi64(bc01, bc23);
    const __m256i none = _mm256_cmpeq_epi32(count, zero);
    // MosaicReciprocal of the count, or of 1 for none.
    const __m256 divided = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(_mm256_sub_epi32(count, none)));
    const __m256 reciprocal = _mm256_castsi256_ps(_mm256_add_epi32(_mm256_castps_si256(divided), one));
    const __m256i r = Quotients(red, reciprocal), g = Quotients(green, reciprocal), b = Quotients(blue, reciprocal);
    __m256i colour;
    if constexpr (RedShift == 0) {
      colour = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), b);
    } else {
      // The loop's narrowing by 16-bit multiplies: each lane's high half is zero and its
      // product below 2^16.
      const __m256i byNarrow5 = _mm256_set1_epi32(platform::kNarrow5Factor);
      const __m256i fieldR = _mm256_srli_epi32(_mm256_mullo_epi16(r, byNarrow5), platform::kNarrow5Shift);
      const __m256i byNarrow6 = _mm256_set1_epi32(platform::kNarrow6Factor);
      const __m256i fieldG = RedShift == 11
                                 ? _mm256_srli_epi32(_mm256_mullo_epi16(g, byNarrow6), platform::kNarrow6Shift)
                                 : _mm256_srli_epi32(_mm256_mullo_epi16(g, byNarrow5), platform::kNarrow5Shift);
      const __m256i fieldB = _mm256_srli_epi32(_mm256_mullo_epi16(b, byNarrow5), platform::kNarrow5Shift);
      colour = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(fieldR, RedShift), _mm256_slli_epi32(fieldG, 5)),
                               fieldB);
    }
    const __m256i alone = _mm256_or_si256(none, _mm256_and_si256(keyedLanes, _mm256_cmpeq_epi32(colour, keys)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(colours + k), _mm256_or_si256(colour, alone));
  }
  FloatColours<RedShift>(sums + k, n - k, key, keyed, colours + k);
}

template <int RedShift>
void FloatColoursOnPath(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours) {
  if (platform::Avx2Kernels()) {
    FloatColoursAvx2<RedShift>(sums, n, key, keyed, colours);
  } else {
    FloatColoursBaseline<RedShift>(sums, n, key, keyed, colours);
  }
}

// Any count and layout: one division by a double reciprocal a block, or none where the count
// repeats the one before. Each sum is at most 255 counts and the count below 2^24, so the
// product with the reciprocal is within 2^-44 of the quotient, which, when not whole, is at
// least 2^-24 from the next whole number; the small lift truncates it as / does.
template <typename Compose>
void ReciprocalColours(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours, Compose&& compose) {
  double inverse = 0.0;
  unsigned inverseOf = 0;
  for (int k = 0; k < n; ++k) {
    const ChannelSums& s = sums[k];
    colours[k] = kLeftAlone;
    if (s.count == 0) continue;
    if (s.count != inverseOf) {
      inverse = 1.0 / s.count;
      inverseOf = s.count;
    }
    const auto quotient = [inverse](unsigned sum) { return static_cast<unsigned>(sum * inverse + 0x1p-40); };
    const DWORD colour = compose(quotient(s.red), quotient(s.green), quotient(s.blue));
    if (!(keyed && colour == key)) colours[k] = colour;
  }
}

}  // namespace

void BandColours32(const ChannelSums* sums, int blocks, int mostCounted, DWORD key, bool keyed, DWORD* colours) {
  key &= 0xFFFFFFu;
  if (mostCounted <= kMosaicFloatCount) {
    FloatColoursOnPath<0>(sums, blocks, key, keyed, colours);
    return;
  }
  ReciprocalColours(sums, blocks, key, keyed, colours,
                    [](unsigned red, unsigned green, unsigned blue) { return red << 16 | green << 8 | blue; });
}

void BandColours16(const ChannelSums* sums, int blocks, int mostCounted, const DDPixelLayout& layout, DWORD key,
                   bool keyed, DWORD* colours) {
  if (mostCounted <= kMosaicFloatCount && IsLayout565(layout)) {
    FloatColoursOnPath<11>(sums, blocks, key, keyed, colours);
    return;
  }
  if (mostCounted <= kMosaicFloatCount && IsLayout555(layout)) {
    FloatColoursOnPath<10>(sums, blocks, key, keyed, colours);
    return;
  }
  const int shifts[3] = {layout.nRedShift, layout.nGreenShift, layout.nBlueShift};
  const int maxes[3] = {std::max(layout.nRedMax, 1), std::max(layout.nGreenMax, 1), std::max(layout.nBlueMax, 1)};
  ReciprocalColours(sums, blocks, key, keyed, colours, [&](unsigned red, unsigned green, unsigned blue) {
    return platform::ComponentToField(static_cast<int>(red), maxes[0]) << shifts[0] |
           platform::ComponentToField(static_cast<int>(green), maxes[1]) << shifts[1] |
           platform::ComponentToField(static_cast<int>(blue), maxes[2]) << shifts[2];
  });
}
