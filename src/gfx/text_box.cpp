#include "gfx/text_box.h"

#include "data/system_data.h"
#include "gfx/game_fonts.h"
#include "gfx/dd_state.h"

void DrawTextBox(int x, int y, int first, int count, int cursor) {
  if (count <= 0) return;
  const int width = TextBoxCells(first, count, cursor) * 16;
  GameFonts[1].DrawBox(&SDBackBuffer, x, y, width, count * 16, TextBoxText(first, count, cursor).c_str(), 0);
}
