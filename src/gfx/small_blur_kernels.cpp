#include "gfx/small_blur_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/blur_reciprocal.h"

namespace {

using std::uint16_t;
using std::uint32_t;

// A present source pixel adds this to its count plane: the count in both bytes of the lane,
// ready to index a byte shuffle table.
constexpr uint16_t kCountStep = 0x0101;

// Four planes of 16-bit lanes: three channels (doubled) and the count.
struct Planes {
  uint16_t* p[4];
};

// The job's constants. Channels are read doubled, ready for the reciprocal: channels 0 and 1 as
// (p >> (shift - 1)) & (2 max), channel 2, at shift 0, as (2p) & (2 max).
struct Fields {
  uint32_t mask, absent;      // a source pixel p is absent when (p & mask) == absent
  uint32_t mask16, absent16;  // the same test in 16-bit lanes
  unsigned down[2];
  uint32_t twice[3];
  unsigned writeShift[3];
  uint32_t greenScale, keep, extra;
};

Fields FieldsOf(const BlurJob& j) {
  Fields f{};
  f.mask = j.absentMask;
  f.absent = j.absentValue;
  // A value with bits no 16-bit pixel can match is never met.
  const bool never16 = (j.absentValue & ~(j.absentMask & 0xFFFFu)) != 0;
  f.mask16 = never16 ? 0u : j.absentMask & 0xFFFFu;
  f.absent16 = never16 ? 1u : j.absentValue;
  for (int k = 0; k < 2; ++k) f.down[k] = static_cast<unsigned>(j.readShift[k] - 1);
  for (int k = 0; k < 3; ++k) {
    f.twice[k] = 2 * j.readMask[k];
    f.writeShift[k] = static_cast<unsigned>(j.writeShift[k]);
  }
  f.greenScale = j.greenScale;
  f.keep = j.keep;
  f.extra = j.extra;
  return f;
}

// The planes of source pixel p: its doubled channels and kCountStep where present, all zero
// where absent.
struct PixelPlanes {
  uint32_t x0, x1, x2, x3;
};
[[gnu::always_inline]] inline PixelPlanes SplitPixel(const Fields& f, uint32_t p) {
  const uint32_t here = (p & f.mask) != f.absent ? 0xFFFFu : 0u;
  return {(p >> f.down[0]) & f.twice[0] & here, (p >> f.down[1]) & f.twice[1] & here, (p << 1) & f.twice[2] & here,
          kCountStep & here};
}

// Source row `in` enters the column sums and row `out` leaves them (a null row is not there).
template <typename Pixel, bool In, bool Out>
[[gnu::always_inline]] inline void SlideBody(const Fields& f, const Pixel* __restrict in, const Pixel* __restrict out,
                                             uint16_t* __restrict v0, uint16_t* __restrict v1, uint16_t* __restrict v2,
                                             uint16_t* __restrict v3, int n) {
  for (int i = 0; i < n; ++i) {
    const PixelPlanes a = In ? SplitPixel(f, in[i]) : PixelPlanes{0, 0, 0, 0};
    const PixelPlanes b = Out ? SplitPixel(f, out[i]) : PixelPlanes{0, 0, 0, 0};
    v0[i] = static_cast<uint16_t>(v0[i] + a.x0 - b.x0);
    v1[i] = static_cast<uint16_t>(v1[i] + a.x1 - b.x1);
    v2[i] = static_cast<uint16_t>(v2[i] + a.x2 - b.x2);
    v3[i] = static_cast<uint16_t>(v3[i] + a.x3 - b.x3);
  }
}

template <typename Pixel, bool In, bool Out>
[[gnu::always_inline]] inline void SlideRow(const Fields& f, const Pixel* in, const Pixel* out, const Planes& sums,
                                            int n) {
  SlideBody<Pixel, In, Out>(f, in, out, sums.p[0], sums.p[1], sums.p[2], sums.p[3], n);
}

// Columns a target row takes at a time through the scratch lanes.
constexpr int kChunk = 64;

// One target row of n pixels: the window of pixel t adds column sums t .. t + Span - 1; keyed,
// a pixel is drawn where its own source pixel (in `centre`, lined up with the pixels) is
// present, otherwise where its window counts any.
template <typename Pixel, int Span, bool Keyed>
[[gnu::always_inline]] inline void WriteBody(const Fields& f, const Planes& sums, const Pixel* __restrict centre,
                                             Pixel* __restrict to, int n) {
  static constexpr auto kReciprocals = [] {
    struct Table {
      uint16_t m[32] = {};
    } t;
    for (int c = 1; c <= kBlurMaxCount; ++c) t.m[c] = BlurReciprocal(c);
    return t;
  }();
  const unsigned s0 = f.writeShift[0], s1 = f.writeShift[1], s2 = f.writeShift[2];
  const uint32_t green = f.greenScale, keep = f.keep, extra = f.extra, mask = f.mask, absent = f.absent;
  for (int at = 0; at < n; at += kChunk) {
    const int m = std::min(kChunk, n - at);
    alignas(32) uint16_t w[4][kChunk], r[kChunk];
    for (int k = 0; k < 4; ++k) {
      const uint16_t* __restrict v = sums.p[k] + at;
      uint16_t* __restrict out = w[k];
      for (int t = 0; t < m; ++t) {
        uint16_t total = v[t];
        for (int d = 1; d < Span; ++d) total = static_cast<uint16_t>(total + v[t + d]);
        out[t] = total;
      }
    }
    for (int t = 0; t < m; ++t) r[t] = kReciprocals.m[w[3][t] & 31];
    const Pixel* __restrict c = centre + at;
    Pixel* __restrict out = to + at;
    for (int t = 0; t < m; ++t) {
      const uint32_t old = out[t];
      const uint32_t made = (old & keep) | extra | BlurQuotient(w[0][t], r[t]) << s0 |
                            (BlurQuotient(w[1][t], r[t]) * green) << s1 | BlurQuotient(w[2][t], r[t]) << s2;
      const bool drawn = Keyed ? (c[t] & mask) != absent : w[3][t] != 0;
      out[t] = static_cast<Pixel>(drawn ? made : old);
    }
  }
}

template <typename Pixel, bool In, bool Out>
void SlideBaseline(const Fields& f, const Pixel* in, const Pixel* out, const Planes& sums, int n) {
  SlideRow<Pixel, In, Out>(f, in, out, sums, n);
}
template <typename Pixel, int Span, bool Keyed>
void WriteBaseline(const Fields& f, const Planes& sums, const Pixel* centre, Pixel* to, int n) {
  WriteBody<Pixel, Span, Keyed>(f, sums, centre, to, n);
}

// The AVX2 versions: sixteen columns at a time in 16-bit lanes, the last few by the bodies above.

[[gnu::target("avx2")]] inline __m256i Load(const void* at) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}
[[gnu::target("avx2")]] inline void Store(void* at, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(at), v); }

