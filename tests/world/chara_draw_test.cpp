// A character drawn from its sheet cell with the colour key, and its overlay tile.
#include <gtest/gtest.h>

#include "core/system_ini.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "support/chara_effects_fixture.h"
#include "support/world_fixture.h"
#include "world/chara.h"
#include "world/chara_draw.h"

namespace {

// Cell (column, row) of the sheet is colour 1 + column + 4 × row, its top-left pixel keyed.
int SheetPixel(int x, int y) { return (x % 32 == 0 && y % 32 == 0) ? 0 : 1 + x / 32 + 4 * (y / 32); }

class CharaDrawTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    WriteFile("bmp/Character2.bmp", gfxtest::PalettedBitmap(128, 480, SheetPixel));
    // The overlay sheet: tile 16 (column 1, row 1) has a 16 x 16 block of colour 200.
    WriteFile("bmp/Mark.bmp", gfxtest::PalettedBitmap(64, 64, [](int x, int y) { return x >= 32 && x < 48 && y >= 32 && y < 48 ? 200 : 0; }));
    ASSERT_TRUE(Init(gfxtest::Mode{"DD32", 0, 32, 1}));
    ASSERT_TRUE(DDLoadPaletteFromFile(DDPalette, "bmp\\plt\\Palette.bmp"));
    ASSERT_EQ(DDSetTransmit("bmp\\plt\\Palette.bmp"), 1);
    // Saved here so TearDown can put the setting back for the tests that follow.
    stretch_ = SystemIni.DD_VideoStretch;
    SystemIni.DD_VideoStretch = 0;  // the twin rows: Character2 at 24 and 25, the marks at 44
    for (int row : {24, 25}) {
      ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[row], "bmp\\Character2.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
    }
    ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[44], "bmp\\Mark.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
    // Built only after the sheets are loaded, so the hero's drawing finds its surfaces.
    world_.emplace(std::vector<std::string>{"H...", "####"});
    world_->Build();
  }
  void TearDown() override {
    // The world goes first, then the sheets, then the stretch setting, undoing SetUp in reverse.
    world_.reset();
    for (int row : {24, 25, 44}) DDReleaseSurface(&SurfaceRecords[row]);
    SystemIni.DD_VideoStretch = stretch_;
    LibraryTest::TearDown();
  }
  // Fills a 4×4 patch in the back buffer's far corner with the palette index and reads one pixel
  // back, so each expectation compares against that index's pixel value in this mode rather than a
  // raw number; it overwrites that corner each time it is called.
  DWORD Colour(int index) {
    DDFillRect(&SDBackBuffer, 600, 440, 4, 4, static_cast<DWORD>(index));
    return gfxtest::PixelOf(&SDBackBuffer, 601, 441);
  }
  std::optional<worldtest::WorldFixture> world_;
  int stretch_ = 0;
};

TEST_F(CharaDrawTest, PictureOfTheFramesCellWithTheKeyThenTheOverlay) {
  cPlayer& hero = world_->Hero();
  hero.Def.nGraphicKind = 1;
  hero.Def.nPicture = 17;  // sheet 2, row 2
  hero.Def.nBaseColumn = 2;
  hero.nFacing = 0;
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 40);
  DrawCharaPicture(hero, &SDBackBuffer, true);
  const int l = hero.Rect.left;
  const int t = hero.Rect.top;
  // Base column 2 on row 2 of the sheet gives colour 1 + 2 + 4 × 2 = 11 inside the cell.
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l + 5, t + 5), Colour(1 + 2 + 4 * 2));
  // The cell's top-left pixel is keyed, so the back buffer's fill colour 40 shows through it.
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l, t), Colour(40));  // keyed
  hero.Def.bOverlay = 1;
  hero.Def.nOverlayTile = 16;
  DrawCharaPicture(hero, &SDBackBuffer, true);
  // The overlay's 16×16 block covers the picture near the cell's corner: (5, 5) turns 200, while
  // (20, 20) lies outside the block and keeps colour 11.
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l + 5, t + 5), Colour(200));
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l + 20, t + 20), Colour(11));
  {
    // A blink in its hidden phase leaves the picture out but not the overlay.
    worldtest::ScopedCharaEffects effects(2);
    // Record 1 is a blink with interval 2, which starts hidden, so this first draw falls in its
    // hidden phase.
    effects.Set(1, 6, {10, 2, 2});
    effects.Build();
    hero.Effect.Start(1, 0, 0);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 40);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l + 5, t + 5), Colour(200));
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l + 20, t + 20), Colour(40));
    // Clears the blink so the hidden-character check below is not also run inside a blink.
    hero.Effect = cCharaEffectRun{};
  }
  // Hidden: nothing is drawn.
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 40);
  hero.nHide = 1;
  DrawCharaPicture(hero, &SDBackBuffer, true);
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, l + 20, t + 20), Colour(40));
}

TEST_F(CharaDrawTest, BlockIconAndTheHeldItemsBlink) {
  WriteFile("bmp/Block.bmp", gfxtest::PalettedBitmap(64, 480, SheetPixel));
  ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[2], "bmp\\Block.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  cEdBlock block;
  block.nGraphicKind = 0;
  block.nPicture = 16;  // column 1, row 1
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 40);
  DrawBlockIcon(block, &SDBackBuffer, 100, 100);
  // Block picture 16 is column 1, row 1 of the block sheet: 1 + 1 + 4 × 1 = 6.
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, 110, 110), Colour(1 + 1 + 4 * 1));
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, 100, 100), Colour(40));
  // TearDown releases only rows 24, 25 and 44, so this test frees its own block sheet.
  DDReleaseSurface(&SurfaceRecords[2]);

  // Shown during frames 64 to 95 of every 96.
  cChara walker;
  walker.HeldItem.nGraphic = 3;
  walker.HeldItem.Def.nGraphicKind = 2;
  walker.bOnScreen = 1;
  int shown = 0;
  int firstShown = -1;
  // Each call steps the icon's blink by one frame, so 192 calls make two 96-frame cycles: 32 shown
  // frames in each, 64 in all, first at call 64.
  for (int frame = 1; frame <= 192; ++frame) {
    if (DrawHeldItemIcon(walker, &SDBackBuffer)) {
      ++shown;
      if (firstShown < 0) firstShown = frame;
    }
  }
  EXPECT_EQ(firstShown, 64);
  EXPECT_EQ(shown, 64);
  walker.HeldItem.nGraphic = 0;  // holds nothing
  EXPECT_FALSE(DrawHeldItemIcon(walker, &SDBackBuffer));
}

}  // namespace
