// A stage character's sub-steps, side codes and screen activity.
#include <gtest/gtest.h>

#include <vector>

#include "support/bad_index_log.h"
#include "support/world_fixture.h"
#include "world/chara.h"

namespace {

using worldtest::WorldFixture;

// A 40-block-wide stage: the view covers its first 20 columns.
class CharaStepTest : public testing::Test {
 protected:
  CharaStepTest() : world(Rows()) { world.Build(); }
  static std::vector<std::string> Rows() {
    std::vector<std::string> rows(6, std::string(40, '.'));
    rows[0][0] = 'H';
    rows[2][3] = 'e';
    rows[2][35] = 'e';
    rows[5] = std::string(40, '#');
    return rows;
  }
  cChara& Near() { return *world.Chara(1); }
  cChara& Far() { return *world.Chara(2); }
  // The near walker with its feet on the floor below it, or on nothing.
  cChara& NearStanding(bool standing) {
    cChara& c = Near();
    c.nFootCell = standing ? world.Scene().CellIndex(13, 15) : -1;
    return c;
  }
  WorldFixture world;
};

TEST_F(CharaStepTest, SideCodesOfTheSteps) {
  cChara& c = Near();
  c.x = 2;
  c.vx = -5;
  c.dImpX = 0;
  c.ax = 0;
  c.OnMovedX();
  EXPECT_EQ(c.StepX(), 4);  // walked off the map's left edge
  // A walker below the stage area falls out; a flyer there is only in the margin.
  c.y = world.Scene().ScrollY.nAreaEnd + 4;
  c.vy = 1;
  EXPECT_EQ(c.StepY(), 7);
  c.SetFlightKind(2);
  c.y = world.Scene().ScrollY.nAreaEnd + 4;
  c.vy = 1;
  c.ay = 0;
  EXPECT_EQ(c.StepY(), 5);
  c.y = world.Scene().ScrollY.nMapPixels - c.nHeight;
  EXPECT_EQ(c.StepY(), 8);  // a flyer at the map bottom leaves
}

// A step clamps the moved box to the map, then once more as any move does. The second clamp
// changes nothing, except for a giant longer than the map, which the first clamp pushes past
// the far end back to before the near one and the second back to the near edge.
TEST_F(CharaStepTest, AGiantLongerThanTheMapIsClampedTwiceByAStep) {
  cChara& c = Near();
  c.vx = c.vy = c.ax = c.ay = c.dImpX = c.dImpY = 0;
  c.SetScale(200, 1);
  const cScenePlay& s = world.Scene();
  ASSERT_GT(c.nWidth, s.ScrollX.nMapPixels);
  ASSERT_GT(c.nHeight, s.ScrollY.nMapPixels);
  c.x = c.y = 10;
  c.StepX();
  c.StepY();
  EXPECT_EQ(c.x, 0);
  EXPECT_EQ(c.right, c.nWidth - 1);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.bottom, c.nHeight - 1);
  // Started before the near edge, it ends before it.
  c.x = c.y = -10;
  c.StepX();
  c.StepY();
  EXPECT_EQ(c.x, s.ScrollX.nMapPixels - c.nWidth);
  EXPECT_EQ(c.y, s.ScrollY.nMapPixels - c.nHeight);
}

TEST_F(CharaStepTest, OffScreenCharactersWaitUntilSeen) {
  world.flows.scripts[2] = [](cCharaBase& c, int) {
    c.vx = -1;
    return 0;
  };
  const double start = Far().x;
  world.Step(30);
  EXPECT_EQ(Far().x, start);
  EXPECT_EQ(Far().bActivated, 0);
  // Once seen it keeps acting while it falls, and with stay-active everywhere.
  Far().bActivated = 1;
  Far().bFalling = 1;
  world.Step(1);
  EXPECT_LT(Far().x, start);
  Far().bFalling = 0;
  const double x = Far().x;
  world.Step(3);
  EXPECT_EQ(Far().x, x);
  Far().Def.bStayActive = 1;
  Far().bInJump = 1;  // mid-jump: takes part although unseen
  world.Step(1);
  EXPECT_EQ(Far().bIgnoreX, 1);
  Far().bInJump = 0;
  world.Step(3);
  EXPECT_LT(Far().x, x - 3);
}