// A value in every lane of a pixel's width.
template <typename Pixel>
[[gnu::target("avx2")]] inline __m256i Broadcast(uint32_t v) {
  if constexpr (sizeof(Pixel) == 2) {
    return _mm256_set1_epi16(static_cast<short>(v));
  } else {
    return _mm256_set1_epi32(static_cast<int>(v));
  }
}

// The splitting constants in lanes of the pixel's width.
template <typename Pixel>
struct SplitConstants {
  __m256i mask, absent, twice[3], count;
  __m128i down[2];
  [[gnu::target("avx2")]] explicit SplitConstants(const Fields& f)
      : mask(Broadcast<Pixel>(sizeof(Pixel) == 2 ? f.mask16 : f.mask)),
        absent(Broadcast<Pixel>(sizeof(Pixel) == 2 ? f.absent16 : f.absent)),
        count(Broadcast<Pixel>(kCountStep)) {
    for (int k = 0; k < 3; ++k) twice[k] = Broadcast<Pixel>(f.twice[k]);
    for (int k = 0; k < 2; ++k) down[k] = _mm_cvtsi32_si128(static_cast<int>(f.down[k]));
  }
  // All ones where a pixel is absent.
  [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Gone(__m256i p) const {
    const __m256i masked = _mm256_and_si256(p, mask);
    return sizeof(Pixel) == 2 ? _mm256_cmpeq_epi16(masked, absent) : _mm256_cmpeq_epi32(masked, absent);
  }
  [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Gone(const Pixel* in) const { return Gone(Load(in)); }
  // The planes of one register of pixels, in lanes of their width.
  [[gnu::target("avx2"), gnu::always_inline]] inline void Lanes(const Pixel* in, __m256i* x) const {
    const __m256i p = Load(in), gone = Gone(p);
    const __m256i kept = _mm256_andnot_si256(gone, p);
#pragma GCC unroll 2
    for (int k = 0; k < 2; ++k) {
      const __m256i shifted = sizeof(Pixel) == 2 ? _mm256_srl_epi16(kept, down[k]) : _mm256_srl_epi32(kept, down[k]);
      x[k] = _mm256_and_si256(shifted, twice[k]);
    }
    x[2] = _mm256_and_si256(sizeof(Pixel) == 2 ? _mm256_add_epi16(kept, kept) : _mm256_add_epi32(kept, kept), twice[2]);
    x[3] = _mm256_andnot_si256(gone, count);
  }
};

// How sixteen source pixels split into their planes.
template <typename Pixel>
struct Splitter;

template <>
struct Splitter<std::uint16_t> : SplitConstants<std::uint16_t> {
  using SplitConstants::SplitConstants;
  // All ones where a pixel is absent.
  [[gnu::target("avx2"), gnu::always_inline]] inline void operator()(const std::uint16_t* in, __m256i* x) const {
    Lanes(in, x);
  }
};

// Two registers of 32-bit values packed to 16-bit lanes, put back in column order.
[[gnu::target("avx2")]] inline __m256i Narrow(__m256i a, __m256i b) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
}

template <>
struct Splitter<std::uint32_t> : SplitConstants<std::uint32_t> {
  using SplitConstants::SplitConstants;
  [[gnu::target("avx2"), gnu::always_inline]] inline void operator()(const std::uint32_t* in, __m256i* x) const {
    __m256i part[2][4];
    Lanes(in, part[0]);
    Lanes(in + 8, part[1]);
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) x[k] = Narrow(part[0][k], part[1][k]);
  }
  // The entering planes less the leaving ones, narrowed once (the differences fit in 16 bits).
  [[gnu::target("avx2"), gnu::always_inline]] inline void Difference(const std::uint32_t* in,
                                                                     const std::uint32_t* out, __m256i* x) const {
    __m256i entering[2][4], leaving[2][4];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      Lanes(in + 8 * h, entering[h]);
      Lanes(out + 8 * h, leaving[h]);
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      x[k] = _mm256_permute4x64_epi64(_mm256_packs_epi32(_mm256_sub_epi32(entering[0][k], leaving[0][k]),
                                                         _mm256_sub_epi32(entering[1][k], leaving[1][k])),
                                      0xD8);
    }
  }
};

