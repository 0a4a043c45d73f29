#include "platform/video/pixel_rows.h"

#include <immintrin.h>

#include <cstring>
#include <vector>

#include "platform/video/kernel_choice.h"

namespace platform {
namespace {

// Pixel widths 1, 2 and 4 are handled through their integer types, so that the loops vectorise;
// width 3 (24-bit) goes byte by byte.
template <typename T>
void FillRowT(std::uint8_t* row, int count, std::uint32_t value) {
  T* __restrict p = reinterpret_cast<T*>(row);
  const T v = static_cast<T>(value);
  for (int i = 0; i < count; ++i) p[i] = v;
}

void FillRow24(std::uint8_t* row, int count, std::uint32_t value) {
  for (int i = 0; i < count; ++i) StorePixel24(row + 3 * i, value);
}

// The keyed rows are inlined into rectangle loops compiled twice, for baseline x86-64 and for
// AVX2, so that a blit makes one call however many rows it has.
template <typename T>
[[gnu::always_inline]] inline void KeyedRowT(std::uint8_t* __restrict target, const std::uint8_t* __restrict source,
                                             int count, std::uint32_t key) {
  T* __restrict d = reinterpret_cast<T*>(target);
  const T* __restrict s = reinterpret_cast<const T*>(source);
  const T k = static_cast<T>(key);
  for (int i = 0; i < count; ++i) {
    const T v = s[i];
    d[i] = v == k ? d[i] : v;
  }
}

// Whole words where a fourth byte can be read and written back unchanged: the byte after a
// pixel is the next pixel's, rewritten by it in turn, so only the row's last pixel goes byte
// by byte.
[[gnu::always_inline]] inline void KeyedRow24(std::uint8_t* __restrict target, const std::uint8_t* __restrict source,
                                              int count, std::uint32_t key) {
  int i = 0;
  for (; i + 1 < count; ++i) {
    std::uint32_t v, old;
    std::memcpy(&v, source + 3 * i, 4);
    std::memcpy(&old, target + 3 * i, 4);
    const std::uint32_t colour = v & 0xFFFFFFu;
    const std::uint32_t out = colour == key ? old : (old & 0xFF000000u) | colour;
    std::memcpy(target + 3 * i, &out, 4);
  }
  if (i < count) {
    const std::uint32_t v = LoadPixel24(source + 3 * i);
    if (v != key) StorePixel24(target + 3 * i, v);
  }
}

// Every keyed rectangle kernel takes its rectangle in registers (the key, the seventh, on the
// stack), so that choosing one and passing the rectangle on costs a blit a few instructions.
using KeyedRectFn = void (*)(std::uint8_t* to, const std::uint8_t* from, std::ptrdiff_t toPitch,
                             std::ptrdiff_t fromPitch, int width, int height, std::uint32_t key);

template <int Bytes>
[[gnu::always_inline]] inline void KeyedRectBody(std::uint8_t* to, const std::uint8_t* from, std::ptrdiff_t toPitch,
                                                 std::ptrdiff_t fromPitch, int width, int height, std::uint32_t key) {
  for (int y = 0; y < height; ++y, to += toPitch, from += fromPitch) {
    if constexpr (Bytes == 1) KeyedRowT<std::uint8_t>(to, from, width, key);
    if constexpr (Bytes == 2) KeyedRowT<std::uint16_t>(to, from, width, key);
    if constexpr (Bytes == 3) KeyedRow24(to, from, width, key);
    if constexpr (Bytes == 4) KeyedRowT<std::uint32_t>(to, from, width, key);
  }
}

template <int Bytes>
void KeyedRectBaseline(std::uint8_t* to, const std::uint8_t* from, std::ptrdiff_t toPitch, std::ptrdiff_t fromPitch,
                       int width, int height, std::uint32_t key) {
  KeyedRectBody<Bytes>(to, from, toPitch, fromPitch, width, height, key);
}

// 24-bit rows, and rows narrower than a vector: the plain loops compiled for AVX2.
template <int Bytes>
[[gnu::target("avx2")]] void KeyedRectPlainAvx2(std::uint8_t* to, const std::uint8_t* from, std::ptrdiff_t toPitch,
                                                std::ptrdiff_t fromPitch, int width, int height, std::uint32_t key) {
  KeyedRectBody<Bytes>(to, from, toPitch, fromPitch, width, height, key);
}

// Source pixels equal to the key, lane by lane, for one pixel width.
template <int Bytes>
[[gnu::target("avx2")]] inline __m256i KeyLanes(__m256i source, __m256i key) {
  if constexpr (Bytes == 1) return _mm256_cmpeq_epi8(source, key);
  if constexpr (Bytes == 2) return _mm256_cmpeq_epi16(source, key);
  return _mm256_cmpeq_epi32(source, key);
}

// The key in every lane.
template <int Bytes>
[[gnu::target("avx2")]] inline __m256i KeyVector(std::uint32_t key) {
  if constexpr (Bytes == 1) return _mm256_set1_epi8(static_cast<char>(key));
  if constexpr (Bytes == 2) return _mm256_set1_epi16(static_cast<short>(key));
  return _mm256_set1_epi32(static_cast<int>(key));
}

// The source is read with lddqu, which the compiler cannot fold into the compare: with the
// plain load it read each source vector twice, once for the compare and once for the blend.
template <int Bytes>
[[gnu::target("avx2")]] inline void KeyedVector(std::uint8_t* to, const std::uint8_t* from, __m256i key) {
  const __m256i source = _mm256_lddqu_si256(reinterpret_cast<const __m256i*>(from));
  const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(source, below, KeyLanes<Bytes>(source, key)));
}

// One row `Vectors` vectors wide (0: as many as the row needs), its last vector at `last`,
// the offset of the row's final 32 bytes.
template <int Bytes, int Vectors>
[[gnu::target("avx2"), gnu::always_inline]] inline void KeyedRow(std::uint8_t* to, const std::uint8_t* from, int last,
                                                                 __m256i key) {
  if constexpr (Vectors == 0) {
    for (int at = 0; at < last; at += 32) KeyedVector<Bytes>(to + at, from + at, key);
  } else {
    for (int v = 0; v + 1 < Vectors; ++v) KeyedVector<Bytes>(to + 32 * v, from + 32 * v, key);
  }
  KeyedVector<Bytes>(to + last, from + last, key);
}

// Rows of at least one vector go by whole vectors, the last of them ending at the row's end
// and overlapping the one before: a keyed copy made twice leaves the same pixels (where the
// source is the key the target is left alone both times), so no row needs a loop for its tail.
// One function for each number of vectors a row (0: any number), so that a tile's row is a
// handful of instructions and a small tile pays only for the registers its own loop needs.
// Rows of exactly one vector (an 8-bit tile's) go four to a turn of the loop, whose counting
// would otherwise cost as much as the row. The key is broadcast here rather than passed as a
// vector, which would leave the vector registers' upper halves dirty for the caller's SSE code.
template <int Bytes, int Vectors>
[[gnu::target("avx2")]] void KeyedRows(std::uint8_t* to, const std::uint8_t* from, std::ptrdiff_t toPitch,
                                       std::ptrdiff_t fromPitch, int width, int height, std::uint32_t key) {
  const __m256i lanes = KeyVector<Bytes>(key);
  if constexpr (Vectors == 1) {
    const std::ptrdiff_t toPitch2 = 2 * toPitch, toPitch3 = 3 * toPitch, toPitch4 = 4 * toPitch;
    const std::ptrdiff_t fromPitch2 = 2 * fromPitch, fromPitch3 = 3 * fromPitch, fromPitch4 = 4 * fromPitch;
    for (; height >= 4; height -= 4, to += toPitch4, from += fromPitch4) {
      KeyedVector<Bytes>(to, from, lanes);
      KeyedVector<Bytes>(to + toPitch, from + fromPitch, lanes);
      KeyedVector<Bytes>(to + toPitch2, from + fromPitch2, lanes);
      KeyedVector<Bytes>(to + toPitch3, from + fromPitch3, lanes);
    }
    for (; height > 0; --height, to += toPitch, from += fromPitch) KeyedVector<Bytes>(to, from, lanes);
  } else {
    const int last = width * Bytes - 32;
    for (; height > 0; --height, to += toPitch, from += fromPitch) KeyedRow<Bytes, Vectors>(to, from, last, lanes);
  }
}

// The kernel for a rectangle `width` pixels wide: chosen per blit, as the width decides it.
KeyedRectFn KeyedKernel(bool avx2, int bytes, int width) {
  static constexpr KeyedRectFn kBaseline[5] = {nullptr, KeyedRectBaseline<1>, KeyedRectBaseline<2>,
                                               KeyedRectBaseline<3>, KeyedRectBaseline<4>};
  static constexpr KeyedRectFn kPlainAvx2[5] = {nullptr, KeyedRectPlainAvx2<1>, KeyedRectPlainAvx2<2>,
                                                KeyedRectPlainAvx2<3>, KeyedRectPlainAvx2<4>};
  // [bytes per pixel][vectors a row, 0 for more than four]
  static constexpr KeyedRectFn kVectorRows[5][5] = {
      {},
      {KeyedRows<1, 0>, KeyedRows<1, 1>, KeyedRows<1, 2>, KeyedRows<1, 3>, KeyedRows<1, 4>},
      {KeyedRows<2, 0>, KeyedRows<2, 1>, KeyedRows<2, 2>, KeyedRows<2, 3>, KeyedRows<2, 4>},
      {},
      {KeyedRows<4, 0>, KeyedRows<4, 1>, KeyedRows<4, 2>, KeyedRows<4, 3>, KeyedRows<4, 4>}};
  if (!avx2) return kBaseline[bytes];
  const unsigned rowBytes = static_cast<unsigned>(width * bytes);
  if (bytes == 3 || rowBytes < 32) return kPlainAvx2[bytes];
  const unsigned vectors = (rowBytes + 31) / 32;
  return kVectorRows[bytes][vectors <= 4 ? vectors : 0];
}

template <typename T>
void GatherRowT(std::uint8_t* __restrict target, const std::uint8_t* __restrict source, const int* columns, int count,
                bool keyed, std::uint32_t key) {
  T* __restrict d = reinterpret_cast<T*>(target);
  const T* __restrict s = reinterpret_cast<const T*>(source);
  if (!keyed) {
    for (int i = 0; i < count; ++i) d[i] = s[columns[i]];
    return;
  }
  const T k = static_cast<T>(key);
  for (int i = 0; i < count; ++i) {
    const T v = s[columns[i]];
    d[i] = v == k ? d[i] : v;
  }
}

void GatherRow24(std::uint8_t* __restrict target, const std::uint8_t* __restrict source, const int* columns, int count,
                 bool keyed, std::uint32_t key) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t v = LoadPixel24(source + 3 * columns[i]);
    if (!keyed || v != key) StorePixel24(target + 3 * i, v);
  }
}

