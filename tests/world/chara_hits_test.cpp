// Characters of different groups touching and hurting each other.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/world_fixture.h"

namespace {

using worldtest::WorldFixture;

// The hero (number 0) and a walker (1) standing on a floor with overlapping bodies; a second
// walker of the walker's group (2) overlaps the first.
class CharaHitsTest : public testing::Test {
 protected:
  explicit CharaHitsTest(int hitLevel = 1) : world({"He.e......", "##########"}, hitLevel) {}
  void Build() {
    world.Build();
    Overlap(1, world.Hero().x + 6);
    Overlap(2, world.Hero().x + 8);
  }
  void Overlap(int number, double x) {
    if (cChara* c = world.Chara(number)) {
      c->x = x;
      c->OnMovedX();
    }
  }
  int Hp(int number) {
    if (number == 0) return world.Hero().nHp;
    return world.Chara(number) != nullptr ? world.Chara(number)->nHp : -1;
  }
  WorldFixture world;
};

TEST_F(CharaHitsTest, GroupsTouchOnlyOtherGroupsAndHurtOncePerMemoryWindow) {
  world.charas['H'].nPower = 1;
  world.charas['e'].nPower = 2;
  world.stage.nHeroSameAttackerTime = 30;
  world.stage.nCharaSameAttackerTime = 30;
  Build();
  world.Step(1);
  EXPECT_EQ(Hp(0), 10 - 2 - 2);  // both walkers hit the hero
  EXPECT_EQ(Hp(1), 9);
  EXPECT_EQ(Hp(2), 9);
  EXPECT_EQ(world.flows.Count(1, 4), 1);  // the two walkers of one group never touch
  EXPECT_EQ(world.flows.Count(0, 4), 2);
  EXPECT_EQ(world.sounds.Count(kSoundHurt), 2);
  world.Step(29);
  EXPECT_EQ(Hp(0), 6);
  EXPECT_EQ(Hp(1), 9);
  world.Step(1);  // the memory of frame 1 has run out
  EXPECT_EQ(Hp(0), 2);
  EXPECT_EQ(Hp(1), 8);
}

// A walker waiting out of view, not taking part in the sub-step, still touches and is hurt by
// body hits, unless the stage keeps hits to the screen.
TEST_F(CharaHitsTest, AWalkerWaitingOutOfViewIsTouchedUnlessHitsKeepToTheScreen) {
  world.charas['H'].nPower = 1;
  for (const int onScreenOnly : {0, 1}) {
    world.stage.bOnScreenHitsOnly = onScreenOnly;
    Build();
    cChara& walker = *world.Chara(1);
    walker.bOnScreen = 0;
    walker.bTakesPart = 0;
    world.Scene().CheckGroupHits();
    EXPECT_EQ(Hp(1), onScreenOnly != 0 ? 10 : 9) << onScreenOnly;
    EXPECT_EQ(world.flows.Count(1, 4), onScreenOnly != 0 ? 0 : 1) << onScreenOnly << ": trigger 4, touched";
    world.flows.triggers.clear();
  }
}

TEST_F(CharaHitsTest, PowerBelowDefenceHurtsNothingButStillCountsAsDamage) {
  world.charas['H'].nDefence = 50;
  world.charas['e'].nPower = 30;
  world.charas['e'].nImpact = 5;
  world.rows[0][3] = '.';
  Build();
  world.Step(1);
  EXPECT_EQ(Hp(0), 10);
  EXPECT_EQ(world.flows.Count(0, 1), 1);  // damaged
  EXPECT_EQ(world.flows.Count(0, 2), 1);  // impact
  EXPECT_EQ(world.Hero().bKnockBack, 1);
}

TEST_F(CharaHitsTest, NegativePowerHeals) {
  world.charas['e'].nPower = -10;
  world.rows[0][3] = '.';
  Build();
  world.Hero().nHp = 4;
  world.Step(1);
  EXPECT_EQ(Hp(0), 10);  // limited by the maximum
}

TEST_F(CharaHitsTest, ADefeatedWalkerLeavesItsTargetsAndLists) {
  world.charas['H'].nPower = 20;
  world.rows[0][3] = '.';
  Build();
  EXPECT_EQ(world.Chara(1)->nTarget, 0);
  EXPECT_TRUE(world.Hero().TargetedBy.Contains(1));
  world.Step(1);
  EXPECT_EQ(world.Chara(1)->bDead, 1);
  EXPECT_FALSE(world.Hero().TargetedBy.Contains(1));
  EXPECT_EQ(world.sounds.Count(kSoundCharaDown), 1);
  EXPECT_EQ(world.Scene().CheckHeroHp(), 0);
  EXPECT_EQ(world.Chara(1), nullptr);
  EXPECT_TRUE(world.Scene().CharaGroups[1].empty());
}

TEST_F(CharaHitsTest, ADefeatWhoseDeathFlowClearsTheStageIsTheClearAtOnce) {
  // The walker and the hero fell each other in one touch; the walker's pair is settled first,
  // and its death flow asks for the clear, as the stage-clear command does.
  world.charas['H'].nPower = 20;
  world.charas['H'].nGroup = 2;
  world.charas['e'].nPower = 20;
  world.rows[0][3] = '.';
  Build();
  world.flows.scripts[1] = [this](cCharaBase&, int dyingOnly) {
    if (dyingOnly != 0) world.Scene().nStageEnd = 1;
    return 0;
  };
  EXPECT_EQ(world.Step(1), 1);
  EXPECT_EQ(world.Scene().m_nState, kPlayClear);
  EXPECT_EQ(world.Hero().bDead, 0);     // the walker's blow no longer counts
  EXPECT_EQ(world.Chara(1)->bDead, 0);  // the clearing defeat keeps the walker as it was
  EXPECT_EQ(world.flows.Count(1, 3), 1);
}

// With the keep switch on, a walker whose HP a flow set to 0 is defeated at the next check,
// once: another character's flow that acts on others every frame (the kill flag) must not
// give its score or play its sound again while it stays for its death display.
TEST(KeptDefeatTest, AKeptCharacterIsDefeatedOnceHoweverOftenTheHpIsChecked) {
  WorldFixture world({"H...e.e...", "##########"});
  world.charas['e'].nScore = 5;
  SystemData.bDefeatSound = 1;
  world.flows.scripts[2] = [&world](cCharaBase&, int) {
    world.Scene().nKillFlag = 1;
    return 0;
  };
  world.Build();
  cChara* kept = world.Chara(1);
  ASSERT_NE(kept, nullptr);
  kept->nHp = 0;
  world.Step(10);
  ASSERT_EQ(world.Chara(1), kept);
  EXPECT_EQ(kept->bDead, 1);
  EXPECT_EQ(world.sounds.Count(kSoundCharaDown), 1);
  EXPECT_EQ(world.Scene().nScore, 5);
}

class HitTimesTest : public CharaHitsTest {
 protected:
  HitTimesTest() : CharaHitsTest(2) {}
};

TEST_F(HitTimesTest, PlayerAndComputerTimesFrameByFrameAtTwoSubSteps) {
  world.charas['H'].nPower = 1;
  world.charas['e'].nPower = 1;
  world.rows[0][3] = '.';
  world.stage.nHeroSameAttackerTime = 3;
  world.stage.nHeroInvincibleTime = 2;
  world.stage.nCharaSameAttackerTime = 4;
  world.stage.nCharaInvincibleTime = 1;
  Build();
  // Frame by frame: hero HP, walker HP, hero invincible, walker invincible (after the frame).
  struct Row {
    int heroHp, walkerHp, heroInv, walkerInv;
  };
  const Row rows[] = {
      {9, 9, 3, 1}, {9, 9, 1, 0}, {9, 9, 0, 0}, {8, 9, 3, 0}, {8, 8, 1, 1},
      {8, 8, 0, 0}, {7, 8, 3, 0}, {7, 8, 1, 0}, {7, 7, 0, 1}, {6, 7, 3, 0},
  };
  int frame = 0;
  for (const Row& r : rows) {
    ++frame;
    world.Step(1);
    EXPECT_EQ(Hp(0), r.heroHp) << "frame " << frame;
    EXPECT_EQ(Hp(1), r.walkerHp) << "frame " << frame;
    EXPECT_EQ(world.Hero().nInvincible, r.heroInv) << "frame " << frame;
    EXPECT_EQ(world.Chara(1)->nInvincible, r.walkerInv) << "frame " << frame;
  }
}

// The hero's hit points after some frames beside a walker of power 1, at two sub-steps a frame,
// with the stage's hero times (frames) given.
int HeroHpAfterFrames(std::int32_t invincible, std::int32_t memory, int frames) {
  WorldFixture world({"He........", "##########"}, 2);
  world.charas['e'].nPower = 1;
  world.stage.nHeroInvincibleTime = invincible;
  world.stage.nHeroSameAttackerTime = memory;
  world.Build();
  cChara& walker = *world.Chara(1);
  walker.x = world.Hero().x + 6;
  walker.OnMovedX();
  world.Step(frames);
  return world.Hero().nHp;
}

// A stage's times are frames and run in sub-steps: times whose sub-steps pass the range play as
// its end (the longest time, or below it none), never wrapped to the other side of it.
TEST(HitTimesRangeTest, TimesWhoseSubStepsPassTheRangePlayAsItsEnd) {
  const struct {
    std::int32_t invincible, memory;
    std::int32_t sameInvincible, sameMemory;  // times within the range that play the same
  } cases[] = {
      {1500000000, 0, 1000, 0},
      {INT32_MAX, 0, 1000, 0},
      {0, 1500000000, 0, 1000},
      {-1500000000, 0, 0, 0},
      {0, -1500000000, 0, 0},
      {INT32_MIN, INT32_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    const int expected = HeroHpAfterFrames(c.sameInvincible, c.sameMemory, 12);
    EXPECT_EQ(HeroHpAfterFrames(c.invincible, c.memory, 12), expected) << c.invincible << " " << c.memory;
  }
  // The times within the range do differ, so the comparison above tells the ends apart.
  EXPECT_NE(HeroHpAfterFrames(1000, 0, 12), HeroHpAfterFrames(0, 0, 12));
  EXPECT_NE(HeroHpAfterFrames(0, 1000, 12), HeroHpAfterFrames(0, 0, 12));
}

}  // namespace
