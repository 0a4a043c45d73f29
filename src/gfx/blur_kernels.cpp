#include "gfx/blur_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <vector>

#include "gfx/small_blur_kernels.h"
#include "platform/video/kernel_choice.h"

namespace {

// Windows of up to this many columns add their column sums lane by lane.
constexpr int kWidestAddedSpan = 16;

using std::uint32_t;

// The column sums of the window's rows: for each kept column, its three channels and how many
// of its pixels are present. Column c of the rectangle is entry c - base.
struct Columns {
  uint32_t* sum[4];
  int base;
};

// Source rows `in` added to and `out` taken from the column sums (a null row is not there), over
// rectangle columns [first, last).
template <typename Pixel, bool In, bool Out>
[[gnu::always_inline]] inline void AddRowsBody(const BlurJob& job, const Pixel* __restrict in,
                                               const Pixel* __restrict out, int first, int last, const Columns& c) {
  const uint32_t mask = job.absentMask, absent = job.absentValue;
  const int s0 = job.readShift[0], s1 = job.readShift[1], s2 = job.readShift[2];
  const uint32_t m0 = job.readMask[0], m1 = job.readMask[1], m2 = job.readMask[2];
  uint32_t* __restrict c0 = c.sum[0] - c.base;
  uint32_t* __restrict c1 = c.sum[1] - c.base;
  uint32_t* __restrict c2 = c.sum[2] - c.base;
  uint32_t* __restrict c3 = c.sum[3] - c.base;
  for (int i = first; i < last; ++i) {
    uint32_t d0 = 0, d1 = 0, d2 = 0, d3 = 0;
    if constexpr (In) {
      const uint32_t p = in[i];
      const uint32_t here = (p & mask) != absent ? 0xFFFFFFFFu : 0u;
      d0 += (p >> s0) & m0 & here;
      d1 += (p >> s1) & m1 & here;
      d2 += (p >> s2) & m2 & here;
      d3 += here & 1u;
    }
    if constexpr (Out) {
      const uint32_t p = out[i];
      const uint32_t here = (p & mask) != absent ? 0xFFFFFFFFu : 0u;
      d0 -= (p >> s0) & m0 & here;
      d1 -= (p >> s1) & m1 & here;
      d2 -= (p >> s2) & m2 & here;
      d3 -= here & 1u;
    }
    c0[i] += d0;
    c1[i] += d1;
    c2[i] += d2;
    c3[i] += d3;
  }
}

// Where one source row is present (all ones) or absent (0), for the keyed blur: rectangle
// columns [first, last), stored at column - base.
template <typename Pixel>
[[gnu::always_inline]] inline void PresenceBody(const BlurJob& job, const Pixel* __restrict from, int first, int last,
                                                uint32_t* __restrict present, int base) {
  const uint32_t mask = job.absentMask, absent = job.absentValue;
  const Pixel* __restrict in = from + first;
  uint32_t* __restrict out = present + (first - base);
  const int n = last - first;
  for (int i = 0; i < n; ++i) out[i] = (in[i] & mask) != absent ? 0xFFFFFFFFu : 0u;
}

// The window sums of `n` columns, each the sum of `span` column sums from its own on, added
// lane by lane a pass at a time.
void AddedWindowsBaseline(const uint32_t* const* sums, uint32_t* const* window, int n, int span) {
  for (int k = 0; k < 4; ++k) {
    const uint32_t* __restrict in = sums[k];
    uint32_t* __restrict out = window[k];
    for (int i = 0; i < n; ++i) out[i] = in[i];
    for (int d = 1; d < span; ++d) {
      const uint32_t* __restrict shifted = in + d;
      for (int i = 0; i < n; ++i) out[i] += shifted[i];
    }
  }
}

// The same eight windows at a time, each added up in a register, for a span known here.
template <int Span>
[[gnu::target("avx2")]] void AddedWindowsAvx2(const uint32_t* const* sums, uint32_t* const* window, int n) {
  for (int k = 0; k < 4; ++k) {
    const uint32_t* in = sums[k];
    uint32_t* out = window[k];
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      __m256i total = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
      for (int d = 1; d < Span; ++d) {
        total = _mm256_add_epi32(total, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + d)));
      }
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), total);
    }
    for (; i < n; ++i) {
      uint32_t total = 0;
      for (int d = 0; d < Span; ++d) total += in[i + d];
      out[i] = total;
    }
  }
}

