#include "gfx/lens_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "gfx/back_pixel16_lanes.h"
#include "gfx/floor_sqrt.h"
#include "gfx/lens_bends.h"
#include "gfx/texel_key.h"
#include "platform/video/kernel_choice.h"

namespace {

using std::int32_t;

// Whether every bend of the table lands inside the source from the job's source centre, so that
// no pixel needs a test; for narrow pixels, read as whole words, the furthest one must have the
// rest of a word after it as well.
bool ReachesOnlySource(const LensJob& lens, const LensBends& t) {
  const long long right = lens.scx + t.right, down = lens.scy + t.down;
  if (lens.scx + t.left < 0 || right >= lens.srcW || lens.scy + t.up < 0 || down >= lens.srcH) return false;
  const long long lastPixel = (lens.srcH - 1) * lens.srcPitch + lens.srcW - 1;
  return down * lens.srcPitch + right + (4 / lens.bytes - 1) <= lastPixel;
}

// The per-pixel rule for one source pixel, 0 when outside the source.
template <typename Pixel, LensKind Kind>
inline void Show(const LensJob& lens, Pixel* out, bool inside, std::uint32_t pixel) {
  if constexpr (Kind == LensKind::Keyed) {
    if (inside && pixel != lens.key) *out = static_cast<Pixel>(pixel);
  } else if constexpr (Kind == LensKind::AlphaTexels) {
    if ((pixel >> 24) != 0) {
      *out = static_cast<Pixel>(pixel);
    } else if (lens.clear) {
      *out = 0;
    }
  } else {
    if (!inside || (lens.keyed && TexelAbsent16(pixel))) return;
    if constexpr (Kind == LensKind::AlphaBitToBack) pixel = (*lens.toBackBytes)(pixel);
    *out = static_cast<Pixel>(pixel);
  }
}

// Offsets [first, last] of one row, all of one sign, each entry indexed by |dx| - axLo: x bends
// from `bendX`, y bends from `bendY`, or, where every bend stays inside the source, the source
// index offsets from `offset`.
struct Run {
  long long first, last;
  const int32_t *bendX, *bendY, *offset;
  long long axLo;
};

template <typename Pixel, LensKind Kind, bool Checked>
void RunPlain(const LensJob& lens, Pixel* row, const Run& run) {
  const Pixel* source = reinterpret_cast<const Pixel*>(lens.src);
  const long long centre = lens.scy * lens.srcPitch + lens.scx;
  for (long long dx = run.first; dx <= run.last; ++dx) {
    const std::size_t at = static_cast<std::size_t>(std::llabs(dx) - run.axLo);
    if constexpr (Checked) {
      const long long px = lens.scx + run.bendX[at], py = lens.scy + run.bendY[at];
      const bool inside = px >= 0 && px < lens.srcW && py >= 0 && py < lens.srcH;
      Show<Pixel, Kind>(lens, row + dx, inside, inside ? source[py * lens.srcPitch + px] : 0);
    } else {
      Show<Pixel, Kind>(lens, row + dx, true, source[centre + run.offset[at]]);
    }
  }
}

// Eight gathered pixels (0 where nothing was read) by the job's rule: what is stored in
// `value`, and where in `write`. Alpha with clear writes everywhere (0 where nothing shows).
template <LensKind Kind>
[[gnu::target("avx2")]] inline void Rule(const LensJob& lens, const cBackLanes& toBack, __m256i pixels, __m256i read,
                                         __m256i& value, __m256i& write) {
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
      const __m256i bits = _mm256_and_si256(pixels, _mm256_set1_epi32(kShownBits16));
      write = _mm256_andnot_si256(_mm256_cmpeq_epi32(bits, _mm256_setzero_si256()), read);
    }
    if constexpr (Kind == LensKind::AlphaBitToBack) value = toBack(pixels);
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

// Eight entries of a row for lanes dx..dx+7: for negative offsets they take magnitudes -dx
// down to -dx-7, read upward, then turned round.
[[gnu::target("avx2")]] inline __m256i Lanes(const int32_t* entries, long long dx, long long axLo, bool negative) {
  if (!negative) return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries + dx - axLo));
  const __m256i upward = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries - (dx + 7) - axLo));
  return _mm256_permutevar8x32_epi32(upward, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// One run eight pixels at a time. Checked runs mask the gathers to the source's pixels (and
// read narrow pixels near its end one by one, as their words would run past it); unchecked runs,
// whose bends all stay inside the source, read every lane.
template <typename Pixel, LensKind Kind, bool Checked>
[[gnu::target("avx2")]] void RunAvx2(const LensJob& lens, Pixel* row, const Run& run) {
  const cBackLanes toBack(lens.toBack);
  const bool negative = run.last < 0;
  const __m256i scx = _mm256_set1_epi32(static_cast<int>(lens.scx));
  const __m256i scy = _mm256_set1_epi32(static_cast<int>(lens.scy));
  const __m256i lastColumn = _mm256_set1_epi32(static_cast<int>(lens.srcW - 1));
  const __m256i lastRow = _mm256_set1_epi32(static_cast<int>(lens.srcH - 1));
  const __m256i pitch = _mm256_set1_epi32(static_cast<int>(lens.srcPitch));
  const long long lastPixel = (lens.srcH - 1) * lens.srcPitch + lens.srcW - 1;
  const __m256i lastWord = _mm256_set1_epi32(static_cast<int>(lastPixel - (4 / sizeof(Pixel) - 1)));
  const __m256i narrow = _mm256_set1_epi32(sizeof(Pixel) == 4 ? -1 : static_cast<int>((1u << (8 * sizeof(Pixel))) - 1));
  const __m256i all = _mm256_set1_epi32(-1);
  const __m256i centre = _mm256_set1_epi32(static_cast<int>(lens.scy * lens.srcPitch + lens.scx));
  const auto* source = reinterpret_cast<const int*>(lens.src);
  long long dx = run.first;
  if constexpr (!Checked) {
    // Two gathers ahead of their stores: a gather after a store to the target waits for it.
    for (; dx + 15 <= run.last; dx += 16) {
      const __m256i at = _mm256_add_epi32(centre, Lanes(run.offset, dx, run.axLo, negative));
      const __m256i next = _mm256_add_epi32(centre, Lanes(run.offset, dx + 8, run.axLo, negative));
      const __m256i first = _mm256_i32gather_epi32(source, at, sizeof(Pixel));
      const __m256i second = _mm256_i32gather_epi32(source, next, sizeof(Pixel));
      __m256i value, write;
      Rule<Kind>(lens, toBack, _mm256_and_si256(first, narrow), all, value, write);
      Store(row + dx, value, write);
      Rule<Kind>(lens, toBack, _mm256_and_si256(second, narrow), all, value, write);
      Store(row + dx + 8, value, write);
    }
  }
  for (; dx + 7 <= run.last; dx += 8) {
    __m256i gathered, read = all;
    if constexpr (Checked) {
      const __m256i px = _mm256_add_epi32(scx, Lanes(run.bendX, dx, run.axLo, negative));
      const __m256i py = _mm256_add_epi32(scy, Lanes(run.bendY, dx, run.axLo, negative));
      const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(py, pitch), px);
      // Unsigned: a negative place is above every limit.
      const __m256i inX = _mm256_cmpeq_epi32(_mm256_min_epu32(px, lastColumn), px);
      const __m256i inY = _mm256_cmpeq_epi32(_mm256_min_epu32(py, lastRow), py);
      read = _mm256_and_si256(inX, inY);
      if (sizeof(Pixel) < 4 && !_mm256_testz_si256(read, _mm256_cmpgt_epi32(index, lastWord))) {
        RunPlain<Pixel, Kind, true>(lens, row, Run{dx, dx + 7, run.bendX, run.bendY, run.offset, run.axLo});
        continue;
      }
      gathered = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), source, index, read, sizeof(Pixel));
    } else {
      const __m256i at = _mm256_add_epi32(centre, Lanes(run.offset, dx, run.axLo, negative));
      gathered = _mm256_i32gather_epi32(source, at, sizeof(Pixel));
    }
    __m256i value, write;
    Rule<Kind>(lens, toBack, _mm256_and_si256(gathered, narrow), read, value, write);
    Store(row + dx, value, write);
  }
  RunPlain<Pixel, Kind, Checked>(lens, row, Run{dx, run.last, run.bendX, run.bendY, run.offset, run.axLo});
}

