/*
 * Checks the library's effect blits in every mode of gfxtest::kModes: numbers, waves, interlace,
 * card flips, splits, blur, mosaic, palette blend and rotation, fades, tints, colour changes,
 * rotation, circles and lenses. The Effects fixture brings the library up with the test palette
 * for each test, and keeps each record it makes so TearDown can release it. Expected pixels come
 * from one of three places: a one-pixel probe filled with the same palette entry (As), the source
 * itself, or the effect's arithmetic redone by hand over the whole canvas (mosaic, rotation,
 * lens). Tests that only hold in some modes either skip or branch on Direct3D() and Bpp().
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/alpha_blit.h"
#include "gfx/blend_table.h"
#include "gfx/blur_mosaic.h"
#include "gfx/circle_lens.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/frame_blit.h"
#include "gfx/palette_effects.h"
#include "gfx/render_target.h"
#include "gfx/rotate_blit.h"
#include "gfx/screen_effects.h"
#include "gfx/screen_fade.h"
#include "gfx/tint_blit.h"
#include "gfx_test_support.h"

namespace {

using gfxtest::Mode;
using gfxtest::PixelOf;

// Palette entry every Canvas starts as, so a pixel an effect leaves alone reads As(canvas, kBack).
constexpr int kBack = 3;

// A library in one mode over the test palette; pictures are painted with fills.
class Effects : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  // Order matters: the palette bitmap is written before the library is brought up, and the library
  // is brought up before the palette is loaded from that file. A fatal assertion here stops the
  // test body from running.
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    ASSERT_TRUE(Init(GetParam()));
    ASSERT_TRUE(UsePaletteFile());
    // Fade progress carries over from call to call (see the fade test), so it is reset at both
    // ends of every test.
    DDResetFades();
  }
  void TearDown() override {
    // Every record made through Record, Canvas, As or Picture is released before the base
    // fixture's teardown runs.
    for (DDSURFACEDATA& r : records_) DDReleaseSurface(&r);
    DDResetFades();
    LibraryTest::TearDown();
  }
  // Backend 1 is the one every Direct3D-only branch below tests for.
  bool Direct3D() const { return GetParam().backend == 1; }
  int Bpp() const { return GetParam().bpp; }
  // A blank record (a render-target texture under Direct3D unless in system memory).
  DDSURFACEDATA* Record(int w, int h, int fill, int memoryType = DTMEMORYTYPE_VIDEO_RT) {
    // The record is keyed (the fourth argument 1) and filled whole with palette entry fill. EXPECT
    // rather than ASSERT lets the test go on after a failed creation.
    DDSURFACEDATA& r = records_.emplace_back();
    EXPECT_TRUE(DDCreateSurface(&r, w, h, 1, 0, memoryType, 0, 0));
    DDFillRect(&r, 0, 0, w, h, static_cast<DWORD>(fill));
    return &r;
  }
  // A target of the kind the software paths write: under Direct3D a system-memory texture.
  DDSURFACEDATA* Canvas(int w, int h) { return Record(w, h, kBack, DTMEMORYTYPE_SYSTEM); }
  // Palette entry n as a record of that kind holds it (render targets and system-memory
  // textures quantise a fill each in their own way).
  DWORD As(DDSURFACEDATA* like, int n) {
    // Each call makes a fresh 1x1 probe that lives until TearDown, so loops calling As add one
    // record per call. A record without lpDT gives memory type 0.
    DDSURFACEDATA* probe = Record(1, 1, n, like->lpDT != nullptr ? like->lpDT->nMemoryType : 0);
    return PixelOf(probe, 0, 0);
  }
  // A picture whose pixel (i, j) has palette entry 10 + i + 8 j (i, j below 8).
  DDSURFACEDATA* Picture(int w, int h, int memoryType = DTMEMORYTYPE_VIDEO_RT) {
    // Example: pixel (2, 1) gets entry 10 + 2 + 8 = 20. At eight columns or more the entries
    // repeat, since (8, 0) and (0, 1) both give 18.
    DDSURFACEDATA* r = Record(w, h, 0, memoryType);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) DDFillRect(r, i, j, 1, 1, static_cast<DWORD>(10 + i + 8 * j));
    return r;
  }
  DDSurfaceVector records_;
};

TEST_P(Effects, NumbersAreRightAlignedOrCentredInTheirFieldWithoutPadding) {
  // Ten 8x4 digit cells, digit d filled with entry 100 + d, laid side by side.
  DDSURFACEDATA* strip = Record(80, 4, 0);
  for (int d = 0; d < 10; ++d) DDFillRect(strip, d * 8, 0, 8, 4, static_cast<DWORD>(100 + d));
  struct Case {
    int value, minimum, centre;
    std::vector<std::pair<int, int>> digits;  // (x offset, digit)
  };
  // A field of minimum 3 right-aligns 7 into its third cell (x 16), and centring puts it in the
  // second (x 8). 1234 overflows the field and starts at 0 with no leading zeros. -5 with minimum
  // 2 is expected to show only a 0 at x 8.
  const Case cases[] = {
      {7, 3, 0, {{16, 7}}}, {7, 3, 1, {{8, 7}}}, {1234, 3, 0, {{0, 1}, {8, 2}, {16, 3}, {24, 4}}},
      {0, 1, 0, {{0, 0}}},  {-5, 2, 0, {{8, 0}}},
  };
  for (const Case& c : cases) {
    DDSURFACEDATA* canvas = Canvas(48, 4);
    DDDrawNumber(canvas, 0, 0, 8, 4, strip, 0, 0, 0, c.value, c.minimum, c.centre);
    // Six 8-pixel cells across the 48-pixel canvas; -1 marks a cell in which no digit colour was
    // found.
    std::vector<int> drawn(6, -1);
    for (int cell = 0; cell < 6; ++cell) {
      for (int d = 0; d < 10; ++d) {
        // Each cell is read at one pixel, (3, 1) inside it, and matched against every digit's
        // colour as the strip's memory type holds it.
        if (PixelOf(canvas, cell * 8 + 3, 1) == As(strip, 100 + d)) drawn[static_cast<std::size_t>(cell)] = d;
      }
    }
    std::vector<int> expected(6, -1);
    for (auto [x, d] : c.digits) expected[static_cast<std::size_t>(x / 8)] = d;
    EXPECT_EQ(drawn, expected) << c.value << " min " << c.minimum << " centre " << c.centre;
  }
}

TEST_P(Effects, WaveSlicesMoveBySineOffsetsAndAmplitudeZeroCopies) {
  DDSURFACEDATA* picture = Picture(4, 4);
  DDSURFACEDATA* still = Canvas(8, 24);
  // Amplitude 0.0: the 4x4 picture must land unchanged at (2, 10).
  DDWaveBlt(still, 2, 10, 4, 4, 1, 0.0, 0, 3, picture, 0, 0, 0, 1);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(still, 2 + i, 10 + j), As(picture, 10 + i + 8 * j));
  // Columns of width 1 over one period from phase 0: offsets 10, 0, -10, 0.
  DDSURFACEDATA* wave = Canvas(8, 24);
  DDWaveBlt(wave, 2, 10, 4, 4, 1, 10.0, 0, 1, picture, 0, 0, 0, 1);
  const int offsets[4] = {10, 0, -10, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(wave, 2 + i, 10 + offsets[i]), As(picture, 10 + i)) << i;
  // An amplitude past the integer range: the crests go off the target, the slices at a sine of
  // nearly 0 stay in place.
  DDSURFACEDATA* far = Canvas(8, 24);
  // With 1e12, columns 0 and 2 are pushed far off the 24-row canvas, so the whole column stays
  // kBack. Columns 1 and 3 must still sit at row 10.
  DDWaveBlt(far, 2, 10, 4, 4, 1, 1e12, 0, 1, picture, 0, 0, 0, 1);
  for (int i : {1, 3}) EXPECT_EQ(PixelOf(far, 2 + i, 10), As(picture, 10 + i)) << i;
  for (int i : {0, 2}) {
    for (int y = 0; y < 24; ++y) EXPECT_EQ(PixelOf(far, 2 + i, y), As(far, kBack)) << i << "," << y;
  }
}

TEST_P(Effects, InterlaceDrawsWholeBandsAlternatelyShifted) {
  DDSURFACEDATA* picture = Picture(4, 10);
  DDSURFACEDATA* canvas = Canvas(12, 12);
  // From the assertions, 4 is the band height and 2 the shift. Rows 0 to 3 move right to x 6, rows
  // 4 to 7 move left to x 2, and the two leftover rows of the 10-row picture make no whole band.
  DDInterlaceBlt(canvas, 4, 0, 4, 10, 4, 2, picture, 0, 0, 0, 0);
  EXPECT_EQ(PixelOf(canvas, 6, 0), As(picture, 10)) << "band 0 two to the right";
  EXPECT_EQ(PixelOf(canvas, 2, 4), As(picture, 10 + 8 * 4)) << "band 1 two to the left";
  for (int x = 0; x < 12; ++x) EXPECT_EQ(PixelOf(canvas, x, 8), As(canvas, kBack)) << "rows 8 and 9 are left out";
}

TEST_P(Effects, FlipNarrowsTurnsAndWidensTheCard) {
  DDSURFACEDATA* faceA = Record(64, 2, 40);
  DDSURFACEDATA* faceB = Record(64, 2, 50);
  struct Case {
    int counter, left, width, colour;
  };
  // The card is 64 wide, so the half is 32. Counter 31 insets it by 31 to 2 pixels of face A. At
  // 32 the second half begins: inset 32 - 0 - 1 = 31 on face B. At 63 the inset is 32 - 31 - 1 =
  // 0, so the card shows whole as face B.
  for (const Case c : {Case{0, 0, 64, 40}, Case{31, 31, 2, 40}, Case{32, 31, 2, 50}, Case{63, 0, 64, 50}}) {
    DDSURFACEDATA* canvas = Canvas(64, 2);
    DDFlipBlt(canvas, 0, 0, 64, 2, faceA, 0, 0, faceB, 0, 0, 64, 2, 0, c.counter, 0);
    int first = -1, count = 0;
    for (int x = 0; x < 64; ++x) {
      // Both faces are compared through faceA's memory type; faceB has the same one, so entry 50
      // quantises alike.
      if (PixelOf(canvas, x, 0) == As(faceA, c.colour)) {
        if (first < 0) first = x;
        ++count;
      }
    }
    EXPECT_EQ(first, c.left) << c.counter;
    EXPECT_EQ(count, c.width) << c.counter;
  }
  DDSURFACEDATA* canvas = Canvas(4, 4);
  // Counter 5 on a card one pixel wide, then a mode value of 2; the existing message says neither
  // draws.
  DDFlipBlt(canvas, 0, 0, 1, 4, faceA, 0, 0, faceB, 0, 0, 1, 4, 0, 5, 0);
  DDFlipBlt(canvas, 0, 0, 4, 4, faceA, 0, 0, faceB, 0, 0, 4, 4, 0, 5, 2);
  EXPECT_EQ(PixelOf(canvas, 0, 0), As(canvas, kBack)) << "a one-pixel card and an unknown mode draw nothing";
}

TEST_P(Effects, SplitWithoutAGapReproducesThePicture) {
  DDSURFACEDATA* picture = Picture(5, 4);
  DDSURFACEDATA* canvas = Canvas(12, 12);
  // Gap 0 with the 5-wide picture: columns 0 to 3 come out in place.
  DDSplitBlt(canvas, 4, 4, 5, 4, picture, 0, 0, 0, 0);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(canvas, 4 + i, 4 + j), As(picture, 10 + i + 8 * j));
  EXPECT_EQ(PixelOf(canvas, 8, 4), As(canvas, kBack)) << "an odd width loses its last column";
  DDSURFACEDATA* apart = Canvas(12, 12);
  // Gap 1 moves the quarters apart: (3, 3) gets pixel (0, 0), and (7, 7) gets pixel (2, 2), entry
  // 28.
  DDSplitBlt(apart, 4, 4, 4, 4, picture, 0, 0, 1, 0);
  EXPECT_EQ(PixelOf(apart, 3, 3), As(picture, 10));
  EXPECT_EQ(PixelOf(apart, 7, 7), As(picture, 10 + 2 + 16));
}

TEST_P(Effects, BlurAveragesTheWindowUpAndLeftAndMosaicCopiesAtBlockOne) {
  DDSURFACEDATA* picture = Picture(4, 4, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* blurred = Canvas(4, 4);
  // The call returns true in every mode; at 8 bits it only logs the message and leaves the canvas
  // as it was.
  EXPECT_TRUE(DDBlurBlt(blurred, 0, 0, 4, 4, 1, 1, picture, 0, 0, 0));
  if (Bpp() == 8) {
    EXPECT_TRUE(Has(ErrorLog(), "8ビットぼかしは不可能！"));
    EXPECT_EQ(PixelOf(blurred, 0, 0), As(blurred, kBack));
  } else {
    // The window reaches up and left only, so at (0, 0) it holds that single pixel.
    EXPECT_EQ(PixelOf(blurred, 0, 0), PixelOf(picture, 0, 0)) << "the corner's window holds the pixel alone";
    EXPECT_NE(PixelOf(blurred, 2, 2), PixelOf(picture, 2, 2));
  }
  // A zero in the first size argument must still return true.
  EXPECT_TRUE(DDBlurBlt(blurred, 0, 0, 4, 4, 0, 1, picture, 0, 0, 0));
  DDSURFACEDATA* tiles = Canvas(4, 4);
  EXPECT_TRUE(DDMosaicBlt(tiles, 0, 0, 4, 4, 1, picture, 0, 0, 0));
  // Skipped for 16-bit DirectDraw, whose mosaic scales to bytes and back and so does not copy
  // exactly (see the next test). At 32 bits under Direct3D the copy comes out with alpha 0xFF set.
  if (!(Bpp() == 16 && !Direct3D())) {
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(tiles, i, j), PixelOf(picture, i, j) | (Bpp() == 32 && Direct3D() ? 0xFF000000u : 0u));
  }
  DDSURFACEDATA* blocks = Canvas(4, 4);
  EXPECT_TRUE(DDMosaicBlt(blocks, 0, 0, 4, 4, -2, picture, 0, 0, 0));
  EXPECT_EQ(PixelOf(blocks, 0, 0), As(blocks, kBack)) << "a negative block draws nothing";
}

TEST_P(Effects, KeyedBlurAndMosaicLeaveTransparentPlacesAlone) {
  DDSURFACEDATA* picture = Record(4, 4, 0, DTMEMORYTYPE_SYSTEM);
  // The left half becomes entry 60; the right half keeps entry 0, so with the key on, the pixel at
  // (3, 1) must not be drawn.
  DDFillRect(picture, 0, 0, 2, 4, 60);
  for (auto effect : {0, 1}) {
    DDSURFACEDATA* canvas = Canvas(4, 4);
    if (effect == 0) {
      DDBlurBlt(canvas, 0, 0, 4, 4, 1, 1, picture, 0, 0, 1);
    } else {
      DDMosaicBlt(canvas, 0, 0, 4, 4, 2, picture, 0, 0, 1);
    }
    EXPECT_EQ(PixelOf(canvas, 3, 1), As(canvas, kBack)) << effect;
  }
}

TEST_P(Effects, SixteenBitDirectDrawMosaicScalesEachChannelToBytesAndBack) {
  if (Direct3D() || Bpp() != 16) GTEST_SKIP() << "the averaging mosaic of 16-bit DirectDraw";
  DDSURFACEDATA* picture = Record(2, 1, 0, DTMEMORYTYPE_SYSTEM);
  {
    cSurfaceLock lock(picture);
    // Red field 1 in one pixel; red 31 plus the low bit set in the other.
    const WORD pixels[2] = {static_cast<WORD>(1u << DDPixelFormat.nRedShift),
                            static_cast<WORD>(31u << DDPixelFormat.nRedShift | 1u)};
    std::memcpy(lock.m_lpBits, pixels, sizeof pixels);
  }
  DDSURFACEDATA* canvas = Canvas(2, 1);
  EXPECT_TRUE(DDMosaicBlt(canvas, 0, 0, 2, 1, 1, picture, 0, 0, 0));
  // 1 * 255 / 31 = 8, and 8 * 31 / 255 = 0. The low bit of the second pixel is lost the same way,
  // so only its red remains.
  EXPECT_EQ(PixelOf(canvas, 0, 0), 0u) << "a five-bit 1 is 8 in bytes and 0 again";
  EXPECT_EQ(PixelOf(canvas, 1, 0), 31u << DDPixelFormat.nRedShift) << "31 stays 31";
}

TEST_P(Effects, DirectDrawMosaicAveragesEachBlocksShownPixelsOnTheByteScale) {
  if (Direct3D() || Bpp() == 8) GTEST_SKIP() << "the averaging mosaic of 16- and 32-bit DirectDraw";
  // Worked out block by block: the pixels of the block that lie on the source and are not the
  // key, each channel on the 0..255 scale, averaged, and back to the pixel's own fields.
  DDSURFACEDATA* picture = Record(13, 11, 0, DTMEMORYTYPE_SYSTEM);
  for (int j = 0; j < 11; ++j)
    for (int i = 0; i < 13; ++i) DDFillRect(picture, i, j, 1, 1, static_cast<DWORD>((i * 37 + j * 11) % 7 == 0 ? 0 : 20 + i * 13 + j * 29));
  const DDPixelLayout& f = DDPixelFormat;
  // At 32 bits the channels are fixed bytes at 16, 8 and 0. At 16 bits they follow the layout the
  // library reports.
  const int shifts[3] = {Bpp() == 32 ? 16 : f.nRedShift, Bpp() == 32 ? 8 : f.nGreenShift, Bpp() == 32 ? 0 : f.nBlueShift};
  const int maxes[3] = {Bpp() == 32 ? 255 : f.nRedMax, Bpp() == 32 ? 255 : f.nGreenMax, Bpp() == 32 ? 255 : f.nBlueMax};
  // A 16-bit pixel is compared with the key only in its low 16 bits.
  const DWORD mask = Bpp() == 32 ? 0xFFFFFFFFu : 0xFFFFu;
  struct Case {
    int x, y, w, h, b, sx, sy, keyed;
  };
  // Blocks of 3, 5, 4, 2 and 16. There are targets and sources off each edge and negative
  // positions. The last case is a single block over the whole canvas that averages every shown
  // source pixel into one colour.
  const Case cases[] = {{0, 0, 13, 11, 3, 0, 0, 0}, {2, 1, 12, 10, 5, 0, 0, 1}, {-2, 3, 16, 9, 4, -3, 2, 1},
                        {4, -1, 9, 14, 2, 5, -2, 0}, {0, 0, 16, 12, 16, 0, 0, 1}};
  for (const Case& c : cases) {
    DDSURFACEDATA* canvas = Canvas(16, 12);
    std::vector<DWORD> expected;
    for (int ty = 0; ty < 12; ++ty)
      for (int tx = 0; tx < 16; ++tx) expected.push_back(PixelOf(canvas, tx, ty));
    for (int bj = 0; bj < c.h; bj += c.b) {
      for (int bi = 0; bi < c.w; bi += c.b) {
        unsigned sum[3] = {}, count = 0;
        for (int j = bj; j < std::min(bj + c.b, c.h); ++j) {
          for (int i = bi; i < std::min(bi + c.b, c.w); ++i) {
            // Block pixels off the 13x11 source are left out of the average rather than counted as
            // anything.
            if (c.sx + i < 0 || c.sx + i >= 13 || c.sy + j < 0 || c.sy + j >= 11) continue;
            const DWORD p = PixelOf(picture, c.sx + i, c.sy + j);
            if (c.keyed != 0 && p == (DDTransmitKey & mask)) continue;
            for (int k = 0; k < 3; ++k) {
              const unsigned field = (p >> shifts[k]) & static_cast<unsigned>(maxes[k]);
              // A 5-bit field of 17 becomes 17 * 255 / 31 = 139 on the byte scale. At 32 bits the
              // byte is used as it is.
              sum[k] += Bpp() == 32 ? field : std::min<unsigned>(field, maxes[k]) * 255 / maxes[k];
            }
            ++count;
          }
        }
        // A block with no pixel counted writes nothing.
        if (count == 0) continue;
        DWORD colour = 0;
        for (int k = 0; k < 3; ++k) {
          const unsigned average = sum[k] / count;
          // Back to the field: a lone 139 gives 139 * 31 / 255 = 16, not 17. The truncation both
          // ways is what the library is expected to match.
          colour |= (Bpp() == 32 ? average : average * maxes[k] / 255) << shifts[k];
        }
        // An average that happens to equal the key leaves its block unwritten.
        if (c.keyed != 0 && colour == (DDTransmitKey & (Bpp() == 32 ? 0xFFFFFFu : 0xFFFFu))) continue;
        for (int j = bj; j < std::min(bj + c.b, c.h); ++j) {
          for (int i = bi; i < std::min(bi + c.b, c.w); ++i) {
            const int tx = c.x + i, ty = c.y + j;
            if (tx < 0 || tx >= 16 || ty < 0 || ty >= 12) continue;
            DWORD& out = expected[static_cast<std::size_t>(ty * 16 + tx)];
            // At 32 bits the canvas keeps its own top byte and only the colour bytes change.
            out = Bpp() == 32 ? (out & 0xFF000000u) | colour : colour;
          }
        }
      }
    }
    EXPECT_TRUE(DDMosaicBlt(canvas, c.x, c.y, c.w, c.h, c.b, picture, c.sx, c.sy, c.keyed));
    std::vector<DWORD> drawn;
    for (int ty = 0; ty < 12; ++ty)
      for (int tx = 0; tx < 16; ++tx) drawn.push_back(PixelOf(canvas, tx, ty));
    EXPECT_EQ(drawn, expected) << "blocks of " << c.b << " at " << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
  }
}

TEST_P(Effects, PaletteBlendHalvesAndRotationWraps) {
  PALETTEENTRY source[256], target[256];
  for (int i = 0; i < 256; ++i) source[i] = {static_cast<BYTE>(i), 200, 100, 0};
  // Entries 10 to 12 scaled by 128/256. Entry 11 gives red 11 * 128 / 256 = 5, green 200 -> 100
  // and blue 100 -> 50.
  DDPalBlend(target, 10, 12, 128, 0, 0, 0, source);
  EXPECT_EQ(target[11], (PALETTEENTRY{5, 100, 50, 1}));
  // 32 entries 208..239 moved by one: 208 takes 239 (the wrap) and 209 takes 208. Entry 0 lies
  // outside the range and is expected to read the source's red 0.
  DDPalRotate(target, 208, 239, 1, 0, source);
  EXPECT_EQ(target[208].peRed, 239);
  EXPECT_EQ(target[209].peRed, 208);
  EXPECT_EQ(target[0].peRed, 0);
  DDPalRotate(target, 208, 239, 33, 0, source);
  EXPECT_EQ(target[208].peRed, 239) << "33 places over 32 entries is one";
  DDPalRotate(target, 208, 239, 0, 1, source);
  EXPECT_EQ(target[208].peRed, 208);
  // The other direction by two: 208 takes 210, and 239 takes (31 + 2) mod 32 = 1 past 208, that is
  // 209.
  DDPalRotate(target, 208, 239, 2, 1, source);
  EXPECT_EQ(target[208].peRed, 210);
  EXPECT_EQ(target[239].peRed, 209);
}

TEST_P(Effects, FadeOutAtSpeedThirtyTakesFourCallsAndStartsAgain) {
  std::vector<bool> results;
  std::vector<DWORD> shown;
  PALETTEENTRY target[256];
  for (int call = 0; call < 5; ++call) {
    // The back buffer is refilled with entry 200 before each call, so each reading shows only the
    // current step.
    DDFillRect(&SDBackBuffer, 0, 0, 8, 8, 200);
    results.push_back(DDFadeOut(target, 0, 255, 0, 0, 0, 30.0, DDPaletteSaved, 0));
    // At 8 bits the fade works on the palette, so entry 200 of target is packed as 0xRRGGBB.
    // Otherwise the back buffer pixel at (4, 4) is read.
    shown.push_back(Bpp() == 8 ? (DWORD{target[200].peRed} << 16 | DWORD{target[200].peGreen} << 8 | target[200].peBlue)
                               : PixelOf(&SDBackBuffer, 4, 4));
  }
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(shown[4], shown[0]) << "the next fade starts at the picture again";
  EXPECT_NE(shown[1], shown[0]);
  EXPECT_NE(shown[2], shown[1]);
  if (Direct3D() && Bpp() == 32) {
    // Black overlays of alpha 0, 35, 128 and 255 over colour 200.
    const DWORD red = (shown[0] >> 16) & 0xFF;
    EXPECT_EQ((shown[1] >> 16) & 0xFF, (red * 220 + 127) / 255);
    EXPECT_EQ((shown[2] >> 16) & 0xFF, (red * 127 + 127) / 255);
    EXPECT_EQ(shown[3] & 0xFFFFFF, 0u);
  }
  // The last argument 1 makes the fade return true on its first call.
  EXPECT_TRUE(DDFadeIn(target, 0, 255, 0, 0, 0, 30.0, DDPaletteSaved, 1)) << "reset: the end state at once";
}

TEST_P(Effects, TintPullsTowardThePaletteColourByLevel) {
  PALETTEENTRY palette[256] = {};
  DDSURFACEDATA* source = Record(2, 1, 0, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* canvas = Canvas(2, 1);
  // Writes a raw pixel value through a lock at the start of the record, bypassing fills so exact
  // bit patterns can be tested.
  auto put = [](DDSURFACEDATA* r, DWORD v) {
    cSurfaceLock lock(r);
    std::memcpy(lock.m_lpBits, &v, static_cast<std::size_t>(lock.m_nBytes));
  };
  if (!Direct3D() && Bpp() == 32) {
    palette[7] = {100, 0, 0, 0};
    // Red 200 pulled toward 100: level 1 gives halfway, 150, and level 2 halves again to 125.
    for (auto [level, red] : {std::pair{1, 150}, std::pair{2, 125}}) {
      put(source, 200u << 16);
      DDBltTint(canvas, 0, 0, 1, 1, source, 0, 0, 0, palette, DDBlendTable, 7 + 256, level);
      EXPECT_EQ((PixelOf(canvas, 0, 0) >> 16) & 0xFF, static_cast<DWORD>(red)) << level;
    }
  } else if (!Direct3D() && Bpp() == 8) {
    // A known table, so the 8-bit result can be looked up twice: once for level 1, and again from
    // that result for level 2.
    for (int i = 0; i < kBlendTableSize; ++i) DDBlendTable[i] = static_cast<BYTE>(i * 7 + (i >> 8));
    put(source, 9);
    DDBltTint(canvas, 0, 0, 1, 1, source, 0, 0, 0, palette, DDBlendTable, 5, 2);
    EXPECT_EQ(PixelOf(canvas, 0, 0), DDBlendTable[DDBlendTable[9 * 256 + 5] * 256 + 5]);
  } else if (!Direct3D() && Bpp() == 16) {
    palette[7] = {31, 0, 0, 0};
    put(source, 0);
    DDBltTint(canvas, 0, 0, 1, 1, source, 0, 0, 0, palette, DDBlendTable, 7, 1);
    // Red 31 over 0 at level 1 gives 31 / 2 = 15.
    EXPECT_EQ((PixelOf(canvas, 0, 0) >> DDPixelFormat.nRedShift) & 31, 15u);
  } else if (Direct3D() && Bpp() == 16) {
    // Onto the full-screen back buffer at level 1 the two five-bit greens add into six bits.
    palette[7] = {0, 255, 0, 0};
    // Bit 15 set with green 31. The full-screen back buffer's six-bit green is then expected to
    // hold 31 + 31 = 62.
    put(source, 0x8000u | 31u << 5);
    DDBltTint(&SDBackBuffer, 0, 0, 1, 1, source, 0, 0, 1, palette, DDBlendTable, 7, 1);
    EXPECT_EQ((PixelOf(&SDBackBuffer, 0, 0) >> DDBackPixelFormat.nGreenShift) & 63, 62u);
    const DWORD before = PixelOf(&SDBackBuffer, 1, 0);
    // Bits 15 and 13 are both clear in this pixel, so the keyed draw skips it.
    put(source, 0x001Fu);
    DDBltTint(&SDBackBuffer, 1, 0, 1, 1, source, 0, 0, 1, palette, DDBlendTable, 7, 1);
    EXPECT_EQ(PixelOf(&SDBackBuffer, 1, 0), before) << "keyed: bits 15 and 13 clear are left out";
  }
  const DWORD before = PixelOf(canvas, 1, 0);
  DDBltTint(canvas, 1, 0, 1, 1, source, 0, 0, 0, palette, DDBlendTable, 7, 0);
  EXPECT_EQ(PixelOf(canvas, 1, 0), before) << "level 0 draws nothing";
}

// The back buffer has no texture of its own and reads as opaque white: changing its colour
// mixes the picture toward the colour at the opacity given, as laying a texture filled with the
// colour over it does (the two ways the screen tint takes, without and with a screen effect
// running). At 16 bits the overlay mixes in the virtual back buffer's texture, whose green has a
// bit fewer than the screen's: there the two agree to a step of a five-bit channel.
TEST_P(Effects, ChangeColourMixesTheBackBufferTowardTheColourAsAnOverlayDoes) {
  // Alpha 0 toward white over the whole back buffer returns 1 in every mode. DirectDraw logs the
  // message shown and does nothing more, so the test ends there for it.
  EXPECT_EQ(DDChangeColor(&SDBackBuffer, 0, 0, 640, 480, 0, 255, 255, 255), 1);
  EXPECT_EQ(Has(ErrorLog(),
                "DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE "
                "bRed,BYTE bGreen,BYTE bBlue) は未対応"),
            !Direct3D());
  if (!Direct3D()) return;
  // At 16 bits a five-bit step is 8 on the byte scale; 32 bits must agree exactly.
  const int step = Bpp() == 16 ? 8 : 0;
  const auto paint = [] {
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 16; ++i) DDFillRect(&SDBackBuffer, 4 * i, 4 * j, 4, 4, static_cast<DWORD>(20 + 13 * i + j));
  };
  // The red, green and blue of one pixel of each painted square.
  const auto area = [] {
    const platform::PixelFormat format = SDBackBuffer.lpDT->lpSurface->Format();
    std::vector<int> channels;
    // One pixel, (1, 1), inside each square, unpacked through the surface's own format: 128
    // squares of three channels.
    for (int y = 1; y < 32; y += 4) {
      for (int x = 1; x < 64; x += 4) {
        const std::uint32_t argb = platform::UnpackArgb(PixelOf(&SDBackBuffer, x, y), format);
        for (int shift : {16, 8, 0}) channels.push_back(static_cast<int>(argb >> shift & 0xFF));
      }
    }
    return channels;
  };
  const auto farthest = [](const std::vector<int>& a, const std::vector<int>& b) {
    int most = 0;
    // The largest difference of any one channel between two readings.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
  };
  DDSURFACEDATA* overlay = Record(640, 480, 0);
  struct Case {
    int alpha;
    BYTE red, green, blue;
  };
  const Case cases[] = {{255, 255, 0, 0}, {0, 255, 0, 0}, {128, 255, 0, 0}, {128, 255, 255, 255}, {64, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " colour " << int{c.red} << "," << int{c.green} << ","
                                    << int{c.blue});
    const DWORD rgb = static_cast<DWORD>(c.red) << 16 | static_cast<DWORD>(c.green) << 8 | c.blue;
    paint();
    const std::vector<int> picture = area();
    DDChangeColor(&SDBackBuffer, 0, 0, 640, 480, c.alpha, c.red, c.green, c.blue);
    const std::vector<int> changed = area();
    // The virtual back buffer is used for the overlay path and turned off again before reading, so
    // area() reads the screen both times.
    DDSetVirtualBackBuffer(1);
    paint();
    DDFillSurfaceRGB(overlay, 0xFF000000u | rgb);
    DDBltAlpha(&SDBackBuffer, 0, 0, 640, 480, overlay, 0, 0, DDBLT_OPAQUE, nullptr, c.alpha);
    DDSetVirtualBackBuffer(0);
    EXPECT_LE(farthest(changed, area()), step) << "as the overlay";
    // Each channel lies between the picture's and the colour's where the opacity puts it.
    std::vector<int> mixed = picture;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
      const int colour = (i % 3 == 0 ? c.red : i % 3 == 1 ? c.green : c.blue);
      // Alpha weights the picture: 255 keeps it and 0 gives the colour. Example: picture 100, red
      // 255, alpha 128 gives (12800 + 32385 + 127) / 255 = 177.
      mixed[i] = (picture[i] * c.alpha + colour * (255 - c.alpha) + 127) / 255;
    }
    // At 16 bits 8 / 2 + 1 = 5 steps of the byte scale are allowed.
    EXPECT_LE(farthest(changed, mixed), Bpp() == 16 ? step / 2 + 1 : 0) << "mixed toward the colour";
  }
}

TEST_P(Effects, RotationCopiesAtZeroAndTurnsClockwiseAtNinety) {
  DDSURFACEDATA* picture = Picture(4, 4, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* canvas = Canvas(16, 16);
  // The origin (2, 2) of the cell lands at (8, 8), so at angle 0 the 4x4 cell covers 6..9 each
  // way.
  EXPECT_TRUE(DDBltRotate(canvas, 8, 8, 4, 4, 2, 2, 0, picture, 0, 0, 0));
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(canvas, 6 + i, 6 + j), PixelOf(picture, i, j));
  DDSURFACEDATA* turned = Canvas(16, 16);
  EXPECT_TRUE(DDBltRotate(turned, 8, 8, 4, 4, 2, 2, 90, picture, 0, 0, 0));
  // Clockwise: the cell's right column becomes the bottom row, its top row the right column.
  int rightColumnOnBottom = 0;
  for (int i = 0; i < 4; ++i) {
    // Every occurrence in row 9 of each of the cell's right-column pixels is counted; exactly four
    // must appear there.
    for (int x = 0; x < 16; ++x) rightColumnOnBottom += PixelOf(turned, x, 9) == PixelOf(picture, 3, i) ? 1 : 0;
  }
  EXPECT_EQ(rightColumnOnBottom, 4);
  // A null target or a null source must still return true.
  EXPECT_TRUE(DDBltRotate(nullptr, 0, 0, 4, 4, 2, 2, 0, picture, 0, 0, 0));
  EXPECT_TRUE(DDBltRotate(canvas, 0, 0, 4, 4, 2, 2, 0, nullptr, 0, 0, 0));
}

// Where a rotation puts each pixel, worked out pixel by pixel over the whole canvas: the box
// the turned corners span (two pixels wider each side), each pixel mapped back into the cell
// by the 1024ths of the inverse turn, kept when it lands inside the cell and the source.
std::vector<DWORD> TurnedByHand(DDSURFACEDATA* canvas, DDSURFACEDATA* source, int x, int y, int w, int h, int ox, int oy,
                                int angle, int sx, int sy, bool mirrored) {
  const double theta = angle * 3.14159265358979323846 / 180;
  // Sines and cosines truncated to 1024ths: at 30 degrees the sine is 512 and the cosine 886
  // (886.8 truncated).
  const auto factor = [](double f) { return static_cast<long long>(std::trunc(f * 1024.0)); };
  const long long S = factor(std::sin(theta)), C = factor(std::cos(theta));
  const long long Si = factor(std::sin(-theta)), Ci = factor(std::cos(-theta));
  long long umin = 0, umax = 0, vmin = 0, vmax = 0;
  // The cell's corners relative to its origin: with w 8 and ox 4 the columns are -4 and 3.
  const long long px[4] = {-ox, w - 1LL - ox, -ox, w - 1LL - ox};
  const long long py[4] = {-oy, -oy, h - 1LL - oy, h - 1LL - oy};
  for (int i = 0; i < 4; ++i) {
    // The shift by 10 floors on negative values, so the box edges round toward minus infinity.
    const long long u = ((px[i] * C - py[i] * S) >> 10) + ox, v = ((px[i] * S + py[i] * C) >> 10) + oy;
    umin = i == 0 ? u : std::min(umin, u);
    umax = i == 0 ? u : std::max(umax, u);
    vmin = i == 0 ? v : std::min(vmin, v);
    vmax = i == 0 ? v : std::max(vmax, v);
  }
  std::vector<DWORD> out;
  for (int ty = 0; ty < canvas->nHeight; ++ty) {
    for (int tx = 0; tx < canvas->nWidth; ++tx) {
      DWORD pixel = PixelOf(canvas, tx, ty);
      // u and v place the target pixel in cell coordinates before any turn; they are used only for
      // the box test.
      const long long du = tx - x, dv = ty - y, u = du + ox, v = dv + oy;
      // The inverse turn, with the sine and cosine of -theta, finds the cell pixel the target
      // pixel shows.
      const long long cx = ((du * Ci - dv * Si) >> 10) + ox, cy = ((du * Si + dv * Ci) >> 10) + oy;
      // When mirrored, sx is the column just past the cell's right end and columns are counted
      // leftward from it.
      const long long sxp = mirrored ? sx - 1 - cx : sx + cx, syp = sy + cy;
      // The pixel is replaced only if it is inside the box widened by two, inside the cell and on
      // the source; otherwise the canvas pixel stays.
      if (u >= umin - 2 && u < umax + 2 && v >= vmin - 2 && v < vmax + 2 && cx >= 0 && cx < w && cy >= 0 && cy < h &&
          sxp >= 0 && sxp < source->nWidth && syp >= 0 && syp < source->nHeight) {
        pixel = PixelOf(source, static_cast<int>(sxp), static_cast<int>(syp));
      }
      out.push_back(pixel);
    }
  }
  return out;
}

TEST_P(Effects, RotationPutsEachPixelWhereTheInverseTurnFindsIt) {
  // Angles of every quadrant, cells hanging off each side of the canvas and of the source.
  struct Case {
    int x, y, w, h, ox, oy, angle, sx, sy;
  };
  // Angles 0 to 359 over all four quadrants. Origins include -3. The 0-degree case reads from (6,
  // 5), so 8 columns run past the 10-wide source.
  const Case cases[] = {
      {12, 10, 8, 6, 4, 3, 30, 0, 0},    {12, 10, 8, 6, 4, 3, 135, 2, 1},  {1, 2, 10, 8, 5, 4, 200, 0, 0},
      {22, 17, 10, 8, 0, 0, 290, 3, 2},  {12, 10, 12, 9, 6, 4, 45, 4, 3},  {12, 10, 7, 5, -3, 8, 333, -2, -1},
      {-4, 30, 9, 9, 4, 4, 90, 1, 1},    {12, 10, 6, 6, 3, 3, 359, 0, 0},  {12, 10, 8, 6, 4, 3, 0, 6, 5},
  };
  DDSURFACEDATA* source = Picture(10, 8, DTMEMORYTYPE_SYSTEM);
  for (const Case& c : cases) {
    DDSURFACEDATA* canvas = Canvas(24, 20);
    const std::vector<DWORD> expected = TurnedByHand(canvas, source, c.x, c.y, c.w, c.h, c.ox, c.oy, c.angle, c.sx,
                                                     c.sy, false);
    EXPECT_TRUE(DDBltRotate(canvas, c.x, c.y, c.w, c.h, c.ox, c.oy, c.angle, source, c.sx, c.sy, 0));
    std::vector<DWORD> drawn;
    for (int ty = 0; ty < 20; ++ty)
      for (int tx = 0; tx < 24; ++tx) drawn.push_back(PixelOf(canvas, tx, ty));
    EXPECT_EQ(drawn, expected) << "angle " << c.angle << " at " << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
  }
  if (!Direct3D()) return;
  // A cell mirrored by its alias reads its columns from the right, the last cell partly beyond
  // the source.
  DDSURFACEDATA alias;
  alias.lpAliasSrc = source;
  alias.nWidth = source->nWidth;
  alias.nHeight = source->nHeight;
  alias.nMirrorWidth = 6;
  for (int angle : {0, 60, 180, 250}) {
    for (int cell : {0, 6}) {
      DDSURFACEDATA* canvas = Canvas(24, 20);
      // Cell 6 passes sx 12, so it reads columns 11 down to 6; columns 11 and 10 lie off the
      // 10-wide source.
      const std::vector<DWORD> expected = TurnedByHand(canvas, source, 12, 10, 6, 8, 3, 4, angle, cell + 6, 0, true);
      EXPECT_TRUE(DDBltRotate(canvas, 12, 10, 6, 8, 3, 4, angle, &alias, cell, 0, 0));
      std::vector<DWORD> drawn;
      for (int ty = 0; ty < 20; ++ty)
        for (int tx = 0; tx < 24; ++tx) drawn.push_back(PixelOf(canvas, tx, ty));
      EXPECT_EQ(drawn, expected) << "mirrored cell " << cell << " angle " << angle;
    }
  }
}

TEST_P(Effects, CircleDrawsItsDiscAsSpans) {
  DDSURFACEDATA* source = Record(16, 16, 70);
  DDSURFACEDATA* one = Canvas(16, 16);
  // Radius 1 and radius 2 over the same source, both centred at (8, 8).
  DDBltCircle(one, 8, 8, 8, 8, 1, 1, source, 8, 8, 0);
  DDSURFACEDATA* two = Canvas(16, 16);
  DDBltCircle(two, 8, 8, 8, 8, 2, 1, source, 8, 8, 0);
  int inkOne = 0, inkTwo = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      inkOne += PixelOf(one, x, y) == As(source, 70) ? 1 : 0;
      const bool drawn = PixelOf(two, x, y) == As(source, 70);
      inkTwo += drawn ? 1 : 0;
      if (drawn) {
        // Every drawn pixel must fall in the block x 7..8, y 7..9.
        EXPECT_TRUE(x >= 7 && x <= 8 && y >= 7 && y <= 9) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(inkOne, 0) << "radius 1 has no row wider than nothing";
  EXPECT_EQ(inkTwo, 6) << "radius 2 is a 2 x 3 block";
}

TEST_P(Effects, LensOfNoDepthShowsTheCentrePixelAndTheRimItsOwn) {
  DDSURFACEDATA* picture = Picture(8, 8, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* canvas = Canvas(16, 16);
  // Radius 2, depth 0. At (9, 8), dx = 1 and R = 2, so 0 * 1 / sqrt(3) + 0.5 truncates to 0 and
  // the centre pixel (4, 4) shows.
  EXPECT_TRUE(DDBltLens(canvas, 8, 8, 2, 0, picture, 4, 4, 0, 0));
  EXPECT_EQ(PixelOf(canvas, 9, 8), PixelOf(picture, 4, 4));
  // At dx = 2, d squared equals R squared, so the root is 0 and the offset stays 2: source (6, 4).
  EXPECT_EQ(PixelOf(canvas, 10, 8), PixelOf(picture, 6, 4)) << "on the rim the offset is its own";
  EXPECT_EQ(PixelOf(canvas, 10, 10), As(canvas, kBack)) << "outside the disc";
  // Radius 0 and a negative radius both return false.
  EXPECT_FALSE(DDBltLens(canvas, 8, 8, 0, 0, picture, 4, 4, 0, 0));
  EXPECT_FALSE(DDBltLens(canvas, 8, 8, -1, 3, picture, 4, 4, 0, 0));
}

TEST_P(Effects, LensPutsEachPixelWhereItsBendFindsItInEveryMode) {
  // Worked out pixel by pixel: inside the disc an offset d is bent to d k / sqrt(R^2 - |d|^2)
  // (R the integer hypotenuse of r and k), rounded by truncating d + 0.5; the mode decides
  // which source pixels show (DirectDraw's key, alpha at 32 bits, the alpha bits at 16).
  DDSURFACEDATA* picture = Picture(8, 8, DTMEMORYTYPE_SYSTEM);
  // Pixel (i, 3 i mod 8) of each column becomes entry 0.
  for (int i = 0; i < 8; ++i) DDFillRect(picture, i, (i * 3) % 8, 1, 1, 0);  // some transparent
  struct Case {
    int cx, cy, r, k, scx, scy, keyed, clear;
  };
  // Lenses hanging off every edge and corner, a source centre at -2, depth 40 on radius 12, and
  // depth 0.
  const Case cases[] = {{8, 8, 5, 3, 4, 4, 0, 0},   {2, 3, 6, 9, 1, 6, 1, 0},   {14, 1, 7, 2, 7, 0, 0, 1},
                        {8, 14, 12, 40, 3, 3, 1, 1}, {0, 0, 9, 5, -2, 9, 0, 0}, {15, 15, 3, 0, 4, 4, 1, 0}};
  for (const Case& c : cases) {
    DDSURFACEDATA* canvas = Canvas(16, 16);
    const long long r2 = static_cast<long long>(c.r) * c.r;
    // R is the truncated hypotenuse. Example: r 5, k 3 gives sqrt(34) = 5.83, truncated to 5, so R
    // squared = 25 = r squared and rim pixels keep their own offset.
    const auto big = static_cast<long long>(std::trunc(std::sqrt(static_cast<double>(r2) + double(c.k) * c.k)));
    const long long R2 = big * big;
    std::vector<DWORD> expected;
    for (int ty = 0; ty < 16; ++ty) {
      for (int tx = 0; tx < 16; ++tx) {
        DWORD pixel = PixelOf(canvas, tx, ty);
        const long long dx = tx - c.cx, dy = ty - c.cy, d2 = dx * dx + dy * dy;
        const bool clears = Direct3D() && Bpp() == 32 && c.clear != 0;
        // Pixels outside the lens's square box are never touched.
        if (std::llabs(dx) > c.r || std::llabs(dy) > c.r) {
        } else if (d2 > r2) {
          // Inside the box but beyond the radius, only Direct3D at 32 bits with clear set writes,
          // and it writes 0.
          if (clears) pixel = 0;
        } else {
          long long ox = dx, oy = dy;
          const double root = std::sqrt(static_cast<double>(R2 - d2));
          if (root != 0.0) {
            // Adding 0.5 and casting truncates toward zero, so -1.3 becomes 0 rather than -1.
            ox = static_cast<long long>(static_cast<double>(dx) * c.k / root + 0.5);
            oy = static_cast<long long>(static_cast<double>(dy) * c.k / root + 0.5);
          }
          const long long px = c.scx + ox, py = c.scy + oy;
          const bool inside = px >= 0 && px < 8 && py >= 0 && py < 8;
          const DWORD texel = inside ? PixelOf(picture, static_cast<int>(px), static_cast<int>(py)) : 0;
          if (!Direct3D()) {
            // DirectDraw shows a source pixel unless it equals the key masked to the pixel's width
            // (0xFF at 8 bits, 0xFFFF at 16).
            if (inside && texel != (DDTransmitKey & (Bpp() == 32 ? 0xFFFFFFFFu : (1u << Bpp()) - 1))) pixel = texel;
          } else if (Bpp() == 32) {
            // A texel with a nonzero alpha byte shows; otherwise clear writes 0.
            if (inside && texel >> 24 != 0) {
              pixel = texel;
            } else if (clears) {
              pixel = 0;
            }
          } else if (inside && (c.keyed == 0 || (texel & 0xA000) != 0)) {
            pixel = texel;
          }
        }
        expected.push_back(pixel);
      }
    }
    EXPECT_TRUE(DDBltLens(canvas, c.cx, c.cy, c.r, c.k, picture, c.scx, c.scy, c.keyed, c.clear));
    std::vector<DWORD> drawn;
    for (int ty = 0; ty < 16; ++ty)
      for (int tx = 0; tx < 16; ++tx) drawn.push_back(PixelOf(canvas, tx, ty));
    EXPECT_EQ(drawn, expected) << "lens at " << c.cx << "," << c.cy << " r " << c.r << " k " << c.k;
  }
}

// A disc whose radius is the largest the range holds takes the whole box it is limited to (its
// half width up to the largest too), and
// a card turned by a counter at either end of the range shows the inset and face its formula
// gives (v = c mod u, or u - (c mod u) - 1 on odd halves; face B on odd (c + u) div s).
TEST_P(Effects, CircleAndCardTurnAtTheEndsOfTheRangeDrawWhatTheirFormulasGive) {
  DDSURFACEDATA* picture = Picture(8, 8, DTMEMORYTYPE_SYSTEM);
  // The circles below use the largest int as radius, with half width 4 or the largest too.
  constexpr int kMax = 2147483647;
  for (const int band : {1, 3}) {
    for (const int halfWidth : {4, kMax}) {
      DDSURFACEDATA* canvas = Canvas(16, 16);
      // Target centre (8, 8) over source centre (4, 4) maps x 4..11 onto the 8-wide picture.
      // Pixels outside that stay kBack even at half width kMax.
      DDBltCircle(canvas, 8, 8, halfWidth, 4, kMax, band, picture, 4, 4, 0);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12;
          EXPECT_EQ(PixelOf(canvas, x, y), inside ? PixelOf(picture, x - 4, y - 4) : As(canvas, kBack))
              << "band " << band << " half width " << halfWidth << " at " << x << "," << y;
        }
      }
    }
  }
  DDSURFACEDATA* faceA = Record(64, 2, 40);
  DDSURFACEDATA* faceB = Record(64, 2, 50);
  struct Case {
    int counter, size, left, width, colour;
  };
  // kMax over 64: 2147483647 mod 32 = 31 on half 67108863, which is odd, so the inset is 32 - 31 -
  // 1 = 0. (kMax + 32) div 64 = 33554432 is even, so face A; that sum must not wrap in int. kMax
  // over 6: mod 3 = 1 on an even half gives inset 1, width 4, and 2147483650 div 6 is odd, so face
  // B.
  const Case cases[] = {{kMax, 64, 0, 64, 40}, {-kMax - 1, 64, 0, 64, 40}, {kMax, 6, 1, 4, 50}, {-kMax, 6, 0, 6, 50}};
  for (const Case& c : cases) {
    DDSURFACEDATA* canvas = Canvas(64, 2);
    DDFlipBlt(canvas, 0, 0, c.size, 2, faceA, 0, 0, faceB, 0, 0, c.size, 2, 0, c.counter, 0);
    int first = -1, count = 0;
    for (int x = 0; x < 64; ++x) {
      if (PixelOf(canvas, x, 0) == As(faceA, c.colour)) {
        if (first < 0) first = x;
        ++count;
      }
    }
    EXPECT_EQ(first, c.left) << c.counter << " over " << c.size;
    EXPECT_EQ(count, c.width) << c.counter << " over " << c.size;
  }
}

// Sizes, radii and positions far outside any screen: each call walks only what can reach the
// target, allocates nothing in proportion to them and returns.
TEST_P(Effects, HugeSizesAndRadiiFinishInsideTheirRecords) {
  DDSURFACEDATA* picture = Picture(8, 8, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* canvas = Canvas(16, 16);
  // Slices before the target still add up their angles one by one, so their count stays modest.
  constexpr int kHuge = 1 << 24;
  constexpr int kRadius = 1 << 30;
  // A slice run 2^25 - 8 wide starting 2^24 left of the canvas, then one 2^24 rows high.
  DDWaveBlt(canvas, -kHuge, 0, 2 * kHuge - 8, 8, 3, 5.0, 0, 1, picture, 0, 0, 0, 1);
  DDWaveBlt(canvas, 0, 4, 8, kHuge, 3, 5.0, 0, 1, picture, 0, 0, 0, 0);
  DDInterlaceBlt(canvas, -kHuge, 0, 2 * kHuge - 8, 8, 1, 2, picture, 0, 0, 0, 1);
  // Radius 2^30 on both axes and in the radius, with bands 1 and 3.
  DDBltCircle(canvas, 8, 8, kRadius, kRadius, kRadius, 1, picture, 4, 4, 0);
  DDBltCircle(canvas, 8, 8, kRadius, kRadius, kRadius, 3, picture, 4, 4, 0);
  // Lens, rotation and alpha calls must return true. The other calls pass simply by returning.
  EXPECT_TRUE(DDBltLens(canvas, 8, 8, kRadius, 7, picture, 4, 4, 0, 1));
  EXPECT_TRUE(DDBltRotate(canvas, 8, 8, kRadius, kRadius, kRadius / 2, kRadius / 2, 33, picture, 0, 0, 0));
  EXPECT_TRUE(DDBltAlpha(canvas, -kHuge, -kHuge, 2 * kHuge - 8, 2 * kHuge - 8, picture, -kHuge, -kHuge, 0,
                         DDBlendTable, 0));
  EXPECT_TRUE(DDBlurBlt(canvas, 0, 0, kRadius, kRadius, 2, 2, picture, 0, 0, 0)) << "refused, nothing locked";
  EXPECT_TRUE(DDMosaicBlt(canvas, 0, 0, kRadius, kRadius, 3, picture, 0, 0, 0));
  // The largest int with a field minimum of 2^30, centred.
  DDDrawNumber(canvas, 0, 0, 4, 4, picture, 0, 0, 0, 2147483647, kRadius, 1);
  // A plain copy from system memory as long as the range walks only the target's own pixels.
  constexpr int kMax = 2147483647;
  DDBltStretch(canvas, 8, 8, kMax, kMax, picture, 0, 0, kMax, kMax, 0);
  // The source one pixel smaller than the target, so the copy is no longer 1:1.
  DDBltStretch(canvas, 8, 8, kMax, kMax, picture, 0, 0, kMax - 1, kMax - 1, 0);
}

// One instance of every Effects test per mode, named by PrintMode.
INSTANTIATE_TEST_SUITE_P(Modes, Effects, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

}  // namespace
