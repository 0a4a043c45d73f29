/*
 * Draws menu text boxes and the menu cursor onto the back buffer, and places 16-dot label lines
 * centred on a point.
 */
#include "gfx/text_box.h"

#include "core/strings.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/game_fonts.h"
#include "gfx/core_blit.h"
#include "gfx/dd_state.h"
#include "gfx/surface_records.h"

void DrawTextBox(int x, int y, int first, int count, int cursor) {
  if (count <= 0) return;
  // The box width is the cell count from TextBoxCells times 16 dots; the height is 16 dots per
  // line.
  const int width = TextBoxCells(first, count, cursor) * 16;
  GameFonts[1].DrawBox(&SDBackBuffer, x, y, width, count * 16, TextBoxText(first, count, cursor).c_str(), 0);
}

void DrawCursorCell(int x, int y, int size, int sx) {
  DDBlt(&SDBackBuffer, x, y, size, size, &SurfaceRecords[play_rows::kAccessory], sx, 0, DDBLT_KEYED);
}

namespace {

CentredLine CentredCharacters(int characters, int centre) {
  // Example: 5 characters centred on 320 give width 80 and a left edge of 280.
  const int width = 16 * characters;
  return {centre - width / 2, width};
}

}  // namespace

CentredLine CentredLabel(const std::string& label, int centre) { return CentredCharacters(StrCharCount(label), centre); }

CentredLine CentredLabelNumber(const std::string& label, int number, int centre) {
  return CentredCharacters(StrCharCount(label) + DigitCount(number), centre);
}
