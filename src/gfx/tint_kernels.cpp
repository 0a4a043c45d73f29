#include "gfx/tint_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gfx/field_lookup.h"
#include "platform/video/kernel_choice.h"

int HalveToward(int c, int tint, int steps) {
  // Past eight steps a channel no longer moves: it has reached the tint, or one below it.
  for (int k = 0; k < std::min(steps, 16); ++k) c = (c + tint) >> 1;
  return c;
}

namespace {

// k halvings of c toward t are (c + (2^k - 1) t) >> k, since halving a floor is the floor of the
// quarter; from k = 8 on the result stays where it is, so k is at most 8 and each channel fits
// in 16 bits.
[[gnu::always_inline]] inline void HalvingBody(DWORD* __restrict d, const DWORD* __restrict s, int n,
                                               const TintHalving& h, DWORD key, bool keyed) {
  const unsigned k = static_cast<unsigned>(std::clamp(h.steps, 0, 8));
  const unsigned pull = (1u << k) - 1;
  const unsigned r = pull * h.tint[0], g = pull * h.tint[1], b = pull * h.tint[2];
  for (int i = 0; i < n; ++i) {
    const DWORD sv = s[i], dv = d[i];
    const DWORD px = (dv & 0xFF000000u) | ((((sv >> 16) & 0xFF) + r) >> k) << 16 |
                     ((((sv >> 8) & 0xFF) + g) >> k) << 8 | (((sv & 0xFF) + b) >> k);
    d[i] = keyed && sv == key ? dv : px;
  }
}

[[gnu::always_inline]] inline void WeightedBody(DWORD* __restrict d, const DWORD* __restrict s, int n,
                                                const TintWeights& w, bool keyed) {
  if (w.half) {
    const DWORD r = static_cast<DWORD>(w.tint[0]), g = static_cast<DWORD>(w.tint[1]), b = static_cast<DWORD>(w.tint[2]);
    for (int i = 0; i < n; ++i) {
      const DWORD sv = s[i];
      const DWORD px = 0xFF000000u | ((((sv >> 16) & 0xFF) + r) >> 1) << 16 | ((((sv >> 8) & 0xFF) + g) >> 1) << 8 |
                       (((sv & 0xFF) + b) >> 1);
      d[i] = keyed && (sv >> 24) == 0 ? d[i] : px;
    }
    return;
  }
  const float a = w.weight, rr = w.rest[0], rg = w.rest[1], rb = w.rest[2];
  // Truncating a non-negative float to an integer is what std::trunc and the cast both give.
  const auto channel = [a](DWORD c, float rest) {
    return static_cast<DWORD>(static_cast<int>(static_cast<float>(static_cast<int>(c)) * a + rest));
  };
  for (int i = 0; i < n; ++i) {
    const DWORD sv = s[i];
    const DWORD px = 0xFF000000u | channel((sv >> 16) & 0xFF, rr) << 16 | channel((sv >> 8) & 0xFF, rg) << 8 |
                     channel(sv & 0xFF, rb);
    d[i] = keyed && (sv >> 24) == 0 ? d[i] : px;
  }
}

// The masks are cut to the tables' 64 entries once, and the key test is chosen once a row.
template <bool Keyed>
[[gnu::always_inline]] inline void MapLoop(WORD* __restrict d, const WORD* __restrict s, int n, const FieldMap16& m) {
  const unsigned s0 = static_cast<unsigned>(m.shift[0]), s1 = static_cast<unsigned>(m.shift[1]),
                 s2 = static_cast<unsigned>(m.shift[2]);
  const unsigned m0 = m.mask[0] & 63, m1 = m.mask[1] & 63, m2 = m.mask[2] & 63;
  const WORD* __restrict w0 = m.word[0];
  const WORD* __restrict w1 = m.word[1];
  const WORD* __restrict w2 = m.word[2];
  const unsigned constant = m.constant, keyMask = m.keyMask, keyValue = m.keyValue;
  for (int i = 0; i < n; ++i) {
    const unsigned sv = s[i];
    if (Keyed && (sv & keyMask) == keyValue) continue;
    d[i] = static_cast<WORD>(constant | w0[(sv >> s0) & m0] | w1[(sv >> s1) & m1] | w2[(sv >> s2) & m2]);
  }
}
[[gnu::always_inline]] inline void MapBody(WORD* __restrict d, const WORD* __restrict s, int n, const FieldMap16& m,
                                           bool keyed) {
  if (keyed) {
    MapLoop<true>(d, s, n, m);
  } else {
    MapLoop<false>(d, s, n, m);
  }
}

// The shapes of map the AVX2 rows take. Every: each channel's low and high bytes looked up, with
// fields of up to 6 bits anywhere. Usual: channel 0's high bytes (a field of at most 5 bits above
// bit 0), both of channel 1's (above bit 0) and channel 2's low bytes (at most 5 bits at bit 0).
enum class MapShape { Every, Usual };

// A channel's fields of two vectors of pixels packed into bytes, so that each lookup serves all
// 32. In the usual shape a field above bit 0 comes down by the high half of a multiply by
// 2^(16 - shift), on the multipliers, which the lookups leave idle.
struct ChannelFields {
  __m128i shift;
  __m256i multiplier, mask;
};
template <MapShape Shape>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PackFields(__m256i s0, __m256i s1, const ChannelFields& c,
                                                                      bool atBit0) {
  __m256i first = s0, second = s1;
  if (Shape == MapShape::Every) {
    first = _mm256_srl_epi16(s0, c.shift);
    second = _mm256_srl_epi16(s1, c.shift);
  } else if (!atBit0) {
    first = _mm256_mulhi_epu16(s0, c.multiplier);
    second = _mm256_mulhi_epu16(s1, c.multiplier);
  }
  return _mm256_packus_epi16(_mm256_and_si256(first, c.mask), _mm256_and_si256(second, c.mask));
}

// Thirty-two pixels a step; the output words' low and high bytes, gathered apart, are unpacked
// back into words at the end.
template <MapShape Shape, bool SixBitGreen>
[[gnu::target("avx2")]] void MapAvx2(WORD* __restrict d, const WORD* __restrict s, int n, const FieldMap16& m,
                                     const FieldMapTables& t, bool keyed) {
  constexpr bool kEvery = Shape == MapShape::Every, kSixBitGreen = kEvery || SixBitGreen;
  const FieldTable (&low)[3] = t.low;
  const FieldTable (&high)[3] = t.high;
  ChannelFields fields[3];
  for (int c = 0; c < 3; ++c) {
    fields[c].shift = _mm_cvtsi32_si128(m.shift[c]);
    fields[c].multiplier = _mm256_set1_epi16(static_cast<short>(1 << (16 - std::clamp(m.shift[c], 1, 15))));
    fields[c].mask = _mm256_set1_epi16(static_cast<short>(m.mask[c]));
  }
  const __m256i lowConstant = _mm256_set1_epi8(static_cast<char>(m.constant & 0xFF));
  const __m256i highConstant = _mm256_set1_epi8(static_cast<char>(m.constant >> 8));
  const __m256i keyMask = _mm256_set1_epi16(static_cast<short>(m.keyMask));
  const __m256i keyValue = _mm256_set1_epi16(static_cast<short>(m.keyValue));
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 16));
    const __m256i f0 = PackFields<Shape>(s0, s1, fields[0], false);
    const __m256i f1 = PackFields<Shape>(s0, s1, fields[1], false);
    const __m256i f2 = PackFields<Shape>(s0, s1, fields[2], !kEvery);
    __m256i highs = _mm256_or_si256(highConstant, LookUpField(high[0], f0, kEvery));
    __m256i lows = _mm256_or_si256(lowConstant, LookUpField(low[2], f2, kEvery));
    if constexpr (kEvery) {
      lows = _mm256_or_si256(lows, LookUpField(low[0], f0, true));
      highs = _mm256_or_si256(highs, LookUpField(high[2], f2, true));
    }
    lows = _mm256_or_si256(lows, LookUpField(low[1], f1, kSixBitGreen));
    highs = _mm256_or_si256(highs, LookUpField(high[1], f1, kSixBitGreen));
    __m256i out0 = _mm256_unpacklo_epi8(lows, highs), out1 = _mm256_unpackhi_epi8(lows, highs);
    if (keyed) {
      const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 16));
      const __m256i keep0 = _mm256_cmpeq_epi16(_mm256_and_si256(s0, keyMask), keyValue);
      const __m256i keep1 = _mm256_cmpeq_epi16(_mm256_and_si256(s1, keyMask), keyValue);
      out0 = _mm256_blendv_epi8(out0, d0, keep0);
      out1 = _mm256_blendv_epi8(out1, d1, keep1);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), out0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 16), out1);
  }
  MapBody(d + i, s + i, n - i, m, keyed);
}