// The disc's columns of row dy, inside the target: false when the row has none.
bool DiscColumns(const LensJob& lens, long long dy, long long& first, long long& last) {
  const long long left = lens.r2 - dy * dy;
  if (left < 0) return false;
  const long long hw = FloorSqrt(left);
  first = std::max(lens.dxFirst, -hw);
  last = std::min(lens.dxLast, hw);
  return first <= last;
}

template <typename Pixel, LensKind Kind, bool Checked>
void DrawRows(const LensJob& lens, const LensBends& t) {
  const bool avx2 = platform::Avx2Kernels();
  const LensOffsets* offsets = Checked ? nullptr : &LensOffsetsFor(t, lens.srcPitch);
  for (long long dy = lens.dyFirst; dy <= lens.dyLast; ++dy) {
    Pixel* row = reinterpret_cast<Pixel*>(lens.dst) + (lens.cy + dy) * lens.dstPitch + lens.cx;
    long long first = 0, last = -1;
    const bool disc = DiscColumns(lens, dy, first, last);
    if (lens.clear) {
      // Outside the disc nothing shows: clear those pixels of the square.
      const long long discFirst = disc ? first : lens.dxLast + 1, discLast = disc ? last : lens.dxLast;
      std::fill(row + lens.dxFirst, row + discFirst, Pixel{0});
      std::fill(row + discLast + 1, row + lens.dxLast + 1, Pixel{0});
    }
    if (!disc) continue;
    const std::size_t at = static_cast<std::size_t>((std::llabs(dy) - t.ayLo) * t.cols);
    const int32_t* bendY = (dy < 0 ? t.minusY : t.plusY) + at;
    const int32_t* const* offset = offsets != nullptr ? offsets->of[dy < 0] : nullptr;
    const Run runs[2] = {
        {first, std::min(last, -1LL), t.minusX + at, bendY, offset != nullptr ? offset[1] + at : nullptr, t.axLo},
        {std::max(first, 0LL), last, t.plusX + at, bendY, offset != nullptr ? offset[0] + at : nullptr, t.axLo}};
    for (const Run& run : runs) {
      if (run.first > run.last) continue;
      if (avx2) {
        RunAvx2<Pixel, Kind, Checked>(lens, row, run);
      } else {
        RunPlain<Pixel, Kind, Checked>(lens, row, run);
      }
    }
  }
}

template <typename Pixel, LensKind Kind>
void DrawKind(const LensJob& lens, const LensBends& t) {
  if (ReachesOnlySource(lens, t)) {
    DrawRows<Pixel, Kind, false>(lens, t);
  } else {
    DrawRows<Pixel, Kind, true>(lens, t);
  }
}

}  // namespace

void DrawLens(const LensJob& lens, const LensBends& t) {
  switch (lens.kind) {
    case LensKind::Keyed:
      if (lens.bytes == 1) DrawKind<std::uint8_t, LensKind::Keyed>(lens, t);
      if (lens.bytes == 2) DrawKind<std::uint16_t, LensKind::Keyed>(lens, t);
      if (lens.bytes == 4) DrawKind<std::uint32_t, LensKind::Keyed>(lens, t);
      break;
    case LensKind::AlphaTexels:
      DrawKind<std::uint32_t, LensKind::AlphaTexels>(lens, t);
      break;
    case LensKind::AlphaBit:
      DrawKind<std::uint16_t, LensKind::AlphaBit>(lens, t);
      break;
    case LensKind::AlphaBitToBack:
      DrawKind<std::uint16_t, LensKind::AlphaBitToBack>(lens, t);
      break;
  }
}
