/*
 * Runs the name dialog modally, with one script line whose handler replays batches of events the
 * way the screen's loop delivers them. After each batch it records what the field shows. The tests
 * cover Return during input-method composition, caret editing, whole-or-nothing paste, the close
 * button and the dialog's placement. The fixture installs a settings object whose ranking name is
 * the dialog's starting text, and the tests read that same string back after OK.
 */
#include "input/dialogs/name_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/system_ini.h"
#include "input/dialogs/dialog_script.h"
#include "input/input_settings.h"
#include "platform/clipboard.h"
#include "platform/input/virtual_keys.h"
#include "support/utf8.h"

namespace {

namespace vk = platform::vk;
using Kind = platform::DialogEvent::Kind;
using Batch = std::vector<platform::DialogEvent>;

platform::DialogEvent Key(int key) {
  platform::DialogEvent event(Kind::KeyDown);
  event.virtualKey = key;
  return event;
}
// Control+V, which the paste test uses to insert the clipboard text.
platform::DialogEvent CtrlV() {
  platform::DialogEvent event = Key('V');
  event.control = true;
  return event;
}
platform::DialogEvent Typed(Kind kind, const char8_t* utf8) {
  platform::DialogEvent event(kind);
  event.text = testsupport::Utf8(utf8);
  return event;
}

// The name dialog driven batch by batch, as the screen's loop hands the events over.
class DrivenName : public cNameDlg {
 public:
  std::vector<Batch> batches;
  std::vector<std::string> shown;  // the field after each batch
  bool endedEarly = false;

 protected:
  // A batch after which the dialog has ended sets endedEarly and records nothing, so shown holds
  // exactly one entry per batch that left it open.
  bool RunScriptLine(const std::vector<std::string>& /*words*/) override {
    for (const Batch& batch : batches) {
      HandleBatch(batch);
      if (ended()) {
        endedEarly = true;
        break;
      }
      shown.push_back(edits.empty() ? "" : edits[0].Shown());
    }
    return true;
  }
};

// The name starts as "aaa"; OK overwrites `fixed`, while the close button leaves it as it was.
struct Names : cInputSettings {
  std::string fixed = "aaa";
  std::string* FixedRankingName() override { return &fixed; }
};

class NameDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    LogInit("/dev/null");
    SetInputSettings(&names_);
    SceneMgr.TitleChoice = kTitleOptions;
  }
  // Restores the global settings pointer, script, title choice and English flag, so no other test
  // inherits this one's state.
  void TearDown() override {
    SetInputSettings(nullptr);
    SetDialogScript(std::nullopt);
    SceneMgr.TitleChoice = kTitleNewGame;
    SystemIni.English = 0;
  }
  int Run(DrivenName& dialog, std::vector<Batch> batches) {
    dialog.batches = std::move(batches);
    SetDialogScript(std::string("name"));
    return dialog.DoModal(0);
  }
  Names names_;
};

// Five batches, four recorded. Return is ignored while composing and in the batch that commits 山,
// and Escape does not cancel. In the last batch Return comes before the new composition, so it
// confirms the dialog with 山.
TEST_F(NameDialogTest, ReturnWhileComposingOrInTheCommitsBatchBelongsToTheInputMethod) {
  DrivenName dialog;
  EXPECT_EQ(Run(dialog, {
                            {Typed(Kind::Composition, u8"や")},
                            {Key(vk::kReturn)},  // composing: stays
                            {Typed(Kind::Composition, u8""), Typed(Kind::Text, u8"山"), Key(vk::kReturn)},
                            {Key(vk::kEscape)},  // no cancel
                            {Key(vk::kReturn), Typed(Kind::Composition, u8"だ")},  // Return first: confirms
                        }),
            1);
  EXPECT_EQ(dialog.shown.size(), 4u);
  EXPECT_TRUE(dialog.endedEarly);
  EXPECT_EQ(names_.fixed, "山");
}

