/*
 * Draws a w x h cell of a source surface turned by whole degrees about a pivot (ox, oy) inside the
 * cell. DDBltRotate resolves aliases and the virtual back buffer. When the target is a render
 * target and the source is not in system memory, it has the device draw a textured quad; otherwise
 * it locks both surfaces and maps target pixels back into the cell. The software path works in
 * 10-bit fixed point: it bounds the turned cell, then for each target row it works out the one run
 * of steps landing inside both cell and source and hands that run to the row kernels.
 */
#include "gfx/rotate_blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/back_pixel16.h"
#include "gfx/blend_table.h"
#include "gfx/clip_blt.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/quad_state.h"
#include "gfx/render_target.h"
#include "gfx/rotate_kernels.h"
#include "gfx/surface_lock.h"

namespace {

using platform::Succeeded;

// Radians per degree: nAngle 90 gives a theta of about 1.5708.
constexpr double kDegree = 0.017453292519943278;

void RotateQuad(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int ox, int oy, double theta, DDSURFACEDATA* lpSrc,
                int sx, int sy, int sw, int sh) {
  DTTEXTUREDATA& src = *lpSrc->lpDT;
  if (src.lpVB == nullptr) return;
  const float s = static_cast<float>(std::sin(theta)), c = static_cast<float>(std::cos(theta));
  // For x = 100, w = 32, ox = 16, x0 is 99.5, so the pivot sits on column 100 with the half-pixel
  // offset; each corner is the pivot plus its offset from the pivot turned by theta.
  const float x0 = (static_cast<float>(x) - 0.5f) + static_cast<float>(ox - (w >> 1));
  const float y0 = (static_cast<float>(y) - 0.5f) + static_cast<float>(oy - (h >> 1));
  const float tw = static_cast<float>(std::max(lpSrc->nTexWidth, 1)), th = static_cast<float>(std::max(lpSrc->nTexHeight, 1));
  const float corners[4][2] = {{static_cast<float>(-ox), static_cast<float>(-oy)},
                               {static_cast<float>(-ox), static_cast<float>(h - oy)},
                               {static_cast<float>(w - ox), static_cast<float>(-oy)},
                               {static_cast<float>(w - ox), static_cast<float>(h - oy)}};
  const float uv[4][2] = {{sx / tw, sy / th}, {sx / tw, (sy + sh) / th}, {(sx + sw) / tw, sy / th},
                          {(sx + sw) / tw, (sy + sh) / th}};
  DTVERTEX* v = nullptr;
  // The quad is written into the source's own vertex buffer and drawn from it as a two-triangle
  // strip in DDQuadVertices' corner order; a failed lock draws nothing.
  if (!Succeeded(src.lpVB->Lock(0, 4, v))) return;
  for (int i = 0; i < 4; ++i) {
    const float px = corners[i][0], py = corners[i][1];
    v[i] = {x0 + px * c - py * s, y0 + px * s + py * c, 0.0f, 1.0f, lpDTCon->dwDiffuse, uv[i][0], uv[i][1]};
  }
  src.lpVB->Unlock();
  if (!DDBeginScene() || !DDSetRenderTarget(0, lpDst)) return;
  DDSetQuadStage(lpDTCon->nColorOp, lpDTCon->nAlphaOp, lpSrc);
  lpDevice->SetStreamSource(src.lpVB);
  lpDevice->DrawPrimitive(0, 2);
  // Once drawn, the target is put back to lpRestRT; the early returns above leave it as it was.
  DDSetRenderTarget(0, lpDTCon->lpRestRT);
}

// Box column u falls on target column x + u - ox and box row v on row y + v - oy; umin..vmax bound
// the turned cell in those coordinates. All are 64-bit, so products with the 1024-scaled factors
// do not wrap.
struct RotateJob {
  long long x, y, w, h, ox, oy, sx, sy;
  long long umin, umax, vmin, vmax;
  long long Si, Ci;  // the inverse rotation's factors
  bool mirrored, keyed, toBack;
};

// Steps [first, end) of 0..n-1.
struct StepRange {
  long long first, end;
};

// Rounds toward minus infinity where / truncates: FloorDiv(-5, 4) is -2, not -1.
long long FloorDiv(long long x, long long d) {  // d > 0
  return x >= 0 ? x / d : -((-x + d - 1) / d);
}

// The steps k in 0..n-1 with low <= start + k * step < high: an interval, the value being linear.
StepRange StepsWithin(long long start, long long step, long long low, long long high, long long n) {
  // Solved rather than searched: for start -1500, step 1024, low 0, high 4096, the values 548 to
  // 3620 come at k = 2..5, so first is 2 and end 6. A zero step keeps all n steps or none. The
  // result is cut to 0..n and can end with first >= end, which callers treat as empty.
  StepRange r{0, n};
  if (step == 0) {
    if (start < low || start >= high) r.end = 0;
    return r;
  }
  if (step > 0) {
    r.first = -FloorDiv(start - low, step);  // ceil((low - start) / step)
    r.end = -FloorDiv(start - high, step);  // ceil((high - start) / step)
  } else {
    r.first = FloorDiv(start - high, -step) + 1;
    r.end = FloorDiv(start - low, -step) + 1;
  }
  r.first = std::max(r.first, 0LL);
  r.end = std::min(r.end, n);
  return r;
}

// A target row's run of steps, from step `from` to `to`, drawn by the row kernels.
template <typename Pixel>
void DrawSteps(Pixel* out, long long from, long long to, const Pixel* source, RotateWalk walk, Pixel key, bool keyed,
               const cBackPixel16* toBack) {
  if (from >= to) return;
  // The walk is moved on to step `from`, so each kernel starts at the first step of its own run.
  walk.a += from * walk.da;
  walk.c += from * walk.dc;
  const int n = static_cast<int>(to - from);
  if constexpr (sizeof(Pixel) == 4) {
    RotateRow32(out + from, n, source, walk, key, keyed);
  } else if constexpr (sizeof(Pixel) == 2) {
    RotateRow16(out + from, n, source, walk, key, keyed, toBack);
  } else {
    RotateRow8(out + from, n, source, walk, key, keyed);
  }
}

// Every pixel of the rotated box (2 pixels wider on each side) mapped back into the cell; the
// products advance by the factors from pixel to pixel, as the fixed point allows.
template <typename Pixel>
void RotatePixels(const cSurfaceLock& dst, const cSurfaceLock& src, const RotateJob& job) {
  const RotateJob j = job;
  const long long dstW = dst.m_lpSD->nWidth, dstH = dst.m_lpSD->nHeight;
  const long long srcW = src.m_lpSD->nWidth, srcH = src.m_lpSD->nHeight;
  Pixel* const dstBits = reinterpret_cast<Pixel*>(dst.m_lpBits);
  const Pixel* const srcBits = reinterpret_cast<const Pixel*>(src.m_lpBits);
  const long long dstPitch = dst.m_nPitch, srcPitch = src.m_nPitch;
  const auto key = static_cast<Pixel>(DDTransmitKey);
  const cBackPixel16 back = cBackPixel16::Current();
  // Conversion for the back buffer applies only to 16-bit pixels.
  const cBackPixel16* toBack = sizeof(Pixel) == 2 && j.toBack ? &back : nullptr;
  // Target columns inside the record, as box columns.
  const long long uFirst = std::max(j.umin - 2, -j.x + j.ox);
  // Box columns whose target column x + u - ox lies inside 0..dstW-1, met with the box widened by
  // the margin.
  const long long uLast = std::min(j.umax + 2, dstW - j.x + j.ox);  // excluded
  // Box rows on the target only.
  const long long vFirst = std::max(j.vmin - 2, j.oy - j.y);
  const long long vLast = std::min(j.vmax + 2, j.oy - j.y + dstH);
  // The cell columns and rows whose source pixel lies inside the source as well.
  const long long cxLo = std::max(0LL, j.mirrored ? j.sx - srcW : -j.sx);
  const long long cxHi = std::min(j.w, j.mirrored ? j.sx : srcW - j.sx);  // excluded
  const long long cyLo = std::max(0LL, -j.sy), cyHi = std::min(j.h, srcH - j.sy);
  // Cell rows above the source's last: narrow pixels read there have whole words after them.
  const long long cyRoom = std::min(cyHi, srcH - 1 - j.sy);
  if (uFirst >= uLast || cxLo >= cxHi || cyLo >= cyHi) return;
  const long long n = uLast - uFirst;
  RotateWalk walk;
  walk.da = j.Ci;
  walk.dc = j.Si;
  // The source index of the pivot's pixel; a kernel adds (c >> 10) rows and adds, or when mirrored
  // subtracts, (a >> 10) columns.
  walk.origin = (j.sy + j.oy) * srcPitch + (j.mirrored ? j.sx - 1 - j.ox : j.sx + j.ox);
  walk.pitch = srcPitch;
  walk.mirrored = j.mirrored;
  for (long long v = vFirst; v < vLast; ++v) {
    const long long dv = v - j.oy, ty = j.y + dv;
    // a and c are the target offset (u - ox, dv) turned back by theta, scaled by 1024, and each
    // step right adds Ci and Si. At 90 degrees Ci is 0 and Si -1024, so a holds 1024 * dv while c
    // drops one cell row per target column.
    walk.a = (uFirst - j.ox) * j.Ci - dv * j.Si;
    walk.c = (uFirst - j.ox) * j.Si + dv * j.Ci;
    // Steps k of the row where the fixed-point products stay inside those columns and rows:
    // one interval each, as both move by a constant step; no pixel is tested then.
    StepRange k = StepsWithin(walk.a, j.Ci, (cxLo - j.ox) * 1024, (cxHi - j.ox) * 1024, n);
    const StepRange rows = StepsWithin(walk.c, j.Si, (cyLo - j.oy) * 1024, (cyHi - j.oy) * 1024, n);
    k.first = std::max(k.first, rows.first);
    k.end = std::min(k.end, rows.end);
    if (k.first >= k.end) continue;
    Pixel* out = dstBits + ty * dstPitch + j.x + (uFirst - j.ox);
    // The run is cut in three at the steps whose source row lies above the source's last. Only the
    // middle part sets roomAfter, which lets narrow pixels use the vector gathers. The clamps keep
    // the cuts ascending inside k, so an empty room leaves empty parts.
    StepRange room = StepsWithin(walk.c, j.Si, (cyLo - j.oy) * 1024, (cyRoom - j.oy) * 1024, n);
    room.first = std::clamp(room.first, k.first, k.end);
    room.end = std::clamp(room.end, room.first, k.end);
    const long long cuts[4] = {k.first, room.first, room.end, k.end};
    for (int part = 0; part < 3; ++part) {
      walk.roomAfter = part == 1;
      DrawSteps(out, cuts[part], cuts[part + 1], srcBits, walk, key, j.keyed, toBack);
    }
  }
}

bool RotateSoftware(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int ox, int oy, double theta,
                    DDSURFACEDATA* lpSrc, int sx, int sy, bool mirrored, bool keyed) {
  // 16-bit pixels bound for the full-screen back buffer are converted on the way; this needs the
  // Direct3D context.
  const bool toBack = lpDTCon != nullptr && DDBpp == 16 && DDIsFullScreenBackBuffer(lpDst);
  cSurfaceLock dst(lpDst);
  if (dst.m_lpBits == nullptr) return false;
  cSurfaceLock src(lpSrc);
  if (src.m_lpBits == nullptr) return false;
  // S and C turn the cell forward, truncated toward zero to 10-bit fixed point, and the corner
  // pixels turned by them bound the box. At 90 degrees S is 1024 and C is 0, so a 4 x 2 cell
  // pivoted at 0, 0 spans u -1..0 and v 0..3.
  const long long S = static_cast<long long>(std::trunc(std::sin(theta) * 1024.0));
  const long long C = static_cast<long long>(std::trunc(std::cos(theta) * 1024.0));
  RotateJob j{x, y, w, h, ox, oy, sx, sy, 0, 0, 0, 0,
              static_cast<long long>(std::trunc(std::sin(-theta) * 1024.0)),
              static_cast<long long>(std::trunc(std::cos(-theta) * 1024.0)), mirrored, keyed, toBack};
  const long long px[4] = {-ox, w - 1LL - ox, -ox, w - 1LL - ox};
  const long long py[4] = {-oy, -oy, h - 1LL - oy, h - 1LL - oy};
  for (int i = 0; i < 4; ++i) {
    const long long u = ((px[i] * C - py[i] * S) >> 10) + ox;
    const long long v = ((px[i] * S + py[i] * C) >> 10) + oy;
    j.umin = i == 0 ? u : std::min(j.umin, u);
    j.umax = i == 0 ? u : std::max(j.umax, u);
    j.vmin = i == 0 ? v : std::min(j.vmin, v);
    j.vmax = i == 0 ? v : std::max(j.vmax, v);
  }
  // The target's pixel width picks the kernel, and the source's bits are read at that same width;
  // any other width draws nothing but still returns true.
  switch (dst.m_nBytes) {
    case 1: RotatePixels<BYTE>(dst, src, j); break;
    case 2: RotatePixels<WORD>(dst, src, j); break;
    case 4: RotatePixels<DWORD>(dst, src, j); break;
    default: break;
  }
  return true;
}

}  // namespace

