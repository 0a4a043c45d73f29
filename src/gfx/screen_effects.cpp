#include "gfx/screen_effects.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/trunc_to_int.h"
#include "gfx/core_blit.h"
#include "gfx/sprite_batch.h"

void DDWaveBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nCycles, double dAmplitude, int nPhase, int nBand,
               DDSURFACEDATA* lpSrc, int sx, int sy, int nFlags, int bVertical) {
  if (nBand <= 0 || lpDst == nullptr) return;
  const int size = bVertical ? w : h;
  if (size <= 0) return;
  // Slices start at their own column (row), whatever their offset: those past the target's far
  // edge are not walked. The angle is accumulated slice by slice as a double.
  const long long origin = bVertical ? x : y;
  const long long extent = bVertical ? lpDst->nWidth : lpDst->nHeight;
  const double step = 360.0 / size * nBand;
  double angle = nPhase;
  DDBeginBatch(0);
  for (long long c = 0; c < size; c += nBand) {
    angle += step;
    if (origin + c >= extent) break;
    const int part = static_cast<int>(std::min<long long>(nBand, size - c));
    if (origin + c + part <= 0) continue;
    const double radians = angle * nCycles * std::numbers::pi / 180.0;
    const int offset = TruncToInt(dAmplitude * std::sin(radians));  // an amplitude may pass the int range
    const int at = static_cast<int>(c);
    // A slice moved past the range stays on its side, off the target, rather than wrapping onto it.
    const auto moved = [offset](int place) { return SaturateToInt(std::int64_t{place} + offset); };
    if (bVertical) {
      DDBlt(lpDst, x + at, moved(y), part, h, lpSrc, sx + at, sy, nFlags);
    } else {
      DDBlt(lpDst, moved(x), y + at, w, part, lpSrc, sx, sy + at, nFlags);
    }
  }
  DDFlushBatch();
}

void DDInterlaceBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nBand, int nShift, DDSURFACEDATA* lpSrc,
                    int sx, int sy, int nFlags, int bVertical) {
  if (nBand == 0) {
    DDBlt(lpDst, x, y, w, h, lpSrc, sx, sy, nFlags);
    return;
  }
  if (nBand < 0 || lpDst == nullptr) return;
  const int size = bVertical ? w : h;
  const long long bands = size / nBand;
  // Only the bands that meet the target's columns (rows) are walked.
  const long long origin = bVertical ? x : y;
  const long long extent = bVertical ? lpDst->nWidth : lpDst->nHeight;
  const long long before = -origin - nBand;  // a band at or before this start ends left of the target
  const long long first = before < 0 ? 0 : before / nBand + 1;
  DDBeginBatch(0);
  for (int parity : {1, 0}) {
    for (long long i = first + ((first % 2) != parity ? 1 : 0); i < bands; i += 2) {
      const long long at = i * nBand;
      if (origin + at >= extent) break;
      // The shifted place is summed in 64 bits and held to the range: a place the shift takes
      // past either end keeps the band off the target on that side, where a wrapped one came
      // back onto it from the other.
      const std::int64_t shift = parity == 0 ? std::int64_t{nShift} : -std::int64_t{nShift};
      const int a = static_cast<int>(at);
      if (bVertical) {
        DDBlt(lpDst, x + a, SaturateToInt(y + shift), nBand, h, lpSrc, sx + a, sy, nFlags);
      } else {
        DDBlt(lpDst, SaturateToInt(x + shift), y + a, w, nBand, lpSrc, sx, sy + a, nFlags);
      }
    }
  }
  DDFlushBatch();
}

void DDFlipBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrcA, int sxA, int syA,
               DDSURFACEDATA* lpSrcB, int sxB, int syB, int sw, int sh, int nFlags, int nCounter, int nMode) {
  if (nMode != 0 && nMode != 1) return;
  const int s = nMode == 0 ? w : h;
  if (s < 2) return;
  // In 64 bits: a counter near either end of the range passes it once the half turn is added,
  // or once its quotient is multiplied back. The inset v is below u, so the card stays inside
  // its own width.
  const std::int64_t u = s >> 1;
  const std::int64_t c = nCounter;
  // Floor division and a non-negative remainder, so a negative counter turns the card back.
  auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); };
  const std::int64_t q = floorDiv(c, u);
  const std::int64_t r = c - q * u;
  const int v = static_cast<int>((q % 2 == 0) ? r : u - r - 1);
  const bool faceB = (floorDiv(c + u, s) % 2) != 0;
  DDSURFACEDATA* src = faceB ? lpSrcB : lpSrcA;
  const int fx = faceB ? sxB : sxA;
  const int fy = faceB ? syB : syA;
  if (nMode == 0) {
    DDBltStretch(lpDst, SaturateToInt(std::int64_t{x} + v), y, w - 2 * v, h, src, fx, fy, sw, sh, nFlags);
  } else {
    DDBltStretch(lpDst, x, SaturateToInt(std::int64_t{y} + v), w, h - 2 * v, src, fx, fy, sw, sh, nFlags);
  }
}

void DDSplitBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nGap,
                int nFlags) {
  const int hw = w >> 1, hh = h >> 1;
  // The quarters' places are summed in 64 bits and held to the range: a place the gap takes past
  // either end keeps its quarter off the target on that side, where a wrapped one came back onto
  // it from the other.
  const int left = SaturateToInt(std::int64_t{x} - nGap);
  const int right = SaturateToInt(std::int64_t{x} + hw + nGap);
  const int top = SaturateToInt(std::int64_t{y} - nGap);
  const int bottom = SaturateToInt(std::int64_t{y} + hh + nGap);
  DDBeginBatch(0);
  DDBlt(lpDst, left, top, hw, hh, lpSrc, sx, sy, nFlags);
  DDBlt(lpDst, right, top, hw, hh, lpSrc, sx + hw, sy, nFlags);
  DDBlt(lpDst, left, bottom, hw, hh, lpSrc, sx, sy + hh, nFlags);
  DDBlt(lpDst, right, bottom, hw, hh, lpSrc, sx + hw, sy + hh, nFlags);
  DDFlushBatch();
}
