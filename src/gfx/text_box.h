#pragma once

#include <string>

#include "gfx/surface_data.h"

// Interface texts first .. first + count - 1 of the project as one box of 16-dot lines with the
// menu font, at (x, y) on the back buffer, each line after a blank column for the menu cursor
// when `cursor` is set. Nothing for a count of 0.
void DrawTextBox(int x, int y, int first, int count, int cursor);

// The menu cursor: the accessory sheet's cell `size` dots square from (sx, 0), keyed, at (x, y) on
// the back buffer.
void DrawCursorCell(int x, int y, int size, int sx);

// A label in the 16-dot font, alone or with a number after it, as one line centred on x = centre.
struct CentredLine {
  int left = 0;
  int width = 0;
};
CentredLine CentredLabel(const std::string& label, int centre);
CentredLine CentredLabelNumber(const std::string& label, int number, int centre);
