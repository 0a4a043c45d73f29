#include "gfx/drawn_once.h"

#include "gfx/dd_present.h"
#include "gfx/surface_data.h"

// The count is taken before the drawing: a recovery that comes while it runs leaves the surface
// stale.
void DrawnOnce::Begin(DDSURFACEDATA* sd) {
  restore_ = DDRestoreCount();
  if (sd != nullptr) sd->bLost = 0;
}

bool DrawnOnce::Stale(const DDSURFACEDATA& sd) const { return sd.bLost != 0 || restore_ != DDRestoreCount(); }
