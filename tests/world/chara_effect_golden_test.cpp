// A character drawn in each of the seventeen draw-effect kinds, frames compared with frames
// looked at (write them as PNG files with KESTREL_GOLDEN_DIR=<folder>).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/system_ini.h"
#include "data/database.h"
#include "data/system_data.h"
#include "gfx/blend_table.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "data/surface_defs.h"
#include "gfx/surface_records.h"
#include "gfx/surface_table.h"
#include "support/chara_effects_fixture.h"
#include "support/effect_params_at_ends.h"
#include "support/golden_frame.h"
#include "support/world_fixture.h"
#include "world/chara_draw.h"
#include "world/chara_effect_draw.h"
#include "world/effect_tables.h"

namespace {

using gfxtest::Mode;

// onlyRow >= 0 paints that row of cells alone, the rest transparent.
std::string Sheet(int onlyRow = -1) {
  testsupport::BmpPicture picture;
  picture.width = 128;
  picture.height = 480;
  picture.bits = 8;
  for (int n = 0; n < 256; ++n) picture.colors.push_back(gfxtest::PaletteColor(n));
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 128; ++x) {
      const int cx = x % 32;
      const int cy = y % 32;
      // A keyed rim round a face of stripes and a darker eye, so that every effect shows.
      int index = 0;
      if (cx >= 3 && cx < 29 && cy >= 3 && cy < 29) index = 16 + (cx / 4) * 8 + cy / 8;
      if (cx >= 18 && cx < 24 && cy >= 8 && cy < 14) index = 200;
      if (onlyRow >= 0 && y / 32 != onlyRow) index = 0;
      picture.pixels.push_back(static_cast<std::uint32_t>(index));
    }
  }
  return testsupport::MakeBmp(picture);
}

struct Golden {
  const char* mode;
  std::uint64_t hash;
};
// Looked at: plain, split, bands across and down, waves across and down; blink (shown), the
// two rotations, the card turn, the disc, the enlargement; the lens, the tint, half
// transparency, mosaic and blur.
const Golden kGolden[] = {{"D3D32", 0x47c17a83023f728aull}, {"DD16", 0xc387fa0b9eda8927ull}};

class CharaEffectFrame : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    WriteFile("bmp/Character2.bmp", Sheet());
    ASSERT_TRUE(Init(GetParam(), SurfaceRecords, SurfaceDefs, kSurfaceRowCount));
    ASSERT_TRUE(UsePaletteFile());
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b) DDBlendTable[a * 256 + b] = static_cast<BYTE>(a > b ? (a + b) / 2 : b);
    for (int row : {6, 7, 24, 25}) {
      ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[row], "bmp\\Character2.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
    }
    // The two work textures made by the surface table from their rows, as the play scene makes
    // them: a render target, and one in system memory.
    constexpr int kWorkRows[] = {69, 70};
    ASSERT_TRUE(DDLoadSurfaceTable(SurfaceRecords, kWorkRows, 2));
    // Parameters 1 the blink interval, 3 and 4 the bands, waves, lens offset and tint colour.
    effects_.Set(1, 0, {0, 2, 0, 4, 3});
    world_.emplace(std::vector<std::string>{"H...", "####"});
    world_->Build();
  }
  void TearDown() override {
    world_.reset();
    if (savedSets_) Database.AnimeSets = *savedSets_;
    for (int row : {6, 7, 24, 25, 69, 70}) DDReleaseSurface(&SurfaceRecords[row]);
    LibraryTest::TearDown();
  }
  // The hero's animation set made one that adds no offset: invincible, it keeps its pose column.
  void KeepPoseColumn(cPlayer& hero) {
    savedSets_ = Database.AnimeSets;
    cEdAnimeSet still;
    still.nInvincibleOffset = still.nBlockOffset = still.nFlyingOffset = 0;
    Database.AnimeSets.assign(1, still);
    hero.Def.nAnimeSet = 0;
  }
  // The hero as the fixture draws it: picture 16, facing right, pinned to the screen there.
  cPlayer& PinnedHero(int left, int top) {
    cPlayer& hero = world_->Hero();
    hero.Def.nGraphicKind = 1;
    hero.Def.nPicture = 16;  // row 1 of the second sheet
    hero.nFacing = 1;
    hero.bPinX = hero.bPinY = 1;
    hero.nPinLeft = left;
    hero.nPinTop = top;
    return hero;
  }
  // A fresh frame, and the hero's effect of that kind at that value about to be drawn.
  static void StartEffect(cPlayer& hero, int kind, double value) {
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    hero.Effect = cCharaEffectRun{};
    hero.Effect.entry.nIndex = 1;
    hero.Effect.entry.nKind = kind;
    hero.Effect.entry.dValue = value;
  }
  // The back buffer's square [from, to) on both axes.
  static std::vector<DWORD> Area(int from, int to) {
    std::vector<DWORD> area;
    for (int y = from; y < to; ++y)
      for (int x = from; x < to; ++x) area.push_back(gfxtest::PixelOf(&SDBackBuffer, x, y));
    return area;
  }
  worldtest::ScopedCharaEffects effects_{2};
  std::optional<worldtest::WorldFixture> world_;
  std::optional<cVector<cEdAnimeSet>> savedSets_;
};

