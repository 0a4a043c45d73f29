/*
 * Mixes a source row into a target row in place, pixel by pixel: 8-bit indices through a caller's
 * lookup table, 16-bit pixels by averaging their fields (through MakeBlend16Tables' tables, at
 * fixed 5-6-5 positions, or across texture and back-buffer layouts), and 32-bit pixels bytewise.
 * Each public BlendRow function runs its AVX2 form when one exists and platform::Avx2Kernels
 * allows it, and the plain loop otherwise. Every vector kernel hands the tail of its row to the
 * matching plain loop. With keyed set, transparent source pixels leave the target unchanged.
 */
#include "gfx/blend_kernels.h"

#include <immintrin.h>

#include "gfx/pixel_layouts.h"
#include "gfx/texel_key.h"
#include "platform/video/field_scale.h"
#include "platform/video/kernel_choice.h"

void BlendRow8(BYTE* __restrict t, const BYTE* __restrict s, int n, const BYTE* __restrict table, bool keyed) {
  for (int i = 0; i < n; ++i) {
    const unsigned sv = s[i], dv = t[i];
    // A target index of 0 takes the source as it is. Any other pair is looked up in table, row by
    // target index and column by source index, so table needs 256 * 256 entries. With keyed set, a
    // source index of 0 keeps the target.
    const BYTE mixed = dv == 0 ? static_cast<BYTE>(sv) : table[dv * 256 + sv];
    t[i] = keyed && sv == 0 ? static_cast<BYTE>(dv) : mixed;
  }
}

// Fills the per-channel tables that Row16KeyBody reads. Widen turns a field value into an 8-bit
// component, and narrow turns a component back into a field already shifted into place, so the
// three narrowed channels combine with a plain OR.
void MakeBlend16Tables(Blend16Tables& tables, const DDPixelLayout& layout) {
  const std::int32_t shifts[3] = {layout.nRedShift, layout.nGreenShift, layout.nBlueShift};
  const std::int32_t masks[3] = {layout.nRedMax, layout.nGreenMax, layout.nBlueMax};
  for (int c = 0; c < 3; ++c) {
    // A field maximum outside 1 to 63 is taken as 1, which keeps every masked field inside widen's
    // 64 entries.
    const int mask = masks[c] > 0 && masks[c] < 64 ? masks[c] : 1;
    tables.shift[c] = static_cast<std::uint16_t>(shifts[c]);
    tables.mask[c] = static_cast<std::uint16_t>(mask);
    for (int v = 0; v < 64; ++v) {
      const auto field = static_cast<std::uint32_t>(v);
      // Indices above the mask are never reached through a masked field; they hold 255.
      tables.widen[c][v] = static_cast<BYTE>(v <= mask ? platform::FieldToComponent(field, mask) : 255);
    }
    for (int v = 0; v < 256; ++v) {
      tables.narrow[c][v] = static_cast<std::uint16_t>(platform::ComponentToField(v, mask) << shifts[c]);
    }
  }
}

