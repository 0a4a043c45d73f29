// The draw effects' timing, the death display, the gauges and the small display objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/database.h"
#include "support/bad_index_log.h"
#include "support/chara_effects_fixture.h"
#include "support/world_fixture.h"
#include "world/chara_draw.h"
#include "world/effect_obj.h"
#include "world/effect_tables.h"
#include "world/picture_obj.h"

namespace {

using worldtest::WorldFixture;

class DrawTimingTest : public testing::Test {
 protected:
  void SetUp() override {
    effects_.Set(1, 1, {1, 0, 30});   // burst: 7 frames
    effects_.Set(2, 6, {10, 2, 2});   // blink every 2 frames for a second
    effects_.Set(3, 11, {10, 32, 32});
    effects_.Build();
    world.emplace(std::vector<std::string>{"..e.", "H...", "####"});
    world->Build();
  }
  void TearDown() override { world.reset(); }
  cChara& Walker() { return *world->Chara(1); }
  worldtest::ScopedCharaEffects effects_{4};
  std::optional<WorldFixture> world;
};

TEST_F(DrawTimingTest, ATransparentCharactersEffectEndsOnTimeAndAFrozenDrawStepsNothing) {
  cChara& c = Walker();
  c.Def.bTransparent = 1;
  c.Effect.Start(1, 0, 0);
  for (int i = 0; i < 3; ++i) DrawCharaPicture(c, nullptr, true);
  EXPECT_EQ(c.Effect.nFrame, 0);
  for (int i = 0; i < 6; ++i) DrawCharaPicture(c, nullptr, false);
  EXPECT_EQ(c.Effect.entry.nKind, 1);
  DrawCharaPicture(c, nullptr, false);
  EXPECT_EQ(c.Effect.entry.nKind, 0);
}

// The handlers stop at kind 16: a kind past them draws the plain picture, as kind 0, which
// neither steps nor ends.
TEST_F(DrawTimingTest, AKindPastTheSixteenHandlersDrawsPlainAndNeverEnds) {
  cChara& c = Walker();
  for (const int kind : {17, 255, -1}) {
    c.Effect.Start(1, 0, 0);
    c.Effect.entry.nKind = kind;
    const double value = c.Effect.entry.dValue;
    for (int i = 0; i < 20; ++i) DrawCharaPicture(c, nullptr, false);
    EXPECT_EQ(c.Effect.entry.nKind, kind);
    EXPECT_EQ(c.Effect.entry.dValue, value) << kind;
  }
}

// A record of no kind (as a kind past the list reads) started by the effect command draws the
// plain picture and never ends, whichever way it is played; its character's death display still
// ends as one without an effect does.
TEST_F(DrawTimingTest, ARecordOfNoKindStartedByTheCommandRunsOnAndNeverEnds) {
  effects_.Set(3, 0, {1, 0, 30});
  effects_.Build();
  cChara& c = Walker();
  for (const int playType : {0, 1, 2}) {
    c.StartCharaEffect(3, playType, 0);
    for (int i = 0; i < 60; ++i) DrawCharaPicture(c, nullptr, false);  // ten times its run time
    EXPECT_EQ(c.Effect.entry.nIndex, 3) << playType;
  }
  EXPECT_EQ(DeathDisplayStep(c, nullptr, false, 60), 1);
}

// A running effect's extra parameters come from its record through the checked list: an effect
// number past the list is reported, and the game ends in order.
TEST_F(DrawTimingTest, AnEffectNumberPastTheListIsReportedWhenItsParametersAreRead) {
  cChara& c = Walker();
  c.Effect.Start(2, 0, 0);  // a blink, which reads its interval every frame
  c.Effect.entry.nIndex = 9;
  testsupport::BadIndexLog log;
  DrawCharaPicture(c, nullptr, false);
  const std::string line = testsupport::BadIndexLog::VectorLine(9, 4, sizeof(cEdCharaEffect));
  const std::vector<std::string> lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
  EXPECT_EQ(log.Closes(), static_cast<int>(lines.size()));
}

// Starting an effect the table does not reach, played either way, is reported as the damaged
// number it is, and the game ends in order.
TEST_F(DrawTimingTest, StartingAnEffectNumberPastTheTableIsReported) {
  cChara& c = Walker();
  for (const int playType : {0, 1}) {
    testsupport::BadIndexLog log;
    c.Effect.Start(9, playType, 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{testsupport::BadIndexLog::VectorLine(9, 4, sizeof(cCharaEffect))})
        << playType;
    EXPECT_EQ(log.Closes(), 1) << playType;
  }
}

TEST_F(DrawTimingTest, ABlinkOfIntervalTwoShowsEveryOtherPairOfFrames) {
  cChara& c = Walker();
  c.Effect.Start(2, 0, 0);
  std::vector<int> shown;
  for (int i = 0; i < 8; ++i) {
    DrawCharaPicture(c, nullptr, false);
    shown.push_back(c.Effect.bBlink);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1}));
}

