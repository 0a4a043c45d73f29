#include "gfx/small_blur_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/blur_reciprocal.h"

namespace {

using std::uint16_t;
using std::uint32_t;

// How a column's sums are laid out, by pixel size. 16-bit pixels: three planes of 16-bit lanes,
// the three channels doubled, the count in the top five bits of the last (whose channel of at
// most 6 bits sums to less than 2^11), so that sixteen columns fill a register of each.
// 32-bit pixels: two planes of 32-bit units, each two 16-bit lanes in the pixel's own order,
// blue and red (doubled) and green (doubled) and the count, so that splitting a register of
// pixels and building one back from the averages move no lane across the register.
// A unit's lanes never carry into each other: every sum stays below 2^16 in each lane, so
// adding whole units and adding lane by lane give the same bits.
template <typename Pixel>
struct Layout;
template <>
struct Layout<uint16_t> {
  using Unit = uint16_t;
  static constexpr int kPlanes = 3;
  static constexpr int kCountShift = 11;
  static constexpr uint32_t kCountStep = 1u << kCountShift;
  // A leaving row is read and split again: one load and a few operations a register, cheaper
  // than keeping its three planes (three stores and three loads).
  static constexpr bool kRing = false;
  // A window's column sums shifted by d columns, d = 1, 1 + this, ..., are loaded unaligned;
  // the others are shifted in registers (what balances the load and shuffle ports best).
  static constexpr int kLoadedShiftStep = 2;
};
template <>
struct Layout<uint32_t> {
  using Unit = uint32_t;
  static constexpr int kPlanes = 2;
  static constexpr int kCountShift = 16;  // the upper lane of the second plane
  static constexpr uint32_t kCountStep = 1u << kCountShift;
  // Splitting two registers of pixels again costs more than keeping their planes in a ring of
  // the window's rows.
  static constexpr bool kRing = true;
  static constexpr int kLoadedShiftStep = kBlurMaxCount;  // only the shift by one column
};

template <typename Pixel>
using UnitOf = typename Layout<Pixel>::Unit;
template <typename Pixel>
constexpr int kPlanesOf = Layout<Pixel>::kPlanes;
// Registers of sixteen columns: one of each 16-bit plane, two of each 32-bit one.
template <typename Pixel>
constexpr int kRegistersOf = kPlanesOf<Pixel> * static_cast<int>(sizeof(UnitOf<Pixel>)) / 2;

// A column's planes: kPlanesOf pointers, column c at [c].
template <typename Pixel>
struct Planes {
  UnitOf<Pixel>* p[kPlanesOf<Pixel>];
  Planes At(int column) const {
    Planes at = *this;
    for (auto*& q : at.p) q += column;
    return at;
  }
};

// The job's constants. 16-bit channels are read doubled, ready for the reciprocal: channels 0
// and 1 as (p >> (shift - 1)) & (2 max), channel 2, at shift 0, as (2p) & (2 max); 32-bit
// pixels are read as bytes 2, 1 and 0.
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

// The planes of source pixel p, all zero where it is absent.
template <typename Pixel>
using Split = std::array<UnitOf<Pixel>, kPlanesOf<Pixel>>;

[[gnu::always_inline]] inline Split<uint16_t> SplitPixel(const Fields& f, uint16_t p) {
  const uint32_t here = (p & f.mask) != f.absent ? 0xFFFFu : 0u;
  return {static_cast<uint16_t>((p >> f.down[0]) & f.twice[0] & here),
          static_cast<uint16_t>((p >> f.down[1]) & f.twice[1] & here),
          static_cast<uint16_t>((((p << 1) & f.twice[2]) | Layout<uint16_t>::kCountStep) & here)};
}
[[gnu::always_inline]] inline Split<uint32_t> SplitPixel(const Fields& f, uint32_t p) {
  const uint32_t here = (p & f.mask) != f.absent ? 0xFFFFFFFFu : 0u;
  return {(p << 1) & 0x01FE01FEu & here, (((p >> 7) & 0x1FEu) | Layout<uint32_t>::kCountStep) & here};
}

template <typename Pixel>
constexpr bool kRingOf = Layout<Pixel>::kRing;

// Source row `in` enters the column sums and a row leaves them (when Out): source row `out`,
// split again, or with a ring of the planes of the window's 2ry rows, the row whose planes
// `slot` holds, as `in`'s planes take its place.
template <typename Pixel, bool In, bool Out>
[[gnu::always_inline]] inline void SlideBody(const Fields& f, const Pixel* __restrict in, const Pixel* __restrict out,
                                             const Planes<Pixel>& slot, const Planes<Pixel>& sums, int n) {
  using Unit = UnitOf<Pixel>;
  constexpr bool kThree = kPlanesOf<Pixel> == 3;
  // One pass over the row, each plane through its own pointer (the third only with three).
  Unit* __restrict s0 = sums.p[0];
  Unit* __restrict s1 = sums.p[1];
  Unit* __restrict s2 = sums.p[kThree ? 2 : 0];
  Unit* __restrict k0 = slot.p[0];
  Unit* __restrict k1 = slot.p[1];
  for (int i = 0; i < n; ++i) {
    const Split<Pixel> entering = In ? SplitPixel(f, in[i]) : Split<Pixel>{};
    Split<Pixel> leaving{};
    if constexpr (Out && kRingOf<Pixel>) leaving = {k0[i], k1[i]};
    if constexpr (Out && !kRingOf<Pixel>) leaving = SplitPixel(f, out[i]);
    if constexpr (In && kRingOf<Pixel>) k0[i] = entering[0], k1[i] = entering[1];
    s0[i] = static_cast<Unit>(s0[i] + entering[0] - leaving[0]);
    s1[i] = static_cast<Unit>(s1[i] + entering[1] - leaving[1]);
    if constexpr (kThree) s2[i] = static_cast<Unit>(s2[i] + entering[2] - leaving[2]);
  }
}

// Columns a target row takes at a time through the scratch lanes.
constexpr int kChunk = 64;

// A window's count, from the units of its last plane.
template <typename Pixel>
[[gnu::always_inline]] inline uint32_t CountOf(UnitOf<Pixel> unit) {
  return static_cast<uint32_t>(unit) >> Layout<Pixel>::kCountShift;
}

// The channel sums of window t, from its planes' units.
struct Sums3 {
  uint32_t s[3];
};
[[gnu::always_inline]] inline Sums3 SumsAt(const uint16_t (*w)[kChunk], int t) {
  return {{w[0][t], w[1][t], w[2][t] & (Layout<uint16_t>::kCountStep - 1)}};
}
[[gnu::always_inline]] inline Sums3 SumsAt(const uint32_t (*w)[kChunk], int t) {
  return {{w[0][t] >> 16, w[1][t] & 0xFFFFu, w[0][t] & 0xFFFFu}};
}

// One target row of n pixels: the window of pixel t adds column sums t .. t + Span - 1; keyed,
// a pixel is drawn where its own source pixel (in `centre`, lined up with the pixels) is
// present, otherwise where its window counts any.
template <typename Pixel, int Span, bool Keyed>
[[gnu::always_inline]] inline void WriteBody(const Fields& f, const Planes<Pixel>& sums, const Pixel* __restrict centre,
                                             Pixel* __restrict to, int n) {
  using Unit = UnitOf<Pixel>;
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
    alignas(32) Unit w[kPlanesOf<Pixel>][kChunk];
    alignas(32) uint16_t r[kChunk];
    for (int k = 0; k < kPlanesOf<Pixel>; ++k) {
      const Unit* __restrict v = sums.p[k] + at;
      Unit* __restrict window = w[k];
      for (int t = 0; t < m; ++t) {
        Unit total = v[t];
        for (int d = 1; d < Span; ++d) total = static_cast<Unit>(total + v[t + d]);
        window[t] = total;
      }
    }
    const Unit* __restrict counts = w[kPlanesOf<Pixel> - 1];
    for (int t = 0; t < m; ++t) r[t] = kReciprocals.m[CountOf<Pixel>(counts[t]) & 31];
    const Pixel* __restrict c = Keyed ? centre + at : nullptr;
    Pixel* __restrict out = to + at;
    for (int t = 0; t < m; ++t) {
      const Sums3 s = SumsAt(w, t);
      const auto q = [&](int k) { return BlurQuotient(static_cast<uint16_t>(s.s[k]), r[t]); };
      const uint32_t old = out[t];
      const uint32_t made = (old & keep) | extra | q(0) << s0 | (q(1) * green) << s1 | q(2) << s2;
      const bool drawn = Keyed ? (c[t] & mask) != absent : CountOf<Pixel>(counts[t]) != 0;
      out[t] = static_cast<Pixel>(drawn ? made : old);
    }
  }
}

