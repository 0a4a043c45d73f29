// The open chooser on the screen, driven by the events the window hands it: presses and
// releases of the left button at points of the picture, keys, and typed text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/report_log.h"
#include "input/dialogs/dialog_canvas.h"
#include "input/dialogs/dialog_script.h"
#include "input/dialogs/file_chooser.h"
#include "platform/files/path_resolver.h"
#include "platform/input/virtual_keys.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using Kind = platform::DialogEvent::Kind;

constexpr int kRowHeight = 14;  // the list's rows, from 2 pixels inside its frame

// The chooser opened by a script line that answers nothing; `drive` then plays the user.
class ScreenChooser : public cFileChooser {
 public:
  using cFileChooser::cFileChooser;
  std::function<void(ScreenChooser&)> drive;

  void Press(int x, int y) {
    platform::DialogEvent down(Kind::MouseDown);
    down.virtualKey = vk::kLeftButton;
    down.x = x;
    down.y = y;
    platform::DialogEvent up = down;
    up.kind = Kind::MouseUp;
    HandleBatch({down, up});
  }
  void Key(int key) {
    platform::DialogEvent event(Kind::KeyDown);
    event.virtualKey = key;
    HandleBatch({event});
  }
  void Type(const std::string& utf8) {
    platform::DialogEvent event(Kind::Text);
    event.text = utf8;
    HandleBatch({event});
  }
  DialogRect Rect(std::uint16_t id) const { return ItemRect(*Item(id)); }
  // A point inside the field, `dx` pixels from its left edge.
  void PressField(int dx) {
    const DialogRect field = Rect(kName);
    Press(field.x + dx, field.y + field.height / 2);
  }
  void PressRow(int row) {
    const DialogRect list = Rect(kList);
    Press(list.x + 20, list.y + 2 + row * kRowHeight + kRowHeight / 2);
  }
  const std::string& Field() const { return Item(kName)->text; }
  // The rows drawn as chosen, by the colour at their left end.
  int ChosenRows() const {
    DialogCanvas canvas;
    Paint(canvas);
    const DialogRect list = Rect(kList);
    int chosen = 0;
    for (int y = list.y + 2 + kRowHeight / 2; y < list.y + list.height - 2; y += kRowHeight) {
      if (canvas.At(list.x + 3, y) != dialog_colours::kWindow) ++chosen;
    }
    return chosen;
  }

 protected:
  bool RunScriptLine(const std::vector<std::string>& /*words*/) override {
    drive(*this);
    return true;
  }
};

class FileChooserScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    for (const char* folder : {"data/stg4/Old", "data/a", "data/b", "data/c"}) fs::create_directories(game_.path() / folder);
    for (const char* name : {"c01-1.stg4_000", "c01-2.stg4_000", "Meadow.stg4_000", "Dusk.stg4_000"}) {
      std::ofstream(game_.path() / "data" / "stg4" / name) << "x";
    }
    fs::current_path(game_.path());
    platform::GameFolder().Forget();
    LogInit((game_.path() / "Report_Game.txt").string());
  }
  void TearDown() override {
    SetDialogScript(std::nullopt);
    LogInit("/dev/null");
    fs::current_path(previous_);
    platform::GameFolder().Forget();
  }
  // The chooser's answer: the path chosen, or "" when it ended without one.
  std::string Run(ScreenChooser& chooser, std::function<void(ScreenChooser&)> drive) {
    chooser.drive = std::move(drive);
    SetDialogScript(std::string("open user"));
    return chooser.DoModal(0) == 1 ? chooser.Result() : std::string();
  }

  const FileChooserRequest request_{"Load", "data\\stg4\\", "StageFile", "*.stg4_*;*.rpl4_*", "stg4_*;rpl4_*",
                                    false, {}};
  testsupport::TempFolder game_;
  fs::path previous_;
};

// Rows of data\stg4: "..", Old, c01-1, c01-2, Dusk, Meadow.
TEST_F(FileChooserScreenTest, TheNameFieldHasTheFocusFirstAndWhatIsTypedThereOpens) {
  struct Case {
    std::vector<std::string> typed;  // a "\b" is Backspace
    std::string opened;
  };
  const Case cases[] = {
      {{"Dusk.stg4_000"}, "data\\stg4\\Dusk.stg4_000"},
      {{"data\\stg4\\c01-1.stg4_000"}, "data\\stg4\\c01-1.stg4_000"},  // a path from the game folder
      {{"meadox", "\b", "w.STG4_000"}, "data\\stg4\\Meadow.stg4_000"},
      {{"Missing.stg4_000"}, ""},  // nothing to open: the chooser stays until cancelled
  };
  for (const Case& c : cases) {
    ScreenChooser chooser(request_);
    std::uint16_t focus = 0;
    std::string folder;
    const std::string opened = Run(chooser, [&](ScreenChooser& user) {
      focus = user.FocusedId();
      for (const std::string& text : c.typed) {
        if (text == "\b") user.Key(vk::kBack);
        else user.Type(text);
      }
      user.Key(vk::kReturn);
      folder = user.Folder();
    });
    EXPECT_EQ(focus, cFileChooser::kName) << c.typed[0];
    EXPECT_EQ(opened, c.opened) << c.typed[0];
    EXPECT_EQ(folder, "data\\stg4") << c.typed[0];
  }
}

