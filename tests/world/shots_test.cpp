// Shots: their trajectories, range and lifetime, terrain, hits on characters and on each other.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/database.h"
#include "data/ed_block.h"
#include "data/ed_condition.h"
#include "data/system_data.h"
#include "support/world_fixture.h"
#include "world/shot_obj.h"

namespace {

using worldtest::WorldFixture;

// A 20 x 10 part of a sword type, shown for `duration` tenths of a second.
cEdSwordPart SwordPart(int duration) {
  cEdSwordPart part;
  part.nRectWidth = 20;
  part.nRectHeight = 10;
  part.nDuration = duration;
  return part;
}

// The hero on the left, a walker (1) further right, an open field above a floor.
class ShotsTest : public testing::Test {
 protected:
  ShotsTest() : world({"..........", "..........", "H.......e.", "##########"}, 2) {
    world.stage.nCharaShotHitBox[0] = world.stage.nCharaShotHitBox[1] = 16;
    world.stage.nHeroShotHitBox[0] = world.stage.nHeroShotHitBox[1] = 16;
    rec.bTakeGroup = 0;
    rec.nGroup = 5;
    rec.bThroughBlocks = 1;
  }
  double B() { return world.Scene().Units.dSubSteps; }
  cShotObj& Fire(cCharaBase& shooter, double x, double y, double vx, double vy) {
    ShotSpawn p;
    p.x = static_cast<int>(x);
    p.y = static_cast<int>(y);
    p.vx = vx;
    p.vy = vy;
    p.speed = std::hypot(vx, vy);
    p.range = range;
    cShotObj shot;
    shot.Init(world.Scene().nShotNumber++, shooter, kMakeShot, rec, p);
    return AddShotObj(world.Scene(), shot);
  }
  cChara& Walker() { return *world.Chara(1); }
  // Every cell a block that is there only while a status condition holds (never, unless the
  // flows say so); the condition's value names its cell, so the asks show the cells walked.
  void EveryCellAConditionalBlock() {
    cScenePlay& s = world.Scene();
    for (int r = 0; r < s.ScrollY.nStride; ++r) {
      for (int c = 0; c < s.ScrollX.nStride; ++c) {
        cEdCondition condition;
        condition.nKind = kCondStatus;
        condition.nValue = s.CellIndex(c, r);
        cEdBlock block;
        block.nHitKind = 1;
        block.conditions.push_back(condition);
        s.BlockMap.Put(s.CellIndex(c, r), block);
      }
    }
  }
  // The shot's hit box laid exactly over the character's box against shots.
  static void Cover(cShotObj& shot, const cCharaBase& c) {
    shot.Box.left = c.Attack.left;
    shot.Box.top = c.Attack.top;
    shot.Box.right = c.Attack.right;
    shot.Box.bottom = c.Attack.bottom;
  }
  WorldFixture world;
  cEdShot rec;
  int range = 0;
};

TEST_F(ShotsTest, AimAtHeroWithoutDelayAimsFromTheShotsTrueCentreInTheFirstSubStep) {
  world.Build();
  rec.nTrajectory = 1;
  rec.nSpeed = 40;
  cChara& w = Walker();
  cShotObj& shot = Fire(w, w.x - 40, w.y - 64, 0, 0);
  EXPECT_EQ(shot.Update(), 0);
  ASSERT_EQ(shot.bTrajDone, 1);
  cPlayer& hero = world.Hero();
  hero.UpdateScreenRect();
  const double dx = (hero.Rect.left + (hero.Rect.width >> 1)) - (shot.Rect.left + 8);
  const double dy = (hero.Rect.top + (hero.Rect.height >> 1)) - (shot.Rect.top + 8);
  const double speed = 40 * 0.1 / B();
  EXPECT_NEAR(shot.dBaseVx, speed * dx / std::hypot(dx, dy), 1e-9);
  EXPECT_NEAR(shot.dBaseVy, speed * dy / std::hypot(dx, dy), 1e-9);
  EXPECT_LT(shot.dBaseVx, 0);
  EXPECT_GT(shot.dBaseVy, 0);  // the shot starts above the hero's centre
}

// A screen that outruns the shot leaves the interception no answer: the aim still takes the
// solver's course so far, towards the hero, instead of flying on as fired.
TEST_F(ShotsTest, AnAimWhoseInterceptionGivesUpStillTurnsTowardsTheHero) {
  world.Build();
  rec.nTrajectory = 1;
  rec.nSpeed = 40;
  cScrollAxis& scroll = world.Scene().ScrollX;
  scroll.nAutoOn = 1;
  scroll.bAtEdge = 0;
  scroll.dAutoSpeed = 100;
  world.Hero().bFollowScroll = 1;
  cChara& w = Walker();
  cShotObj& shot = Fire(w, w.x - 40, w.y - 64, 0, -1);
  shot.bFollowScroll = 0;
  shot.Update();
  ASSERT_EQ(shot.bTrajDone, 1);
  EXPECT_TRUE(std::isfinite(shot.dBaseVx) && std::isfinite(shot.dBaseVy));
  EXPECT_LT(shot.dBaseVx, 0);  // the hero is to the left
  EXPECT_GT(shot.dBaseVy, 0);  // and below
}

// Ten trajectories: a kind past them flies straight, as kind 0.
TEST_F(ShotsTest, ATrajectoryPastTheTenFliesStraight) {
  world.Build();
  rec.nSpeed = 40;
  cChara& w = Walker();
  for (const int kind : {10, 255}) {
    rec.nTrajectory = static_cast<std::uint8_t>(kind);
    rec.nTrajParam[0] = 0;
    cShotObj& shot = Fire(w, w.x - 40, w.y - 64, -2, 1);
    const double vx = shot.dBaseVx;
    const double vy = shot.dBaseVy;
    for (int i = 0; i < 6; ++i) shot.Update();
    EXPECT_EQ(shot.dBaseVx, vx) << kind;
    EXPECT_EQ(shot.dBaseVy, vy) << kind;
    EXPECT_EQ(shot.bTrajDone, 0) << kind;
  }
}

TEST_F(ShotsTest, OnlyAnAcceleratingHomingShotKeepsItsBaseVelocityAfterHomingStarts) {
  world.Build();
  rec.nTrajectory = 4;
  rec.nSpeed = 20;
  rec.nTrajParam[1] = 999;
  cChara& w = Walker();
  for (const int accelerating : {0, 1}) {
    rec.bAccelerate = static_cast<std::uint8_t>(accelerating);
    rec.nAccel = 10;
    cShotObj& shot = Fire(w, w.x, w.y - 80, 0, -1);
    shot.Update();
    EXPECT_LT(shot.dBaseVx, 0) << accelerating;  // the solver's velocity, towards the hero
    shot.dBaseVx = shot.dBaseVy = 0;
    shot.Update();
    if (accelerating != 0) {
      EXPECT_EQ(shot.dBaseVx, shot.ax);  // it steers by its acceleration only
      EXPECT_LT(shot.ax, 0);
    } else {
      EXPECT_LT(shot.dBaseVx, -0.5);
    }
  }
}

// An accelerating shot that changes course, aimed once or waving, accelerates along its new
// course: its acceleration stays parallel to its base velocity, pointing the same way.
TEST_F(ShotsTest, AnAcceleratingShotThatChangesCourseAcceleratesAlongTheNewOne) {
  world.Build();
  struct Case {
    const char* name;
    int trajectory;
    std::int16_t params[3];
    int steps;
  };
  const Case cases[] = {
      {"aimed at the hero", 1, {0, 0, 0}, 1},
      {"waving, its first step", 8, {6, 30, 45}, 1},
      {"waving, later steps", 8, {6, 30, 45}, 5},
  };
  cChara& w = Walker();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.nTrajectory = static_cast<std::uint8_t>(c.trajectory);
    for (int i = 0; i < 3; ++i) rec.nTrajParam[i] = c.params[i];
    rec.nSpeed = 40;
    rec.bAccelerate = 1;
    rec.nAccel = 10;
    cShotObj& shot = Fire(w, w.x - 40, w.y - 64, -2, 0);
    for (int i = 0; i < c.steps; ++i) shot.Update();
    EXPECT_NE(shot.ay, 0);
    EXPECT_NEAR(shot.ax * shot.dBaseVy - shot.ay * shot.dBaseVx, 0, 1e-12);
    EXPECT_GT(shot.ax * shot.dBaseVx + shot.ay * shot.dBaseVy, 0);
  }
}