template <typename Pixel, bool In, bool Out>
void SlideBaseline(const Fields& f, const Pixel* in, const Pixel* out, const Planes<Pixel>& slot,
                   const Planes<Pixel>& sums, int n) {
  SlideBody<Pixel, In, Out>(f, in, out, slot, sums, n);
}
template <typename Pixel, int Span, bool Keyed>
void WriteBaseline(const Fields& f, const Planes<Pixel>& sums, const Pixel* centre, Pixel* to, int n) {
  WriteBody<Pixel, Span, Keyed>(f, sums, centre, to, n);
}

// The AVX2 versions: sixteen columns at a time, four registers of 16-bit lanes (a register of
// each plane for 16-bit pixels, two of each for 32-bit ones), the last few by the bodies above.

[[gnu::target("avx2")]] inline __m256i Load(const void* at) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}
[[gnu::target("avx2")]] inline void Store(void* at, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(at), v); }

// Where register r of sixteen columns from column i lies in the planes.
template <typename Pixel>
[[gnu::always_inline]] inline UnitOf<Pixel>* RegisterAt(const Planes<Pixel>& planes, int r, int i) {
  constexpr int kPerPlane = static_cast<int>(sizeof(UnitOf<Pixel>)) / 2;
  constexpr int kUnits = 32 / static_cast<int>(sizeof(UnitOf<Pixel>));
  return planes.p[r / kPerPlane] + i + (r % kPerPlane) * kUnits;
}

