// Numbers of characters and their commands that index the program's checked sequences: a number
// past the sequence is reported with its index and ends the game in order, the frame going on
// with element 0.
// (The activation switch is with the character's steps, chara_step_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/command_tables.h"
#include "data/database.h"
#include "flow/arrange.h"
#include "support/bad_index_log.h"
#include "support/world_fixture.h"
#include "world/chara.h"
#include "world/chara_search.h"
#include "world/effect_obj.h"
#include "input/input.h"
#include "world/shot_obj.h"

namespace {

using testsupport::BadIndexLog;
using worldtest::WorldFixture;

TEST(CharaBadNumbersTest, AnAnimationSetPastTheListIsReportedOnlyWhereAnOffsetApplies) {
  const cVector<cEdAnimeSet> saved = Database.AnimeSets;
  Database.AnimeSets.assign(2, cEdAnimeSet{});
  Database.AnimeSets[0].nFlyingOffset = 1;
  Database.AnimeSets[0].nBlockOffset = 10;
  Database.AnimeSets[0].nInvincibleOffset = 100;
  Database.AnimeSets[1].nFlyingOffset = 2;
  Database.AnimeSets[1].nBlockOffset = 20;
  Database.AnimeSets[1].nInvincibleOffset = 200;
  const struct {
    std::uint16_t set;
    int flight, block, invincible;
    int base;     // column base beyond the definition's own 5
    bool reported;
  } cases[] = {
      {1, 1, 1, 1, 222, false},
      {1, 0, 0, 0, 0, false},
      {7, 0, 0, 0, 0, false},    // no offset applies: the set is never read
      {7, 1, 0, 0, 1, true},     // set 0 stands in for the bad one
      {7, 0, 1, 1, 110, true},   // read once however many offsets apply
      {2, 0, 0, 1, 100, true},
  };
  WorldFixture world({"He..", "####"});
  world.Build();
  cChara& chara = *world.Chara(1);
  for (const auto& c : cases) {
    BadIndexLog log;
    chara.Def.nBaseColumn = 5;
    chara.Def.nAnimeSet = c.set;
    chara.Def.nFlight = static_cast<decltype(chara.Def.nFlight)>(c.flight);
    chara.Def.bBlockChara = static_cast<decltype(chara.Def.bBlockChara)>(c.block);
    chara.Def.nInvincible = static_cast<decltype(chara.Def.nInvincible)>(c.invincible);
    EXPECT_EQ(chara.PoseBase(nullptr), 5 + c.base) << c.set << c.flight << c.block << c.invincible;
    const std::vector<std::string> expected =
        c.reported ? std::vector<std::string>{BadIndexLog::VectorLine(c.set, 2, sizeof(cEdAnimeSet))}
                   : std::vector<std::string>{};
    EXPECT_EQ(log.Lines(), expected) << c.set << c.flight << c.block << c.invincible;
    EXPECT_EQ(log.Closes(), c.reported ? 1 : 0);
  }
  Database.AnimeSets = saved;
}

// The set's offsets are a file's numbers: their sum with the base column is held at the ends of
// the range, past the sheet on its own side, never wrapped round onto a column of the sheet.
TEST(CharaBadNumbersTest, APoseColumnPastTheRangeIsHeldAtItsEnd) {
  const cVector<cEdAnimeSet> saved = Database.AnimeSets;
  WorldFixture world({"He..", "####"});
  world.Build();
  cChara& chara = *world.Chara(1);
  chara.Def.nBaseColumn = 5;
  chara.Def.nAnimeSet = 0;
  chara.Def.nFlight = 1;
  chara.Def.bBlockChara = 1;
  chara.Def.nInvincible = 1;
  for (const int offset : {INT32_MAX, INT32_MIN}) {
    Database.AnimeSets.assign(1, cEdAnimeSet{});
    Database.AnimeSets[0].nFlyingOffset = Database.AnimeSets[0].nBlockOffset = offset;
    Database.AnimeSets[0].nInvincibleOffset = offset;
    EXPECT_EQ(chara.PoseBase(nullptr), offset) << offset;
  }
  Database.AnimeSets = saved;
}

// The hero's player number picks its input record as the stage starts: one past the inputs is
// reported then, once, and the hero plays on the first player's input.
TEST(CharaBadNumbersTest, AHeroPlayerNumberPastTheInputsIsReportedAsTheStageStarts) {
  WorldFixture world({"H...", "####"});
  world.charas['H'].nPlayer = 3;
  BadIndexLog log;
  world.Build();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(3, 1, sizeof(cInput))});
  EXPECT_EQ(log.Closes(), 1);
  EXPECT_EQ(world.Hero().nInput, 0);
}

