#include "platform/video/quad_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/video/kernel_choice.h"

namespace platform::paint {
namespace {

// ---- Pixel loads and stores, one type per format ---------------------------------------------

// The shared conversion tables, looked up once rather than for every draw.
struct SharedTables {
  const std::uint32_t* rgb565 = ArgbTable16(PixelFormat::Rgb565);
  const std::uint32_t* xrgb1555 = ArgbTable16(PixelFormat::Xrgb1555);
  const std::uint32_t* argb1555 = ArgbTable16(PixelFormat::Argb1555);
  const ComponentPackTable* pack = &PackTable();
};
const SharedTables& Shared() {
  static const SharedTables tables;
  return tables;
}

}  // namespace

Tables::Tables()
    : rgb565(Shared().rgb565), xrgb1555(Shared().xrgb1555), argb1555(Shared().argb1555), pack(Shared().pack) {}

namespace {

inline std::uint32_t Read32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Write32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
inline std::uint16_t Read16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Write16(std::uint8_t* p, std::uint32_t v) {
  const auto w = static_cast<std::uint16_t>(v);
  std::memcpy(p, &w, 2);
}

struct IoArgb8888 {
  static constexpr int kBytes = 4;
  static std::uint32_t Load(const Tables&, const std::uint8_t* p) { return Read32(p); }
  static void Store(const Tables&, std::uint8_t* p, std::uint32_t c) { Write32(p, c); }
};
struct IoXrgb8888 {
  static constexpr int kBytes = 4;
  static std::uint32_t Load(const Tables&, const std::uint8_t* p) { return Read32(p) | 0xFF000000u; }
  static void Store(const Tables&, std::uint8_t* p, std::uint32_t c) { Write32(p, c & 0xFFFFFFu); }
};
struct IoRgb565 {
  static constexpr int kBytes = 2;
  static std::uint32_t Load(const Tables& t, const std::uint8_t* p) { return t.rgb565[Read16(p)]; }
  static void Store(const Tables& t, std::uint8_t* p, std::uint32_t c) {
    Write16(p, t.pack->near5[(c >> 16) & 0xFF] << 11 | t.pack->near6[(c >> 8) & 0xFF] << 5 | t.pack->near5[c & 0xFF]);
  }
};
struct IoXrgb1555 {
  static constexpr int kBytes = 2;
  static std::uint32_t Load(const Tables& t, const std::uint8_t* p) { return t.xrgb1555[Read16(p)]; }
  static void Store(const Tables& t, std::uint8_t* p, std::uint32_t c) {
    Write16(p, t.pack->near5[(c >> 16) & 0xFF] << 10 | t.pack->near5[(c >> 8) & 0xFF] << 5 | t.pack->near5[c & 0xFF]);
  }
};
struct IoArgb1555 {
  static constexpr int kBytes = 2;
  static std::uint32_t Load(const Tables& t, const std::uint8_t* p) { return t.argb1555[Read16(p)]; }
  static void Store(const Tables& t, std::uint8_t* p, std::uint32_t c) {
    Write16(p, static_cast<std::uint32_t>(t.pack->near1[c >> 24]) << 15 | t.pack->near5[(c >> 16) & 0xFF] << 10 |
                   t.pack->near5[(c >> 8) & 0xFF] << 5 | t.pack->near5[c & 0xFF]);
  }
};
// Sampling with no texture set gives opaque black.
struct IoNoTexture {
  static constexpr int kBytes = 0;
  static std::uint32_t Load(const Tables&, const std::uint8_t*) { return 0xFF000000u; }
};

// ---- Colour arithmetic ------------------------------------------------------------------------

inline std::uint32_t Div255(std::uint32_t x) { return (x + 127) / 255; }

inline std::uint32_t Mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  const std::uint32_t ia = 255 - a;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= Div255(((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * ia) << shift;
  }
  return out;
}

template <class Dst>
inline void BlendStore(const Tables& t, std::uint8_t* p, std::uint32_t c) {
  const std::uint32_t a = c >> 24;
  if (a == 255) {
    Dst::Store(t, p, c);
  } else if (a != 0) {
    Dst::Store(t, p, Mix(c, Dst::Load(t, p), a));
  }
}

// An argument of the texture stage: the texel row, or one constant colour.
struct Arg {
  const std::uint32_t* values;
  int stride;  // 1 for texels, 0 for a constant
};

template <class Op>
void ApplyColor(Arg a, Arg b, int n, std::uint32_t* out, Op op) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t x = a.values[i * a.stride];
    const std::uint32_t y = b.values[i * b.stride];
    out[i] = op((x >> 16) & 0xFF, (y >> 16) & 0xFF) << 16 | op((x >> 8) & 0xFF, (y >> 8) & 0xFF) << 8 |
             op(x & 0xFF, y & 0xFF);
  }
}

