/*
 * Draws the dialogs' CP932 text as outlined boxes: each box is 12 pixels high, 12 wide for a
 * double-byte character and 6 for a single byte, and spaces are left empty. A global pointer picks
 * the renderer that DialogText returns, falling back to the boxes object. DrawWithin squeezes an
 * over-wide text by scaling each character's place while the last character keeps its width.
 */
#include "input/dialogs/dialog_text.h"

#include <algorithm>

#include "core/sjis.h"
#include "input/dialogs/dialog_canvas.h"

namespace {

cDialogText g_boxes;
cDialogText* g_text = &g_boxes;

// Gives the start of the last character, or 0 for an empty text. It walks forward, because a
// double-byte character's second byte cannot be told apart from a character start when going back.
std::size_t LastCharStart(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += SjisCharWidth(text, pos)) last = pos;
  return last;
}

}  // namespace

int cDialogText::Measure(std::string_view text) const {
  int width = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = SjisCharWidth(text, pos);
    width += bytes == 2 ? 12 : 6;
    pos += bytes;
  }
  return width;
}

void cDialogText::DrawSpaced(DialogCanvas& canvas, int x, int y, std::string_view text, std::uint32_t argb, int num,
                             int den) const {
  int pen = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = SjisCharWidth(text, pos);
    const int width = bytes == 2 ? 12 : 6;
    // Each box is inset one pixel on every side, and its place is the pen position scaled by num /
    // den.
    if (text[pos] != ' ') canvas.Outline(DialogRect{x + pen * num / den + 1, y + 1, width - 2, Height() - 2}, argb);
    pen += width;
    pos += bytes;
  }
}

void cDialogText::DrawWithin(DialogCanvas& canvas, int x, int y, int width, std::string_view text,
                             std::uint32_t argb) const {
  const int measured = Measure(text);
  if (width <= 0 || measured <= width) {
    Draw(canvas, x, y, text, argb);
    return;
  }
  // The last character keeps its own width: only the places before it move in.
  const int last = measured - Measure(text.substr(LastCharStart(text)));
  DrawSpaced(canvas, x, y, text, argb, std::max(0, width - (measured - last)), std::max(1, last));
}

// The pointer is kept but not owned, so the renderer must outlive its use through DialogText.
void SetDialogText(cDialogText* text) { g_text = text != nullptr ? text : &g_boxes; }

const cDialogText& DialogText() { return *g_text; }