namespace {

// Each mix as a plain loop; the baseline path runs it as it stands.
[[gnu::always_inline]] inline void Row16KeyBody(WORD* __restrict t, const WORD* __restrict s, int n,
                                                const Blend16Tables& tb, WORD key, bool keyed) {
  for (int i = 0; i < n; ++i) {
    const unsigned sv = s[i], dv = t[i];
    unsigned mixed = 0;
    // Per channel, both fields are widened to 8 bits and their floor average (at most 255, so
    // inside narrow) is narrowed back into place.
    for (int c = 0; c < 3; ++c) {
      const unsigned sc = tb.widen[c][(sv >> tb.shift[c]) & tb.mask[c]];
      const unsigned dc = tb.widen[c][(dv >> tb.shift[c]) & tb.mask[c]];
      mixed |= tb.narrow[c][(sc + dc) >> 1];
    }
    // A target equal to key takes the source unmixed. With keyed set, a source equal to key leaves
    // the target as it was.
    const unsigned out = dv == key ? sv : mixed;
    t[i] = static_cast<WORD>(keyed && sv == key ? dv : out);
  }
}

[[gnu::always_inline]] inline void Row32KeyBody(DWORD* __restrict t, const DWORD* __restrict s, int n, DWORD key,
                                                bool keyed) {
  for (int i = 0; i < n; ++i) {
    const DWORD sv = s[i], dv = t[i];
    // Halves of each byte, with the carry of the two low bits: (a + b) >> 1 per byte.
    const DWORD average = ((sv & 0xFEFEFE) >> 1) + ((dv & 0xFEFEFE) >> 1) + (sv & dv & 0x010101);
    // The target's alpha byte is kept in every case, and a target equal to key, compared on all 32
    // bits, takes the source's colour bytes. For example, bytes 3 and 5 average to 1 + 2 + 1 = 4.
    const DWORD colour = dv == key ? (sv & 0xFFFFFF) : average;
    const DWORD out = (dv & 0xFF000000u) | colour;
    t[i] = keyed && sv == key ? dv : out;
  }
}

[[gnu::always_inline]] inline void Row32AlphaBody(DWORD* __restrict t, const DWORD* __restrict s, int n, bool keyed) {
  for (int i = 0; i < n; ++i) {
    const DWORD sv = s[i], dv = t[i];
    const DWORD average = ((sv & 0xFEFEFE) >> 1) + ((dv & 0xFEFEFE) >> 1) + (sv & dv & 0x010101);
    // Mixed pixels come out with alpha 0xFF. With keyed set, a source whose alpha byte is 0 leaves
    // the target.
    t[i] = keyed && (sv >> 24) == 0 ? dv : (0xFF000000u | average);
  }
}

[[gnu::always_inline]] inline void Row16TextureBody(WORD* __restrict t, const WORD* __restrict s, int n,
                                                    const DDPixelLayout& tex, bool keyed) {
  const unsigned rs = tex.nRedShift, gs = tex.nGreenShift, bs = tex.nBlueShift;
  const unsigned rm = tex.nRedMax, gm = tex.nGreenMax, bm = tex.nBlueMax;
  // The alpha field's low bit is set in place, so a one-bit alpha (maximum 1) is set on every
  // mixed texel, and a layout whose alpha maximum is 0 adds nothing.
  const unsigned alpha = (static_cast<unsigned>(tex.nAlphaMax) & 1) << tex.nAlphaShift;
  for (int i = 0; i < n; ++i) {
    const unsigned sv = s[i], dv = t[i];
    const unsigned r = ((((sv >> rs) & rm) + ((dv >> rs) & rm)) >> 1) & rm;
    const unsigned g = ((((sv >> gs) & gm) + ((dv >> gs) & gm)) >> 1) & gm;
    const unsigned b = ((((sv >> bs) & bm) + ((dv >> bs) & bm)) >> 1) & bm;
    const unsigned out = r << rs | g << gs | b << bs | alpha;
    t[i] = static_cast<WORD>(keyed && TexelAbsent16(sv) ? dv : out);
  }
}

[[gnu::always_inline]] inline void Row16BackBody(WORD* __restrict t, const WORD* __restrict s, int n,
                                                 const DDPixelLayout& tex, const DDPixelLayout& back, bool keyed) {
  const unsigned trs = tex.nRedShift, tgs = tex.nGreenShift, tbs = tex.nBlueShift;
  const unsigned trm = tex.nRedMax, tgm = tex.nGreenMax, tbm = tex.nBlueMax;
  const unsigned brs = back.nRedShift, bgs = back.nGreenShift, bbs = back.nBlueShift;
  const unsigned brm = back.nRedMax, bgm = back.nGreenMax, bbm = back.nBlueMax;
  for (int i = 0; i < n; ++i) {
    const unsigned sv = s[i], dv = t[i];
    const unsigned r = (((sv >> trs) & trm) + ((dv >> brs) & brm)) >> 1;
    // The texture's green is doubled before mixing. For example, texture 31 and back 63 give (63 +
    // 62) >> 1 = 62. Red and blue are averaged as they stand, and the result uses the back layout
    // with no alpha.
    const unsigned g = (((dv >> bgs) & bgm) + 2 * ((sv >> tgs) & tgm)) >> 1;
    const unsigned b = (((sv >> tbs) & tbm) + ((dv >> bbs) & bbm)) >> 1;
    const unsigned out = r << brs | g << bgs | b << bbs;
    t[i] = static_cast<WORD>(keyed && TexelAbsent16(sv) ? dv : out);
  }
}

[[gnu::always_inline]] inline void Row16Key565Body(WORD* __restrict t, const WORD* __restrict s, int n, WORD key,
                                                   bool keyed) {
  for (int i = 0; i < n; ++i) {
    // The divisions' multiply-shifts, in 16-bit lanes.
    using platform::Narrow5, platform::Narrow6, platform::Widen5, platform::Widen6;
    // Follows the same widen, average and narrow rule and the same key rules as Row16KeyBody, with
    // 5-6-5 positions fixed: red in the top five bits, green in the middle six, blue in the low
    // five.
    const std::uint16_t sv = s[i], dv = t[i];
    const std::uint16_t r = Narrow5(static_cast<std::uint16_t>(
        (Widen5(static_cast<std::uint16_t>(sv >> 11)) + Widen5(static_cast<std::uint16_t>(dv >> 11))) >> 1));
    const std::uint16_t g = Narrow6(static_cast<std::uint16_t>(
        (Widen6(static_cast<std::uint16_t>((sv >> 5) & 63)) + Widen6(static_cast<std::uint16_t>((dv >> 5) & 63))) >> 1));
    const std::uint16_t b = Narrow5(static_cast<std::uint16_t>(
        (Widen5(static_cast<std::uint16_t>(sv & 31)) + Widen5(static_cast<std::uint16_t>(dv & 31))) >> 1));
    const auto mixed = static_cast<std::uint16_t>(r << 11 | g << 5 | b);
    const std::uint16_t out = dv == key ? sv : mixed;
    t[i] = keyed && sv == key ? dv : out;
  }
}

// Bytewise (a + b) >> 1: the rounded-up average less the low bit in which the two differ.
[[gnu::target("avx2")]] inline __m256i FloorAverage(__m256i a, __m256i b) {
  // For example, 2 and 3 average up to 3 and differ in the low bit, giving 2; 2 and 4 give 3 with
  // nothing taken off.
  return _mm256_sub_epi8(_mm256_avg_epu8(a, b), _mm256_and_si256(_mm256_xor_si256(a, b), _mm256_set1_epi8(1)));
}

// The 32-bit mixes, eight pixels a step; the rest of a row goes through the plain loop.
[[gnu::target("avx2")]] void Row32KeyAvx2(DWORD* __restrict t, const DWORD* __restrict s, int n, DWORD key,
                                          bool keyed) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    const __m256i colour = _mm256_blendv_epi8(FloorAverage(sv, dv), sv, _mm256_cmpeq_epi32(dv, keys));
    // blendv picks by the top bit of each byte. alphaBytes sets that bit only in the top byte, so
    // the alpha comes from the target as in the plain loop. The compares run per 32-bit lane, so a
    // match selects whole pixels.
    __m256i out = _mm256_blendv_epi8(colour, dv, alphaBytes);
    if (keyed) out = _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi32(sv, keys));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), out);
  }
  // The remaining n % 8 pixels (3 of 19, for example) go through the plain loop from the same
  // offset; when n is below 8, that loop does the whole row.
  Row32KeyBody(t + i, s + i, n - i, key, keyed);
}

