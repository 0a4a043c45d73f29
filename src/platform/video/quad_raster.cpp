#include "platform/video/quad_raster.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/video/quad_kernels.h"
#include "platform/video/sampling.h"

namespace platform {

bool IsSupportedTextureOp(int op) {
  switch (static_cast<TextureOp>(op)) {
    case TextureOp::Disable:
    case TextureOp::SelectArg1:
    case TextureOp::SelectArg2:
    case TextureOp::Modulate:
    case TextureOp::Add:
    case TextureOp::Subtract:
    case TextureOp::BlendFactorAlpha: return true;
  }
  return false;
}

namespace {

using paint::Painter;

bool IsDirectColor16Or32(PixelFormat format) {
  return format != PixelFormat::Indexed8 && format != PixelFormat::Rgb888;
}

// ---- Coverage ---------------------------------------------------------------------------------

constexpr double kSnap = 1.0 / 1024.0;

bool NearInteger(double value, int& out) {
  const double rounded = std::nearbyint(value);
  if (std::fabs(value - rounded) > kSnap || std::fabs(rounded) > 1e9) return false;
  out = static_cast<int>(rounded);
  return true;
}

int Address(int index, int size, AddressMode mode) {
  if (index >= 0 && index < size) return index;
  if (mode == AddressMode::Clamp) return std::clamp(index, 0, size - 1);
  const int r = index % size;
  return r < 0 ? r + size : r;
}

// Texel indices along one axis of an axis-aligned quad, for target pixels first..last-1.
struct AxisSampler {
  bool exact = false;
  int origin = 0;                                                // exact: target index of the quad's first pixel
  int count = 0;                                                 // exact: the quad's pixel count
  SampleRun run;                                                 // exact: the texel run
  double edge = 0.0, span = 1.0, texStart = 0.0, texSpan = 0.0;  // otherwise
  int size = 1;
  AddressMode mode = AddressMode::Wrap;

  int At(int pixel) const {
    int texel;
    if (exact && run.length == count) {
      texel = run.first + run.step * (pixel - origin);  // 1:1, the rule without its division
    } else if (exact) {
      texel = SampleIndex(run, pixel - origin, count);
    } else {
      const double t = texStart + (pixel - edge) / span * texSpan;
      texel = static_cast<int>(std::floor(t));
    }
    return Address(texel, size, mode);
  }
};

AxisSampler MakeAxis(double p0, double p1, float t0, float t1, int size, AddressMode mode) {
  AxisSampler axis;
  axis.size = std::max(size, 1);
  axis.mode = mode;
  int e0, e1, s0, s1;
  if (NearInteger(p0 + 0.5, e0) && NearInteger(p1 + 0.5, e1) && NearInteger(double(t0) * size, s0) &&
      NearInteger(double(t1) * size, s1) && e1 > e0) {
    axis.exact = true;
    axis.origin = e0;
    axis.count = e1 - e0;
    axis.run = RunFromEdges(s0, s1 - s0);
    return axis;
  }
  axis.edge = p0;
  axis.span = p1 - p0;
  axis.texStart = double(t0) * size;
  axis.texSpan = (double(t1) - double(t0)) * size;
  return axis;
}

struct Raster {
  PixelBuffer& target;
  const PixelBuffer* texture;
  const RasterState& state;
  Painter& painter;
  std::vector<std::int32_t>& offsets;
  std::vector<std::int32_t>& columnBytes;
};

// Scratch storage of a thread's draws, so that a draw allocates nothing once it has run.
struct RasterScratch {
  std::vector<std::uint32_t> texels;
  std::vector<std::uint32_t> colors;
  std::vector<std::int32_t> offsets;
  std::vector<std::int32_t> columnBytes;
};

// The eight equalities at once, as packed compares (which, as ==, fail on NaN): the test runs
// on every quad of a batch, and one at a time it cost a tenth of a tile's set-up.
bool AxisAlignedQuad(const DTVERTEX* v) {
  const __m128 first = _mm_setr_ps(v[0].x, v[2].x, v[0].u, v[2].u);
  const __m128 second = _mm_setr_ps(v[1].x, v[3].x, v[1].u, v[3].u);
  const __m128 top = _mm_setr_ps(v[0].y, v[1].y, v[0].v, v[1].v);
  const __m128 bottom = _mm_setr_ps(v[2].y, v[3].y, v[2].v, v[3].v);
  return _mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(first, second), _mm_cmpeq_ps(top, bottom))) == 15;
}

// Target pixels left..right-1 x top..bottom-1 from the texels at (firstColumn, firstRow) on,
// one a pixel, all inside the texture. Always inlined: as a call it cost a layer of small
// tiles a tenth of its time.
[[gnu::always_inline]] inline void PaintOneToOne(Raster& r, int left, int top, int right, int bottom, int firstColumn, int firstRow) {
  const int bytes = r.target.bytesPerPixel();
  const int columnByte = firstColumn * r.texture->bytesPerPixel();
  if (r.painter.rect != nullptr) {
    r.painter.rect({r.target.Row(top) + left * bytes, r.target.pitch(), r.texture->Row(firstRow) + columnByte,
                    r.texture->pitch(), right - left, bottom - top});
    return;
  }
  for (int y = top; y < bottom; ++y) {
    r.painter.contiguous(r.painter, r.target.Row(y) + left * bytes, right - left,
                         r.texture->Row(firstRow + (y - top)) + columnByte, nullptr);
  }
}

// Two doubles that are whole numbers held exactly, in the range a pixel or texel index can take,
// written to out[0] and out[1]. Both lanes at once, with SSE2, which every x86-64 has: the test
// runs on the eight corners of every sprite.
inline bool WholeNumbers(__m128d value, int* out) {
  const __m128d inRange =
      _mm_and_pd(_mm_cmpgt_pd(value, _mm_set1_pd(-1e9)), _mm_cmplt_pd(value, _mm_set1_pd(1e9)));
  const __m128i whole = _mm_cvttpd_epi32(value);
  const __m128d exact = _mm_and_pd(inRange, _mm_cmpeq_pd(_mm_cvtepi32_pd(whole), value));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), whole);
  return _mm_movemask_pd(exact) == 3;
}

// One axis of the common sprite: pixel edges on half pixels, texel edges on whole texels, one
// texel a pixel, in order. What MakeAxis finds for such an axis, without its general work.
inline bool OneToOneAxis(float p0, float p1, float t0, float t1, int size, int& origin, int& end, int& first) {
  int edges[2], texels[2];
  // Both are worked out: each fills its own whole numbers.
  const bool edgesWhole = WholeNumbers(_mm_add_pd(_mm_setr_pd(double(p0), double(p1)), _mm_set1_pd(0.5)), edges);
  const bool texelsWhole =
      WholeNumbers(_mm_mul_pd(_mm_setr_pd(double(t0), double(t1)), _mm_set1_pd(static_cast<double>(size))), texels);
  const bool whole = edgesWhole && texelsWhole;
  origin = edges[0];
  end = edges[1];
  first = texels[0];
  return whole && end > origin && texels[1] - first == end - origin;
}

// The common sprite drawn at once: true when the quad was one (drawn or wholly outside).
bool RasterOneToOneQuad(Raster& r, const DTVERTEX* v) {
  int x0, x1, sx, y0, y1, sy;
  if (!OneToOneAxis(v[0].x, v[2].x, v[0].u, v[2].u, r.texture->width(), x0, x1, sx) ||
      !OneToOneAxis(v[0].y, v[1].y, v[0].v, v[1].v, r.texture->height(), y0, y1, sy)) {
    return false;
  }
  const int left = std::max(0, x0), right = std::min(r.target.width(), x1);
  const int top = std::max(0, y0), bottom = std::min(r.target.height(), y1);
  if (left >= right || top >= bottom) return true;
  const int firstColumn = sx + (left - x0), firstRow = sy + (top - y0);
  // Texels outside the texture take the address rule: the general path.
  if (firstColumn < 0 || firstColumn + (right - left) > r.texture->width() || firstRow < 0 ||
      firstRow + (bottom - top) > r.texture->height()) {
    return false;
  }
  PaintOneToOne(r, left, top, right, bottom, firstColumn, firstRow);
  return true;
}

