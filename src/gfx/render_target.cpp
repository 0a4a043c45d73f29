/*
 * Opens and closes the device's scene, sets the render target, switches the virtual back buffer
 * and holds the draw state that later quads read. The scene flag, the virtual-back-buffer switch,
 * the target to restore, the diffuse colour and the colour and alpha operations all live in the
 * shared context lpDTCon, so every function here does nothing, or returns 0, while that context is
 * absent.
 */
#include "gfx/render_target.h"

#include "core/report_log.h"
#include "gfx/core_blit.h"
#include "gfx/dd_state.h"

namespace {

using platform::Succeeded;

bool HasLevel(const DDSURFACEDATA& sd) { return sd.lpDT != nullptr && sd.lpDT->lpSurface != nullptr; }

}  // namespace

int DDBeginScene() {
  if (lpDevice == nullptr || lpDTCon == nullptr) return 0;
  // A scene already open counts as begun, so each draw may call this and only the first one
  // reaches the device until DDEndScene.
  if (lpDTCon->bInScene) return 1;
  const platform::VideoResult begun = lpDevice->BeginScene();
  if (!Succeeded(begun)) {
    Log("BeginScene Err %x", platform::ResultCode(begun));
    return 0;
  }
  lpDTCon->bInScene = 1;
  return 1;
}

void DDEndScene() {
  if (lpDevice == nullptr || lpDTCon == nullptr || !lpDTCon->bInScene) return;
  lpDevice->EndScene();
  lpDTCon->bInScene = 0;
}

int DDSetRenderTarget(int nIndex, DDSURFACEDATA* lpSD) {
  (void)nIndex;  // target 0 is always used
  if (lpSD == nullptr || lpSD->lpDT == nullptr || !lpSD->lpDT->bRenderTarget || lpDevice == nullptr) return 0;
  const platform::VideoResult set = lpDevice->SetRenderTarget(lpSD->lpDT->lpSurface);
  if (!Succeeded(set)) {
    Log("SetRenderTarget Err %x (%s)", platform::ResultCode(set), lpSD->szFileName);
    return 0;
  }
  return 1;
}

void DDSetVirtualBackBuffer(int bOn) {
  if (lpDTCon == nullptr) return;
  // Switching off copies the virtual buffer's frame onto the real back buffer first, when the
  // virtual buffer has a surface to copy.
  if (lpDTCon->bVirtualBackBuffer && !bOn && HasLevel(SDVirBackBuffer)) {
    DDCopyVirtualBackBuffer(&SDBackBuffer, &SDVirBackBuffer);
  }
  lpDTCon->bVirtualBackBuffer = bOn;
  lpDTCon->lpRestRT = bOn ? &SDBackBuffer : &SDVirBackBuffer;
  if (HasLevel(*lpDTCon->lpRestRT)) DDSetRenderTarget(0, lpDTCon->lpRestRT);
}

void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) {
  if (lpDTCon == nullptr || lpDst == nullptr || lpSrc == nullptr) return;
  lpDTCon->bCopyMode = 1;
  DDSetAlphaOp(D3DTOP_DISABLE);
  // In copy mode the core blit draws "VirBackBuffer" onto "BackBuffer" whatever it is given.
  DDBlt(lpDst, 0, 0, lpSrc->nWidth, lpSrc->nHeight, lpSrc, 0, 0, 0);
  // The alpha op is left at its default, not at the value it held before the copy.
  DDSetAlphaOp(D3DTOP_SELECTARG1);
  lpDTCon->bCopyMode = 0;
}

void DDSetDiffuse(D3DCOLOR dwColor) {
  if (lpDTCon != nullptr) lpDTCon->dwDiffuse = dwColor;
}
void DDSetColorOp(D3DTEXTUREOP nOp) {
  if (lpDTCon != nullptr) lpDTCon->nColorOp = nOp;
}
void DDSetAlphaOp(D3DTEXTUREOP nOp) {
  if (lpDTCon != nullptr) lpDTCon->nAlphaOp = nOp;
}
void DDResetDiffuse() { DDSetDiffuse(0xFFFFFFFF); }
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }
