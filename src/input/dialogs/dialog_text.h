#pragma once

#include <cstdint>
#include <string_view>

class DialogCanvas;

// How the dialogs write their CP932 texts: the fonts fill this in; until then each character
// is an outlined box of its width, so that layouts and captures can be checked already.
class cDialogText {
 public:
  virtual ~cDialogText() = default;
  virtual int Height() const { return 12; }
  virtual int Measure(std::string_view text) const;
  void Draw(DialogCanvas& canvas, int x, int y, std::string_view text, std::uint32_t argb) const {
    DrawSpaced(canvas, x, y, text, argb, 1, 1);
  }
  // As Draw, with the characters set closer together when the text is wider than `width`: the
  // dialog face here is wider than the one the dialogs were laid out for, and a control's
  // text stays inside its frame.
  void DrawWithin(DialogCanvas& canvas, int x, int y, int width, std::string_view text, std::uint32_t argb) const;

 protected:
  // Each character at its place from the start times num / den.
  virtual void DrawSpaced(DialogCanvas& canvas, int x, int y, std::string_view text, std::uint32_t argb, int num,
                          int den) const;
};

// nullptr puts the boxes back.
void SetDialogText(cDialogText* text);
const cDialogText& DialogText();
