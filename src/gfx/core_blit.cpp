/*
 * Sends blits between records either to the platform draw surfaces or to the Direct3D device.
 * Direct3D is picked whenever lpDTCon is set, and the draw surfaces only when DDCtx is. Stretched
 * blits first mirror the source rectangle of alias records, then clip both rectangles. On the
 * Direct3D path, a destination that is not a render target, or a system-memory source, goes to
 * DDSoftwareBlt; an open sprite batch receives the clipped quad; otherwise one textured quad is
 * drawn at once.
 */
#include "gfx/core_blit.h"

#include <cstring>

#include "gfx/clip_blt.h"
#include "gfx/dd_state.h"
#include "gfx/quad_state.h"
#include "gfx/render_target.h"
#include "gfx/sprite_batch.h"
#include "gfx/software_blit.h"

namespace {

using platform::Succeeded;

platform::DrawSurface* DrawSurfaceOf(DDSURFACEDATA* lpSD) {
  return lpSD != nullptr && lpSD->lpDDraw != nullptr ? lpSD->lpDDraw->lpSurface.get() : nullptr;
}

void BltStretchDD(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                  int sh, int nFlags) {
  platform::DrawSurface* target = DrawSurfaceOf(lpDst);
  platform::DrawSurface* source = DrawSurfaceOf(lpSrc);
  if (target == nullptr || source == nullptr) return;
  if (!DDClipBlt(lpDst, &x, &y, &w, &h, lpSrc, &sx, &sy, &sw, &sh)) return;
  const platform::PixelRect to{x, y, x + w, y + h};
  const platform::PixelRect from{sx, sy, sx + sw, sy + sh};
  // nFlags 1 turns on the source colour key; any other value copies every pixel.
  target->Blt(&to, source, &from, platform::kBltWait | (nFlags == 1 ? platform::kBltKeySrc : 0u));
}

void DrawQuadNow(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int x, int y, int w, int h, int sx, int sy, int sw,
                 int sh, int nFlags) {
  DTTEXTUREDATA& src = *lpSrc->lpDT;
  if (src.lpVB == nullptr) return;
  DTVERTEX* v = nullptr;
  // The source texture's own four-vertex buffer is filled before the scene starts, and a failed
  // lock draws nothing. lpSrc->lpDT is known to be non-null from the check in BltStretchD3D.
  if (!Succeeded(src.lpVB->Lock(0, 4, v))) return;
  DDWriteSpriteQuad(v, lpSrc, x, y, w, h, sx, sy, sw, sh, lpDTCon->dwDiffuse);
  src.lpVB->Unlock();
  if (!DDBeginScene() || !DDSetRenderTarget(0, lpDst)) return;
  DDKeyClear(lpDst, lpSrc, nFlags, x, y, w, h);
  DDSetQuadStage(lpDTCon->nColorOp, lpDTCon->nAlphaOp, lpSrc);
  lpDevice->SetStreamSource(src.lpVB);
  lpDevice->DrawPrimitive(0, 2);
  // The saved render target is put back so later draws do not land on lpDst.
  DDSetRenderTarget(0, lpDTCon->lpRestRT);
}

void BltStretchD3D(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int nFlags) {
  if (lpDst == nullptr || lpSrc == nullptr) return;
  DDResolveAlias(&lpDst);
  DDResolveAlias(&lpSrc);
  // Copy mode ignores the given records and always copies from SDVirBackBuffer to SDBackBuffer.
  // Otherwise aliases are resolved before back-buffer redirection.
  if (lpDTCon->bCopyMode) {
    lpDst = &SDBackBuffer;
    lpSrc = &SDVirBackBuffer;
  } else {
    DDRedirectBackBuffer(&lpDst);
    DDRedirectBackBuffer(&lpSrc);
  }
  if (lpDst->lpDT == nullptr || lpSrc->lpDT == nullptr) return;
  if (!lpDst->lpDT->bRenderTarget || lpSrc->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM) {
    // The software path is given the rectangles unclipped.
    DDSoftwareBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, nFlags);
    return;
  }
  // Equal sizes take the inline 1:1 clip, and sw and sh then follow the clipped w and h so the
  // blit stays unscaled.
  if (sw == w && sh == h) {
    if (!DDClipBltUnstretched(lpDst, &x, &y, &w, &h, lpSrc, &sx, &sy)) return;
    sw = w;
    sh = h;
  } else if (!DDClipBlt(lpDst, &x, &y, &w, &h, lpSrc, &sx, &sy, &sw, &sh)) {
    return;
  }
  if (DDSpriteBatch.bOpen) {
    DDBatchQueue(lpDst, lpSrc, x, y, w, h, sx, sy, sw, sh, nFlags);
    return;
  }
  DrawQuadNow(lpDst, lpSrc, x, y, w, h, sx, sy, sw, sh, nFlags);
}

}  // namespace

// Mirroring happens before either path clips, so both see the alias texture's rectangle. With
// neither context present, nothing is drawn.
void DDBltStretch(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                  int sh, int nFlags) {
  DDMirrorCellRect(lpSrc, &sx, &sy, &sw, &sh);
  if (lpDTCon != nullptr) {
    BltStretchD3D(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, nFlags);
  } else if (DDCtx != nullptr) {
    BltStretchDD(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, nFlags);
  }
}

// Returns 0 on the Direct3D path and when the blit is clipped away; otherwise the BltFast result
// is returned as an int.
int DDBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags) {
  if (lpDTCon != nullptr) {
    DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, nFlags);
    return 0;
  }
  platform::DrawSurface* target = DrawSurfaceOf(lpDst);
  platform::DrawSurface* source = DrawSurfaceOf(lpSrc);
  if (target == nullptr || source == nullptr) return 0;
  if (!DDClipBltUnstretched(lpDst, &x, &y, &w, &h, lpSrc, &sx, &sy)) return 0;
  const unsigned flags = platform::kBltFastWait | (nFlags == 1 ? platform::kBltFastSrcColorKey : 0u);
  return static_cast<int>(target->BltFast(x, y, *source, platform::PixelRect{sx, sy, sx + w, sy + h}, flags));
}

void DDBltStretchWithState(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                           int sw, int sh, int nFlags, const DTDRAWSTATE* lpState) {
  if (lpDTCon == nullptr || lpState == nullptr) {
    DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, nFlags);
    return;
  }
  // Diffuse and colour op apply to this one blit only. They are reset afterwards, even when the
  // blit draws nothing.
  DDSetDiffuse(lpState->dwDiffuse);
  DDSetColorOp(lpState->nColorOp);
  DDBltStretch(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, nFlags);
  DDResetDiffuse();
  DDResetColorOp();
}

void DDBltWithState(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                    int nFlags, const DTDRAWSTATE* lpState) {
  // lpState is ignored without Direct3D.
  if (lpDTCon == nullptr) {
    DDBlt(lpDst, x, y, w, h, lpSrc, sx, sy, nFlags);
    return;
  }
  DDBltStretchWithState(lpDst, x, y, w, h, lpSrc, sx, sy, w, h, nFlags, lpState);
}
