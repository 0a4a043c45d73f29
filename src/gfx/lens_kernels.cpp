#include "gfx/lens_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gfx/back_pixel16_lanes.h"
#include "platform/video/kernel_choice.h"

namespace {

using std::int32_t;

// A bend far enough to leave any source the lanes allow; offsets outside the disc take it too,
// as they are drawn like places outside the source.
constexpr int32_t kFar = 1 << 30;
constexpr long long kLaneLimit = 1LL << 29;

// The bent offsets of one quadrant, for |dx| in [axLo, axLo + cols) and |dy| in
// [ayLo, ayLo + rows): for each, x and y bent for either sign, row by row.
struct BendTable {
  long long axLo = 0, ayLo = 0, cols = 0, rows = 0;
  std::unique_ptr<int32_t[]> store;  // every entry is written before it is read
  int32_t *plusX = nullptr, *minusX = nullptr, *plusY = nullptr, *minusY = nullptr;
};

// One offset bent as the double-precision rule does, for the lanes' tails.
void BendOne(const LensJob& lens, long long ax, long long ay, int32_t& plusX, int32_t& minusX, int32_t& plusY,
             int32_t& minusY) {
  const long long d2 = ax * ax + ay * ay;
  if (d2 > lens.r2) {
    plusX = minusX = kFar;
    plusY = minusY = 0;
    return;
  }
  const double s = std::sqrt(static_cast<double>(lens.R2 - d2));
  if (s == 0.0) {
    plusX = static_cast<int32_t>(ax), minusX = static_cast<int32_t>(-ax);
    plusY = static_cast<int32_t>(ay), minusY = static_cast<int32_t>(-ay);
    return;
  }
  const double far = kFar;
  const double x = std::min(static_cast<double>(ax) * static_cast<double>(lens.k) / s, far);
  const double y = std::min(static_cast<double>(ay) * static_cast<double>(lens.k) / s, far);
  plusX = static_cast<int32_t>(x + 0.5), minusX = static_cast<int32_t>(-x + 0.5);
  plusY = static_cast<int32_t>(y + 0.5), minusY = static_cast<int32_t>(-y + 0.5);
}

// Four bends as whole numbers, truncated; flat lanes take their offset unbent.
[[gnu::target("avx2")]] inline __m128i Truncated(__m256d value, __m256d flatValue, __m256d flat) {
  return _mm256_cvttpd_epi32(_mm256_blendv_pd(value, flatValue, flat));
}

// Four lanes' masks, 64 bits each, as 32-bit lanes.
[[gnu::target("avx2")]] inline __m128i Narrowed(__m256d mask) {
  const __m256i low = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(mask), low));
}

// Columns [from, to) of one row of the table, four at a time inside the disc.
[[gnu::target("avx2")]] void BendColumns(const LensJob& lens, BendTable& t, long long row, long long from,
                                         long long to) {
  const __m256d k = _mm256_set1_pd(static_cast<double>(lens.k));
  const __m256d r2 = _mm256_set1_pd(static_cast<double>(lens.r2));
  const __m256d R2 = _mm256_set1_pd(static_cast<double>(lens.R2));
  const __m256d far = _mm256_set1_pd(kFar), half = _mm256_set1_pd(0.5), zero = _mm256_setzero_pd();
  const long long ay = t.ayLo + row;
  const std::size_t base = static_cast<std::size_t>(row * t.cols);
  const __m256d ayd = _mm256_set1_pd(static_cast<double>(ay));
  const __m256d ay2 = _mm256_set1_pd(static_cast<double>(ay * ay));
  // Columns past the disc's edge take the far bend, which the plain step gives without roots.
  const long long left = lens.r2 - ay * ay;
  const long long discEnd = left < 0 ? 0 : static_cast<long long>(std::sqrt(static_cast<double>(left))) + 2 - t.axLo;
  long long col = from;
  for (; col < discEnd && col + 4 <= to; col += 4) {
    const __m256d ax = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(t.axLo + col)), _mm256_setr_pd(0, 1, 2, 3));
    // Every figure is a whole number below 2^53 here, so d2 and R2 - d2 are exact.
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(ax, ax), ay2);
    const __m256d s = _mm256_sqrt_pd(_mm256_sub_pd(R2, d2));
    const __m256d x = _mm256_min_pd(_mm256_div_pd(_mm256_mul_pd(ax, k), s), far);
    const __m256d y = _mm256_min_pd(_mm256_div_pd(_mm256_mul_pd(ayd, k), s), far);
    const __m256d flat = _mm256_cmp_pd(s, zero, _CMP_EQ_OQ);
    __m128i plusX = Truncated(_mm256_add_pd(x, half), ax, flat);
    __m128i minusX = Truncated(_mm256_sub_pd(half, x), _mm256_sub_pd(zero, ax), flat);
    const __m128i plusY = Truncated(_mm256_add_pd(y, half), ayd, flat);
    const __m128i minusY = Truncated(_mm256_sub_pd(half, y), _mm256_sub_pd(zero, ayd), flat);
    const __m128i in = Narrowed(_mm256_cmp_pd(d2, r2, _CMP_LE_OQ));
    plusX = _mm_blendv_epi8(_mm_set1_epi32(kFar), plusX, in);
    minusX = _mm_blendv_epi8(_mm_set1_epi32(kFar), minusX, in);
    const std::size_t at = base + static_cast<std::size_t>(col);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&t.plusX[at]), plusX);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&t.minusX[at]), minusX);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&t.plusY[at]), _mm_and_si128(plusY, in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&t.minusY[at]), _mm_and_si128(minusY, in));
  }
  for (; col < to; ++col) {
    const std::size_t at = base + static_cast<std::size_t>(col);
    BendOne(lens, t.axLo + col, ay, t.plusX[at], t.minusX[at], t.plusY[at], t.minusY[at]);
  }
}