template <typename Pixel, bool In, bool Out>
[[gnu::target("avx2")]] void SlideAvx2(const Fields& f, const Pixel* in, const Pixel* out, const Planes& sums, int n) {
  const Splitter<Pixel> split(f);
  uint16_t* const v[4] = {sums.p[0], sums.p[1], sums.p[2], sums.p[3]};
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i entering[4], leaving[4];
    if constexpr (In && Out && sizeof(Pixel) == 4) {
      split.Difference(in + i, out + i, entering);
    } else {
      if constexpr (In) split(in + i, entering);
      if constexpr (Out) split(out + i, leaving);
    }
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      __m256i sum = Load(v[k] + i);
      if constexpr (In) sum = _mm256_add_epi16(sum, entering[k]);
      if constexpr (Out && !(In && sizeof(Pixel) == 4)) sum = _mm256_sub_epi16(sum, leaving[k]);
      Store(v[k] + i, sum);
    }
  }
  const Planes rest{{v[0] + i, v[1] + i, v[2] + i, v[3] + i}};
  SlideRow<Pixel, In, Out>(f, In ? in + i : nullptr, Out ? out + i : nullptr, rest, n - i);
}

// How sixteen pixels are drawn from their averages q (16-bit lanes) where they are not skipped:
// keyed, where the source pixel is not absent (gone, in the source's lanes); otherwise where
// the window's count is not 0.
template <typename Pixel>
struct Putter;

