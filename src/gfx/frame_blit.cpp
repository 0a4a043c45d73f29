#include "gfx/frame_blit.h"

#include <algorithm>
#include <cstdint>

#include "core/trunc_to_int.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/fill_batch.h"

namespace {

// One side of a frame, cut to the span every target's pixels lie in, from 0 to the end of the
// range: the cut keeps each pixel the side paints on any target, and the cut side's place and
// size fit 32 bits however far off or thick the frame is, so no side wraps or is held back
// over the picture it surrounds.
void FillSide(DDSURFACEDATA* lpDst, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, DWORD colour) {
  const auto cut = [](std::int64_t v) { return SaturateToInt(std::max<std::int64_t>(v, 0)); };
  const int left = cut(x), top = cut(y);
  DDFillRect(lpDst, left, top, std::max(cut(x + w) - left, 0), std::max(cut(y + h) - top, 0), colour);
}

// The four sides inside the rectangle, in one fill batch; every sum of 32-bit places, sizes and
// thicknesses fits the 64 bits it is formed in.
void FillFrame(DDSURFACEDATA* lpDst, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t t,
               DWORD colour) {
  DDBeginFillBatch();
  FillSide(lpDst, x, y, w, t, colour);
  FillSide(lpDst, x, y + h - t, w, t, colour);
  FillSide(lpDst, x, y, t, h, colour);
  FillSide(lpDst, x + w - t, y, t, h, colour);
  DDFlushFillBatch();
}

}  // namespace

void DDFrameRect(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int t, int n) {
  FillFrame(lpDst, x, y, w, h, t, static_cast<DWORD>(n));
}

void DDBltFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int t, int n) {
  DDBlt(lpDst, x, y, w, h, lpSrc, 0, 0, DDBLT_OPAQUE);
  // The ring around the picture is reckoned whole, not held to the range first: a ring whose
  // size passes 32 bits, held there, would have its far sides start back over the picture.
  FillFrame(lpDst, std::int64_t{x} - t, std::int64_t{y} - t, w + std::int64_t{2} * t, h + std::int64_t{2} * t, t,
            static_cast<DWORD>(n));
}

void DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpStrip, int sx, int sy, int nFlags,
                  int nValue, int nMinDigits, int bCenter) {
  if (nValue < 0) nValue = 0;
  int digits[10];
  int count = 0;
  do {
    digits[count++] = nValue % 10;
    nValue /= 10;
  } while (nValue != 0 && count < 10);
  // A digit's width may be any size a caller passes: places are counted in 64 bits and held to
  // the range, so a digit far off the target stays off it instead of wrapping onto it.
  std::int64_t offset = 0;
  if (count < nMinDigits) {
    offset = std::int64_t{nMinDigits - count} * w;
    if (bCenter) offset /= 2;
  }
  for (int i = 0; i < count; ++i) {
    const int d = digits[count - 1 - i];
    DDBlt(lpDst, SaturateToInt(x + offset + std::int64_t{i} * w), y, w, h, lpStrip,
          SaturateToInt(sx + std::int64_t{d} * w), sy, nFlags);
  }
}