void BuildBends(const LensJob& lens, BendTable& t) {
  const std::size_t size = static_cast<std::size_t>(t.cols * t.rows);
  t.store.reset(new int32_t[4 * size]);
  t.plusX = t.store.get(), t.minusX = t.plusX + size, t.plusY = t.minusX + size, t.minusY = t.plusY + size;
  for (long long row = 0; row < t.rows; ++row) BendColumns(lens, t, row, 0, t.cols);
}

// Eight gathered pixels (0 where nothing was read) by the job's rule: what is stored in
// `value`, and where in `write`. Alpha with clear writes everywhere (0 where nothing shows).
template <LensKind Kind>
[[gnu::target("avx2")]] inline void Rule(const LensJob& lens, __m256i pixels, __m256i read, __m256i& value,
                                         __m256i& write) {
  value = pixels;
  if constexpr (Kind == LensKind::Keyed) {
    write = _mm256_andnot_si256(_mm256_cmpeq_epi32(pixels, _mm256_set1_epi32(static_cast<int>(lens.key))), read);
  } else if constexpr (Kind == LensKind::AlphaTexels) {
    const __m256i hidden = _mm256_cmpeq_epi32(_mm256_srli_epi32(pixels, 24), _mm256_setzero_si256());
    if (lens.clear) {
      value = _mm256_andnot_si256(hidden, pixels);
      write = _mm256_set1_epi32(-1);
    } else {
      write = _mm256_xor_si256(hidden, _mm256_set1_epi32(-1));
    }
  } else {
    write = read;
    if (lens.keyed) {
      const __m256i bits = _mm256_and_si256(pixels, _mm256_set1_epi32(0xA000));
      write = _mm256_andnot_si256(_mm256_cmpeq_epi32(bits, _mm256_setzero_si256()), read);
    }
    if constexpr (Kind == LensKind::AlphaBitToBack) value = BackPixels(pixels, lens.toBack);
  }
}

// The per-pixel rule for one pixel, for the runs' tails and the rare lanes a gather must not
// read.
template <typename Pixel, LensKind Kind>
inline void ShowOne(const LensJob& lens, Pixel* out, int32_t bx, int32_t by) {
  const long long px = lens.scx + bx, py = lens.scy + by;
  const bool inside = px >= 0 && px < lens.srcW && py >= 0 && py < lens.srcH;
  std::uint32_t pixel = inside ? reinterpret_cast<const Pixel*>(lens.src)[py * lens.srcPitch + px] : 0;
  if constexpr (Kind == LensKind::Keyed) {
    if (inside && pixel != lens.key) *out = static_cast<Pixel>(pixel);
  } else if constexpr (Kind == LensKind::AlphaTexels) {
    if ((pixel >> 24) != 0) {
      *out = static_cast<Pixel>(pixel);
    } else if (lens.clear) {
      *out = 0;
    }
  } else {
    if (!inside || (lens.keyed && (pixel & 0xA000) == 0)) return;
    if constexpr (Kind == LensKind::AlphaBitToBack) pixel = lens.toBack(pixel);
    *out = static_cast<Pixel>(pixel);
  }
}