TEST_F(ShotsTest, WaveComponentsNeverCrossZeroInOneStep) {
  world.Build();
  rec.nTrajectory = 8;
  rec.nTrajParam[0] = 6;
  rec.nTrajParam[1] = 30;
  rec.nSpeed = 20;
  cChara& w = Walker();
  cShotObj& shot = Fire(w, w.x, w.y - 100, -0.5, 0);
  double lastVx = -1;
  double lastVy = 0;
  for (int i = 0; i < 400; ++i) {
    shot.Update();
    const bool crossedX = (lastVx > 0 && shot.dBaseVx < 0) || (lastVx < 0 && shot.dBaseVx > 0);
    const bool crossedY = (lastVy > 0 && shot.dBaseVy < 0) || (lastVy < 0 && shot.dBaseVy > 0);
    ASSERT_FALSE(crossedX) << "step " << i;
    ASSERT_FALSE(crossedY) << "step " << i;
    lastVx = shot.dBaseVx;
    lastVy = shot.dBaseVy;
  }
}

TEST_F(ShotsTest, ARangeShorterThanAFrameEndsInExactlyBSubStepsAndStopStays) {
  world.Build();
  const int b = world.Scene().Units.subSteps;
  ASSERT_EQ(b, 2);
  rec.bRangeLimited = 1;
  range = 2;  // 32 pixels less the width: 16
  cChara& w = Walker();
  // Faster than the range in a frame: the whole range in b sub-steps at the reduced speed.
  cShotObj& fast = Fire(w, w.x - 100, w.y - 64, -40, 0);
  EXPECT_EQ(fast.nRangeTimer, b);
  EXPECT_NEAR(fast.dBaseVx * b, -16, 1e-9);
  int steps = 0;
  while (fast.Update() == 0 && steps < 100) ++steps;
  EXPECT_EQ(steps, b);  // moved in b sub-steps, removed in the next

  // 8 pixels a frame: the timer counts 4 sub-steps, and all four move.
  const auto covered = [&](cShotObj& shot) {
    const double start = shot.x;
    int moves = 0;
    while (shot.Update() == 0 && moves < 100) {
      shot.MoveX();
      ++moves;
    }
    return start - shot.x;
  };
  cShotObj& slow = Fire(w, w.x - 100, w.y - 64, -8, 0);
  EXPECT_EQ(slow.nRangeTimer, 4);
  EXPECT_NEAR(covered(slow), 16, 1e-9);

  // One that stops stays at the end of its whole range, in play.
  world.Scene().ClearShots();
  rec.nRangeEnd = 1;
  const int number = world.Scene().nShotNumber;
  Fire(w, w.x - 100, w.y - 64, -8, 0);
  const double from = world.Scene().ShotList.back().x;
  world.Step(5);
  ASSERT_EQ(world.Scene().ShotList.size(), 1u);
  const cShotObj& stopping = world.Scene().ShotList.back();
  ASSERT_EQ(stopping.nNumber, number);
  EXPECT_NEAR(from - stopping.x, 16, 1e-9);
  EXPECT_EQ(stopping.vx, 0);
  EXPECT_EQ(stopping.dBaseVx, 0);
}

// A shot whose range ends in a stop stands there for good, whether or not it was accelerating:
// the stop ends the acceleration with the motion.
TEST_F(ShotsTest, AShotStoppedAtTheEndOfItsRangeStandsEvenWhenItAccelerated) {
  world.Build();
  rec.bRangeLimited = 1;
  rec.nRangeEnd = 1;
  range = 2;
  for (const int accel : {0, 999}) {
    rec.bAccelerate = accel != 0 ? 1 : 0;
    rec.nAccel = static_cast<std::int16_t>(accel);
    world.Scene().ClearShots();
    cChara& w = Walker();
    Fire(w, w.x - 100, w.y - 64, -8, 0);
    world.Step(5);
    ASSERT_EQ(world.Scene().ShotList.size(), 1u) << accel;
    const cShotObj& shot = world.Scene().ShotList.back();
    const double stopped = shot.x;
    world.Step(30);
    EXPECT_EQ(shot.x, stopped) << accel;
    EXPECT_EQ(shot.vx, 0) << accel;
    EXPECT_EQ(shot.ax, 0) << accel;
  }
}

TEST_F(ShotsTest, AShotRidesTheAutoScrollOnlyWhenAskedAndNotUnderTheOldRule) {
  world.Build();
  cScrollAxis& axis = world.Scene().ScrollX;
  axis.nAutoOn = 1;
  axis.bAtEdge = 0;
  axis.dAutoSpeed = 0.75;
  const struct {
    int follows, legacy;
    double vx;
  } cases[] = {{1, 0, 0.75}, {0, 0, 0}, {1, 1, 0}};
  for (const auto& c : cases) {
    SystemData.bLegacy214 = c.legacy;
    rec.bFollowScroll = static_cast<std::uint8_t>(c.follows);
    cShotObj& shot = Fire(Walker(), 400, 400, 0, 0);
    shot.Update();
    EXPECT_EQ(shot.vx, c.vx) << c.follows << "/" << c.legacy;
  }
}

TEST_F(ShotsTest, ZeroSpeedKeepsTheBaseVelocityAtZero) {
  world.Build();
  rec.bRangeLimited = 1;
  range = 4;
  cShotObj& shot = Fire(Walker(), 400, 400, 0, 0);
  EXPECT_EQ(shot.dBaseVx, 0);
  EXPECT_EQ(shot.dBaseVy, 0);
  EXPECT_EQ(shot.nRangeTimer, world.Scene().Units.subSteps);
}

TEST_F(ShotsTest, AShotTallerThanTheMapIsClampedTwiceOnEveryVerticalMove) {
  world.Build();
  rec.nScale = 60;
  cChara& w = Walker();
  const double h = 16 * 60;
  const double top = world.Scene().ScrollY.nMapPixels - h;  // where the foot clamp puts it
  ASSERT_LT(top, -1);
  // The move's clamp and the shot's own: a move that leaves it at 0 or lower on the map sends
  // it to the foot position and back to 0; one that leaves it above the map's top, the other
  // way round.
  const struct {
    double y;
    double end;
  } cases[] = {{5, 0}, {-1, 0}, {top, top}};
  for (const auto& c : cases) {
    cShotObj& shot = Fire(w, w.x, 0, 0, 0);
    ASSERT_EQ(shot.nHeight, h);
    shot.y = c.y;
    shot.ay = 0;
    shot.vy = 1;
    shot.MoveY();
    EXPECT_EQ(shot.y, c.end) << "from " << c.y;
    EXPECT_EQ(shot.bottom, c.end + h - 1) << "from " << c.y;
    EXPECT_EQ(shot.Box.top, static_cast<int>(c.end) + shot.Box.offY) << "from " << c.y;
  }
}

