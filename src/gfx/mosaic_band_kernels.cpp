#include <immintrin.h>

#include <algorithm>
#include <vector>

#include "gfx/mosaic_band_sums.h"
#include "platform/video/field_scale.h"
#include "platform/video/kernel_choice.h"

namespace {

// One pixel channel a 16-bit lane, at most 8 rows of 255 and then four lanes at a time.

// Four vectors of lane sums (red, green, blue, count; lanes of at most 2^15) added up in each
// 128-bit half into that half's {red, green, blue, count}: pairs by a multiply-add, then a
// transpose of the pair sums.
[[gnu::always_inline]] inline __m128i BlockTotals(__m128i red, __m128i green, __m128i blue, __m128i count) {
  const __m128i ones = _mm_set1_epi16(1);
  const __m128i r = _mm_madd_epi16(red, ones), g = _mm_madd_epi16(green, ones), b = _mm_madd_epi16(blue, ones),
                c = _mm_madd_epi16(count, ones);
  const __m128i rg = _mm_add_epi32(_mm_unpacklo_epi32(r, g), _mm_unpackhi_epi32(r, g));
  const __m128i bc = _mm_add_epi32(_mm_unpacklo_epi32(b, c), _mm_unpackhi_epi32(b, c));
  return _mm_add_epi32(_mm_unpacklo_epi64(rg, bc), _mm_unpackhi_epi64(rg, bc));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BlockTotals(__m256i red, __m256i green, __m256i blue,
                                                                       __m256i count) {
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i r = _mm256_madd_epi16(red, ones), g = _mm256_madd_epi16(green, ones),
                b = _mm256_madd_epi16(blue, ones), c = _mm256_madd_epi16(count, ones);
  const __m256i rg = _mm256_add_epi32(_mm256_unpacklo_epi32(r, g), _mm256_unpackhi_epi32(r, g));
  const __m256i bc = _mm256_add_epi32(_mm256_unpacklo_epi32(b, c), _mm256_unpackhi_epi32(b, c));
  return _mm256_add_epi32(_mm256_unpacklo_epi64(rg, bc), _mm256_unpackhi_epi64(rg, bc));
}

// 16-bit pixels: key pixels counted (-1 a lane) and added in like the others (KeysTakenOut
// takes them out of the block's totals), each field brought to bit 5 or 9, where the high half
// of one multiply widens it exactly to 0..255 (field_scale.h).
template <bool Keyed, int RedShift>
[[gnu::always_inline]] inline void AddWidened(__m128i v, __m128i keys, __m128i* lanes) {
  const __m128i at9 = _mm_set1_epi16(31 << 9), widen5 = _mm_set1_epi16(platform::kWiden5At9);
  if constexpr (Keyed) lanes[3] = _mm_add_epi16(lanes[3], _mm_cmpeq_epi16(v, keys));
  const __m128i green = _mm_mulhi_epu16(_mm_and_si128(v, _mm_set1_epi16(RedShift == 11 ? 0x07E0 : 0x03E0)),
                                        _mm_set1_epi16(RedShift == 11 ? platform::kWiden6At5 : platform::kWiden5At5));
  lanes[0] = _mm_add_epi16(lanes[0], _mm_mulhi_epu16(_mm_and_si128(_mm_srli_epi16(v, RedShift - 9), at9), widen5));
  lanes[1] = _mm_add_epi16(lanes[1], green);
  lanes[2] = _mm_add_epi16(lanes[2], _mm_mulhi_epu16(_mm_and_si128(_mm_slli_epi16(v, 9), at9), widen5));
}
template <bool Keyed, int RedShift>
[[gnu::target("avx2"), gnu::always_inline]] inline void AddWidened(__m256i v, __m256i keys, __m256i* lanes) {
  const __m256i at9 = _mm256_set1_epi16(31 << 9), widen5 = _mm256_set1_epi16(platform::kWiden5At9);
  if constexpr (Keyed) lanes[3] = _mm256_add_epi16(lanes[3], _mm256_cmpeq_epi16(v, keys));
  const __m256i green =
      _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(RedShift == 11 ? 0x07E0 : 0x03E0)),
                         _mm256_set1_epi16(RedShift == 11 ? platform::kWiden6At5 : platform::kWiden5At5));
  lanes[0] = _mm256_add_epi16(lanes[0],
                              _mm256_mulhi_epu16(_mm256_and_si256(_mm256_srli_epi16(v, RedShift - 9), at9), widen5));
  lanes[1] = _mm256_add_epi16(lanes[1], green);
  lanes[2] = _mm256_add_epi16(lanes[2], _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(v, 9), at9), widen5));
}

