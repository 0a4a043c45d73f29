#include "gfx/mosaic_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "gfx/mosaic_band_sums.h"
#include "gfx/pixel_layouts.h"
#include "platform/video/field_scale.h"
#include "platform/video/kernel_choice.h"

namespace {

[[gnu::always_inline]] inline void SumRun(const DWORD* __restrict run, int n, DWORD key, bool keyed,
                                          ChannelSums& sums) {
  unsigned red = 0, green = 0, blue = 0, count = 0;
  for (int i = 0; i < n; ++i) {
    const DWORD p = run[i];
    if (keyed && p == key) continue;
    red += (p >> 16) & 0xFF;
    green += (p >> 8) & 0xFF;
    blue += p & 0xFF;
    ++count;
  }
  sums.red += red;
  sums.green += green;
  sums.blue += blue;
  sums.count += count;
}

// The whole blocks of a band of blocks eight wide (none for other widths).
WholeBlocks WholeEights(const MosaicBand& band) { return band.b == 8 ? WholeBlocksOf(band) : WholeBlocks{0, 0}; }

// The patterns' runs of the band's blocks [from, to): `Width` (above 0) for whole blocks that
// wide, whose runs then have a fixed length, -1 for whole blocks of any width, 0 for any block
// (cut by the band's columns). Without `keep` only the paint is made.
template <int Width, typename Pixel>
[[gnu::always_inline]] inline void PatternRuns(const MosaicBand& band, int from, int to, const DWORD* colour,
                                               Pixel drawnKeeps, Pixel* __restrict keep,
                                               Pixel* __restrict paint) {
  for (int k = from; k < to; ++k) {
    constexpr bool kWhole = Width != 0;
    const int width = Width > 0 ? Width : band.b;
    const long long start = (band.firstBlock + k) * static_cast<long long>(width);
    const BlockColumns c = kWhole ? BlockColumns{static_cast<int>(start), static_cast<int>(start + width)}
                                  : ColumnsOf(band, k);
    const int at = c.begin - band.lo, n = Width > 0 ? Width : c.end - c.begin;
    Pixel* __restrict paintRun = paint + at;
    if (keep == nullptr) {
      for (int i = 0; i < n; ++i) paintRun[i] = static_cast<Pixel>(colour[k]);
      continue;
    }
    const bool drawn = colour[k] != kLeftAlone;
    const Pixel keeps = drawn ? drawnKeeps : static_cast<Pixel>(~Pixel{0});
    const Pixel paints = drawn ? static_cast<Pixel>(colour[k]) : Pixel{0};
    Pixel* __restrict keepRun = keep + at;
    for (int i = 0; i < n; ++i) {
      keepRun[i] = keeps;
      paintRun[i] = paints;
    }
  }
}

// The runs of the band's whole blocks: at a fixed length (one or two stores a block) where they
// are at most eight wide, by a loop where wider.
template <typename Pixel, int... Widths>
[[gnu::always_inline]] inline void WholeRuns(const MosaicBand& band, WholeBlocks inside, const DWORD* colour,
                                             Pixel drawnKeeps, Pixel* keep, Pixel* paint,
                                             std::integer_sequence<int, Widths...>) {
  const bool fixed =
      ((band.b == Widths + 1 &&
        (PatternRuns<Widths + 1>(band, inside.begin, inside.end, colour, drawnKeeps, keep, paint), true)) ||
       ...);
  if (!fixed) PatternRuns<-1>(band, inside.begin, inside.end, colour, drawnKeeps, keep, paint);
}

// Each row of the band is one run through two patterns made once a band: the bits each pixel
// keeps (all of them outside drawn blocks, `drawnKeeps` inside) and the colour it takes. Where
// drawn blocks cover the band's columns the keep pattern is `drawnKeeps` throughout and is not
// made, and where that keeps nothing the rows are copies of the paint. Whole blocks take runs of
// the block's width.
template <typename Pixel>
[[gnu::always_inline]] inline void FillBody(Pixel* first, const MosaicBand& band, const DWORD* colour,
                                            Pixel drawnKeeps, Pixel* __restrict keep,
                                            Pixel* __restrict paint) {
  const int n = band.hi - band.lo;
  if (n <= 0 || band.blocks <= 0) return;
  // The blocks' columns, from the first block's first to the last one's last.
  const BlockColumns covered{ColumnsOf(band, 0).begin, ColumnsOf(band, band.blocks - 1).end};
  // A colour has its high byte clear, kLeftAlone set.
  DWORD highBits = 0;
  for (int k = 0; k < band.blocks; ++k) highBits |= colour[k];
  const bool whole = highBits >> 24 == 0 && covered.begin <= band.lo && covered.end >= band.hi;
  if (!whole) {
    // Columns outside every block keep all their bits.
    const auto outside = [&](int begin, int end) {
      for (int i = begin; i < end; ++i) {
        keep[i] = static_cast<Pixel>(~Pixel{0});
        paint[i] = 0;
      }
    };
    outside(0, covered.begin - band.lo);
    outside(covered.end - band.lo, n);
  }
  Pixel* patternKeep = whole ? nullptr : keep;
  const WholeBlocks inside = WholeBlocksOf(band);
  PatternRuns<0>(band, 0, inside.begin, colour, drawnKeeps, patternKeep, paint);
  WholeRuns(band, inside, colour, drawnKeeps, patternKeep, paint, std::make_integer_sequence<int, 8>());
  PatternRuns<0>(band, inside.end, band.blocks, colour, drawnKeeps, patternKeep, paint);
  for (int j = 0; j < band.rows; ++j) {
    Pixel* __restrict run = first + j * band.pitch + band.lo;
    if (whole && drawnKeeps == 0) {
      std::memcpy(run, paint, static_cast<std::size_t>(n) * sizeof(Pixel));
    } else if (whole) {
      for (int i = 0; i < n; ++i) run[i] = static_cast<Pixel>((run[i] & drawnKeeps) | paint[i]);
    } else {
      for (int i = 0; i < n; ++i) run[i] = static_cast<Pixel>((run[i] & keep[i]) | paint[i]);
    }
  }
}

void SumBaseline(const DWORD* first, const MosaicBand& band, DWORD key, bool keyed, ChannelSums* sums) {
  for (int k = 0; k < band.blocks; ++k) {
    const BlockColumns c = ColumnsOf(band, k);
    if (c.begin >= c.end) continue;
    for (int j = 0; j < band.rows; ++j) SumRun(first + j * band.pitch + c.begin, c.end - c.begin, key, keyed, sums[k]);
  }
}

// The four 64-bit lanes added up.
[[gnu::target("avx2")]] inline unsigned LaneTotal(__m256i lanes) {
  const __m128i pair = _mm_add_epi64(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si64(_mm_add_epi64(pair, _mm_unpackhi_epi64(pair, pair))));
}

// 16-bit lanes, each one pixel's channel, added up as four 32-bit channel totals (blue, green,
// red, fourth byte).
[[gnu::target("avx2")]] inline __m128i ChannelTotals(__m256i low, __m256i high) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wide =
      _mm256_add_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(low, zero), _mm256_unpackhi_epi16(low, zero)),
                       _mm256_add_epi32(_mm256_unpacklo_epi16(high, zero), _mm256_unpackhi_epi16(high, zero)));
  return _mm_add_epi32(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));
}