TEST(CharaBadNumbersTest, ACharacterVariableOutsideTheNineIsReportedAndStandsOnElementZero) {
  WorldFixture world({"He.e", "####"});
  world.Build();
  cChara& chara = *world.Chara(1);
  for (const int variable : {9, -1, 300}) {
    BadIndexLog log;
    EXPECT_EQ(chara.StatusField(kStatusVar, variable).address, chara.Vars.data()) << variable;
    EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(variable, 9, 4)}) << variable;
    EXPECT_EQ(log.Closes(), 1) << variable;
  }
  // The search by a variable reads it the same way, once for each living character it tries.
  cList<cCharaBase*> list;
  for (cChara& c : world.Scene().CharaList) list.push_back(&c);
  CharaFilter filter;
  filter.byValue = true;
  filter.valueIndex = 12;
  filter.value = 5;  // element 0 holds 0: no character matches, so each is tried
  BadIndexLog log;
  EXPECT_EQ(FindChara(list, filter), nullptr);
  EXPECT_EQ(log.Lines(), std::vector<std::string>(2, BadIndexLog::VectorLine(12, 9, 4)));
  EXPECT_EQ(log.Closes(), 2);
}

TEST(CharaBadNumbersTest, AVanishingGroupPastTheEightListsIsReported) {
  WorldFixture world({"He.e", "####"});
  world.Build();
  cScenePlay& s = world.Scene();
  {
    BadIndexLog log;
    s.VanishCharas(9, true, nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(9, 8, sizeof(cList<cCharaBase*>))});
    EXPECT_EQ(log.Closes(), 1);
  }
  BadIndexLog log;
  s.VanishShots(-1, true);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(-1, 8, sizeof(cShotGroupList))});
  EXPECT_EQ(log.Closes(), 1);
}

// A character whose group lies past the eight lists (a damaged stage record) is reported as the
// stage sets it into its group, and joins none: no real group's list or body index holds it.
TEST(CharaBadNumbersTest, AGroupPastTheEightIsReportedAndItsCharacterJoinsNoGroup) {
  WorldFixture world({"H.e.", "####"});
  cEdChara stray = worldtest::WalkerTemplate();
  stray.nGroup = 9;
  world.charas['e'] = stray;
  BadIndexLog log;
  world.Build();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(9, 8, sizeof(cList<cCharaBase*>))});
  EXPECT_EQ(log.Closes(), 1);
  const cChara* chara = world.Chara(1);
  ASSERT_NE(chara, nullptr);
  for (const cList<cCharaBase*>& group : world.Scene().CharaGroups) {
    EXPECT_EQ(std::count(group.begin(), group.end(), chara), 0);
  }
  EXPECT_EQ(chara->Slots.body, -1);
  world.Step(2);
}

// A shot whose group lies past the eight lists is reported as it is added, and joins none: no
// group's list holds it, so nothing hits or erases it as a member of group 0.
TEST(CharaBadNumbersTest, AShotOfAGroupPastTheEightIsReportedAndJoinsNoGroup) {
  WorldFixture world({"He..", "####"});
  world.Build();
  cEdShot rec;
  rec.bTakeGroup = 0;
  rec.nGroup = 9;
  ShotSpawn spawn;
  cShotObj shot;
  shot.Init(world.Scene().nShotNumber++, *world.Chara(1), kMakeShot, rec, spawn);
  BadIndexLog log;
  const cShotObj& added = AddShotObj(world.Scene(), shot);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(9, 8, sizeof(cShotGroupList))});
  EXPECT_EQ(log.Closes(), 1);
  for (const cShotGroupList& group : world.Scene().ShotGroups) {
    EXPECT_EQ(std::count(group.begin(), group.end(), &added), 0);
  }
  // Removed under a hit pass, it still leaves the shot list as the pass ends.
  cScenePlay& scene = world.Scene();
  const std::size_t before = scene.ShotList.size();
  scene.BeginGroupWalk();
  scene.RemoveShot(&added);
  scene.EndGroupWalk();
  EXPECT_EQ(scene.ShotList.size(), before - 1);
}