// A block's {red, green, blue, count} totals less the key's widened channels ({red, green, blue,
// 0}) once for each key pixel (the block's pixels less the count); each product stays below
// 2^16, so a 16-bit multiply makes it.
[[gnu::always_inline]] inline __m128i KeysTakenOut(__m128i totals, int pixels, __m128i keyChannels) {
  const __m128i keys = _mm_sub_epi32(_mm_set1_epi32(pixels), _mm_shuffle_epi32(totals, _MM_SHUFFLE(3, 3, 3, 3)));
  return _mm_sub_epi32(totals, _mm_mullo_epi16(keys, keyChannels));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i KeysTakenOut(__m256i totals, int pixels,
                                                                        __m256i keyChannels) {
  const __m256i keys =
      _mm256_sub_epi32(_mm256_set1_epi32(pixels), _mm256_shuffle_epi32(totals, _MM_SHUFFLE(3, 3, 3, 3)));
  return _mm256_sub_epi32(totals, _mm256_mullo_epi16(keys, keyChannels));
}

// The key and its widened channels.
struct Key16 {
  WORD pixel;
  __m128i channels;
};

// A 5-6-5 (redShift 11) or 1-5-5-5 (redShift 10) key's red, green and blue on the 0..255 scale.
struct KeyChannels {
  unsigned red, green, blue;
};
KeyChannels WidenedKey(WORD key, int redShift) {
  const auto field = [key](int shift, unsigned max) { return static_cast<std::uint16_t>((key >> shift) & max); };
  return {platform::Widen5(field(redShift, 31)),
          redShift == 11 ? platform::Widen6(field(5, 63)) : platform::Widen5(field(5, 31)),
          platform::Widen5(field(0, 31))};
}

// One block of eight columns: its lanes start with the count at `rows` and lose one for each key.
template <bool Keyed, int RedShift>
[[gnu::always_inline]] inline void SumEight16(const WORD* column, long long pitch, int rows, const Key16& key,
                                              ChannelSums* sums) {
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key.pixel));
  __m128i lanes[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                      _mm_set1_epi16(static_cast<short>(rows))};
#pragma GCC unroll 8
  for (int j = 0; j < rows; ++j) {
    AddWidened<Keyed, RedShift>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column + j * pitch)), keys, lanes);
  }
  __m128i totals = BlockTotals(lanes[0], lanes[1], lanes[2], lanes[3]);
  if constexpr (Keyed) totals = KeysTakenOut(totals, 8 * rows, key.channels);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), totals);
}

template <bool Keyed, int RedShift>
void SumEights16Baseline(const WORD* first, long long pitch, int rows, int blocks, const Key16& key,
                         ChannelSums* sums) {
  for (int k = 0; k < blocks; ++k) SumEight16<Keyed, RedShift>(first + 8 * k, pitch, rows, key, sums + k);
}