// Eight values and write masks in 32-bit lanes stored as eight pixels.
template <typename Pixel>
[[gnu::target("avx2")]] inline void Store(Pixel* to, __m256i value, __m256i write) {
  if constexpr (sizeof(Pixel) == 4) {
    auto* at = reinterpret_cast<__m256i*>(to);
    _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), value, write));
  } else {
    // Cut to the pixel's width first, as a store of the pixel would, so that the packs never
    // saturate.
    value = _mm256_and_si256(value, _mm256_set1_epi32(static_cast<int>((1u << (8 * sizeof(Pixel))) - 1)));
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(value), _mm256_extracti128_si256(value, 1));
    const __m128i wordMask = _mm_packs_epi32(_mm256_castsi256_si128(write), _mm256_extracti128_si256(write, 1));
    auto* at = reinterpret_cast<__m128i*>(to);
    if constexpr (sizeof(Pixel) == 2) {
      _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), words, wordMask));
    } else {
      const __m128i bytes = _mm_packus_epi16(words, words), byteMask = _mm_packs_epi16(wordMask, wordMask);
      _mm_storel_epi64(at, _mm_blendv_epi8(_mm_loadl_epi64(at), bytes, byteMask));
    }
  }
}

// Target offsets dx in [first, last] of one row, all of one sign: x bends from `bendX`, y bends
// from `bendY`, both indexed by |dx| - axLo.
template <typename Pixel, LensKind Kind>
[[gnu::target("avx2")]] void DrawRun(const LensJob& lens, Pixel* row, long long first, long long last,
                                     const int32_t* bendX, const int32_t* bendY, long long axLo) {
  if (first > last) return;
  const bool negative = last < 0;
  const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
  const __m256i scx = _mm256_set1_epi32(static_cast<int>(lens.scx));
  const __m256i scy = _mm256_set1_epi32(static_cast<int>(lens.scy));
  const __m256i lastColumn = _mm256_set1_epi32(static_cast<int>(lens.srcW - 1));
  const __m256i lastRow = _mm256_set1_epi32(static_cast<int>(lens.srcH - 1));
  const __m256i pitch = _mm256_set1_epi32(static_cast<int>(lens.srcPitch));
  // Narrow pixels are gathered as whole words: the last few of the source have fewer bytes
  // after them and are read one by one.
  const long long lastPixel = (lens.srcH - 1) * lens.srcPitch + lens.srcW - 1;
  const __m256i lastWord = _mm256_set1_epi32(static_cast<int>(lastPixel - (4 / sizeof(Pixel) - 1)));
  const __m256i narrow = _mm256_set1_epi32(sizeof(Pixel) == 4 ? -1 : static_cast<int>((1u << (8 * sizeof(Pixel))) - 1));
  const auto* source = reinterpret_cast<const int*>(lens.src);
  long long dx = first;
  for (; dx + 7 <= last; dx += 8) {
    __m256i bx, by;
    if (negative) {
      // Lanes dx..dx+7 take magnitudes -dx down to -dx-7: read upward, then turned round.
      const std::size_t at = static_cast<std::size_t>(-(dx + 7) - axLo);
      bx = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bendX + at)), reverse);
      by = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bendY + at)), reverse);
    } else {
      const std::size_t at = static_cast<std::size_t>(dx - axLo);
      bx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bendX + at));
      by = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bendY + at));
    }
    const __m256i px = _mm256_add_epi32(scx, bx), py = _mm256_add_epi32(scy, by);
    // Unsigned: a negative place is above every limit.
    const __m256i inX = _mm256_cmpeq_epi32(_mm256_min_epu32(px, lastColumn), px);
    const __m256i inY = _mm256_cmpeq_epi32(_mm256_min_epu32(py, lastRow), py);
    const __m256i read = _mm256_and_si256(inX, inY);
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(py, pitch), px);
    if constexpr (sizeof(Pixel) < 4) {
      if (!_mm256_testz_si256(read, _mm256_cmpgt_epi32(index, lastWord))) {
        for (long long d = dx; d < dx + 8; ++d) {
          const std::size_t at = static_cast<std::size_t>(std::llabs(d) - axLo);
          ShowOne<Pixel, Kind>(lens, row + d, bendX[at], bendY[at]);
        }
        continue;
      }
    }
    const __m256i gathered = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), source, index, read, sizeof(Pixel));
    __m256i value, write;
    Rule<Kind>(lens, _mm256_and_si256(gathered, narrow), read, value, write);
    Store(row + dx, value, write);
  }
  for (; dx <= last; ++dx) {
    const std::size_t at = static_cast<std::size_t>(std::llabs(dx) - axLo);
    ShowOne<Pixel, Kind>(lens, row + dx, bendX[at], bendY[at]);
  }
}

