// The surfaces the play scene takes from the database and the shot cells it composes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "data/database.h"
#include "flow/expression.h"
#include "flow/flow_actor_seam.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_present.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "platform/video/draw_device.h"
#include "support/bmp_fixture.h"
#include "support/world_fixture.h"
#include "world/scene_play.h"
#include "world/effect_obj.h"
#include "world/special_bitmaps.h"

namespace {

using gfxtest::Mode;

class SpecialBitmapsTest : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(GetParam()));
  }
  void TearDown() override {
    if (savedCharas_) Database.CharaBitmaps = *savedCharas_;
    ReleaseSpecialBitmaps();
    for (int row : {20, 21, 63, 64}) DDReleaseSurface(&SurfaceRecords[row]);
    LibraryTest::TearDown();
  }
  // A 64 x 32 green picture at bmp\Special.bmp, and character bitmaps of the default entry and
  // the given files (the old list comes back after the test).
  void UsePictures(std::initializer_list<const char*> files) {
    testsupport::BmpPicture picture;
    picture.width = 64;
    picture.height = 32;
    picture.bits = 24;
    picture.pixels.assign(64 * 32, 0x00FF00);
    WriteFile("bmp/Special.bmp", testsupport::MakeBmp(picture));
    if (!savedCharas_) savedCharas_ = Database.CharaBitmaps;
    Database.CharaBitmaps.assign(1, cEdBmpCharaExc{});
    for (const char* file : files) Database.CharaBitmaps.emplace_back().strBitmap = file;
  }

 private:
  std::optional<cVector<cEdBmpCharaExc>> savedCharas_;
};

TEST_P(SpecialBitmapsTest, EveryShotCellIsCentredInACellTwiceItsSize) {
  for (int row : {20, 21}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 128, 480, 1, 0, 0, 0, 0));
  for (int row : {63, 64}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 256, 960, 1, 0, 0, 0, 0));
  for (int row : {20, 21}) DDFillRect(&SurfaceRecords[row], 0, 0, 128, 480, 0);
  // A mark in the cells of column pair 2 (left and right half), row 5, of the first sheet.
  DDFillRect(&SurfaceRecords[20], 64, 80, 16, 16, 77);
  DDFillRect(&SurfaceRecords[20], 80, 80, 16, 16, 99);
  ComposeShotCells();
  DDSURFACEDATA* cells = &SurfaceRecords[63];
  const DWORD left = gfxtest::PixelOf(cells, 8 + 64 * 2, 8 + 32 * 5);
  const DWORD right = gfxtest::PixelOf(cells, 40 + 64 * 2, 8 + 32 * 5);
  const DWORD empty = gfxtest::PixelOf(cells, 0, 0);
  EXPECT_NE(left, empty);
  EXPECT_NE(right, empty);
  EXPECT_NE(left, right);
  // The cell's corners around the picture stay empty, and the other sheet has no mark.
  EXPECT_EQ(gfxtest::PixelOf(cells, 8 + 64 * 2 - 1, 8 + 32 * 5), empty);
  EXPECT_EQ(gfxtest::PixelOf(cells, 8 + 64 * 2 + 16, 8 + 32 * 5), empty);
  EXPECT_EQ(gfxtest::PixelOf(&SurfaceRecords[64], 8 + 64 * 2, 8 + 32 * 5), empty);
}

TEST_P(SpecialBitmapsTest, TheFieldComposesLostShotCellsAgainBeforeItDraws) {
  for (int row : {20, 21}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 128, 480, 1, 0, 0, 0, 0));
  for (int row : {63, 64}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 256, 960, 1, 0, 0, 0, 0));
  for (int row : {20, 21}) DDFillRect(&SurfaceRecords[row], 0, 0, 128, 480, 0);
  DDFillRect(&SurfaceRecords[20], 64, 80, 16, 16, 77);
  ComposeShotCells();
  DDSURFACEDATA* cells = &SurfaceRecords[63];
  const DWORD composed = gfxtest::PixelOf(cells, 8 + 64 * 2, 8 + 32 * 5);
  // A restored device hands the surface back blank and flagged as lost.
  DDFillRect(cells, 0, 0, 256, 960, 0);
  ASSERT_NE(gfxtest::PixelOf(cells, 8 + 64 * 2, 8 + 32 * 5), composed);
  cells->bLost = 1;
  worldtest::WorldFixture world({"    ", " H  ", "####"});
  world.Build();
  world.Scene().Draw(0, 1, 0, 1);
  EXPECT_EQ(gfxtest::PixelOf(cells, 8 + 64 * 2, 8 + 32 * 5), composed);
  EXPECT_EQ(cells->bLost, 0);
  EXPECT_EQ(SurfaceRecords[64].bLost, 0);
}