// Two blocks side by side; `Rows` is the band's row count where known at compile time (else 0).
template <bool Keyed, int RedShift, int Rows>
[[gnu::target("avx2"), gnu::always_inline]] inline void SumPair16(const WORD* column, long long pitch, int rows,
                                                                  __m256i keys, __m256i keyChannels,
                                                                  ChannelSums* sums) {
  __m256i lanes[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                      _mm256_set1_epi16(static_cast<short>(rows))};
#pragma GCC unroll 8
  for (int j = 0; j < (Rows ? Rows : rows); ++j) {
    AddWidened<Keyed, RedShift>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + j * pitch)), keys, lanes);
  }
  __m256i totals = BlockTotals(lanes[0], lanes[1], lanes[2], lanes[3]);
  if constexpr (Keyed) totals = KeysTakenOut(totals, 8 * rows, keyChannels);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums), totals);
}

template <bool Keyed, int RedShift>
[[gnu::target("avx2")]] void SumEights16Avx2(const WORD* first, long long pitch, int rows, int blocks,
                                             const Key16& key, ChannelSums* sums) {
  const __m256i keys = _mm256_set1_epi16(static_cast<short>(key.pixel));
  const __m256i keyChannels = _mm256_broadcastsi128_si256(key.channels);
  int k = 0;
  if (rows == 8) {
    for (; k + 2 <= blocks; k += 2) {
      SumPair16<Keyed, RedShift, 8>(first + 8 * k, pitch, rows, keys, keyChannels, sums + k);
    }
  } else {
    for (; k + 2 <= blocks; k += 2) {
      SumPair16<Keyed, RedShift, 0>(first + 8 * k, pitch, rows, keys, keyChannels, sums + k);
    }
  }
  if (k < blocks) SumEight16<Keyed, RedShift>(first + 8 * k, pitch, rows, key, sums + k);
}

// 32-bit pixels: a counted pixel's fourth byte is set to 255 and a key pixel cleared whole, so
// the fourth bytes add up to 255 times the count; the bytes are widened to 16-bit lanes.
template <bool Keyed>
[[gnu::always_inline]] inline __m128i Counted(__m128i v, __m128i keys) {
  const __m128i marked = _mm_or_si128(v, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  return Keyed ? _mm_andnot_si128(_mm_cmpeq_epi32(v, keys), marked) : marked;
}
template <bool Keyed>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Counted(__m256i v, __m256i keys) {
  const __m256i marked = _mm256_or_si256(v, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  return Keyed ? _mm256_andnot_si256(_mm256_cmpeq_epi32(v, keys), marked) : marked;
}

// Two pixels' (or columns') {blue, green, red, 255 x counted} lanes added into one block's {red,
// green, blue, count}; 255 c + 1 times 257 lies in [2^16 c, 2^16 (c + 1)) for c up to 257.
[[gnu::always_inline]] inline __m128i ByteTotals(__m128i pairs) {
  const __m128i four = _mm_add_epi16(pairs, _mm_srli_si128(pairs, 8));
  const __m128i count = _mm_mulhi_epu16(_mm_add_epi16(four, _mm_set1_epi16(1)), _mm_set1_epi16(257));
  const __m128i countLane = _mm_set_epi16(0, 0, 0, 0, -1, 0, 0, 0);
  const __m128i blended = _mm_or_si128(_mm_and_si128(countLane, count), _mm_andnot_si128(countLane, four));
  const __m128i wide = _mm_unpacklo_epi16(blended, _mm_setzero_si128());
  return _mm_shuffle_epi32(wide, _MM_SHUFFLE(3, 0, 1, 2));
}
[[gnu::always_inline]] inline void StoreByteTotals(__m128i pairs, ChannelSums* sums) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums), ByteTotals(pairs));
}

