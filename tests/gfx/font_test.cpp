/*
 * Tests the Font class in every mode. The stub rasteriser draws each glyph as a box that spells
 * its character code in ink, and CodeAt reads that code back from any record. The tests check the
 * single-byte sheet and the double-byte sheet, which starts with a preset set and grows as new
 * characters are drawn. They also check drawing without a cache or with a full sheet, 8-bit
 * palette indices under fades, the work record's clear, pictures, frames and boxes, system-memory
 * targets, device loss, the font list and number sheets.
 */
#include <functional>
#include <string>
#include <vector>

#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_present.h"
#include "gfx/dd_surface.h"
#include "gfx/font.h"
#include "gfx/screen_fade.h"
#include "gfx_test_support.h"
#include "stub_glyphs.h"

namespace {

using gfxtest::Mode;
using gfxtest::PixelOf;

// kCell is passed as the height, width and spacing in Make, so every sheet cell and every
// on-screen advance is 16 pixels.
constexpr int kCell = 16;
constexpr int kInk = 241;
constexpr int kBackground = 5;

// A library in one mode with the test palette and the stub rasteriser.
class Fonts : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  // The palette bitmap is written before Init so that UsePaletteFile can load it. The back buffer
  // is cleared so that an area with no glyph reads as -1 in CodeAt: the row four below matches the
  // same colour.
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    ASSERT_TRUE(Init(GetParam()));
    ASSERT_TRUE(UsePaletteFile());
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kBackground);
  }
  // Both fonts and every record are released before the base TearDown, which runs last.
  void TearDown() override {
    for (Font* font : {&cached_, &direct_}) font->Release();
    for (DDSURFACEDATA& r : records_) DDReleaseSurface(&r);
    LibraryTest::TearDown();
  }
  // In the mode table, backend 1 is the Direct3D path.
  bool Direct3D() const { return GetParam().backend == 1; }

  // cacheMode 1 builds the glyph sheets; 0 leaves m_lpFastFont_Half null and draws each character
  // directly.
  bool Make(Font& font, int cacheMode, DDSURFACEDATA* frame = nullptr, DDSURFACEDATA* pictures = nullptr) {
    return font.Create("ＭＳ ゴシック", 0, kCell, kCell, kCell, kInk, frame, 2, 40, pictures, cacheMode);
  }
  // Each record is kept in records_ so that TearDown frees it, and it is filled with one palette
  // index.
  DDSURFACEDATA* Record(int w, int h, int fill) {
    DDSURFACEDATA& r = records_.emplace_back();
    EXPECT_TRUE(DDCreateSurface(&r, w, h, 1, 0, 0, 0, 0));
    DDFillRect(&r, 0, 0, w, h, static_cast<DWORD>(fill));
    return &r;
  }
  // The record is read under a lock, one row at a time, using its pitch. Only m_nBytes bytes are
  // copied into a zeroed DWORD. If the lock yields no bits, the result is empty.
  static std::vector<DWORD> Pixels(DDSURFACEDATA* record) {
    std::vector<DWORD> pixels;
    cSurfaceLock lock(record);
    if (lock.m_lpBits == nullptr) return pixels;
    for (int y = 0; y < lock.m_lpSD->nHeight; ++y) {
      for (int x = 0; x < lock.m_lpSD->nWidth; ++x) {
        DWORD value = 0;
        std::memcpy(&value, lock.m_lpBits + (static_cast<std::ptrdiff_t>(y) * lock.m_nPitch + x) * lock.m_nBytes,
                    static_cast<std::size_t>(lock.m_nBytes));
        pixels.push_back(value);
      }
    }
    return pixels;
  }
  // The code a stub glyph box at (x, y) spells, -1 when no box is there (the row under a box
  // never has the ink).
  static int CodeAt(const std::vector<DWORD>& pixels, int width, int x, int y) {
    // Worked example: 'A' (0x41) sets ink at i = 0 and i = 6 on row y+1 and none on row y+2. For
    // 0x8ABF, 0xBF is spelled on row y+1 and 0x8A on row y+2.
    auto at = [&](int px, int py) { return pixels[static_cast<std::size_t>(py * width + px)]; };
    const DWORD ink = at(x, y);
    if (at(x, y + 4) == ink) return -1;  // a box is four rows high
    // The top and bottom rows of the box must be solid ink for all eight pixels. Otherwise the
    // pixel is not the corner of a box.
    for (int i = 0; i < 8; ++i) {
      if (at(x + i, y) != ink || at(x + i, y + 3) != ink) return -1;
    }
    int code = 0;
    for (int i = 0; i < 8; ++i) {
      if (at(x + i, y + 1) == ink) code |= 1 << i;
      if (at(x + i, y + 2) == ink) code |= 1 << (8 + i);
    }
    return code;
  }
  static int CodeAt(DDSURFACEDATA* record, int x, int y) { return CodeAt(Pixels(record), record->nWidth, x, y); }
  // Where a cell's glyph box lies: single-byte glyphs sit an eighth of the spacing right.
  static int HalfCellCode(Font& font, int c) {
    return CodeAt(&font.m_lpFastFont_Half->m_SD, (c % 16) * kCell + 2, (c / 16) * kCell);
  }
  // Double-byte cells use the sheet's own column count and have no offset, so cell 256 lies at
  // column 256 % m_nColumns.
  static int FullCellCode(Font& font, int k) {
    const FastFont& sheet = *font.m_lpFastFont_FullAdd;
    return CodeAt(const_cast<DDSURFACEDATA*>(&sheet.m_SD), (k % sheet.m_nColumns) * kCell,
                  (k / sheet.m_nColumns) * kCell);
  }

  // stub_.renders counts rasterised glyphs, which lets a test tell cached characters from new
  // ones.
  gfxtest::ScopedStubGlyphs stub_;
  Font cached_, direct_;
  DDSurfaceVector records_;
};