// 16-bit pixels keep nothing of the old: extra | q0 << s0 | (q1 * green) << s1 | q2 << s2.
template <>
struct Putter<std::uint16_t> {
  __m256i extra, green;
  __m128i shift0, shift2;
  [[gnu::target("avx2")]] explicit Putter(const Fields& f)
      : extra(_mm256_set1_epi16(static_cast<short>(f.extra))),
        green(_mm256_set1_epi16(static_cast<short>(f.writeShift[1] < 16 ? f.greenScale << f.writeShift[1] : 0u))),
        shift0(_mm_cvtsi32_si128(static_cast<int>(f.writeShift[0]))),
        shift2(_mm_cvtsi32_si128(static_cast<int>(f.writeShift[2]))) {}
  template <bool Keyed>
  [[gnu::target("avx2"), gnu::always_inline]] inline void Put(const __m256i* q, __m256i empty, const __m256i* gone,
                                                              std::uint16_t* to) const {
    const __m256i made =
        _mm256_or_si256(_mm256_or_si256(extra, _mm256_sll_epi16(q[0], shift0)),
                        _mm256_or_si256(_mm256_mullo_epi16(q[1], green), _mm256_sll_epi16(q[2], shift2)));
    Store(to, _mm256_blendv_epi8(made, Load(to), Keyed ? gone[0] : empty));
  }
};

// 32-bit pixels: bytes 2, 1 and 0 the averages; the fourth byte extra's, or the old one's where
// keep has it.
template <>
struct Putter<std::uint32_t> {
  __m256i extra, keep, top = _mm256_set1_epi16(-0x8000);
  [[gnu::target("avx2")]] explicit Putter(const Fields& f)
      : extra(_mm256_set1_epi32(static_cast<int>(f.extra))), keep(_mm256_set1_epi32(static_cast<int>(f.keep))) {}
  template <bool Keyed>
  [[gnu::target("avx2"), gnu::always_inline]] inline void Put(const __m256i* q, __m256i empty, const __m256i* gone,
                                                              std::uint32_t* to) const {
    // Unkeyed, the empty mark rides in each pixel's top bit until it chooses the old pixel.
    const __m256i low = _mm256_or_si256(q[2], _mm256_slli_epi16(q[1], 8));
    const __m256i high = Keyed ? q[0] : _mm256_or_si256(q[0], _mm256_and_si256(empty, top));
    const __m256i a = _mm256_unpacklo_epi16(low, high), b = _mm256_unpackhi_epi16(low, high);
    const __m256i made[2] = {_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31)};
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const __m256i skip = Keyed ? gone[h] : _mm256_srai_epi32(made[h], 31);
      Store(to + 8 * h,
            _mm256_blendv_epi8(_mm256_or_si256(made[h], extra), Load(to + 8 * h), _mm256_or_si256(skip, keep)));
    }
  }
};