TEST_P(CharaEffectFrame, EverySeventeenKindsDrawsAsLookedAt) {
  cPlayer& hero = world_->Hero();
  hero.Def.nGraphicKind = 1;
  hero.Def.nPicture = 16;  // sheet 2
  hero.nFacing = 1;
  hero.bPinX = hero.bPinY = 1;
  // A value per kind that shows it well: gaps, shifts, amplitudes, angles, radii, strengths.
  const double values[17] = {0, 6, 3, 3, 3, 3, 0, 30, 45, 12, 14, 48, 6, 160, 0, 4, 2};
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
  for (int kind = 0; kind < 17; ++kind) {
    hero.nPinLeft = 40 + (kind % 6) * 100;
    hero.nPinTop = 60 + (kind / 6) * 130;
    hero.Effect = cCharaEffectRun{};
    hero.Effect.entry.nIndex = 1;
    hero.Effect.entry.nKind = kind;
    hero.Effect.entry.dValue = values[kind];
    hero.Effect.entry.nWavePhase = 30;
    hero.Effect.bBlink = kind == 6 ? 1 : 0;
    DrawCharaPicture(hero, &SDBackBuffer, true);
    EXPECT_EQ(hero.Effect.entry.nKind, kind);  // a frozen draw never ends an effect
  }
  platform::Frame frame;
  ASSERT_TRUE(gfxtest::PresentBackBuffer(frame));
  for (const Golden& g : kGolden) {
    if (std::string(g.mode) == GetParam().name) {
      testsupport::ExpectGoldenFrame(frame, std::string("chara_effects_") + GetParam().name, g.hash);
    }
  }
}

// The two blinks show on opposite phases of their toggle and draw nothing on the other: kind 6
// the whole picture while the toggle is 1, kind 14 the half-transparent one while it is 0.
TEST_P(CharaEffectFrame, EachBlinkDrawsOnItsOwnToggleAndNothingOnTheOther) {
  cPlayer& hero = PinnedHero(100, 100);
  struct Case {
    int kind, toggle;
    bool draws;
  };
  const Case cases[] = {{6, 0, false}, {6, 1, true}, {14, 0, true}, {14, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " toggle " << c.toggle);
    StartEffect(hero, c.kind, 0);
    hero.Effect.bBlink = c.toggle;
    const std::vector<DWORD> before = Area(90, 142);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    EXPECT_EQ(Area(90, 142) != before, c.draws);
    EXPECT_EQ(hero.Effect.bBlink, c.toggle);  // a frozen draw keeps the phase
  }
}

