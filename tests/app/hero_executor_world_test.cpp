// Commands run by a stage character that place or tie their display to the hero rather than to
// the character itself: on a real stage, where the two are different objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/command_tables.h"
#include "data/database.h"
#include "flow/effect_command.h"
#include "flow/message_command.h"
#include "support/engine_world.h"
#include "world/chara.h"
#include "world/message_obj.h"
#include "world/player.h"

namespace {

using testsupport::EngineWorld;
using testsupport::Worker;

// The hero at the left, the walker four blocks to its right and a row lower on its ledge.
const std::vector<std::string> kRows = {"..........", "H.........", "####e.....", "##########"};

TEST(HeroExecutorWorldTest, AMessageFollowsTheCharacterThatShowsItOrTheHeroByItsPositionMode) {
  EngineWorld w(kRows);
  w.world.Build();
  cChara& walker = *w.world.Chara(1);
  const int hero = w.world.Hero().nNumber;
  ASSERT_NE(hero, walker.nNumber);
  const struct {
    int mode;
    int follows;
  } cases[] = {{0, -1},   {1, walker.nNumber}, {2, walker.nNumber}, {3, walker.nNumber}, {4, hero},
               {5, hero}, {6, hero},           {7, -1},             {8, -1}};
  for (const auto& c : cases) {
    std::vector<std::int32_t> params(18, 0);
    params[0] = c.mode;
    params[6] = 1;  // until the stage ends
    cEdCommand message = Worker(kCmdMessage, params);
    message.strText = "a";
    CmdMessage(walker, message);
    ASSERT_FALSE(w.world.Scene().MessageList.empty());
    EXPECT_EQ(w.world.Scene().MessageList.back().nOwner, c.follows) << c.mode;
  }
}

TEST(HeroExecutorWorldTest, AnEffectCentredOnTheCharacterOrOnTheHero) {
  EngineWorld w(kRows);
  w.world.Build();
  w.world.Step(2);
  const cVector<cEdEffect> saved = Database.Effects;
  cEdEffect burst;
  burst.nCellWidth = 64;
  burst.nCellHeight = 48;
  Database.Effects = {cEdEffect{}, burst};
  cChara& walker = *w.world.Chara(1);
  cScenePlay& s = w.world.Scene();
  const auto centreOf = [&s](cCharaBase& who, double& x, double& y) {
    const FlowScreenRect r = who.ScreenRect();
    x = r.left + (r.width >> 1) + s.ScrollX.dPos;
    y = r.top + (r.height >> 1) + s.ScrollY.dPos;
  };
  struct Case {
    int mode;
    cCharaBase* on;
  };
  const Case cases[] = {{1, &walker}, {2, &w.world.Hero()}};
  for (const Case& c : cases) {
    cEdCommand effect = Worker(kCmdRunEffect, {1, c.mode, 0, 0, 5, -3, 100, 0});
    CmdEffect(walker, effect);
    ASSERT_FALSE(s.EffectList.empty());
    double x = 0, y = 0;
    centreOf(*c.on, x, y);
    EXPECT_EQ(s.EffectList.back().x, x - 32 + 5) << c.mode;
    EXPECT_EQ(s.EffectList.back().y, y - 24 - 3) << c.mode;
  }
  EXPECT_NE(s.EffectList.front().x, s.EffectList.back().x);
  Database.Effects = saved;
}

}  // namespace
