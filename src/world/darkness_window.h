#pragma once

#include <cstdint>

#include "gfx/surface_data.h"

// The hero's darkness as the screen shows it. The whole picture (dark, the light's hole at its
// centre, and a screen plus the light's radius of room on every side) is only ever seen through
// a 640 x 480 window, and everything outside the light is plain darkness: so only that window
// is kept, drawn row by row from the light's own shape whenever the light moves on the screen.
// The light is exact to the pixel whatever its radius, at a fixed 640 x 480 surface.

// The light's hole: a disc (the disc DDBltCircle draws) or a square, of `radius` dots.
struct LightShape {
  int radius = 0;
  bool disc = true;
  // The fill that makes a disc's pixels light: the fixed transparent colour when the project
  // names one, else colour 0; the square is always colour 0.
  bool fixedKey = false;
  DWORD keyColour = 0;
};

// The columns [from, to) that row i (from the light's centre row) of the light covers, from
// its centre column; empty outside the light.
struct LitSpan {
  int from = 0;
  int to = 0;
};
LitSpan LitSpanOfRow(const LightShape& shape, std::int64_t i);

class DarknessWindow {
 public:
  // The window's size: the screen's, which is all of the picture ever seen.
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // The surface and the light a new darkness is drawn with; the window is drawn at its next show.
  void Reset(DDSURFACEDATA* surface, const LightShape& shape);
  // Lays the darkness over the target with the light's centre at (cx, cy) on the screen.
  void Show(DDSURFACEDATA* target, int cx, int cy);
  const LightShape& Shape() const { return shape_; }

 private:
  void Draw(int cx, int cy);
  void FillLight(int x, int y, int width, int height);

  DDSURFACEDATA* surface_ = nullptr;
  LightShape shape_;
  bool drawn_ = false;
  int drawnX_ = 0;
  int drawnY_ = 0;
};
