#include "gfx/circle_lens.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/trunc_to_int.h"
#include "gfx/back_pixel16.h"
#include "gfx/blend_table.h"
#include "gfx/core_blit.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/floor_sqrt.h"
#include "gfx/lens_bends.h"
#include "gfx/lens_kernels.h"
#include "gfx/render_target.h"
#include "gfx/sprite_batch.h"
#include "gfx/surface_lock.h"
#include "gfx/texel_key.h"

int DDCircleHalfWidth(long long radius, long long i) {
  const long long left = radius * radius - i * i;
  if (left < 0) return 0;
  long long hw = FloorSqrt(left);
  if (hw == radius) hw = radius - 1;
  return static_cast<int>(hw);
}

void DDBltCircle(DDSURFACEDATA* lpDst, int dcx, int dcy, int hx, int nHalfHeight, int nRadius, int nBand,
                 DDSURFACEDATA* lpSrc, int scx, int scy, int nFlags) {
  if (nRadius <= 0 || nBand <= 0 || lpDst == nullptr || lpSrc == nullptr) return;
  // The source stays as given: each span's blit mirrors a mirrored sheet's cell before it
  // takes the texture the sheet borrows, which resolving it here would skip, turning a
  // character's disc to face the other way.
  if (lpDTCon != nullptr) DDResolveAlias(&lpDst);
  const long long left = std::max(0LL, static_cast<long long>(scx) - hx);
  const long long right = std::min(static_cast<long long>(scx) + hx, static_cast<long long>(lpSrc->nWidth));
  const long long hy = nHalfHeight;
  // A span is reckoned in 64 bits, as a half width past 2^30 doubles past 32. Once cut to the
  // source's columns its start and width are the source's; only its place on the target may
  // still lie past the range, and held there it stays off the target on its own side.
  auto span = [&](int hw, long long row, long long sourceRow, int height) {
    long long sx0 = static_cast<long long>(scx) - hw, width = 2LL * hw, dx0 = static_cast<long long>(dcx) - hw;
    if (sx0 < left) {
      width -= left - sx0;
      dx0 += left - sx0;
      sx0 = left;
    }
    if (sx0 + width >= right) width = right - sx0;
    if (width <= 0) return;
    const int x = SaturateToInt(dx0), y = SaturateToInt(row), w = static_cast<int>(width);
    const int sx = static_cast<int>(sx0), sy = SaturateToInt(sourceRow);
    if (lpDTCon != nullptr) {
      DDBltStretch(lpDst, x, y, w, height, lpSrc, sx, sy, w, height, nFlags);
    } else {
      DDBlt(lpDst, x, y, w, height, lpSrc, sx, sy, nFlags);
    }
  };
  DDBeginBatch(0);
  if (nBand == 1) {
    // Rows at or below hy, and rows under the target, are left out: the walk starts above them.
    const long long bottom = static_cast<long long>(lpDst->nHeight) - 1 - dcy;
    for (long long i = std::min<long long>({nRadius - 1LL, hy - 1, bottom}); i >= -static_cast<long long>(nRadius); --i) {
      if (i < -hy || dcy + i < 0) break;
      span(DDCircleHalfWidth(nRadius, i), dcy + i, scy + i, 1);
    }
  } else {
    long long h = static_cast<long long>(nRadius) - nBand;
    if (h >= hy) h -= ((h - hy) / nBand + 1) * static_cast<long long>(nBand);  // the bands skipped above hy
    const long long targetHeight = lpDst->nHeight;
    while (h >= -static_cast<long long>(nRadius)) {
      if (h + nBand <= -hy) break;
      if (h + nBand > hy) {
        h = hy - nBand;
      } else if (h < -hy) {
        h = -hy;
      }
      if (dcy + h + nBand <= 0) break;  // above the target: so is every band after it
      if (dcy + h >= targetHeight) {
        // Under the target: on to the first band that can reach it, without passing -hy, where
        // the last band is clamped.
        const long long reach = (dcy + h - targetHeight) / nBand + 1;
        const long long free = (h + hy) / nBand;
        h -= std::min(reach, std::max(free, 1LL)) * nBand;
        continue;
      }
      span(DDCircleHalfWidth(nRadius, h + (nBand >> 1)), dcy + h, scy + h, nBand);
      h -= nBand;
    }
  }
  DDFlushBatch();
}