// A repeated blink starts each cycle as it started the first: hidden for two frames, shown for
// two. Its second's run ends on the frame after its sixtieth, and the toggle that frame turned
// must not carry its count into the next cycle (which would show the picture a frame early).
// Played there and back, the way back blinks the same: it reads the interval from the effect's
// record, not from the reversed copy, where the interval's neighbour (0 here) lies and would
// blink it every frame.
TEST_F(DrawTimingTest, ARepeatedOrThereAndBackBlinkRunsEveryCycleLikeTheFirst) {
  struct Case {
    const char* name;
    int playType, repeat, neighbour;
  };
  const Case cases[] = {{"repeated", 0, 1, 2}, {"there and back", 2, 0, 0}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    effects_.Set(2, 6, {10, 2, t.neighbour});
    effects_.Build();
    cChara& c = Walker();
    c.Effect.Start(2, t.playType, t.repeat);
    std::vector<int> shown;
    int restart = -1;  // the frame (from 1) whose step started the run again
    for (int frame = 1; frame <= 121; ++frame) {
      DrawCharaPicture(c, nullptr, false);
      shown.push_back(c.Effect.bBlink);
      if (restart < 0 && c.Effect.nFrame == 0) restart = frame;
    }
    ASSERT_EQ(restart, 61);
    EXPECT_EQ(std::vector<int>(shown.begin() + 60, shown.begin() + 64), (std::vector<int>{0, 0, 0, 1}));
    const std::vector<int> first(shown.begin(), shown.begin() + 60);
    const std::vector<int> second(shown.begin() + restart, shown.end());
    EXPECT_EQ(second, first);
  }
}

TEST_F(DrawTimingTest, TheDeathDisplayEndsAtOnceForAPlainCharacterAndAfterASecondForTheHero) {
  cChara& c = Walker();
  EXPECT_EQ(DeathDisplayStep(c, nullptr, false, 60), 1);
  c.Effect.Start(1, 0, 0);
  int frames = 1;
  while (DeathDisplayStep(c, nullptr, false, 60) == 0 && frames < 100) ++frames;
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(c.Effect.entry.nKind, 0);
  cPlayer& hero = world->Hero();
  frames = 1;
  while (DeathDisplayStep(hero, nullptr, false, 60) == 0 && frames < 200) ++frames;
  EXPECT_EQ(frames, 61);
  EXPECT_EQ(DeathDisplayStep(hero, nullptr, true, 60), 1);
}

TEST_F(DrawTimingTest, AGaugeShowsItsChangeForTheFirstSixtyOfItsFrames) {
  cChara& c = Walker();
  c.HpGauge.Start(20, 50, 100);
  ASSERT_EQ(c.HpGauge.nFrames, 120);
  for (int i = 0; i < 60; ++i) DrawHpGauge(c, nullptr);
  EXPECT_NEAR(c.HpGauge.dChange, 0, 1e-9);
  DrawHpGauge(c, nullptr);
  EXPECT_EQ(c.HpGauge.dChange, 0);
  for (int i = 0; i < 59; ++i) DrawHpGauge(c, nullptr);
  EXPECT_EQ(c.HpGauge.nFrames, 0);
  c.bDead = 1;
  c.SpGauge.Start(5, 5, 10);
  DrawSpGauge(c, nullptr);
  EXPECT_EQ(c.SpGauge.nFrames, 120);  // nothing for the dead
}

TEST_F(DrawTimingTest, EffectsAndPicturesKeepTheirTime) {
  cEffectObj empty;
  EXPECT_EQ(empty.Draw(nullptr, true), 1);  // no frames: over at its first draw

  cPictureObj once;
  once.Init(1, 100, 100, 32, 32, 0, 0, 100, 2, 0, 0, 0, 0);
  EXPECT_EQ(once.Draw(nullptr, nullptr, false), 0);
  EXPECT_EQ(once.Draw(nullptr, nullptr, false), 1);

  cScenePlay& s = world->Scene();
  cPictureObj fixed;
  fixed.Init(1, s.ScrollX.dPos + 50, s.ScrollY.dPos + 60, 32, 32, 1, 0, 100, 0, 0, 0, 0, 0);
  cPictureObj loose;
  loose.Init(1, s.ScrollX.dPos + 50, s.ScrollY.dPos + 60, 32, 32, 0, 0, 100, 0, 0, 0, 0, 0);
  s.ScrollX.dPos += 16;
  fixed.Draw(nullptr, nullptr, false);
  loose.Draw(nullptr, nullptr, false);
  EXPECT_EQ(fixed.nDrawnX, 50);
  EXPECT_EQ(loose.nDrawnX, 34);
  EXPECT_EQ(fixed.nDrawnY, 60);
}

}  // namespace