template <class Op>
void ApplyAlpha(Arg a, Arg b, int n, std::uint32_t* out, Op op) {
  for (int i = 0; i < n; ++i) out[i] |= op(a.values[i * a.stride] >> 24, b.values[i * b.stride] >> 24) << 24;
}

template <class Apply>
void ApplyOp(TextureOp op, Arg a, Arg b, Arg current, std::uint32_t factorAlpha, int n, std::uint32_t* out,
             Apply apply) {
  switch (op) {
    case TextureOp::Disable: apply(current, current, n, out, [](std::uint32_t x, std::uint32_t) { return x; }); return;
    case TextureOp::SelectArg1: apply(a, b, n, out, [](std::uint32_t x, std::uint32_t) { return x; }); return;
    case TextureOp::SelectArg2: apply(a, b, n, out, [](std::uint32_t, std::uint32_t y) { return y; }); return;
    case TextureOp::Modulate:
      apply(a, b, n, out, [](std::uint32_t x, std::uint32_t y) { return Div255(x * y); });
      return;
    case TextureOp::Add:
      apply(a, b, n, out, [](std::uint32_t x, std::uint32_t y) { return std::min<std::uint32_t>(x + y, 255); });
      return;
    case TextureOp::Subtract:
      apply(a, b, n, out, [](std::uint32_t x, std::uint32_t y) { return x > y ? x - y : 0; });
      return;
    case TextureOp::BlendFactorAlpha:
      apply(a, b, n, out, [factorAlpha](std::uint32_t x, std::uint32_t y) {
        return Div255(x * factorAlpha + y * (255 - factorAlpha));
      });
      return;
  }
}

// ---- Span painters ----------------------------------------------------------------------------


template <class Src, bool Gather>
inline std::uint32_t Fetch(const Tables& t, const std::uint8_t* source, const std::int32_t* offsets, int i) {
  if constexpr (Gather) {
    return Src::Load(t, source + offsets[i]);
  } else {
    return Src::Load(t, source + i * Src::kBytes);
  }
}

Arg ResolveArg(TextureArg arg, const Painter& p) {
  switch (arg) {
    case TextureArg::Texture: return {p.texels.data(), 1};
    case TextureArg::TFactor: return {&p.factor, 0};
    case TextureArg::Diffuse:
    case TextureArg::Current: break;
  }
  return {&p.diffuse, 0};
}

void Combine(Painter& p, int n) {
  const Arg current{&p.diffuse, 0};
  const std::uint32_t factorAlpha = p.factor >> 24;
  std::uint32_t* out = p.colors.data();
  ApplyOp(p.stage.colorOp, ResolveArg(p.stage.colorArg1, p), ResolveArg(p.stage.colorArg2, p), current, factorAlpha, n,
          out, [](Arg a, Arg b, int count, std::uint32_t* o, auto op) { ApplyColor(a, b, count, o, op); });
  ApplyOp(p.stage.alphaOp, ResolveArg(p.stage.alphaArg1, p), ResolveArg(p.stage.alphaArg2, p), current, factorAlpha, n,
          out, [](Arg a, Arg b, int count, std::uint32_t* o, auto op) { ApplyAlpha(a, b, count, o, op); });
}

template <class Src, class Dst, bool Gather>
void PaintIdentityBlend(Painter& p, std::uint8_t* target, int count, const std::uint8_t* source,
                        const std::int32_t* offsets) {
  for (int i = 0; i < count; ++i) {
    BlendStore<Dst>(p.tables, target + i * Dst::kBytes, Fetch<Src, Gather>(p.tables, source, offsets, i));
  }
}

template <class Src, class Dst, bool Gather>
void PaintIdentityReplace(Painter& p, std::uint8_t* target, int count, const std::uint8_t* source,
                          const std::int32_t* offsets) {
  for (int i = 0; i < count; ++i) {
    Dst::Store(p.tables, target + i * Dst::kBytes, Fetch<Src, Gather>(p.tables, source, offsets, i));
  }
}