namespace {

// The source offset an offset of a quadrant is bent to, for either sign of each axis: the
// conversion truncates as trunc does, so a negative offset is not the positive one negated.
struct Bend {
  long long plusX, minusX, plusY, minusY;
};

// The lens in 64-bit figures, for radii, depths and sources too large for the table of 32-bit
// bends. Everything the loop reads is in locals or the job copy: a store through a byte row could
// otherwise be taken to change them, and each would be read again for every pixel.
template <typename Pixel, LensKind Kind>
void LensPixels(const LensJob& job) {
  const LensJob j = job;
  Pixel* const dst = reinterpret_cast<Pixel*>(j.dst);
  const Pixel* const src = reinterpret_cast<const Pixel*>(j.src);
  const long long dyFirst = j.dyFirst, dyLast = j.dyLast, dxFirst = j.dxFirst, dxLast = j.dxLast;
  if (dyFirst > dyLast || dxFirst > dxLast) return;
  // The lens bends (dx, dy) by dx k / s and dy k / s, s = sqrt(R^2 - d^2): once per call for
  // each offset of a quadrant, as the sign of an offset only flips the sign of its quotient.
  // Only the magnitudes the target's offsets take: a centre far off the target would otherwise
  // ask for a table as wide as its distance.
  long long axLo, axHi, ayLo, ayHi;
  OffsetMagnitudes(dxFirst, dxLast, axLo, axHi);
  OffsetMagnitudes(dyFirst, dyLast, ayLo, ayHi);
  const long long spanX = axHi - axLo + 1, spanY = ayHi - ayLo + 1;
  std::vector<Bend> bends(static_cast<std::size_t>(spanX * spanY));
  for (long long ay = ayLo; ay <= ayHi; ++ay) {
    for (long long ax = axLo; ax <= axHi; ++ax) {
      const long long d2 = ax * ax + ay * ay;
      if (d2 > j.r2) continue;
      const double s = std::sqrt(static_cast<double>(j.R2 - d2));
      Bend& bend = bends[static_cast<std::size_t>((ay - ayLo) * spanX + ax - axLo)];
      if (s == 0.0) {  // flat: the offset is kept
        bend = {ax, -ax, ay, -ay};
        continue;
      }
      const double x = static_cast<double>(ax) * j.k / s, y = static_cast<double>(ay) * j.k / s;
      bend = {static_cast<long long>(x + 0.5), static_cast<long long>(-x + 0.5), static_cast<long long>(y + 0.5),
              static_cast<long long>(-y + 0.5)};
    }
  }
  for (long long dy = dyFirst; dy <= dyLast; ++dy) {
    const long long ty = j.cy + dy;
    const Bend* row = bends.data() + (std::llabs(dy) - ayLo) * spanX - axLo;
    Pixel* out = dst + ty * j.dstPitch + j.cx;
    const long long dy2 = dy * dy;
    for (long long dx = dxFirst; dx <= dxLast; ++dx) {
      if (dx * dx + dy2 > j.r2) {
        if (Kind == LensKind::AlphaTexels && j.clear) out[dx] = 0;
        continue;
      }
      const Bend& bend = row[std::llabs(dx)];
      const long long px = j.scx + (dx < 0 ? bend.minusX : bend.plusX);
      const long long py = j.scy + (dy < 0 ? bend.minusY : bend.plusY);
      const bool insideSource = px >= 0 && px < j.srcW && py >= 0 && py < j.srcH;
      std::uint32_t pixel = insideSource ? src[py * j.srcPitch + px] : 0;
      if constexpr (Kind == LensKind::AlphaTexels) {
        if (insideSource && (pixel >> 24) != 0) {
          out[dx] = static_cast<Pixel>(pixel);
        } else if (j.clear) {
          out[dx] = 0;
        }
      } else if constexpr (Kind == LensKind::Keyed) {
        if (insideSource && pixel != j.key) out[dx] = static_cast<Pixel>(pixel);
      } else {
        if (!insideSource || (j.keyed && TexelAbsent16(pixel))) continue;
        if constexpr (Kind == LensKind::AlphaBitToBack) pixel = j.toBack(pixel);
        out[dx] = static_cast<Pixel>(pixel);
      }
    }
  }
}

}  // namespace