// A value in every lane of a pixel's width.
template <typename Pixel>
[[gnu::target("avx2")]] inline __m256i Broadcast(uint32_t v) {
  if constexpr (sizeof(Pixel) == 2) {
    return _mm256_set1_epi16(static_cast<short>(v));
  } else {
    return _mm256_set1_epi32(static_cast<int>(v));
  }
}

// Which source pixels are absent, in lanes of their width; Whole when the test takes the whole
// pixel (a colour key), so that it needs no mask.
template <typename Pixel, bool Whole>
struct Absence {
  __m256i mask, absent;
  [[gnu::target("avx2")]] explicit Absence(const Fields& f)
      : mask(Broadcast<Pixel>(sizeof(Pixel) == 2 ? f.mask16 : f.mask)),
        absent(Broadcast<Pixel>(sizeof(Pixel) == 2 ? f.absent16 : f.absent)) {}
  // All ones where a pixel is absent.
  [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Gone(__m256i p) const {
    const __m256i masked = Whole ? p : _mm256_and_si256(p, mask);
    return sizeof(Pixel) == 2 ? _mm256_cmpeq_epi16(masked, absent) : _mm256_cmpeq_epi32(masked, absent);
  }
  [[gnu::target("avx2"), gnu::always_inline]] inline __m256i Gone(const Pixel* in) const { return Gone(Load(in)); }
};

// How sixteen source pixels split into the registers of their planes.
template <typename Pixel, bool Whole>
struct Splitter;

template <bool Whole>
struct Splitter<uint16_t, Whole> : Absence<uint16_t, Whole> {
  __m256i twice[3], count = _mm256_set1_epi16(static_cast<short>(Layout<uint16_t>::kCountStep));
  static_assert(kRegistersOf<uint16_t> == 3);
  __m128i down[2];
  [[gnu::target("avx2")]] explicit Splitter(const Fields& f) : Absence<uint16_t, Whole>(f) {
    for (int k = 0; k < 3; ++k) twice[k] = Broadcast<uint16_t>(f.twice[k]);
    for (int k = 0; k < 2; ++k) down[k] = _mm_cvtsi32_si128(static_cast<int>(f.down[k]));
  }
  [[gnu::target("avx2"), gnu::always_inline]] inline void operator()(const uint16_t* in, __m256i* x) const {
    const __m256i p = Load(in), gone = this->Gone(p);
    const __m256i kept = _mm256_andnot_si256(gone, p);
    x[0] = _mm256_and_si256(_mm256_srl_epi16(kept, down[0]), twice[0]);
    x[1] = _mm256_and_si256(_mm256_srl_epi16(kept, down[1]), twice[1]);
    x[2] = _mm256_or_si256(_mm256_and_si256(_mm256_add_epi16(kept, kept), twice[2]), _mm256_andnot_si256(gone, count));
  }
};

template <bool Whole>
struct Splitter<uint32_t, Whole> : Absence<uint32_t, Whole> {
  __m256i blueRed = _mm256_set1_epi32(0x01FE01FE), green = _mm256_set1_epi32(0x1FE),
          count = _mm256_set1_epi32(static_cast<int>(Layout<uint32_t>::kCountStep));
  [[gnu::target("avx2")]] explicit Splitter(const Fields& f) : Absence<uint32_t, Whole>(f) {}
  [[gnu::target("avx2"), gnu::always_inline]] inline void operator()(const uint32_t* in, __m256i* x) const {
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const __m256i p = Load(in + 8 * h), gone = this->Gone(p);
      const __m256i kept = _mm256_andnot_si256(gone, p);
      x[h] = _mm256_and_si256(_mm256_add_epi32(kept, kept), blueRed);
      x[2 + h] = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(kept, 7), green), _mm256_andnot_si256(gone, count));
    }
  }
};