[[gnu::target("avx2")]] void Row32AlphaAvx2(DWORD* __restrict t, const DWORD* __restrict s, int n, bool keyed) {
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    // FloorAverage averages the alpha bytes too; the OR then sets them to 0xFF.
    __m256i out = _mm256_or_si256(FloorAverage(sv, dv), alphaBytes);
    if (keyed) {
      const __m256i clear = _mm256_cmpeq_epi32(_mm256_srli_epi32(sv, 24), _mm256_setzero_si256());
      out = _mm256_blendv_epi8(out, dv, clear);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), out);
  }
  Row32AlphaBody(t + i, s + i, n - i, keyed);
}

// Sixteen 5-6-5 pixels a step, equal to the widen-average-narrow rule for every pair of pixels.
// Red and blue: the rule gives (a + b - 1) >> 1 for two fields a and b, except that 31 and 31
// give 31 and 0 and 0 give 0. With green's bits set, a byte average leaves each field's
// rounded-up half, (a + b + 1) >> 1, in place; a saturating byte subtraction of one field step
// then gives the rule, 0 for 0 and 0 by itself, and bytes of all ones in both pixels (31 and 31)
// are left out of it. Green goes the rule's own way: each field widened by a high-half multiply,
// the widened sum halved and narrowed by another.
[[gnu::target("avx2")]] void Row16Key565Avx2(WORD* __restrict t, const WORD* __restrict s, int n, WORD key,
                                             bool keyed) {
  const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
  const __m256i greenField = _mm256_set1_epi16(0x07E0), redBlue = _mm256_set1_epi16(static_cast<short>(0xF81F));
  const __m256i fieldSteps = _mm256_set1_epi16(0x0801), allOnes = _mm256_set1_epi8(-1);
  const __m256i widen6 = _mm256_set1_epi16(platform::kWiden6At5);
  const __m256i narrow6 = _mm256_set1_epi16(platform::kNarrow6High);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    // With every green bit set, the low three bits of the red byte and the top three of the blue
    // byte are all ones. For example, red 3 and 4 make high bytes 31 and 39, whose rounded-up
    // average 35 holds red 4, which is (3 + 4 + 1) >> 1.
    const __m256i sg = _mm256_or_si256(sv, greenField), dg = _mm256_or_si256(dv, greenField);
    const __m256i halves = _mm256_and_si256(_mm256_avg_epu8(sg, dg), redBlue);
    const __m256i bothFull = _mm256_cmpeq_epi8(_mm256_and_si256(sg, dg), allOnes);
    // The step is taken off blue in the low byte and red in the high byte, saturating at 0. For
    // example, blue 3 and 4 give a half of 4, and 4 less 1 is 3, which is (3 + 4 - 1) >> 1.
    const __m256i rb = _mm256_subs_epu8(halves, _mm256_andnot_si256(bothFull, fieldSteps));
    const __m256i widened = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(sv, greenField), widen6),
                                             _mm256_mulhi_epu16(_mm256_and_si256(dv, greenField), widen6));
    const __m256i g = _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_srli_epi16(widened, 1), narrow6), 5);
    // The key rules run in the plain loop's order: a target equal to key first, then, with keyed
    // set, a source equal to key. The compares run per 16-bit lane.
    __m256i out = _mm256_blendv_epi8(_mm256_or_si256(rb, g), sv, _mm256_cmpeq_epi16(dv, keys));
    if (keyed) out = _mm256_blendv_epi8(out, dv, _mm256_cmpeq_epi16(sv, keys));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), out);
  }
  Row16Key565Body(t + i, s + i, n - i, key, keyed);
}
// The other 16-bit mixes are the plain loops, compiled a second time for AVX2's wider lanes.
[[gnu::target("avx2")]] void Row16TextureAvx2(WORD* __restrict t, const WORD* __restrict s, int n,
                                              const DDPixelLayout& tex, bool keyed) {
  Row16TextureBody(t, s, n, tex, keyed);
}
[[gnu::target("avx2")]] void Row16BackAvx2(WORD* __restrict t, const WORD* __restrict s, int n,
                                           const DDPixelLayout& tex, const DDPixelLayout& back, bool keyed) {
  Row16BackBody(t, s, n, tex, back, keyed);
}