[[gnu::target("avx2")]] void HalvingAvx2(DWORD* __restrict d, const DWORD* __restrict s, int n, const TintHalving& h,
                                         DWORD key, bool keyed) {
  HalvingBody(d, s, n, h, key, keyed);
}
[[gnu::target("avx2")]] void WeightedAvx2(DWORD* __restrict d, const DWORD* __restrict s, int n, const TintWeights& w,
                                          bool keyed) {
  WeightedBody(d, s, n, w, keyed);
}

}  // namespace

void TintRow32Halving(DWORD* __restrict d, const DWORD* __restrict s, int n, const TintHalving& h, DWORD key,
                      bool keyed) {
  if (platform::Avx2Kernels()) {
    HalvingAvx2(d, s, n, h, key, keyed);
  } else {
    HalvingBody(d, s, n, h, key, keyed);
  }
}

FieldMapRows16::FieldMapRows16(const FieldMap16& map) : map_(map), path_(Path::Baseline) {
  bool redLow = false, blueHigh = false;
  for (int c = 0; c < 3; ++c) {
    std::uint8_t low[64], high[64];
    for (int f = 0; f < 64; ++f) {
      const bool used = f <= static_cast<int>(map.mask[c]);
      low[f] = static_cast<std::uint8_t>(map.word[c][f] & 0xFF);
      high[f] = static_cast<std::uint8_t>(map.word[c][f] >> 8);
      redLow |= c == 0 && used && low[f] != 0;
      blueHigh |= c == 2 && used && high[f] != 0;
    }
    SetFieldTable(tables_.low[c], low);
    SetFieldTable(tables_.high[c], high);
  }
  if (!platform::Avx2Kernels() || map.mask[0] > 63 || map.mask[1] > 63 || map.mask[2] > 63) return;
  const bool usualFields = map.shift[0] > 0 && map.shift[0] < 16 && map.shift[1] > 0 && map.shift[1] < 16 &&
                           map.shift[2] == 0 && map.mask[0] <= 31 && map.mask[2] <= 31;
  if (redLow || blueHigh || !usualFields) {
    path_ = Path::Every;
    return;
  }
  path_ = map.mask[1] > 31 ? Path::UsualSixBitGreen : Path::Usual;
}

void FieldMapRows16::Map(WORD* __restrict d, const WORD* __restrict s, int n, bool keyed) const {
  switch (path_) {
    case Path::Baseline:
      MapBody(d, s, n, map_, keyed);
      break;
    case Path::Every:
      MapAvx2<MapShape::Every, true>(d, s, n, map_, tables_, keyed);
      break;
    case Path::Usual:
      MapAvx2<MapShape::Usual, false>(d, s, n, map_, tables_, keyed);
      break;
    case Path::UsualSixBitGreen:
      MapAvx2<MapShape::Usual, true>(d, s, n, map_, tables_, keyed);
      break;
  }
}

void TintRow32Weighted(DWORD* __restrict d, const DWORD* __restrict s, int n, const TintWeights& w, bool keyed) {
  if (platform::Avx2Kernels()) {
    WeightedAvx2(d, s, n, w, keyed);
  } else {
    WeightedBody(d, s, n, w, keyed);
  }
}
