#include "gfx/rotate_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>

#include "gfx/back_pixel16_lanes.h"
#include "platform/video/kernel_choice.h"

namespace {

// The plain walk, with the mirror and the key chosen once a row: per pixel only the two
// positions' steps, one index and one select are left.
template <bool Mirrored, bool Keyed, typename Pixel, typename Shown>
void WalkPlain(Pixel* __restrict out, int n, const Pixel* source, const RotateWalk& w, Pixel key, Shown shown) {
  const Pixel* const origin = source + w.origin;
  const long long da = w.da, dc = w.dc, pitch = w.pitch;
  long long a = w.a, c = w.c;
  for (int k = 0; k < n; ++k, a += da, c += dc) {
    const long long column = Mirrored ? -(a >> 10) : a >> 10;
    const Pixel pixel = origin[(c >> 10) * pitch + column];
    out[k] = Keyed && pixel == key ? out[k] : shown(pixel);
  }
}

template <typename Pixel, typename Shown>
void WalkBaseline(Pixel* __restrict out, int n, const Pixel* source, const RotateWalk& w, Pixel key, bool keyed,
                  Shown shown) {
  if (n <= 0) return;
  if (w.mirrored) {
    keyed ? WalkPlain<true, true>(out, n, source, w, key, shown) : WalkPlain<true, false>(out, n, source, w, key, shown);
  } else {
    keyed ? WalkPlain<false, true>(out, n, source, w, key, shown)
          : WalkPlain<false, false>(out, n, source, w, key, shown);
  }
}

// The AVX2 walk holds positions and indices in 32-bit lanes: true when every one the row takes
// fits there, and the gathers may read whole words where the pixels are narrower.
bool VectorWalk(int n, const RotateWalk& w, int pixelBytes) {
  if (!platform::Avx2Kernels() || n < 8 || (pixelBytes < 4 && !w.roomAfter)) return false;
  constexpr long long kLimit = 1LL << 30;
  const long long last = n - 1;
  const long long a1 = w.a + last * w.da, c1 = w.c + last * w.dc;
  if (std::max(std::llabs(w.a), std::llabs(a1)) >= kLimit || std::max(std::llabs(w.c), std::llabs(c1)) >= kLimit) {
    return false;
  }
  const long long rows = std::max(std::llabs(w.c >> 10), std::llabs(c1 >> 10));
  const long long columns = std::max(std::llabs(w.a >> 10), std::llabs(a1 >> 10));
  return std::llabs(w.origin) + rows * std::llabs(w.pitch) + columns < kLimit;
}

// Eight steps' source indices at a time, the positions advancing by eight steps.
class IndexLanes {
 public:
  [[gnu::target("avx2")]] explicit IndexLanes(const RotateWalk& w)
      : a_(Start(w.a, w.da)),
        c_(Start(w.c, w.dc)),
        da_(_mm256_set1_epi32(static_cast<int>(8 * w.da))),
        dc_(_mm256_set1_epi32(static_cast<int>(8 * w.dc))),
        origin_(_mm256_set1_epi32(static_cast<int>(w.origin))),
        pitch_(_mm256_set1_epi32(static_cast<int>(w.pitch))),
        mirrored_(w.mirrored) {}

  [[gnu::target("avx2")]] __m256i Next() {
    const __m256i column = _mm256_srai_epi32(a_, 10);
    const __m256i row = _mm256_mullo_epi32(_mm256_srai_epi32(c_, 10), pitch_);
    const __m256i base = _mm256_add_epi32(origin_, row);
    const __m256i index = mirrored_ ? _mm256_sub_epi32(base, column) : _mm256_add_epi32(base, column);
    a_ = _mm256_add_epi32(a_, da_);
    c_ = _mm256_add_epi32(c_, dc_);
    return index;
  }

 private:
  [[gnu::target("avx2")]] static __m256i Start(long long value, long long step) {
    return _mm256_add_epi32(
        _mm256_set1_epi32(static_cast<int>(value)),
        _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(static_cast<int>(step))));
  }

  __m256i a_, c_, da_, dc_, origin_, pitch_;
  bool mirrored_;
};

// The steps the vector loop left, from step `done` on.
RotateWalk From(const RotateWalk& w, int done) {
  RotateWalk rest = w;
  rest.a += done * w.da;
  rest.c += done * w.dc;
  return rest;
}

// Pixels stored over the target, except that keyed pixels equal to the key keep the target's.
template <typename Vector>
[[gnu::target("avx2")]] inline void Overwrite(void* to, Vector pixels, Vector keep, bool keyed) {
  if constexpr (sizeof(Vector) == 32) {
    auto* at = static_cast<__m256i*>(to);
    _mm256_storeu_si256(at, keyed ? _mm256_blendv_epi8(pixels, _mm256_loadu_si256(at), keep) : pixels);
  } else {
    auto* at = static_cast<__m128i*>(to);
    _mm_storeu_si128(at, keyed ? _mm_blendv_epi8(pixels, _mm_loadu_si128(at), keep) : pixels);
  }
}