// The cases cover printable ASCII and half-width katakana from 0xA1 to 0xDF. NUL, line feed and
// space have no box.
TEST_P(Fonts, SingleByteSheetHoldsCodeCInCellCIncludingKatakanaButNoControlCodesOrSpace) {
  ASSERT_TRUE(Make(cached_, 1));
  for (int c : {0x21, 0x28, 0x29, 0x41, 0x7A, 0x7E, 0xA1, 0xB1, 0xC0, 0xDF}) EXPECT_EQ(HalfCellCode(cached_, c), c) << c;
  for (int c : {0x00, 0x0A, 0x20}) EXPECT_EQ(HalfCellCode(cached_, c), -1) << c;
}

// A count of 256 right after Create means the preset set fills cells 0 to 255.
TEST_P(Fonts, DoubleByteSheetStartsWithThePresetSetInOrder) {
  ASSERT_TRUE(Make(cached_, 1));
  ASSERT_EQ(cached_.m_lpFastFont_FullAdd->m_nCount, 256);
  EXPECT_EQ(FullCellCode(cached_, 0), 0x824F);    // ０
  EXPECT_EQ(FullCellCode(cached_, 86), 0x82A0);   // あ, after the 86 digits, symbols and letters
  EXPECT_EQ(FullCellCode(cached_, 255), 0x8146);  // ：
}

// Drawing 漢 appends it at cell 256 and shows it. Drawing it again must reuse that cell, so only ド
// adds a render.
TEST_P(Fonts, NewKanjiTakesTheNextCellIsShownAndIsReusedWithoutRendering) {
  ASSERT_TRUE(Make(cached_, 1));
  cached_.Draw(&SDBackBuffer, 100, 50, "漢", 0);
  EXPECT_EQ(cached_.m_lpFastFont_FullAdd->m_nCount, 257);
  EXPECT_EQ(FullCellCode(cached_, 256), 0x8ABF);
  EXPECT_EQ(CodeAt(&SDBackBuffer, 100, 50), 0x8ABF);
  const int renders = stub_.renders;
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kBackground);
  cached_.Draw(&SDBackBuffer, 200, 60, "漢ド", 0);
  EXPECT_EQ(CodeAt(&SDBackBuffer, 200, 60), 0x8ABF);
  EXPECT_EQ(CodeAt(&SDBackBuffer, 216, 60), 0x8368) << "ド is not in the preset set";
  EXPECT_EQ(cached_.m_lpFastFont_FullAdd->m_nCount, 258);
  EXPECT_EQ(FullCellCode(cached_, 257), 0x8368);
  EXPECT_EQ(stub_.renders, renders + 1) << "only the new ド is rendered";
}

