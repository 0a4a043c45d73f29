#include "gfx/quad_state.h"

#include <cstdint>

#include "core/trunc_to_int.h"
#include "gfx/dd_state.h"
#include "gfx/render_target.h"

void DDWriteSpriteQuad(DTVERTEX* lpV, DDSURFACEDATA* lpSrc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                       D3DCOLOR dwDiffuse) {
  const float tw = static_cast<float>(lpSrc->nTexWidth > 0 ? lpSrc->nTexWidth : 1);
  const float th = static_cast<float>(lpSrc->nTexHeight > 0 ? lpSrc->nTexHeight : 1);
  DDQuadVertices(lpV, x, y, w, h, dwDiffuse, static_cast<float>(sx) / tw, static_cast<float>(sy) / th,
                 static_cast<float>(std::int64_t{sx} + sw) / tw, static_cast<float>(std::int64_t{sy} + sh) / th);
}

void DDSetQuadStage(D3DTEXTUREOP nColorOp, D3DTEXTUREOP nAlphaOp, DDSURFACEDATA* lpSrc) {
  platform::StageState stage;
  stage.colorOp = static_cast<platform::TextureOp>(nColorOp);
  stage.colorArg1 = platform::TextureArg::Texture;
  stage.colorArg2 = platform::TextureArg::Diffuse;
  stage.alphaOp = static_cast<platform::TextureOp>(nAlphaOp);
  stage.alphaArg1 = platform::TextureArg::Texture;
  stage.alphaArg2 = platform::TextureArg::Diffuse;
  lpDevice->SetStageState(stage);
  // Both arms name a pointer that exists: a null arm would make a temporary copy of the
  // texture's pointer, two atomic count changes on every blit.
  static const std::shared_ptr<platform::Texture> kNoTexture;
  lpDevice->SetTexture(lpSrc->lpDT != nullptr ? lpSrc->lpDT->lpTexture : kNoTexture);
}

bool DDKeyClears(const DDSURFACEDATA* lpSrc, int nFlags) {
  return nFlags == 0 && lpSrc->lpDT != nullptr && lpSrc->lpDT->bColorKey && (DDBpp == 32 || DDBpp == 16);
}

void DDKeyClear(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nFlags, int x, int y, int w, int h) {
  if (!DDKeyClears(lpSrc, nFlags)) return;
  // The device takes a 32-bit colour and packs it into the target's own format, so the key is
  // given as the colour the target's key pixels hold, at either depth.
  const D3DCOLOR key = lpDst == &SDBackBuffer ? lpDTCon->dwBackKey : lpDTCon->dwTexClear;
  // The far edges are summed in 64 bits and held to the range, which a place far past the target
  // plus its size passes; held, the rectangle stays off the target. The quad's own edges are
  // not held but widened to 64 bits, as they go on to float.
  const platform::PixelRect rect{x, y, SaturateToInt(std::int64_t{x} + w), SaturateToInt(std::int64_t{y} + h)};
  lpDevice->Clear(&rect, 1, key);
}