// The row's gathered pixels stored, sixteen at a time from two vectors of eight (cut to the
// pixel's width in 32-bit lanes), and the last eight from one.
template <typename Pixel>
class RowStore {
 public:
  [[gnu::target("avx2")]] RowStore(Pixel key, bool keyed, const cBackPixel16* toBack)
      : key_(key), keyed_(keyed), convert_(toBack != nullptr), back_(toBack != nullptr ? *toBack : cBackPixel16{}) {}

  [[gnu::target("avx2")]] void Sixteen(Pixel* out, __m256i first, __m256i second) const {
    if constexpr (sizeof(Pixel) == 4) {
      Eight(out, first);
      Eight(out + 8, second);
    } else {
      Words(out, Packed(first, second));
    }
  }

  // Eight narrow pixels are packed with themselves; the first half is stored.
  [[gnu::target("avx2")]] void Eight(Pixel* out, __m256i pixels) const {
    if constexpr (sizeof(Pixel) == 4) {
      const __m256i keys = _mm256_set1_epi32(static_cast<int>(key_));
      Overwrite(out, pixels, _mm256_cmpeq_epi32(pixels, keys), keyed_);
    } else if constexpr (sizeof(Pixel) == 2) {
      const __m256i words = Packed(pixels, pixels);
      const __m128i keep = _mm_cmpeq_epi16(_mm256_castsi256_si128(words), _mm_set1_epi16(static_cast<short>(key_)));
      const __m128i shown = _mm256_castsi256_si128(convert_ ? back_.Words(words) : words);
      Overwrite(out, shown, keep, keyed_);
    } else {
      const __m256i words = Packed(pixels, pixels);
      const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_castsi256_si128(words));
      const __m128i keep = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(key_)));
      auto* at = reinterpret_cast<__m128i*>(out);
      _mm_storel_epi64(at, keyed_ ? _mm_blendv_epi8(bytes, _mm_loadl_epi64(at), keep) : bytes);
    }
  }

 private:
  // Sixteen words in order: the pack interleaves the two vectors' halves.
  [[gnu::target("avx2")]] static __m256i Packed(__m256i first, __m256i second) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
  }

  [[gnu::target("avx2")]] void Words(Pixel* out, __m256i words) const {
    if constexpr (sizeof(Pixel) == 2) {
      const __m256i keep = _mm256_cmpeq_epi16(words, _mm256_set1_epi16(static_cast<short>(key_)));
      Overwrite(out, convert_ ? back_.Words(words) : words, keep, keyed_);
    } else {
      const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
      Overwrite(out, bytes, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(key_))), keyed_);
    }
  }

  Pixel key_;
  bool keyed_, convert_;
  cBackLanes back_;
};

// Sixteen steps at a time, both gathers before the stores, as a gather behind a store to the
// target waits for it; then eight. Narrow pixels are gathered as words and cut.
template <typename Pixel>
[[gnu::target("avx2")]] int RowAvx2(Pixel* __restrict out, int n, const Pixel* source, const RotateWalk& w, Pixel key,
                                    bool keyed, const cBackPixel16* toBack) {
  IndexLanes lanes(w);
  const RowStore<Pixel> store(key, keyed, toBack);
  const __m256i width = _mm256_set1_epi32(sizeof(Pixel) == 4 ? -1 : static_cast<int>((1u << (8 * sizeof(Pixel))) - 1));
  const auto* from = reinterpret_cast<const int*>(source);
  int k = 0;
  for (; k + 16 <= n; k += 16) {
    const __m256i first = _mm256_i32gather_epi32(from, lanes.Next(), sizeof(Pixel));
    const __m256i second = _mm256_i32gather_epi32(from, lanes.Next(), sizeof(Pixel));
    store.Sixteen(out + k, _mm256_and_si256(first, width), _mm256_and_si256(second, width));
  }
  if (k + 8 <= n) {
    store.Eight(out + k, _mm256_and_si256(_mm256_i32gather_epi32(from, lanes.Next(), sizeof(Pixel)), width));
    k += 8;
  }
  return k;
}

}  // namespace

void RotateRow32(DWORD* __restrict out, int n, const DWORD* source, const RotateWalk& walk, DWORD key, bool keyed) {
  const int done = VectorWalk(n, walk, 4) ? RowAvx2(out, n, source, walk, key, keyed, nullptr) : 0;
  WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed, [](DWORD p) { return p; });
}

void RotateRow16(WORD* __restrict out, int n, const WORD* source, const RotateWalk& walk, WORD key, bool keyed,
                 const cBackPixel16* toBack) {
  const int done = VectorWalk(n, walk, 2) ? RowAvx2(out, n, source, walk, key, keyed, toBack) : 0;
  if (toBack == nullptr) {
    WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed, [](WORD p) { return p; });
    return;
  }
  const cBackBytes16& bytes = KeptBackBytes16(*toBack);
  WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed, [&bytes](WORD p) { return bytes(p); });
}

void RotateRow8(BYTE* __restrict out, int n, const BYTE* source, const RotateWalk& walk, BYTE key, bool keyed) {
  const int done = VectorWalk(n, walk, 1) ? RowAvx2(out, n, source, walk, key, keyed, nullptr) : 0;
  WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed, [](BYTE p) { return p; });
}