using FillRowFn = void (*)(std::uint8_t*, int, std::uint32_t);
using GatherRowFn = void (*)(std::uint8_t*, const std::uint8_t*, const int*, int, bool, std::uint32_t);

// Indexed by bytes per pixel.
constexpr FillRowFn kFillRows[5] = {nullptr, FillRowT<std::uint8_t>, FillRowT<std::uint16_t>, FillRow24,
                                    FillRowT<std::uint32_t>};
constexpr GatherRowFn kGatherRows[5] = {nullptr, GatherRowT<std::uint8_t>, GatherRowT<std::uint16_t>, GatherRow24,
                                        GatherRowT<std::uint32_t>};

std::uint8_t* PixelPtr(PixelBuffer& buffer, int x, int y) {
  return buffer.Row(y) + static_cast<std::ptrdiff_t>(x) * buffer.bytesPerPixel();
}
const std::uint8_t* PixelPtr(const PixelBuffer& buffer, int x, int y) {
  return buffer.Row(y) + static_cast<std::ptrdiff_t>(x) * buffer.bytesPerPixel();
}

bool Overlaps(const PixelBuffer& target, int x, int y, const PixelBuffer& source, const PixelRect& from) {
  if (&target != &source) return false;
  const PixelRect to{x, y, x + from.Width(), y + from.Height()};
  return !Intersect(to, from).Empty();
}

