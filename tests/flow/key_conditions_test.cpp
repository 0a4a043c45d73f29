// Key conditions matched against the press and release history that the frames' input words
// leave in the event lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ed_key_condition.h"
#include "data/system_data.h"
#include "fake_actor.h"
#include "flow/flow_install.h"
#include "flow/key_conditions.h"
#include "support/bad_index_log.h"

namespace {

using flowtest::Command;
using flowtest::FakeActor;
using flowtest::FlowOf;

// Direction bits that Played writes into the direction word, and the indices in a condition's key
// states for those directions and the first two buttons; in the cases, button word 1 presses
// button 1, 2 presses button 2, and 3 presses both.
constexpr std::uint16_t kLeft = 1, kRight = 2, kDown = 8;
constexpr int kSlotLeft = 1, kSlotRight = 2, kSlotDown = 4, kSlotButton1 = 11, kSlotButton2 = 12;

// A run of `count` frames that all carry the same direction and button words.
struct Frames {
  int count;
  std::uint16_t dir;
  std::uint16_t button = 0;
};

// Writes each frame's words and calls UpdateEvents once per frame, so the history grows one frame
// at a time and the last run listed is the newest; a run with a count of 0 adds nothing.
cInput Played(std::initializer_list<Frames> frames) {
  cInput input;
  for (const Frames& f : frames) {
    for (int i = 0; i < f.count; ++i) {
      input.m_wDir = f.dir;
      input.m_wButton = f.button;
      input.UpdateEvents();
    }
  }
  return input;
}

// Every slot starts at state 0, and only the listed slots are set; in these cases 1 means held and
// 2 means released. bAnyHold is set so that no hold length is checked; the timed cases clear it to
// apply their minimum and maximum.
cEdKeyCondition Key(std::initializer_list<std::pair<int, int>> slots, int rule = 0) {
  cEdKeyCondition c;
  c.keyStates.assign(kKeySlots, 0);
  for (const auto& [slot, state] : slots) c.keyStates[slot] = static_cast<std::uint8_t>(state);
  c.bAnyHold = 1;
  c.nKeyRule = static_cast<std::uint8_t>(rule);
  return c;
}

// bLegacy669 is shared global state, and one test turns it on, so it is cleared after each test to
// keep the other tests on the current rule.
class KeyConditionsTest : public testing::Test {
 protected:
  ~KeyConditionsTest() override { SystemData.bLegacy669 = 0; }
};

TEST_F(KeyConditionsTest, OneStepStatesDurationsRulesAndFacing) {
  cEdKeyCondition held = Key({{kSlotButton1, 1}});
  cEdKeyCondition timed = held;
  timed.bAnyHold = 0;
  timed.nMinHold = 10;
  timed.nMaxHold = 20;
  cEdKeyCondition released = Key({{kSlotButton1, 2}});
  cEdKeyCondition onlyOne = Key({{kSlotButton1, 1}, {kSlotButton2, 1}}, 2);
  cEdKeyCondition either = Key({{kSlotButton1, 1}, {kSlotButton2, 1}}, 1);
  cEdKeyCondition right = Key({{kSlotRight, 1}});
  // With mirroring, a character facing left reads the right slot as the left direction, so the
  // left bit satisfies it and the right bit no longer does.
  right.bMirror = 1;
  struct Case {
    const char* name;
    cEdKeyCondition condition;
    cInput input;
    bool facingLeft;
    bool matches;
  };
  const Case cases[] = {
      {"pressed from its first frame", held, Played({{5, 0}, {1, 0, 1}}), false, true},
      {"not pressed", held, Played({{5, 0}}), false, false},
      {"9 frames are too few", timed, Played({{5, 0}, {9, 0, 1}}), false, false},
      {"10 frames match", timed, Played({{5, 0}, {10, 0, 1}}), false, true},
      {"20 frames match", timed, Played({{5, 0}, {20, 0, 1}}), false, true},
      {"21 frames are too many", timed, Played({{5, 0}, {21, 0, 1}}), false, false},
      {"released for a frame", released, Played({{3, 0, 1}, {1, 0}}), false, true},
      {"still pressed is not released", released, Played({{3, 0, 1}}), false, false},
      {"exactly one of two, both pressed", onlyOne, Played({{2, 0, 3}}), false, false},
      {"exactly one of two, one pressed", onlyOne, Played({{2, 0, 2}}), false, true},
      {"at least one of two", either, Played({{2, 0, 2}}), false, true},
      {"facing right, right held", right, Played({{2, kRight}}), false, true},
      {"facing left, right means left", right, Played({{2, kLeft}}), true, true},
      {"facing left, right held", right, Played({{2, kRight}}), true, false},
  };
  for (const Case& c : cases) {
    // A single condition is matched with a gap of 3, so only its own state, hold length, rule and
    // facing decide the result. In the timed cases, 10 and 20 frames both match, so the bounds are
    // inclusive.
    EXPECT_EQ(MatchKeySequence(cVector<cEdKeyCondition>{c.condition}, 3, c.input, c.facingLeft), c.matches) << c.name;
  }
  // The jump's test of the newest state alone ignores durations.
  EXPECT_TRUE(CheckKeyState(Played({{3, 0, 1}}), timed));
  EXPECT_FALSE(CheckKeyState(Played({{3, 0, 2}}), timed));
}

TEST_F(KeyConditionsTest, SequencesMatchBackThroughTheHistoryWithinTheGap) {
  const cVector<cEdKeyCondition> downThenRight = {Key({{kSlotDown, 1}}), Key({{kSlotRight, 1}})};
  struct Case {
    const char* name;
    cInput input;
    int gap;
    bool matches;
  };
  // A gap of 2 accepts two frames between the end of down and the start of right, but a gap of 1
  // does not. The newest step must still hold in the last frame.
  const Case cases[] = {
      {"touching", Played({{5, 0}, {6, kDown}, {3, kRight}}), 0, true},
      {"two frames between, gap 3", Played({{5, 0}, {6, kDown}, {2, 0}, {3, kRight}}), 3, true},
      {"two frames between, gap 2", Played({{5, 0}, {6, kDown}, {2, 0}, {3, kRight}}), 2, true},
      {"two frames between, gap 1", Played({{5, 0}, {6, kDown}, {2, 0}, {3, kRight}}), 1, false},
      {"two frames between, gap 0", Played({{5, 0}, {6, kDown}, {2, 0}, {3, kRight}}), 0, false},
      {"the wrong order", Played({{5, 0}, {3, kRight}, {6, kDown}}), 3, false},
      {"the newest step not current", Played({{5, 0}, {6, kDown}, {3, kRight}, {1, 0}}), 3, false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchKeySequence(downThenRight, c.gap, c.input, false), c.matches) << c.name;
}

TEST_F(KeyConditionsTest, AStepFoundOnlyAFrameLateIsRefusedWhenTheNewerStepClaimsThatMoment) {
  const cVector<cEdKeyCondition> downTwice = {Key({{kSlotDown, 1}}), Key({{kSlotDown, 1}})};
  // A single six-frame press of down can satisfy both steps only if the older step is found a
  // frame late, at the moment the newer step already claims; the legacy flag allows that.
  const cInput input = Played({{5, 0}, {6, kDown}});
  EXPECT_FALSE(MatchKeySequence(downTwice, 3, input, false));
  SystemData.bLegacy669 = 1;
  EXPECT_TRUE(MatchKeySequence(downTwice, 3, input, false));
}

TEST_F(KeyConditionsTest, TheCursorComesBackToWhereItWasAfterAnyShiftThereAndBack) {
  const cInput input = Played({{40, 0}, {6, kDown}, {2, 0}, {3, kRight, 1}, {1, kLeft}, {4, 0, 2}});
  const KeyCursor now = KeyCursorNow(input);
  // Shifting back by d and then forward by d, for every d from 1 to 15, must leave each slot's p
  // and f as they were.
  for (int d = 1; d <= 15; ++d) {
    KeyCursor cursor = now;
    ShiftKeyCursor(cursor, input, -d);
    ShiftKeyCursor(cursor, input, d);
    for (int s = 0; s < kKeySlots; ++s) {
      EXPECT_EQ(cursor.p[s], now.p[s]) << "d " << d << " slot " << s;
      EXPECT_EQ(cursor.f[s], now.f[s]) << "d " << d << " slot " << s;
    }
  }
}

TEST_F(KeyConditionsTest, ANonContinuousKeyFlowStartsOncePerPress) {
  FakeActor actor;
  // The flow has switch 5 and a key condition on button 1. Each frame() call writes the hero's
  // button word into the global input, advances one frame and tests the flow; the saved input is
  // put back at the end.
  actor.defs = {FlowOf(0, {Command(1, 0)}, 5)};
  actor.defs[0].keyConditions.push_back(Key({{kSlotButton1, 1}}));
  InstallFlows(actor, actor.defs, 0, 0);
  cFlow& flow = actor.FlowState().Flows[0];
  cInput& hero = PlayerInputs[0];
  const cInput saved = hero;
  const auto frame = [&](std::uint16_t button) {
    hero.m_wButton = button;
    hero.UpdateEvents();
    return CheckKeyConditions(actor, flow);
  };
  EXPECT_TRUE(frame(1));
  EXPECT_FALSE(frame(1));  // held: taken, and the flow's switch is kept busy
  EXPECT_EQ(actor.FlowState().Running[5], 1);
  EXPECT_FALSE(frame(0));
  EXPECT_TRUE(frame(1));
  // Once the flow is continuous, a press that is still held starts it again.
  actor.defs[0].bKeyContinuous = 1;
  EXPECT_TRUE(frame(1));
  hero = saved;
}

// A condition stored with fewer than the 19 states (a hand-made or damaged file) is read through
// the checked list: each slot it lacks is reported, by the step test and by the jump's test
// alike, and stands on the state of slot 0.
TEST_F(KeyConditionsTest, AConditionShortOfTheNineteenSlotsIsReportedForEachSlotItLacks) {
  cEdKeyCondition button1 = Key({{kSlotButton1, 1}});
  // Slots 12 to 18 are missing. Each read of one of them is logged with the list length of 12 and
  // takes slot 0's state, which is 0, so only button 1 is tested.
  button1.keyStates.resize(kSlotButton1 + 1);  // slots 0 to 11
  const cInput input = Played({{3, 0, 1}});
  std::vector<std::string> lacking;
  for (int slot = kSlotButton1 + 1; slot < kKeySlots; ++slot) {
    lacking.push_back(testsupport::BadIndexLog::VectorLine(slot, kSlotButton1 + 1, 1));
  }
  {
    // Each log is scoped, so the step test and the jump's test are checked against their own lines
    // only.
    testsupport::BadIndexLog log;
    int out = 0;
    EXPECT_TRUE(MatchKeyStep(button1, KeyCursorNow(input), out, input, false));
    EXPECT_EQ(log.Lines(), lacking);
    EXPECT_EQ(log.Closes(), static_cast<int>(lacking.size()));
  }
  testsupport::BadIndexLog log;
  EXPECT_TRUE(CheckKeyState(input, button1));
  EXPECT_EQ(log.Lines(), lacking);
}

}  // namespace
