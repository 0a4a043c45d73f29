// The status bar's HP gauge: the fill follows the HP's share of the maximum and stops at the
// frame's end, however many times over the maximum a file starts the hero; a stage with its
// status display off shows no bar at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "support/world_fixture.h"
#include "world/scene_play.h"

namespace {

constexpr int kFrame = 50;  // the gauge's background row of the accessory sheet
constexpr int kFill = 60;   // its fill row
// The HP entry alone, as an icon: 16 + 50 wide in 638, so its gauge starts 286 + 16 across.
constexpr int kGaugeLeft = 302;

// The accessory sheet: the gauge's background at rows 128 to 143, its fill at 144 to 159, the
// rest the transparent colour.
int AccessoryPixel(int /*x*/, int y) { return y >= 128 && y < 144 ? kFrame : y >= 144 && y < 160 ? kFill : 0; }

class StatusBarTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    WriteFile("bmp/Accessory.bmp", gfxtest::PalettedBitmap(128, 256, AccessoryPixel));
    ASSERT_TRUE(Init(gfxtest::Mode{"DD32", 0, 32, 1}));
    ASSERT_TRUE(DDLoadPaletteFromFile(DDPalette, "bmp\\plt\\Palette.bmp"));
    ASSERT_EQ(DDSetTransmit("bmp\\plt\\Palette.bmp"), 1);
    ASSERT_EQ(DDCreateSurfaceFromFile(&SurfaceRecords[play_rows::kAccessory], "bmp\\Accessory.bmp", 1, DDBpp, 0, 0, 0,
                                      0, 0, 0, 0),
              0);
    system_.emplace(SystemData);
    SystemData.HudItems.assign(kHudItemCount, cSysHudItem{});
    SystemData.HudItems[2].bShow = 1;  // HP
    SystemData.HudItems[2].bIcon = 1;
    world_.emplace(std::vector<std::string>{"H...", "####"});
    world_->Build();
    world_->Scene().bStatusOn = 1;
  }
  void TearDown() override {
    world_.reset();
    SystemData = *system_;
    DDReleaseSurface(&SurfaceRecords[play_rows::kAccessory]);
    LibraryTest::TearDown();
  }
  DWORD Colour(int index) {
    DDFillRect(&SDBackBuffer, 600, 440, 4, 4, static_cast<DWORD>(index));
    return gfxtest::PixelOf(&SDBackBuffer, 601, 441);
  }
  std::optional<cSystemData> system_;
  std::optional<worldtest::WorldFixture> world_;
};

TEST_F(StatusBarTest, TheHpGaugeFillsItsShareAndAnHpOverTheMaximumFillsTheFrame) {
  struct Case {
    std::int32_t hp, maximum;
    int filled;  // pixels of the 50
  };
  const Case cases[] = {{5, 10, 25}, {10, 10, 50}, {0, 10, 0}, {20, 10, 50}, {INT32_MAX, 1, 50}, {INT32_MAX, 3, 50}};
  for (const Case& c : cases) {
    cPlayer& hero = world_->Hero();
    hero.nHp = c.hp;
    hero.Def.nMaxHp = c.maximum;
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    world_->Scene().DrawStatus(&SDBackBuffer);
    const DWORD fill = Colour(kFill);
    const DWORD frame = Colour(kFrame);
    for (int x = 0; x < 50; ++x) {
      EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, kGaugeLeft + x, 10), x < c.filled ? fill : frame)
          << c.hp << " of " << c.maximum << " at " << x;
    }
  }
}

// The stage's own switch, taken at its set-up: off, nothing of the bar is drawn.
TEST_F(StatusBarTest, AStageWithItsStatusDisplayOffShowsNoBar) {
  for (const int shown : {1, 0}) {
    world_.emplace(std::vector<std::string>{"H...", "####"});
    world_->stage.bShowStatus = shown;
    world_->Build();
    cPlayer& hero = world_->Hero();
    hero.nHp = 5;
    hero.Def.nMaxHp = 10;
    const DWORD behind = Colour(36);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    world_->Scene().DrawStatus(&SDBackBuffer);
    const DWORD fill = Colour(kFill);
    for (int x = 0; x < 50; x += 49) {
      EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, kGaugeLeft + x, 10), shown != 0 ? (x < 25 ? fill : Colour(kFrame)) : behind)
          << shown << " at " << x;
    }
  }
}

}  // namespace