// A tinted hero (invincible, tint 2, switch 287 on) is modulated by palette entry 212 on
// Direct3D only, drawn plain or giant; the state does not outlive the draw.
TEST_P(CharaEffectFrame, ATintModulatesThePictureOnDirect3DAndIsResetAfterTheDraw) {
  const int option = SystemData.bOption287;
  SystemData.bOption287 = 1;
  DDPalette[212] = PALETTEENTRY{255, 0, 0, 0};
  cPlayer& hero = PinnedHero(100, 100);
  KeepPoseColumn(hero);
  const bool direct3D = GetParam().backend == 1;
  for (int giant : {1, 2}) {
    hero.Def.nGiant = giant;
    hero.Rect.width = hero.Rect.height = 32 * giant;
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    hero.Def.nInvincible = 0;
    DrawCharaPicture(hero, &SDBackBuffer, true);
    const DWORD plain = gfxtest::PixelOf(&SDBackBuffer, 100 + 6 * giant, 100 + 20 * giant);
    hero.Def.nInvincible = 1;
    hero.Def.nTint = 2;
    DrawCharaPicture(hero, &SDBackBuffer, true);
    const DWORD tinted = gfxtest::PixelOf(&SDBackBuffer, 100 + 6 * giant, 100 + 20 * giant);
    if (direct3D) {
      EXPECT_EQ(tinted & 0x00FFFFu, 0u) << "giant " << giant;
      EXPECT_EQ(tinted & 0xFF0000u, plain & 0xFF0000u) << "giant " << giant;
    } else {
      EXPECT_EQ(tinted, plain) << "giant " << giant;
    }
    hero.Def.nInvincible = 0;
    DrawCharaPicture(hero, &SDBackBuffer, true);
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, 100 + 6 * giant, 100 + 20 * giant), plain) << "giant " << giant;
  }
  SystemData.bOption287 = option;
}

// An enlargement by 32, the picture's own width, adds nothing: the picture is drawn point for
// point as with no effect, plain and giant; two dots more grow it.
TEST_P(CharaEffectFrame, AnEnlargementOfValue32DrawsThePictureAtItsOwnSize) {
  cPlayer& hero = PinnedHero(100, 100);
  for (int giant : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "giant " << giant);
    hero.Def.nGiant = giant;
    hero.Rect.width = hero.Rect.height = 32 * giant;
    const auto drawn = [&](int kind, double value) {
      StartEffect(hero, kind, value);
      DrawCharaPicture(hero, &SDBackBuffer, true);
      return Area(80, 180);
    };
    const std::vector<DWORD> plain = drawn(0, 0);
    EXPECT_EQ(drawn(11, 32), plain);
    EXPECT_NE(drawn(11, 34), plain);
  }
}

// An interlace whose band count is the largest a record holds draws the picture as one band,
// as any count of at least the picture's height does; the count's sum stays out of 32 bits.
TEST_P(CharaEffectFrame, AnInterlaceOfTheLargestBandCountDrawsOneBand) {
  cPlayer& hero = PinnedHero(100, 100);
  for (int kind : {2, 3}) {
    std::vector<DWORD> drawn[2];
    int i = 0;
    for (int count : {32, INT32_MAX}) {
      worldtest::ScopedCharaEffects::Set(1, kind, {0, 0, 0, count, 0});
      StartEffect(hero, kind, 8);
      DrawCharaPicture(hero, &SDBackBuffer, true);
      drawn[i++] = Area(90, 142);
    }
    EXPECT_EQ(drawn[0], drawn[1]) << "kind " << kind;
  }
}

// A giant larger than any work copy holds (40 times 32 dots) is still drawn at its size,
// stretched straight from its cell: point for point the picture a small giant shows, where a
// bare cell at the corner would leave the rest of its box empty.
TEST_P(CharaEffectFrame, AGiantLargerThanTheWorkCopyIsStretchedFromItsCell) {
  cPlayer& hero = PinnedHero(0, 0);
  const auto cellPoint = [&](int giant, int cx, int cy) {
    hero.Def.nGiant = giant;
    hero.Rect.width = hero.Rect.height = 32 * giant;
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    return gfxtest::PixelOf(&SDBackBuffer, cx * giant + giant / 2, cy * giant + giant / 2);
  };
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
  const DWORD background = gfxtest::PixelOf(&SDBackBuffer, 0, 0);
  int painted = 0;
  for (int cy = 0; cy < 12; ++cy) {
    for (int cx = 0; cx < 16; ++cx) {
      const DWORD small = cellPoint(2, cx, cy);
      painted += small != background;
      EXPECT_EQ(cellPoint(40, cx, cy), small) << "cell point " << cx << ", " << cy;
    }
  }
  EXPECT_GT(painted, 0) << "the cell's picture lies in the points compared";
}