// A keyed copy whose rectangles do not overlap.
inline void KeyedCopy(PixelBuffer& target, int x, int y, const PixelBuffer& source, const PixelRect& from,
                      std::uint32_t key) {
  const int width = from.Width();
  KeyedKernel(Avx2Kernels(), source.bytesPerPixel(), width)(PixelPtr(target, x, y),
                                                            PixelPtr(source, from.left, from.top), target.pitch(),
                                                            source.pitch(), width, from.Height(), key);
}

// A keyed copy within one buffer goes through a copy of it where the rectangles overlap. Apart
// from the copy between two buffers, so that a tile's blit does not pay for what this needs.
[[gnu::noinline]] void KeyedCopyWithin(PixelBuffer& buffer, int x, int y, const PixelRect& from, std::uint32_t key) {
  if (!Overlaps(buffer, x, y, buffer, from)) return KeyedCopy(buffer, x, y, buffer, from, key);
  const PixelBuffer copy = buffer;
  KeyedCopy(buffer, x, y, copy, from, key);
}

}  // namespace

void FillPixels(PixelBuffer& target, const PixelRect& rect, std::uint32_t value) {
  if (rect.Empty()) return;
  const FillRowFn fill = kFillRows[target.bytesPerPixel()];
  for (int y = rect.top; y < rect.bottom; ++y) fill(PixelPtr(target, rect.left, y), rect.Width(), value);
}

