#include "gfx/frame_blit.h"

#include <cstdint>

#include "core/trunc_to_int.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/fill_batch.h"

void DDFrameRect(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int t, int n) {
  DDBeginFillBatch();
  const auto colour = static_cast<DWORD>(n);
  // The far sides are placed in 64 bits and held to the range, as the ring's own sizes are.
  const int bottom = SaturateToInt(std::int64_t{y} + h - t);
  const int right = SaturateToInt(std::int64_t{x} + w - t);
  DDFillRect(lpDst, x, y, w, t, colour);
  DDFillRect(lpDst, x, bottom, w, t, colour);
  DDFillRect(lpDst, x, y, t, h, colour);
  DDFillRect(lpDst, right, y, t, h, colour);
  DDFlushFillBatch();
}

void DDBltFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int t, int n) {
  DDBlt(lpDst, x, y, w, h, lpSrc, 0, 0, DDBLT_OPAQUE);
  // The ring around the picture, placed and sized in 64 bits and held to the range: a far place
  // or a thick frame stays off the target on its own side instead of wrapping onto it.
  const auto held = [](std::int64_t v) { return SaturateToInt(v); };
  DDFrameRect(lpDst, held(std::int64_t{x} - t), held(std::int64_t{y} - t), held(w + std::int64_t{2} * t),
              held(h + std::int64_t{2} * t), t, n);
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
