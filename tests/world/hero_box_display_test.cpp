// The hero's hit-box display, drawn by the play scene: each box is shown where it acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/dd_fill.h"
#include "gfx/gfx_test_support.h"
#include "support/world_fixture.h"
#include "world/player.h"

namespace {

constexpr int kField = 40;
const gfxtest::Mode kDD32{"DD32", 0, 32, 1};

class HeroBoxDisplayTest : public gfxtest::LibraryTest {
 protected:
  void TearDown() override {
    world_.reset();
    LibraryTest::TearDown();
  }
  std::optional<worldtest::WorldFixture> world_;
};

// Each box alone, filled in colour 1 (palette entry 212): the filled pixels are the box's map
// pixels less the camera, on a stage whose hero picture is offset from its collision box.
TEST_F(HeroBoxDisplayTest, EachBoxIsFilledWhereItActs) {
  ASSERT_TRUE(InitWithPalette(kDD32));
  struct Case {
    const char* name;
    int show;  // which display setting: 1 body, 2 attack, 3 item
    const HitBox& (*box)(const cPlayer&);
  };
  const Case cases[] = {
      {"body", 1, [](const cPlayer& h) -> const HitBox& { return h.Body; }},
      {"attack", 2, [](const cPlayer& h) -> const HitBox& { return h.Attack; }},
      {"item", 3, [](const cPlayer& h) -> const HitBox& { return h.ItemBox; }},
  };
  const DWORD shown = gfxtest::ShownEntry(212);
  for (const Case& c : cases) {
    world_.emplace(std::vector<std::string>{"..........", "...H......", "##########"});
    world_->stage.nHeroBoxShow[c.show] = 2;
    world_->stage.nHeroBoxColor[c.show] = 1;
    world_->stage.nHeroItemBox[0] = 20;  // an item box unlike the others
    world_->stage.nHeroItemBox[1] = 6;
    world_->Build();
    cScenePlay& scene = world_->Scene();
    const cPlayer& hero = scene.Hero();
    ASSERT_NE(hero.Rect.offX, 0) << c.name;
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
    scene.DrawHero(false);
    const std::vector<std::uint32_t> pixels = gfxtest::ReadPixels(&SDBackBuffer);
    int left = 640, top = 480, right = -1, bottom = -1;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (pixels[static_cast<std::size_t>(y * 640 + x)] != shown) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    const HitBox& box = c.box(hero);
    const int camX = static_cast<int>(scene.ScrollX.dPos);
    const int camY = static_cast<int>(scene.ScrollY.dPos);
    EXPECT_EQ(left, static_cast<int>(box.left) - camX) << c.name;
    EXPECT_EQ(top, static_cast<int>(box.top) - camY) << c.name;
    EXPECT_EQ(right, static_cast<int>(box.right) - camX) << c.name;
    EXPECT_EQ(bottom, static_cast<int>(box.bottom) - camY) << c.name;
  }
}

}  // namespace

namespace {

// Each box takes its colour number's base colour; a number outside the eight (a damaged stage
// record) takes the first, rather than wrapping onto another of them.
TEST(HeroBoxColourTest, EachBoxTakesItsBaseColourAndANumberOutsideTheEightTheFirst) {
  worldtest::WorldFixture world({"...H......", "##########"});
  // Colour numbers by display setting: 0 size, 1 body, 2 attack, 3 item.
  world.stage.nHeroBoxColor[0] = 9;
  world.stage.nHeroBoxColor[1] = 3;
  world.stage.nHeroBoxColor[2] = -1;
  world.stage.nHeroBoxColor[3] = 7;
  world.Build();
  cPlayer& hero = world.Hero();
  hero.BuildHitBoxList();
  // The list's kinds: 0 size, 1 body, 2 item, 3 attack.
  const int expected[4] = {208, 220, 236, 208};
  ASSERT_EQ(hero.HitBoxes.size(), 4u);
  for (const HitBoxListEntry& e : hero.HitBoxes) EXPECT_EQ(e.nColour, expected[e.nKind]) << e.nKind;
}

}  // namespace
