// The play field's bottom and its draw layers, drawn for real: colour 16 wherever no background
// is drawn behind the field, shots drawn only in the layers that exist, blocks in front of the
// objects or not drawn at all, the pause picture (tinted under Direct3D), the frames that end in
// a clear or a defeat, and the death display standing still in a pause.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/scene_manager.h"
#include "core/trunc_to_int.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "support/world_fixture.h"
#include "world/shot_obj.h"

namespace {

constexpr int kFieldColour = 16;
constexpr int kShotColour = 77;
constexpr int kBehind = 40;
constexpr int kBlockColour = 90;
// The block sheet: picture 1, the blocks' own, is the cell at (0, 32).
constexpr int kBlockSheetRow = 2;

class FieldLayersDrawTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(gfxtest::Mode{"DD32", 0, 32, 1}));
    // The shot sheets, both facings: every cell a block of one colour.
    for (int row : {20, 21}) {
      ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 128, 480, 1, 0, 0, 0, 0));
      DDFillRect(&SurfaceRecords[row], 0, 0, 128, 480, kShotColour);
    }
    ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[kBlockSheetRow], 32, 480, 1, 0, 0, 0, 0));
    DDFillRect(&SurfaceRecords[kBlockSheetRow], 0, 0, 32, 480, kBlockColour);
  }
  void TearDown() override {
    world_.reset();
    for (int row : {20, 21, kBlockSheetRow}) DDReleaseSurface(&SurfaceRecords[row]);
    LibraryTest::TearDown();
  }
  // A shot of the hero's in the draw layer given, 96 dots to its right, on the field.
  static cShotObj& FireShot(worldtest::WorldFixture& world, int layer = 0) {
    cEdShot rec;
    rec.nPicture = 1;
    rec.nLayer = static_cast<std::uint8_t>(layer);
    rec.bThroughBlocks = 1;
    ShotSpawn spawn;
    spawn.x = static_cast<int>(world.Hero().x) + 96;
    spawn.y = static_cast<int>(world.Hero().y);
    cShotObj shot;
    shot.Init(world.Scene().nShotNumber++, world.Hero(), kMakeShot, rec, spawn);
    cShotObj& fired = AddShotObj(world.Scene(), shot);
    fired.UpdateScreenRect();
    return fired;
  }
  // The map cell under a point of the screen.
  static int CellAt(cScenePlay& s, int x, int y) {
    return s.CellIndex((x + TruncToInt(s.ScrollX.dPos)) >> 5, (y + TruncToInt(s.ScrollY.dPos)) >> 5);
  }
  worldtest::WorldFixture& World(bool layered) {
    world_.emplace(std::vector<std::string>{"..........", "..........", "H.........", "##########"});
    world_->stage.bLayered = layered ? 1 : 0;
    return *world_;
  }
  std::optional<worldtest::WorldFixture> world_;
};

// Eight layers are drawn in layered mode: a shot of layer 7 shows, one of layer 8 or above is
// in no layer and never shows; without layers every shot shows whatever its layer.
TEST_F(FieldLayersDrawTest, AShotOfLayerEightOrMoreIsNeverDrawnInLayeredMode) {
  struct Case {
    bool layered;
    int layer;
    bool shown;
  };
  const Case cases[] = {{true, 0, true},  {true, 7, true},  {true, 8, false},
                        {true, 255, false}, {false, 8, true}, {false, 255, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layered ? "layered" : "one layer") + ", shot layer " + std::to_string(c.layer));
    worldtest::WorldFixture& world = World(c.layered);
    world.Build();
    cShotObj& fired = FireShot(world, c.layer);
    world.Scene().Draw(1, 0, 0, 0);
    fired.UpdateScreenRect();
    const DWORD shown = gfxtest::PixelOf(&SDBackBuffer, fired.Rect.left + 8, fired.Rect.top + 8);
    const DWORD shotColour = gfxtest::ShownEntry(kShotColour);
    if (c.shown) {
      EXPECT_EQ(shown, shotColour);
    } else {
      EXPECT_NE(shown, shotColour);
    }
  }
}

// Behind the field the bottom layer of backgrounds is drawn; where it draws nothing (no
// background enabled, an enabled picture without its bitmap, or only backgrounds in front) the
// screen is colour 16 and nothing of the frame before is left.
TEST_F(FieldLayersDrawTest, WhereNoBackgroundIsDrawnBehindTheFieldTheScreenIsColourSixteen) {
  struct Case {
    const char* name;
    bool visible;
    bool fill;
    int layer;
    int shown;  // the colour behind the field
  };
  const Case cases[] = {
      {"no background enabled", false, true, 0, kFieldColour},
      {"an enabled picture without its bitmap", true, false, 0, kFieldColour},
      {"only a background in front", true, true, 1, kFieldColour},
      {"a plain colour behind", true, true, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::WorldFixture& world = World(false);
    cEdBackground background;
    background.bVisible = c.visible ? 1 : 0;
    background.bFill = c.fill ? 1 : 0;
    background.nFillColor = 50;
    background.nDrawKey = c.layer;
    world.stage.Backgrounds.assign(1, background);
    world.Build();
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kBehind);
    world.Scene().DrawBackgrounds(&SDBackBuffer, 0);
    const DWORD expected = gfxtest::ShownEntry(c.shown);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{320, 240}, std::pair{638, 478}}) {
      EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, x, y), expected) << x << ", " << y;
    }
  }
}

