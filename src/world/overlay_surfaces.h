#pragma once

// Surface-table rows the character drawing takes by backend: the overlay tiles chosen at play
// start, and a shot's row.
struct OverlaySurfaces {
  int markRow = 44;
  int workRow = 68;
  int thirdRow = 70;
};

OverlaySurfaces SelectOverlaySurfaces();

// The row to draw a shot from: with DirectDraw the system-memory copy 18 rows on stands in for
// a missing surface of the row, and a drawing the program stretches itself (scaled, with
// video stretching off) takes the copy whenever it exists.
int ShotSurfaceIndex(int row, bool stretchedBySoftware);
