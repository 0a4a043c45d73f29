// The angle of a straight movement for each copy of a multiple placement: the base plus the
// step per copy, mirrored for a character placed facing right, and brought below 360 only
// from above.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <cmath>
#include <string>

#include "data/command_tables.h"
#include "data/ed_move.h"
#include "fake_actor.h"

namespace {

using flowtest::Command;

TEST(MoveAngleTest, EachCopyTurnsByItsStepMirroredAndReducedFromAboveOnly) {
  struct Case {
    const char* name;
    int base, step, copy;
    bool mirror;
    int placedFacing;
    int angle;
  };
  const Case cases[] = {
      {"copy 2 of 30 + 200 each: 430, reduced", 30, 200, 2, true, 0, 70},
      {"the same placed facing right: 360 - 430, left negative", 30, 200, 2, true, 1, -70},
      {"facing right without the mirror", 30, 200, 2, false, 1, 70},
      {"the first copy takes the base alone, mirrored", 30, 200, 0, true, 1, 330},
      {"exactly 360 becomes 0", 0, 120, 3, false, 0, 0},
      {"reduced as often as it takes", 100, 310, 3, false, 0, 310},
      {"a negative base stays negative", -30, 0, 4, false, 0, -30},
      {"mirrored past -360 stays as it is", 0, 300, 3, true, 1, -540},
  };
  constexpr double kDegToRad = 0.017453292519943278;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cEdMove move;
    move.nSpeed = 10;
    move.nDirection = 2;  // left: angle 0 flies left, 90 up
    move.nAngle = static_cast<std::int16_t>(c.base);
    move.nAngleStep = static_cast<std::int16_t>(c.step);
    move.bMirrorAngle = c.mirror ? 1 : 0;
    cEdCommand command = Command(kCmdMoveStraight, 10);
    command.pMove = boost::make_shared<cEdMove>(move);
    flowtest::OneFlowRig rig({command});
    rig.actor.clone = c.copy;
    rig.actor.facing = c.placedFacing;
    rig.actor.flying = true;
    rig.Step();
    EXPECT_EQ(rig.Cmd().nAngle, c.angle);
    // The velocity is the one of the angle kept, at 1 dot a frame.
    EXPECT_NEAR(rig.actor.speed[0], -std::cos(c.angle * kDegToRad), 1e-9);
    EXPECT_NEAR(rig.actor.speed[1], -std::sin(c.angle * kDegToRad), 1e-9);
  }
}

}  // namespace
