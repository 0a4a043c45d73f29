// What a stage's placements and the summon commands make, with the flow engine serving the
// characters: the copies of a placement each with its own copy index, the item a character
// holds, items nudged by pixels, and summoned copies and lifetimes.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <map>
#include <string>
#include <vector>

#include "app/flow_engine_link.h"
#include "data/command_tables.h"
#include "data/ed_shot.h"
#include "flow/flow_world_seam.h"
#include "input/input.h"
#include "support/bad_index_log.h"
#include "support/world_fixture.h"
#include "world/chara.h"
#include "world/flow_link.h"

namespace {

cEdFlow Always(std::initializer_list<cEdCommand> commands) {
  cEdFlow flow;
  for (const cEdCommand& c : commands) flow.commands.push_back(c);
  return flow;
}

cEdCommand Wait(int tenths, int tenthsPerCopy = 0) {
  cEdCommand c;
  c.nKind = kCmdWait;
  c.nTime = static_cast<std::int16_t>(tenths);
  c.nTimeStep = static_cast<std::int16_t>(tenthsPerCopy);
  return c;
}

// "消滅" of the character running it.
cEdCommand VanishSelf() {
  cEdCommand c;
  c.nKind = kCmdStatusOp2;
  c.params = {0, 0, 0};
  return c;
}

// An item command that sets stage variable 3 to 9.
cEdCommand SetStageVar3To9() {
  cEdCommand give;
  give.nSet = kItemCommandSet;
  give.nKind = kCmdRunCode - kItemKindOffset;
  give.strText = "S3 = 9";
  return give;
}

// A stage of the given rows and hit level with the flow engine serving its characters.
struct EngineWorld {
  explicit EngineWorld(std::vector<std::string> rows, int hitLevel = 1) : world(std::move(rows), hitLevel) {
    SetFlowLink(&FlowEngineLink());
    SetFlowWorld(&PlaySceneFlowWorld());
    PlayerInputs[0] = cInput();
  }
  ~EngineWorld() { SetFlowWorld(nullptr); }
  worldtest::WorldFixture world;
};

// Three copies of one placement whose flow waits one second more per copy: each copy's wait
// counts its own copy index, so they act a second apart.
TEST(PlacementCopiesTest, EachCopyOfAPlacementWaitsByItsOwnCopyIndex) {
  EngineWorld w({"....................", "H...e...............", "####################"});
  cEdChara walker = worldtest::WalkerTemplate();
  walker.nCopies = 2;
  walker.nCopyXStep = 64;
  walker.flows.push_back(Always({Wait(10, 10), VanishSelf(), Wait(1000)}));
  w.world.charas['e'] = walker;
  w.world.Build();
  ASSERT_EQ(w.world.Scene().CharaList.size(), 3u);
  std::map<int, int> goneAt;  // object number -> the frame it went
  for (int frame = 1; frame <= 200 && goneAt.size() < 3; ++frame) {
    w.world.Step(1);
    for (const int number : {1, 2, 3}) {
      if (!goneAt.contains(number) && w.world.Chara(number) == nullptr) goneAt[number] = frame;
    }
  }
  ASSERT_EQ(goneAt.size(), 3u);
  EXPECT_EQ(goneAt[2] - goneAt[1], 60);
  EXPECT_EQ(goneAt[3] - goneAt[2], 60);
  EXPECT_NEAR(goneAt[1], 60, 2);
}

// A character that holds an item shows it, the item is not placed again on its own, and the
// hero is given it when the character is beaten; items no one holds lie in the field.
TEST(HeldItemTest, APlacedCharacterHoldsItsItemAndGivesItWhenBeaten) {
  EngineWorld w({"..........", "H...e.....", "##########"});
  cEdItem heart;
  heart.nPicture = 7;
  heart.x = 6;
  heart.y = 1;
  heart.commands.push_back(SetStageVar3To9());
  cEdItem coin;
  coin.nPicture = 8;
  coin.x = 8;
  coin.y = 1;
  w.world.stage.Items = cVector<cEdItem>{heart, coin};
  cEdChara carrier = worldtest::WalkerTemplate();
  carrier.nHeldItem = 0;
  w.world.charas['e'] = carrier;
  w.world.Build();
  cScenePlay& s = w.world.Scene();
  cChara& c = *w.world.Chara(1);
  ASSERT_NE(c.GetHeldItem(), nullptr);
  EXPECT_EQ(c.GetHeldItem()->Def.nPicture, 7);
  ASSERT_EQ(s.ItemList.size(), 1u);  // the coin only
  EXPECT_EQ(s.ItemList.front().Def.nPicture, 8);
  EXPECT_EQ(s.nItemNumber, 2);
  w.world.Step(1);
  EXPECT_EQ(s.StageVars[3], 0);
  c.nHp = 0;
  w.world.Step(1);
  EXPECT_EQ(w.world.Chara(1), nullptr);
  EXPECT_EQ(s.StageVars[3], 9);
}

// A held-item index the stage's item placements do not reach (the record's default 0 on a stage
// without items among them, which the kit itself writes) leaves the character holding nothing,
// with one line in the report log and no "err" line; the stage is played, every placement lies
// in the field by itself and nothing closes the program.
TEST(HeldItemTest, AHeldItemIndexOutsideTheItemPlacementsHoldsNone) {
  struct Case {
    const char* name;
    int index;
    int placements;
    bool logged;
  };
  const Case cases[] = {
      {"the default 0 without placements", 0, 0, true},
      {"past the last placement", 2, 2, true},
      {"negative, not the none mark", -7, 1, true},
      {"the none mark", kNoHeldItem, 1, false},
  };
  for (const Case& c : cases) {
    testsupport::BadIndexLog log;
    EngineWorld w({"..........", "H...e.....", "##########"});
    cEdItem coin;
    coin.nPicture = 8;
    coin.y = 1;
    for (int i = 0; i < c.placements; ++i) {
      coin.x = static_cast<std::int16_t>(6 + i);
      w.world.stage.Items.push_back(coin);
    }
    cEdChara carrier = worldtest::WalkerTemplate();
    carrier.nHeldItem = c.index;
    w.world.charas['e'] = carrier;
    w.world.Build();
    ASSERT_NE(w.world.Chara(1), nullptr) << c.name;
    EXPECT_EQ(w.world.Chara(1)->GetHeldItem(), nullptr) << c.name;
    EXPECT_EQ(w.world.Scene().ItemList.size(), static_cast<std::size_t>(c.placements)) << c.name;
    w.world.Step(1);
    EXPECT_EQ(log.Closes(), 0) << c.name;
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), c.logged ? 1u : 0u) << c.name;
    if (c.logged) {
      EXPECT_EQ(lines[0].find("err V["), std::string::npos) << c.name << ": " << lines[0];
      EXPECT_NE(lines[0].find("holds none"), std::string::npos) << c.name << ": " << lines[0];
    }
  }
}