template <bool Keyed>
void SumEights32Baseline(const DWORD* first, long long pitch, int rows, int blocks, DWORD key, ChannelSums* sums) {
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key)), zero = _mm_setzero_si128();
  for (int k = 0; k < blocks; ++k) {
    const DWORD* column = first + 8 * k;
    __m128i low = zero, high = zero;
#pragma GCC unroll 8
    for (int j = 0; j < rows; ++j) {
      const __m128i* row = reinterpret_cast<const __m128i*>(column + j * pitch);
      const __m128i left = Counted<Keyed>(_mm_loadu_si128(row), keys),
                    right = Counted<Keyed>(_mm_loadu_si128(row + 1), keys);
      low = _mm_add_epi16(low, _mm_add_epi16(_mm_unpacklo_epi8(left, zero), _mm_unpackhi_epi8(left, zero)));
      high = _mm_add_epi16(high, _mm_add_epi16(_mm_unpacklo_epi8(right, zero), _mm_unpackhi_epi8(right, zero)));
    }
    StoreByteTotals(_mm_add_epi16(low, high), sums + k);
  }
}

template <bool Keyed>
[[gnu::target("avx2")]] void SumEights32Avx2(const DWORD* first, long long pitch, int rows, int blocks, DWORD key,
                                             ChannelSums* sums) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key)), zero = _mm256_setzero_si256();
  for (int k = 0; k < blocks; ++k) {
    const DWORD* column = first + 8 * k;
    __m256i low = zero, high = zero;
#pragma GCC unroll 8
    for (int j = 0; j < rows; ++j) {
      const __m256i v = Counted<Keyed>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(column + j * pitch)), keys);
      low = _mm256_add_epi16(low, _mm256_unpacklo_epi8(v, zero));
      high = _mm256_add_epi16(high, _mm256_unpackhi_epi8(v, zero));
    }
    const __m256i both = _mm256_add_epi16(low, high);
    StoreByteTotals(_mm_add_epi16(_mm256_castsi256_si128(both), _mm256_extracti128_si256(both, 1)), sums + k);
  }
}


// Column sums: each column's word holds four 16-bit sums over the band's rows (at most 16 rows
// of 255, and a block's 16 columns of those still below 2^16), so words add up without carries.

// Eight (128-bit) or sixteen (AVX2) columns' red, green, blue and count lanes as their words.
[[gnu::always_inline]] inline void StoreColumnWords(const __m128i* lanes, std::uint64_t* words) {
  const __m128i redGreenLow = _mm_unpacklo_epi16(lanes[0], lanes[1]);
  const __m128i redGreenHigh = _mm_unpackhi_epi16(lanes[0], lanes[1]);
  const __m128i blueCountLow = _mm_unpacklo_epi16(lanes[2], lanes[3]);
  const __m128i blueCountHigh = _mm_unpackhi_epi16(lanes[2], lanes[3]);
  auto* to = reinterpret_cast<__m128i*>(words);
  _mm_storeu_si128(to, _mm_unpacklo_epi32(redGreenLow, blueCountLow));
  _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(redGreenLow, blueCountLow));
  _mm_storeu_si128(to + 2, _mm_unpacklo_epi32(redGreenHigh, blueCountHigh));
  _mm_storeu_si128(to + 3, _mm_unpackhi_epi32(redGreenHigh, blueCountHigh));
}
[[gnu::target("avx2"), gnu::always_inline]] inline void StoreColumnWords(const __m256i* lanes, std::uint64_t* words) {
  const __m256i redGreenLow = _mm256_unpacklo_epi16(lanes[0], lanes[1]),
                redGreenHigh = _mm256_unpackhi_epi16(lanes[0], lanes[1]);
  const __m256i blueCountLow = _mm256_unpacklo_epi16(lanes[2], lanes[3]),
                blueCountHigh = _mm256_unpackhi_epi16(lanes[2], lanes[3]);
  // Columns 0-1 | 8-9, 2-3 | 10-11, 4-5 | 12-13, 6-7 | 14-15.
  const __m256i q0 = _mm256_unpacklo_epi32(redGreenLow, blueCountLow);
  const __m256i q1 = _mm256_unpackhi_epi32(redGreenLow, blueCountLow);
  const __m256i q2 = _mm256_unpacklo_epi32(redGreenHigh, blueCountHigh),
                q3 = _mm256_unpackhi_epi32(redGreenHigh, blueCountHigh);
  auto* to = reinterpret_cast<__m256i*>(words);
  _mm256_storeu_si256(to, _mm256_permute2x128_si256(q0, q1, 0x20));
  _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
  _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
  _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
}