// An effect's frame whose column lies past its sheet draws nothing, plain or scaled: the column
// is reckoned to the end of the range, where a wrapped one would land back on the sheet and show
// its first frame.
TEST_P(SpecialBitmapsTest, AnEffectFrameWhoseColumnIsPastItsSheetDrawsNothing) {
  const cVector<cEdEffect> savedEffects = Database.Effects;
  DDSURFACEDATA sheet, target;
  ASSERT_TRUE(DDCreateSurface(&sheet, 64, 32, 1, 0, 0, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&target, 64, 64, 1, 0, 0, 0, 0));
  DDFillRect(&sheet, 0, 0, 64, 32, 77);
  const DWORD frameColour = gfxtest::PixelOf(&sheet, 0, 0);
  worldtest::WorldFixture world({"    ", " H  ", "####"});
  world.Build();
  cScenePlay& scene = world.Scene();
  scene.EffectSurfaces.assign(2, &sheet);  // effect 1: plain and scaled sheet
  Database.Effects.assign(2, cEdEffect{});
  Database.Effects[1].nCellWidth = 32;
  Database.Effects[1].nCellHeight = 32;
  const struct {
    std::int32_t frame;
    bool drawn;
  } cases[] = {{0, true}, {1, true}, {1 << 27, false}, {(1 << 27) + 1, false}, {INT32_MAX, false}};
  for (const int scaled : {0, 1}) {
    for (const auto& c : cases) {
      DDFillRect(&target, 0, 0, 64, 64, 0);
      const DWORD blank = gfxtest::PixelOf(&target, 20, 20);
      cEffectObj effect;
      effect.nIndex = 1;
      effect.bScaled = scaled;
      effect.x = scene.ScrollX.dPos + 8;
      effect.y = scene.ScrollY.dPos + 8;
      effect.nWidth = effect.nHeight = 32;
      effect.Anime.m_Animes = AnimeStepTable{cVector<AnimeStep>{{c.frame, 4, 0}, {kAnimeStay, 0, 0}}};
      EXPECT_EQ(effect.Draw(&target, false), 0);
      EXPECT_EQ(gfxtest::PixelOf(&target, 20, 20), c.drawn ? frameColour : blank) << scaled << " " << c.frame;
    }
  }
  scene.EffectSurfaces.clear();
  Database.Effects = savedEffects;
  DDReleaseSurface(&sheet);
  DDReleaseSurface(&target);
}

TEST_P(SpecialBitmapsTest, FamiliesHaveSurfacesPerRecordAndSkipTheDefaultEntries) {
  UsePictures({"bmp\\Special.bmp", "bmp\\Missing.bmp"});
  const cVector<cEdEffect> savedEffects = Database.Effects;
  Database.Effects.assign(1, cEdEffect{});
  LoadCharaBitmaps();
  LoadEffectBitmaps();
  // Four for each record but the default one; the missing picture leaves its four empty.
  EXPECT_NE(CharaSpecialSurface(7), nullptr);
  EXPECT_EQ(CharaSpecialSurface(8), nullptr);
  EXPECT_EQ(CharaSpecialSurface(0)->nWidth, 64);
  EXPECT_EQ(CharaSpecialSurface(1)->lpAliasSrc, CharaSpecialSurface(0));
  EXPECT_EQ(CharaSpecialSurface(4)->nWidth, 0);
  EXPECT_NE(ErrorLog().find("専用bmp bmp\\Missing.bmp 読み込み失敗！"), std::string::npos) << ErrorLog();
  EXPECT_EQ(EffectSurface(0), nullptr) << "only the default effect: nothing";
  Database.Effects = savedEffects;
}

// The scene manager forgets the play scene before deleting it; the scene that loaded the
// families still gives them back, before the drawing library goes. A scene that did not load
// them leaves them alone.
TEST_P(SpecialBitmapsTest, TheSceneThatLoadedTheFamiliesReleasesThemWhenDeleted) {
  UsePictures({"bmp\\Special.bmp"});
  for (int row : {20, 21}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 128, 480, 1, 0, 0, 0, 0));
  for (int row : {63, 64}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 256, 960, 1, 0, 0, 0, 0));
  {
    worldtest::WorldFixture loader({"    ", " H  ", "####"});
    loader.Build();
    loader.Scene().LoadSpecialBitmaps();
    ASSERT_NE(CharaSpecialSurface(0), nullptr);
    {
      worldtest::WorldFixture other({"    ", " H  ", "####"});
      other.Build();
    }
    EXPECT_NE(CharaSpecialSurface(0), nullptr);
    PlaySceneGlobal = nullptr;
  }
  EXPECT_EQ(CharaSpecialSurface(0), nullptr);
}