// The first pixel on or after a quad's edge, cut to the target's 0 to `size`: a blit asked at
// any int position reaches here as a float, and one far outside (billions of dots) is no int
// before it is cut.
int PixelEdge(double edge, int size) {
  return static_cast<int>(std::ceil(std::clamp(edge, 0.0, static_cast<double>(size))));
}

void RasterQuad(Raster& r, const DTVERTEX* v) {
  const bool sampled = r.texture != nullptr && !r.painter.fills;
  if (sampled && RasterOneToOneQuad(r, v)) return;
  double x0 = v[0].x, x1 = v[2].x, y0 = v[0].y, y1 = v[1].y;
  float u0 = v[0].u, u1 = v[2].u, t0 = v[0].v, t1 = v[1].v;
  if (x1 < x0) {
    std::swap(x0, x1);
    std::swap(u0, u1);
  }
  if (y1 < y0) {
    std::swap(y0, y1);
    std::swap(t0, t1);
  }
  const int left = PixelEdge(x0, r.target.width());
  const int right = PixelEdge(x1, r.target.width());
  const int top = PixelEdge(y0, r.target.height());
  const int bottom = PixelEdge(y1, r.target.height());
  if (left >= right || top >= bottom) return;
  const int count = right - left;
  const int bytes = r.target.bytesPerPixel();

  if (!sampled) {
    for (int y = top; y < bottom; ++y) {
      r.painter.contiguous(r.painter, r.target.Row(y) + left * bytes, count, nullptr, nullptr);
    }
    return;
  }
  const int texelBytes = r.texture->bytesPerPixel();
  const AxisSampler columns = MakeAxis(x0, x1, u0, u1, r.texture->width(), r.state.sampler.addressU);
  const AxisSampler rows = MakeAxis(y0, y1, t0, t1, r.texture->height(), r.state.sampler.addressV);
  r.columnBytes.resize(static_cast<std::size_t>(count));
  // A 1:1 run inside the texture, the common case, is contiguous without looking at each column.
  const int firstTexel = columns.run.first + (left - columns.origin);
  if (columns.exact && columns.run.length == columns.count && columns.run.step == 1 && firstTexel >= 0 &&
      firstTexel + count <= columns.size) {
    const int firstRow = rows.run.first + (top - rows.origin);
    if (rows.exact && rows.run.length == rows.count && rows.run.step == 1 && firstRow >= 0 &&
        firstRow + (bottom - top) <= rows.size) {
      PaintOneToOne(r, left, top, right, bottom, firstTexel, firstRow);
      return;
    }
    for (int y = top; y < bottom; ++y) {
      r.painter.contiguous(r.painter, r.target.Row(y) + left * bytes, count,
                           r.texture->Row(rows.At(y)) + firstTexel * texelBytes, nullptr);
    }
    return;
  }
  bool contiguous = true;
  for (int i = 0; i < count; ++i) {
    const int texel = columns.At(left + i);
    r.columnBytes[static_cast<std::size_t>(i)] = texel * texelBytes;
    if (i > 0 &&
        r.columnBytes[static_cast<std::size_t>(i)] != r.columnBytes[static_cast<std::size_t>(i - 1)] + texelBytes) {
      contiguous = false;
    }
  }
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* texelRow = r.texture->Row(rows.At(y));
    std::uint8_t* out = r.target.Row(y) + left * bytes;
    if (contiguous) {
      r.painter.contiguous(r.painter, out, count, texelRow + r.columnBytes[0], nullptr);
    } else {
      r.painter.gathered(r.painter, out, count, texelRow, r.columnBytes.data());
    }
  }
}

