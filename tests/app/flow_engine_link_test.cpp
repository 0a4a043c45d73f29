// The flow engine joined to the game world: real characters on a stage run their flows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flow_engine_link.h"
#include "data/command_tables.h"
#include "data/ed_condition.h"
#include "data/ed_flow.h"
#include "data/ed_key_condition.h"
#include "data/system_data.h"
#include "flow/flow_world_seam.h"
#include "input/input.h"
#include "support/world_fixture.h"
#include "world/chara.h"
#include "world/flow_link.h"

namespace {

cEdCommand Code(const char* text) {
  cEdCommand c;
  c.nKind = kCmdRunCode;
  c.strText = text;
  c.bNoWait = 1;
  return c;
}

cEdCommand SetPower(int power) {
  cEdCommand c;
  c.nKind = kCmdStatusOp;
  c.bNoWait = 1;
  c.params.assign(18, 0);
  c.params[4] = 9;  // power
  c.params[7] = power;
  return c;
}

cEdFlow Always(std::initializer_list<cEdCommand> commands) {
  cEdFlow flow;
  flow.nTrigger = 0;
  for (const cEdCommand& c : commands) flow.commands.push_back(c);
  return flow;
}

class FlowEngineLinkTest : public testing::Test {
 protected:
  FlowEngineLinkTest() : world({"..........", "H...e.....", "##########"}) {
    SetFlowLink(&FlowEngineLink());
    SetFlowWorld(&PlaySceneFlowWorld());
  }
  ~FlowEngineLinkTest() override { SetFlowWorld(nullptr); }
  cChara& Walker() { return *world.Chara(1); }
  worldtest::WorldFixture world;
};

TEST_F(FlowEngineLinkTest, ACharactersAlwaysFlowRunsItsCommandsEveryFrame) {
  world.charas['e'].flows.push_back(Always({SetPower(5), Code("my.v1 = my.v1 + 1 S2 = 7")}));
  world.Build();
  world.Step(3);
  EXPECT_EQ(Walker().Def.nPower, 5);
  EXPECT_EQ(Walker().Vars[1], 3);  // started again in each frame
  EXPECT_EQ(world.Scene().StageVars[2], 7);
}

TEST_F(FlowEngineLinkTest, ADistanceConditionMeasuresFromTheRealBoxes) {
  // The walker stands four blocks from the hero: within 10 half blocks, not within 2.
  for (const auto& [halfBlocks, runs] : {std::pair{2, 0}, std::pair{10, 1}}) {
    worldtest::WorldFixture w({"..........", "H...e.....", "##########"});
    SetFlowLink(&FlowEngineLink());
    cEdFlow near = Always({Code("my.v3 = 1")});
    cEdCondition c;
    c.nKind = 7;
    c.nLeftTarget = 0;  // the hero
    c.nValue = halfBlocks;
    c.nShape = 0;       // either side
    near.conditions.push_back(c);
    w.charas['e'].flows.push_back(near);
    w.Build();
    w.Step(2);
    EXPECT_EQ(w.Chara(1)->Vars[3], runs) << halfBlocks;
  }
}

// The hero counts by its collision box, its picture's inset off each end. Across: the walker's
// picture starts at 128 and the hero's inner right edge is 31 less its inset, so the range needs
// 128 - inset - 31 dots. Down: the hero stands on a block over the walker, whose picture starts
// at 64; with the project's range switch off, a hero whose box reaches its picture's foot keeps
// its foot, so 64 - 31 dots do; with the switch on the inset comes off the foot too.
TEST(FlowEngineDistanceTest, TheSubjectCountsByItsPictureLessItsInsetAtEachEnd) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;
    int shape;
    int legacy;
    int lessThanInset;  // the dots past the rule: 0 is just enough, -1 one short
    bool byFoot;         // down, switch off: the foot counts whole
  };
  const Case cases[] = {
      {"across, enough", {"..........", "H...e.....", "##########"}, 0, 0, 0, false},
      {"across, one short", {"..........", "H...e.....", "##########"}, 0, 0, -1, false},
      {"down, foot, enough", {"H.........", "#.........", "e.........", "##########"}, 3, 0, 0, true},
      {"down, foot, one short", {"H.........", "#.........", "e.........", "##########"}, 3, 0, -1, true},
      {"down, switch on, enough", {"H.........", "#.........", "e.........", "##########"}, 3, 1, 0, false},
      {"down, switch on, one short", {"H.........", "#.........", "e.........", "##########"}, 3, 1, -1, false},
  };
  const cSystemData savedSystem = SystemData;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    SystemData.bLegacy733 = k.legacy;
    const bool vertical = k.shape == 3;
    // Where the two stand, from the same stage without the flow.
    int inset = 0, heroEnd = 0, walkerStart = 0;
    {
      worldtest::WorldFixture plain(k.rows);
      plain.Build();
      plain.Step(1);
      const cPlayer& hero = plain.Hero();
      inset = vertical ? hero.Rect.offY : hero.Rect.offX;
      heroEnd = vertical ? hero.Rect.top + hero.Rect.height - 1 : hero.Rect.left + hero.Rect.width - 1;
      walkerStart = vertical ? plain.Chara(1)->Rect.top : plain.Chara(1)->Rect.left;
    }
    ASSERT_GT(inset, 0) << "the stage's hero picture must be larger than its box";
    const int needed = walkerStart - heroEnd + (k.byFoot ? 0 : inset) + k.lessThanInset;
    cEdFlow near = Always({Code("my.v3 = 1")});
    cEdCondition c;
    c.nKind = 7;
    c.nLeftTarget = 0;  // the hero
    c.nValue = needed / 16;
    c.nRightIndex = needed % 16;
    c.nShape = static_cast<std::uint8_t>(k.shape);
    near.conditions.push_back(c);
    worldtest::WorldFixture w(k.rows);
    SetFlowLink(&FlowEngineLink());
    SetFlowWorld(&PlaySceneFlowWorld());
    w.charas['e'].flows.push_back(near);
    w.Build();
    w.Step(3);
    EXPECT_EQ(w.Chara(1)->Vars[3], k.lessThanInset == 0 ? 1 : 0) << "range " << needed << ", inset " << inset;
  }
  SystemData = savedSystem;
  SetFlowWorld(nullptr);
}

TEST_F(FlowEngineLinkTest, TheHerosKeyFlowStartsOncePerPress) {
  cEdFlow keyed = Always({Code("my.v2 = my.v2 + 1")});
  cEdKeyCondition button1;
  button1.keyStates.assign(19, 0);
  button1.keyStates[11] = 1;
  button1.bAnyHold = 1;
  keyed.keyConditions.push_back(button1);
  world.charas['H'].flows.push_back(keyed);
  world.Build();
  cInput& input = PlayerInputs[0];
  const cInput saved = input;
  const auto frames = [&](int count, std::uint16_t button) {
    for (int i = 0; i < count; ++i) {
      input.m_wButton = button;
      input.UpdateEvents();
      world.Step(1);
    }
  };
  frames(2, 0);
  frames(5, 1);
  EXPECT_EQ(world.Hero().Vars[2], 1);
  frames(2, 0);
  frames(1, 1);
  EXPECT_EQ(world.Hero().Vars[2], 2);
  input = saved;
}

}  // namespace
