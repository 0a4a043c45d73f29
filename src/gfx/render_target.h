#pragma once

#include <cstdint>

#include "gfx/dd_state.h"
#include "gfx/surface_data.h"

// The Direct3D frame bracket, render targets, the virtual back buffer, aliases and the draw
// state (the parts the set-up, the surfaces and the fills rely on).

int DDBeginScene();
void DDEndScene();
int DDSetRenderTarget(int nIndex, DDSURFACEDATA* lpSD);
void DDSetVirtualBackBuffer(int bOn);
void DDCopyVirtualBackBuffer(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc);

// The redirect and the alias are looked up twice a blit: inline, so that a tile layer's
// hundreds of blits do not pay a call each for a test that is nearly always false.
inline int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD) {
  if (lpDTCon == nullptr || !lpDTCon->bVirtualBackBuffer || *lplpSD != &SDBackBuffer) return 0;
  *lplpSD = &SDVirBackBuffer;
  return 1;
}
inline void DDResolveAlias(DDSURFACEDATA** lplpSD) {
  if (lpDTCon == nullptr || *lplpSD == nullptr || (*lplpSD)->lpAliasSrc == nullptr) return;
  *lplpSD = (*lplpSD)->lpAliasSrc;
}

void DDSetDiffuse(D3DCOLOR dwColor);
void DDSetColorOp(D3DTEXTUREOP nOp);
void DDSetAlphaOp(D3DTEXTUREOP nOp);
void DDResetDiffuse();
void DDResetColorOp();
void DDResetAlphaOp();

// The four vertices of a quad on a target rectangle, as the library lays them out: corners at
// half-pixel offsets in strip order top left, bottom left, top right, bottom right. Inline: every
// blit of a batch writes four.
inline void DDQuadVertices(DTVERTEX* lpV, int x, int y, int nWidth, int nHeight, D3DCOLOR dwDiffuse, float uL,
                           float vT, float uR, float vB) {
  // Integer sums first, then to float; only positions get the half-pixel offset. The sums are
  // 64-bit: a place far past the target's edge plus its size wrapped round to far before it, and
  // the quad then spread back across the whole target.
  const float left = static_cast<float>(x) - 0.5f;
  const float top = static_cast<float>(y) - 0.5f;
  const float right = static_cast<float>(static_cast<std::int64_t>(x) + nWidth) - 0.5f;
  const float bottom = static_cast<float>(static_cast<std::int64_t>(y) + nHeight) - 0.5f;
  lpV[0] = {left, top, 0.0f, 1.0f, dwDiffuse, uL, vT};
  lpV[1] = {left, bottom, 0.0f, 1.0f, dwDiffuse, uL, vB};
  lpV[2] = {right, top, 0.0f, 1.0f, dwDiffuse, uR, vT};
  lpV[3] = {right, bottom, 0.0f, 1.0f, dwDiffuse, uR, vB};
}
