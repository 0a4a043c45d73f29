/*
 * Copies a rectangle of one locked surface onto another at the current depth, 32 or 16 bits; any
 * other depth draws nothing, as does a surface that gives no bits. DDSoftwareBlt builds a
 * PixelCopy for the depth and calls Run. When the sizes are equal, Run walks the copy pixel for
 * pixel; otherwise it picks each target pixel's source by truncating its scaled position. Every
 * pixel goes through Put: it is read, dropped when keyed and transparent, converted for a 16-bit
 * full-screen back buffer, then written.
 */
#include "gfx/software_blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/back_pixel16.h"
#include "gfx/blend_table.h"
#include "gfx/dd_state.h"
#include "gfx/surface_lock.h"
#include "gfx/texel_key.h"

namespace {

// The pixel copy of one depth: how a pixel is read, tested and stored.
template <typename Pixel>
struct PixelCopy {
  const cSurfaceLock& dst;
  const cSurfaceLock& src;
  int dstW, dstH, srcW, srcH;
  bool keyed;
  bool toBackBuffer16;
  cBackPixel16 toBack;

  Pixel Read(int x, int y) const {
    Pixel p;
    // The pitch counts pixels, since row and column are scaled together by the pixel size; memcpy
    // reads without needing the byte pointer aligned for Pixel.
    std::memcpy(&p, src.m_lpBits + (static_cast<std::ptrdiff_t>(y) * src.m_nPitch + x) * sizeof(Pixel), sizeof(p));
    return p;
  }
  void Write(int x, int y, Pixel p) const {
    std::memcpy(dst.m_lpBits + (static_cast<std::ptrdiff_t>(y) * dst.m_nPitch + x) * sizeof(Pixel), &p, sizeof(p));
  }
  // At 32 bits a pixel is transparent only when its top (alpha) byte is zero.
  static bool Transparent(Pixel p) {
    if constexpr (sizeof(Pixel) == 2) return TexelAbsent16(p);
    return (p >> 24) == 0;
  }
  Pixel Convert(Pixel s) const {
    if constexpr (sizeof(Pixel) == 2) {
      if (!toBackBuffer16) return s;
      return static_cast<Pixel>(toBack(s));
    }
    return s;
  }
  void Put(int tx, int ty, int sxp, int syp) const {
    const Pixel s = Read(sxp, syp);
    if (keyed && Transparent(s)) return;
    Write(tx, ty, Convert(s));
  }

  // The rows and columns a copy may touch, worked out in 64 bits: a record's position and size
  // may lie anywhere in the range, and only the part over both surfaces is ever walked.
  static void Span(int at, int size, int limit, std::int64_t& first, std::int64_t& end) {
    // Example: at = -5, size 20, limit 10 gives first 5 and end min(20, 20, 15) = 15, so only
    // target columns 0..9 are visited. A negative size leaves end below first, and nothing is
    // walked.
    first = std::max<std::int64_t>(first, -static_cast<std::int64_t>(at));
    end = std::min<std::int64_t>({end, static_cast<std::int64_t>(size), static_cast<std::int64_t>(limit) - at});
  }

  // A source step of a huge stretch may land past any integer: such a pixel lies off the source.
  static bool Truncate(float f, std::int64_t& out) {
    // The negated test also rejects NaN; values inside the bound convert to int64 without
    // overflow.
    if (!(f > -4.0e12f && f < 4.0e12f)) return false;
    out = static_cast<std::int64_t>(f);
    return true;
  }

  void Run(int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
    if (w == sw && h == sh) {
      std::int64_t j0 = 0, j1 = h, i0 = 0, i1 = w;
      Span(y, h, dstH, j0, j1);
      Span(sy, h, srcH, j0, j1);
      Span(x, w, dstW, i0, i1);
      Span(sx, w, srcW, i0, i1);
      for (std::int64_t j = j0; j < j1; ++j) {
        for (std::int64_t i = i0; i < i1; ++i) {
          Put(static_cast<int>(x + i), static_cast<int>(y + j), static_cast<int>(sx + i), static_cast<int>(sy + j));
        }
      }
      return;
    }
    // The caller returns on a zero size, so neither division is by zero; a negative sw makes rx
    // negative and mirrors the columns.
    const float rx = static_cast<float>(sw) / static_cast<float>(w);
    const float ry = static_cast<float>(sh) / static_cast<float>(h);
    std::int64_t j0 = 0, j1 = h, i0 = 0, i1 = w;
    Span(y, h, dstH, j0, j1);
    Span(x, w, dstW, i0, i1);
    for (std::int64_t j = j0; j < j1; ++j) {
      std::int64_t sj = 0;
      if (!Truncate(static_cast<float>(j) * ry, sj)) continue;
      if (sy + sj < 0 || sy + sj >= srcH) continue;
      for (std::int64_t i = i0; i < i1; ++i) {
        std::int64_t si = 0;
        if (!Truncate(static_cast<float>(i) * rx, si)) continue;
        if (sw >= 0) {
          if (si < 0 || si >= sw) continue;
        } else {
          // Mirrored example: w = 4, sw = -4 gives rx = -1, so i = 0..3 yields si = 0, -1, -2, -3,
          // shifted to -1..-4. The target row reads leftward from the column just before sx.
          if (!(sw < si && si <= 0)) continue;
          si -= 1;
        }
        if (sx + si < 0 || sx + si >= srcW) continue;
        Put(static_cast<int>(x + i), static_cast<int>(y + j), static_cast<int>(sx + si), static_cast<int>(sy + sj));
      }
    }
  }
};

}  // namespace

void DDSoftwareBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int nFlags) {
  if (w == 0 || h == 0) return;
  cSurfaceLock dst(lpDst);
  if (dst.m_lpBits == nullptr) return;
  cSurfaceLock src(lpSrc);
  if (src.m_lpBits == nullptr) return;
  // Only a flag of exactly 1 turns keying on.
  const bool keyed = nFlags == 1;
  if (DDBpp == 32) {
    PixelCopy<std::uint32_t>{dst, src, dst.m_lpSD->nWidth, dst.m_lpSD->nHeight, src.m_lpSD->nWidth,
                             src.m_lpSD->nHeight, keyed, false, cBackPixel16::Current()}
        .Run(x, y, w, h, sx, sy, sw, sh);
  } else if (DDBpp == 16) {
    const bool toBack = DDIsFullScreenBackBuffer(dst.m_lpSD) != 0;
    PixelCopy<std::uint16_t>{dst, src, dst.m_lpSD->nWidth, dst.m_lpSD->nHeight, src.m_lpSD->nWidth,
                             src.m_lpSD->nHeight, keyed, toBack, cBackPixel16::Current()}
        .Run(x, y, w, h, sx, sy, sw, sh);
  }
}