template <typename Pixel, int Span, bool Keyed>
[[gnu::target("avx2")]] void WriteAvx2(const Fields& f, const Planes& sums, const Pixel* centre, Pixel* to, int n) {
  // The reciprocals by the count's low four bits (a count of 16 in entry 0), low bytes and high
  // bytes apart, in both halves of the register.
  static constexpr auto kBytes = [] {
    struct Bytes {
      alignas(32) std::uint8_t at[2][32] = {};
    } b;
    for (int c = 1; c <= kBlurMaxCount; ++c) {
      for (int half = 0; half < 2; ++half) {
        b.at[0][half * 16 + (c & 15)] = static_cast<std::uint8_t>(BlurReciprocal(c));
        b.at[1][half * 16 + (c & 15)] = static_cast<std::uint8_t>(BlurReciprocal(c) >> 8);
      }
    }
    return b;
  }();
  static_assert(kBlurMaxCount <= 16);
  const __m256i lowBytes = Load(kBytes.at[0]), highBytes = Load(kBytes.at[1]);
  const __m256i highOfLane = _mm256_set1_epi16(static_cast<short>(0xFF00));
  const Putter<Pixel> put(f);
  const Splitter<Pixel> split(f);
  constexpr int kPerRegister = 32 / static_cast<int>(sizeof(Pixel));
  uint16_t* const v[4] = {sums.p[0], sums.p[1], sums.p[2], sums.p[3]};
  int t = 0;
  for (; t + 16 <= n; t += 16) {
    __m256i w[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      w[k] = Load(v[k] + t);
#pragma GCC unroll 16
      for (int d = 1; d < Span; ++d) w[k] = _mm256_add_epi16(w[k], Load(v[k] + t + d));
    }
    const __m256i reciprocal = _mm256_blendv_epi8(_mm256_shuffle_epi8(lowBytes, w[3]),
                                                  _mm256_shuffle_epi8(highBytes, w[3]), highOfLane);
    __m256i q[3];
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) q[k] = _mm256_mulhi_epu16(w[k], reciprocal);
    __m256i gone[2], empty = _mm256_setzero_si256();
    if constexpr (Keyed) {
#pragma GCC unroll 2
      for (int h = 0; h < 16 / kPerRegister; ++h) gone[h] = split.Gone(centre + t + h * kPerRegister);
    } else {
      empty = _mm256_cmpeq_epi16(w[3], empty);
    }
    put.template Put<Keyed>(q, empty, gone, to + t);
  }
  if (t < n) {
    const Planes rest{{v[0] + t, v[1] + t, v[2] + t, v[3] + t}};
    WriteBody<Pixel, Span, Keyed>(f, rest, centre + t, to + t, n - t);
  }
}

template <typename Pixel>
using WriteFn = void (*)(const Fields&, const Planes&, const Pixel*, Pixel*, int);

// The writer for an even window width of 2 to 8 columns.
template <typename Pixel, int Span = 2>
WriteFn<Pixel> WriterFor(int span, bool keyed, bool avx2) {
  if constexpr (Span < kBlurMaxCount / 2) {
    if (span != Span) return WriterFor<Pixel, Span + 2>(span, keyed, avx2);
  }
  if (keyed) return avx2 ? &WriteAvx2<Pixel, Span, true> : &WriteBaseline<Pixel, Span, true>;
  return avx2 ? &WriteAvx2<Pixel, Span, false> : &WriteBaseline<Pixel, Span, false>;
}

template <typename Pixel>
using SlideFn = void (*)(const Fields&, const Pixel*, const Pixel*, const Planes&, int);

template <typename Pixel, bool In, bool Out>
SlideFn<Pixel> SliderFor(bool avx2) {
  return avx2 ? &SlideAvx2<Pixel, In, Out> : &SlideBaseline<Pixel, In, Out>;
}