// The horizontal map clamp's two tests stand apart: a shot wider than the map, moved to 0 from
// the left, is then moved back from the far end, left of 0.
TEST_F(ShotsTest, AShotWiderThanTheMapEndsAtTheMapWidthLessItsOwn) {
  world.Build();
  rec.nScale = 100;
  cChara& w = Walker();
  const int mapWidth = world.Scene().ScrollX.nMapPixels;
  for (const double from : {-50.0, 0.0, 20.0}) {
    cShotObj& shot = Fire(w, w.x, w.y, 0, 0);
    ASSERT_GT(shot.nWidth, mapWidth);
    shot.x = from;
    shot.ClampToMap();
    EXPECT_EQ(shot.x, mapWidth - shot.nWidth) << "from " << from;
  }
}

TEST_F(ShotsTest, TerrainTestsCoverNarrowCornersAndEveryCellOfAWideShot) {
  world.rows = {"..........", "....#.....", "..........", "H.......e.", "##########"};
  world.Build();
  rec.bThroughBlocks = 0;
  const double blockX = WorldFixture::BlockX(4);
  const double blockY = WorldFixture::BlockY(1);
  cChara& w = Walker();
  // Narrow: a box just left of the block misses it, one pixel further right touches.
  cShotObj& narrow = Fire(w, blockX - 16, blockY, 0, 0);
  EXPECT_FALSE(narrow.TouchesTerrain());
  narrow.x += 1;
  narrow.ClampToMap();
  EXPECT_TRUE(narrow.TouchesTerrain());
  // Wide (scale 5, 80 pixels): the block lies under the middle of the box, under no corner.
  world.stage.nCharaShotHitBox[0] = world.stage.nCharaShotHitBox[1] = 16;
  rec.nScale = 5;
  cShotObj& wide = Fire(w, blockX - 32, blockY - 32, 0, 0);
  ASSERT_GT(wide.Box.width, 32);
  EXPECT_TRUE(wide.TouchesTerrain());
  // Exactly 32 wide counts as narrow however tall: a 32 x 96 box tests its corners only and
  // passes a block under its middle.
  world.stage.nCharaShotHitBox[1] = 48;
  rec.nScale = 2;
  cShotObj& tall = Fire(w, blockX, blockY, 0, 0);
  ASSERT_EQ(tall.Box.width, 32);
  ASSERT_EQ(tall.Box.height, 96);
  tall.Box.left = blockX;
  tall.Box.top = blockY - 32;
  EXPECT_FALSE(tall.TouchesTerrain());
  rec.bThroughBlocks = 1;
  cShotObj& through = Fire(w, blockX, blockY, 0, 0);
  EXPECT_FALSE(through.TouchesTerrain());
}

// A box a record makes as long as the range still tests every cell it covers on the grid, and
// no more: past the grid it finds nothing, at once.
TEST_F(ShotsTest, AShotBoxAsLongAsTheRangeTestsOnlyTheCellsOfTheGrid) {
  world.rows = {"..........", "....#.....", "..........", "H.......e.", "##########"};
  world.Build();
  rec.bThroughBlocks = 0;
  cShotObj& huge = Fire(Walker(), WorldFixture::BlockX(4) - 32, WorldFixture::BlockY(1) - 32, 0, 0);
  huge.Box.width = huge.Box.height = 2147483647;
  huge.Box.left = WorldFixture::BlockX(4) - 32;
  huge.Box.top = WorldFixture::BlockY(1) - 32;
  EXPECT_TRUE(huge.TouchesTerrain());
  huge.Box.left = 1.0e8;
  EXPECT_FALSE(huge.TouchesTerrain());
  huge.Box.left = WorldFixture::BlockX(4) - 32;
  huge.Box.top = 1.0e8;
  EXPECT_FALSE(huge.TouchesTerrain());
  // From far before the grid's left and top edges: the cells inside are the ones tested.
  huge.Box.left = huge.Box.top = -100000;
  EXPECT_TRUE(huge.TouchesTerrain());
  huge.Box.width = huge.Box.height = 100000 + static_cast<int>(WorldFixture::BlockX(4));  // ends before it
  EXPECT_FALSE(huge.TouchesTerrain());
  huge.Box.width += 1;
  EXPECT_TRUE(huge.TouchesTerrain());
}

// A wide shot asks the cell under each point of its box on a 32-dot grid counted from the box's
// own edge, and the cell under its last dot, however much of the box lies off the grid. A cell
// whose block has appearance conditions asks them once for every such point, and a condition
// with a random operand draws each time: a count that differs by one splits a replay from its
// recording. Points off the grid ask nothing.
TEST_F(ShotsTest, AWideShotAsksEachCellOnceForEveryPointOfItsBoxOnTheGrid) {
  world.Build();
  rec.bThroughBlocks = 0;
  cScenePlay& s = world.Scene();
  const int columns = s.ScrollX.nStride;
  const int rows = s.ScrollY.nStride;
  // No cell stops the walk: the condition never holds here.
  EveryCellAConditionalBlock();
  world.flows.statusConditionResult = false;
  constexpr std::int64_t kFar = std::int64_t{5} << 20;  // a box of 2^20 dots at scale 5
  // One axis: the box's start and size, and how often each column (or row) is asked for. With
  // `fromEnd` the start counts from the grid's end and the keys from its last cell (-1).
  struct AxisCase {
    const char* name;
    bool fromEnd;
    std::int64_t start, size;
    std::map<int, int> asked;
    bool everyCellOnce = false;
  };
  const AxisCase cases[] = {
      {"33 wide: the last dot is also a point of the grid", false, 64, 33, {{2, 1}, {3, 2}}},
      {"34 wide", false, 90, 34, {{2, 1}, {3, 2}}},
      {"40 wide across three cells", false, 60, 40, {{1, 1}, {2, 1}, {3, 1}}},
      {"64 wide", false, 64, 64, {{2, 1}, {3, 2}}},
      {"65 wide: the last dot is also a point of the grid", false, 64, 65, {{2, 1}, {3, 1}, {4, 2}}},
      {"from left of the grid", false, -30, 64, {{0, 1}, {1, 1}}},
      {"from a cell left of the grid, 65 wide", false, -32, 65, {{0, 1}, {1, 2}}},
      {"across the grid's end", true, -20, 40, {{-1, 1}}},
      {"wholly past the grid's end", true, 0, 40, {}},
      {"from far left of the grid", false, -kFar + 30, kFar + 40, {{0, 1}, {1, 1}, {2, 1}}},
      {"to far past the grid's end", true, -40, kFar, {{-2, 1}, {-1, 1}}},
      {"over the whole grid from far off both sides", false, -kFar + 7, 2 * kFar, {}, true},
      {"from the lowest start, ending in the first cell", false, INT32_MIN + 10, INT32_MAX, {{0, 1}}},
      {"from near the highest start", false, INT32_MAX - 100, INT32_MAX, {}},
  };
  // The counts one case gives along an axis of `cells` cells.
  const auto along = [](const AxisCase& c, int cells) {
    std::map<int, int> out;
    if (c.everyCellOnce) {
      for (int i = 0; i < cells; ++i) out[i] = 1;
      return out;
    }
    for (const auto& [key, count] : c.asked) out[c.fromEnd ? cells + key : key] = count;
    return out;
  };
  const auto startOf = [](const AxisCase& c, int cells) { return c.fromEnd ? cells * std::int64_t{32} + c.start : c.start; };
  // The other axis is held to a box asking each of rows (or columns) 1-3 once.
  const std::map<int, int> across{{1, 1}, {2, 1}, {3, 1}};
  cShotObj& shot = Fire(Walker(), 400, 400, 0, 0);
  for (const bool vertical : {false, true}) {
    for (const AxisCase& c : cases) {
      const int cells = vertical ? rows : columns;
      const std::int64_t start = startOf(c, cells);
      ASSERT_GE(start, INT32_MIN);
      ASSERT_LE(start, INT32_MAX);
      shot.Box.left = vertical ? 60 : static_cast<double>(start);
      shot.Box.width = vertical ? 40 : static_cast<std::int32_t>(c.size);
      shot.Box.top = vertical ? static_cast<double>(start) : 60;
      shot.Box.height = vertical ? static_cast<std::int32_t>(c.size) : 40;
      world.flows.statusAsked.clear();
      EXPECT_FALSE(shot.TouchesTerrain());
      std::map<int, int> seen;
      for (const std::int32_t cell : world.flows.statusAsked) ++seen[cell];
      std::map<int, int> expected;
      const std::map<int, int> mine = along(c, cells);
      for (const auto& [i, n] : mine) {
        for (const auto& [j, m] : across) expected[vertical ? s.CellIndex(j, i) : s.CellIndex(i, j)] = n * m;
      }
      EXPECT_EQ(seen, expected) << (vertical ? "down: " : "across: ") << c.name;
    }
  }
}