// 16-bit columns: {red, green, blue, count} words with the key pixels' channels added in like
// the others and left out of the count (SumColumns16 takes them out of each block).
template <bool Keyed, int RedShift>
void ColumnWords16Baseline(const WORD* first, long long pitch, int rows, int n, WORD key, std::uint64_t* words) {
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
  for (int i = 0; i + 8 <= n; i += 8) {
    __m128i lanes[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(),
                        _mm_set1_epi16(static_cast<short>(rows))};
    for (int j = 0; j < rows; ++j) {
      AddWidened<Keyed, RedShift>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + j * pitch + i)), keys,
                                  lanes);
    }
    StoreColumnWords(lanes, words + i);
  }
}
template <bool Keyed, int RedShift>
[[gnu::target("avx2")]] void ColumnWords16Avx2(const WORD* first, long long pitch, int rows, int n, WORD key,
                                               std::uint64_t* words) {
  const __m256i keys = _mm256_set1_epi16(static_cast<short>(key));
  for (int i = 0; i + 16 <= n; i += 16) {
    __m256i lanes[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                        _mm256_set1_epi16(static_cast<short>(rows))};
    for (int j = 0; j < rows; ++j) {
      AddWidened<Keyed, RedShift>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + j * pitch + i)), keys,
                                  lanes);
    }
    StoreColumnWords(lanes, words + i);
  }
}

// 32-bit columns: {blue, green, red, 255 x count} words, key pixels cleared (Counted).
template <bool Keyed>
void ColumnWords32Baseline(const DWORD* first, long long pitch, int rows, int n, DWORD key, std::uint64_t* words) {
  const __m128i keys = _mm_set1_epi32(static_cast<int>(key)), zero = _mm_setzero_si128();
  for (int i = 0; i + 4 <= n; i += 4) {
    __m128i low = zero, high = zero;
    for (int j = 0; j < rows; ++j) {
      const __m128i v = Counted<Keyed>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + j * pitch + i)), keys);
      low = _mm_add_epi16(low, _mm_unpacklo_epi8(v, zero));
      high = _mm_add_epi16(high, _mm_unpackhi_epi8(v, zero));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i + 2), high);
  }
}
template <bool Keyed>
[[gnu::target("avx2")]] void ColumnWords32Avx2(const DWORD* first, long long pitch, int rows, int n, DWORD key,
                                               std::uint64_t* words) {
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key)), zero = _mm256_setzero_si256();
  for (int i = 0; i + 8 <= n; i += 8) {
    __m256i low = zero, high = zero;  // columns 0-1 | 4-5 and 2-3 | 6-7
    for (int j = 0; j < rows; ++j) {
      const __m256i v =
          Counted<Keyed>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + j * pitch + i)), keys);
      low = _mm256_add_epi16(low, _mm256_unpacklo_epi8(v, zero));
      high = _mm256_add_epi16(high, _mm256_unpackhi_epi8(v, zero));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + i), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + i + 4), _mm256_permute2x128_si256(low, high, 0x31));
  }
}

// The band's columns from the first block's first to the last one's last, and a buffer of
// words for them kept from band to band (bounded by the records' widths).
struct ColumnRun {
  int begin, n;
  std::uint64_t* words;
};
ColumnRun ColumnsOfBlocks(const MosaicBand& band) {
  thread_local std::vector<std::uint64_t> buffer;
  const int begin = ColumnsOf(band, 0).begin, end = ColumnsOf(band, band.blocks - 1).end;
  const int n = std::max(end - begin, 0);
  if (buffer.size() < static_cast<std::size_t>(n)) buffer.resize(static_cast<std::size_t>(n));
  return {begin, n, buffer.data()};
}