// Text made only of sheet characters must leave both the render count and the face's draw count
// unchanged.
TEST_P(Fonts, CachedTextCallsNeitherTheRasteriserNorTheTextDrawing) {
  ASSERT_TRUE(Make(cached_, 1));
  const int renders = stub_.renders;
  const int draws = cached_.TextFace()->DrawCount();
  cached_.Draw(&SDBackBuffer, 10, 10, "AZ09ｱ\nあア０：", 0);
  EXPECT_EQ(stub_.renders, renders);
  EXPECT_EQ(cached_.TextFace()->DrawCount(), draws);
  EXPECT_EQ(CodeAt(&SDBackBuffer, 12, 10), 'A');
  EXPECT_EQ(CodeAt(&SDBackBuffer, 12 + 4 * kCell, 10), 0xB1) << "katakana from cell 0xB1";
  EXPECT_EQ(CodeAt(&SDBackBuffer, 10 + kCell, 10 + kCell), 0x8341) << "\\n returns to x, one line down";
}

TEST_P(Fonts, BothSpacesAdvanceOneCellAndDrawNothing) {
  ASSERT_TRUE(Make(cached_, 1));
  cached_.Draw(&SDBackBuffer, 0, 100, "A　B C", 0);
  const std::vector<DWORD> back = Pixels(&SDBackBuffer);
  EXPECT_EQ(CodeAt(back, 640, 2, 100), 'A');
  EXPECT_EQ(CodeAt(back, 640, 16, 100), -1);
  EXPECT_EQ(CodeAt(back, 640, 2 + 2 * kCell, 100), 'B');
  EXPECT_EQ(CodeAt(back, 640, 2 + 3 * kCell, 100), -1);
  EXPECT_EQ(CodeAt(back, 640, 2 + 4 * kCell, 100), 'C');
}

// The loop fills every remaining cell with codes from lead byte 0x90 onward, skipping trail 0x7F.
// After that, AddChar refuses 漢, yet Draw still shows it and the sheet's pixels do not change.
TEST_P(Fonts, FullSheetDrawsNewCharactersDirectlyAndStaysUnchanged) {
  ASSERT_TRUE(Make(cached_, 1));
  FastFont& sheet = *cached_.m_lpFastFont_FullAdd;
  char kanji[3] = {};
  for (int lead = 0x90; sheet.m_nCount < sheet.m_nCapacity; ++lead) {
    for (int trail = 0x40; trail <= 0xFC && sheet.m_nCount < sheet.m_nCapacity; ++trail) {
      if (trail == 0x7F) continue;
      kanji[0] = static_cast<char>(lead);
      kanji[1] = static_cast<char>(trail);
      ASSERT_EQ(sheet.AddChar(kanji), 1);
    }
  }
  EXPECT_EQ(sheet.AddChar("漢"), 0);
  const std::vector<DWORD> before = Pixels(&sheet.m_SD);
  cached_.Draw(&SDBackBuffer, 300, 200, "漢", 0);
  EXPECT_EQ(CodeAt(&SDBackBuffer, 300, 200), 0x8ABF);
  EXPECT_EQ(sheet.m_nCount, sheet.m_nCapacity);
  EXPECT_TRUE(Pixels(&sheet.m_SD) == before);
}