// The cells a shot's box covers are asked in one order, columns outer and rows inner (a narrow
// box: left/top, left/bottom, right/top, right/bottom), and the first cell that touches ends the
// walk: with random operands the cells drawn for, and so the replay, hang on both.
TEST_F(ShotsTest, TheTerrainWalkAsksInOrderAndStopsAtTheFirstTouchingCell) {
  world.Build();
  rec.bThroughBlocks = 0;
  cScenePlay& s = world.Scene();
  world.flows.statusConditionResult = false;
  struct Case {
    const char* name;
    double left, top;
    std::int32_t width, height;
    std::vector<std::pair<int, int>> asked;  // (column, row), in order
    std::pair<int, int> solid;               // a block there without conditions; (-1, -1) none
  };
  const Case cases[] = {
      {"wide, nothing touches", 60, 60, 40, 40,
       {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}, {-1, -1}},
      {"wide, stops before the middle", 60, 60, 40, 40, {{1, 1}, {1, 2}, {1, 3}, {2, 1}}, {2, 2}},
      {"wide and short, stops at the first column", 60, 60, 40, 20, {{1, 1}}, {1, 2}},
      {"narrow, nothing touches", 40, 40, 32, 32, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {-1, -1}},
      {"narrow, stops at the left bottom", 40, 40, 32, 32, {{1, 1}}, {1, 2}},
      {"narrow, stops at the right top", 40, 40, 32, 32, {{1, 1}, {1, 2}}, {2, 1}},
  };
  cShotObj& shot = Fire(Walker(), 400, 400, 0, 0);
  for (const Case& c : cases) {
    EveryCellAConditionalBlock();
    const bool solid = c.solid.first >= 0;
    if (solid) {
      cEdBlock block;
      block.nHitKind = 1;
      s.BlockMap.Put(s.CellIndex(c.solid.first, c.solid.second), block);
    }
    shot.Box.left = c.left;
    shot.Box.top = c.top;
    shot.Box.width = c.width;
    shot.Box.height = c.height;
    world.flows.statusAsked.clear();
    EXPECT_EQ(shot.TouchesTerrain(), solid) << c.name;
    std::vector<std::int32_t> expected;
    for (const auto& [column, row] : c.asked) expected.push_back(s.CellIndex(column, row));
    EXPECT_EQ(world.flows.statusAsked, expected) << c.name;
  }
}

struct EraseCase {
  int strengthA, strengthB;
  bool aGoes, bGoes;
};

TEST_F(ShotsTest, ErasableShotsEraseByStrength) {
  const EraseCase cases[] = {{2, 5, true, false}, {5, 5, true, true}, {5, 2, false, true}};
  world.Build();
  cChara& w = Walker();
  for (const EraseCase& c : cases) {
    world.Scene().ClearShots();
    rec.bErasable = 1;
    rec.nGroup = 2;
    rec.nEraseLevel = static_cast<std::uint8_t>(c.strengthA);
    const int a = Fire(w, 500, 380, 0, 0).nNumber;
    rec.nGroup = 3;
    rec.nEraseLevel = static_cast<std::uint8_t>(c.strengthB);
    const int b = Fire(w, 504, 380, 0, 0).nNumber;
    world.Scene().CheckGroupHits();
    bool aLeft = false;
    bool bLeft = false;
    for (const cShotObj& s : world.Scene().ShotList) {
      aLeft = aLeft || s.nNumber == a;
      bLeft = bLeft || s.nNumber == b;
    }
    EXPECT_EQ(aLeft, !c.aGoes) << c.strengthA << " vs " << c.strengthB;
    EXPECT_EQ(bLeft, !c.bGoes) << c.strengthA << " vs " << c.strengthB;
    EXPECT_EQ(world.Scene().ShotGroups[2].size() + world.Scene().ShotGroups[3].size(),
              world.Scene().ShotList.size());
  }
}

// A shot that an equal partner dooms still meets the partners after it in the pass: a weaker
// one behind the first goes too. So with the index of the field's shots as without it.
TEST_F(ShotsTest, ADoomedShotStillErasesTheWeakerPartnersAfterIt) {
  world.Build();
  cChara& w = Walker();
  cScenePlay& s = world.Scene();
  for (const bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "indexed" : "walked");
    s.ClearShots();
    s.bUseIndex = indexed;
    rec.bErasable = 1;
    rec.nGroup = 2;
    rec.nEraseLevel = 5;
    Fire(w, 500, 380, 0, 0);
    rec.nGroup = 3;
    Fire(w, 504, 380, 0, 0);  // as strong: both go
    rec.nEraseLevel = 2;
    Fire(w, 506, 380, 0, 0);  // weaker, met after the first
    s.CheckGroupHits();
    EXPECT_TRUE(s.ShotList.empty());
  }
}