double Edge(const DTVERTEX& a, const DTVERTEX& b, double px, double py) {
  return (double(b.x) - a.x) * (py - a.y) - (double(b.y) - a.y) * (px - a.x);
}

// Pixel centres on an edge belong to the triangle when the edge is a top or a left one.
bool TopLeft(const DTVERTEX& a, const DTVERTEX& b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  return dy < 0 || (dy == 0 && dx > 0);
}

void RasterTriangle(Raster& r, DTVERTEX a, DTVERTEX b, DTVERTEX c) {
  double area = Edge(a, b, c.x, c.y);
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  const bool edgeAB = TopLeft(a, b), edgeBC = TopLeft(b, c), edgeCA = TopLeft(c, a);
  const double minX = std::min({double(a.x), double(b.x), double(c.x)});
  const double maxX = std::max({double(a.x), double(b.x), double(c.x)});
  const double minY = std::min({double(a.y), double(b.y), double(c.y)});
  const double maxY = std::max({double(a.y), double(b.y), double(c.y)});
  const int left = std::max(0, static_cast<int>(std::ceil(minX)));
  const int right = std::min(r.target.width() - 1, static_cast<int>(std::floor(maxX)));
  const int top = std::max(0, static_cast<int>(std::ceil(minY)));
  const int bottom = std::min(r.target.height() - 1, static_cast<int>(std::floor(maxY)));
  const int bytes = r.target.bytesPerPixel();
  const int tw = r.texture != nullptr ? r.texture->width() : 1;
  const int th = r.texture != nullptr ? r.texture->height() : 1;
  const int texelBytes = r.texture != nullptr ? r.texture->bytesPerPixel() : 0;

  auto inside = [](double w, bool topLeft) { return w > 0 || (w == 0 && topLeft); };
  for (int y = top; y <= bottom; ++y) {
    int spanStart = -1;
    r.offsets.clear();
    for (int x = left; x <= right + 1; ++x) {
      bool covered = false;
      double wA = 0, wB = 0, wC = 0;
      if (x <= right) {
        wA = Edge(b, c, x, y);
        wB = Edge(c, a, x, y);
        wC = Edge(a, b, x, y);
        covered = inside(wA, edgeBC) && inside(wB, edgeCA) && inside(wC, edgeAB);
      }
      if (covered) {
        if (spanStart < 0) spanStart = x;
        const double u = (wA * a.u + wB * b.u + wC * c.u) / area;
        const double v = (wA * a.v + wB * b.v + wC * c.v) / area;
        const int tx = Address(static_cast<int>(std::floor(u * tw)), tw, r.state.sampler.addressU);
        const int ty = Address(static_cast<int>(std::floor(v * th)), th, r.state.sampler.addressV);
        r.offsets.push_back(ty * (r.texture != nullptr ? r.texture->pitch() : 0) + tx * texelBytes);
      } else if (spanStart >= 0) {
        const int count = static_cast<int>(r.offsets.size());
        const std::uint8_t* base = r.texture != nullptr ? r.texture->data() : nullptr;
        r.painter.gathered(r.painter, r.target.Row(y) + spanStart * bytes, count, base, r.offsets.data());
        spanStart = -1;
        r.offsets.clear();
      }
    }
  }
}

}  // namespace

bool CanRaster(PixelFormat target, const PixelBuffer* texture, const RasterState& state) {
  if (!IsDirectColor16Or32(target)) return false;
  if (texture != nullptr && !IsDirectColor16Or32(texture->format())) return false;
  if (!IsSupportedTextureOp(static_cast<int>(state.stage.colorOp)) ||
      !IsSupportedTextureOp(static_cast<int>(state.stage.alphaOp))) {
    return false;
  }
  const BlendState& blend = state.blend;
  if (!blend.enabled) return true;
  return (blend.source == BlendFactor::One && blend.destination == BlendFactor::Zero) ||
         (blend.source == BlendFactor::SrcAlpha && blend.destination == BlendFactor::InvSrcAlpha);
}