bool DDBltRotate(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int ox, int oy, int nAngle, DDSURFACEDATA* lpSrc,
                 int sx, int sy, int nFlags) {
  // A missing surface, or one without texture data, draws nothing yet returns true; false comes
  // only from a failed lock on the software path.
  if (lpDst == nullptr || lpSrc == nullptr) return true;
  const double theta = nAngle * kDegree;
  // Only flag 1 makes key-coloured source pixels leave the target as it was.
  const bool keyed = nFlags == 1;
  if (lpDTCon != nullptr) {
    int sw = w, sh = h;
    // DDMirrorCellRect may turn the width negative, and a negative sw is what marks the software
    // draw as mirrored; the turn itself still uses w and h.
    DDMirrorCellRect(lpSrc, &sx, &sy, &sw, &sh);
    DDResolveAlias(&lpDst);
    DDResolveAlias(&lpSrc);
    DDRedirectBackBuffer(&lpDst);
    DDRedirectBackBuffer(&lpSrc);
    if (lpDst->lpDT == nullptr || lpSrc->lpDT == nullptr) return true;
    // The device draws the quad only onto a render target, from a source whose texture is not in
    // system memory; anything else is drawn in software.
    if (lpDst->lpDT->bRenderTarget && lpSrc->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM) {
      RotateQuad(lpDst, x, y, w, h, ox, oy, theta, lpSrc, sx, sy, sw, sh);
      return true;
    }
    return RotateSoftware(lpDst, x, y, w, h, ox, oy, theta, lpSrc, sx, sy, sw < 0, keyed);
  }
  // Without the Direct3D context, the software path needs DDCtx and never mirrors.
  if (DDCtx == nullptr) return true;
  return RotateSoftware(lpDst, x, y, w, h, ox, oy, theta, lpSrc, sx, sy, false, keyed);
}