template <typename Pixel, bool In, bool Out, bool Whole>
[[gnu::target("avx2")]] void SlideAvx2(const Fields& f, const Pixel* in, const Pixel* out, const Planes<Pixel>& slotOf,
                                       const Planes<Pixel>& sumsOf, int n) {
  // Copies, which the stores cannot reach.
  const Planes<Pixel> slot = slotOf, sums = sumsOf;
  const Splitter<Pixel, Whole> split(f);
  constexpr bool kRing = kRingOf<Pixel>;
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i entering[kRegistersOf<Pixel>], leaving[kRegistersOf<Pixel>];
    if constexpr (In) split(in + i, entering);
    if constexpr (Out && !kRing) split(out + i, leaving);
#pragma GCC unroll 4
    for (int r = 0; r < kRegistersOf<Pixel>; ++r) {
      auto* const kept = RegisterAt(slot, r, i);
      auto* const total = RegisterAt(sums, r, i);
      __m256i sum = Load(total);
      if constexpr (Out) sum = _mm256_sub_epi16(sum, kRing ? Load(kept) : leaving[r]);
      if constexpr (In) sum = _mm256_add_epi16(sum, entering[r]);
      if constexpr (In && kRing) Store(kept, entering[r]);
      Store(total, sum);
    }
  }
  SlideBody<Pixel, In, Out>(f, In ? in + i : nullptr, Out && !kRing ? out + i : nullptr, slot.At(i), sums.At(i),
                            n - i);
}

// The reciprocals by the count's low four bits (a count of 16 in entry 0), low bytes and high
// bytes apart, in both halves of the register, and picked out by byte shuffles.
struct ReciprocalBytes {
  __m256i low, high, highOfLane = _mm256_set1_epi16(static_cast<short>(0xFF00));
  [[gnu::target("avx2")]] ReciprocalBytes() {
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
    low = Load(kBytes.at[0]);
    high = Load(kBytes.at[1]);
  }
  // The reciprocal in each 16-bit lane whose two bytes both hold the count.
  [[gnu::target("avx2"), gnu::always_inline]] inline __m256i operator()(__m256i counts) const {
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(low, counts), _mm256_shuffle_epi8(high, counts), highOfLane);
  }
};

// How sixteen pixels are drawn from the sums of their windows (the four registers of the
// planes) where they are not skipped: keyed, where the source pixel in `centre` is present;
// otherwise where the window's count is not 0.
template <typename Pixel, bool Whole>
struct Putter;