using AddedWindowsFn = void (*)(const uint32_t* const*, uint32_t* const*, int);

// The AVX2 window adder for an even span of 2 to the widest added.
template <int Span = 2>
AddedWindowsFn AddedWindowsAvx2For(int span) {
  if constexpr (Span < kWidestAddedSpan) {
    if (span != Span) return AddedWindowsAvx2For<Span + 2>(span);
  }
  return &AddedWindowsAvx2<Span>;
}

// The window sums of each column from a prefix of the column sums, for windows wider than the
// lanes add: window(i) = P(clamp(i + rx)) - P(clamp(i - rx)), P over the kept columns.
void PrefixWindows(const Columns& c, int kept, uint32_t* prefix, uint32_t* const* window, int first, int last, int rx) {
  for (int k = 0; k < 4; ++k) {
    uint32_t running = 0;
    prefix[0] = 0;
    for (int t = 0; t < kept; ++t) prefix[t + 1] = running += c.sum[k][t];
    for (int i = first; i < last; ++i) {
      const int hi = std::clamp(i + rx - c.base, 0, kept), lo = std::clamp(i - rx - c.base, 0, kept);
      window[k][i - first] = prefix[hi] - prefix[lo];
    }
  }
}

// One target row, rectangle columns [first, last), from the windows of those columns. Lift:
// every count is at most 512, and the quotient is the product with the float reciprocal lifted
// by 2^-12, exact then (the sums are exact floats, the product within 2^-14 of the quotient,
// which is at least 1/512 from the next whole number when not whole). Otherwise the estimate is
// corrected to the exact integer quotient.
template <typename Pixel, bool Lift>
[[gnu::always_inline]] inline void WriteRowBody(const BlurJob& job, const uint32_t* const* window,
                                                const uint32_t* __restrict present, Pixel* __restrict to, int first,
                                                int last) {
  const uint32_t* __restrict p0 = window[0];
  const uint32_t* __restrict p1 = window[1];
  const uint32_t* __restrict p2 = window[2];
  const uint32_t* __restrict p3 = window[3];
  const int s0 = job.writeShift[0], s1 = job.writeShift[1], s2 = job.writeShift[2];
  const uint32_t m0 = job.writeMask[0], m1 = job.writeMask[1], m2 = job.writeMask[2];
  const uint32_t green = job.greenScale, keep = job.keep, extra = job.extra;
  const int n = last - first;
  Pixel* __restrict out = to + first;
  for (int i = 0; i < n; ++i) {
    const uint32_t w0 = p0[i], w1 = p1[i], w2 = p2[i], count = p3[i];
    uint32_t c0, c1, c2;
    if constexpr (Lift) {
      const float reciprocal = 1.0f / static_cast<float>(static_cast<int>(std::max(count, 1u)));
      const auto quotient = [&](uint32_t sum) {
        return static_cast<uint32_t>(
            static_cast<int>(static_cast<float>(static_cast<int>(sum)) * reciprocal + 0x1p-12f));
      };
      c0 = quotient(w0), c1 = quotient(w1), c2 = quotient(w2);
    } else {
      // Counts stay below 2^24, so the float reciprocal puts each estimate within one of the
      // quotient (sums are halved to pass through signed lanes); one step corrects it.
      const float reciprocal = 2.0f / static_cast<float>(static_cast<int>(std::max(count, 1u)));
      const auto quotient = [&](uint32_t sum) {
        const int estimate = static_cast<int>(static_cast<float>(static_cast<int>(sum >> 1)) * reciprocal);
        const int rest = static_cast<int>(sum - static_cast<uint32_t>(estimate) * count);
        return static_cast<uint32_t>(estimate + static_cast<int>(rest >= static_cast<int>(count)) -
                                     static_cast<int>(rest < 0));
      };
      c0 = quotient(w0), c1 = quotient(w1), c2 = quotient(w2);
    }
    const uint32_t old = out[i];
    const uint32_t made = (old & keep) | extra | (c0 & m0) << s0 | ((c1 & m1) * green) << s1 | (c2 & m2) << s2;
    const uint32_t skip = static_cast<uint32_t>(count == 0) | static_cast<uint32_t>(present[i] == 0);
    const uint32_t choose = skip - 1u;  // all ones where the average is written
    out[i] = static_cast<Pixel>((made & choose) | (old & ~choose));
  }
}