// The usual pair, a 1-5-5-5 texture over a 5-6-5 back buffer, sixteen pixels a step: green's
// (back + 2 * texture) >> 1 is the texture's field plus the back buffer's halved.
[[gnu::target("avx2")]] void Row1555Over565Avx2(WORD* __restrict t, const WORD* __restrict s, int n,
                                                const DDPixelLayout& tex, const DDPixelLayout& back, bool keyed) {
  const __m256i five = _mm256_set1_epi16(31), shown = _mm256_set1_epi16(static_cast<short>(kShownBits16));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
    const __m256i r = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(sv, 10), five), _mm256_srli_epi16(dv, 11)), 1);
    // Green is the texture field plus the back field halved (dv >> 6), which equals (back + 2 *
    // texture) >> 1. It is at most 31 + 31 = 62, so it fits six bits.
    const __m256i g = _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(sv, 5), five),
                                       _mm256_and_si256(_mm256_srli_epi16(dv, 6), five));
    const __m256i b = _mm256_srli_epi16(_mm256_add_epi16(_mm256_and_si256(sv, five), _mm256_and_si256(dv, five)), 1);
    __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 11), _mm256_slli_epi16(g, 5)), b);
    if (keyed) {
      // With keyed set, texels with none of kShownBits16 set leave the target. The texture's top
      // bit never reaches the output.
      const __m256i hidden = _mm256_cmpeq_epi16(_mm256_and_si256(sv, shown), _mm256_setzero_si256());
      out = _mm256_blendv_epi8(out, dv, hidden);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(t + i), out);
  }
  // The tail of fewer than 16 pixels goes through the general back-layout loop with the same
  // layouts.
  Row16BackBody(t + i, s + i, n - i, tex, back, keyed);
}

}  // namespace