// An item placement of picture 0 is placed like the others and takes its number; the hero,
// standing on it, is given nothing by it.
TEST(ItemOffsetTest, AnItemPlacementOfPictureZeroIsPlaced) {
  EngineWorld w({"..........", "..........", "H.........", "##########"});
  cEdItem blank;
  blank.x = 0;
  blank.y = 2;
  blank.commands.push_back(SetStageVar3To9());
  cEdItem coin = blank;
  coin.nPicture = 8;
  coin.x = 6;
  w.world.stage.Items = cVector<cEdItem>{blank, coin};
  w.world.Build();
  cScenePlay& s = w.world.Scene();
  ASSERT_EQ(s.ItemList.size(), 2u);
  EXPECT_EQ(s.ItemList.front().Def.nPicture, 0);
  EXPECT_EQ(s.ItemList.back().nNumber, 1);
  w.world.Step(1);
  EXPECT_EQ(s.StageVars[3], 0);
}

// Items nudged by pixels in the authoring tool stand and are drawn that far from their cell;
// one nudged off the map is not placed and takes no number.
TEST(ItemOffsetTest, APlacedItemStandsAtItsPixelOffsets) {
  EngineWorld w({"..........", "..........", "H.........", "##########"});
  cEdItem plain;
  plain.nPicture = 1;
  plain.x = 4;
  plain.y = 1;
  cEdItem nudged = plain;
  nudged.nOffsetX = 5;
  nudged.nOffsetY = -7;
  cEdItem away = plain;
  away.y = 0;
  away.nOffsetY = -400;
  w.world.stage.Items = cVector<cEdItem>{plain, nudged, away};
  w.world.Build();
  cScenePlay& s = w.world.Scene();
  ASSERT_EQ(s.ItemList.size(), 2u);
  EXPECT_EQ(s.nItemNumber, 2);
  const cItemObj& a = s.ItemList.front();
  const cItemObj& b = s.ItemList.back();
  EXPECT_DOUBLE_EQ(b.x - a.x, 5);
  EXPECT_DOUBLE_EQ(b.y - a.y, -7);
  EXPECT_DOUBLE_EQ(b.right - a.right, 5);
  EXPECT_DOUBLE_EQ(b.bottom - a.bottom, -7);
  EXPECT_EQ(b.Rect.left - a.Rect.left, 5);
  EXPECT_EQ(b.Rect.top - a.Rect.top, -7);
}