// The pair pass reads no shot while its count of erasable shots is 0, so the count must be the
// erasable shots in the group lists after every way a shot joins or leaves them: made, removed
// from its node, removed under a pass (twice), erased by a partner, gone at its step, a group
// past the lists; and 0 again once the stage is set up afresh. After all of that an
// erasable pair still erases.
TEST_F(ShotsTest, TheErasableCountFollowsTheShotsInTheGroupListsThroughEveryJoinAndLeave) {
  world.Build();
  cScenePlay& s = world.Scene();
  const auto listed = [&s] {
    std::int64_t n = 0;
    for (const cShotGroupList& group : s.ShotGroups) {
      for (const cShotObj* shot : group) n += shot != nullptr && shot->Rec->bErasable != 0 ? 1 : 0;
    }
    return n;
  };
  const auto fire = [&](int group, bool erasable, double x) -> cShotObj& {
    rec.nGroup = static_cast<std::uint8_t>(group);
    rec.bErasable = erasable ? 1 : 0;
    rec.nEraseLevel = 3;
    return Fire(world.Hero(), x, 300, 0, 0);
  };
  const auto check = [&](const char* step, std::int64_t want) {
    EXPECT_EQ(s.nErasableShots, listed()) << step;
    EXPECT_EQ(s.nErasableShots, want) << step;
  };
  check("set up", 0);
  cShotObj& a = fire(2, true, 40);
  fire(2, false, 80);
  cShotObj& c = fire(3, true, 120);
  fire(9, true, 160);  // past the lists: joins none
  check("made", 2);
  s.RemoveShot(a.ListNode);
  check("removed from its node", 1);
  s.BeginGroupWalk();
  s.RemoveShot(&c);
  s.RemoveShot(&c);
  check("removed twice under a pass", 0);
  s.EndGroupWalk();
  check("the pass ended", 0);
  // Two of the same group never meet; the third, of another group and weaker, meets both.
  fire(2, true, 300);
  fire(2, true, 302);
  rec.nEraseLevel = 1;
  rec.nGroup = 4;
  rec.bErasable = 1;
  Fire(world.Hero(), 304, 300, 0, 0);
  check("three touching", 3);
  s.CheckGroupHits();
  check("one erased by a partner", 2);
  rec.bLifeLimited = 1;  // with no life at all: it goes at its first step
  fire(5, true, 500);
  rec.bLifeLimited = 0;
  check("one more with no life", 3);
  // The step takes it, and the others too as they stand outside the stage's range.
  s.StepShots(1);
  check("stepped", 0);
  s.SetupField(3);
  check("set up again", 0);
  fire(2, true, 600);
  rec.nGroup = 3;
  Fire(world.Hero(), 602, 300, 0, 0);
  check("a fresh pair", 2);
  s.CheckGroupHits();
  check("both erased", 0);
  EXPECT_TRUE(s.ShotList.empty());
}

// A shot leaves the shot list and its group's list from its own place, the rest keeping their
// order, whenever it was added; under a hit pass it only empties its slot in the group, and
// both lists lose it as the pass ends.
TEST_F(ShotsTest, ARemovedShotLeavesItsOwnPlaceInBothListsAndUnderAPassOnlyEmptiesItsSlot) {
  world.Build();
  cChara& w = Walker();
  cScenePlay& s = world.Scene();
  s.ClearShots();
  std::vector<cShotObj*> shots;
  const auto fire = [&](int group) {
    rec.nGroup = static_cast<std::uint8_t>(group);
    shots.push_back(&Fire(w, 100 + 20 * static_cast<int>(shots.size()), 300, 0, 0));
  };
  // Shot numbers in list order; an emptied slot reads -1.
  const auto listed = [&] {
    std::vector<int> numbers;
    for (const cShotObj& shot : s.ShotList) numbers.push_back(shot.nNumber);
    return numbers;
  };
  const auto group = [&](int g) {
    std::vector<int> numbers;
    for (const cShotObj* shot : s.ShotGroups[g]) numbers.push_back(shot == nullptr ? -1 : shot->nNumber);
    return numbers;
  };
  for (const int g : {2, 2, 3, 2, 2}) fire(g);
  const auto n = [&](int i) { return shots[static_cast<std::size_t>(i)]->nNumber; };
  const int n0 = n(0), n2 = n(2), n3 = n(3), n4 = n(4);

  s.RemoveShot(shots[1]);
  EXPECT_EQ(listed(), (std::vector<int>{n0, n2, n3, n4}));
  EXPECT_EQ(group(2), (std::vector<int>{n0, n3, n4}));
  EXPECT_EQ(group(3), (std::vector<int>{n2}));

  s.BeginGroupWalk();
  s.RemoveShot(shots[3]);
  s.RemoveShot(shots[3]);
  EXPECT_EQ(group(2), (std::vector<int>{n0, -1, n4}));
  EXPECT_EQ(listed(), (std::vector<int>{n0, n2, n3, n4}));
  s.EndGroupWalk();
  EXPECT_EQ(group(2), (std::vector<int>{n0, n4}));
  EXPECT_EQ(listed(), (std::vector<int>{n0, n2, n4}));

  fire(2);
  const int n5 = n(5);
  s.RemoveShot(shots[4]);
  EXPECT_EQ(listed(), (std::vector<int>{n0, n2, n5}));
  EXPECT_EQ(group(2), (std::vector<int>{n0, n5}));
}

TEST_F(ShotsTest, APiercingShotHitsEachCharacterOnceAndAPlainOneIsErased) {
  world.Build();
  world.Hero().nHp = 8;
  rec.nGroup = 4;
  rec.nPower = 1;
  rec.bPierceChara = 1;
  cPlayer& hero = world.Hero();
  cShotObj& piercing = Fire(Walker(), hero.x, hero.y, 0, 0);
  Cover(piercing, hero);
  for (int i = 0; i < 3; ++i) {
    hero.nInvincible = 0;
    world.Scene().CheckGroupHits();
  }
  EXPECT_EQ(hero.nHp, 7);
  EXPECT_EQ(world.Scene().ShotList.size(), 1u);
  EXPECT_EQ(world.flows.Count(0, 7), 1);

  rec.bPierceChara = 0;
  cShotObj& plain = Fire(Walker(), hero.x, hero.y, 0, 0);
  plain.Box = piercing.Box;
  hero.nInvincible = 0;
  world.Scene().CheckGroupHits();
  EXPECT_EQ(hero.nHp, 6);
  EXPECT_EQ(world.Scene().ShotList.size(), 1u);
}

// Two walkers of groups 1 and 2 in one place and a plain shot over both: it hurts the one of
// the first group's list and is gone before the second list, with and without the index.
TEST_F(ShotsTest, APlainShotOverTwoGroupsHurtsOnlyTheFirstGroupsCharacter) {
  cEdChara second = worldtest::WalkerTemplate();
  second.nGroup = 2;
  world.charas['g'] = second;
  world.rows[2] = "H.....e.g.";
  for (const bool index : {false, true}) {
    world.Build();
    world.Scene().bUseIndex = index;
    cChara& first = Walker();  // group 1
    cChara& other = *world.Chara(2);
    ASSERT_EQ(first.nGroup, 1);
    ASSERT_EQ(other.nGroup, 2);
    other.x = first.x;
    other.y = first.y;
    other.OnMovedX();
    other.OnMovedY();
    rec.nGroup = 5;
    rec.nPower = 3;
    rec.bPierceChara = 0;
    cShotObj& shot = Fire(world.Hero(), first.x, first.y, 0, 0);
    Cover(shot, first);
    ASSERT_TRUE(other.AttackBox().Overlaps(shot.HitBoxOf()));
    world.Scene().CheckGroupHits();
    EXPECT_EQ(first.nHp, 7) << index;
    EXPECT_EQ(other.nHp, 10) << index;
    EXPECT_TRUE(world.Scene().ShotList.empty()) << index;
  }
}

// A shot made while the pass visits another (here by the touched walker's own flow) is met by
// the character list being walked, after the shots known before it, whether the pass walks
// every shot or only those with characters near them.
TEST_F(ShotsTest, AShotMadeDuringTheHitPassMeetsTheListBeingWalked) {
  std::vector<std::vector<std::pair<int, int>>> triggersBy;
  std::vector<int> hpBy;
  for (const bool index : {false, true}) {
    SCOPED_TRACE(index ? "indexed" : "walked");
    world.Build();
    world.Scene().bUseIndex = index;
    cChara& walker = Walker();
    rec.nGroup = 5;
    rec.nPower = 0;
    rec.bPierceChara = 1;
    Cover(Fire(world.Hero(), walker.x, walker.y, 0, 0), walker);
    bool made = false;
    world.flows.onTrigger = [&](cCharaBase& c, int trigger) {
      if (trigger != 7 || &c != &walker || made) return;
      made = true;
      rec.nPower = 3;
      rec.bPierceChara = 0;
      Cover(Fire(world.Hero(), walker.x, walker.y, 0, 0), walker);
    };
    world.flows.triggers.clear();
    world.Scene().CheckGroupHits();
    world.flows.onTrigger = nullptr;
    EXPECT_TRUE(made);
    EXPECT_EQ(world.flows.Count(walker.nNumber, 7), 2) << "both shots touch it";
    EXPECT_EQ(walker.nHp, 7) << "the shot made during the pass hurts it";
    triggersBy.push_back(world.flows.triggers);
    hpBy.push_back(walker.nHp);
  }
  EXPECT_EQ(triggersBy[0], triggersBy[1]);
  EXPECT_EQ(hpBy[0], hpBy[1]);
}

