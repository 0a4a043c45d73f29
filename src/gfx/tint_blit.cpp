/*
 * Tints a rectangle of a source surface toward one palette colour, and lays a colour with opacity
 * over a whole surface. Under Direct3D, DDBltTint sends a render-target destination with a source
 * outside system memory to a textured quad blended with a texture factor. Any other pair gets a
 * software pass on locked surfaces. Under DirectDraw, each colour is halved toward the palette
 * colour once per level. The software passes build per-channel lookup tables once per call and
 * hand them to row kernels through DDWalkPixelPairs.
 */
#include "gfx/tint_blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "core/report_log.h"
#include "gfx/blend_table.h"
#include "gfx/clip_blt.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/pixel_pairs.h"
#include "gfx/quad_state.h"
#include "gfx/render_target.h"
#include "gfx/tint_kernels.h"
#include "gfx/texel_key.h"

namespace {

using platform::Succeeded;

struct LockedPair {
  LockedPair(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) : dst(lpDst), src(lpSrc) {}
  bool ok() const { return dst.m_lpBits != nullptr && src.m_lpBits != nullptr; }
  cSurfaceLock dst;
  cSurfaceLock src;
};

// Per channel, the tinted value of every source value: the float weights are applied once per
// call, so the pixel loops only look values up.
struct TintTables {
  std::array<std::array<std::uint32_t, 256>, 3> out{};
};

void TintQuad(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
              const PALETTEENTRY& p, int nLevel) {
  DTTEXTUREDATA& src = *lpSrc->lpDT;
  // Each failure before the draw returns with nothing drawn; the quad goes into the source
  // record's own four-vertex buffer with an opaque white diffuse.
  if (src.lpVB == nullptr) return;
  DTVERTEX* v = nullptr;
  if (!Succeeded(src.lpVB->Lock(0, 4, v))) return;
  DDWriteSpriteQuad(v, lpSrc, x, y, w, h, sx, sy, sw, sh, 0xFFFFFFFFu);
  src.lpVB->Unlock();
  if (!DDBeginScene() || !DDSetRenderTarget(0, lpDst)) return;
  static constexpr int kWeights[5] = {0, 128, 80, 48, 16};
  // Levels outside 1..4 give a factor alpha of 0; the factor packs that weight in the top byte
  // above red, green and blue.
  const D3DCOLOR weight = nLevel >= 1 && nLevel <= 4 ? static_cast<D3DCOLOR>(kWeights[nLevel]) : 0;
  lpDevice->SetTextureFactor(weight << 24 | D3DCOLOR{p.peRed} << 16 | D3DCOLOR{p.peGreen} << 8 | p.peBlue);
  platform::StageState stage;
  // The colour stage combines texture (arg 1) and factor colour (arg 2) with the factor-alpha
  // blend, while alpha comes from the texture alone.
  stage.colorOp = platform::TextureOp::BlendFactorAlpha;
  stage.colorArg1 = platform::TextureArg::Texture;
  stage.colorArg2 = platform::TextureArg::TFactor;
  stage.alphaOp = platform::TextureOp::SelectArg1;
  stage.alphaArg1 = platform::TextureArg::Texture;
  lpDevice->SetStageState(stage);
  lpDevice->SetTexture(src.lpTexture);
  lpDevice->SetStreamSource(src.lpVB);
  lpDevice->DrawPrimitive(0, 2);
  DDSetRenderTarget(0, lpDTCon->lpRestRT);
}

void TintSoftwareD3D(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                     bool mirrored, bool keyed, const PALETTEENTRY& p, int nLevel) {
  const bool toBack = DDIsFullScreenBackBuffer(lpDst) != 0;
  LockedPair l(lpDst, lpSrc);
  if (!l.ok()) return;
  static constexpr int kWeights[5] = {0, 128, 64, 32, 16};
  const int weight = nLevel >= 1 && nLevel <= 4 ? kWeights[nLevel] : 0;
  // a is weight / 255, so level 2 gives 64 / 255 ≈ 0.251; each channel becomes s·a + tint·(1 − a),
  // and rest holds the second term.
  const float a = static_cast<float>(weight) * 0.003921569f;
  const DDPixelLayout& f = DDPixelFormat;
  // 32-bit channels span 0..255, while 16-bit ones run to the pixel format's maximum for each
  // field; the tint is converted into that range.
  const int masks[3] = {DDBpp == 32 ? 255 : f.nRedMax, DDBpp == 32 ? 255 : f.nGreenMax, DDBpp == 32 ? 255 : f.nBlueMax};
  const int tint[3] = {static_cast<int>(platform::ComponentToField(p.peRed, masks[0])),
                       static_cast<int>(platform::ComponentToField(p.peGreen, masks[1])),
                       static_cast<int>(platform::ComponentToField(p.peBlue, masks[2]))};
  float rest[3];
  for (int c = 0; c < 3; ++c) rest[c] = static_cast<float>(tint[c]) * (1.0f - a);
  if (DDBpp == 32) {
    const TintWeights weights{nLevel == 1, a, {rest[0], rest[1], rest[2]}, {tint[0], tint[1], tint[2]}};
    DDWalkPixelPairs<DWORD>(l.dst, l.src, x, y, w, h, sx, sy, mirrored,
                            [&](DWORD* d, const DWORD* s, int n) { TintRow32Weighted(d, s, n, weights, keyed); });
  } else if (DDBpp == 16) {
    TintTables t;
    for (int c = 0; c < 3; ++c) {
      for (int s = 0; s < 256; ++s) {
        // Level 1 takes the exact average (s + tint) >> 1; other levels truncate the weighted sum,
        // so s = 200 and tint = 0 at level 2 give 50.
        t.out[c][s] = nLevel == 1 ? static_cast<std::uint32_t>((s + tint[c]) >> 1)
                                  : static_cast<std::uint32_t>(std::trunc(static_cast<float>(s) * a + rest[c]));
      }
    }
    const DDPixelLayout& b = DDBackPixelFormat;
    const int shifts[3] = {f.nRedShift, f.nGreenShift, f.nBlueShift};
    FieldMap16 map{};
    for (int c = 0; c < 3; ++c) {
      map.shift[c] = shifts[c];
      map.mask[c] = static_cast<unsigned>(masks[c]);
    }
    for (unsigned v = 0; v < 64; ++v) {
      if (toBack) {
        // In the back-buffer layout the green field is written at twice the computed value (the
        // unhalved sum at level 1), while red and blue go in as computed.
        const unsigned green = nLevel == 1 ? v + static_cast<unsigned>(tint[1]) : 2 * t.out[1][v];
        map.word[0][v] = static_cast<WORD>(t.out[0][v] << b.nRedShift);
        map.word[1][v] = static_cast<WORD>(green << b.nGreenShift);
        map.word[2][v] = static_cast<WORD>(t.out[2][v] << b.nBlueShift);
      } else {
        for (int c = 0; c < 3; ++c) {
          map.word[c][v] = static_cast<WORD>((t.out[c][v] & static_cast<unsigned>(masks[c])) << shifts[c]);
        }
      }
    }
    // Outside the back buffer, the alpha field's lowest bit is set when the format's alpha maximum
    // is odd, as a one-bit alpha is.
    map.constant = toBack ? WORD{0} : static_cast<WORD>((static_cast<unsigned>(f.nAlphaMax) & 1) << f.nAlphaShift);
    // Keying tests the same shown bits as TexelAbsent16: a pixel with both bits clear is skipped.
    map.keyMask = kShownBits16;
    map.keyValue = 0;
    const FieldMapRows16 rows(map);
    DDWalkPixelPairs<WORD>(l.dst, l.src, x, y, w, h, sx, sy, mirrored,
                           [&](WORD* d, const WORD* s, int n) { rows.Map(d, s, n, keyed); });
  }
}

// Iterates a map of 256 values n times (by squaring, so any count is cheap).
std::array<BYTE, 256> Iterate(const std::array<BYTE, 256>& step, int n) {
  std::array<BYTE, 256> result;
  for (int v = 0; v < 256; ++v) result[static_cast<std::size_t>(v)] = static_cast<BYTE>(v);
  std::array<BYTE, 256> power = step;
  // Powers of one map commute, so the order they are applied in does not matter. For n = 5, result
  // takes step, power becomes step² and then step⁴, which result then takes, giving step⁵ in three
  // rounds; n = 0 leaves the identity.
  while (n > 0) {
    if (n & 1) {
      for (BYTE& v : result) v = power[v];
    }
    std::array<BYTE, 256> squared;
    for (int v = 0; v < 256; ++v) squared[static_cast<std::size_t>(v)] = power[power[static_cast<std::size_t>(v)]];
    power = squared;
    n >>= 1;
  }
  return result;
}

bool TintSoftwareDD(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, bool keyed,
                    const PALETTEENTRY& p, int ci, int nLevel) {
  LockedPair l(lpDst, lpSrc);
  if (!l.ok()) return false;
  // Negative levels count as zero steps, which at 8 bits copies non-key pixels unchanged.
  const int steps = std::max(nLevel, 0);
  if (DDBpp == 8) {
    std::array<BYTE, 256> step;
    // One step maps index v to blend-table entry v * 256 + ci; Iterate composes that step `steps`
    // times.
    for (int v = 0; v < 256; ++v) step[static_cast<std::size_t>(v)] = DDBlendTable[v * 256 + ci];
    const std::array<BYTE, 256> map = Iterate(step, steps);
    const auto key = static_cast<BYTE>(DDTransmitKey);
    DDWalkPixelPairs<BYTE>(l.dst, l.src, x, y, w, h, sx, sy, false, [&](BYTE* d, const BYTE* s, int n) {
      // A keyed source pixel equal to the transmit key leaves the destination pixel as it was.
      for (int i = 0; i < n; ++i) d[i] = keyed && s[i] == key ? d[i] : map[s[i]];
    });
    return true;
  }
  if (DDBpp == 16) {
    const DDPixelLayout& f = DDPixelFormat;
    const int shifts[3] = {f.nRedShift, f.nGreenShift, f.nBlueShift};
    const int masks[3] = {std::max(f.nRedMax, 1), std::max(f.nGreenMax, 1), std::max(f.nBlueMax, 1)};
    const int pal[3] = {p.peRed, p.peGreen, p.peBlue};
    FieldMap16 map{};
    for (int c = 0; c < 3; ++c) {
      map.shift[c] = shifts[c];
      map.mask[c] = static_cast<unsigned>(masks[c]);
      const int tint = platform::FieldToComponent(static_cast<std::uint32_t>(pal[c]), masks[c]);
      // Each field value is widened to a component, moved toward the tint by HalveToward over
      // `steps` rounds, and narrowed back into its field.
      for (int v = 0; v <= masks[c] && v < 64; ++v) {
        const int widened = platform::FieldToComponent(static_cast<std::uint32_t>(v), masks[c]);
        const int halved = HalveToward(widened, tint, steps);
        map.word[c][v] = static_cast<WORD>(platform::ComponentToField(halved, masks[c]) << shifts[c]);
      }
    }
    // Here keying compares the whole 16-bit pixel with the transmit key.
    map.keyMask = 0xFFFF;
    map.keyValue = static_cast<WORD>(DDTransmitKey);
    const FieldMapRows16 rows(map);
    DDWalkPixelPairs<WORD>(l.dst, l.src, x, y, w, h, sx, sy, false,
                           [&](WORD* d, const WORD* s, int n) { rows.Map(d, s, n, keyed); });
  } else if (DDBpp == 32) {
    const TintHalving halving{steps, {p.peRed, p.peGreen, p.peBlue}};
    DDWalkPixelPairs<DWORD>(l.dst, l.src, x, y, w, h, sx, sy, false, [&](DWORD* d, const DWORD* s, int n) {
      TintRow32Halving(d, s, n, halving, DDTransmitKey, keyed);
    });
  }
  // Depths other than 8, 16 and 32 draw nothing but still report success.
  return true;
}

// The quad drawn by a record without a texture of its own (the device back buffer) onto
// itself. Such a record samples as opaque white, so the quad's colour is the diffuse colour and
// its opacity the diffuse alpha: the picture is mixed toward the colour, exactly as the tint
// does while a screen effect runs (the colour filled into a texture and laid over the picture),
// so one tint looks the same either way. Every pixel is read before it is written.
void ChangeColourInPlace(DDSURFACEDATA* lpSD, int nAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue) {
  cSurfaceLock lock(lpSD);
  if (lock.m_lpBits == nullptr || lock.m_lpSD->lpDT == nullptr || lock.m_lpSD->lpDT->lpSurface == nullptr) return;
  const platform::PixelFormat format = lock.m_lpSD->lpDT->lpSurface->Format();
  // a is the overlay's opacity: nAlpha 0 replaces each colour channel with the colour, and 255
  // leaves the pixel as it was; the alpha byte is always kept.
  const std::uint32_t a = 255u - static_cast<std::uint32_t>(nAlpha);
  const std::uint32_t colour[3] = {bRed, bGreen, bBlue};
  // Rounds to nearest: colour 255 over 0 at a = 128 gives (32640 + 127) / 255 = 128.
  auto div255 = [](std::uint32_t v) { return (v + 127) / 255; };
  for (int y = 0; y < lock.m_lpSD->nHeight; ++y) {
    for (int x = 0; x < lock.m_lpSD->nWidth; ++x) {
      BYTE* p = lock.m_lpBits + (static_cast<std::ptrdiff_t>(y) * lock.m_nPitch + x) * lock.m_nBytes;
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, p, static_cast<std::size_t>(lock.m_nBytes));
      const std::uint32_t argb = platform::UnpackArgb(pixel, format);
      std::uint32_t out = 0xFF000000u & argb;
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const std::uint32_t d = (argb >> shift) & 0xFF;
        out |= div255(colour[c] * a + d * (255 - a)) << shift;
      }
      const std::uint32_t packed = platform::PackArgbNearest(out, format);
      std::memcpy(p, &packed, static_cast<std::size_t>(lock.m_nBytes));
    }
  }
}

}  // namespace

