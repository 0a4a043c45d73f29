#pragma once

#include <cstdint>

#include "gfx/back_pixel16.h"

// The lens's job, and its row loops over a table of bent offsets (gfx/lens_bends.h): on the AVX2
// path each row's pixels fetched eight at a time by gathers, with the pixels of the per-pixel
// rule.

// How a lens pixel is taken: DirectDraw's colour key; 32-bit textures' alpha (invisible texels
// write nothing, or clear when asked); 16-bit textures' alpha bits, onto a texture or, widened
// to the back buffer's fields, onto the full-screen back buffer.
enum class LensKind { Keyed, AlphaTexels, AlphaBit, AlphaBitToBack };

struct LensJob {
  LensKind kind = LensKind::Keyed;
  int bytes = 4;  // of a pixel: 1, 2 or 4
  std::uint8_t* dst = nullptr;
  const std::uint8_t* src = nullptr;
  long long dstPitch = 0, srcPitch = 0;  // pixels
  long long dstW = 0, dstH = 0, srcW = 0, srcH = 0;
  long long cx = 0, cy = 0, scx = 0, scy = 0;
  long long r = 0, k = 0, r2 = 0, R2 = 0;
  // Offsets whose target pixel lies on the target only: nothing else is ever written.
  long long dxFirst = 0, dxLast = 0, dyFirst = 0, dyLast = 0;
  std::uint32_t key = 0;
  bool keyed = false;  // the alpha-bit kinds leave out texels without their alpha bits
  bool clear = false;  // 32-bit alpha: 0 wherever nothing is shown
  cBackPixel16 toBack{};
  const cBackBytes16* toBackBytes = nullptr;  // the same move by bytes, for AlphaBitToBack
};

struct LensBends;

// The rows of the disc (and, with clear, the square around it) drawn from the bends, on the AVX2
// path when platform::Avx2Kernels chooses it, else on the baseline one, with the same pixels.
void DrawLens(const LensJob& lens, const LensBends& bends);
