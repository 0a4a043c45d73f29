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

cEdCommand TakeStageItem(int index) { return NoWait(Worker(kCmdTakeItem, {1, index})); }

// The hero's stage-start flows take the item, directly or through a flow that another starts;
// the flow list grows while those starts are under way, and must not move under them. (Under
// the address sanitizer the old order of things was a use after free.)
TEST(ItemFlowsWorldTest, AStageStartFlowThatTakesAnAbilityItemGivesTheHeroItsFlowsAfterItsStart) {
  struct Case {
    const char* name;
    std::vector<cEdFlow> flows;
  };
  cEdFlow started = FlowOf(kTriggerStageStart, {TakeStageItem(1)});
  started.nFlowId = 1;
  const Case cases[] = {
      {"taken by the stage-start flow", {FlowOf(kTriggerStageStart, {TakeStageItem(1), NoWait(Code("my.v1 = 7"))})}},
      {"taken by a flow that the flow operation starts",
       {FlowOf(kTriggerStageStart, {NoWait(Worker(kCmdFlowOperation, {0, 2, 1})), NoWait(Code("my.v1 = 7"))}),
        started}},
  };
  for (const Case& c : cases) {
    EngineWorld w({"..........", "H.........", "##########"});
    cEdChara hero = worldtest::HeroTemplate();
    for (const cEdFlow& f : c.flows) hero.flows.push_back(f);
    w.world.charas['H'] = hero;
    w.world.stage.PalItems.assign(1, cEdItem());
    w.world.stage.PalItems.push_back(AbilityItem());
    w.world.Build();
    cPlayer& h = w.world.Hero();
    ASSERT_EQ(h.Flows.Flows.size(), c.flows.size() + 1) << c.name;
    EXPECT_EQ(h.Def.flows.size(), c.flows.size() + 1) << c.name;
    EXPECT_EQ(h.Vars[1], 7) << c.name;  // the start went on after the item
    EXPECT_EQ(h.Flows.Busy.n, 0) << c.name;
    for (const cFlow& f : h.Flows.Flows) EXPECT_EQ(f.bRunning, 0) << c.name;
    w.world.Step(2);
    EXPECT_EQ(h.Vars[2], 2) << c.name;  // the item's flow runs at every sub-step
  }
}

}  // namespace