template <typename Pixel, LensKind Kind>
void DrawRows(const LensJob& lens, const BendTable& t) {
  for (long long dy = lens.dyFirst; dy <= lens.dyLast; ++dy) {
    long long first = lens.dxFirst, last = lens.dxLast;
    if (!lens.clear) {
      // Only the disc's own columns can change.
      const long long left = lens.r2 - dy * dy;
      if (left < 0) continue;
      long long hw = static_cast<long long>(std::sqrt(static_cast<double>(left)));
      while (hw * hw > left) --hw;
      while ((hw + 1) * (hw + 1) <= left) ++hw;
      first = std::max(first, -hw);
      last = std::min(last, hw);
    }
    const std::size_t at = static_cast<std::size_t>((std::llabs(dy) - t.ayLo) * t.cols);
    const int32_t* bendY = (dy < 0 ? t.minusY : t.plusY) + at;
    Pixel* row = reinterpret_cast<Pixel*>(lens.dst) + (lens.cy + dy) * lens.dstPitch + lens.cx;
    DrawRun<Pixel, Kind>(lens, row, first, std::min(last, -1LL), t.minusX + at, bendY, t.axLo);
    DrawRun<Pixel, Kind>(lens, row, std::max(first, 0LL), last, t.plusX + at, bendY, t.axLo);
  }
}

// Whole numbers in the doubles, the lanes' positions and the gathers' indices.
bool FitsLanes(const LensJob& lens) {
  return lens.r < (1LL << 25) && lens.k < (1LL << 25) && std::llabs(lens.scx) < kLaneLimit &&
         std::llabs(lens.scy) < kLaneLimit && lens.srcW < kLaneLimit && lens.srcH < kLaneLimit &&
         lens.srcPitch * lens.srcH < (1LL << 31);
}

}  // namespace

void OffsetMagnitudes(long long first, long long last, long long& low, long long& high) {
  low = first >= 0 ? first : last <= 0 ? -last : 0;
  high = std::max(std::llabs(first), std::llabs(last));
}

bool DrawLensAvx2(const LensJob& lens) {
  if (!platform::Avx2Kernels() || !FitsLanes(lens)) return false;
  if (lens.dxFirst > lens.dxLast || lens.dyFirst > lens.dyLast) return true;
  BendTable t;
  long long axHi = 0, ayHi = 0;
  OffsetMagnitudes(lens.dxFirst, lens.dxLast, t.axLo, axHi);
  OffsetMagnitudes(lens.dyFirst, lens.dyLast, t.ayLo, ayHi);
  t.cols = axHi - t.axLo + 1;
  t.rows = ayHi - t.ayLo + 1;
  BuildBends(lens, t);
  switch (lens.kind) {
    case LensKind::Keyed:
      if (lens.bytes == 1) DrawRows<std::uint8_t, LensKind::Keyed>(lens, t);
      if (lens.bytes == 2) DrawRows<std::uint16_t, LensKind::Keyed>(lens, t);
      if (lens.bytes == 4) DrawRows<std::uint32_t, LensKind::Keyed>(lens, t);
      break;
    case LensKind::AlphaTexels:
      DrawRows<std::uint32_t, LensKind::AlphaTexels>(lens, t);
      break;
    case LensKind::AlphaBit:
      DrawRows<std::uint16_t, LensKind::AlphaBit>(lens, t);
      break;
    case LensKind::AlphaBitToBack:
      DrawRows<std::uint16_t, LensKind::AlphaBitToBack>(lens, t);
      break;
  }
  return true;
}
