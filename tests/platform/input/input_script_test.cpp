/*
 * Tests that a parsed InputScript drives the platform's shared input state one Step at a time:
 * keys held across waits, pads plugged and unplugged, clicks reaching dialogs only while capture
 * is on, and bad lines rejected with a message naming them. Each test parses text, calls Step,
 * then reads the state back through IsKeyDown, JoyGetPosEx or TakeDialogEvents.
 */
#include "platform/input/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/dialog_events.h"
#include "platform/input/joystick.h"
#include "platform/input/key_flags.h"

namespace {

using namespace platform;

class InputScriptTest : public testing::Test {
 protected:
  // Key and pad state outlive the script object, so both are cleared here, or a key left down
  // would show in the next test.
  void TearDown() override {
    ReleaseAllKeys();
    UnplugAllPads();
  }
  // Steps the script and notes, per step, whether `key` was down.
  std::vector<bool> Run(const char* text, int key, int steps) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, error)) << error;
    std::vector<bool> down;
    for (int i = 0; i < steps; ++i) {
      script.Step();
      // The key is read after each step, so entry i is the state once step i+1 has run.
      down.push_back(IsKeyDown(key));
    }
    return down;
  }
};

TEST_F(InputScriptTest, WaitsHoldTheStateForThatManySteps) {
  // The "wait 1" step leaves Right up, the "down Right" line plus "wait 3" keep it down for steps
  // two to four, and "up Right" leaves steps five and six up.
  EXPECT_EQ(Run("# held three frames\nwait 1\ndown Right\nwait 3\nup Right\n", 0x27, 6),
            (std::vector<bool>{false, true, true, true, false, false}));
  EXPECT_EQ(Run("press Z\nwait 2\npress Z\npress X\n", 'Z', 4), (std::vector<bool>{true, false, true, false}));
}

TEST_F(InputScriptTest, PadsPlugAndUnplug) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("pad 1 0 65535 0x3\nwait 2\nunplug 1\n", error)) << error;
  JoyReading reading;
  script.Step();
  ASSERT_EQ(JoyGetPosEx(1, reading), 0);
  EXPECT_EQ(reading.x, 0u);
  EXPECT_EQ(reading.y, 65535u);
  EXPECT_EQ(reading.buttons, 3u);
  EXPECT_FALSE(script.Finished());
  script.Step();
  // The third step runs the unplug line, and Finished turns true only then.
  script.Step();
  EXPECT_EQ(JoyGetPosEx(1, reading), kJoyUnplugged);
  EXPECT_TRUE(script.Finished());
}

// A click is the button's press and, a step later, its release, at the point; the game hears
// neither while no dialog is open.
TEST_F(InputScriptTest, AClickPressesAndReleasesAtItsPointOnAnOpenDialogOnly) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("click 1 2\nwait 2\ndown Shift\nclick 639 479\n", error)) << error;
  script.Step();
  // Capture is still off, so this first click queues no events.
  script.Step();
  EXPECT_TRUE(TakeDialogEvents().empty());
  SetDialogCapture(true);
  script.Step();
  script.Step();
  const std::vector<DialogEvent> events = TakeDialogEvents();
  SetDialogCapture(false);
  ASSERT_EQ(events.size(), 3u);  // the Shift key, the press, its release
  EXPECT_EQ(events[1].kind, DialogEvent::Kind::MouseDown);
  EXPECT_EQ(events[2].kind, DialogEvent::Kind::MouseUp);
  // The later click carries the held Shift and its own point, the picture's last in-range pixel.
  for (const DialogEvent& event : {events[1], events[2]}) {
    EXPECT_EQ(event.virtualKey, 1);
    EXPECT_EQ(event.x, 639);
    EXPECT_EQ(event.y, 479);
    EXPECT_TRUE(event.shift);
  }
}

TEST_F(InputScriptTest, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"down Left\njump Z\n", "line 2: unknown command"},
      {"down\n", "line 1: no key named"},
      {"press Nope\n", "unknown key \"Nope\""},
      {"wait 0\n", "wait takes"},
      {"wait 99999999999999999999\n", "wait takes"},
      {"pad 16 0 0 0\n", "out of range: 16"},
      {"pad 0 70000 0 0\n", "out of range: 70000"},
      {"pad 0 0 0\n", "pad takes"},
      {"unplug x\n", "unplug takes"},
      {"click 10\n", "click takes"},
      {"click 640 0\n", "outside the picture: 640"},
      {"click 0 -1\n", "outside the picture: -1"},
  };
  for (const auto& [text, message] : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(text, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
    script.Step();  // nothing was kept
    EXPECT_FALSE(IsKeyDown(0x25));
  }
}

}  // namespace
