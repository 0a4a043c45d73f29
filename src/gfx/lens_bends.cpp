/*
 * Builds the lens's table of bent offsets for one quadrant of offset magnitudes, keeps it, and
 * derives source index offsets from it. LensBendsFor checks that the job's figures fit 32-bit
 * lanes and finds the magnitude ranges. It then returns the one kept table if radius, depth,
 * ranges and kernel choice all match; otherwise it rebuilds every row with BendAvx2 or BendPlain,
 * which both truncate x + 0.5. LensOffsetsFor reads whatever table is kept, and a rebuild marks
 * its offsets stale. Reserve keeps both stores from call to call, growing or shrinking them.
 */
#include "gfx/lens_bends.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "gfx/lens_kernels.h"
#include "platform/video/kernel_choice.h"

namespace {

using std::int32_t;

constexpr int32_t kFar = LensBends::kFar;
// A source centre below 2^29 plus a bend of at most kFar = 2^30 stays below 2^31, so the 32-bit
// lane sums in the kernels cannot overflow.
constexpr long long kLaneLimit = 1LL << 29;

// The table with room for its four arrays, and what it was built for.
struct KeptBends {
  LensBends table;
  std::unique_ptr<int32_t[]> store;  // every entry is written before it is read
  std::size_t capacity = 0;
  bool built = false, avx2 = false;
  // The job's radius and depth this table was built with.
  long long r = 0, k = 0;
  LensOffsets offsets;
  std::unique_ptr<int32_t[]> offsetStore;
  std::size_t offsetCapacity = 0;
  long long offsetPitch = -1;  // of the offsets, -1 before they are made for this table
};

// There is one instance for the program, so each rebuild rewrites the arrays that earlier returned
// pointers refer to.
KeptBends& Kept() {
  static KeptBends kept;
  return kept;
}

struct Writable {
  int32_t *plusX, *minusX, *plusY, *minusY;
};

// One offset bent as the double-precision rule does.
void BendOne(const LensJob& lens, long long ax, long long ay, int32_t& plusX, int32_t& minusX, int32_t& plusY,
             int32_t& minusY) {
  // Offsets beyond r2 get x = kFar and y = 0, as the header describes.
  const long long d2 = ax * ax + ay * ay;
  if (d2 > lens.r2) {
    plusX = minusX = kFar;
    plusY = minusY = 0;
    return;
  }
  const double s = std::sqrt(static_cast<double>(lens.R2 - d2));
  // s is 0 when d2 == R2; the offset is then kept unbent rather than divided by zero.
  if (s == 0.0) {
    plusX = static_cast<int32_t>(ax), minusX = static_cast<int32_t>(-ax);
    plusY = static_cast<int32_t>(ay), minusY = static_cast<int32_t>(-ay);
    return;
  }
  const double far = kFar;
  const double x = std::min(static_cast<double>(ax) * static_cast<double>(lens.k) / s, far);
  const double y = std::min(static_cast<double>(ay) * static_cast<double>(lens.k) / s, far);
  // Both signs round x + 0.5 toward zero, so they need not mirror each other: x = 2.5 gives plusX
  // 3 but minusX (int)(-2.0) = -2.
  plusX = static_cast<int32_t>(x + 0.5), minusX = static_cast<int32_t>(-x + 0.5);
  plusY = static_cast<int32_t>(y + 0.5), minusY = static_cast<int32_t>(-y + 0.5);
}

// Columns [from, to) of one row one by one, widening the reach by the disc's bends.
void BendPlain(const LensJob& lens, LensBends& t, const Writable& w, long long row, long long from, long long to) {
  const long long ay = t.ayLo + row;
  for (long long col = from; col < to; ++col) {
    const std::size_t at = static_cast<std::size_t>(row * t.cols + col);
    const long long ax = t.axLo + col;
    BendOne(lens, ax, ay, w.plusX[at], w.minusX[at], w.plusY[at], w.minusY[at]);
    // Only offsets inside the disc widen the reach, so far entries never push right or left to
    // kFar.
    if (ax * ax + ay * ay > lens.r2) continue;
    t.right = std::max(t.right, w.plusX[at]);
    t.left = std::min(t.left, w.minusX[at]);
    t.down = std::max(t.down, w.plusY[at]);
    t.up = std::min(t.up, w.minusY[at]);
  }
}

// Four bends as whole numbers, truncated; flat lanes take their offset unbent.
[[gnu::target("avx2")]] inline __m128i Truncated(__m256d value, __m256d flatValue, __m256d flat) {
  // Lanes where s is 0 take the unbent offset in place of the NaN or infinite bend before the
  // conversion.
  return _mm256_cvttpd_epi32(_mm256_blendv_pd(value, flatValue, flat));
}

// Four lanes' masks, 64 bits each, as 32-bit lanes.
[[gnu::target("avx2")]] inline __m128i Narrowed(__m256d mask) {
  // Keeps the low 32 bits of each 64-bit compare mask, so an all-ones lane stays all-ones.
  const __m256i low = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(mask), low));
}