// Eight pixels a step: key pixels are cleared and counted, and each pixel's bytes are widened
// to 16-bit lanes and added down the block, a pixel's channel to a lane of its own; the lanes
// are added up when the block ends, or before 256 pixels could overflow one.
template <bool Keyed>
[[gnu::target("avx2")]] void SumAvx2Keyed(const DWORD* first, const MosaicBand& band, DWORD key, ChannelSums* sums) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i zero = _mm256_setzero_si256();
  for (int k = 0; k < band.blocks; ++k) {
    const BlockColumns c = ColumnsOf(band, k);
    if (c.begin >= c.end) continue;
    const int n = c.end - c.begin, whole = n & ~7;
    __m256i low = zero, high = zero, keysSeen = zero;
    int added = 0;
    __m128i totals = _mm_setzero_si128();
    for (int j = 0; j < band.rows; ++j) {
      const DWORD* run = first + j * band.pitch + c.begin;
      // The walk goes down each block before it goes on to the next: the lines further along
      // its rows are asked for ahead of time.
      _mm_prefetch(reinterpret_cast<const char*>(run + 128), _MM_HINT_T0);
      for (int i = 0; i < whole; i += 8) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + i));
        if constexpr (Keyed) {
          const __m256i isKey = _mm256_cmpeq_epi32(v, keys);
          v = _mm256_andnot_si256(isKey, v);
          keysSeen = _mm256_sub_epi32(keysSeen, isKey);
        }
        low = _mm256_add_epi16(low, _mm256_unpacklo_epi8(v, zero));
        high = _mm256_add_epi16(high, _mm256_unpackhi_epi8(v, zero));
        if (++added == 256) {
          totals = _mm_add_epi32(totals, ChannelTotals(low, high));
          low = high = zero;
          added = 0;
        }
      }
      if (whole < n) SumRun(run + whole, n - whole, key, Keyed, sums[k]);
    }
    totals = _mm_add_epi32(totals, ChannelTotals(low, high));
    const __m128i seen = _mm_add_epi32(_mm256_castsi256_si128(keysSeen), _mm256_extracti128_si256(keysSeen, 1));
    const __m128i seenPair = _mm_add_epi32(seen, _mm_unpackhi_epi64(seen, seen));
    sums[k].red += static_cast<unsigned>(_mm_extract_epi32(totals, 2));
    sums[k].green += static_cast<unsigned>(_mm_extract_epi32(totals, 1));
    sums[k].blue += static_cast<unsigned>(_mm_cvtsi128_si32(totals));
    sums[k].count += static_cast<unsigned>(whole) * static_cast<unsigned>(band.rows) -
                     static_cast<unsigned>(_mm_cvtsi128_si32(seenPair) + _mm_extract_epi32(seenPair, 1));
  }
}

