/*
 * Draws two whole back-buffer frames per mode and compares each with a stored hash. One frame
 * holds text from three fonts, a picture font and number sheets; the other holds plain and
 * distorting blits of a 64 x 64 test scene. SetUp writes the palette bitmap and two 8-bit
 * pictures, starts the mode, loads the palette, and fills DDBlendTable with a fixed rule so that
 * blended blits always give the same pixels. Check presents the back buffer and compares it only
 * when kGolden has a row for the mode's name. TearDown releases the fonts and the five records.
 */
#include <cstdlib>
#include <functional>
#include <string>

#include "gfx/alpha_blit.h"
#include "gfx/blend_table.h"
#include "gfx/blur_mosaic.h"
#include "gfx/circle_lens.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/font.h"
#include "gfx/frame_blit.h"
#include "gfx/rotate_blit.h"
#include "gfx/screen_effects.h"
#include "gfx/tint_blit.h"
#include "gfx_test_support.h"
#include "support/golden_frame.h"

namespace {

using gfxtest::Mode;

// Builds an 8-bit bitmap carrying all 256 test colours, with each pixel's index taken from the
// callback, one row after another starting at y = 0.
std::string Picture(int w, int h, const std::function<int(int, int)>& index) {
  testsupport::BmpPicture picture;
  picture.width = w;
  picture.height = h;
  picture.bits = 8;
  for (int n = 0; n < 256; ++n) picture.colors.push_back(gfxtest::PaletteColor(n));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture.pixels.push_back(static_cast<std::uint32_t>(index(x, y)));
  return testsupport::MakeBmp(picture);
}

// Twenty-six 16 x 16 pictures: a diamond of its own colour on the transparent colour.
int LetterPicture(int x, int y) {
  // Each cell 16 pixels wide holds one diamond centred at (8, 8) where |lx| + |ly| <= 6, in colour
  // 60 + cell * 7; cell 25 uses 235. Pixels outside it get 0.
  const int cell = x / 16, lx = x % 16 - 8, ly = y - 8;
  return std::abs(lx) + std::abs(ly) <= 6 ? 60 + cell * 7 : 0;
}

// Stripes and rings, so that every distortion shows.
int Scene(int x, int y) {
  // The disc of radius under 10 at (32, 32) uses 230. Elsewhere 8-pixel checks alternate between
  // 90 and a ramp 150 + (x + y) % 40: (0, 0) gives 150 and (8, 0) gives 90.
  const int dx = x - 32, dy = y - 32;
  if (dx * dx + dy * dy < 100) return 230;
  return ((x / 8 + y / 8) % 2) != 0 ? 90 : 150 + (x + y) % 40;
}

// One row per mode name, with the hash of the text frame and the hash of the effects frame.
struct Golden {
  const char* mode;
  std::uint64_t text;
  std::uint64_t effects;
};

// Frames looked at as PNG files and found right (write them with KESTREL_GOLDEN_DIR=<folder>).
// Text is the same frame wherever colours are exact (Direct3D 32, DirectDraw 8 and 32): every
// route draws a glyph alike. The hashes hold for the IPA faces of Debian 12.
const Golden kGolden[] = {
    {"D3D32", 0x357a34537ffa0f90ull, 0x1494800ebaefb80eull}, {"D3D16", 0x673428543f1fead4ull, 0x9be2fdb58f1e74adull},
    {"DD8", 0x357a34537ffa0f90ull, 0x334cc3dcb88c6f69ull},   {"DD16", 0x5f70d49dd83ea845ull, 0x9580a84373f1557full},
    {"DD32", 0x357a34537ffa0f90ull, 0xe684a32a2cea2179ull},
};

class TextAndEffectsFrame : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    WriteFile("bmp/Letters.bmp", Picture(26 * 16, 16, LetterPicture));
    WriteFile("bmp/Scene.bmp", Picture(64, 64, Scene));
    ASSERT_TRUE(Init(GetParam()));
    ASSERT_TRUE(UsePaletteFile());
    // The entry at a * 256 + b is their average when a > b, otherwise b: (200, 100) gives 150,
    // while (10, 50) gives 50.
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) DDBlendTable[a * 256 + b] = static_cast<BYTE>(a > b ? (a + b) / 2 : b);
  }
  void TearDown() override {
    for (Font& f : fonts_) f.Release();
    for (DDSURFACEDATA* r : {&letters_, &frame_, &digits_, &scene_, &sceneSystem_}) DDReleaseSurface(r);
    LibraryTest::TearDown();
  }
  void Check(bool text) {
    platform::Frame frame;
    ASSERT_TRUE(gfxtest::PresentBackBuffer(frame));
    for (const Golden& g : kGolden) {
      // A mode with no row in kGolden still presents its frame but compares nothing.
      if (std::string(g.mode) == GetParam().name) {
        testsupport::ExpectGoldenFrame(frame, std::string(text ? "text_" : "effects_") + GetParam().name,
                                       text ? g.text : g.effects);
      }
    }
  }
  Font fonts_[3];
  DDSURFACEDATA letters_, frame_, digits_, scene_, sceneSystem_;
};