TEST_F(ShotsTest, AShotNeverHitsItsOwnGroupsCharacters) {
  world.Build();
  rec.nGroup = static_cast<std::uint8_t>(world.Hero().Def.nGroup);
  rec.nPower = 5;
  cPlayer& hero = world.Hero();
  const int hp = hero.nHp;
  cShotObj& shot = Fire(Walker(), hero.x, hero.y, 0, 0);
  Cover(shot, hero);
  world.Scene().CheckGroupHits();
  EXPECT_EQ(hero.nHp, hp);
}

// With the stage's on-screen-hits switch, a shot off the screen hits nobody and a character
// off the screen is hit by nothing; without it both hit, a character waiting out of view that
// does not take part in the sub-step too. The same with and without the index.
TEST_F(ShotsTest, TheOnScreenHitsSwitchLeavesOutShotsAndCharactersOffTheScreen) {
  struct Case {
    int onScreenOnly;
    bool shotOnScreen, walkerOnScreen, walkerTakesPart;
    bool hits;
  };
  const Case cases[] = {
      {1, true, true, true, true},    {1, false, true, true, false},  {1, true, false, true, false},
      {0, false, true, true, true},   {0, true, false, true, true},   {0, false, false, true, true},
      {0, true, false, false, true},  {1, true, false, false, false},
  };
  for (const Case& c : cases) {
    for (const bool index : {false, true}) {
      SCOPED_TRACE("switch " + std::to_string(c.onScreenOnly) + ", shot " + (c.shotOnScreen ? "on" : "off") +
                   " screen, walker " + (c.walkerOnScreen ? "on" : "off") + " screen" +
                   (c.walkerTakesPart ? "" : " waiting") + ", index " + (index ? "on" : "off"));
      world.stage.bOnScreenHitsOnly = c.onScreenOnly;
      world.Build();
      world.Scene().bUseIndex = index;
      cChara& walker = Walker();
      rec.nGroup = 5;
      rec.nPower = 3;
      cShotObj& shot = Fire(world.Hero(), walker.x, walker.y, 0, 0);
      Cover(shot, walker);
      shot.bOnScreen = c.shotOnScreen ? 1 : 0;
      walker.bOnScreen = c.walkerOnScreen ? 1 : 0;
      walker.bTakesPart = c.walkerTakesPart ? 1 : 0;
      world.Scene().CheckGroupHits();
      EXPECT_EQ(walker.nHp, c.hits ? 7 : 10);
      EXPECT_EQ(world.Scene().ShotList.empty(), c.hits);
      EXPECT_EQ(world.flows.Count(walker.nNumber, 7), c.hits ? 1 : 0) << "trigger 7, hit by a shot";
      world.flows.triggers.clear();
    }
  }
}

// The shots' in-play flags are those of their sub-step's start, whether the shot pass sets them
// as it reaches each shot or something reads them before it: the flags the vanish goes by, a
// shot made since, the last due shot leaving and the frame's end. A resting shot, which only
// the first sub-step's pass reaches, takes them there or when they are read.
TEST(ShotFlagsTest, AShotsInPlayFlagsAreThoseOfItsSubStepsStartWhoeverReadsThem) {
  // 40 columns: the view (640 dots) shows half the map.
  WorldFixture world({std::string(40, '.'), "H" + std::string(39, '.'), std::string(40, '#')}, 2);
  cEdShot rec;
  rec.bTakeGroup = 0;
  rec.nGroup = 5;
  rec.bThroughBlocks = 1;
  enum class Reader { kShotPass, kVanish, kLastLeaves, kMadeSince, kFrameEnds };
  for (const bool rested : {false, true}) {
    for (const Reader reader :
         {Reader::kShotPass, Reader::kVanish, Reader::kLastLeaves, Reader::kMadeSince, Reader::kFrameEnds}) {
      SCOPED_TRACE(std::string(rested ? "resting, " : "") + "reader " + std::to_string(static_cast<int>(reader)));
      world.Build();
      cScenePlay& s = world.Scene();
      const auto fire = [&](int x) -> cShotObj& {
        ShotSpawn p;
        p.x = x;
        p.y = static_cast<int>(world.Hero().y);
        cShotObj shot;
        shot.Init(s.nShotNumber++, world.Hero(), kMakeShot, rec, p);
        return AddShotObj(s, shot);
      };
      cShotObj& near = fire(100);
      cShotObj& far = fire(1000);
      cShotObj& last = fire(200);
      for (cShotObj* shot : {&near, &far, &last}) shot->bPresent = shot->bOnScreen = 0;
      if (rested) {
        // They come to rest holding the flags of another view.
        s.ScrollX.dPos = 700;
        s.UpdateActiveFlags(true);
        s.StepShots(2);
        ASSERT_EQ(near.bResting, 1);
        ASSERT_EQ(far.bResting, 1);
        ASSERT_EQ(far.bOnScreen, 1);
      }
      s.ScrollX.dPos = 0;
      s.UpdateActiveFlags(true);
      // The view moves on before the flags are read: they still go by the view they were due
      // against.
      s.ScrollX.dPos = 700;
      // The first sub-step's pass is the one that reaches resting shots.
      const int pass = rested ? 1 : 2;
      switch (reader) {
        case Reader::kShotPass:
          s.StepShots(pass);
          ASSERT_EQ(s.ShotList.size(), 3u);
          EXPECT_EQ(near.bOnScreen, 1);
          EXPECT_EQ(far.bOnScreen, 0);
          EXPECT_EQ(last.bOnScreen, 1);
          EXPECT_EQ(far.bPresent, 1);
          break;
        case Reader::kVanish:
          s.VanishShots(5, false);
          ASSERT_EQ(s.ShotList.size(), 1u);
          EXPECT_EQ(s.ShotList.front().x, 1000);
          break;
        case Reader::kLastLeaves:
          s.RemoveShot(last.ListNode);
          s.StepShots(pass);
          ASSERT_EQ(s.ShotList.size(), 2u);
          EXPECT_EQ(near.bOnScreen, 1);
          EXPECT_EQ(far.bOnScreen, 0);
          break;
        case Reader::kMadeSince: {
          // (The first sub-step's range test would take the new shot, out of range by its flags.)
          cShotObj& made = fire(150);
          made.bPresent = made.bOnScreen = 0;
          s.StepShots(2);
          s.SettleShotFlags();
          ASSERT_EQ(s.ShotList.size(), 4u);
          EXPECT_EQ(last.bOnScreen, 1);
          EXPECT_EQ(made.bPresent, 0) << "a shot made since keeps the flags it was made with";
          EXPECT_EQ(made.bOnScreen, 0);
          break;
        }
        case Reader::kFrameEnds:
          // A frame that ends in the hero's pass, before any shot pass.
          s.ScrollX.dPos = 0;
          s.nStageEnd = 2;
          ASSERT_EQ(s.StepPlayFrame(), 2);
          EXPECT_EQ(near.bOnScreen, 1);
          EXPECT_EQ(far.bOnScreen, 0);
          break;
      }
    }
  }
}

