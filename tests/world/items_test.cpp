// Items: command lists on the hero with fake workers, flow changes, placement, pickup and
// block events.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/ed_condition.h"
#include "support/world_fixture.h"
#include "world/item_obj.h"

namespace {

using worldtest::WorldFixture;

// Builds one command of the given kind with its first two parameters set; every command these
// tests make has nSet 1.
cEdCommand Command(int kind, int p0 = 0, int p1 = 0) {
  cEdCommand c;
  c.nSet = 1;
  c.nKind = static_cast<std::uint8_t>(kind);
  c.Param(0) = p0;
  c.Param(1) = p1;
  return c;
}

cVector<cEdCommand> List(std::initializer_list<cEdCommand> commands) {
  cVector<cEdCommand> list;
  for (const cEdCommand& c : commands) list.push_back(c);
  return list;
}

class ItemsTest : public testing::Test {
 protected:
  // The hero H stands in column 2 of row 2 above a solid bottom row. Both entries of the item box
  // and of the hero's item box are 32 unless a test changes them before Build.
  ItemsTest() : world({"..........", "..........", "..H.......", "##########"}, 2) {
    world.stage.nItemBox[0] = world.stage.nItemBox[1] = 32;
    world.stage.nHeroItemBox[0] = world.stage.nHeroItemBox[1] = 32;
  }
  WorldFixture world;
};

TEST_F(ItemsTest, CommandListsStopAtAClearOrAtNoHpAndArrangesFeedTheNextCommandOnly) {
  world.Build();
  cPlayer& hero = world.Hero();
  const struct {
    cVector<cEdCommand> list;
    int result;
    std::vector<int> ran;
  } cases[] = {
      {List({Command(20), Command(2), Command(20)}), 1, {20, 2}},
      {List({Command(7), Command(20)}), 2, {7}},  // the worker of 7 takes all HP
      {List({Command(0), Command(24), Command(40), Command(3)}), 0, {3}},  // 40 acts as none
  };
  // The fake worker empties HP only for kind 7, so the second case ends with result 2 after
  // running just that command. The kinds that ran are compared with itemCommands, which the
  // fixture fills.
  world.flows.itemWorker = [](cPlayer& h, cEdCommand& c) {
    if (c.nKind == 7) h.nHp = 0;
  };
  for (const auto& c : cases) {
    // The record is cleared and HP reset for each case, so every list starts from 10 HP. The list
    // is copied out of the const case before it runs.
    world.flows.itemCommands.clear();
    hero.nHp = 10;
    cVector<cEdCommand> list = c.list;
    EXPECT_EQ(hero.RunItemCommands(list), c.result);
    EXPECT_EQ(world.flows.itemCommands, c.ran);
  }
  // With two arranges in a row, only the last one (parameter 2) reaches the following command 20,
  // as the pair (20, 2). The second 20 gets none, and ItemArrange is empty once the list ends.
  world.flows.arranged.clear();
  hero.nHp = 10;
  cVector<cEdCommand> arranged = List({Command(23, 1), Command(23, 2), Command(20), Command(20)});
  EXPECT_EQ(hero.RunItemCommands(arranged), 0);
  ASSERT_EQ(world.flows.arranged.size(), 1u);
  EXPECT_EQ(world.flows.arranged[0], std::make_pair(20, 2));
  EXPECT_TRUE(hero.ItemArrange.empty());
  // A list holding command 4 raises bItemMessage, and the next list without one lowers it again,
  // so the flag follows the most recent list.
  cVector<cEdCommand> message = List({Command(4)});
  hero.RunItemCommands(message);
  EXPECT_EQ(world.Scene().bItemMessage, 1);
  cVector<cEdCommand> other = List({Command(20)});
  hero.RunItemCommands(other);
  EXPECT_EQ(world.Scene().bItemMessage, 0);
}

TEST_F(ItemsTest, AFlowChangeTakenDuringTheHerosFlowsAppliesAfterThem) {
  world.Build();
  std::vector<std::string> seenInside;
  bool once = false;
  // The once flag lets only the first call of script 0 queue the change. The copy taken right
  // after that call shows that nothing is applied while the hero's flows are still running.
  world.flows.scripts[0] = [&](cCharaBase& hero, int) {
    if (once) return 0;
    once = true;
    ItemFlowChange(hero, Command(1, 1, 5), false);
    seenInside = world.flows.flowChanges;
    return 0;
  };
  // After the step, the queued change is applied as the removal and install the fixture logs, and
  // the hero's queue is left empty.
  world.Step(1);
  EXPECT_TRUE(seenInside.empty());
  const std::vector<std::string> applied = {"remove 0 5", "install 0 3"};
  EXPECT_EQ(world.flows.flowChanges, applied);
  EXPECT_TRUE(world.Hero().QueuedFlowChanges.empty());
  // Outside the hero's own step a change applies at once.
  world.flows.flowChanges.clear();
  world.flows.scripts.clear();
  ItemFlowChange(world.Hero(), Command(1, 0), false);
  EXPECT_EQ(world.flows.flowChanges, std::vector<std::string>{"install 0 -1"});
}

TEST_F(ItemsTest, AScaledItemKeepsItsFootOnItsRow) {
  // Items use a 24 box here. At scale 2 the height doubles to 48, and the bottom matches the
  // unscaled item at the same cell, so the item grows upward.
  world.stage.nItemBox[0] = world.stage.nItemBox[1] = 24;
  world.Build();
  cEdItem def;
  def.nPicture = 1;
  cItemObj plain;
  plain.Init(0, def, 0);
  plain.PlaceAtCell(3, 1);
  def.nScale = 2;
  cItemObj big;
  big.Init(1, def, 0);
  big.PlaceAtCell(3, 1);
  EXPECT_EQ(big.nHeight, 48);
  EXPECT_EQ(big.bottom, plain.bottom);
}

TEST_F(ItemsTest, AHeroGrownByTheGiantStatusTakesItemsWithItsGrownBoxes) {
  // The base boxes are 32 for terrain, 16 for the body and 8 for shots. Together with the hero's
  // 32 item box, the giant status doubles them to the 32, 16 and 64 checked below.
  world.stage.nHeroTerrainBox[0] = world.stage.nHeroTerrainBox[1] = 32;
  world.stage.nHeroBodyWalk[0] = world.stage.nHeroBodyWalk[1] = 16;
  world.stage.nHeroShotBox[0] = world.stage.nHeroShotBox[1] = 8;
  cEdItem item;
  item.nPicture = 1;
  item.nSound = 7;
  item.x = 3;  // the next cell to the right: out of reach at normal size
  item.y = 2;
  world.stage.Items = cVector<cEdItem>{item};
  world.Build();
  // After three steps at normal size, the item one cell away has not been touched.
  world.Step(3);
  ASSERT_TRUE(world.sounds.userSounds.empty());

  cPlayer& hero = world.Hero();
  hero.SetStatusFlag(5, 2);  // the status operation's giant scale
  world.Step(1);
  EXPECT_EQ(world.sounds.userSounds, std::vector<int>{7});
  const double left = hero.x - hero.Rect.offX;  // the picture's left, 64 wide
  struct Box {
    const char* name;
    const HitBox& box;
    int size;
  };
  const Box boxes[] = {{"body", hero.Body, 32}, {"attack", hero.Attack, 16}, {"item", hero.ItemBox, 64}};
  // The picture is 64 wide, so its centre is left + 32 and a box of size s starts at left + 32 - s
  // / 2: the 32 body at left + 16, the 16 attack box at left + 24, and the 64 item box at left.
  for (const Box& b : boxes) {
    EXPECT_EQ(b.box.width, b.size) << b.name;
    EXPECT_EQ(b.box.height, b.size) << b.name;
    EXPECT_EQ(b.box.left, left + 32 - b.size / 2) << b.name;  // still centred on the picture
  }
}

// An item of the take mode given where the hero stands, heard by its sound 10 + mode.
cEdItem UnderTheHero(int mode) {
  // Column 2 of row 2 is the hero's starting cell, so the item is touched within the first steps.
  cEdItem item;
  item.nPicture = 1;
  item.nSound = static_cast<std::uint16_t>(10 + mode);
  item.nTakeMode = static_cast<std::uint8_t>(mode);
  item.x = 2;
  item.y = 2;
  return item;
}

TEST_F(ItemsTest, TakeModesOnceAgainAndNever) {
  // Mode 0 is taken once and removed, mode 1 is taken and kept, and mode 2 is never taken and
  // kept. The world is rebuilt for each mode.
  for (int mode = 0; mode < 3; ++mode) {
    world.stage.Items = cVector<cEdItem>{UnderTheHero(mode)};
    world.sounds.userSounds.clear();
    world.Build();
    world.Step(3);
    cList<cItemObj>& items = world.Scene().ItemList;
    const int taken = static_cast<int>(world.sounds.userSounds.size());
    if (mode == 2) {
      EXPECT_EQ(taken, 0);
      EXPECT_EQ(items.size(), 1u);
      continue;
    }
    EXPECT_EQ(taken, 1) << mode;
    EXPECT_EQ(items.size(), mode == 0 ? 0u : 1u);
    if (mode == 1) {
      // Away and back: taken again.
      items.front().x += 200;
      items.front().ClampX(2);
      // The step spent 200 away lets the item see that the hero has left, so the step back counts
      // as a new touch and sounds a second time.
      world.Step(1);
      items.front().x -= 200;
      items.front().ClampX(2);
      world.Step(1);
      EXPECT_EQ(world.sounds.userSounds.size(), 2u);
    }
  }
}

// A repeatable item its conditions hide (stage variable 1 set) while the hero stands on it is
// still remembered as touched, and is not taken again when it shows; had the hero stepped off it
// while it was hidden, it is taken again when it shows.
TEST_F(ItemsTest, ARepeatableItemHiddenUnderTheHeroIsNotTakenAgainWhenItShows) {
  struct Case {
    const char* name;
    bool awayWhileHidden;
    std::size_t taken;
  };
  for (const Case& c : {Case{"stood on while hidden", false, 1}, Case{"left while hidden", true, 2}}) {
    // The item is shown only while stage variable 1 equals 0, so setting it to 1 hides the item on
    // the next step.
    cEdItem item = UnderTheHero(1);
    cEdCondition shown;
    shown.nKind = kCondStageVar;
    shown.nVarIndex = 1;
    shown.nOp = 0;  // equal to 0
    item.conditions.push_back(shown);
    world.stage.Items = cVector<cEdItem>{item};
    world.sounds.userSounds.clear();
    world.Build();
    world.Step(3);
    ASSERT_EQ(world.sounds.userSounds.size(), 1u) << c.name;
    cItemObj& placed = world.Scene().ItemList.front();
    world.Scene().StageVars[1] = 1;
    world.Step(1);
    ASSERT_EQ(placed.bPresent, 0) << c.name;
    // Moving the hidden item 200 away and back, with a step each way, clears its touch, so this
    // case hears the sound twice.
    if (c.awayWhileHidden) {
      placed.x += 200;
      placed.ClampX(2);
      world.Step(1);
      placed.x -= 200;
      placed.ClampX(2);
      world.Step(1);
    }
    world.Scene().StageVars[1] = 0;
    world.Step(3);
    EXPECT_EQ(placed.bPresent, 1) << c.name;
    EXPECT_EQ(world.sounds.userSounds.size(), c.taken) << c.name;
  }
}

TEST_F(ItemsTest, ABlockEventFiresAtMostOncePerSecond) {
  // CommonPalette and the data context's palette view are global, so both are saved here and put
  // back at the end for later tests.
  const cVector<cEdItem> saved = CommonPalette.Items;
  cEdItem coin;
  coin.nPicture = 1;
  coin.nSound = 42;
  // Entry 0 is left empty and the coin sits at index 1, which is the index the ground block names
  // below.
  CommonPalette.Items = cVector<cEdItem>{cEdItem{}, coin};
  const PaletteLists savedView = ProjectDataContext().commonPalette;
  ProjectDataContext().commonPalette = CommonPalette.PaletteView();
  world.Build();
  world.Step(2);
  cPlayer& hero = world.Hero();
  ASSERT_GE(hero.nFootCell, 0);
  cEdBlock ground = world.Scene().BlockMap.Block(hero.nFootCell);
  ground.nItemSource = 1;
  ground.nItemIndex = 1;
  world.Scene().BlockMap.Put(hero.nFootCell, ground);
  int first = 0;
  // Steps until the first coin sound, giving up after 100; the step count and bFalling are printed
  // if the check fails.
  while (world.sounds.userSounds.empty() && first < 100) {
    world.Step(1);
    ++first;
  }
  EXPECT_EQ(world.sounds.userSounds, std::vector<int>{42}) << hero.bFalling << " " << first;
  // The next 59 steps bring no second sound and the 60th does, so the block fires at most once
  // every 60 steps.
  world.Step(59);
  EXPECT_EQ(world.sounds.userSounds.size(), 1u);
  world.Step(1);
  EXPECT_EQ(world.sounds.userSounds.size(), 2u);
  CommonPalette.Items = saved;
  ProjectDataContext().commonPalette = savedView;
}

}  // namespace
