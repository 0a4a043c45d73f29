#include "gfx/rotate_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdlib>

#include "gfx/back_pixel16_lanes.h"
#include "platform/video/kernel_choice.h"

namespace {

template <typename Pixel, typename Store>
void WalkBaseline(Pixel* __restrict out, int n, const Pixel* source, const RotateWalk& w, Pixel key, bool keyed,
                  Store store) {
  long long a = w.a, c = w.c;
  for (int k = 0; k < n; ++k, a += w.da, c += w.dc) {
    const long long column = w.mirrored ? -(a >> 10) : a >> 10;
    const Pixel pixel = source[w.origin + (c >> 10) * w.pitch + column];
    if (keyed && pixel == key) continue;
    out[k] = store(pixel);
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

[[gnu::target("avx2")]] int Row32Avx2(DWORD* __restrict out, int n, const DWORD* source, const RotateWalk& w, DWORD key,
                                      bool keyed) {
  IndexLanes lanes(w);
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  const auto* from = reinterpret_cast<const int*>(source);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i pixels = _mm256_i32gather_epi32(from, lanes.Next(), 4);
    auto* to = reinterpret_cast<__m256i*>(out + k);
    if (keyed) {
      const __m256i keep = _mm256_cmpeq_epi32(pixels, keys);
      _mm256_storeu_si256(to, _mm256_blendv_epi8(pixels, _mm256_loadu_si256(to), keep));
    } else {
      _mm256_storeu_si256(to, pixels);
    }
  }
  return k;
}

// Eight words in 32-bit lanes narrowed to eight 16-bit lanes.
[[gnu::target("avx2")]] inline __m128i Words(__m256i lanes) {
  const __m256i low = _mm256_and_si256(lanes, _mm256_set1_epi32(0xFFFF));
  return _mm_packus_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
}

[[gnu::target("avx2")]] int Row16Avx2(WORD* __restrict out, int n, const WORD* source, const RotateWalk& w, WORD key,
                                      bool keyed, const cBackPixel16* toBack) {
  IndexLanes lanes(w);
  const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
  const auto* from = reinterpret_cast<const int*>(source);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i gathered = _mm256_and_si256(_mm256_i32gather_epi32(from, lanes.Next(), 2), _mm256_set1_epi32(0xFFFF));
    const __m128i pixels = Words(gathered);
    const __m128i stored = toBack != nullptr ? Words(BackPixels(gathered, *toBack)) : pixels;
    auto* to = reinterpret_cast<__m128i*>(out + k);
    if (keyed) {
      const __m128i keep = _mm_cmpeq_epi16(pixels, keys);
      _mm_storeu_si128(to, _mm_blendv_epi8(stored, _mm_loadu_si128(to), keep));
    } else {
      _mm_storeu_si128(to, stored);
    }
  }
  return k;
}

[[gnu::target("avx2")]] int Row8Avx2(BYTE* __restrict out, int n, const BYTE* source, const RotateWalk& w, BYTE key,
                                     bool keyed) {
  IndexLanes lanes(w);
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  const auto* from = reinterpret_cast<const int*>(source);
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256i gathered = _mm256_and_si256(_mm256_i32gather_epi32(from, lanes.Next(), 1), _mm256_set1_epi32(0xFF));
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(gathered), _mm256_extracti128_si256(gathered, 1));
    const __m128i pixels = _mm_packus_epi16(words, words);
    auto* to = reinterpret_cast<__m128i*>(out + k);
    if (keyed) {
      const __m128i keep = _mm_cmpeq_epi8(pixels, keys);
      _mm_storel_epi64(to, _mm_blendv_epi8(pixels, _mm_loadl_epi64(to), keep));
    } else {
      _mm_storel_epi64(to, pixels);
    }
  }
  return k;
}

}  // namespace

void RotateRow32(DWORD* __restrict out, int n, const DWORD* source, const RotateWalk& walk, DWORD key, bool keyed) {
  const int done = VectorWalk(n, walk, 4) ? Row32Avx2(out, n, source, walk, key, keyed) : 0;
  WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed, [](DWORD p) { return p; });
}

void RotateRow16(WORD* __restrict out, int n, const WORD* source, const RotateWalk& walk, WORD key, bool keyed,
                 const cBackPixel16* toBack) {
  const int done = VectorWalk(n, walk, 2) ? Row16Avx2(out, n, source, walk, key, keyed, toBack) : 0;
  WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed,
               [toBack](WORD p) { return toBack != nullptr ? static_cast<WORD>((*toBack)(p)) : p; });
}

void RotateRow8(BYTE* __restrict out, int n, const BYTE* source, const RotateWalk& walk, BYTE key, bool keyed) {
  const int done = VectorWalk(n, walk, 1) ? Row8Avx2(out, n, source, walk, key, keyed) : 0;
  WalkBaseline(out + done, n - done, source, From(walk, done), key, keyed, [](BYTE p) { return p; });
}