// Each body twice: baseline x86-64 and AVX2 (kernel_choice.h picks).
template <typename Pixel, bool In, bool Out>
void AddRowsBaseline(const BlurJob& j, const Pixel* in, const Pixel* out, int a, int b, const Columns& c) {
  AddRowsBody<Pixel, In, Out>(j, in, out, a, b, c);
}
template <typename Pixel, bool In, bool Out>
[[gnu::target("avx2")]] void AddRowsAvx2(const BlurJob& j, const Pixel* in, const Pixel* out, int a, int b,
                                         const Columns& c) {
  AddRowsBody<Pixel, In, Out>(j, in, out, a, b, c);
}
template <typename Pixel>
void PresenceBaseline(const BlurJob& j, const Pixel* from, int a, int b, uint32_t* present, int base) {
  PresenceBody<Pixel>(j, from, a, b, present, base);
}
template <typename Pixel>
[[gnu::target("avx2")]] void PresenceAvx2(const BlurJob& j, const Pixel* from, int a, int b, uint32_t* present,
                                          int base) {
  PresenceBody<Pixel>(j, from, a, b, present, base);
}
template <typename Pixel, bool Lift>
void WriteRowBaseline(const BlurJob& j, const uint32_t* const* window, const uint32_t* present, Pixel* to, int a,
                      int b) {
  WriteRowBody<Pixel, Lift>(j, window, present, to, a, b);
}
template <typename Pixel, bool Lift>
[[gnu::target("avx2")]] void WriteRowAvx2(const BlurJob& j, const uint32_t* const* window, const uint32_t* present,
                                          Pixel* to, int a, int b) {
  WriteRowBody<Pixel, Lift>(j, window, present, to, a, b);
}