template <class Src, class Dst, bool Gather>
void PaintScaledAlphaBlend(Painter& p, std::uint8_t* target, int count, const std::uint8_t* source,
                           const std::int32_t* offsets) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t c = Fetch<Src, Gather>(p.tables, source, offsets, i);
    const std::uint32_t a = p.tables.alphaScale[c >> 24];
    BlendStore<Dst>(p.tables, target + i * Dst::kBytes, (c & 0xFFFFFFu) | a << 24);
  }
}

template <class Src, class Dst, bool Gather>
void PaintGeneral(Painter& p, std::uint8_t* target, int count, const std::uint8_t* source,
                  const std::int32_t* offsets) {
  if (p.texels.size() < static_cast<std::size_t>(count)) {
    p.texels.resize(static_cast<std::size_t>(count));
    p.colors.resize(static_cast<std::size_t>(count));
  }
  for (int i = 0; i < count; ++i)
    p.texels[static_cast<std::size_t>(i)] = Fetch<Src, Gather>(p.tables, source, offsets, i);
  Combine(p, count);
  const std::uint32_t* colors = p.colors.data();
  if (p.blend) {
    for (int i = 0; i < count; ++i) BlendStore<Dst>(p.tables, target + i * Dst::kBytes, colors[i]);
  } else {
    for (int i = 0; i < count; ++i) Dst::Store(p.tables, target + i * Dst::kBytes, colors[i]);
  }
}

// Keyed A1R5G5B5 texels onto a 16-bit target of the same format or R5G6B5: the alpha bit
// decides, so a texel is either stored as it is (converted by shifts) or left out. The same
// result as the general path, without widening every texel. (A texture is never the target
// here: RasterStrip draws from a copy then.)
// The six-bit green of a five-bit one, as widening to 8 bits (g * 255 / 31) and packing to the
// nearest 6-bit value gives it: twice g, plus one for g in 18-20 and 23-31 (not a plain bit
// copy: 16 becomes 32, not 33). Compares of 16-bit lanes, which vectorise.
[[gnu::always_inline]] inline std::uint16_t Green5To6(std::uint16_t g) {
  const bool up = static_cast<std::uint16_t>(g - 18u) < 3u || g >= 23u;
  return static_cast<std::uint16_t>(g * 2u + (up ? 1u : 0u));
}

// A1R5G5B5 as the nearest R5G6B5, alpha dropped: red and blue keep their fields.
[[gnu::always_inline]] inline std::uint16_t Argb1555To565(std::uint16_t s) {
  return static_cast<std::uint16_t>((s & 0x7C00u) << 1 | Green5To6(static_cast<std::uint16_t>(s >> 5 & 31u)) << 5 |
                                    (s & 31u));
}

// The same conversion sixteen texels at a time, with the green bump looked up rather than
// compared: it is zero below 16, so a byte shuffle indexed by g - 16 (negative bytes give zero)
// finds it, already at bit 5. Red and green move up a bit while blue stays: the texel plus
// itself without its blue (the alpha bit shifted out), one vector operation fewer than twice
// the texel less its blue, which it equals.
[[gnu::target("avx2")]] inline __m256i Argb1555To565x16(__m256i s) {
  const __m256i bump = _mm256_setr_epi8(0, 0, 32, 32, 32, 0, 0, 32, 32, 32, 32, 32, 32, 32, 32, 32, 0, 0, 32, 32, 32, 0,
                                        0, 32, 32, 32, 32, 32, 32, 32, 32, 32);
  const __m256i g = _mm256_and_si256(_mm256_srli_epi16(s, 5), _mm256_set1_epi16(31));
  const __m256i up = _mm256_shuffle_epi8(bump, _mm256_sub_epi8(g, _mm256_set1_epi16(16)));
  const __m256i fields = _mm256_add_epi16(s, _mm256_and_si256(s, _mm256_set1_epi16(static_cast<short>(0xFFE0))));
  return _mm256_or_si256(fields, up);
}

// Contiguous keyed 1555 texels onto 5-6-5 by sixteens; the rest as the shared body does them.
[[gnu::target("avx2")]] inline void PaintKeyed1555To565Avx2Row(std::uint8_t* __restrict target, int count,
                                                               const std::uint8_t* __restrict source) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 2 * i));
    __m256i* to = reinterpret_cast<__m256i*>(target + 2 * i);
    const __m256i opaque = _mm256_srai_epi16(s, 15);
    _mm256_storeu_si256(to, _mm256_blendv_epi8(_mm256_loadu_si256(to), Argb1555To565x16(s), opaque));
  }
  const auto* from = reinterpret_cast<const std::uint16_t*>(source);
  auto* out = reinterpret_cast<std::uint16_t*>(target);
  for (; i < count; ++i) {
    if ((from[i] & 0x8000) != 0) out[i] = Argb1555To565(from[i]);
  }
}