cEdCommand Summon(int kind, bool limited, int tenths) {
  cEdCommand c;
  c.nKind = static_cast<std::uint8_t>(kind);
  c.pShot = boost::make_shared<cEdShot>();
  c.pShot->nCount = 1;
  c.pShot->nScale = 1;
  c.pShot->nSummonPalette = 1;  // the stage's palette
  c.pShot->nSummonIndex = 1;
  c.pShot->bLifeLimited = limited ? 1 : 0;
  c.pShot->nLife = static_cast<std::int16_t>(tenths);
  return c;
}

// A summon of a character with two copies more makes three; with a lifetime of five tenths they
// are gone after 5 x b x 6 sub-steps, at one or two sub-steps a frame alike.
TEST(SummonLifetimeTest, SummonedCopiesAndItemsLiveTheirLifetimeInSubSteps) {
  struct Case {
    int kind, hitLevel;
    bool limited;
  };
  const Case cases[] = {
      {kCmdSummonChara, 1, true}, {kCmdSummonChara, 2, true}, {kCmdSummonChara, 2, false},
      {kCmdSummonItem, 1, true},  {kCmdSummonItem, 2, true},  {kCmdSummonItem, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " b " + std::to_string(c.hitLevel) + (c.limited ? " limited" : ""));
    EngineWorld w({"......................", "H.............e.......", "######################"}, c.hitLevel);
    cEdChara caller = worldtest::WalkerTemplate();
    caller.flows.push_back(Always({Summon(c.kind, c.limited, 5), Wait(1000)}));
    w.world.charas['e'] = caller;
    w.world.Build();
    cScenePlay& s = w.world.Scene();
    cEdChara summoned = worldtest::WalkerTemplate();
    summoned.nCopies = 2;
    summoned.nCopyXStep = -48;
    s.Stage.PalCharas = {cEdChara(), summoned};
    cEdItem coin;
    coin.nPicture = 3;
    coin.nTakeMode = 2;
    s.Stage.PalItems = {cEdItem(), coin};
    const auto count = [&] {
      return c.kind == kCmdSummonChara ? static_cast<int>(s.CharaList.size()) - 1 : static_cast<int>(s.ItemList.size());
    };
    w.world.Step(1);
    const int made = c.kind == kCmdSummonChara ? 3 : 1;
    EXPECT_EQ(count(), made);
    // Five tenths are 30 frames: there through frame 30, gone by frame 32.
    w.world.Step(29);
    EXPECT_EQ(count(), made);
    w.world.Step(2);
    EXPECT_EQ(count(), c.limited ? 0 : made);
  }
}

// A summoned item has its template's picture and stands at the formation point moved by the
// template's pixel offsets; one whose point lies off the map is not made.
TEST(SummonLifetimeTest, ASummonedItemTakesItsTemplatesOffsetsAndStaysInTheMap) {
  const auto summonedAt = [](int offsetX, int offsetY) {
    EngineWorld w({"..........", "H...e.....", "##########"});
    cEdChara caller = worldtest::WalkerTemplate();
    caller.flows.push_back(Always({Summon(kCmdSummonItem, false, 0), Wait(1000)}));
    w.world.charas['e'] = caller;
    w.world.Build();
    cEdItem coin;
    coin.nPicture = 3;
    coin.nTakeMode = 2;
    coin.nOffsetX = static_cast<std::int16_t>(offsetX);
    coin.nOffsetY = static_cast<std::int16_t>(offsetY);
    w.world.Scene().Stage.PalItems = {cEdItem(), coin};
    w.world.Step(1);
    EXPECT_EQ(w.world.Scene().ItemList.size(), 1u);
    const cItemObj item = w.world.Scene().ItemList.front();
    EXPECT_EQ(item.nGraphic, 3);  // its picture, which taking it also asks for
    // Off the map nothing is made and no number is used.
    const int numbers = w.world.Scene().nItemNumber;
    w.world.Scene().SpawnItemByCommand(coin, -400, -400, cEdShot());
    EXPECT_EQ(w.world.Scene().ItemList.size(), 1u);
    EXPECT_EQ(w.world.Scene().nItemNumber, numbers);
    return std::pair<double, double>(item.x, item.y);
  };
  const auto plain = summonedAt(0, 0);
  const auto nudged = summonedAt(6, -4);
  EXPECT_DOUBLE_EQ(nudged.first - plain.first, 6);
  EXPECT_DOUBLE_EQ(nudged.second - plain.second, -4);
}

}  // namespace