[[gnu::target("avx2")]] void SumAvx2(const DWORD* first, const MosaicBand& band, DWORD key, bool keyed,
                                     ChannelSums* sums) {
  if (keyed) {
    SumAvx2Keyed<true>(first, band, key, sums);
  } else {
    SumAvx2Keyed<false>(first, band, key, sums);
  }
}

template <typename Pixel>
void FillBaseline(Pixel* first, const MosaicBand& band, const DWORD* colour, Pixel drawnKeeps, Pixel* keep,
                  Pixel* paint) {
  FillBody(first, band, colour, drawnKeeps, keep, paint);
}
template <typename Pixel>
[[gnu::target("avx2")]] void FillAvx2(Pixel* first, const MosaicBand& band, const DWORD* colour,
                                      Pixel drawnKeeps, Pixel* keep, Pixel* paint) {
  FillBody(first, band, colour, drawnKeeps, keep, paint);
}

template <typename Pixel>
void FillBand(Pixel* first, const MosaicBand& band, const DWORD* colour, Pixel drawnKeeps) {
  // The patterns' buffers are kept from band to band (their length bounded by the records'
  // widths).
  thread_local std::vector<Pixel> keep, paint;
  const std::size_t n = static_cast<std::size_t>(std::max(band.hi - band.lo, 0));
  if (keep.size() < n) {
    keep.resize(n);
    paint.resize(n);
  }
  if (platform::Avx2Kernels()) {
    FillAvx2(first, band, colour, drawnKeeps, keep.data(), paint.data());
  } else {
    FillBaseline(first, band, colour, drawnKeeps, keep.data(), paint.data());
  }
}

// A 16-bit pixel's three channels on the 0..255 scale, 16 bits apart, with a count of one
// above them: a run's sums then add up in one 64-bit word, 256 pixels at a time (256 x 255
// stays below 2^16). Made once for each screen layout and kept.
const std::uint64_t* WidenedPixels(const DDPixelLayout& layout) {
  struct Cache {
    DDPixelLayout layout;
    std::vector<std::uint64_t> table;
  };
  thread_local Cache cache;
  if (!cache.table.empty() && cache.layout == layout) return cache.table.data();
  cache.layout = layout;
  cache.table.assign(65536, 0);
  const int shifts[3] = {layout.nRedShift, layout.nGreenShift, layout.nBlueShift};
  const int maxes[3] = {std::max(layout.nRedMax, 1), std::max(layout.nGreenMax, 1), std::max(layout.nBlueMax, 1)};
  for (unsigned p = 0; p < 65536; ++p) {
    std::uint64_t entry = std::uint64_t{1} << 48;
    for (int c = 0; c < 3; ++c) {
      const int max = maxes[c];
      const auto field = static_cast<int>((p >> shifts[c]) & (static_cast<unsigned>(max) & 63));
      const auto kept = static_cast<std::uint32_t>(std::min(field, max));
      entry |= static_cast<std::uint64_t>(platform::FieldToComponent(kept, max)) << (16 * c);
    }
    cache.table[p] = entry;
  }
  return cache.table.data();
}