template <typename Pixel>
void Run(const BlurJob& job, bool avx2) {
  const Fields f = FieldsOf(job);
  const int rx = job.rx, ry = job.ry, h = job.h;
  const int targetFirst = job.targetColumns[0], targetLast = job.targetColumns[1];
  const int sourceFirst = job.sourceColumns[0], sourceLast = job.sourceColumns[1];
  // Column sums are kept for the columns the target's windows meet, from `base` on; only those
  // the source covers ever change.
  const int base = targetFirst - rx, kept = targetLast - targetFirst + 2 * rx;
  const int addFirst = std::max(sourceFirst, base), addLast = std::min(sourceLast, base + kept);
  // Kept from call to call, since a blur is drawn every frame (the records' widths bound it).
  thread_local std::vector<uint16_t> lanes;
  const std::size_t stride = static_cast<std::size_t>(kept + 31) & ~std::size_t{15};
  lanes.assign(4 * stride, 0);
  const auto sumsFrom = [&](int column) {
    const std::size_t at = static_cast<std::size_t>(column - base);
    return Planes{{&lanes[at], &lanes[stride + at], &lanes[2 * stride + at], &lanes[3 * stride + at]}};
  };
  const SlideFn<Pixel> both = SliderFor<Pixel, true, true>(avx2), enter = SliderFor<Pixel, true, false>(avx2),
                       leave = SliderFor<Pixel, false, true>(avx2);
  const WriteFn<Pixel> write = WriterFor<Pixel>(2 * rx, job.keyed, avx2);
  const auto sourceRow = [&](int row) {
    return row >= 0 && row < h && row >= job.sourceRows[0] && row < job.sourceRows[1]
               ? reinterpret_cast<const Pixel*>(job.source) + row * job.sourcePitch
               : nullptr;
  };
  // Keyed, only pixels over present source pixels are drawn.
  const int first = job.keyed ? std::max(targetFirst, sourceFirst) : targetFirst;
  const int last = job.keyed ? std::min(targetLast, sourceLast) : targetLast;
  // The window of row j holds rows j - ry .. j + ry - 1: row j + ry - 1 enters and row
  // j - ry - 1 leaves. Rows are read again as they leave, after target rows are written: source
  // and target are two records (a record is never locked twice).
  for (int j = 1 - ry; j < h; ++j) {
    const Pixel* in = sourceRow(j + ry - 1);
    const Pixel* out = sourceRow(j - ry - 1);
    if (addFirst < addLast && (in != nullptr || out != nullptr)) {
      const SlideFn<Pixel> slide = in == nullptr ? leave : out == nullptr ? enter : both;
      slide(f, in == nullptr ? nullptr : in + addFirst, out == nullptr ? nullptr : out + addFirst,
            sumsFrom(addFirst), addLast - addFirst);
    }
    if (j < 0 || j < job.targetRows[0] || j >= job.targetRows[1] || first >= last) continue;
    const Pixel* centre = sourceRow(j);
    if (job.keyed && centre == nullptr) continue;
    Pixel* to = reinterpret_cast<Pixel*>(job.target) + j * job.targetPitch;
    write(f, sumsFrom(first - rx), centre == nullptr ? nullptr : centre + first, to + first, last - first);
  }
}

// Whether the job's layout fits the lanes: channels of at most 8 bits whose averages need no
// write mask, the last channel at shift 0 and the others above it; 16-bit pixels keep nothing
// of the old, 32-bit ones take the averages as their low three bytes and the fourth byte whole
// from extra or from the old pixel.
bool Fits(const BlurJob& job) {
  for (int k = 0; k < 3; ++k) {
    if (job.readMask[k] > 0xFF || (job.readMask[k] & ~job.writeMask[k]) != 0) return false;
    if (job.readShift[k] < (k < 2 ? 1 : 0) || job.readShift[k] > (k < 2 ? 31 : 0)) return false;
  }
  if (job.bytes == 2) {
    return job.keep == 0 && job.writeShift[0] < 16 && job.writeShift[2] < 16;
  }
  const bool bytewise = job.writeShift[0] == 16 && job.writeShift[1] == 8 && job.writeShift[2] == 0 &&
                        job.greenScale == 1;
  const auto topByte = [](uint32_t v) { return v == 0 || v == 0xFF000000u; };
  return bytewise && topByte(job.keep) && (job.extra & 0x00FFFFFFu) == 0 && (job.keep & job.extra) == 0;
}

}  // namespace

bool RunSmallBlur(const BlurJob& job, bool avx2) {
  if (4LL * job.rx * job.ry > kBlurMaxCount || !Fits(job)) return false;
  if (job.targetColumns[0] >= job.targetColumns[1]) return true;
  if (job.bytes == 2) {
    Run<uint16_t>(job, avx2);
  } else {
    Run<uint32_t>(job, avx2);
  }
  return true;
}