TEST_P(TextAndEffectsFrame, TextOfTheThreeFontsMatchesItsLookedAtFrame) {
  ASSERT_EQ(DDCreateSurfaceFromFile(&letters_, "bmp\\Letters.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  // frame_ is filled with index 36 and given to all three fonts.
  ASSERT_TRUE(DDCreateSurface(&frame_, 640, 480, 0, 0, 0, 0, 0));
  DDFillRect(&frame_, 0, 0, 640, 480, 36);
  ASSERT_TRUE(fonts_[0].Create("ＭＳ ゴシック", 0, 9, 10, 10, 241, &frame_, 1, 240, nullptr, 1));
  ASSERT_TRUE(fonts_[1].Create("ＭＳ Ｐゴシック", 0, 16, 16, 16, 241, &frame_, 2, 240, &letters_, 1));
  ASSERT_TRUE(fonts_[2].Create("ＭＳ 明朝", 0, 30, 32, 32, 200, &frame_, 1, 240, nullptr, 0));
  FontDef row{"ＭＳ Ｐゴシック", 0, 16, 16, 16, 241, -1, 0, 0, -1, 1};
  SurfaceDef blank{"", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The number sheets come from fonts_[1] with the row settings, and the call must report 1.
  ASSERT_EQ(DDCreateNumberSheets(&digits_, &blank, 1, &fonts_[1], &row), 1);

  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 20);
  fonts_[0].Draw(&SDBackBuffer, 8, 8, "Score 0123456789  ｱｲｳｴｵ ﾊﾟﾜｰ  (cached 10)", 0);
  // The same picture font draws once with pictures off and once with them on, so both routes
  // appear in one frame.
  fonts_[1].m_bPicture = 0;
  fonts_[1].Draw(&SDBackBuffer, 8, 30, "メニュー：はじめる　つづき　漢字ド", 0);
  fonts_[1].m_bPicture = 1;
  fonts_[1].Draw(&SDBackBuffer, 8, 52, "pictures: abc xyz", 0);
  fonts_[1].DrawBox(&SDBackBuffer, 40, 90, 0, 0, "Box text\nsecond line", 8);
  fonts_[1].DrawFrame(&SDBackBuffer, Font::kCentreOnFrame, 160, 300, 40);
  fonts_[2].Draw(&SDBackBuffer, 8, 220, "直接の文字 Aa", 0);
  fonts_[2].Draw(&SDBackBuffer, 8, 260, "二行目\nNext line", 0);
  DDDrawNumber(&SDBackBuffer, 400, 330, 16, 16, &digits_, 0, 0, 1, 98765, 7, 0);
  DDDrawNumber(&SDBackBuffer, 400, 350, 16, 16, &digits_, 0, 0, 1, 42, 7, 1);
  Check(true);
}

TEST_P(TextAndEffectsFrame, EffectsSceneMatchesItsLookedAtFrame) {
  ASSERT_EQ(DDCreateSurfaceFromFile(&scene_, "bmp\\Scene.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  // One copy of the scene is loaded into system memory; the blur, mosaic, half, tint, lens and
  // first rotate blits read from that copy.
  ASSERT_EQ(DDCreateSurfaceFromFile(&sceneSystem_, "bmp\\Scene.bmp", 1, DDBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0),
            0);
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 45);
  DDFrameRect(&SDBackBuffer, 4, 4, 632, 472, 3, 240);
  DDBlt(&SDBackBuffer, 16, 16, 64, 64, &scene_, 0, 0, 1);
  DDWaveBlt(&SDBackBuffer, 96, 16, 64, 64, 1, 6.0, 30, 2, &scene_, 0, 0, 1, 0);
  DDWaveBlt(&SDBackBuffer, 176, 16, 64, 64, 2, 4.0, 0, 4, &scene_, 0, 0, 1, 1);
  DDInterlaceBlt(&SDBackBuffer, 256, 16, 64, 64, 4, 3, &scene_, 0, 0, 1, 0);
  DDFlipBlt(&SDBackBuffer, 336, 16, 64, 64, &scene_, 0, 0, &sceneSystem_, 0, 0, 64, 64, 1, 20, 0);
  DDSplitBlt(&SDBackBuffer, 432, 24, 64, 64, &scene_, 0, 0, 4, 1);
  DDBlurBlt(&SDBackBuffer, 16, 112, 64, 64, 3, 2, &sceneSystem_, 0, 0, 0);
  DDMosaicBlt(&SDBackBuffer, 96, 112, 64, 64, 8, &sceneSystem_, 0, 0, 1);
  DDBltAlpha(&SDBackBuffer, 176, 112, 64, 64, &scene_, 0, 0, 1, DDBlendTable, 100);
  DDBltHalf(&SDBackBuffer, 256, 112, 64, 64, &sceneSystem_, 0, 0, 1, DDBlendTable);
  // Tints through DDPaletteSaved and the fixed blend table, so the result depends on SetUp's rule.
  DDBltTint(&SDBackBuffer, 336, 112, 64, 64, &sceneSystem_, 0, 0, 1, DDPaletteSaved, DDBlendTable, 200, 2);
  DDBltRotate(&SDBackBuffer, 464, 144, 64, 64, 32, 32, 30, &sceneSystem_, 0, 0, 1);
  DDBltCircle(&SDBackBuffer, 48, 260, 32, 32, 28, 1, &scene_, 32, 32, 1);
  DDBltCircle(&SDBackBuffer, 128, 260, 32, 32, 28, 6, &scene_, 32, 32, 1);
  DDBltLens(&SDBackBuffer, 220, 260, 30, 20, &sceneSystem_, 32, 32, 1, 0);
  DDBltRotate(&SDBackBuffer, 320, 260, 64, 64, 32, 32, 45, &scene_, 0, 0, 1);
  Check(false);
}

// Each effect and text case runs once per entry in gfxtest::kModes.
INSTANTIATE_TEST_SUITE_P(Modes, TextAndEffectsFrame, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

}  // namespace