bool DDBltTint(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags,
               const PALETTEENTRY* lpPalette, const BYTE* /*lpTable*/, int nColorIndex, int nLevel) {
  // A missing surface or palette returns true with nothing drawn.
  if (lpDst == nullptr || lpSrc == nullptr || lpPalette == nullptr) return true;
  const int ci = nColorIndex & 0xFF;
  const PALETTEENTRY p = lpPalette[ci];
  const bool keyed = nFlags == 1;
  if (lpDTCon != nullptr) {
    if (nLevel <= 0) return true;
    int sw = w, sh = h;
    // sw and sh start as the target size and DDMirrorCellRect may adjust them; a negative sw then
    // marks a mirrored copy for the software path.
    DDMirrorCellRect(lpSrc, &sx, &sy, &sw, &sh);
    DDResolveAlias(&lpDst);
    DDResolveAlias(&lpSrc);
    DDRedirectBackBuffer(&lpDst);
    DDRedirectBackBuffer(&lpSrc);
    if (lpDst->lpDT == nullptr || lpSrc->lpDT == nullptr) return true;
    // The quad path needs a render-target destination and a source outside system memory; any
    // other pair is tinted on locked surfaces.
    if (lpDst->lpDT->bRenderTarget && lpSrc->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM) {
      TintQuad(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, p, nLevel);
    } else {
      TintSoftwareD3D(lpDst, x, y, w, h, lpSrc, sx, sy, sw < 0, keyed, p, nLevel);
    }
    return true;
  }
  // Under DirectDraw a level of 0 draws nothing; the result is false only when a surface cannot be
  // locked.
  if (DDCtx == nullptr || nLevel == 0) return true;
  return TintSoftwareDD(lpDst, x, y, w, h, lpSrc, sx, sy, keyed, p, ci, nLevel);
}