bool DDBltLens(DDSURFACEDATA* lpDst, int cx, int cy, int r, int k, DDSURFACEDATA* lpSrc, int scx, int scy, int nFlags,
               int bClearOutside) {
  if (r < 0 || k < 0 || lpDst == nullptr || lpSrc == nullptr) return false;
  const long long r2 = static_cast<long long>(r) * r;
  const long long big = static_cast<long long>(std::trunc(std::sqrt(static_cast<double>(r2) + static_cast<double>(k) * k)));
  if (big <= k) return false;
  const long long R2 = big * big;
  cSurfaceLock dst(lpDst);
  if (dst.m_lpBits == nullptr) return false;
  cSurfaceLock src(lpSrc);
  if (src.m_lpBits == nullptr) return false;
  const bool d3d = lpDTCon != nullptr;
  const int bytes = dst.m_nBytes;
  if (bytes != 1 && bytes != 2 && bytes != 4) return true;
  if (d3d && bytes == 1) return true;
  LensJob job;
  job.dst = dst.m_lpBits;
  job.src = src.m_lpBits;
  job.dstPitch = dst.m_nPitch;
  job.srcPitch = src.m_nPitch;
  job.dstW = dst.m_lpSD->nWidth;
  job.dstH = dst.m_lpSD->nHeight;
  job.srcW = src.m_lpSD->nWidth;
  job.srcH = src.m_lpSD->nHeight;
  job.cx = cx, job.cy = cy, job.scx = scx, job.scy = scy;
  job.r = r, job.k = k, job.r2 = r2, job.R2 = R2;
  job.dxFirst = std::max(-job.r, -job.cx);
  job.dxLast = std::min(job.r, job.dstW - 1 - job.cx);
  job.dyFirst = std::max(-job.r, -job.cy);
  job.dyLast = std::min(job.r, job.dstH - 1 - job.cy);
  job.key = DDTransmitKey & (bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1);
  job.keyed = nFlags == 1;
  job.clear = d3d && bytes == 4 && bClearOutside != 0;
  job.toBack = cBackPixel16::Current();
  job.toBackBytes = &KeptBackBytes16(job.toBack);
  job.kind = !d3d                                   ? LensKind::Keyed
             : bytes == 4                           ? LensKind::AlphaTexels
             : DDIsFullScreenBackBuffer(dst.m_lpSD) ? LensKind::AlphaBitToBack
                                                    : LensKind::AlphaBit;
  job.bytes = bytes;
  if (const LensBends* bends = LensBendsFor(job)) {
    DrawLens(job, *bends);
    return true;
  }
  switch (job.kind) {
    case LensKind::Keyed:
      if (bytes == 1) LensPixels<std::uint8_t, LensKind::Keyed>(job);
      if (bytes == 2) LensPixels<std::uint16_t, LensKind::Keyed>(job);
      if (bytes == 4) LensPixels<std::uint32_t, LensKind::Keyed>(job);
      break;
    case LensKind::AlphaTexels:
      LensPixels<std::uint32_t, LensKind::AlphaTexels>(job);
      break;
    case LensKind::AlphaBitToBack:
      LensPixels<std::uint16_t, LensKind::AlphaBitToBack>(job);
      break;
    case LensKind::AlphaBit:
      LensPixels<std::uint16_t, LensKind::AlphaBit>(job);
      break;
  }
  return true;
}