TEST_F(CharaStepTest, AnActivationSwitchWakesCharactersOffScreen) {
  // The near character, on screen, sets switch 5; the far one shares it and acts unseen.
  for (cChara* c : {&Near(), &Far()}) {
    c->Def.bActivation = 1;
    c->Def.nActivationSwitch = 5;
  }
  world.flows.scripts[2] = [](cCharaBase& c, int) {
    c.vx = -1;
    return 0;
  };
  const double start = Far().x;
  world.Step(3);
  EXPECT_EQ(world.Scene().ActiveFlags[5], 1);
  EXPECT_LT(Far().x, start);
  EXPECT_EQ(Far().bActive, 0);
  EXPECT_EQ(Far().bActivated, 1);
}

// The switch indexes the checked vector of 60 as it stands: a number past it is reported with
// the number, whether the character on screen sets it or the one off screen reads it, and a
// switch set through it lands on switch 0.
TEST_F(CharaStepTest, AnActivationSwitchPastTheSixtyIsReportedWhetherSetOrRead) {
  const struct {
    int number;  // 1 on screen (sets and reads), 2 off screen (only reads)
    std::uint16_t sw;
  } cases[] = {{1, 60}, {1, 65535}, {2, 61}};
  for (const auto& c : cases) {
    for (cChara* other : {&Near(), &Far()}) other->Def.bActivation = 0;
    cChara& chara = *world.Chara(c.number);
    chara.Def.bActivation = 1;
    chara.Def.nActivationSwitch = c.sw;
    testsupport::BadIndexLog log;
    world.Step(1);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty()) << c.sw;
    for (const std::string& line : lines) EXPECT_EQ(line, testsupport::BadIndexLog::VectorLine(c.sw, 60, 1)) << c.sw;
    EXPECT_EQ(log.Closes(), static_cast<int>(lines.size())) << c.sw;
    EXPECT_EQ(world.Scene().ActiveFlags[0], c.number == 1 ? 1 : 0) << c.sw;
  }
}

TEST_F(CharaStepTest, DyingOnlyStepAndTheKillRequest) {
  int dyingSteps = 0;
  world.flows.scripts[1] = [&dyingSteps](cCharaBase& c, int dyingOnly) {
    if (dyingOnly != 0) ++dyingSteps;
    return c.bKillRequest;
  };
  cChara& c = Near();
  c.nHp = 0;
  EXPECT_EQ(world.Scene().CheckHeroHp(), 0);
  EXPECT_EQ(dyingSteps, 1);
  EXPECT_EQ(world.flows.Count(1, 3), 1);
  EXPECT_EQ(world.Chara(1), nullptr);  // removed at once with the keep switch off
}

// A stage character's jump: from the ground it leaves at the command's speed with its sound;
// in the air the command waits and it ends once the character stands again. One that cannot
// leave the ground (falling) gives up after two frames of sub-steps; under the old rule a
// character standing again jumps again.
TEST_F(CharaStepTest, AStageCharactersJumpLeavesOnceAndEndsWhereItStandsAgain) {
  const int b = world.Scene().Units.subSteps;
  struct Case {
    const char* name;
    bool standing, falling, started, legacy;
    int runCount;
    bool jumps;
    int framesLeft;
  };
  const Case cases[] = {
      {"from the ground", true, false, false, false, 0, true, 1},
      {"in the air, started", false, false, true, false, 3, false, 1},
      {"standing again", true, false, true, false, 3, false, 0},
      {"falling, early", false, true, false, false, 2 * b - 1, false, 1},
      {"falling, two frames on", false, true, false, false, 2 * b, false, 0},
      {"standing again, old rule", true, false, true, true, 3, true, 1},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    cChara& c = NearStanding(t.standing);
    ASSERT_EQ(c.StandsOnSomething(), t.standing);
    c.bFalling = t.falling ? 1 : 0;
    c.bJumpLock = 0;
    c.vy = 0;
    SystemData.bLegacy749 = t.legacy ? 1 : 0;
    JumpCommandState jump;
    jump.bStarted = t.started ? 1 : 0;
    jump.nRunCount = t.runCount;
    jump.dJumpSpeed = -7;
    jump.nSound = 5;
    world.sounds.userSounds.clear();
    c.JumpStep(jump);
    EXPECT_EQ(c.vy, t.jumps ? -7 : 0);
    EXPECT_EQ(world.sounds.userSounds, t.jumps ? std::vector<int>{5} : std::vector<int>{});
    EXPECT_EQ(jump.nFramesLeft, t.framesLeft);
    c.bFalling = 0;
    c.bInJump = c.bAscending = 0;
  }
  SystemData.bLegacy749 = 0;
}

}  // namespace