// At 8 bits a glyph's ink is a palette index. A character first met while the screen's palette
// is not the one the sheets were filled under (a fade under way, the player's palette chosen
// since) must still land on the same index as the preset characters, or it stays wrong for as
// long as the sheet lives; and drawing it leaves the screen's palette as the fade has it.
TEST_P(Fonts, ACharacterAddedLaterTakesThePresetsInkWhateverTheScreensPalette) {
  if (GetParam().bpp != 8) GTEST_SKIP() << "palette indices only at 8 bits";
  struct Case {
    const char* name;
    std::function<void()> screen;
  };
  // Copies DDPalette to the device palette, so the shown palette matches the current one.
  const auto showCurrent = [] {
    platform::PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {DDPalette[i].peRed, DDPalette[i].peGreen, DDPalette[i].peBlue, 0};
    lpDDPalette->SetEntries(0, 256, entries);
  };
  const Case cases[] = {
      {"a fade-in's first, black step",
       [] {
         DDResetFades();
         DDFadeIn(DDPaletteSaved, 0, 255, 0, 0, 0, 30.0, DDPalette, 0);
       }},
      {"a fade-in half-way",
       [] {
         DDResetFades();
         DDFadeIn(DDPaletteSaved, 0, 255, 0, 0, 0, 30.0, DDPalette, 0);
         DDFadeIn(DDPaletteSaved, 0, 255, 0, 0, 0, 30.0, DDPalette, 0);
       }},
      {"another palette chosen",
       [&] {
         // kInk's colour changes in both the current and the saved palette before the change is
         // shown.
         for (PALETTEENTRY* palette : {DDPalette, DDPaletteSaved}) palette[kInk] = PALETTEENTRY{10, 200, 30, 0};
         showCurrent();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case restores the file's palette and shows it first, so the sheets are filled under it.
    ASSERT_TRUE(UsePaletteFile());
    showCurrent();
    ASSERT_TRUE(Make(cached_, 1));
    FastFont& sheet = *cached_.m_lpFastFont_FullAdd;
    // Cell 0 (０) has no offset, so its box's top-left pixel at (0, 0) holds the preset ink.
    const DWORD presetInk = PixelOf(&sheet.m_SD, 0, 0);  // the top-left of ０'s box
    c.screen();
    // The palette is captured after the screen change, so drawing can be checked to leave it
    // exactly as it was.
    std::vector<platform::PaletteEntry> shown(256);
    lpDDPalette->GetEntries(0, 256, shown.data());
    cached_.Draw(&SDBackBuffer, 100, 50, "漢", 0);
    ASSERT_EQ(sheet.m_nCount, 257);
    EXPECT_EQ(FullCellCode(cached_, 256), 0x8ABF);
    // The top-left of cell 256's box must carry the same value as the preset ink.
    EXPECT_EQ(PixelOf(&sheet.m_SD, (256 % sheet.m_nColumns) * kCell, (256 / sheet.m_nColumns) * kCell), presetInk);
    std::vector<platform::PaletteEntry> after(256);
    lpDDPalette->GetEntries(0, 256, after.data());
    EXPECT_TRUE(after == shown) << "the screen's palette is the fade's";
    // The font is released in each case so that the next Make builds fresh sheets. DDResetFades
    // afterwards leaves no fade for later tests.
    cached_.Release();
  }
  DDResetFades();
}

// DirectDraw composes text on its work record, cleared to colour 0 and copied over keyed. With
// every glyph from the sheets nothing need be cleared or copied, unless the clear is not the
// transparent colour: then it shows over the text's whole extent, and still must.
TEST_P(Fonts, AClearThatIsNotTheKeyShowsOverTheTextsExtent) {
  if (Direct3D()) GTEST_SKIP() << "DirectDraw's work record";
  // With the key set to colour 7, the work record's clear colour 0 is no longer transparent.
  DDTransmitKey = PalNumToRGB(7);
  ASSERT_TRUE(Make(cached_, 1));
  cached_.Draw(&SDBackBuffer, 100, 100, "A\n", 0);
  // "A\n" spans two lines, so the whole second line shows colour 0. The row just below the extent
  // keeps the background.
  EXPECT_EQ(PixelOf(&SDBackBuffer, 105, 100 + kCell + 8), gfxtest::ShownEntry(0)) << "the second line is the clear alone";
  EXPECT_EQ(PixelOf(&SDBackBuffer, 105, 100 + 2 * kCell), gfxtest::ShownEntry(kBackground));
}

TEST_P(Fonts, PictureFlagDrawsLowercaseAsPicturesAndOffShowsTheLetters) {
  // Picture k is a kCell square filled with index 100 + k. Passing this record to Make is what
  // lets "abc" draw as pictures.
  DDSURFACEDATA* pictures = Record(26 * kCell, kCell, 0);
  for (int k = 0; k < 26; ++k) DDFillRect(pictures, k * kCell, 0, kCell, kCell, static_cast<DWORD>(100 + k));
  ASSERT_TRUE(Make(cached_, 1, nullptr, pictures));
  cached_.Draw(&SDBackBuffer, 40, 300, "abc", 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(PixelOf(&SDBackBuffer, 40 + k * kCell + 5, 305), gfxtest::ShownEntry(100 + k)) << k;
  cached_.m_bPicture = 0;
  cached_.Draw(&SDBackBuffer, 40, 340, "abc", 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(CodeAt(&SDBackBuffer, 42 + k * kCell, 340), 'a' + k) << k;
}

// Centring a 200-wide interior on 320 puts it at x 220 to 419. Colour 40 lies just outside the
// interior.
TEST_P(Fonts, CentredFrameAndTextSizedBox) {
  DDSURFACEDATA* frame = Record(640, 480, 30);
  ASSERT_TRUE(Make(cached_, 1, frame));
  cached_.DrawFrame(&SDBackBuffer, Font::kCentreOnFrame, 100, 200, 50);
  EXPECT_EQ(PixelOf(&SDBackBuffer, 220, 120), gfxtest::ShownEntry(30));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 219, 120), gfxtest::ShownEntry(40)) << "the frame lies outside the box";
  EXPECT_EQ(PixelOf(&SDBackBuffer, 217, 120), gfxtest::ShownEntry(kBackground));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 419, 120), gfxtest::ShownEntry(30));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 420, 120), gfxtest::ShownEntry(40));

  // Indent 8 plus the widest line, four characters.
  cached_.DrawBox(&SDBackBuffer, 100, 300, 0, 0, "AB\nABCD", 8);
  // The box is 8 + 4 × 16 = 72 wide and two lines high, so its last interior pixel is at (171,
  // 331).
  EXPECT_EQ(PixelOf(&SDBackBuffer, 100 + 8 + 4 * kCell - 1, 300 + 2 * kCell - 1), gfxtest::ShownEntry(30));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 100 + 8 + 4 * kCell, 310), gfxtest::ShownEntry(40));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 110, 300 + 2 * kCell), gfxtest::ShownEntry(40));
  EXPECT_EQ(CodeAt(&SDBackBuffer, 100 + 8 + 2, 300 + kCell), 'A');

  // A box centred both ways takes its text with it: 8 + 2 characters wide, one line high.
  cached_.DrawBox(&SDBackBuffer, Font::kCentreOnFrame, Font::kCentreOnFrame, 0, 0, "AB", 8);
  // left = 320 − (8 + 32) / 2 = 300 and top = 240 − 8 = 232.
  const int left = 320 - (8 + 2 * kCell) / 2, top = 240 - kCell / 2;
  EXPECT_EQ(PixelOf(&SDBackBuffer, left, top), gfxtest::ShownEntry(30));
  EXPECT_EQ(PixelOf(&SDBackBuffer, left - 1, top), gfxtest::ShownEntry(40));
  EXPECT_EQ(CodeAt(&SDBackBuffer, left + 8 + 2, top), 'A');
  EXPECT_EQ(CodeAt(&SDBackBuffer, left + 8 + kCell + 2, top), 'B');
}