// Each block's word, the sum of its columns' words, made into its sums by `finish` (given the
// word as four 16-bit lanes of a vector and the block's pixel count) or, for the blocks cut by
// the band's columns, `finishCut` (given the four fields and the block's width).
template <typename Finish, typename FinishCut>
void ColumnBlockSums(const MosaicBand& band, const ColumnRun& run, ChannelSums* sums, Finish&& finish,
                     FinishCut&& finishCut) {
  const auto cut = [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      const BlockColumns c = ColumnsOf(band, k);
      std::uint64_t word = 0;
      for (int i = c.begin; i < c.end; ++i) word += run.words[i - run.begin];
      const auto field = [word](int at) { return static_cast<unsigned>(word >> (16 * at) & 0xFFFF); };
      sums[k] = finishCut(field(0), field(1), field(2), field(3), std::max(c.end - c.begin, 0));
    }
  };
  const WholeBlocks whole = WholeBlocksOf(band);
  cut(0, whole.begin);
  const int b = band.b;
  const std::uint64_t* words = run.words + ((band.firstBlock + whole.begin) * static_cast<long long>(b) - run.begin);
  const int pixels = b * band.rows;
  for (int k = whole.begin; k < whole.end; ++k, words += b) {
    std::uint64_t word = 0;
    for (int i = 0; i < b; ++i) word += words[i];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + k),
                     finish(_mm_cvtsi64_si128(static_cast<long long>(word)), pixels));
  }
  cut(std::max(whole.end, whole.begin), band.blocks);
}
}  // namespace

void SumEights16(const WORD* first, long long pitch, int rows, int blocks, WORD key, bool keyed, int redShift,
                 ChannelSums* sums) {
  using Kernel = void (*)(const WORD*, long long, int, int, const Key16&, ChannelSums*);
  const bool avx2 = platform::Avx2Kernels();
  const bool six = redShift == 11;
  const KeyChannels channels = WidenedKey(key, redShift);
  const Key16 keyTerms{key, _mm_setr_epi32(static_cast<int>(channels.red), static_cast<int>(channels.green),
                                           static_cast<int>(channels.blue), 0)};
  Kernel kernel;
  if (avx2) {
    kernel = keyed ? (six ? &SumEights16Avx2<true, 11> : &SumEights16Avx2<true, 10>)
                   : (six ? &SumEights16Avx2<false, 11> : &SumEights16Avx2<false, 10>);
  } else {
    kernel = keyed ? (six ? &SumEights16Baseline<true, 11> : &SumEights16Baseline<true, 10>)
                   : (six ? &SumEights16Baseline<false, 11> : &SumEights16Baseline<false, 10>);
  }
  kernel(first, pitch, rows, blocks, keyTerms, sums);
}

void SumEights32(const DWORD* first, long long pitch, int rows, int blocks, DWORD key, bool keyed, ChannelSums* sums) {
  if (platform::Avx2Kernels()) {
    keyed ? SumEights32Avx2<true>(first, pitch, rows, blocks, key, sums)
          : SumEights32Avx2<false>(first, pitch, rows, blocks, key, sums);
  } else {
    keyed ? SumEights32Baseline<true>(first, pitch, rows, blocks, key, sums)
          : SumEights32Baseline<false>(first, pitch, rows, blocks, key, sums);
  }
}