// A view whose camera limits lie far below zero scrolls a background to a place past 32 bits
// once the map's margin is taken off: the picture still repeats from where it truly lies, as it
// does a whole number of pictures nearer, across and down, whether it follows the view or
// scrolls by itself. A wrapped place started it at another column and row, and a place held to
// the range at the range's end.
TEST_F(FieldLayersDrawTest, ABackgroundScrolledFarBelowZeroRepeatsFromItsTruePlace) {
  constexpr int kWide = 96;  // not a power of two, so a wrap of 2^32 moves it
  const struct {
    const char* name;
    int selfScroll;
  } cases[] = {{"following the view", 0}, {"scrolling by itself", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::WorldFixture& world = World(false);
    cEdBackground background;
    background.bVisible = 1;
    background.dScrollX = background.dScrollY = 1.0;
    background.bSelfScrollX = background.bSelfScrollY = c.selfScroll;
    world.stage.Backgrounds.assign(1, background);
    world.Build();
    DDSURFACEDATA* picture = &SurfaceRecords[kBackgroundFirstRow];
    ASSERT_TRUE(DDCreateSurface(picture, kWide, kWide, 1, 0, 0, 0, 0));
    // Squares of 8 dots, each of its own colour, so that both a column and a row tell where
    // the picture starts.
    for (int r = 0; r < kWide; r += 8) {
      for (int col = 0; col < kWide; col += 8) {
        DDFillRect(picture, col, r, 8, 8, static_cast<DWORD>(20 + col / 8 + 12 * (r / 8)));
      }
    }
    const auto lines = [&](double at) {
      world.Scene().ScrollX.dPos = world.Scene().ScrollY.dPos = at;
      DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kBehind);
      world.Scene().DrawBackgrounds(&SDBackBuffer, 0);
      std::vector<DWORD> pixels;
      for (int i = 0; i < 2 * kWide; ++i) {
        pixels.push_back(gfxtest::PixelOf(&SDBackBuffer, i, 10));
        pixels.push_back(gfxtest::PixelOf(&SDBackBuffer, 10, i));
      }
      return pixels;
    };
    // Dot -2147483500 of the view is 22369620 pictures before dot 20; the half dot less is
    // rounded away where the view's place is rounded to the nearest dot and cut off where it
    // is truncated, either way.
    EXPECT_TRUE(lines(-2147483500.5) == lines(20.0));
    DDReleaseSurface(picture);
  }
}

// A block of layer 1 is drawn over the objects, one of layer 0 behind them, and an invisible
// block not at all.
TEST_F(FieldLayersDrawTest, ABlockOfLayerOneLiesOverTheObjectsAndAnInvisibleOneIsNotDrawn) {
  struct Case {
    const char* name;
    int layer;
    bool invisible;
    int shown;
  };
  const Case cases[] = {
      {"layer 0", 0, false, kShotColour},
      {"layer 1", 1, false, kBlockColour},
      {"layer 1, invisible", 1, true, kShotColour},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::WorldFixture& world = World(false);
    world.Build();
    cScenePlay& s = world.Scene();
    cShotObj& fired = FireShot(world);
    const int x = fired.Rect.left + 8;
    const int y = fired.Rect.top + 8;
    cEdBlock block = worldtest::BlockFor('#');
    block.nHitKind = 0;
    block.nLayer = static_cast<std::uint8_t>(c.layer);
    block.bInvisible = c.invisible ? 1 : 0;
    s.BlockMap.Put(CellAt(s, x, y), block);
    const DWORD expected = gfxtest::ShownEntry(c.shown);
    s.Draw(1, 0, 0, 0);
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, x, y), expected);
  }
}

// Invisible ground is not drawn, and the hero stands on it as on the ground it hides.
TEST_F(FieldLayersDrawTest, AnInvisibleBlockIsNotDrawnAndStillHoldsTheHeroUp) {
  std::optional<double> standing;
  for (const bool invisible : {false, true}) {
    SCOPED_TRACE(invisible ? "invisible ground" : "ground");
    worldtest::WorldFixture& world = World(false);
    world.Build();
    cScenePlay& s = world.Scene();
    // Stage row 3, the ground, under the margin of ten cells.
    for (int column = 10; column < 20; ++column) {
      const int index = s.CellIndex(column, 13);
      cEdBlock block = s.BlockMap.Block(index);
      ASSERT_NE(block.nPicture, 0);
      block.bInvisible = invisible ? 1 : 0;
      s.BlockMap.Put(index, block);
    }
    world.Step(30);
    if (!standing) standing = world.Hero().y;
    EXPECT_EQ(world.Hero().y, *standing);
    EXPECT_EQ(world.Hero().bDead, 0);
    // The ground five cells right of the hero's, on the screen.
    const int x = 15 * 32 - TruncToInt(s.ScrollX.dPos) + 16;
    const int y = 13 * 32 - TruncToInt(s.ScrollY.dPos) + 16;
    ASSERT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 480) << x << ", " << y;
    const DWORD expected = gfxtest::ShownEntry(invisible ? kFieldColour : kBlockColour);
    s.Draw(1, 0, 0, 0);
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, x, y), expected);
  }
}

