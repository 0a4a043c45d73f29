#include "world/approach_solver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ApproachInput Aim(double fx, double fy, double tx, double ty, double v) {
  ApproachInput in;
  in.fx = fx;
  in.fy = fy;
  in.tx = tx;
  in.ty = ty;
  in.v = v;
  return in;
}

TEST(ApproachSolverTest, TheStartPointItselfGivesNoVelocityAndArrives) {
  ApproachInput in = Aim(50, 50, 50, 50, 3);
  in.stopAtTarget = true;
  const ApproachResult r = SolveApproach(in);
  EXPECT_EQ(r.vx, 0);
  EXPECT_EQ(r.vy, 0);
  EXPECT_TRUE(r.arrived);
  EXPECT_EQ(r.direction, 0);
}

TEST(ApproachSolverTest, ANegativeSpeedFleesDiagonallyAndNeverArrives) {
  ApproachInput in = Aim(0, 0, 100, 30, -2);
  in.stopAtTarget = true;
  const ApproachResult r = SolveApproach(in);
  EXPECT_DOUBLE_EQ(r.vx, -2 * 0.7071067811865476);
  EXPECT_DOUBLE_EQ(r.vy, -2 * 0.7071067811865476);
  EXPECT_EQ(r.direction, 1);
  EXPECT_FALSE(r.arrived);
}

TEST(ApproachSolverTest, AutoScrollCorrectionByWhoFollowsTheScreen) {
  struct Case {
    bool all, mover, target;
    double expectVx;
  };
  // Straight down at speed 2 with the screen scrolling right at 1.
  const Case cases[] = {
      {true, false, false, 1.0},   // A: everything rides the screen
      {false, false, false, -1.0}, // neither: counter the screen
      {false, true, false, -1.0},  // the mover only
      {false, true, true, 0.0},    // both: nothing changes
  };
  for (const Case& c : cases) {
    ApproachInput in = Aim(0, 0, 0, 100, 2);
    in.hasTarget = true;
    in.allFollow = c.all;
    in.moverFollows = c.mover;
    in.targetFollows = c.target;
    in.scrollX = 1;
    EXPECT_DOUBLE_EQ(SolveApproach(in).vx, c.expectVx) << c.all << c.mover << c.target;
  }
}

TEST(ApproachSolverTest, InterceptsATargetThatRidesTheScreen) {
  // Worked by hand: the target 100 below drifts right at 1 per step; at speed 2 the mover
  // matches the drift and keeps sqrt(3) downwards.
  ApproachInput in = Aim(0, 0, 0, 100, 2);
  in.hasTarget = true;
  in.targetFollows = true;
  in.scrollX = 1;
  const ApproachResult r = SolveApproach(in);
  EXPECT_FALSE(r.gaveUp);
  EXPECT_DOUBLE_EQ(r.vy, std::sqrt(3.0));
  EXPECT_NEAR(r.vx, 1.0, 1e-12);
  EXPECT_EQ(r.direction, 2);
}

// The interception's constant squares each scroll speed before it takes the squared distance:
// the square of the distance times the speed, times the speed again, rounds differently and
// ends a last bit away in both components here, enough for a replay to part from its
// recording. (That order gave -0x1.5c96bde4191ep-1 and -0x1.0812b6999f8ebp-1.)
TEST(ApproachSolverTest, AnInterceptionSquaresTheScrollSpeedsBeforeScalingThem) {
  ApproachInput in = Aim(320, 240, 224, 152, 1.0);
  in.hasTarget = true;
  in.targetFollows = true;
  in.scrollX = 0.1;
  in.scrollY = 0.2;
  const ApproachResult r = SolveApproach(in);
  ASSERT_FALSE(r.gaveUp);
  EXPECT_EQ(r.vx, -0x1.5c96bde4191dfp-1);
  EXPECT_EQ(r.vy, -0x1.0812b6999f8eap-1);
}

TEST(ApproachSolverTest, AnUnreachableInterceptionGivesUpWithTheStraightVelocity) {
  // The screen outruns the mover: the quadratic has no real root.
  ApproachInput in = Aim(0, 0, 0, 100, 2);
  in.hasTarget = true;
  in.targetFollows = true;
  in.scrollX = 3;
  const ApproachResult r = SolveApproach(in);
  EXPECT_TRUE(r.gaveUp);
  EXPECT_TRUE(std::isfinite(r.vx) && std::isfinite(r.vy));
  EXPECT_EQ(r.vx, 0);
  EXPECT_EQ(r.vy, 2);
  EXPECT_FALSE(r.arrived);
}

// The screen's drift along the target's own axis equals the speed the quadratic finds there, so
// no meeting time exists: the give-up keeps that speed on its axis and the straight velocity
// on the other, with no direction and no arrival.
TEST(ApproachSolverTest, AGiveUpKeepsTheComponentAlreadyWorkedOut) {
  struct Case {
    const char* name;
    double tx, ty, scrollX, scrollY;
    double vx, vy;
  };
  const Case cases[] = {
      {"target straight below", 0, 100, 3, 4, 0, 4},
      {"target straight to the right", 100, 0, 4, 3, 4, 0},
  };
  for (const Case& c : cases) {
    ApproachInput in = Aim(0, 0, c.tx, c.ty, 5);
    in.hasTarget = true;
    in.targetFollows = true;
    in.stopAtTarget = true;
    in.scrollX = c.scrollX;
    in.scrollY = c.scrollY;
    const ApproachResult r = SolveApproach(in);
    EXPECT_TRUE(r.gaveUp) << c.name;
    EXPECT_DOUBLE_EQ(r.vx, c.vx) << c.name;
    EXPECT_DOUBLE_EQ(r.vy, c.vy) << c.name;
    EXPECT_EQ(r.direction, 0) << c.name;
    EXPECT_FALSE(r.arrived) << c.name;
  }
}

TEST(ApproachSolverTest, OneAxisSolvers) {
  ApproachInput in = Aim(10, 0, 5, 40, 3);
  in.stopAtTarget = true;
  ApproachResult r = SolveApproachX(in);
  EXPECT_EQ(r.vx, -3);
  EXPECT_EQ(r.direction, 1);
  EXPECT_FALSE(r.arrived);
  in.tx = 8;
  EXPECT_TRUE(SolveApproachX(in).arrived);
  r = SolveApproachY(in);
  EXPECT_EQ(r.vy, 3);
  EXPECT_EQ(r.vx, 0);
}

}  // namespace