// What a shot says of itself when it can rest is true: a sub-step of its own then leaves every
// member as it was, bit for bit, and keeps it. Shots of every kind of motion and each way of
// coming to a stop, stepped until they rest or go, and a resting shot with one member set by
// hand to what its sub-step would write differently (a zero of the other sign among them).
TEST_F(ShotsTest, AShotThatCanRestIsLeftAsItWasByItsOwnSubStep) {
  world.Build();
  cScenePlay& s = world.Scene();
  const auto step = [](cShotObj& shot) {
    const int gone = shot.Update();
    shot.ApplyObjGravity();
    shot.MoveY();
    shot.MoveX();
    return gone;
  };
  // A copy that says it can rest is stepped three times and must come out as it went in.
  const auto expectStill = [&](cShotObj shot) {
    if (!shot.CanRest()) return;
    const cShotObj before = shot;
    for (int again = 0; again < 3; ++again) {
      ASSERT_EQ(step(shot), 0);
      ASSERT_TRUE(shot.CanRest());
    }
    for (const auto& [member, was, now] : {std::tuple{"x", before.x, shot.x}, std::tuple{"y", before.y, shot.y},
                                           std::tuple{"vx", before.vx, shot.vx}, std::tuple{"vy", before.vy, shot.vy},
                                           std::tuple{"ax", before.ax, shot.ax}, std::tuple{"ay", before.ay, shot.ay},
                                           std::tuple{"base vx", before.dBaseVx, shot.dBaseVx},
                                           std::tuple{"base vy", before.dBaseVy, shot.dBaseVy},
                                           std::tuple{"acceleration", before.dAccel, shot.dAccel},
                                           std::tuple{"box left", before.Box.left, shot.Box.left}}) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(was), std::bit_cast<std::uint64_t>(now)) << member;
    }
    for (const auto& [member, was, now] :
         {std::tuple{"facing", before.nFacing, shot.nFacing}, std::tuple{"life", before.nLifeTimer, shot.nLifeTimer},
          std::tuple{"range", before.nRangeTimer, shot.nRangeTimer},
          std::tuple{"steps", before.nStepCount, shot.nStepCount},
          std::tuple{"trajectory", static_cast<int>(before.nTrajectory), static_cast<int>(shot.nTrajectory)},
          std::tuple{"accelerating", before.bAccelerating, shot.bAccelerating},
          std::tuple{"done", before.bTrajDone, shot.bTrajDone}}) {
      EXPECT_EQ(was, now) << member;
    }
  };
  struct Case {
    const char* name;
    double vx, vy;
    int range, rangeEnd, life, trajectory, accel, flying;
    bool rests;
  };
  const Case cases[] = {
      {"still", 0, 0, 0, 0, 0, 0, 0, 1, true},
      {"moving", 3, 0, 0, 0, 0, 0, 0, 1, false},
      {"falling", 0, 0, 0, 0, 0, 0, 0, 0, false},
      {"still with a lifetime", 0, 0, 0, 0, 5, 0, 0, 1, false},
      {"still with a range that ends it", 0, 0, 2, 0, 0, 0, 0, 1, false},
      {"still with a range that stops it", 0, 0, 2, 1, 0, 0, 0, 1, true},
      {"stopped at its range's end", 4, 2, 2, 1, 0, 0, 0, 1, true},
      {"stopped while accelerating", 4, 0, 2, 1, 0, 0, 30, 1, true},
      {"flying on past its range", 4, 0, 2, 2, 0, 0, 0, 1, false},
      {"homing", 2, 0, 0, 0, 0, 4, 0, 1, false},
      {"homing, stopped at its range's end", 2, 0, 2, 1, 0, 4, 0, 1, true},
      {"accelerating from still", 0, 0, 0, 0, 0, 0, 30, 1, false},
  };
  cShotObj stopped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.ClearShots();
    rec = cEdShot();
    rec.bTakeGroup = 0;
    rec.nGroup = 5;
    rec.bThroughBlocks = 1;
    rec.bRangeLimited = c.range != 0 ? 1 : 0;
    rec.nRangeEnd = static_cast<std::uint8_t>(c.rangeEnd);
    rec.bLifeLimited = c.life != 0 ? 1 : 0;
    rec.nTrajectory = static_cast<std::uint8_t>(c.trajectory);
    rec.nTrajParam[1] = 999;
    rec.nSpeed = 10;
    rec.bAccelerate = c.accel != 0 ? 1 : 0;
    rec.nAccel = static_cast<std::int16_t>(c.accel);
    ShotSpawn p;
    p.x = 100;
    p.y = static_cast<int>(world.Hero().y) - 40;
    p.vx = c.vx;
    p.vy = c.vy;
    p.speed = std::hypot(c.vx, c.vy);
    p.range = c.range;
    p.life = c.life;
    cShotObj made;
    made.Init(s.nShotNumber++, world.Hero(), kMakeShot, rec, p);
    made.bNoGravity = c.flying;
    cShotObj& shot = AddShotObj(s, made);
    bool rested = false;
    for (int n = 0; n < 400 && !rested; ++n) {
      rested = shot.CanRest();
      if (!rested && step(shot) != 0) break;
    }
    EXPECT_EQ(rested, c.rests);
    expectStill(shot);
    if (std::string(c.name) == "stopped at its range's end") stopped = shot;
  }
  ASSERT_TRUE(stopped.CanRest());
  struct Touch {
    const char* name;
    std::function<void(cShotObj&)> set;
  };
  const Touch touches[] = {
      {"base vx -0", [](cShotObj& t) { t.dBaseVx = -0.0; }},
      {"base vy -0", [](cShotObj& t) { t.dBaseVy = -0.0; }},
      {"acceleration -0", [](cShotObj& t) { t.dAccel = -0.0; }},
      {"ax -0", [](cShotObj& t) { t.ax = -0.0; }},
      {"ay -0", [](cShotObj& t) { t.ay = -0.0; }},
      {"vx -0", [](cShotObj& t) { t.vx = -0.0; }},
      {"vy -0", [](cShotObj& t) { t.vy = -0.0; }},
      {"a trajectory kept after its end", [](cShotObj& t) {
         t.nTrajectory = 4;
         t.bTrajDone = 1;
       }},
      {"a range still to count", [](cShotObj& t) { t.nRangeTimer = 1; }},
      {"falling", [](cShotObj& t) { t.bNoGravity = 0; }},
  };
  for (const Touch& touch : touches) {
    SCOPED_TRACE(touch.name);
    cShotObj t = stopped;
    touch.set(t);
    expectStill(t);
  }
}

TEST_F(ShotsTest, AHomingShotWhoseTargetIsRemovedMidFrameFliesOnStraight) {
  world.Build();
  cChara& w = Walker();
  w.nTarget = 0;
  rec.nTrajectory = 6;
  rec.nSpeed = 20;
  rec.nTrajParam[1] = 999;
  cPlayer& hero = world.Hero();
  hero.nTarget = w.nNumber;
  cShotObj& shot = Fire(hero, w.x - 200, w.y - 100, 10, 0);
  shot.nTarget = w.nNumber;
  shot.Update();
  const double vx = shot.dBaseVx;
  const double vy = shot.dBaseVy;
  EXPECT_GT(vy, 0);  // homing down towards the walker
  for (auto it = world.Scene().CharaList.begin(); it != world.Scene().CharaList.end(); ++it) {
    if (it->nNumber == w.nNumber) {
      world.Scene().RemoveChara(it);
      break;
    }
  }
  shot.Update();
  shot.Update();
  EXPECT_EQ(shot.dBaseVx, vx);
  EXPECT_EQ(shot.dBaseVy, vy);
  EXPECT_EQ(world.Step(2), 0);
}

