// The play field's bottom and its draw layers, drawn for real: colour 16 wherever no background
// is drawn behind the field, and shots drawn only in the layers that exist.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
  }
  void TearDown() override {
    world_.reset();
    for (int row : {20, 21}) DDReleaseSurface(&SurfaceRecords[row]);
    LibraryTest::TearDown();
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
    cEdShot rec;
    rec.nPicture = 1;
    rec.nLayer = static_cast<std::uint8_t>(c.layer);
    rec.bThroughBlocks = 1;
    ShotSpawn spawn;
    spawn.x = static_cast<int>(world.Hero().x) + 96;
    spawn.y = static_cast<int>(world.Hero().y);
    cShotObj shot;
    shot.Init(world.Scene().nShotNumber++, world.Hero(), kMakeShot, rec, spawn);
    cShotObj& fired = AddShotObj(world.Scene(), shot);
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

}  // namespace