// This mix has no vector form, so the table lookups always run as the plain loop.
void BlendRow16Key(WORD* __restrict t, const WORD* __restrict s, int n, const Blend16Tables& tables, WORD key,
                   bool keyed) {
  Row16KeyBody(t, s, n, tables, key, keyed);
}

void BlendRow16Key565(WORD* __restrict t, const WORD* __restrict s, int n, WORD key, bool keyed) {
  if (platform::Avx2Kernels()) {
    Row16Key565Avx2(t, s, n, key, keyed);
  } else {
    Row16Key565Body(t, s, n, key, keyed);
  }
}

void BlendRow32Key(DWORD* __restrict t, const DWORD* __restrict s, int n, DWORD key, bool keyed) {
  if (platform::Avx2Kernels()) {
    Row32KeyAvx2(t, s, n, key, keyed);
  } else {
    Row32KeyBody(t, s, n, key, keyed);
  }
}

void BlendRow32Alpha(DWORD* __restrict t, const DWORD* __restrict s, int n, bool keyed) {
  if (platform::Avx2Kernels()) {
    Row32AlphaAvx2(t, s, n, keyed);
  } else {
    Row32AlphaBody(t, s, n, keyed);
  }
}

void BlendRow16Texture(WORD* __restrict t, const WORD* __restrict s, int n, const DDPixelLayout& tex, bool keyed) {
  if (platform::Avx2Kernels()) {
    Row16TextureAvx2(t, s, n, tex, keyed);
  } else {
    Row16TextureBody(t, s, n, tex, keyed);
  }
}

void BlendRow16Back(WORD* __restrict t, const WORD* __restrict s, int n, const DDPixelLayout& tex,
                    const DDPixelLayout& back, bool keyed) {
  // The fixed-shift kernel runs only for a 5-5-5 texture over a 5-6-5 back buffer. Other layouts
  // take the general loop, compiled for AVX2 when that is allowed.
  if (platform::Avx2Kernels() && IsLayout555(tex) && IsLayout565(back)) {
    Row1555Over565Avx2(t, s, n, tex, back, keyed);
  } else if (platform::Avx2Kernels()) {
    Row16BackAvx2(t, s, n, tex, back, keyed);
  } else {
    Row16BackBody(t, s, n, tex, back, keyed);
  }
}