TEST_F(FileChooserScreenTest, AClickInTheFieldTakesTheFocusFromTheListAndPutsTheCaretWhereItWas) {
  ScreenChooser chooser(request_);
  std::vector<std::uint16_t> focus;
  std::vector<std::string> field;
  std::string folder;
  const std::string opened = Run(chooser, [&](ScreenChooser& user) {
    user.PressRow(5);  // Meadow: its name in the field, the list focused
    focus.push_back(user.FocusedId());
    user.PressField(user.Rect(cFileChooser::kName).width - 4);  // after the text's end
    focus.push_back(user.FocusedId());
    user.Key(vk::kBack);  // edits the name, not the folder
    user.Key(vk::kBack);
    user.Type("00");
    field.push_back(user.Field());
    user.PressField(3 + 6 * 6 + 2);  // the boundary after "Meadow" (6 pixels a character here)
    user.Key(vk::kBack);
    user.Type("W");
    user.Key(vk::kLeft);
    user.Key(vk::kLeft);
    user.Type("o");
    field.push_back(user.Field());
    user.PressField(1);  // the start
    user.Key(vk::kDelete);
    user.Type("m");
    field.push_back(user.Field());
    folder = user.Folder();
    user.Key(vk::kReturn);
  });
  EXPECT_EQ(focus, (std::vector<std::uint16_t>{cFileChooser::kList, cFileChooser::kName}));
  EXPECT_EQ(field, (std::vector<std::string>{"Meadow.stg4_000", "MeadooW.stg4_000", "meadooW.stg4_000"}));
  EXPECT_EQ(folder, "data\\stg4");
  EXPECT_EQ(opened, "") << "no such file";
}

TEST_F(FileChooserScreenTest, TabWalksTheControlsAndReturnOnTheListEntersTheChosenFolder) {
  ScreenChooser chooser(request_);
  std::vector<std::uint16_t> focus;
  std::vector<std::string> folders;
  const std::string opened = Run(chooser, [&](ScreenChooser& user) {
    for (int i = 0; i < 3; ++i) {
      user.Key(vk::kTab);
      focus.push_back(user.FocusedId());
    }
    user.Key(vk::kDown);  // Old
    user.Key(vk::kReturn);  // the name is empty: into the folder
    folders.push_back(user.Folder());
    user.Key(vk::kReturn);  // ".." back up
    folders.push_back(user.Folder());
    user.PressRow(2);  // c01-1 chosen: its name in the field
    user.Key(vk::kTab);  // into the field, its text selected and typed over
    focus.push_back(user.FocusedId());
    user.Type("Dusk.stg4_000");
    user.Key(vk::kReturn);
  });
  EXPECT_EQ(focus, (std::vector<std::uint16_t>{cFileChooser::kOk, cFileChooser::kCancel, cFileChooser::kList,
                                               cFileChooser::kName}));
  EXPECT_EQ(folders, (std::vector<std::string>{"data\\stg4\\Old", "data\\stg4"}));
  EXPECT_EQ(opened, "data\\stg4\\Dusk.stg4_000");
}

TEST_F(FileChooserScreenTest, OneRowIsChosenInEveryFolderTheListShows) {
  ScreenChooser chooser(request_);
  std::vector<int> chosen;
  std::vector<std::string> folders;
  Run(chooser, [&](ScreenChooser& user) {
    chosen.push_back(user.ChosenRows());
    user.PressRow(4);  // Dusk
    chosen.push_back(user.ChosenRows());
    user.Key(vk::kBack);  // up to data: "..", a, b, c, stg4
    folders.push_back(user.Folder());
    chosen.push_back(user.ChosenRows());
    user.Key(vk::kDown);
    user.Key(vk::kDown);
    user.Key(vk::kDown);
    user.Key(vk::kDown);
    user.Key(vk::kReturn);  // back into stg4
    folders.push_back(user.Folder());
    chosen.push_back(user.ChosenRows());
    user.Key(vk::kEscape);
  });
  EXPECT_EQ(folders, (std::vector<std::string>{"data", "data\\stg4"}));
  EXPECT_EQ(chosen, (std::vector<int>{1, 1, 1, 1}));
}

}  // namespace