template <bool Gather, bool To565>
[[gnu::always_inline]] inline void PaintKeyed1555Body(std::uint8_t* __restrict target, int count,
                                                      const std::uint8_t* __restrict source,
                                                      const std::int32_t* offsets) {
  // Rows start on 4-byte boundaries and pixels on 2-byte ones: the words can be read as such,
  // which lets the contiguous form vectorise.
  std::uint16_t* __restrict out = reinterpret_cast<std::uint16_t*>(target);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t s = Gather ? Read16(source + offsets[i]) : reinterpret_cast<const std::uint16_t*>(source)[i];
    const std::uint16_t shown = To565 ? Argb1555To565(s) : s;
    out[i] = (s & 0x8000) != 0 ? shown : out[i];
  }
}

// A8R8G8B8 texels onto a 32-bit target. Opaque and transparent texels are a select, which
// vectorises; the rare texels in between are blended in a second pass over the same span
// (the first pass left their target pixels as they were). The same result as the general path.
// The first pass answers whether the second is needed.
template <bool Gather, bool TargetAlpha>
[[gnu::always_inline]] inline bool PaintArgb8888Select(std::uint8_t* __restrict target, int count,
                                                       const std::uint8_t* __restrict source,
                                                       const std::int32_t* offsets) {
  std::uint32_t* __restrict out = reinterpret_cast<std::uint32_t*>(target);
  std::uint32_t partial = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t c = Gather ? Read32(source + offsets[i]) : reinterpret_cast<const std::uint32_t*>(source)[i];
    const std::uint32_t a = c >> 24;
    out[i] = a == 255 ? (TargetAlpha ? c : c & 0xFFFFFFu) : out[i];
    partial |= static_cast<std::uint32_t>(a - 1 < 254);
  }
  return partial != 0;
}

template <bool Gather, bool TargetAlpha>
[[gnu::always_inline]] inline void PaintArgb8888Partial(std::uint8_t* __restrict target, int count,
                                                        const std::uint8_t* __restrict source,
                                                        const std::int32_t* offsets) {
  std::uint32_t* __restrict out = reinterpret_cast<std::uint32_t*>(target);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t c = Gather ? Read32(source + offsets[i]) : reinterpret_cast<const std::uint32_t*>(source)[i];
    const std::uint32_t a = c >> 24;
    if (a == 0 || a == 255) continue;
    out[i] = TargetAlpha ? Mix(c, out[i], a) : Mix(c, out[i] | 0xFF000000u, a) & 0xFFFFFFu;
  }
}

template <bool Gather, bool TargetAlpha>
[[gnu::always_inline]] inline void PaintArgb8888Body(std::uint8_t* __restrict target, int count,
                                                     const std::uint8_t* __restrict source,
                                                     const std::int32_t* offsets) {
  if (PaintArgb8888Select<Gather, TargetAlpha>(target, count, source, offsets)) {
    PaintArgb8888Partial<Gather, TargetAlpha>(target, count, source, offsets);
  }
}

// The opaque texels of eight stored through a mask, so that the target is written but never
// read. Returns non-zero lanes where a texel is neither transparent nor opaque.
template <bool TargetAlpha>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i StoreOpaque8888(std::uint8_t* target, __m256i c) {
  const __m256i alpha = _mm256_srai_epi32(c, 24);  // 255 as -1
  const __m256i opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(-1));
  const __m256i shown = TargetAlpha ? c : _mm256_and_si256(c, _mm256_set1_epi32(0xFFFFFF));
  _mm256_maskstore_epi32(reinterpret_cast<int*>(target), opaque, shown);
  return _mm256_andnot_si256(opaque, alpha);
}