// x, y, w and h are ignored: the quad always covers the whole destination, and every path returns
// 1, drawn or not.
int DDBltChangeColor(DDSURFACEDATA* lpDst, int /*x*/, int /*y*/, int /*w*/, int /*h*/, DDSURFACEDATA* lpSrc,
                     int nAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue) {
  if (lpDTCon == nullptr) {
    // The logged text says this call is not supported under DirectDraw.
    ErrLogf("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE "
            "bRed,BYTE bGreen,BYTE bBlue) は未対応");
    return 1;
  }
  if (lpDst == nullptr || lpSrc == nullptr) return 1;
  nAlpha = std::clamp(nAlpha, 0, 255);
  DDResolveAlias(&lpDst);
  DDResolveAlias(&lpSrc);
  DDRedirectBackBuffer(&lpDst);
  DDRedirectBackBuffer(&lpSrc);
  if (lpSrc->lpDT == nullptr) return 1;
  if (lpSrc == lpDst && lpSrc->lpDT->lpTexture == nullptr) {
    ChangeColourInPlace(lpDst, nAlpha, bRed, bGreen, bBlue);
    return 1;
  }
  if (lpSrc->lpDT->lpVB == nullptr) return 1;
  // Texture coordinates W / TW and H / TH map source texels one to one onto destination pixels;
  // texture sizes below 1 are raised to 1 to keep the divisions finite.
  const float W = static_cast<float>(lpDst->nWidth), H = static_cast<float>(lpDst->nHeight);
  const float TW = static_cast<float>(std::max(lpSrc->nTexWidth, 1)), TH = static_cast<float>(std::max(lpSrc->nTexHeight, 1));
  // After clamping, the diffuse alpha is 255 − nAlpha: 255 for nAlpha 0 and 0 for nAlpha 255. The
  // stage modulates the texture by this colour.
  const D3DCOLOR diffuse = static_cast<D3DCOLOR>(255 - nAlpha) << 24 | D3DCOLOR{bRed} << 16 | D3DCOLOR{bGreen} << 8 | bBlue;
  const DTVERTEX quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, diffuse, 0.0f, 0.0f},
                            {-0.5f, H - 0.5f, 0.0f, 1.0f, diffuse, 0.0f, H / TH},
                            {W - 0.5f, -0.5f, 0.0f, 1.0f, diffuse, W / TW, 0.0f},
                            {W - 0.5f, H - 0.5f, 0.0f, 1.0f, diffuse, W / TW, H / TH}};
  DTVERTEX* v = nullptr;
  if (!Succeeded(lpSrc->lpDT->lpVB->Lock(0, 4, v))) return 1;
  std::copy(std::begin(quad), std::end(quad), v);
  lpSrc->lpDT->lpVB->Unlock();
  if (!DDBeginScene() || !DDSetRenderTarget(0, lpDst)) return 1;
  DDSetQuadStage(D3DTOP_MODULATE, D3DTOP_MODULATE, lpSrc);
  lpDevice->SetStreamSource(lpSrc->lpDT->lpVB);
  lpDevice->DrawPrimitive(0, 2);
  DDSetRenderTarget(0, lpDTCon->lpRestRT);
  return 1;
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue) {
  // The destination is its own source, so a textureless record takes the in-place mix.
  return DDBltChangeColor(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}