TEST_F(NameDialogTest, TypingReplacesTheSelectedNameAndBackspaceAndTheCaretEdit) {
  DrivenName dialog;
  EXPECT_EQ(Run(dialog, {{Typed(Kind::Text, u8"ab")},
                         {Key(vk::kLeft), Typed(Kind::Text, u8"あ")},
                         {Typed(Kind::Text, u8"x")},  // a fourth: refused, the caret stays after あ
                         {Key(vk::kBack)},
                         {Key(vk::kHome), Key(vk::kDelete)},
                         {Key(vk::kReturn)}}),
            1);
  // The typed "ab" replaces the selected "aaa". あ goes in between a and b, and x is refused at
  // three characters. Backspace then removes あ, and Home followed by Delete removes a.
  EXPECT_EQ(dialog.shown, (std::vector<std::string>{"ab", "aあb", "aあb", "ab", "b"}));
  EXPECT_EQ(names_.fixed, "b");
}

// A paste is one change: one that does not fit is refused whole, as a fourth typed character is.
TEST_F(NameDialogTest, APasteGoesInWholeOrNotAtAll) {
  struct Case {
    const char8_t* name;
    const char8_t* clipboard;
    std::string after;  // the field after the paste, and the name OK stores
  };
  // The limit is three characters. "abcde", "yzw" after x and the four kanji are each refused
  // whole, while "a😀b\nc" keeps only "ab".
  const Case cases[] = {
      {u8"", u8"abcde", ""},
      {u8"", u8"ab", "ab"},
      {u8"", u8"a😀b\nc", "ab"},  // the first line, without what the code page lacks
      {u8"x", u8"yz", "xyz"},      // after the name: End undid the selection
      {u8"x", u8"yzw", "x"},
      {u8"", u8"山田太郎", ""},
  };
  for (const Case& c : cases) {
    names_.fixed = testsupport::Utf8(c.name);
    platform::SetClipboardText(testsupport::Utf8(c.clipboard));
    DrivenName dialog;
    // End moves the caret to the end and clears the selection, so the paste appends to the name
    // instead of replacing it.
    EXPECT_EQ(Run(dialog, {{Key(vk::kEnd)}, {CtrlV()}, {Key(vk::kReturn)}}), 1);
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{testsupport::Utf8(c.name), c.after}))
        << testsupport::Utf8(c.clipboard);
    EXPECT_EQ(names_.fixed, c.after) << testsupport::Utf8(c.clipboard);
  }
  platform::SetClipboardText("");
}

TEST_F(NameDialogTest, TheCloseButtonKeepsTheName) {
  DrivenName dialog;
  // "zz" was typed before the close event, yet the result is 0 and the stored name is unchanged.
  EXPECT_EQ(Run(dialog, {{Typed(Kind::Text, u8"zz")}, {platform::DialogEvent(Kind::Close)}}), 0);
  EXPECT_EQ(names_.fixed, "aaa");
}

TEST_F(NameDialogTest, PlacedAtTheSamePointOfTheFrameInBothModesWithTheEnglishLabel) {
  SystemIni.English = 1;
  DrivenName dialog;
  Run(dialog, {});
  const DialogRect window = dialog.WindowRect();
  EXPECT_EQ(window.x, 240);
  EXPECT_EQ(window.y, 220);
  EXPECT_EQ(dialog.Item(1007)->text, "     Name");
  EXPECT_EQ(dialog.FocusedId(), cNameDlg::kName);
  DialogCanvas canvas;
  dialog.Paint(canvas);
  // A point where a caption bar would sit is drawn in the face colour.
  EXPECT_EQ(canvas.At(window.x + 10, window.y + 8), dialog_colours::kFace) << "a popup without a caption";
}

TEST(EditBinding, SetGivesTheLimits) {
  std::string target;
  EditBinding binding;
  // A limit of 3 characters on 1 line gives size 4; with 0 lines, charsPerLine becomes 0.
  binding.Set(1003, &target, 3, 1);
  EXPECT_EQ(binding.size, 4);
  EXPECT_EQ(binding.charsPerLine, 3);
  EXPECT_EQ(binding.lines, 1);
  binding.Set(1003, &target, 3, 0);
  EXPECT_EQ(binding.charsPerLine, 0);
}

}  // namespace