// A rectangle of A8R8G8B8 texels, by eights; the blend of texels in between, when the whole
// rectangle has any, in a second pass (pixels are independent, so the order of passes over
// different rows does not matter).
template <bool TargetAlpha>
[[gnu::target("avx2")]] void PaintArgb8888RectAvx2(const PaintRect& r) {
  std::uint8_t* to = r.target;
  const std::uint8_t* from = r.source;
  const std::ptrdiff_t toPitch = r.targetPitch, fromPitch = r.sourcePitch;
  const int count = r.count, rows = r.rows;
  const int whole = count & ~7;
  const __m256i tail = _mm256_cmpgt_epi32(_mm256_set1_epi32(count & 7), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  __m256i partial = _mm256_setzero_si256();
  for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) {
    for (int i = 0; i < whole; i += 8) {
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 4 * i));
      partial = _mm256_or_si256(partial, StoreOpaque8888<TargetAlpha>(to + 4 * i, c));
    }
    if (whole < count) {
      const __m256i c = _mm256_maskload_epi32(reinterpret_cast<const int*>(from + 4 * whole), tail);
      partial = _mm256_or_si256(partial, StoreOpaque8888<TargetAlpha>(to + 4 * whole, c));
    }
  }
  if (_mm256_testz_si256(partial, partial)) return;
  to = r.target;
  from = r.source;
  for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) {
    PaintArgb8888Partial<false, TargetAlpha>(to, count, from, nullptr);
  }
}

template <class Row>
[[gnu::always_inline]] inline void ForEachRow(const PaintRect& r, Row row) {
  std::uint8_t* to = r.target;
  const std::uint8_t* from = r.source;
  const std::ptrdiff_t toPitch = r.targetPitch, fromPitch = r.sourcePitch;
  const int count = r.count, rows = r.rows;
  for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) row(to, count, from);
}

// Each fast painter twice: baseline x86-64 and AVX2 (kernel_choice.h picks).
template <bool Gather, bool To565>
void PaintKeyed1555(Painter&, std::uint8_t* target, int count, const std::uint8_t* source, const std::int32_t* offsets) {
  PaintKeyed1555Body<Gather, To565>(target, count, source, offsets);
}
template <bool Gather, bool To565>
[[gnu::target("avx2")]] void PaintKeyed1555Avx2(Painter&, std::uint8_t* target, int count, const std::uint8_t* source,
                                                const std::int32_t* offsets) {
  if constexpr (!Gather && To565) {
    PaintKeyed1555To565Avx2Row(target, count, source);
  } else {
    PaintKeyed1555Body<Gather, To565>(target, count, source, offsets);
  }
}
template <bool To565>
void PaintKeyed1555Rect(const PaintRect& r) {
  ForEachRow(r, [](std::uint8_t* to, int count, const std::uint8_t* from) {
    PaintKeyed1555Body<false, To565>(to, count, from, nullptr);
  });
}
// Sixteen keyed 1555 texels from `from` onto the sixteen target pixels at `to`.
template <bool To565>
[[gnu::target("avx2"), gnu::always_inline]] inline void PaintKeyed1555x16(std::uint8_t* to, const std::uint8_t* from) {
  const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  const __m256i shown = To565 ? Argb1555To565x16(s) : s;
  auto* d = reinterpret_cast<__m256i*>(to);
  _mm256_storeu_si256(d, _mm256_blendv_epi8(_mm256_loadu_si256(d), shown, _mm256_srai_epi16(s, 15)));
}
// Rows of a width that is a fixed number of sixteens, the groups written out: a tile's row is
// one or two of them, and a loop over so few cost a third of the pixels' own work.
template <bool To565, int Groups>
[[gnu::target("avx2"), gnu::always_inline]] inline void PaintKeyed1555Groups(const PaintRect& r) {
  std::uint8_t* to = r.target;
  const std::uint8_t* from = r.source;
  const std::ptrdiff_t toPitch = r.targetPitch, fromPitch = r.sourcePitch;
  for (int y = r.rows; y > 0; --y, to += toPitch, from += fromPitch) {
    for (int g = 0; g < Groups; ++g) PaintKeyed1555x16<To565>(to + 32 * g, from + 32 * g);
  }
}
// A rectangle of keyed 1555 texels by sixteens, the groups of a row counted once for all rows
// (a sprite's rows are short: the loop's own work outweighed the pixels' at 32 wide).
template <bool To565>
[[gnu::target("avx2")]] void PaintKeyed1555RectAvx2(const PaintRect& r) {
  switch (r.count) {
    case 16: PaintKeyed1555Groups<To565, 1>(r); return;
    case 32: PaintKeyed1555Groups<To565, 2>(r); return;
    case 64: PaintKeyed1555Groups<To565, 4>(r); return;
    default: break;
  }
  std::uint8_t* to = r.target;
  const std::uint8_t* from = r.source;
  const std::ptrdiff_t toPitch = r.targetPitch, fromPitch = r.sourcePitch;
  const int count = r.count, rows = r.rows;
  const int groups = count / 16;
  for (int y = 0; y < rows; ++y, to += toPitch, from += fromPitch) {
    for (int g = 0; g < groups; ++g) PaintKeyed1555x16<To565>(to + 32 * g, from + 32 * g);
    const int done = groups * 16;
    if (done < count) PaintKeyed1555Body<false, To565>(to + 2 * done, count - done, from + 2 * done, nullptr);
  }
}
// The baseline rectangle selects every row first and blends only when some row asked for it.
template <bool TargetAlpha>
void PaintArgb8888Rect(const PaintRect& r) {
  bool partial = false;
  ForEachRow(r, [&partial](std::uint8_t* to, int count, const std::uint8_t* from) {
    partial |= PaintArgb8888Select<false, TargetAlpha>(to, count, from, nullptr);
  });
  if (!partial) return;
  ForEachRow(r, [](std::uint8_t* to, int count, const std::uint8_t* from) {
    PaintArgb8888Partial<false, TargetAlpha>(to, count, from, nullptr);
  });
}
template <bool Gather, bool TargetAlpha>
void PaintArgb8888(Painter&, std::uint8_t* target, int count, const std::uint8_t* source, const std::int32_t* offsets) {
  PaintArgb8888Body<Gather, TargetAlpha>(target, count, source, offsets);
}
template <bool Gather, bool TargetAlpha>
[[gnu::target("avx2")]] void PaintArgb8888Avx2(Painter&, std::uint8_t* target, int count, const std::uint8_t* source,
                                               const std::int32_t* offsets) {
  PaintArgb8888Body<Gather, TargetAlpha>(target, count, source, offsets);
}