// One row of the table, four at a time inside the disc (in doubles, every figure a whole
// number below 2^53, so that d2 and R2 - d2 are exact), the rest one by one.
[[gnu::target("avx2")]] void BendAvx2(const LensJob& lens, LensBends& t, const Writable& w, long long row) {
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
  // The first column whose |ax| lies past the edge, with a margin of 2 against rounding in the
  // root. For example, r2 = 100, ay = 6 and axLo = 0 give left = 64 and discEnd = 10. Lanes past
  // the edge in the last block are still handled by the in mask.
  const long long discEnd = left < 0 ? 0 : static_cast<long long>(std::sqrt(static_cast<double>(left))) + 2 - t.axLo;
  // Starting at zero matches Build, which sets the table's reach to 0 first.
  __m128i right = _mm_setzero_si128(), leftmost = right, down = right, up = right;
  long long col = 0;
  for (; col < discEnd && col + 4 <= t.cols; col += 4) {
    const __m256d ax = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(t.axLo + col)), _mm256_setr_pd(0, 1, 2, 3));
    const __m256d d2 = _mm256_add_pd(_mm256_mul_pd(ax, ax), ay2);
    const __m256d s = _mm256_sqrt_pd(_mm256_sub_pd(R2, d2));
    const __m256d x = _mm256_min_pd(_mm256_div_pd(_mm256_mul_pd(ax, k), s), far);
    const __m256d y = _mm256_min_pd(_mm256_div_pd(_mm256_mul_pd(ayd, k), s), far);
    const __m256d flat = _mm256_cmp_pd(s, zero, _CMP_EQ_OQ);
    const __m128i in = Narrowed(_mm256_cmp_pd(d2, r2, _CMP_LE_OQ));
    // Lanes outside the disc are zeroed by in, so their NaN or out-of-range conversions neither
    // reach the reach nor the stored y bends.
    const __m128i plusX = _mm_and_si128(Truncated(_mm256_add_pd(x, half), ax, flat), in);
    const __m128i minusX = _mm_and_si128(Truncated(_mm256_sub_pd(half, x), _mm256_sub_pd(zero, ax), flat), in);
    const __m128i plusY = _mm_and_si128(Truncated(_mm256_add_pd(y, half), ayd, flat), in);
    const __m128i minusY = _mm_and_si128(Truncated(_mm256_sub_pd(half, y), _mm256_sub_pd(zero, ayd), flat), in);
    right = _mm_max_epi32(right, plusX);
    leftmost = _mm_min_epi32(leftmost, minusX);
    down = _mm_max_epi32(down, plusY);
    up = _mm_min_epi32(up, minusY);
    // Outside lanes get kFar in both x arrays and 0 in the y arrays, as BendOne gives.
    const __m128i outside = _mm_andnot_si128(in, _mm_set1_epi32(kFar));
    const std::size_t at = base + static_cast<std::size_t>(col);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&w.plusX[at]), _mm_or_si128(plusX, outside));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&w.minusX[at]), _mm_or_si128(minusX, outside));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&w.plusY[at]), plusY);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&w.minusY[at]), minusY);
  }
  alignas(16) int32_t reach[4][4];
  _mm_store_si128(reinterpret_cast<__m128i*>(reach[0]), right);
  _mm_store_si128(reinterpret_cast<__m128i*>(reach[1]), leftmost);
  _mm_store_si128(reinterpret_cast<__m128i*>(reach[2]), down);
  _mm_store_si128(reinterpret_cast<__m128i*>(reach[3]), up);
  for (int lane = 0; lane < 4; ++lane) {
    t.right = std::max(t.right, reach[0][lane]);
    t.left = std::min(t.left, reach[1][lane]);
    t.down = std::max(t.down, reach[2][lane]);
    t.up = std::min(t.up, reach[3][lane]);
  }
  // The columns the block loop left, including those past discEnd, go one by one; this also folds
  // their reach into t.
  BendPlain(lens, t, w, row, col, t.cols);
}

// Whole numbers in the doubles, the lanes' positions and the gathers' indices.
bool FitsLanes(const LensJob& lens) {
  // r and k below 2^25 keep ax * k and d2 below 2^50, exact in doubles. The pitch bound keeps
  // gather indices in 32 bits.
  return lens.r < (1LL << 25) && lens.k < (1LL << 25) && std::llabs(lens.scx) < kLaneLimit &&
         std::llabs(lens.scy) < kLaneLimit && lens.srcW < kLaneLimit && lens.srcH < kLaneLimit &&
         lens.srcPitch * lens.srcH < (1LL << 31);
}

