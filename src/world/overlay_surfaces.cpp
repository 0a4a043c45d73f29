/*
 * Chooses surface rows for overlays by backend. The mark and work rows are set only under
 * DirectDraw with video stretching, and a shot may read the copy 18 rows on.
 */
#include "world/overlay_surfaces.h"

#include "core/system_ini.h"
#include "gfx/dd_state.h"
#include "gfx/surface_records.h"

OverlaySurfaces SelectOverlaySurfaces() {
  OverlaySurfaces s;
  const bool directDraw = DDBackend == 0;
  if (directDraw && SystemIni.DD_VideoStretch != 0) {
    s.markRow = play_rows::kMarkSheet;
    s.workRow = play_rows::kWork;
  }
  s.thirdRow = directDraw ? play_rows::kSecondWork : play_rows::kLargeSystemWork;
  return s;
}

namespace {

bool HasDirectDrawSurface(int row) {
  const DDSURFACEDATA* sd = SurfaceRow(row);
  return sd != nullptr && sd->lpDDraw != nullptr && sd->lpDDraw->lpSurface != nullptr;
}

}  // namespace

int ShotSurfaceIndex(int row, bool stretchedBySoftware) {
  if (DDBackend != 0) return row;
  // When stretched by software, the copy is read if it has a surface; otherwise the copy is read
  // only when the row itself lacks one.
  const bool useCopy = stretchedBySoftware ? HasDirectDrawSurface(row + 18) : !HasDirectDrawSurface(row);
  return useCopy ? row + 18 : row;
}