// The pause menu's picture: with the project's switch on, the backgrounds alone and nothing of
// the field; off, the field stands still under the menu. Play always shows the field.
TEST_F(FieldLayersDrawTest, ThePausePictureHidesTheFieldOnlyWithTheProjectsSwitch) {
  struct Case {
    const char* name;
    int state;
    int hides;
    bool shotShown;
  };
  const Case cases[] = {
      {"paused, hiding the field", kPlayPause, 1, false},
      {"paused, showing the field", kPlayPause, 0, true},
      {"in play with the switch on", kPlayRunning, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::WorldFixture& world = World(false);
    world.Build();
    SystemData.bPauseHidesField = c.hides;
    cScenePlay& s = world.Scene();
    cShotObj& fired = FireShot(world);
    const DWORD expected = gfxtest::ShownEntry(c.shotShown ? kShotColour : kFieldColour);
    s.m_nState = c.state;
    if (c.state == kPlayPause) {
      s.Draw(0, 1, 0, 0);
    } else {
      s.Draw(1, 0, 0, 0);
    }
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, fired.Rect.left + 8, fired.Rect.top + 8), expected);
  }
}

// The frame of play that ends in a clear or in the hero's defeat draws nothing: the screen
// keeps the frame before it. Any other frame of play draws the field.
TEST_F(FieldLayersDrawTest, AFrameOfPlayEndingInAClearOrADefeatDrawsNothing) {
  struct Case {
    const char* name;
    int stageEnd;  // the flows' request: 1 the stage is cleared, 2 the hero is defeated
    bool drawn;
  };
  const Case cases[] = {{"an ordinary frame", 0, true}, {"a clear", 1, false}, {"a defeat", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::WorldFixture& world = World(false);
    world.Build();
    cScenePlay& s = world.Scene();
    const DWORD behind = gfxtest::ShownEntry(kBehind);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kBehind);
    s.m_nState = kPlayRunning;
    s.nStageEnd = c.stageEnd;
    s.StatePlay();
    EXPECT_EQ(s.m_nState, c.stageEnd == 1 ? kPlayClear : kPlayRunning);
    EXPECT_EQ(world.Hero().bDead != 0, c.stageEnd == 2);
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, 320, 20) == behind, !c.drawn);
  }
}

// The hero's death display counts its frames only in play: a pause stands it still, however
// many frames the menu is shown.
TEST_F(FieldLayersDrawTest, ThePauseStandsTheHerosDeathDisplayStill) {
  const int savedRate = SceneMgr.FrameRate;
  SceneMgr.FrameRate = 60;
  struct Case {
    const char* name;
    int state;
    int counted;
  };
  const Case cases[] = {{"paused", kPlayPause, 0}, {"in play", kPlayRunning, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::WorldFixture& world = World(false);
    world.Build();
    SystemData.bPauseHidesField = 0;
    cScenePlay& s = world.Scene();
    cPlayer& hero = world.Hero();
    hero.bDead = 1;
    hero.nDeathDisplay = 0;
    s.m_nState = c.state;
    for (int frame = 0; frame < 3; ++frame) {
      if (c.state == kPlayPause) {
        s.Draw(0, 1, 0, 0);
      } else {
        s.Draw(1, 0, 0, 0);
      }
    }
    EXPECT_EQ(hero.nDeathDisplay, c.counted);
  }
  SceneMgr.FrameRate = savedRate;
}

class FrozenTintDrawTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(gfxtest::Mode{"D3D32", 1, 32, 1}));
  }
};

// Under Direct3D a tint is laid over every frame, the frozen ones too: the pause picture shows
// it as play did.
TEST_F(FrozenTintDrawTest, UnderDirect3DThePausePictureIsTintedAsPlayWas) {
  worldtest::WorldFixture world({"..........", "..........", "H.........", "##########"});
  world.Build();
  SystemData.bPauseHidesField = 1;
  cScenePlay& s = world.Scene();
  const DWORD field = gfxtest::ShownEntry(kFieldColour);
  cVector<std::int32_t> params;
  for (const std::int32_t value : {255, 0, 0, 50, 0, 0, 0, 0}) params.push_back(value);  // red at half strength
  s.Tint.Set(params);
  s.m_nState = kPlayRunning;
  s.Draw(1, 0, 0, 0);
  const DWORD inPlay = gfxtest::PixelOf(&SDBackBuffer, 320, 20);
  EXPECT_NE(inPlay, field);
  s.m_nState = kPlayPause;
  s.Draw(0, 1, 0, 0);
  EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, 320, 20), inPlay);
}

}  // namespace
