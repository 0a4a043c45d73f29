#pragma once

#include "data/surface_defs.h"

// Surface-table rows the character drawing takes by backend: the overlay tiles chosen at play
// start, and a shot's row.
struct OverlaySurfaces {
  int markRow = play_rows::kMarkSheetCopy;
  int workRow = play_rows::kSecondWork;
  int thirdRow = play_rows::kLargeSystemWork;
};

OverlaySurfaces SelectOverlaySurfaces();

// The row to draw a shot from: with DirectDraw the system-memory copy 18 rows on stands in for
// a missing surface of the row, and a drawing the program stretches itself (scaled, with
// video stretching off) takes the copy whenever it exists.
int ShotSurfaceIndex(int row, bool stretchedBySoftware);