// 16-bit pixels keep nothing of the old: extra | q0 << s0 | (q1 * green) << s1 | q2 << s2.
template <bool Whole>
struct Putter<uint16_t, Whole> {
  ReciprocalBytes reciprocal;
  Absence<uint16_t, Whole> absence;
  __m256i extra, green, bothBytes = _mm256_set1_epi16(0x0101),
                        channel = _mm256_set1_epi16(static_cast<short>(Layout<uint16_t>::kCountStep - 1));
  __m128i shift0, shift2;
  [[gnu::target("avx2")]] explicit Putter(const Fields& f)
      : absence(f),
        extra(_mm256_set1_epi16(static_cast<short>(f.extra))),
        green(_mm256_set1_epi16(static_cast<short>(f.writeShift[1] < 16 ? f.greenScale << f.writeShift[1] : 0u))),
        shift0(_mm_cvtsi32_si128(static_cast<int>(f.writeShift[0]))),
        shift2(_mm_cvtsi32_si128(static_cast<int>(f.writeShift[2]))) {}
  template <bool Keyed>
  [[gnu::target("avx2"), gnu::always_inline]] inline void Put(const __m256i* w, const uint16_t* centre,
                                                              uint16_t* to) const {
    const __m256i count = _mm256_srli_epi16(w[2], Layout<uint16_t>::kCountShift);
    const __m256i r = reciprocal(_mm256_mullo_epi16(count, bothBytes));
    const __m256i q[3] = {_mm256_mulhi_epu16(w[0], r), _mm256_mulhi_epu16(w[1], r),
                          _mm256_mulhi_epu16(_mm256_and_si256(w[2], channel), r)};
    const __m256i made =
        _mm256_or_si256(_mm256_or_si256(extra, _mm256_sll_epi16(q[0], shift0)),
                        _mm256_or_si256(_mm256_mullo_epi16(q[1], green), _mm256_sll_epi16(q[2], shift2)));
    const __m256i skip = Keyed ? absence.Gone(centre) : _mm256_cmpeq_epi16(count, _mm256_setzero_si256());
    Store(to, _mm256_blendv_epi8(made, Load(to), skip));
  }
};

// 32-bit pixels: bytes 2, 1 and 0 the averages; the fourth byte extra's, or the old one's where
// keep has it. The count's lane divides to 0 (count * reciprocal < 2^16), so the quotients of
// the two units, the second moved up a byte, are the pixel's three low bytes.
template <bool Whole>
struct Putter<uint32_t, Whole> {
  ReciprocalBytes reciprocal;
  Absence<uint32_t, Whole> absence;
  __m256i extra, keep, countLane = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
  [[gnu::target("avx2")]] explicit Putter(const Fields& f)
      : absence(f),
        extra(_mm256_set1_epi32(static_cast<int>(f.extra))),
        keep(_mm256_set1_epi32(static_cast<int>(f.keep))) {}
  template <bool Keyed>
  [[gnu::target("avx2"), gnu::always_inline]] inline void Put(const __m256i* w, const uint32_t* centre,
                                                              uint32_t* to) const {
    // Byte 2 of every pixel's second unit, the count, into all four of its bytes (a byte
    // shuffle indexes within its own 128-bit half).
    static constexpr auto kCountPlaces = [] {
      struct Places {
        alignas(32) std::uint8_t at[32] = {};
      } p;
      for (int b = 0; b < 32; ++b) p.at[b] = static_cast<std::uint8_t>((b & 12) | 2);
      return p;
    }();
    const __m256i places = Load(kCountPlaces.at);
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const __m256i blueRed = w[h], greenCount = w[2 + h];
      const __m256i r = reciprocal(_mm256_shuffle_epi8(greenCount, places));
      const __m256i made = _mm256_or_si256(_mm256_mulhi_epu16(blueRed, r),
                                           _mm256_slli_epi32(_mm256_mulhi_epu16(greenCount, r), 8));
      const __m256i skip = Keyed ? absence.Gone(centre + 8 * h)
                                 : _mm256_cmpeq_epi32(_mm256_and_si256(greenCount, countLane), _mm256_setzero_si256());
      Store(to + 8 * h,
            _mm256_blendv_epi8(_mm256_or_si256(made, extra), Load(to + 8 * h), _mm256_or_si256(skip, keep)));
    }
  }
};

// Adds columns D to Span - 1 of the window that starts at v (a, mid and b: its first 32 bytes,
// the 32 from 16 on and the 32 from 32 on). Each column is its own instance because the byte
// shift is an immediate, which an unrolled loop gives only when the optimiser runs.
template <typename Pixel, int D, int Span>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i AddColumns(__m256i sum, const UnitOf<Pixel>* v, __m256i a,
                                                                      __m256i mid, __m256i b) {
  if constexpr (D >= Span) {
    return sum;
  } else {
    constexpr int s = D * static_cast<int>(sizeof(UnitOf<Pixel>));
    __m256i shifted;
    if constexpr ((D - 1) % Layout<Pixel>::kLoadedShiftStep == 0) {
      shifted = Load(v + D);
    } else if constexpr (s < 16) {
      shifted = _mm256_alignr_epi8(mid, a, s);
    } else if constexpr (s == 16) {
      shifted = mid;
    } else {
      shifted = _mm256_alignr_epi8(b, mid, s - 16);
    }
    return AddColumns<Pixel, D + 1, Span>(_mm256_add_epi16(sum, shifted), v, a, mid, b);
  }
}