template <typename Pixel>
void Run(const BlurJob& job, bool avx2) {
  const int h = job.h, rx = job.rx, ry = job.ry;
  const int targetFirst = job.targetColumns[0], targetLast = job.targetColumns[1];
  if (targetFirst >= targetLast) return;
  const int sourceFirst = job.sourceColumns[0], sourceLast = job.sourceColumns[1];
  const int span = 2 * rx;
  const bool added = span <= kWidestAddedSpan;
  // The columns whose sums are kept: around the target's columns when the windows are added
  // lane by lane, so that every window is a run of them; otherwise only those that can hold
  // present pixels, which the prefix clamps to. Either way the records' widths bound them.
  const int base = added ? targetFirst - rx : std::max(sourceFirst, targetFirst - rx);
  const int end = added ? targetLast + rx : std::min(sourceLast, targetLast + rx);
  const int kept = std::max(end - base, 0);
  const int addFirst = std::max(sourceFirst, base), addLast = std::min(sourceLast, end);
  const std::size_t K = static_cast<std::size_t>(kept), T = static_cast<std::size_t>(targetLast - targetFirst);
  std::vector<uint32_t> sums(4 * K, 0), windows(4 * T), prefix(added ? 0 : K + 1);
  std::vector<uint32_t> present(T, 0xFFFFFFFFu);
  Columns columns{{}, base};
  uint32_t* window[4];
  for (std::size_t k = 0; k < 4; ++k) {
    columns.sum[k] = sums.data() + k * K;
    window[k] = windows.data() + k * T;
  }

  const auto addBoth = avx2 ? AddRowsAvx2<Pixel, true, true> : AddRowsBaseline<Pixel, true, true>;
  const auto addIn = avx2 ? AddRowsAvx2<Pixel, true, false> : AddRowsBaseline<Pixel, true, false>;
  const auto addOut = avx2 ? AddRowsAvx2<Pixel, false, true> : AddRowsBaseline<Pixel, false, true>;
  const auto presence = avx2 ? PresenceAvx2<Pixel> : PresenceBaseline<Pixel>;
  // Lifted quotients are exact while no window can count more than 512 pixels.
  const bool lift = 4LL * rx * ry <= 512;
  const auto writeRow = lift ? (avx2 ? WriteRowAvx2<Pixel, true> : WriteRowBaseline<Pixel, true>)
                             : (avx2 ? WriteRowAvx2<Pixel, false> : WriteRowBaseline<Pixel, false>);
  const AddedWindowsFn addedAvx2 = added && avx2 ? AddedWindowsAvx2For(span) : nullptr;
  // Source rows are read again as the window leaves them, after target rows are written: this
  // holds because source and target are two records (a record is never locked twice).
  const auto sourceRow = [&](int row) {
    return row >= 0 && row < h && row >= job.sourceRows[0] && row < job.sourceRows[1]
               ? reinterpret_cast<const Pixel*>(job.source) + row * job.sourcePitch
               : nullptr;
  };
  const auto update = [&](const Pixel* in, const Pixel* out) {
    if (addFirst >= addLast) return;
    if (in != nullptr && out != nullptr) {
      addBoth(job, in, out, addFirst, addLast, columns);
    } else if (in != nullptr) {
      addIn(job, in, nullptr, addFirst, addLast, columns);
    } else if (out != nullptr) {
      addOut(job, nullptr, out, addFirst, addLast, columns);
    }
  };
  // The window of row j holds rows j - ry .. j + ry - 1.
  for (int row = 0; row < std::min(h, ry); ++row) update(sourceRow(row), nullptr);
  for (int j = 0; j < h; ++j) {
    if (j > 0) update(j + ry - 1 < h ? sourceRow(j + ry - 1) : nullptr, sourceRow(j - ry - 1));
    if (j < job.targetRows[0] || j >= job.targetRows[1]) continue;
    if (job.keyed) {
      std::fill(present.begin(), present.end(), 0u);
      const int first = std::max(sourceFirst, targetFirst), last = std::min(sourceLast, targetLast);
      if (const Pixel* from = sourceRow(j); from != nullptr && first < last) {
        presence(job, from, first, last, present.data(), targetFirst);
      }
    }
    if (added) {
      if (addedAvx2 != nullptr) {
        addedAvx2(columns.sum, window, targetLast - targetFirst);
      } else {
        AddedWindowsBaseline(columns.sum, window, targetLast - targetFirst, span);
      }
    } else {
      PrefixWindows(columns, kept, prefix.data(), window, targetFirst, targetLast, rx);
    }
    Pixel* to = reinterpret_cast<Pixel*>(job.target) + j * job.targetPitch;
    writeRow(job, window, present.data(), to, targetFirst, targetLast);
  }
}

}  // namespace

bool RunBlur(const BlurJob& job) {
  if (job.w <= 0 || job.h <= 0 || job.rx <= 0 || job.ry <= 0) return true;
  if (static_cast<long long>(job.w) * job.h > (1LL << 24)) return false;
  BlurJob clamped = job;
  // A window wider than the rectangle sums what the rectangle's width does.
  clamped.rx = std::min(job.rx, job.w);
  clamped.ry = std::min(job.ry, job.h);
  const bool avx2 = platform::Avx2Kernels();
  if (RunSmallBlur(clamped, avx2)) return true;
  if (job.bytes == 2) {
    Run<std::uint16_t>(clamped, avx2);
  } else {
    Run<std::uint32_t>(clamped, avx2);
  }
  return true;
}