void CopyPixels(PixelBuffer& target, int x, int y, const PixelBuffer& source, const PixelRect& from) {
  if (from.Empty()) return;
  const int height = from.Height();
  const std::size_t rowBytes = static_cast<std::size_t>(from.Width()) * source.bytesPerPixel();
  std::uint8_t* to = PixelPtr(target, x, y);
  const std::uint8_t* row = PixelPtr(source, from.left, from.top);
  std::ptrdiff_t toPitch = target.pitch(), fromPitch = source.pitch();
  // Rows of an overlapping copy run away from the destination, so no row is read after it
  // was overwritten; memmove handles the overlap within a row.
  if (&target == &source && y > from.top) {
    to += (height - 1) * toPitch;
    row += (height - 1) * fromPitch;
    toPitch = -toPitch;
    fromPitch = -fromPitch;
  }
  for (int i = 0; i < height; ++i, to += toPitch, row += fromPitch) std::memmove(to, row, rowBytes);
}

void CopyPixelsKeyed(PixelBuffer& target, int x, int y, const PixelBuffer& source, const PixelRect& from,
                     std::uint32_t key) {
  if (from.Empty()) return;
  if (&target == &source) return KeyedCopyWithin(target, x, y, from, key);
  KeyedCopy(target, x, y, source, from, key);
}

void StretchPixels(PixelBuffer& target, const PixelBuffer& source, const StretchCopy& copy) {
  if (copy.clip.Empty() || copy.to.Empty()) return;
  if (&target == &source) {
    const PixelBuffer sourceCopy = source;
    StretchPixels(target, sourceCopy, copy);
    return;
  }
  const int width = copy.to.Width();
  const int height = copy.to.Height();
  std::vector<int> columns(static_cast<std::size_t>(copy.clip.Width()));
  for (int x = copy.clip.left; x < copy.clip.right; ++x) {
    columns[static_cast<std::size_t>(x - copy.clip.left)] = SampleIndex(copy.columns, x - copy.to.left, width);
  }
  const GatherRowFn gather = kGatherRows[target.bytesPerPixel()];
  for (int y = copy.clip.top; y < copy.clip.bottom; ++y) {
    const int sourceRow = SampleIndex(copy.rows, y - copy.to.top, height);
    gather(PixelPtr(target, copy.clip.left, y), source.Row(sourceRow), columns.data(), copy.clip.Width(), copy.keyed,
           copy.key);
  }
}

}  // namespace platform
