#pragma once

#include <cstdint>

#include "gfx/surface_data.h"

// Clipping of a blit's two rectangles, and the mirrored cells of alias records.

// One axis of the 1:1 clip. A source span that starts before the source is cut there while the
// destination stays where it was asked to be: stored games were made with this behaviour.
// The ends are reckoned in 64 bits: a place near the end of the range (a record's offset can
// put one there) plus its extent passes it, and a wrapped end would claim a span to copy.
inline void DDClipSpan(int* pos, int* len, int* spos, int sourceSize, int targetSize) {
  std::int64_t first = *spos > 0 ? *spos : 0;
  const std::int64_t end = std::int64_t{*spos} + *len;
  std::int64_t last = end < sourceSize ? end : sourceSize;
  std::int64_t at = *pos;
  if (at < 0) {
    first -= at;
    at = 0;
  }
  if (at + (last - first) > targetSize) last = first + targetSize - at;
  *pos = static_cast<int>(at);
  // Whatever is left to copy lies inside the source; a start past the range copies nothing.
  *spos = static_cast<int>(first < INT32_MAX ? first : INT32_MAX);
  *len = static_cast<int>(last - first > INT32_MIN ? last - first : INT32_MIN);
}

// The 1:1 case of DDClipBlt (source size = target size), inline because a stage's tiles are
// clipped hundreds of times a frame; true when something remains to draw.
inline bool DDClipBltUnstretched(const DDSURFACEDATA* lpDst, int* x, int* y, int* w, int* h,
                                 const DDSURFACEDATA* lpSrc, int* sx, int* sy) {
  if (*w <= 0 || *h <= 0) return false;
  DDClipSpan(x, w, sx, lpSrc->nWidth, lpDst->nWidth);
  DDClipSpan(y, h, sy, lpSrc->nHeight, lpDst->nHeight);
  return *w > 0 && *h > 0;
}

// Cuts the rectangles to what lies inside both records; 1 when something remains to draw.
int DDClipBlt(DDSURFACEDATA* lpDst, int* x, int* y, int* w, int* h, DDSURFACEDATA* lpSrc, int* sx, int* sy, int* sw,
              int* sh);
// Turns a source rectangle of a record with mirror cells into the mirrored rectangle of the
// alias source's texture (Direct3D; records without an alias source are left alone).
void DDMirrorCellRect(DDSURFACEDATA* lpSrc, int* sx, int* sy, int* sw, int* sh);
