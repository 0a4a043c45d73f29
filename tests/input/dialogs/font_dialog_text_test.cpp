#include "input/dialogs/font_dialog_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "input/dialogs/dialog_canvas.h"
#include "input/dialogs/dialog_template.h"

namespace {

int InkIn(const DialogCanvas& canvas, int x0, int y0, int width, int height, std::uint32_t argb) {
  int ink = 0;
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) ink += canvas.At(x, y) == argb ? 1 : 0;
  }
  return ink;
}

// The installed dialog face writes real glyphs where the boxes stood: a proportional face
// (an "i" narrower than a "W"), Japanese with ink inside its cell, nothing outside it.
TEST(FontDialogText, TheDialogFaceDrawsProportionalJapaneseTextInsideItsCells) {
  const std::unique_ptr<cFontDialogText> text = cFontDialogText::Create();
  ASSERT_NE(text, nullptr) << "the IPA gothic faces are installed by scripts/setup";
  EXPECT_EQ(text->Height(), 12);
  EXPECT_LT(text->Measure("i"), text->Measure("W"));
  const int width = text->Measure("データ");
  EXPECT_GT(width, 20);
  EXPECT_LE(width, 3 * 13);

  DialogCanvas canvas;
  constexpr std::uint32_t kInk = 0xFF000000;
  text->Draw(canvas, 100, 50, "データ", kInk);
  const int inside = InkIn(canvas, 100, 50, width, text->Height(), kInk);
  EXPECT_GT(inside, 30);
  EXPECT_EQ(InkIn(canvas, 0, 0, DialogCanvas::kWidth, DialogCanvas::kHeight, kInk), inside);
  // Not the stand-in's outlined boxes.
  cDialogText boxes;
  DialogCanvas boxed;
  boxes.Draw(boxed, 100, 50, "データ", kInk);
  EXPECT_NE(canvas.Pixels(), boxed.Pixels());
}

// The face is wider than the one the templates were laid out for: a control's text wider than
// the control (a label: its place beside the mark) is set closer so that it ends inside it, its last character whole; a text that fits
// is drawn as it stands. The start-up dialog's System.ini line had run past the group's frame.
TEST(FontDialogText, AControlsTextWiderThanItsPlaceEndsInsideIt) {
  const std::unique_ptr<cFontDialogText> text = cFontDialogText::Create();
  ASSERT_NE(text, nullptr);
  constexpr std::uint32_t kInk = 0xFF000000;
  for (const DialogTemplate* dialog : {&BootDialogTemplate(), &NameDialogTemplate()}) {
    for (const DialogItemTemplate& item : dialog->items) {
      // A radio button's or check box's label stands right of its 16-pixel mark.
      const bool marked = item.kind == ItemKind::Radio || item.kind == ItemKind::CheckBox;
      if (item.kind != ItemKind::Static && !marked) continue;
      SCOPED_TRACE(item.id);
      const int width = DialogUnitsToPixelsX(item.width) - (marked ? 16 : 0);
      DialogCanvas canvas;
      text->DrawWithin(canvas, 10, 50, width, item.text, kInk);
      const int all = InkIn(canvas, 0, 0, DialogCanvas::kWidth, DialogCanvas::kHeight, kInk);
      EXPECT_GT(all, 40);
      EXPECT_EQ(InkIn(canvas, 10, 0, width, DialogCanvas::kHeight, kInk), all) << "ink outside the control";
      EXPECT_GT(InkIn(canvas, 10 + width - 12, 0, 12, DialogCanvas::kHeight, kInk), 0) << "the end is drawn";
    }
  }
  DialogCanvas within;
  DialogCanvas plain;
  text->DrawWithin(within, 10, 50, 200, "データ", kInk);
  text->Draw(plain, 10, 50, "データ", kInk);
  EXPECT_EQ(within.Pixels(), plain.Pixels());
  EXPECT_GT(text->Measure(BootDialogTemplate().items[6].text), DialogUnitsToPixelsX(BootDialogTemplate().items[6].width))
      << "the case the fit is for";
}

}  // namespace