namespace {

// The painter of the thread's last draw and what it was made for, with the scratch rows its
// draws share: one object, so that a draw finds all of it with one thread-local look-up.
struct RasterThread {
  RasterScratch scratch;
  Painter painter{scratch.texels, scratch.colors};
  std::uint64_t setup = 0;
  PixelFormat target = PixelFormat::Indexed8;
  int texture = -1;  // format, -1 for none
};

RasterThread& ThisThread() {
  thread_local RasterThread thread;
  return thread;
}

// The painter for this state, diffuse colour and pair of formats: the last one when it was made
// for the same ones, else a new one. False when the rasteriser cannot draw so.
bool Prepare(RasterThread& t, PixelFormat target, const PixelBuffer* texture, const RasterState& state,
             std::uint32_t diffuse, std::uint64_t setup) {
  const int textureFormat = texture != nullptr ? static_cast<int>(texture->format()) : -1;
  if (setup != 0 && t.setup == setup && t.painter.diffuse == diffuse && t.target == target &&
      t.texture == textureFormat) {
    return true;
  }
  t.setup = 0;
  if (!CanRaster(target, texture, state)) return false;
  Painter& painter = t.painter;
  painter.stage = state.stage;
  painter.blend = state.blend.enabled && state.blend.source == BlendFactor::SrcAlpha;
  painter.diffuse = diffuse;
  painter.factor = state.textureFactor;
  painter.contiguous = painter.gathered = nullptr;
  painter.rect = nullptr;
  paint::SelectPainters(texture, target, paint::ChooseMode(state, diffuse, texture != nullptr, painter), painter);
  t.setup = setup;
  t.target = target;
  t.texture = textureFormat;
  return true;
}

void DrawStrip(Raster& r, const DTVERTEX* vertices, int primitiveCount) {
  int drawn = 0;
  while (drawn < primitiveCount) {
    const DTVERTEX* v = vertices + drawn;
    if (primitiveCount - drawn >= 2 && drawn % 2 == 0 && AxisAlignedQuad(v)) {
      RasterQuad(r, v);
      drawn += 2;
      continue;
    }
    // Triangle k of a strip is (k, k+1, k+2); odd ones run the other way round, which the
    // coverage test does not mind.
    RasterTriangle(r, v[0], v[1], v[2]);
    ++drawn;
  }
}

}  // namespace

bool RasterStrips(PixelBuffer& target, const DTVERTEX* vertices, int stripCount, int stripVertices,
                  const PixelBuffer* texture, const RasterState& state, std::uint64_t setup) {
  const int primitiveCount = stripVertices - 2;
  if (stripCount <= 0 || primitiveCount <= 0) return true;
  RasterThread& t = ThisThread();
  if (!Prepare(t, target.format(), texture, state, vertices[0].diffuse, setup)) return false;
  // A texture drawn into itself is read as it was before the draw.
  PixelBuffer selfCopy;
  if (texture == &target) {
    selfCopy = target;
    texture = &selfCopy;
  }
  Raster r{target, texture, state, t.painter, t.scratch.offsets, t.scratch.columnBytes};
  for (int i = 0; i < stripCount; ++i) {
    const DTVERTEX* strip = vertices + static_cast<std::ptrdiff_t>(i) * stripVertices;
    // Strips of one state differ only in their colour; a new one needs its own painter.
    if (strip[0].diffuse != t.painter.diffuse) Prepare(t, target.format(), texture, state, strip[0].diffuse, setup);
    DrawStrip(r, strip, primitiveCount);
  }
  return true;
}

bool RasterStrip(PixelBuffer& target, const DTVERTEX* vertices, int primitiveCount, const PixelBuffer* texture,
                 const RasterState& state, std::uint64_t setup) {
  if (primitiveCount <= 0) return true;
  return RasterStrips(target, vertices, 1, primitiveCount + 2, texture, state, setup);
}

}  // namespace platform