// A giant picture turned by rotation A (on DirectDraw through a square holding the cell at its
// own size, then stretched) covers what rotation B covers turning the scaled copy, give or take
// the pixel that the square's odd side and the samplings round apart.
TEST_P(CharaEffectFrame, RotationAOfAGiantCoversWhatRotationBCovers) {
  cPlayer& hero = PinnedHero(200, 200);
  hero.Def.nGiant = 2;
  hero.Rect.width = hero.Rect.height = 64;
  struct Box {
    int left = 9999, top = 9999, right = -1, bottom = -1;
  };
  const auto drawn = [&](int kind, int angle) {
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    const DWORD background = gfxtest::PixelOf(&SDBackBuffer, 0, 0);
    hero.Effect = cCharaEffectRun{};
    hero.Effect.entry.nIndex = 1;
    hero.Effect.entry.nKind = kind;
    hero.Effect.entry.dValue = angle;
    DrawCharaPicture(hero, &SDBackBuffer, true);
    Box box;
    for (int y = 150; y < 314; ++y) {
      for (int x = 150; x < 314; ++x) {
        if (gfxtest::PixelOf(&SDBackBuffer, x, y) == background) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
      }
    }
    return box;
  };
  for (int angle : {0, 30, 90, 225}) {
    const Box a = drawn(7, angle);
    const Box b = drawn(8, angle);
    ASSERT_LE(b.left, b.right) << "angle " << angle;
    EXPECT_NEAR(a.left, b.left, 2) << "angle " << angle;
    EXPECT_NEAR(a.top, b.top, 2) << "angle " << angle;
    EXPECT_NEAR(a.right, b.right, 2) << "angle " << angle;
    EXPECT_NEAR(a.bottom, b.bottom, 2) << "angle " << angle;
  }
}