// Room for four arrays of `size`; room for a table much smaller than the last is given back.
void Reserve(std::unique_ptr<int32_t[]>& store, std::size_t& capacity, std::size_t size) {
  // For example, with capacity 1000, size 200 is below 250 and reallocates to 200, while size 300
  // reuses the old store.
  if (size > capacity || size < capacity / 4) {
    store.reset(new int32_t[4 * size]);
    capacity = size;
  }
}

void Build(const LensJob& lens, KeptBends& kept) {
  LensBends& t = kept.table;
  const std::size_t size = static_cast<std::size_t>(t.cols * t.rows);
  Reserve(kept.store, kept.capacity, size);
  // The four arrays lie back to back in one store, each cols * rows entries, row by row.
  const Writable w{kept.store.get(), kept.store.get() + size, kept.store.get() + 2 * size, kept.store.get() + 3 * size};
  t.plusX = w.plusX, t.minusX = w.minusX, t.plusY = w.plusY, t.minusY = w.minusY;
  // Because of this zero start, right and down stay at or above 0 and left and up at or below 0,
  // even when no entry lies inside the disc.
  t.right = t.left = t.down = t.up = 0;
  for (long long row = 0; row < t.rows; ++row) {
    if (kept.avx2) {
      BendAvx2(lens, t, w, row);
    } else {
      BendPlain(lens, t, w, row, 0, t.cols);
    }
  }
}

}  // namespace

void OffsetMagnitudes(long long first, long long last, long long& low, long long& high) {
  // For example, first = -3 and last = 5 give low 0 and high 5; first = -7 and last = -2 give low
  // 2 and high 7.
  low = first >= 0 ? first : last <= 0 ? -last : 0;
  high = std::max(std::llabs(first), std::llabs(last));
}

const LensBends* LensBendsFor(const LensJob& lens) {
  // Empty offset ranges and figures too large for the lanes yield null.
  if (!FitsLanes(lens) || lens.dxFirst > lens.dxLast || lens.dyFirst > lens.dyLast) return nullptr;
  KeptBends& kept = Kept();
  long long axLo = 0, axHi = 0, ayLo = 0, ayHi = 0;
  OffsetMagnitudes(lens.dxFirst, lens.dxLast, axLo, axHi);
  OffsetMagnitudes(lens.dyFirst, lens.dyLast, ayLo, ayHi);
  const bool avx2 = platform::Avx2Kernels();
  LensBends& t = kept.table;
  if (kept.built && kept.avx2 == avx2 && kept.r == lens.r && kept.k == lens.k && t.axLo == axLo &&
      t.cols == axHi - axLo + 1 && t.ayLo == ayLo && t.rows == ayHi - ayLo + 1) {
    return &t;
  }
  // The table is marked unbuilt and its offsets stale before rebuilding, so LensOffsetsFor will
  // remake them for the new arrays.
  kept.built = false;
  kept.offsetPitch = -1;
  kept.avx2 = avx2, kept.r = lens.r, kept.k = lens.k;
  t.axLo = axLo, t.cols = axHi - axLo + 1, t.ayLo = ayLo, t.rows = ayHi - ayLo + 1;
  Build(lens, kept);
  kept.built = true;
  return &t;
}

const LensOffsets& LensOffsetsFor(const LensBends& t, long long pitch) {
  KeptBends& kept = Kept();
  // The pitch is the only key here; a table rebuild sets offsetPitch to -1, so the next call
  // always remakes the offsets.
  if (kept.offsetPitch == pitch) return kept.offsets;
  const std::size_t size = static_cast<std::size_t>(t.cols * t.rows);
  Reserve(kept.offsetStore, kept.offsetCapacity, size);
  int32_t* const store = kept.offsetStore.get();
  const int32_t* const bendX[2] = {t.plusX, t.minusX};
  const int32_t* const bendY[2] = {t.plusY, t.minusY};
  for (int up = 0; up < 2; ++up) {
    for (int left = 0; left < 2; ++left) {
      // Block 2 * up + left matches of[up][left], where index 1 selects the minus bends.
      int32_t* __restrict out = store + (2 * up + left) * size;
      const int32_t* __restrict x = bendX[left];
      const int32_t* __restrict y = bendY[up];
      // Wrapped where a bend is far, as such offsets are never read.
      for (std::size_t i = 0; i < size; ++i) {
        // Done in unsigned 32-bit arithmetic, so products wrap instead of overflowing a signed
        // int. For example, y = -2, pitch = 640 and x = 3 wrap back to -1277.
        out[i] = static_cast<int32_t>(static_cast<std::uint32_t>(y[i]) * static_cast<std::uint32_t>(pitch) +
                                      static_cast<std::uint32_t>(x[i]));
      }
      kept.offsets.of[up][left] = out;
    }
  }
  kept.offsetPitch = pitch;
  return kept.offsets;
}