TEST_F(ShotsTest, SwordPartsFollowTheOwnerAndEndWithIt) {
  cEdSwordType type;
  type.Parts = cVector<cEdSwordPart>{SwordPart(0), SwordPart(1)};
  type.Parts[1].nAttach = 2;
  const cVector<cEdSwordType> saved = Database.SwordTypes;
  Database.SwordTypes = cVector<cEdSwordType>{type};
  world.Build();
  rec.nTrajectory = 0;
  cChara& w = Walker();
  w.nFacing = 1;
  ShotSpawn p;
  p.w = 20;
  p.h = 10;
  cShotObj sword;
  sword.Init(0, w, kMakeSword, rec, p);
  cShotObj& s = AddShotObj(world.Scene(), sword);
  ASSERT_TRUE(s.IsSword());
  EXPECT_EQ(s.Update(), 0);  // duration 0: shown for one sub-step
  w.UpdateScreenRect();
  EXPECT_EQ(s.nPart, 1);
  const int b = world.Scene().Units.subSteps;
  for (int i = 0; i < 6 * b; ++i) ASSERT_EQ(s.Update(), 0);
  // Above the owner, centred.
  EXPECT_EQ(static_cast<int>(s.x), w.Rect.left + (w.Rect.width >> 1) - 10 + static_cast<int>(world.Scene().ScrollX.dPos));
  EXPECT_EQ(s.Update(), 1);  // past its last part

  cShotObj again;
  again.Init(1, w, kMakeSword, rec, p);
  cShotObj& s2 = AddShotObj(world.Scene(), again);
  for (auto it = world.Scene().CharaList.begin(); it != world.Scene().CharaList.end(); ++it) {
    if (it->nNumber == w.nNumber) {
      world.Scene().RemoveChara(it);
      break;
    }
  }
  EXPECT_EQ(s2.Update(), 1);
  Database.SwordTypes = saved;
}

// A part as long as a file's tenths reach lasts more sub-steps than 32 bits count: it stays on,
// where a wrapped count ended it after its first sub-step.
TEST_F(ShotsTest, ASwordPartLongerThanSubStepsCanCountStaysOn) {
  const cVector<cEdSwordType> saved = Database.SwordTypes;
  for (const int tenths : {200000000, 2147483647}) {
    cEdSwordType type;
    type.Parts = cVector<cEdSwordPart>{SwordPart(tenths), SwordPart(0)};
    Database.SwordTypes = cVector<cEdSwordType>{type};
    world.Build();
    rec.nTrajectory = 0;
    ShotSpawn p;
    p.w = 20;
    p.h = 10;
    cShotObj sword;
    sword.Init(0, Walker(), kMakeSword, rec, p);
    cShotObj& s = AddShotObj(world.Scene(), sword);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s.Update(), 0) << tenths;
    EXPECT_EQ(s.nPart, 0) << tenths;
  }
  Database.SwordTypes = saved;
}

// A defeated character stays in the list for its death display when the defeat sound is on;
// its sword goes at once all the same.
TEST_F(ShotsTest, ASwordEndsWithItsOwnersDefeat) {
  cEdSwordType type;
  type.Parts = cVector<cEdSwordPart>{SwordPart(50)};
  const cVector<cEdSwordType> saved = Database.SwordTypes;
  Database.SwordTypes = cVector<cEdSwordType>{type};
  const int defeatSound = SystemData.bDefeatSound;
  for (int sound = 0; sound < 2; ++sound) {
    SystemData.bDefeatSound = sound;
    world.Build();
    rec.nTrajectory = 0;
    cChara& w = Walker();
    w.nFacing = 1;
    w.MakeSword(rec, 20, 10);
    ASSERT_EQ(world.Scene().ShotList.size(), 1u);
    world.Step(1);
    ASSERT_EQ(world.Scene().ShotList.size(), 1u) << sound;  // still swinging
    w.nHp = 0;
    world.Step(1);
    EXPECT_TRUE(world.Scene().ShotList.empty()) << sound;
  }
  SystemData.bDefeatSound = defeatSound;
  Database.SwordTypes = saved;
}

TEST_F(ShotsTest, SwordsAttachInFourPlacesByFacing) {
  cEdSwordType type;
  type.Parts = cVector<cEdSwordPart>{SwordPart(5)};
  type.Parts[0].nOffsetX = 3;
  type.Parts[0].bMirrorX = 1;
  const cVector<cEdSwordType> saved = Database.SwordTypes;
  world.Build();
  cChara& w = Walker();
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  for (int attach = 0; attach < 4; ++attach) {
    for (int facing = 0; facing < 2; ++facing) {
      type.Parts[0].nAttach = attach;
      Database.SwordTypes = cVector<cEdSwordType>{type};
      w.nFacing = facing;
      w.UpdateScreenRect();
      const ObjRect& r = w.Rect;
      const bool right = facing == 1;
      int x = 0;
      int y = r.top + r.height / 2 + sy - 5;
      if (attach == 0) x = right ? sx + r.left + r.width : r.left + sx - 20;
      if (attach == 1) x = right ? r.left + sx - 20 : sx + r.left + r.width;
      if (attach >= 2) x = r.left + r.width / 2 + sx - 10;
      if (attach == 2) y = r.top + sy - 10;
      if (attach == 3) y = sy + r.top + r.height;
      x += right ? -3 : 3;  // the x offset mirrors for a right-facing owner
      ShotSpawn p;
      cShotObj sword;
      sword.Init(0, w, kMakeSword, rec, p);
      ASSERT_EQ(sword.SwordStep(), 0);
      EXPECT_EQ(static_cast<int>(sword.x), x) << attach << "/" << facing;
      EXPECT_EQ(static_cast<int>(sword.y), y) << attach << "/" << facing;
      EXPECT_EQ(sword.nFacing, attach == 1 ? 1 - facing : facing) << attach << "/" << facing;
    }
  }
  Database.SwordTypes = saved;
}

// A shot's copy, as the shot list takes one, holds the hits of the shot it was copied from and
// goes on with its own: a hit on either reaches the other not, and an empty list copies empty.
TEST(ShotHitListTest, ACopyHoldsTheHitsSoFarAndThenGoesOnAlone) {
  cShotHitList first;
  cShotHitList empty(first);
  EXPECT_EQ(empty.Size(), 0u);
  first.Add(4);
  first.Add(9);
  cShotHitList copy(first);
  first.Add(11);
  copy.Add(2);
  for (const std::int32_t n : {4, 9}) {
    EXPECT_TRUE(first.Holds(n)) << n;
    EXPECT_TRUE(copy.Holds(n)) << n;
  }
  EXPECT_TRUE(first.Holds(11));
  EXPECT_FALSE(copy.Holds(11));
  EXPECT_TRUE(copy.Holds(2));
  EXPECT_FALSE(first.Holds(2));
  EXPECT_FALSE(empty.Holds(4));
  empty = copy;
  EXPECT_EQ(empty.Size(), 3u);
  copy = cShotHitList();
  EXPECT_EQ(copy.Size(), 0u);
  EXPECT_TRUE(empty.Holds(2));
}

}  // namespace