// The jump step takes the command's five parameters through the checked list.
TEST(CharaBadNumbersTest, AJumpShortOfItsFiveParametersIsReported) {
  WorldFixture world({"He..", "####"});
  world.Build();
  cEdCommand jump;
  jump.nKind = kCmdJump;
  jump.params = {0, 0, 2};
  cFlowCmd command;
  BadIndexLog log;
  world.Chara(1)->StepJump(command, jump);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{BadIndexLog::VectorLine(3, 3, 4), BadIndexLog::VectorLine(4, 3, 4)}));
}

// An arrange entry that takes a character variable as its operand looks at the variable list
// first: a number outside it drops the entry, with no report and the command unchanged, while
// one inside it is read from the character.
TEST(CharaBadNumbersTest, AnArrangeOperandPastTheCharactersVariablesDropsTheEntryUnreported) {
  WorldFixture world({"He..", "####"});
  world.Build();
  InitArrangeLimits();
  cChara& chara = *world.Chara(1);
  chara.Vars[3] = 5;
  struct Case {
    std::int32_t variable;
    std::int32_t messageId;
  };
  for (const Case& c : {Case{9, 7}, Case{-1, 7}, Case{3, 5}}) {
    cEdCommand message;
    message.nKind = kCmdMessage;
    message.params.assign(14, 7);
    BadIndexLog log;
    ApplyArrange(message, cVector<std::int32_t>{kCmdMessage, 0, 0, 2, c.variable}, chara);  // the message ID
    EXPECT_TRUE(log.Lines().empty()) << c.variable;
    EXPECT_EQ(log.Closes(), 0) << c.variable;
    EXPECT_EQ(message.params[13], c.messageId) << c.variable;
  }
}

// An effect object finds its sheets in the scene's special-bitmap list (two per effect: plain
// and scaled) and, when scaled, its cell size in the database's effects, both through the
// checked lists: an effect number past them is reported at each list it reaches past, with no
// sheet drawn.
TEST(CharaBadNumbersTest, AnEffectPastItsSheetsAndRecordsIsReportedWhenDrawn) {
  const cVector<cEdEffect> saved = Database.Effects;
  WorldFixture world({"He..", "####"});
  world.Build();
  world.Scene().EffectSurfaces.assign(2, nullptr);  // effect 1's two sheets
  Database.Effects.assign(2, cEdEffect{});
  struct Case {
    int index;
    int scaled;
    std::vector<std::string> lines;
  };
  // An effect number whose sheet slot lies past 32 bits is reported past the list, never
  // wrapped round to a slot before it.
  const int far = (1 << 30) + 1;
  const Case cases[] = {
      {2, 0, {BadIndexLog::VectorLine(2, 2, sizeof(DDSURFACEDATA*))}},
      {2, 1,
       {BadIndexLog::VectorLine(2, 2, sizeof(DDSURFACEDATA*)), BadIndexLog::VectorLine(2, 2, sizeof(cEdEffect)),
        BadIndexLog::VectorLine(3, 2, sizeof(DDSURFACEDATA*))}},
      {far, 0, {BadIndexLog::VectorLine(INT32_MAX, 2, sizeof(DDSURFACEDATA*))}},
  };
  for (const Case& c : cases) {
    cEffectObj effect;
    effect.nIndex = c.index;
    effect.bScaled = c.scaled;
    effect.Anime.m_Animes = AnimeStepTable{cVector<AnimeStep>{{0, 4, 0}, {kAnimeStay, 0, 0}}};
    BadIndexLog log;
    EXPECT_EQ(effect.Draw(nullptr, false), 0) << c.scaled;
    EXPECT_EQ(log.Lines(), c.lines) << c.scaled;
    EXPECT_EQ(log.Closes(), static_cast<int>(c.lines.size())) << c.scaled;
  }
  Database.Effects = saved;
}

}  // namespace