// Both records start cleared to 0, so the cached and uncached drawings can be compared pixel for
// pixel.
TEST_P(Fonts, CacheOnAndOffDrawTheSamePixels) {
  ASSERT_TRUE(Make(cached_, 1));
  ASSERT_TRUE(Make(direct_, 0));
  EXPECT_EQ(direct_.m_lpFastFont_Half, nullptr);
  DDSURFACEDATA* a = Record(320, 48, 0);
  DDSURFACEDATA* b = Record(320, 48, 0);
  const char* text = "AB09~ｱﾟ あア漢\n:z　ド";
  cached_.Draw(a, 3, 5, text, 0);
  direct_.Draw(b, 3, 5, text, 0);
  const std::vector<DWORD> pa = Pixels(a), pb = Pixels(b);
  // On the second line, which starts at y 21, the half-width ':' box begins two pixels in, at x 5.
  EXPECT_EQ(CodeAt(pa, 320, 3, 5 + 16), -1) << ": has no box at the cell's left";
  EXPECT_EQ(CodeAt(pa, 320, 5, 5 + 16), ':');
  EXPECT_TRUE(pa == pb);
}

// A target that cannot be drawn on directly (a system-memory texture under Direct3D) gets its
// text composed on the work record and blitted over, cached or not.
TEST_P(Fonts, TextReachesATargetInSystemMemory) {
  // The target is created in system memory, and each font draws one line of half-width,
  // double-byte and katakana characters onto it.
  ASSERT_TRUE(Make(cached_, 1));
  ASSERT_TRUE(Make(direct_, 0));
  for (Font* font : {&cached_, &direct_}) {
    DDSURFACEDATA& target = records_.emplace_back();
    ASSERT_TRUE(DDCreateSurface(&target, 64, 40, 1, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    DDFillRect(&target, 0, 0, 64, 40, kBackground);
    font->Draw(&target, 4, 6, "Aあ\nｱ", 0);
    EXPECT_EQ(CodeAt(&target, 6, 6), 'A');
    EXPECT_EQ(CodeAt(&target, 4 + kCell, 6), 0x82A0);
    EXPECT_EQ(CodeAt(&target, 6, 6 + kCell), 0xB1);
  }
}

// 漢 is added first so that a cell beyond the presets must survive. Under Direct3D the device is
// marked lost and reset, and the restore logs the font index. Under DirectDraw the primary, the
// work record and both sheets are marked lost and restored.
TEST_P(Fonts, SheetsKeepEveryCellThroughALoss) {
  ASSERT_TRUE(Make(cached_, 1));
  cached_.Draw(&SDBackBuffer, 0, 0, "漢", 0);
  const std::vector<DWORD> half = Pixels(&cached_.m_lpFastFont_Half->m_SD);
  const std::vector<DWORD> full = Pixels(&cached_.m_lpFastFont_FullAdd->m_SD);
  if (Direct3D()) {
    lpDevice->MarkLost();
    lpDevice->AllowReset();
    ASSERT_EQ(DDRestoreSurface(), 1);
    EXPECT_TRUE(Has(ErrorLog(), "Font i = 0"));
  } else {
    for (DDSURFACEDATA* r : {&SDPrimary, &cached_.m_SDWork, &cached_.m_lpFastFont_Half->m_SD,
                             &cached_.m_lpFastFont_FullAdd->m_SD}) {
      r->lpDDraw->lpSurface->MarkLost();
    }
    ASSERT_TRUE(DDRestore());
  }
  EXPECT_EQ(cached_.m_lpFastFont_FullAdd->m_nCount, 257);
  EXPECT_EQ(FullCellCode(cached_, 256), 0x8ABF);
  EXPECT_TRUE(Pixels(&cached_.m_lpFastFont_Half->m_SD) == half);
  EXPECT_TRUE(Pixels(&cached_.m_lpFastFont_FullAdd->m_SD) == full);
  EXPECT_FALSE(cached_.m_lpFastFont_FullAdd->m_SD.bLost);
}

// Spacing 0 with cacheMode 1 logs the message and builds no sheets. Characters then advance by the
// face's own width, so B lands at x 28.
TEST_P(Fonts, CacheWithoutSpacingIsLoggedAndDrawsDirectly) {
  ASSERT_TRUE(direct_.Create("ＭＳ ゴシック", 0, kCell, 0, kCell, kInk, nullptr, 0, 0, nullptr, 1));
  EXPECT_TRUE(Has(ErrorLog(), "※フォントクラスで文字間が未設定！"));
  EXPECT_EQ(direct_.m_lpFastFont_Half, nullptr);
  direct_.Draw(&SDBackBuffer, 20, 20, "AB\nC", 0);
  EXPECT_EQ(CodeAt(&SDBackBuffer, 20, 20), 'A');
  EXPECT_EQ(CodeAt(&SDBackBuffer, 28, 20), 'B') << "proportional: the face's own advance";
  EXPECT_EQ(CodeAt(&SDBackBuffer, 20, 20 + kCell), 'C');
}

// Creating the same Font twice must list it only once.
TEST_P(Fonts, FontsAreListedOnceAndUnlistedOnRelease) {
  ASSERT_TRUE(Make(cached_, 1));
  ASSERT_TRUE(Make(cached_, 0));
  EXPECT_EQ(std::count(FontList.begin(), FontList.end(), &cached_), 1);
  cached_.Release();
  EXPECT_EQ(std::count(FontList.begin(), FontList.end(), &cached_), 0);
}

TEST_P(Fonts, NumberSheetHoldsTheTenDigitsInItsCells) {
  // This row matches Make's arguments, except that -1 stands in the frame and picture positions.
  FontDef row{"ＭＳ ゴシック", 0, kCell, kCell, kCell, kInk, -1, 0, 0, -1, 1};
  SurfaceDef blank{"", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  DDSURFACEDATA& sheet = records_.emplace_back();
  ASSERT_EQ(DDCreateFonts(&cached_, &row, 1), 1);
  ASSERT_EQ(DDCreateNumberSheets(&sheet, &blank, 1, &cached_, &row), 1);
  // Digit d is in cell d, and its box sits two pixels right like any single-byte glyph.
  EXPECT_EQ(sheet.nWidth, 10 * kCell);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(CodeAt(&sheet, d * kCell + 2, 0), '0' + d) << d;
}

// This suite runs in every mode of gfxtest::kModes.
INSTANTIATE_TEST_SUITE_P(Modes, Fonts, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

}  // namespace
