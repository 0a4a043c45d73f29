#pragma once

#include "gfx/dd_types.h"

// The lens on a 32-bit target with AVX2: its bent offsets built four at a time in doubles,
// then each row's pixels fetched eight at a time by gathers, with the pixels of the per-pixel
// rule. The baseline path is the caller's own loop.
struct Lens32 {
  DWORD* dst = nullptr;
  const DWORD* src = nullptr;
  long long dstPitch = 0, srcPitch = 0;  // pixels
  long long srcW = 0, srcH = 0;
  long long cx = 0, cy = 0, scx = 0, scy = 0;
  long long r = 0, k = 0, r2 = 0, R2 = 0;
  // Offsets whose target pixel lies on the target.
  long long dxFirst = 0, dxLast = 0, dyFirst = 0, dyLast = 0;
  // DirectDraw's rule: every shown source pixel but the key. Otherwise Direct3D's: pixels of
  // alpha 0 are not shown, and `clear` writes 0 wherever nothing is shown.
  bool keyed = true, clear = false;
  DWORD key = 0;
};

// False, with nothing drawn, when the AVX2 path is not chosen or the figures do not fit its
// 32-bit lanes.
bool DrawLens32Avx2(const Lens32& lens);

// The lowest and highest |d| of the offsets d in [first, last]: the quadrant a table of bends
// must cover.
void OffsetMagnitudes(long long first, long long last, long long& low, long long& high);
