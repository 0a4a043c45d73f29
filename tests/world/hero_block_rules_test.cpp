// What the blocks under the hero's feet do beyond their first touch: an event block's second
// firing after the hero lands on another cell or falls, and the hold a spring gives the jump.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "support/world_fixture.h"

namespace {

using worldtest::WorldFixture;

constexpr int kEventSound = 42;

// A floor of event blocks (each names common item 1, whose sound is heard when the event
// fires) under the hero at b = 2; the common palette comes back afterwards.
class BlockEventTest : public testing::Test {
 protected:
  BlockEventTest()
      : world({"..........", "..........", "..........", "..........", "..H.......", "##########"}, 2),
        savedItems_(CommonPalette.Items),
        savedView_(ProjectDataContext().commonPalette) {
    cEdItem coin;
    coin.nPicture = 1;
    coin.nSound = kEventSound;
    CommonPalette.Items = cVector<cEdItem>{cEdItem{}, coin};
    ProjectDataContext().commonPalette = CommonPalette.PaletteView();
    world.stage.nHeroItemBox[0] = world.stage.nHeroItemBox[1] = 32;
    world.Build();
    world.Step(2);
    cScenePlay& s = world.Scene();
    for (int column = 10; column < 20; ++column) {
      const int cell = s.CellIndex(column, 15);
      cEdBlock block = s.BlockMap.Block(cell);
      block.nItemSource = 1;
      block.nItemIndex = 1;
      s.BlockMap.Put(cell, block);
    }
  }
  ~BlockEventTest() override {
    CommonPalette.Items = savedItems_;
    ProjectDataContext().commonPalette = savedView_;
  }
  int Fired() const { return static_cast<int>(world.sounds.userSounds.size()); }
  // Frames until the event fires again, at most `limit`; -1 when it does not.
  int FramesUntilNextFiring(int limit) {
    const int before = Fired();
    for (int frame = 1; frame <= limit; ++frame) {
      world.Step(1);
      if (Fired() > before) return frame;
    }
    return -1;
  }

  WorldFixture world;

 private:
  cVector<cEdItem> savedItems_;
  PaletteLists savedView_;
};

// After the first firing the event waits a second while the hero stays on its cell; landing
// on another cell ends the wait at once, and so does a fall (eight frames without ground),
// even back onto the same cell; a hop too short to count as a fall does not.
TEST_F(BlockEventTest, ANewLandingCellOrAFallEndsTheWaitAndAShortHopDoesNot) {
  struct Case {
    const char* name;
    std::function<void(cPlayer&)> move;
    bool firesAgainWithinTheSecond;
  };
  const Case cases[] = {
      {"standing still", [](cPlayer&) {}, false},
      {"onto the next cell",
       [](cPlayer& hero) {
         hero.x += 32;
         hero.OnMovedX();
       },
       true},
      {"lifted four blocks and fallen back onto the same cell",
       [](cPlayer& hero) {
         hero.y -= 4 * 32;
         hero.OnMovedY();
       },
       true},
      {"lifted four dots: landed again before it counts as falling",
       [](cPlayer& hero) {
         hero.y -= 4;
         hero.OnMovedY();
       },
       false},
  };
  const int second = 60;
  int fired = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first firing starts the wait.
    ASSERT_GE(FramesUntilNextFiring(2 * second), 1);
    ++fired;
    cPlayer& hero = world.Hero();
    ASSERT_GT(hero.nBlockEventCooldown, 0);
    c.move(hero);
    const int frames = FramesUntilNextFiring(second - 10);
    if (c.firesAgainWithinTheSecond) {
      EXPECT_GE(frames, 1);
      ++fired;
    } else {
      EXPECT_EQ(frames, -1);
    }
    ASSERT_EQ(Fired(), fired);
    // The next case starts after a wait that has run out on its own.
    world.Step(second);
    fired = Fired();
  }
}

// An event whose item ends the play (here by a stage clear) ends the frame with that result,
// and starts no wait: the clear is what the frame does next.
TEST_F(BlockEventTest, AnEventWhoseItemClearsTheStageEndsTheFrameWithTheClear) {
  cEdCommand clear;
  clear.nKind = 2;  // the stage clear
  CommonPalette.Items[1].commands = cVector<cEdCommand>{clear};
  ProjectDataContext().commonPalette = CommonPalette.PaletteView();
  int result = 0;
  for (int frame = 0; frame < 120 && result == 0; ++frame) result = world.Step(1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Fired(), 1);
  EXPECT_EQ(world.Hero().nBlockEventCooldown, 0);
}

// The wait ends in the sub-step of the first landing on the next cell, which also gives the
// hero, just landed, one dot of downward speed; the event fires again in the frame after.
TEST_F(BlockEventTest, TheFirstLandingOnTheNextCellEndsTheWaitAndPushesTheHeroDown) {
  ASSERT_GE(FramesUntilNextFiring(120), 1);
  cPlayer& hero = world.Hero();
  const int next = hero.nLandCell + 1;
  hero.x += 32;
  hero.OnMovedX();
  int frames = 0;
  while (hero.nLandCell != next && frames < 10) {
    world.Step(1);
    ++frames;
  }
  ASSERT_EQ(hero.nLandCell, next);
  ASSERT_EQ(Fired(), 1) << "this fixture lands in the frame's last sub-step";
  EXPECT_EQ(hero.nBlockEventCooldown, 0);
  EXPECT_EQ(hero.vy, 1.0);
  EXPECT_EQ(FramesUntilNextFiring(1), 1);
}

// The spring throws the hero at the jump speed of its height and counts the jump as held for
// b - speed / g sub-steps, truncated: the time to the top of that jump.
TEST(SpringHoldTest, TheHoldIsTheSubStepsToTheTopOfTheSpringsJump) {
  struct Case {
    int hitLevel;
    double gravity;
    int height;  // half blocks
    int subSteps;
    int hold;
  };
  const Case cases[] = {
      // v = (-0.4 - sqrt(0.4 x 256.4)) / 2 x 0.98 = -5.1583; 1 + 12.896 = 13.896
      {1, 0.4, 2, 1, 13},
      // g = 0.1: v = (-0.1 - sqrt(0.1 x 512.1)) / 2 x 0.98 = -3.5555; 2 + 35.555
      {2, 0.4, 4, 2, 37},
      // height 0 still jumps at -0.98 g: b + 0.98
      {1, 0.4, 0, 1, 1},
      {4, 0.4, 0, 4, 4},
      // g = 0.7 / 9, factor 0.9725: 3 + 48.807
      {3, 0.7, 6, 3, 51},
      // Without gravity the rise has no top to count to: the hold is b.
      {2, 0.0, 4, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hit level " + std::to_string(c.hitLevel) + ", gravity " + std::to_string(c.gravity) + ", height " +
                 std::to_string(c.height));
    WorldFixture world({"H...", "S###"}, c.hitLevel, c.gravity);
    world.Build();
    cScenePlay& s = world.Scene();
    ASSERT_EQ(s.Units.subSteps, c.subSteps);
    const int cell = s.CellIndex(10, 11);
    cEdBlock spring = s.BlockMap.Block(cell);
    spring.nBlockEffectValue = c.height;
    s.BlockMap.Put(cell, spring);
    cPlayer& hero = world.Hero();
    hero.nFootCell = cell;
    hero.nJumpHold = 0;
    s.ApplyBlockEffect(hero);
    EXPECT_LE(hero.vy, 0);
    EXPECT_EQ(hero.nJumpHold, c.hold);
  }
}

}  // namespace