// One target value in every pixel of a span: the fill's painter, which reads no texel. Its
// pixels are what the general painter stores (the value was made by the target's own store).
template <class T>
[[gnu::always_inline]] inline void FillBody(std::uint8_t* __restrict target, int count, std::uint32_t pixel) {
  T* __restrict out = reinterpret_cast<T*>(target);
  const T value = static_cast<T>(pixel);
  for (int i = 0; i < count; ++i) out[i] = value;
}
template <class T>
void PaintFill(Painter& p, std::uint8_t* target, int count, const std::uint8_t*, const std::int32_t*) {
  FillBody<T>(target, count, p.fillPixel);
}
template <class T>
[[gnu::target("avx2")]] void PaintFillAvx2(Painter& p, std::uint8_t* target, int count, const std::uint8_t*,
                                           const std::int32_t*) {
  FillBody<T>(target, count, p.fillPixel);
}

// The value the target's store writes for colour c, in the low bytes.
std::uint32_t StoredPixel(const Tables& t, PixelFormat target, std::uint32_t c) {
  std::uint8_t bytes[4] = {};
  switch (target) {
    case PixelFormat::Argb8888: IoArgb8888::Store(t, bytes, c); break;
    case PixelFormat::Xrgb8888: IoXrgb8888::Store(t, bytes, c); break;
    case PixelFormat::Rgb565: IoRgb565::Store(t, bytes, c); break;
    case PixelFormat::Xrgb1555: IoXrgb1555::Store(t, bytes, c); break;
    case PixelFormat::Argb1555: IoArgb1555::Store(t, bytes, c); break;
    case PixelFormat::Indexed8:
    case PixelFormat::Rgb888: break;
  }
  return Read32(bytes);
}

void SelectFill(PixelFormat target, Painter& p) {
  p.fillPixel = StoredPixel(p.tables, target, p.colors[0]);
  if (BytesPerPixel(target) == 2) {
    p.contiguous = p.gathered = Avx2Kernels() ? &PaintFillAvx2<std::uint16_t> : &PaintFill<std::uint16_t>;
  } else {
    p.contiguous = p.gathered = Avx2Kernels() ? &PaintFillAvx2<std::uint32_t> : &PaintFill<std::uint32_t>;
  }
}

