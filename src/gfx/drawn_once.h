#pragma once

#include <cstdint>

struct DDSURFACEDATA;

// What an owner keeps of a surface it draws once and keeps showing (a menu page, a panel, a
// message window): the surface recovery count (DDRestoreCount) when it began drawing it.
class DrawnOnce {
 public:
  // The surface is being drawn now: its lost mark goes and the count is noted.
  void Begin(DDSURFACEDATA* sd);
  // Whether the surface must be drawn again: it was lost itself, or a recovery came after it
  // was drawn, so that what it took from the sheets lost meanwhile (the glyphs of its text) may
  // be missing.
  bool Stale(const DDSURFACEDATA& sd) const;

 private:
  std::uint32_t restore_ = 0;
};
