#pragma once

#include <cstdint>

#include "gfx/back_pixel16.h"

// The lens's job, and its AVX2 path: the bent offsets built four at a time in doubles, then each
// row's pixels fetched eight at a time by gathers, with the pixels of the per-pixel rule. The
// baseline path is the caller's own loop.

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
};

// False, with nothing drawn, when the AVX2 path is not chosen or the figures do not fit its
// 32-bit lanes.
bool DrawLensAvx2(const LensJob& job);

// The lowest and highest |d| of the offsets d in [first, last]: the quadrant a table of bends
// must cover.
void OffsetMagnitudes(long long first, long long last, long long& low, long long& high);