// A giant turned half way round by the card turn shows its back face whole: the character's
// own cell of the other sheet, stretched as the front is, so the same as the giant drawn plain
// when both sheets hold the same picture. Only the hero's row of the sheet is painted.
TEST_P(CharaEffectFrame, TheCardTurnOfAGiantShowsItsOwnCellOnTheBack) {
  WriteFile("bmp/Character2.bmp", Sheet(1));
  for (int row : {6, 7, 24, 25}) {
    DDReleaseSurface(&SurfaceRecords[row]);
    ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[row], "bmp\\Character2.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  }
  cPlayer& hero = PinnedHero(200, 200);
  hero.Def.nGiant = 2;
  hero.Rect.width = hero.Rect.height = 64;
  const auto drawn = [&](int kind, double value) {
    StartEffect(hero, kind, value);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    return Area(190, 274);
  };
  const std::vector<DWORD> plain = drawn(0, 0);
  const DWORD background = plain.front();
  ASSERT_TRUE(std::any_of(plain.begin(), plain.end(), [&](DWORD p) { return p != background; }));
  EXPECT_TRUE(drawn(9, 64) == plain);  // 64 of a 128 turn: the back, at full width
}

// The lens reaches past the picture (its offset moves it down and right); what it shows there
// must be the picture's own transparent surroundings, never the sheet's neighbouring cells.
TEST_P(CharaEffectFrame, TheLensReadsOnlyThePicturesOwnCell) {
  cPlayer& hero = PinnedHero(200, 200);
  const auto lens = [&] {
    StartEffect(hero, 12, 6);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    return Area(140, 320);
  };
  const std::vector<DWORD> amongOthers = lens();
  WriteFile("bmp/Character2.bmp", Sheet(1));
  for (int row : {6, 7, 24, 25}) {
    DDReleaseSurface(&SurfaceRecords[row]);
    ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[row], "bmp\\Character2.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  }
  EXPECT_TRUE(amongOthers == lens());
}

// The lens's offset follows the giant scale also for a picture drawn at its own size (a large
// cell as big as the scale): offset 3 at scale 2 is offset 6 at scale 1, as the strength stays.
TEST_P(CharaEffectFrame, TheLensOffsetGrowsWithTheGiantScaleOfAnUnscaledPicture) {
  cPlayer& hero = PinnedHero(200, 200);
  const auto lens = [&](int offset, int scale) {
    effects_.Set(1, 0, {0, 2, 0, offset, 0});
    StartEffect(hero, 12, 6);
    CharaPictureSource source = MakePictureSource(hero, 0);
    EXPECT_FALSE(source.scaled);
    source.k = scale;
    hero.Rect.left = hero.Rect.top = 200;  // where the pin puts it
    RunCharaEffect(hero, &SDBackBuffer, source, true, true);
    return Area(140, 320);
  };
  const std::vector<DWORD> doubled = lens(3, 2);
  const DWORD bg = doubled.front();
  EXPECT_TRUE(std::any_of(doubled.begin(), doubled.end(), [&](DWORD p) { return p != bg; }));
  EXPECT_TRUE(doubled == lens(6, 1));
  EXPECT_FALSE(doubled == lens(3, 1));
}

// A giant's wave bands grow with its scale; a band past the picture draws it as one slice, so
// without amplitude the picture stands whole however far past the band reaches.
TEST_P(CharaEffectFrame, AWaveBandOfAnySizePastThePictureDrawsItAsOneSlice) {
  cPlayer& hero = PinnedHero(200, 200);
  hero.Def.nGiant = 2;
  hero.Rect.width = hero.Rect.height = 64;
  const auto wave = [&](int band) {
    effects_.Set(1, 0, {0, 2, 0, 1, band});
    StartEffect(hero, 4, 0);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    return Area(140, 320);
  };
  const std::vector<DWORD> past = wave(1000);
  EXPECT_TRUE(std::any_of(past.begin(), past.end(), [&](DWORD p) { return p != past.front(); }));
  EXPECT_TRUE(past == wave((1 << 30) + 1)) << "twice that band is past the 32-bit range";
}

// Lens offsets of any size: a lens whose cleared square no work surface holds is not drawn,
// and the field around the hero stays as it was.
TEST_P(CharaEffectFrame, ALensOffsetPastAnyWorkSurfaceLeavesTheFieldAlone) {
  cPlayer& hero = PinnedHero(200, 200);
  for (const auto& [offset, scale] : {std::pair{INT32_MAX, 1}, std::pair{INT32_MIN, 1}, std::pair{1 << 30, 4}}) {
    effects_.Set(1, 0, {0, 2, 0, offset, offset});
    StartEffect(hero, 12, 6);
    CharaPictureSource source = MakePictureSource(hero, 0);
    source.k = scale;
    hero.Rect.left = hero.Rect.top = 200;
    RunCharaEffect(hero, &SDBackBuffer, source, true, true);
    const std::vector<DWORD> field = Area(0, 480);
    EXPECT_TRUE(std::all_of(field.begin(), field.end(), [&](DWORD p) { return p == field.front(); }))
        << offset << " at scale " << scale;
  }
}

// Every draw-effect kind with its parameters and running value at the ends of their 32-bit range,
// at the smallest and largest giant scale, drawn and stepped: run by the checker build, which
// stops at the first sum or product that passes 32 bits on the way to a blit.
TEST_P(CharaEffectFrame, EveryKindDrawsAndStepsWithItsParametersAtTheEndsOfTheRange) {
  cPlayer& hero = PinnedHero(200, 200);
  for (int kind = 1; kind <= 16; ++kind) {
    for (const std::vector<int>& params : worldtest::EffectParamsAtTheEnds()) {
      for (int giant : {1, 127}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " parameter 2 " << params[1] << " giant " << giant);
        worldtest::ScopedCharaEffects::Set(1, kind, {params[0], params[1], params[2], params[3], params[4]});
        worldtest::ScopedCharaEffects::Build();
        hero.Def.nGiant = giant;
        hero.Rect.width = hero.Rect.height = 32 * giant;
        DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
        hero.Effect = cCharaEffectRun{};
        hero.Effect.Start(1, 0, 0);
        for (int frame = 0; frame < 3 && hero.Effect.entry.nIndex != 0; ++frame) {
          DrawCharaPicture(hero, &SDBackBuffer, false);
        }
      }
    }
  }
}

// The disc of a picture drawn at its own size at giant scale 2 (a large cell as big as the
// scale): under Direct3D its radius and bands double with the scale, so radius 5 in bands of 1
// draws what radius 10 in bands of 2 draws at scale 1; DirectDraw keeps the record's own.
TEST_P(CharaEffectFrame, TheDiscOfAnUnscaledGiantFollowsItsScaleOnDirect3D) {
  cPlayer& hero = PinnedHero(200, 200);
  const auto disc = [&](int radius, int band, int scale) {
    effects_.Set(1, 0, {0, 2, 0, band, 0});
    StartEffect(hero, 10, radius);
    CharaPictureSource source = MakePictureSource(hero, 0);
    EXPECT_FALSE(source.scaled);
    source.k = scale;
    hero.Rect.left = hero.Rect.top = 200;  // where the pin puts it
    RunCharaEffect(hero, &SDBackBuffer, source, true, true);
    return Area(190, 242);
  };
  const std::vector<DWORD> giant = disc(5, 1, 2);
  const DWORD bg = giant.front();
  EXPECT_TRUE(std::any_of(giant.begin(), giant.end(), [&](DWORD p) { return p != bg; }));
  const bool direct3D = GetParam().backend == 1;
  EXPECT_EQ(giant == disc(10, 2, 1), direct3D);
  EXPECT_EQ(giant == disc(5, 1, 1), !direct3D);
  // A band that the scale takes past 32 bits is as wide as they go, as the widest band is.
  if (direct3D) {
    EXPECT_TRUE(disc(5, (1 << 30) + 1, 2) == disc(10, INT32_MAX, 1));
  }
}

// A giant's lens strength is the record's times the scale: one that passes 32 bits is the
// strongest, as the strongest record's is, never wrapped to a weak or negative one.
TEST_P(CharaEffectFrame, AGiantsLensStrengthPastTheRangeIsTheStrongest) {
  cPlayer& hero = PinnedHero(200, 200);
  hero.Def.nGiant = 2;
  hero.Rect.width = hero.Rect.height = 64;
  const auto lens = [&](double strength) {
    effects_.Set(1, 0, {0, 2, 0, 0, 0});
    StartEffect(hero, 12, strength);
    DrawCharaPicture(hero, &SDBackBuffer, true);
    return Area(140, 320);
  };
  EXPECT_TRUE(lens((1 << 30) + 1) == lens(INT32_MAX));
}

// Under Direct3D lens, mosaic and blur come to the screen through an intermediate drawn as a
// quad, so a tinted picture is tinted in them too; DirectDraw has no tint.
TEST_P(CharaEffectFrame, MosaicAndBlurOfATintedPictureAreTintedOnDirect3D) {
  const int option = SystemData.bOption287;
  SystemData.bOption287 = 1;
  DDPalette[212] = PALETTEENTRY{255, 0, 0, 0};
  cPlayer& hero = PinnedHero(100, 100);
  KeepPoseColumn(hero);
  hero.Def.nTint = 2;
  for (int kind : {15, 16}) {
    const auto pixel = [&](int invincible) {
      DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
      hero.Def.nInvincible = static_cast<std::uint8_t>(invincible);
      hero.Effect = cCharaEffectRun{};
      hero.Effect.entry.nIndex = 1;
      hero.Effect.entry.nKind = kind;
      hero.Effect.entry.dValue = 1;  // a mosaic of one-pixel blocks, the least blur
      DrawCharaPicture(hero, &SDBackBuffer, true);
      return gfxtest::PixelOf(&SDBackBuffer, 106, 120);
    };
    const DWORD plain = pixel(0);
    const DWORD tinted = pixel(1);
    if (GetParam().backend == 1) {
      EXPECT_NE(plain & 0x00FFFFu, 0u) << "kind " << kind;
      EXPECT_EQ(tinted & 0x00FFFFu, 0u) << "kind " << kind;
    } else {
      EXPECT_EQ(tinted, plain) << "kind " << kind;
    }
  }
  SystemData.bOption287 = option;
}

INSTANTIATE_TEST_SUITE_P(Modes, CharaEffectFrame,
                         testing::Values(Mode{"D3D32", 1, 32, 1}, Mode{"DD16", 0, 16, 1}), gfxtest::PrintMode);

}  // namespace