[[gnu::always_inline]] inline void SumRun16(const WORD* run, int n, WORD key, bool keyed, const std::uint64_t* widened,
                                            ChannelSums& sums) {
  for (int chunk = 0; chunk < n; chunk += 256) {
    const int end = std::min(n, chunk + 256);
    std::uint64_t packed = 0;
    for (int i = chunk; i < end; ++i) packed += keyed && run[i] == key ? 0 : widened[run[i]];
    sums.red += static_cast<unsigned>(packed & 0xFFFF);
    sums.green += static_cast<unsigned>(packed >> 16 & 0xFFFF);
    sums.blue += static_cast<unsigned>(packed >> 32 & 0xFFFF);
    sums.count += static_cast<unsigned>(packed >> 48);
  }
}

void Sum16Baseline(const WORD* first, const MosaicBand& band, WORD key, bool keyed, const std::uint64_t* widened,
                   ChannelSums* sums) {
  for (int k = 0; k < band.blocks; ++k) {
    const BlockColumns c = ColumnsOf(band, k);
    if (c.begin >= c.end) continue;
    for (int j = 0; j < band.rows; ++j) {
      SumRun16(first + j * band.pitch + c.begin, c.end - c.begin, key, keyed, widened, sums[k]);
    }
  }
}

// One vector of 16-bit pixels added to a block's sums, for the 5-6-5 (red at 11) and 1-5-5-5
// (red at 10) layouts: key pixels cleared and counted (within `lanes`, the movemask bits of the
// pixels that are the block's), each field brought to bit 5 or 9, where the high half of one
// multiply widens it exactly (field_scale.h), and the lanes' low bytes summed by SAD against zero.
template <bool Keyed, int RedShift>
[[gnu::target("avx2"), gnu::always_inline]] inline void AddWidened16(__m256i v, __m256i keys, unsigned lanes,
                                                                     __m256i& red, __m256i& green, __m256i& blue,
                                                                     unsigned& keysSeen) {
  constexpr bool kSixBitGreen = RedShift == 11;
  const __m256i zero = _mm256_setzero_si256(), at9 = _mm256_set1_epi16(31 << 9);
  const __m256i widen5 = _mm256_set1_epi16(platform::kWiden5At9);
  if constexpr (Keyed) {
    const __m256i isKey = _mm256_cmpeq_epi16(v, keys);
    v = _mm256_andnot_si256(isKey, v);
    keysSeen += static_cast<unsigned>(std::popcount(static_cast<unsigned>(_mm256_movemask_epi8(isKey)) & lanes)) / 2;
  }
  const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_srli_epi16(v, RedShift - 9), at9), widen5);
  const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(kSixBitGreen ? 0x07E0 : 0x03E0)),
                                       _mm256_set1_epi16(kSixBitGreen ? platform::kWiden6At5 : platform::kWiden5At5));
  const __m256i b = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(v, 9), at9), widen5);
  red = _mm256_add_epi64(red, _mm256_sad_epu8(r, zero));
  green = _mm256_add_epi64(green, _mm256_sad_epu8(g, zero));
  blue = _mm256_add_epi64(blue, _mm256_sad_epu8(b, zero));
}

// Sixteen pixels a step along each row of a block; a block's run of eight left over at the end
// of its rows goes two rows to a vector.
template <bool Keyed, int RedShift>
[[gnu::target("avx2")]] void Sum16Avx2(const WORD* first, const MosaicBand& band, WORD key,
                                       const std::uint64_t* widened, ChannelSums* sums) {
  const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
  for (int k = 0; k < band.blocks; ++k) {
    const BlockColumns c = ColumnsOf(band, k);
    if (c.begin >= c.end) continue;
    const int n = c.end - c.begin, sixteens = n & ~15, whole = n & ~7;
    __m256i red = _mm256_setzero_si256(), green = red, blue = red;
    unsigned keysSeen = 0;
    for (int j = 0; j < band.rows; ++j) {
      const WORD* run = first + j * band.pitch + c.begin;
      for (int i = 0; i < sixteens; i += 16) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + i));
        AddWidened16<Keyed, RedShift>(v, keys, ~0u, red, green, blue, keysSeen);
      }
      if (whole < n) SumRun16(run + whole, n - whole, key, Keyed, widened, sums[k]);
    }
    if (sixteens < whole) {
      int j = 0;
      for (; j + 2 <= band.rows; j += 2) {
        const WORD* run = first + j * band.pitch + c.begin + sixteens;
        const __m256i v = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(run + band.pitch),
                                              reinterpret_cast<const __m128i*>(run));
        AddWidened16<Keyed, RedShift>(v, keys, ~0u, red, green, blue, keysSeen);
      }
      if (j < band.rows) {
        const WORD* run = first + j * band.pitch + c.begin + sixteens;
        const __m256i v = _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run)));
        AddWidened16<Keyed, RedShift>(v, keys, 0xFFFFu, red, green, blue, keysSeen);
      }
    }
    sums[k].red += LaneTotal(red);
    sums[k].green += LaneTotal(green);
    sums[k].blue += LaneTotal(blue);
    sums[k].count += static_cast<unsigned>(whole) * static_cast<unsigned>(band.rows) - keysSeen;
  }
}