void SumColumns16(const WORD* first, const MosaicBand& band, WORD key, bool keyed, int redShift,
                  const std::uint64_t* widened, ChannelSums* sums) {
  if (band.blocks <= 0) return;
  const ColumnRun run = ColumnsOfBlocks(band);
  const WORD* at = first + run.begin;
  using Kernel = void (*)(const WORD*, long long, int, int, WORD, std::uint64_t*);
  const bool six = redShift == 11;
  Kernel kernel;
  int step;
  if (platform::Avx2Kernels()) {
    kernel = keyed ? (six ? &ColumnWords16Avx2<true, 11> : &ColumnWords16Avx2<true, 10>)
                   : (six ? &ColumnWords16Avx2<false, 11> : &ColumnWords16Avx2<false, 10>);
    step = 16;
  } else {
    kernel = keyed ? (six ? &ColumnWords16Baseline<true, 11> : &ColumnWords16Baseline<true, 10>)
                   : (six ? &ColumnWords16Baseline<false, 11> : &ColumnWords16Baseline<false, 10>);
    step = 8;
  }
  kernel(at, band.pitch, band.rows, run.n, key, run.words);
  // The columns past the last vector, from the widened pixels (a count of one at bit 48).
  for (int i = run.n / step * step; i < run.n; ++i) {
    std::uint64_t word = 0;
    for (int j = 0; j < band.rows; ++j) {
      const WORD p = at[j * band.pitch + i];
      word += widened[p] - (keyed && p == key ? std::uint64_t{1} << 48 : 0);
    }
    run.words[i] = word;
  }
  // The key pixels, added in with the others, come out again.
  const KeyChannels channels = WidenedKey(key, redShift);
  const __m128i keyChannels = _mm_setr_epi32(static_cast<int>(keyed ? channels.red : 0),
                                             static_cast<int>(keyed ? channels.green : 0),
                                             static_cast<int>(keyed ? channels.blue : 0), 0);
  const unsigned rows = static_cast<unsigned>(band.rows);
  const auto finish = [keyChannels](__m128i word, int pixels) {
    return KeysTakenOut(_mm_unpacklo_epi16(word, _mm_setzero_si128()), pixels, keyChannels);
  };
  ColumnBlockSums(band, run, sums, finish, [&](unsigned red, unsigned green, unsigned blue, unsigned count, int width) {
    const unsigned keys = keyed ? rows * static_cast<unsigned>(width) - count : 0;
    return ChannelSums{red - keys * channels.red, green - keys * channels.green, blue - keys * channels.blue, count};
  });
}

void SumColumns32(const DWORD* first, const MosaicBand& band, DWORD key, bool keyed, ChannelSums* sums) {
  if (band.blocks <= 0) return;
  const ColumnRun run = ColumnsOfBlocks(band);
  const DWORD* at = first + run.begin;
  int step;
  if (platform::Avx2Kernels()) {
    keyed ? ColumnWords32Avx2<true>(at, band.pitch, band.rows, run.n, key, run.words)
          : ColumnWords32Avx2<false>(at, band.pitch, band.rows, run.n, key, run.words);
    step = 8;
  } else {
    keyed ? ColumnWords32Baseline<true>(at, band.pitch, band.rows, run.n, key, run.words)
          : ColumnWords32Baseline<false>(at, band.pitch, band.rows, run.n, key, run.words);
    step = 4;
  }
  for (int i = run.n / step * step; i < run.n; ++i) {
    std::uint64_t word = 0;
    for (int j = 0; j < band.rows; ++j) {
      const DWORD p = at[j * band.pitch + i];
      if (keyed && p == key) continue;
      word += (p & 0xFF) | static_cast<std::uint64_t>(p >> 8 & 0xFF) << 16 |
              static_cast<std::uint64_t>(p >> 16 & 0xFF) << 32 | std::uint64_t{255} << 48;
    }
    run.words[i] = word;
  }
  const auto finish = [](__m128i word, int) { return ByteTotals(word); };
  ColumnBlockSums(band, run, sums, finish, [](unsigned blue, unsigned green, unsigned red, unsigned counted255, int) {
    return ChannelSums{red, green, blue, (counted255 + 1) * 257 >> 16};  // as in ByteTotals
  });
}