template <class Src, class Dst, bool Gather>
PaintFn PaintFor(Mode mode) {
  switch (mode) {
    case Mode::IdentityBlend: return &PaintIdentityBlend<Src, Dst, Gather>;
    case Mode::IdentityReplace: return &PaintIdentityReplace<Src, Dst, Gather>;
    case Mode::ScaledAlphaBlend: return &PaintScaledAlphaBlend<Src, Dst, Gather>;
    case Mode::Fill:  // SelectPainters takes it before any format's painters
    case Mode::General: break;
  }
  return &PaintGeneral<Src, Dst, Gather>;
}

template <class Src>
void SelectForTarget(PixelFormat target, Mode mode, Painter& p) {
  switch (target) {
    case PixelFormat::Argb8888:
      p.contiguous = PaintFor<Src, IoArgb8888, false>(mode);
      p.gathered = PaintFor<Src, IoArgb8888, true>(mode);
      return;
    case PixelFormat::Xrgb8888:
      p.contiguous = PaintFor<Src, IoXrgb8888, false>(mode);
      p.gathered = PaintFor<Src, IoXrgb8888, true>(mode);
      return;
    case PixelFormat::Rgb565:
      p.contiguous = PaintFor<Src, IoRgb565, false>(mode);
      p.gathered = PaintFor<Src, IoRgb565, true>(mode);
      return;
    case PixelFormat::Xrgb1555:
      p.contiguous = PaintFor<Src, IoXrgb1555, false>(mode);
      p.gathered = PaintFor<Src, IoXrgb1555, true>(mode);
      return;
    case PixelFormat::Argb1555:
      p.contiguous = PaintFor<Src, IoArgb1555, false>(mode);
      p.gathered = PaintFor<Src, IoArgb1555, true>(mode);
      return;
    case PixelFormat::Indexed8:
    case PixelFormat::Rgb888: return;
  }
}

// The constant an argument stands for, when it is not the texture.
std::uint32_t ConstantOf(TextureArg arg, std::uint32_t diffuse, std::uint32_t factor) {
  return arg == TextureArg::TFactor ? factor : diffuse;
}

// A stage output that is the texel channel itself; `scale` gets the constant the texel is
// multiplied by (255 when it is passed unchanged).
bool TexelTimesConstant(TextureOp op, TextureArg a1, TextureArg a2, std::uint32_t diffuse, std::uint32_t factor,
                        int shift, std::uint32_t mask, std::uint32_t& scale) {
  if (op == TextureOp::SelectArg1 && a1 == TextureArg::Texture) {
    scale = 255;
    return true;
  }
  if (op == TextureOp::SelectArg2 && a2 == TextureArg::Texture) {
    scale = 255;
    return true;
  }
  if (op != TextureOp::Modulate || (a1 == TextureArg::Texture) == (a2 == TextureArg::Texture)) return false;
  const std::uint32_t constant = ConstantOf(a1 == TextureArg::Texture ? a2 : a1, diffuse, factor);
  const std::uint32_t channels = (constant >> shift) & mask;
  if (mask == 0xFFFFFF) {
    if (channels != 0xFFFFFF) return false;
    scale = 255;
    return true;
  }
  scale = channels;
  return true;
}

// Whether a stage output (colour or alpha) reads the texel.
bool ReadsTexel(TextureOp op, TextureArg a1, TextureArg a2) {
  switch (op) {
    case TextureOp::Disable: return false;
    case TextureOp::SelectArg1: return a1 == TextureArg::Texture;
    case TextureOp::SelectArg2: return a2 == TextureArg::Texture;
    case TextureOp::Modulate:
    case TextureOp::Add:
    case TextureOp::Subtract:
    case TextureOp::BlendFactorAlpha: break;
  }
  return a1 == TextureArg::Texture || a2 == TextureArg::Texture;
}

std::atomic<bool> g_generalOnly{false};

}  // namespace

void UseGeneralPaintersOnly(bool on) { g_generalOnly.store(on, std::memory_order_relaxed); }