// Blocks [begin, end) of a band as a band of their own.
MosaicBand Part(const MosaicBand& band, int begin, int end) {
  MosaicBand part = band;
  part.firstBlock += begin;
  part.blocks = end - begin;
  return part;
}

// The whole blocks of an eight-wide band summed by `eights` (given the first one's first pixel
// and their number), the blocks its columns cut on either side by `general`.
template <typename Pixel, typename Eights, typename General>
void SplitEights(const Pixel* first, const MosaicBand& band, ChannelSums* sums, Eights&& eights, General&& general) {
  const WholeBlocks whole = WholeEights(band);
  if (whole.begin == whole.end) {
    general(band, sums);
    return;
  }
  if (whole.begin > 0) general(Part(band, 0, whole.begin), sums);
  eights(first + (band.firstBlock + whole.begin) * 8LL, whole.end - whole.begin, sums + whole.begin);
  if (whole.end < band.blocks) general(Part(band, whole.end, band.blocks), sums + whole.end);
}

}  // namespace

void SumBand32(const DWORD* first, const MosaicBand& band, DWORD key, bool keyed, ChannelSums* sums) {
  const auto general = [&](const MosaicBand& part, ChannelSums* partSums) {
    std::fill_n(partSums, part.blocks, ChannelSums{});
    if (platform::Avx2Kernels()) {
      SumAvx2(first, part, key, keyed, partSums);
    } else {
      SumBaseline(first, part, key, keyed, partSums);
    }
  };
  if (band.b != 8) {
    if (band.b <= kMostColumnBlock) {
      SumColumns32(first, band, key, keyed, sums);
    } else {
      general(band, sums);
    }
    return;
  }
  SplitEights(first, band, sums, [&](const DWORD* at, int blocks, ChannelSums* eightSums) {
    SumEights32(at, band.pitch, band.rows, blocks, key, keyed, eightSums);
  }, general);
}

void FillBand32(DWORD* first, const MosaicBand& band, const DWORD* colour) {
  FillBand<DWORD>(first, band, colour, 0xFF000000u);
}

void SumBand16(const WORD* first, const MosaicBand& band, WORD key, bool keyed, const DDPixelLayout& layout,
               ChannelSums* sums) {
  const std::uint64_t* widened = WidenedPixels(layout);
  // The vector sums take 5-6-5 (red at 11) and 1-5-5-5 (red at 10).
  const int redShift = IsLayout565(layout) ? 11 : IsLayout555(layout) ? 10 : 0;
  const int vector = platform::Avx2Kernels() ? redShift : 0;
  const auto general = [&](const MosaicBand& part, ChannelSums* partSums) {
    std::fill_n(partSums, part.blocks, ChannelSums{});
    if (vector == 11) {
      keyed ? Sum16Avx2<true, 11>(first, part, key, widened, partSums)
            : Sum16Avx2<false, 11>(first, part, key, widened, partSums);
    } else if (vector == 10) {
      keyed ? Sum16Avx2<true, 10>(first, part, key, widened, partSums)
            : Sum16Avx2<false, 10>(first, part, key, widened, partSums);
    } else {
      Sum16Baseline(first, part, key, keyed, widened, partSums);
    }
  };
  if (band.b != 8 || redShift == 0) {
    if (band.b <= kMostColumnBlock && redShift != 0) {
      SumColumns16(first, band, key, keyed, redShift, widened, sums);
    } else {
      general(band, sums);
    }
    return;
  }
  SplitEights(first, band, sums, [&](const WORD* at, int blocks, ChannelSums* eightSums) {
    SumEights16(at, band.pitch, band.rows, blocks, key, keyed, redShift, eightSums);
  }, general);
}

void FillBand16(WORD* first, const MosaicBand& band, const DWORD* colour) {
  FillBand<WORD>(first, band, colour, 0);
}