TEST_P(SpecialBitmapsTest, TheDarknessHasAHoleOfTheHerosLightAtItsCentre) {
  struct Case {
    int kind, sight;
    int width;
  };
  // A disc for kinds 1 and 2, a square for the others; no light leaves it dark.
  const Case cases[] = {{1, 64, 1280 + 128}, {3, 64, 1280 + 128}, {1, 0, 1280}};
  for (const Case& c : cases) {
    worldtest::WorldFixture world({"    ", " H  ", "####"});
    world.Build();
    cPlayer& hero = world.Hero();
    hero.Def.nDarkness = static_cast<std::uint8_t>(c.kind);
    hero.nSightDots = c.sight;
    DDSURFACEDATA* darkness = &SurfaceRecords[65];
    world.Scene().BuildDarkness(darkness, &SurfaceRecords[66]);
    ASSERT_EQ(darkness->nWidth, c.width) << c.kind;
    const int cx = darkness->nWidth / 2;
    const int cy = darkness->nHeight / 2;
    const DWORD dark = gfxtest::PixelOf(darkness, 0, 0);
    if (c.sight == 0) {
      EXPECT_EQ(gfxtest::PixelOf(darkness, cx, cy), dark);
      continue;
    }
    EXPECT_NE(gfxtest::PixelOf(darkness, cx, cy), dark) << c.kind;
    // The square reaches its corners; the disc does not.
    const DWORD corner = gfxtest::PixelOf(darkness, cx - c.sight + 1, cy - c.sight + 1);
    EXPECT_EQ(corner == dark, c.kind == 1) << c.kind;
  }
  DDReleaseSurface(&SurfaceRecords[65]);
  DDReleaseSurface(&SurfaceRecords[66]);
}

// The light in the darkness as the screen shows it, the hero near the screen's bottom left
// corner, facing either way: kind 1 centred on the hero, kinds 2 (a disc) and 4 (a square) ahead
// of it from its back edge, at a sight whose light the darkness holds whole (40 half blocks) and
// at sights past the light's bound (60, 127), which light the hero all the same.
TEST_P(SpecialBitmapsTest, TheLightStandsWhereTheHeroIsWhateverTheSight) {
  DDSURFACEDATA screen;
  ASSERT_TRUE(DDCreateSurface(&screen, 640, 480, 1, 0, 0, 0, 0));
  for (const int kind : {1, 2, 4}) {
    for (const int sight : {40, 60, 127}) {
      worldtest::WorldFixture world({"    ", " H  ", "####"});
      world.Build();
      cPlayer& hero = world.Hero();
      hero.Def.nDarkness = static_cast<std::uint8_t>(kind);
      hero.nSightDots = sight * 16;
      DDSURFACEDATA* darkness = &SurfaceRecords[65];
      world.Scene().BuildDarkness(darkness, &SurfaceRecords[66]);
      hero.UpdateScreenRect();
      hero.Rect.left = 16;
      hero.Rect.top = 400;
      hero.Rect.SetRightFromLeft();
      hero.Rect.SetBottomFromTop();
      const int left = hero.Rect.left;
      const int back = left + hero.Rect.width;  // the first column past the hero facing left
      const int cx = hero.Rect.CentreX();
      const int cy = hero.Rect.CentreY();
      for (const int facing : {1, 0}) {
        SCOPED_TRACE("kind " + std::to_string(kind) + ", sight " + std::to_string(sight) +
                     (facing == 1 ? ", facing right" : ", facing left"));
        hero.nFacing = facing;
        DDFillRect(&screen, 0, 0, 640, 480, 200);
        const DWORD field = gfxtest::PixelOf(&screen, 0, 0);
        hero.DrawDarkness(&screen, darkness);
        const auto lit = [&](int x, int y) { return gfxtest::PixelOf(&screen, x, y) == field; };
        EXPECT_TRUE(lit(cx, cy)) << "the hero in the dark";
        if (kind == 1) {
          // 640 dots of light fall short of the far corner, 736 dots away; 800 reach it.
          EXPECT_EQ(lit(639, 0), sight != 40);
          continue;
        }
        if (facing == 1) {
          EXPECT_FALSE(lit(left - 2, cy)) << "light behind the hero";
          EXPECT_TRUE(lit(left + 2, cy)) << "the hero's back edge in the dark";
          EXPECT_TRUE(lit(639, cy));
        } else {
          EXPECT_FALSE(lit(back + 1, cy)) << "light behind the hero";
          EXPECT_TRUE(lit(back - 3, cy)) << "the hero's back edge in the dark";
          EXPECT_TRUE(lit(0, cy));
        }
        // The square lights the whole height ahead; the disc leaves the corner behind the hero's
        // back, the far side of a circle through its back edge, in the dark.
        const int aheadTop = facing == 1 ? left + 4 : back - 5;
        EXPECT_EQ(lit(aheadTop, 0), kind == 4);
      }
    }
  }
  DDReleaseSurface(&screen);
  DDReleaseSurface(&SurfaceRecords[65]);
  DDReleaseSurface(&SurfaceRecords[66]);
}

