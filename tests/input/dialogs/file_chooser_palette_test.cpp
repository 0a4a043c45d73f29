// The choosers in 8-bit DirectDraw: palette entry 0 comes back as saved when they close.

#include <gtest/gtest.h>

#include "gfx/gfx_test_support.h"
#include "input/dialogs/dialog_script.h"
#include "input/dialogs/file_chooser.h"

namespace {

// Each chooser case leaves a dialog script behind, so it is cleared here before the library's own
// teardown runs.
class ChooserPaletteTest : public gfxtest::LibraryTest {
 protected:
  void TearDown() override {
    SetDialogScript(std::nullopt);
    LibraryTest::TearDown();
  }
};

TEST_F(ChooserPaletteTest, EntryZeroHasItsSavedColourAfterEveryChooser) {
  WriteFile("data/stg4/one.stg4_000", "x");
  ASSERT_TRUE(InitWithPalette(gfxtest::Mode{"DD8", 0, 8, 0}));
  ASSERT_NE(lpDDPalette, nullptr);
  // The saved colour differs from the {9,9,9} set before each chooser, so a matching entry 0
  // afterwards can only come from the restore.
  DDPaletteSaved[0] = PALETTEENTRY{200, 0, 200, 0};
  const FileChooserRequest open{"Load", "data\\stg4\\", "StageFile", "*.stg4_*", "stg4_*", false, {}};
  struct Case {
    const char* script;
    bool save;
    int result;
  };
  const Case cases[] = {{"open one.stg4_000", false, 1}, {"cancel", false, 0}, {"save two", true, 1},
                        {"cancel", true, 0}};
  // Covers open and save, each accepted and cancelled; the result is 1 when a path was chosen and
  // 0 on cancel.
  for (const Case& c : cases) {
    // Entry 0 as a palette animation or a fade may have left it.
    const platform::PaletteEntry shown{9, 9, 9, 0};
    // Entry 0 is reset on every pass, so one case's restore cannot satisfy the next.
    lpDDPalette->SetEntries(0, 1, &shown);
    SetDialogScript(std::string(c.script));
    std::string path;
    const int result = c.save ? DDGetSaveFileName(path, open, false) : DDGetOpenFileName(path, open, nullptr);
    EXPECT_EQ(result, c.result) << c.script;
    EXPECT_EQ(lpDDPalette->Entry(0), (platform::PaletteEntry{200, 0, 200, 0})) << c.script;
    EXPECT_EQ(lpDDPalette->Entry(1).red, DDPaletteSaved[1].peRed) << c.script;
  }
}

}  // namespace