void SelectPainters(const PixelBuffer* texture, PixelFormat target, Mode mode, Painter& p) {
  if (mode == Mode::Fill) {
    SelectFill(target, p);
    return;
  }
  if (texture != nullptr && texture->format() == PixelFormat::Argb8888 && mode == Mode::IdentityBlend &&
      (target == PixelFormat::Argb8888 || target == PixelFormat::Xrgb8888)) {
    const bool alpha = target == PixelFormat::Argb8888;
    if (Avx2Kernels()) {
      p.contiguous = alpha ? &PaintArgb8888Avx2<false, true> : &PaintArgb8888Avx2<false, false>;
      p.gathered = alpha ? &PaintArgb8888Avx2<true, true> : &PaintArgb8888Avx2<true, false>;
      p.rect = alpha ? &PaintArgb8888RectAvx2<true> : &PaintArgb8888RectAvx2<false>;
    } else {
      p.contiguous = alpha ? &PaintArgb8888<false, true> : &PaintArgb8888<false, false>;
      p.gathered = alpha ? &PaintArgb8888<true, true> : &PaintArgb8888<true, false>;
      p.rect = alpha ? &PaintArgb8888Rect<true> : &PaintArgb8888Rect<false>;
    }
    return;
  }
  if (texture != nullptr && texture->format() == PixelFormat::Argb1555 && mode == Mode::IdentityBlend &&
      (target == PixelFormat::Argb1555 || target == PixelFormat::Rgb565)) {
    const bool to565 = target == PixelFormat::Rgb565;
    if (Avx2Kernels()) {
      p.contiguous = to565 ? &PaintKeyed1555Avx2<false, true> : &PaintKeyed1555Avx2<false, false>;
      p.gathered = to565 ? &PaintKeyed1555Avx2<true, true> : &PaintKeyed1555Avx2<true, false>;
      p.rect = to565 ? &PaintKeyed1555RectAvx2<true> : &PaintKeyed1555RectAvx2<false>;
    } else {
      p.contiguous = to565 ? &PaintKeyed1555<false, true> : &PaintKeyed1555<false, false>;
      p.gathered = to565 ? &PaintKeyed1555<true, true> : &PaintKeyed1555<true, false>;
      p.rect = to565 ? &PaintKeyed1555Rect<true> : &PaintKeyed1555Rect<false>;
    }
    return;
  }
  if (texture == nullptr) {
    SelectForTarget<IoNoTexture>(target, mode, p);
    return;
  }
  switch (texture->format()) {
    case PixelFormat::Argb8888: SelectForTarget<IoArgb8888>(target, mode, p); return;
    case PixelFormat::Xrgb8888: SelectForTarget<IoXrgb8888>(target, mode, p); return;
    case PixelFormat::Rgb565: SelectForTarget<IoRgb565>(target, mode, p); return;
    case PixelFormat::Xrgb1555: SelectForTarget<IoXrgb1555>(target, mode, p); return;
    case PixelFormat::Argb1555: SelectForTarget<IoArgb1555>(target, mode, p); return;
    case PixelFormat::Indexed8:
    case PixelFormat::Rgb888: return;
  }
}

Mode ChooseMode(const RasterState& state, std::uint32_t diffuse, bool textured, Painter& p) {
  p.fills = false;
  if (g_generalOnly.load(std::memory_order_relaxed)) return Mode::General;
  const StageState& s = state.stage;
  const bool readsTexel =
      ReadsTexel(s.colorOp, s.colorArg1, s.colorArg2) || ReadsTexel(s.alphaOp, s.alphaArg1, s.alphaArg2);
  if (!textured || !readsTexel) {
    // The one colour, found by the general path's own combine of one texel (the one a missing
    // texture gives; a texture's own is never read).
    if (p.texels.empty()) {
      p.texels.resize(1);
      p.colors.resize(1);
    }
    p.texels[0] = IoNoTexture::Load(p.tables, nullptr);
    Combine(p, 1);
    if (!p.blend || p.colors[0] >> 24 == 255) {
      p.fills = true;
      return Mode::Fill;
    }
  }
  std::uint32_t colorScale = 0;
  std::uint32_t alphaScale = 0;
  const bool colorIdentity =
      TexelTimesConstant(s.colorOp, s.colorArg1, s.colorArg2, diffuse, state.textureFactor, 0, 0xFFFFFF, colorScale);
  const bool alphaTimesConstant =
      TexelTimesConstant(s.alphaOp, s.alphaArg1, s.alphaArg2, diffuse, state.textureFactor, 24, 0xFF, alphaScale);
  if (!colorIdentity || !alphaTimesConstant) return Mode::General;
  if (alphaScale == 255) return p.blend ? Mode::IdentityBlend : Mode::IdentityReplace;
  if (!p.blend) return Mode::General;
  for (std::uint32_t a = 0; a < 256; ++a) p.tables.alphaScale[a] = static_cast<std::uint8_t>(Div255(a * alphaScale));
  return Mode::ScaledAlphaBlend;
}

}  // namespace platform::paint
