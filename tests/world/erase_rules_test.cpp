// The play frame's erase rules: each of the stage's three erase ranges removes only its own kind
// of object once it is out of that range, and only when the range has a side switched on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ed_item.h"
#include "data/stage_data.h"
#include "support/world_fixture.h"

namespace {

using worldtest::WorldFixture;

TEST(EraseRulesTest, EachRuleRemovesItsOwnKindOutOfItsRangeAndNothingElse) {
  struct Case {
    const char* name;
    bool charas, blockCharas, items;  // the right side of each erase range
  };
  const Case cases[] = {
      {"no rule: everything stays", false, false, false},
      {"characters", true, false, false},
      {"block characters", false, true, false},
      {"items", false, false, true},
      {"all three", true, true, true},
  };
  std::vector<std::string> rows(4, std::string(80, '.'));
  rows[2][1] = 'H';
  rows[2][3] = 'e';
  rows[2][5] = 'B';
  rows.push_back(std::string(80, '#'));
  for (const Case& c : cases) {
    WorldFixture world(rows);
    cEdItem item;
    item.nPicture = 1;
    item.nTakeMode = 2;  // never taken: only the rule can remove it
    item.x = 7;
    item.y = 2;
    world.stage.Items = cVector<cEdItem>{item};
    world.stage.Ranges[kRangeEraseCharas].bRight = c.charas ? 1 : 0;
    world.stage.Ranges[kRangeEraseBlockCharas].bRight = c.blockCharas ? 1 : 0;
    world.stage.Ranges[kRangeEraseItems].bRight = c.items ? 1 : 0;
    world.Build();
    cScenePlay& s = world.Scene();
    ASSERT_EQ(s.CharaList.size(), 2u) << c.name;
    ASSERT_EQ(s.ItemList.size(), 1u) << c.name;
    // Each one carried a thousand dots to the right: far off screen, still inside the map.
    for (cChara& chara : s.CharaList) {
      chara.x += 1000;
      chara.ClampX(2);
      chara.bOnScreen = 0;
    }
    cItemObj& placed = s.ItemList.front();
    placed.x += 1000;
    placed.ClampX(2);
    placed.bOnScreen = 0;
    world.Step(1);
    int walkers = 0;
    int blocks = 0;
    for (cChara& chara : s.CharaList) (chara.IsBlockChara() ? blocks : walkers) += 1;
    EXPECT_EQ(walkers, c.charas ? 0 : 1) << c.name;
    EXPECT_EQ(blocks, c.blockCharas ? 0 : 1) << c.name;
    EXPECT_EQ(s.ItemList.size(), c.items ? 0u : 1u) << c.name;
  }
}

}  // namespace