template <typename Pixel, int Span, bool Keyed, bool Whole>
[[gnu::target("avx2")]] void WriteAvx2(const Fields& f, const Planes<Pixel>& sumsOf, const Pixel* centre, Pixel* to,
                                       int n) {
  const Planes<Pixel> sums = sumsOf;
  const Putter<Pixel, Whole> put(f);
  int t = 0;
  constexpr int kUnit = static_cast<int>(sizeof(UnitOf<Pixel>));
  for (; t + 16 <= n; t += 16) {
    __m256i w[kRegistersOf<Pixel>];
#pragma GCC unroll 4
    for (int r = 0; r < kRegistersOf<Pixel>; ++r) {
      const auto* v = RegisterAt(sums, r, t);
      const __m256i a = Load(v), b = Load(v + 32 / kUnit), mid = _mm256_permute2x128_si256(a, b, 0x21);
      w[r] = AddColumns<Pixel, 1, Span>(a, v, a, mid, b);
    }
    put.template Put<Keyed>(w, Keyed ? centre + t : nullptr, to + t);
  }
  if (t < n) WriteBody<Pixel, Span, Keyed>(f, sums.At(t), Keyed ? centre + t : nullptr, to + t, n - t);
}

template <typename Pixel>
using WriteFn = void (*)(const Fields&, const Planes<Pixel>&, const Pixel*, Pixel*, int);

// Whether the job's absence test takes whole pixels.
template <typename Pixel>
bool WholeKey(const Fields& f) {
  return sizeof(Pixel) == 2 ? f.mask16 == 0xFFFFu : f.mask == 0xFFFFFFFFu;
}

// The writer for an even window width of 2 to 8 columns.
template <typename Pixel, int Span = 2>
WriteFn<Pixel> WriterFor(int span, bool keyed, bool whole, bool avx2) {
  if constexpr (Span < kBlurMaxCount / 2) {
    if (span != Span) return WriterFor<Pixel, Span + 2>(span, keyed, whole, avx2);
  }
  if (!avx2) return keyed ? &WriteBaseline<Pixel, Span, true> : &WriteBaseline<Pixel, Span, false>;
  if (!keyed) return &WriteAvx2<Pixel, Span, false, false>;
  return whole ? &WriteAvx2<Pixel, Span, true, true> : &WriteAvx2<Pixel, Span, true, false>;
}

template <typename Pixel>
using SlideFn = void (*)(const Fields&, const Pixel*, const Pixel*, const Planes<Pixel>&, const Planes<Pixel>&, int);

template <typename Pixel, bool In, bool Out>
SlideFn<Pixel> SliderFor(bool whole, bool avx2) {
  if (!avx2) return &SlideBaseline<Pixel, In, Out>;
  return whole ? &SlideAvx2<Pixel, In, Out, true> : &SlideAvx2<Pixel, In, Out, false>;
}

