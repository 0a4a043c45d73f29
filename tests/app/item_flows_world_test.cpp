// Items the hero takes from its flows, run by the flow engine on a real stage: the flow changes
// they make and the arrangements they keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/command_tables.h"
#include "data/ed_flow.h"
#include "data/ed_item.h"
#include "flow/command_workers.h"
#include "support/engine_world.h"
#include "world/player.h"

namespace {

using testsupport::EngineWorld;
using testsupport::FlowOf;
using testsupport::Worker;

constexpr int kTriggerAlways = 0;
constexpr int kTriggerStageStart = 18;

cEdCommand NoWait(cEdCommand c) {
  c.bNoWait = 1;
  return c;
}

cEdCommand Code(const std::string& text) {
  cEdCommand c;
  c.nKind = kCmdRunCode;
  c.strText = text;
  return c;
}

cEdCommand ItemCommand(int kind, std::vector<std::int32_t> params) {
  cEdCommand c = Worker(kind, std::move(params));
  c.nSet = kItemCommandSet;
  return c;
}

// Entry 1 of the stage's item palette: an ability item that gives the taker one flow, run at
// every sub-step, counting in character variable 2.
cEdItem AbilityItem() {
  cEdCommand change = ItemCommand(1, {0, 0});  // add the flows at the end
  change.flows.push_back(FlowOf(kTriggerAlways, {Code("my.v2 = my.v2 + 1")}));
  cEdItem item;
  item.commands.push_back(change);
  return item;
}

// The same ability item, whose flow replaces the taker's flows of ID 1.
cEdItem ReplacingItem() {
  cEdItem item = AbilityItem();
  item.commands[0].params = cVector<std::int32_t>{1, 1};
  return item;
}

cEdCommand TakeStageItem(int index) { return NoWait(Worker(kCmdTakeItem, {1, index})); }

// The hero's stage-start flows take the item, directly or through a flow that another starts;
// the flow list grows while those starts are under way, and must not move under them. (Under
// the address sanitizer an earlier order of things was a use after free.) The change waits for
// the end of the hero's first step of its flows in play, so the item's flow acts from the
// second frame.
TEST(ItemFlowsWorldTest, AStageStartFlowThatTakesAnAbilityItemGivesTheHeroItsFlowsAtTheEndOfItsFirstStep) {
  struct Case {
    const char* name;
    std::vector<cEdFlow> flows;
    cEdItem item;
    std::size_t flowsAfter;
  };
  cEdFlow started = FlowOf(kTriggerStageStart, {TakeStageItem(1)});
  started.nFlowId = 1;
  cEdFlow replaced = FlowOf(kTriggerStageStart, {TakeStageItem(1), NoWait(Code("my.v1 = 7"))});
  replaced.nFlowId = 1;
  const Case cases[] = {
      {"taken by the stage-start flow",
       {FlowOf(kTriggerStageStart, {TakeStageItem(1), NoWait(Code("my.v1 = 7"))})},
       AbilityItem(),
       2},
      {"taken by a flow that the flow operation starts",
       {FlowOf(kTriggerStageStart, {NoWait(Worker(kCmdFlowOperation, {0, 2, 1})), NoWait(Code("my.v1 = 7"))}),
        started},
       AbilityItem(),
       3},
      {"replacing the stage-start flow that took it", {replaced}, ReplacingItem(), 1},
  };
  for (const Case& c : cases) {
    EngineWorld w({"..........", "H.........", "##########"});
    cEdChara hero = worldtest::HeroTemplate();
    for (const cEdFlow& f : c.flows) hero.flows.push_back(f);
    w.world.charas['H'] = hero;
    w.world.stage.PalItems.assign(1, cEdItem());
    w.world.stage.PalItems.push_back(c.item);
    w.world.Build();
    cPlayer& h = w.world.Hero();
    EXPECT_EQ(h.Flows.Flows.size(), c.flows.size()) << c.name;
    EXPECT_EQ(h.Vars[1], 7) << c.name;  // the start went on after the item
    EXPECT_EQ(h.Flows.Busy.n, 0) << c.name;
    for (const cFlow& f : h.Flows.Flows) EXPECT_EQ(f.bRunning, 0) << c.name;
    w.world.Step(1);
    EXPECT_EQ(h.Flows.Flows.size(), c.flowsAfter) << c.name;
    EXPECT_EQ(h.Def.flows.size(), c.flowsAfter) << c.name;
    EXPECT_EQ(h.Vars[2], 0) << c.name;
    w.world.Step(2);
    EXPECT_EQ(h.Vars[2], 2) << c.name;  // the item's flow runs at every sub-step from frame 2
  }
}

// An item whose list starts with arrangements of its status operation (both bounds of a random
// operand raised by 5): the item's own list keeps each raise, so every take adds to the last.
TEST(ItemFlowsWorldTest, AnItemTakenAgainSeesItsArrangementsAgain) {
  EngineWorld w({"..........", "H.........", "##########"});
  w.world.Build();
  std::vector<std::int32_t> toStageVar1(18, 0);
  toStageVar1[0] = 1;  // a variable
  toStageVar1[1] = 1;  // of the stage
  toStageVar1[2] = 1;
  toStageVar1[6] = 1;  // "=" a random number between parameters 8 and 9
  cEdItem item;
  item.commands.push_back(ItemCommand(23, {kCmdStatusOp, 0, 1, 9, 5}));  // a constant 5 added
  item.commands.push_back(ItemCommand(23, {kCmdStatusOp, 1, 1, 9, 5}));
  item.commands.push_back(ItemCommand(7, toStageVar1));
  cVector<cEdItem>& palette = w.world.Scene().Stage.PalItems;
  palette.assign(1, cEdItem());
  palette.push_back(item);
  cEdCommand take = Worker(kCmdTakeItem, {1, 1});
  for (int times = 1; times <= 3; ++times) {
    CmdGetItem(w.world.Hero(), take);
    EXPECT_EQ(w.world.Scene().StageVars[1], 5 * times) << times;
    EXPECT_EQ(palette[1].commands[2].params[8], 5 * times) << times;
  }
  EXPECT_TRUE(w.world.Hero().ItemArrange.empty());
}

}  // namespace
