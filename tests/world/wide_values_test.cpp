// Values the records keep across their whole width, each driven at the ends of its range through
// the places play uses it: a character's size, its stopping ease, a shot's counts and formation
// and trajectory parameters, the stage's hit level and shot-test count. Run under the signed
// overflow checker, a use that wraps aborts the test.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "data/common_palette.h"
#include "support/world_fixture.h"
#include "world/volley.h"

namespace {

using worldtest::WorldFixture;

constexpr std::int16_t kShortEnds[] = {INT16_MIN, -1, 0, 1, INT16_MAX};

// A hero and a walker that meet on the first frames, so both sizes reach the hit and effect
// passes as well as the set-up and the steps.
WorldFixture MeetingPair() { return WorldFixture({"..........", "..........", "...He.....", "##########"}, 1); }

TEST(WideValuesTest, EverySizeFromTheSmallestToTheLargestSetsUpHitsAndSummons) {
  for (const int giant : {0, 1, 2, 127, 128, 255}) {
    SCOPED_TRACE(testing::Message() << "size " << giant);
    WorldFixture world = MeetingPair();
    cEdChara hero = worldtest::HeroTemplate();
    hero.nGiant = static_cast<std::uint8_t>(giant);
    cEdChara walker = worldtest::WalkerTemplate();
    walker.nGiant = static_cast<std::uint8_t>(giant);
    walker.nHitEffect = 1;
    world.charas['H'] = hero;
    world.charas['e'] = walker;
    world.Build();
    world.Step(5);
    const int expected = giant == 0 ? 1 : static_cast<std::int8_t>(giant);
    // The size as a status, on the hero (a walker of the largest sizes leaves this small stage):
    // set to each end and back.
    cPlayer& h = world.Hero();
    EXPECT_EQ(h.StatusFlag(5), expected);
    for (const int to : {1, 127, 255, giant}) {
      h.SetStatusFlag(5, to);
      world.Step(1);
    }
    EXPECT_EQ(h.StatusFlag(5), static_cast<std::int8_t>(giant));
    (void)world.Hero().LightRadius();

    // A summon lays its point out at the summoned character's own size.
    const cVector<cEdChara> saved = CommonPalette.Charas;
    CommonPalette.Charas = cVector<cEdChara>{cEdChara{}, walker};
    cEdShot rec;
    rec.nCount = 1;
    rec.nSummonPalette = 0;
    rec.nSummonIndex = 1;
    std::vector<ShotSpawn> points;
    VolleyCommand command;
    command.kind = kMakeChara;
    command.record = &points;
    SummonChara(world.Hero(), command, rec);
    CommonPalette.Charas = saved;
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].w, 32 * giant);
  }
}

TEST(WideValuesTest, EveryStoppingEaseSetsUpStepsAndChangesAsAStatus) {
  for (const int ease : {0, 1, 32767, 32768, 65535}) {
    SCOPED_TRACE(testing::Message() << "ease " << ease);
    WorldFixture world({"..........", "..........", "H......e..", "##########"}, 3);
    cEdChara hero = worldtest::HeroTemplate();
    hero.nStopEase = static_cast<std::uint16_t>(ease);
    cEdChara walker = worldtest::WalkerTemplate();
    walker.nStopEase = static_cast<std::uint16_t>(ease);
    world.charas['H'] = hero;
    world.charas['e'] = walker;
    world.Build();
    world.Step(5);
    if (cChara* w = world.Chara(1)) {
      w->Def.nStopEase = static_cast<std::uint16_t>(65535 - ease);
      w->StatusChanged(kStatusStopEase);
      world.Step(3);
    }
  }
}

// Every formation with the most shots a row and volleys, each formation parameter at the ends
// of its 16-bit field, laid out without making objects.
TEST(WideValuesTest, EveryFormationLaysOutItsMostShotsWithParametersAtTheEnds) {
  WorldFixture world({"..........", "..........", "H.......e.", "##########"}, 1);
  world.Build();
  cChara& walker = *world.Chara(1);
  walker.UpdateScreenRect();
  std::vector<ShotSpawn> points;
  VolleyCommand command;
  command.record = &points;
  cEdShot rec;
  rec.nScale = 1;
  rec.nSpeed = 50;
  rec.nFormTarget = 1;
  for (int formation = 0; formation < 6; ++formation) {
    for (const int count : {1, 255}) {
      for (const std::int16_t p : kShortEnds) {
        SCOPED_TRACE(testing::Message() << "formation " << formation << ", " << count << " a row, parameters "
                                        << p);
        rec.nFormation = static_cast<std::uint8_t>(formation);
        rec.nCount = static_cast<std::uint8_t>(count);
        rec.nVolleys = 255;
        rec.nAngleStep = 7200;
        rec.nSpeedStep = 200;
        // Thunder makes a train per parameter 2: its most, beside the other two at the end.
        for (std::int16_t& q : rec.nFormParam) q = p;
        if (formation == 3 && p > 50) rec.nFormParam[1] = 50;
        points.clear();
        FireShots(walker, command, rec);
      }
    }
  }
}

// Every trajectory with its parameters at the ends of their field flies a few frames.
TEST(WideValuesTest, EveryTrajectoryFliesWithItsParametersAtTheEnds) {
  for (int trajectory = 0; trajectory <= 10; ++trajectory) {
    for (const std::int16_t p : kShortEnds) {
      SCOPED_TRACE(testing::Message() << "trajectory " << trajectory << ", parameters " << p);
      WorldFixture world({"..........", "..........", "H.......e.", "##########"}, 1);
      world.Build();
      cChara& walker = *world.Chara(1);
      walker.UpdateScreenRect();
      walker.nTarget = 0;
      cEdShot rec;
      rec.nScale = 1;
      rec.nCount = 3;
      rec.nVolleys = 2;
      rec.nSpeed = 200;
      rec.nSpeedStep = 200;
      rec.nAccel = 200;
      rec.nTrajectory = static_cast<std::uint8_t>(trajectory);
      for (std::int16_t& q : rec.nTrajParam) q = p;
      VolleyCommand command;
      FireShots(walker, command, rec);
      world.Step(6);
    }
  }
}

// The hit level and the shot-test count at their largest: the sub-steps are held to their most,
// and the schedule of shot tests lands on every one.
TEST(WideValuesTest, TheLargestHitLevelAndShotTestCountPlay) {
  for (const std::int32_t level : {1, 19, 20, INT_MAX}) {
    for (const std::int32_t tests : {0, 1, INT_MAX}) {
      SCOPED_TRACE(testing::Message() << "hit level " << level << ", shot tests " << tests);
      WorldFixture world({"..........", "..........", "...He.....", "##########"}, level);
      world.stage.nShotTestLevel = tests;
      world.Build();
      cEdShot rec;
      rec.nScale = 1;
      rec.nCount = 1;
      rec.nSpeed = 50;
      rec.nDirection = 2;
      VolleyCommand command;
      FireShots(*world.Chara(1), command, rec);
      world.Step(3);
      EXPECT_GE(world.Scene().Units.subSteps, 1);
    }
  }
}

}  // namespace