template <typename Pixel>
void Run(const BlurJob& job, bool avx2) {
  using Unit = UnitOf<Pixel>;
  constexpr int kPlanes = kPlanesOf<Pixel>;
  const Fields f = FieldsOf(job);
  const int rx = job.rx, ry = job.ry, h = job.h;
  const int targetFirst = job.targetColumns[0], targetLast = job.targetColumns[1];
  const int sourceFirst = job.sourceColumns[0], sourceLast = job.sourceColumns[1];
  // Column sums are kept for the columns the target's windows meet, from `base` on; only those
  // the source covers ever change.
  const int base = targetFirst - rx, kept = targetLast - targetFirst + 2 * rx;
  const int addFirst = std::max(sourceFirst, base), addLast = std::min(sourceLast, base + kept);
  // The column sums, then with a ring a slot of planes for each of the window's 2ry rows. Kept
  // from call to call, since a blur is drawn every frame (the records' widths bound it).
  constexpr bool kRing = kRingOf<Pixel>;
  const int slots = 2 * ry;
  thread_local std::vector<Unit> lanes;
  const std::size_t stride = static_cast<std::size_t>(kept + 31) & ~std::size_t{15};
  lanes.resize(static_cast<std::size_t>(kPlanes * (1 + (kRing ? slots : 0))) * stride);
  std::fill_n(lanes.begin(), kPlanes * stride, Unit{0});
  const auto planesFrom = [&](int block, int column) {
    Planes<Pixel> at;
    for (int k = 0; k < kPlanes; ++k) {
      at.p[k] = &lanes[(static_cast<std::size_t>(block * kPlanes + k)) * stride + static_cast<std::size_t>(column - base)];
    }
    return at;
  };
  // With a ring, whether a slot's planes are in the column sums (else it is empty, whatever it
  // holds).
  bool filled[2 * kBlurMaxCount] = {};
  const bool whole = WholeKey<Pixel>(f);
  const SlideFn<Pixel> both = SliderFor<Pixel, true, true>(whole, avx2),
                       enter = SliderFor<Pixel, true, false>(whole, avx2),
                       leave = SliderFor<Pixel, false, true>(whole, avx2);
  const WriteFn<Pixel> write = WriterFor<Pixel>(2 * rx, job.keyed, whole, avx2);
  const auto sourceRow = [&](int row) {
    return row >= 0 && row < h && row >= job.sourceRows[0] && row < job.sourceRows[1]
               ? reinterpret_cast<const Pixel*>(job.source) + row * job.sourcePitch
               : nullptr;
  };
  // Keyed, only pixels over present source pixels are drawn.
  const int first = job.keyed ? std::max(targetFirst, sourceFirst) : targetFirst;
  const int last = job.keyed ? std::min(targetLast, sourceLast) : targetLast;
  // The window of row j holds rows j - ry .. j + ry - 1: row j + ry - 1 enters (into the slot
  // of row j - ry - 1) and row j - ry - 1 leaves. Without a ring, rows are read again as they
  // leave, after target rows are written: source and target are two records (a record is never
  // locked twice).
  for (int j = 1 - ry; j < h; ++j) {
    const Pixel* in = sourceRow(j + ry - 1);
    const Pixel* out = kRing ? nullptr : sourceRow(j - ry - 1);
    const int slot = (j + ry - 1) % slots;
    const bool leaving = kRing ? filled[slot] : out != nullptr;
    if (addFirst < addLast && (in != nullptr || leaving)) {
      const SlideFn<Pixel> slide = in == nullptr ? leave : leaving ? both : enter;
      slide(f, in == nullptr ? nullptr : in + addFirst, out == nullptr ? nullptr : out + addFirst,
            planesFrom(kRing ? 1 + slot : 0, addFirst), planesFrom(0, addFirst), addLast - addFirst);
      filled[slot] = in != nullptr;
    }
    if (j < 0 || j < job.targetRows[0] || j >= job.targetRows[1] || first >= last) continue;
    const Pixel* centre = sourceRow(j);
    if (job.keyed && centre == nullptr) continue;
    Pixel* to = reinterpret_cast<Pixel*>(job.target) + j * job.targetPitch;
    write(f, planesFrom(0, first - rx), centre == nullptr ? nullptr : centre + first, to + first, last - first);
  }
}

// Whether the job's layout fits the lanes: channels of at most 8 bits whose averages need no
// write mask, the last channel at shift 0 and the others above it; 16-bit pixels keep nothing
// of the old and their last channel, which shares its lane with the count, has at most 6 bits;
// 32-bit ones read and write the averages as their low three bytes and take the
// fourth byte whole from extra or from the old pixel.
bool Fits(const BlurJob& job) {
  for (int k = 0; k < 3; ++k) {
    if (job.readMask[k] > 0xFF || (job.readMask[k] & ~job.writeMask[k]) != 0) return false;
    if (job.readShift[k] < (k < 2 ? 1 : 0) || job.readShift[k] > (k < 2 ? 31 : 0)) return false;
  }
  if (job.bytes == 2) {
    return job.keep == 0 && job.writeShift[0] < 16 && job.writeShift[2] < 16 && job.readMask[2] <= 63;
  }
  for (int k = 0; k < 3; ++k) {
    if (job.readShift[k] != 16 - 8 * k || job.readMask[k] != 0xFF || job.writeShift[k] != 16 - 8 * k) return false;
  }
  const auto topByte = [](uint32_t v) { return v == 0 || v == 0xFF000000u; };
  return job.greenScale == 1 && topByte(job.keep) && (job.extra & 0x00FFFFFFu) == 0 && (job.keep & job.extra) == 0;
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
