// The status operation and the status condition over a character, its target and the system.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_random.h"
#include "core/rand_range.h"
#include "data/command_tables.h"
#include "data/ed_condition.h"
#include "fake_actor.h"
#include "flow/status_ops.h"

namespace {

using flowtest::FakeActor;
using flowtest::FakeWorld;

// The 18 parameters of "ステータスの操作" by name.
struct Op {
  // One field per command parameter, each zero by default, so a case names only the fields it
  // changes; designated initializers must name them in this declaration order.
  int targetKind = 0, scope = 0, index = 0, subject = 0, status = 0, operation = 0;
  int operandType = 0, constant = 0, randA = 0, randB = 0, operandScope = 0, operandIndex = 0;
  int operandSubject = 0, operandStatus = 0, percent = 0, base = 0, gauge = 0, notInvincible = 0;
  // Builds the status command with the 18 fields, in declaration order, as its parameter list.
  cEdCommand Command() const {
    cEdCommand c;
    c.nKind = kCmdStatusOp;
    c.params = {targetKind, scope,  index,        subject,        status,        operation,
                operandType, constant, randA,   randB,          operandScope,  operandIndex,
                operandSubject, operandStatus, percent, base, gauge, notInvincible};
    return c;
  }
};

// A play scene with a character and another that can be its target.
struct Scene {
  // Each case builds a fresh scene, so changes made by one case never reach the next.
  FakeWorld world;
  FakeActor self;
  FakeActor other;
};

// Subject 1 acts on self's target and subject 2 on the world's values such as lives, time and
// scroll speed; with subject 1 and no target set, nothing changes.
TEST(StatusOpsTest, TheOperationChangesWhatItNamesWithinItsRange) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> before;
    Op op;
    std::function<std::string(Scene&)> result;
    std::string expected;
  };
  // Turns a field of any integer width into text through long long, so 8-, 16- and 32-bit fields
  // print alike.
  const auto num = [](auto v) { return std::to_string(static_cast<long long>(v)); };
  // Worked numbers: 3 + 5 makes the stage variable 8, 25 percent of 80 is 20, 258 gives Z its low
  // byte 2, Z of 6 at 50 percent is 3, lives of 98 + 5 stop at 99 and lives of 999999 are left as
  // they are.
  const Case cases[] = {
      {"power * 10000 clamps", [](auto& t) { t.self.power = 500000; }, Op{.status = kStatusPower, .operation = 3, .constant = 10000},
       [&](auto& t) { return num(t.self.power); }, "999999"},
      {"negative power * 10000 clamps", [](auto& t) { t.self.power = -500000; },
       Op{.status = kStatusPower, .operation = 3, .constant = 10000}, [&](auto& t) { return num(t.self.power); }, "-999999"},
      {"a stage variable", [](auto& t) { t.world.stage[2] = 3; }, Op{.targetKind = 1, .scope = 1, .index = 2, .operation = 1, .constant = 5},
       [&](auto& t) { return num(t.world.stage[2]); }, "8"},
      {"a common variable by percent", [](auto& t) { t.world.common[1] = 80; },
       Op{.targetKind = 1, .index = 1, .operation = 0, .constant = 25, .percent = 1}, [&](auto& t) { return num(t.world.common[1]); }, "20"},
      {"Z takes the operand's low byte and its range", [](auto&) {}, Op{.status = kStatusZ, .constant = 258},
       [&](auto& t) { return num(t.self.z); }, "2"},
      {"Z clamped to 7", [](auto&) {}, Op{.status = kStatusZ, .constant = 9}, [&](auto& t) { return num(t.self.z); }, "7"},
      {"/ 0 leaves the defence", [](auto& t) { t.self.defence = 40; }, Op{.status = kStatusDefence, .operation = 4},
       [&](auto& t) { return num(t.self.defence); }, "40"},
      {"HP = 150 % of the maximum, through the HP change", [](auto& t) { t.self.hp = 4; },
       Op{.status = kStatusHp, .operation = 0, .constant = 150, .base = 1, .gauge = 1},
       [&](auto& t) { return num(t.self.hp) + " " + num(t.self.hpChanges.at(0).first) + " " + num(t.self.hpChanges.at(0).second); },
       "10 11 1"},
      {"another's HP to 0 asks for a defeat check", [](auto& t) { t.self.target = &t.other; },
       Op{.subject = 1, .status = kStatusHp, .operation = 2, .constant = 50}, [&](auto& t) { return num(t.other.hp) + " " + num(t.world.defeatChecks); },
       "0 1"},
      {"one's own HP to 0 does not", [](auto&) {}, Op{.status = kStatusHp, .operation = 2, .constant = 50},
       [&](auto& t) { return num(t.self.hp) + " " + num(t.world.defeatChecks); }, "0 0"},
      {"no target, nothing", [](auto& t) { t.self.power = 1; }, Op{.subject = 1, .status = kStatusPower, .constant = 9},
       [&](auto& t) { return num(t.self.power); }, "1"},
      {"not while invincible", [](auto& t) { t.self.flags[kFlagInvincible] = 1; }, Op{.status = kStatusPower, .constant = 9, .notInvincible = 1},
       [&](auto& t) { return num(t.self.power); }, "0"},
      {"sight only for a player", [](auto&) {}, Op{.status = kStatusSight, .constant = 9},
       [&](auto& t) { return num(t.self.sight) + " " + num(t.self.changed.size()); }, "0 0"},
      {"sight of a player, then its light", [](auto& t) { t.self.playerOperated = true; }, Op{.status = kStatusSight, .constant = 90},
       [&](auto& t) { return num(t.self.sight) + " " + num(t.self.changed.at(0)); }, "40 8"},
      {"the percent byte does not scale the sight", [](auto& t) { t.self.playerOperated = true; t.self.sight = 4; },
       Op{.status = kStatusSight, .constant = 30, .percent = 1}, [&](auto& t) { return num(t.self.sight); }, "30"},
      {"it scales Z at its width", [](auto& t) { t.self.z = 6; }, Op{.status = kStatusZ, .constant = 50, .percent = 1},
       [&](auto& t) { return num(t.self.z); }, "3"},
      // 16400 % of 200 is 32800, past 16 bits: held to the width, then to the range's top,
      // whether the operation or the percent byte takes the percentage.
      {"a percentage past the width by the percent operation", [](auto& t) { t.self.stopEase = 200; },
       Op{.status = kStatusStopEase, .operation = 6, .constant = 16400}, [&](auto& t) { return num(t.self.stopEase); }, "200"},
      {"the same percentage by the percent byte", [](auto& t) { t.self.stopEase = 200; },
       Op{.status = kStatusStopEase, .operation = 0, .constant = 16400, .percent = 1},
       [&](auto& t) { return num(t.self.stopEase); }, "200"},
      {"a lower maximum lowers HP", [](auto& t) { t.self.hp = 10; }, Op{.status = kStatusMaxHp, .constant = 6},
       [&](auto& t) { return num(t.self.maxHp) + " " + num(t.self.hp); }, "6 6"},
      {"unlimited lives stay", [](auto& t) { t.world.lives = 999999; }, Op{.subject = 2, .status = 4, .operation = 1, .constant = 1},
       [&](auto& t) { return num(t.world.lives); }, "999999"},
      {"lives clamp to 99", [](auto& t) { t.world.lives = 98; }, Op{.subject = 2, .status = 4, .operation = 1, .constant = 5},
       [&](auto& t) { return num(t.world.lives); }, "99"},
      {"a scroll speed sets its axis again", [](auto&) {}, Op{.subject = 2, .status = 2, .constant = 999},
       [&](auto& t) { return num(t.world.scrollY) + " " + num(t.world.scrollChanges.at(0)); }, "480 1"},
      {"the time as a target without a limit is still written", [](auto& t) { t.world.time = 50; t.world.timeLimit = false; },
       Op{.subject = 2, .status = 0, .operation = 1, .constant = 5}, [&](auto& t) { return num(t.world.time); }, "55"},
      {"the time as an operand without a limit is 0", [](auto& t) { t.world.time = 50; t.world.timeLimit = false; },
       Op{.status = kStatusPower, .operandType = 2, .operandSubject = 2, .operandStatus = 0}, [&](auto& t) { return num(t.self.power); }, "0"},
      {"an operand from the target", [](auto& t) { t.self.target = &t.other; t.other.defence = 33; },
       Op{.status = kStatusPower, .operandType = 2, .operandSubject = 1, .operandStatus = kStatusDefence},
       [&](auto& t) { return num(t.self.power); }, "33"},
      {"a computer's sight as an operand stops the command", [](auto& t) { t.self.power = 5; },
       Op{.status = kStatusPower, .operandType = 2, .operandStatus = kStatusSight}, [&](auto& t) { return num(t.self.power); }, "5"},
  };
  // The before hook runs on the new scene, the command is built from the case's Op and applied to
  // self, and the case's name tags any mismatch.
  for (const Case& c : cases) {
    Scene t;
    c.before(t);
    CmdStatusOp(t.self, c.op.Command());
    EXPECT_EQ(c.result(t), c.expected) << c.name;
  }
}