// Builds the world with its hero carrying darkness of the kind, its light `sight` half blocks.
void BuildInDarkness(worldtest::WorldFixture& world, int kind, int sight) {
  world.charas['H'].nDarkness = static_cast<std::uint8_t>(kind);
  world.charas['H'].nSight = static_cast<std::uint8_t>(sight);
  world.Build();
}

// The sight status of a hero in darkness: the overlay is made again with a hole of the new
// light, wide enough to stay centred on the hero.
TEST_P(SpecialBitmapsTest, AChangeOfSightResizesTheHole) {
  worldtest::WorldFixture world({"    ", " H  ", "####"});
  BuildInDarkness(world, 2, 4);  // a light of 64 dots
  DDSURFACEDATA* darkness = &SurfaceRecords[65];
  ASSERT_EQ(darkness->nWidth, 1280 + 128);
  cPlayer& hero = world.Hero();
  hero.Def.nSight = 8;  // what the status operation writes before it reports the change
  hero.StatusChanged(kStatusSight);
  EXPECT_EQ(hero.nSightDots, 128);
  ASSERT_EQ(darkness->nWidth, 1280 + 256);
  EXPECT_EQ(darkness->nHeight, 960 + 256);
  const int cx = darkness->nWidth / 2;
  const int cy = darkness->nHeight / 2;
  const DWORD dark = gfxtest::PixelOf(darkness, 0, 0);
  EXPECT_NE(gfxtest::PixelOf(darkness, cx - 120, cy), dark);  // inside the new light only
  EXPECT_EQ(gfxtest::PixelOf(darkness, cx - 136, cy), dark);
  DDReleaseSurface(&SurfaceRecords[65]);
  DDReleaseSurface(&SurfaceRecords[66]);
}

// The darkness is drawn once, at the stage's set-up, into a surface of its own: a surface loss
// or a device reset hands it back blank, and the field builds it again before it draws.
TEST_P(SpecialBitmapsTest, TheFieldBuildsALostDarknessAgainBeforeItDraws) {
  worldtest::WorldFixture world({"    ", " H  ", "####"});
  BuildInDarkness(world, 1, 4);
  DDSURFACEDATA* darkness = &SurfaceRecords[65];
  const int cx = darkness->nWidth / 2;
  const int cy = darkness->nHeight / 2;
  const DWORD dark = gfxtest::PixelOf(darkness, 0, 0);
  const DWORD light = gfxtest::PixelOf(darkness, cx, cy);
  ASSERT_NE(dark, light);
  if (lpDevice != nullptr) {
    lpDevice->MarkLost();
    lpDevice->AllowReset();
    ASSERT_EQ(DDRestoreSurface(), 1);
  } else {
    platform::LoseDrawSurfaces();
    ASSERT_TRUE(DDRestore());
  }
  ASSERT_EQ(darkness->bLost, 1);
  ASSERT_NE(gfxtest::PixelOf(darkness, 0, 0), dark);
  world.Scene().Draw(0, 1, 0, 1);
  EXPECT_EQ(gfxtest::PixelOf(darkness, 0, 0), dark);
  EXPECT_EQ(gfxtest::PixelOf(darkness, cx, cy), light);
  EXPECT_EQ(darkness->bLost, 0);
  EXPECT_EQ(SurfaceRecords[66].bLost, 0);
  DDReleaseSurface(&SurfaceRecords[65]);
  DDReleaseSurface(&SurfaceRecords[66]);
}

TEST_P(SpecialBitmapsTest, TheDarknessFollowsTheHerosSightWhenTheSightChanges) {
  worldtest::WorldFixture world({"    ", " H  ", "####"});
  world.Build();
  cPlayer& hero = world.Hero();
  hero.Def.nDarkness = 1;
  hero.Def.nSight = 2;
  hero.StatusChanged(kStatusSight);
  ASSERT_EQ(SurfaceRecords[65].nWidth, 1280 + 2 * 32);
  // A larger light needs a larger sheet with a larger hole; the old one would show the old light.
  ASSERT_EQ(ExecCode("my.sight = 4", hero), 1);
  EXPECT_EQ(hero.nSightDots, 64);
  EXPECT_EQ(SurfaceRecords[65].nWidth, 1280 + 2 * 64);
  DDReleaseSurface(&SurfaceRecords[65]);
  DDReleaseSurface(&SurfaceRecords[66]);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpecialBitmapsTest, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

}  // namespace
