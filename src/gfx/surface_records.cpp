/*
 * One record per surface table row, with range-checked access by row.
 */
#include "gfx/surface_records.h"

DDSURFACEDATA SurfaceRecords[kSurfaceRowCount];

DDSURFACEDATA* SurfaceRow(int row) { return row >= 0 && row < kSurfaceRowCount ? &SurfaceRecords[row] : nullptr; }