TEST(StatusOpsTest, RandomOperandsFallBetweenTheBoundsInEitherOrder) {
  // A fixed seed makes the 200 draws repeatable; the bounds are given high first, 5 then 1, and
  // every draw must still land between 1 and 5.
  SeedGameRandom(7);
  for (int i = 0; i < 200; ++i) {
    const int v = RandRange(5, 1);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 5);
  }
}

// Builds a status condition of kind 4, with the left target, status and comparison narrowed to one
// byte each and the value kept at full width.
cEdCondition Condition(int leftTarget, int leftStatus, int op, int value) {
  cEdCondition c;
  c.nKind = 4;
  c.nLeftTarget = static_cast<std::uint8_t>(leftTarget);
  c.nLeftStatus = static_cast<std::uint8_t>(leftStatus);
  c.nOp = static_cast<std::uint8_t>(op);
  c.nValue = value;
  return c;
}

TEST(StatusOpsTest, TheConditionReadsEachStatusAtItsWidth) {
  Scene t;
  FakeActor& self = t.self;
  FakeWorld& world = t.world;
  self.z = 2;
  // Z is compared at 8 bits, so 258 becomes 2 and matches.
  EXPECT_TRUE(CheckStatusCondition(Condition(0, kStatusZ, 0, 258), self));
  self.mark = 2;
  // The mark is not cut to one byte, so 2 does not match 258.
  EXPECT_FALSE(CheckStatusCondition(Condition(0, kStatusMark, 0, 258), self));
  // HP against a percentage of the maximum.
  self.hp = 5;
  // Operation 2 with the percent flag compares HP against 50 percent of the maximum: 5 passes and
  // 4 does not, so half of this fake's maximum lies above 4 and at most 5.
  cEdCondition half = Condition(0, kStatusHp, 2, 50);
  half.nPercent = 1;
  EXPECT_TRUE(CheckStatusCondition(half, self));
  self.hp = 4;
  EXPECT_FALSE(CheckStatusCondition(half, self));
  // The time on the left is the raw remaining time, even without a limit.
  world.time = 30;
  world.timeLimit = false;
  EXPECT_TRUE(CheckStatusCondition(Condition(2, 0, 0, 30), self));
  // Lives while unlimited: false whatever the test.
  world.lives = 999999;
  EXPECT_FALSE(CheckStatusCondition(Condition(2, 4, 1, 5), self));
  // No target: false.
  EXPECT_FALSE(CheckStatusCondition(Condition(1, kStatusPower, 0, 0), self));
  // A variable on the left against a stage variable on the right.
  cEdCondition vars = Condition(0, 0, 0, 0);
  // The left side reads stage variable 3 through source 1 and scope 1, and the right side reads
  // common variable 2 through source 3 and scope 0; both hold 11, so operation 0 holds.
  vars.nLeftSource = 1;
  vars.nLeftScope = 1;
  vars.nVarIndex = 3;
  vars.nRightSource = 3;
  vars.nRightScope = 0;
  vars.nRightIndex = 2;
  world.stage[3] = 11;
  world.common[2] = 11;
  EXPECT_TRUE(CheckStatusCondition(vars, self));
}

}  // namespace
