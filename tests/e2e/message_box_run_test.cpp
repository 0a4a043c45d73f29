#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "input/dialogs/dialog_canvas.h"
#include "platform/process/child_process.h"
#include "platform/process/window_registry.h"
#include "platform/video/frame.h"
#include "support/png_reader.h"
#include "support/temp_folder.h"
#include "support/utf8.h"
#include "program_run_fixture.h"

// The program's message boxes, drawn in its own window whatever thread asks them.
namespace {

using e2e::kExitLimitMs;
using e2e::ProgramRunTest;
namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

// A box's face runs across the middle row of the screen; the game's pictures have no such grey.
int FacePixelsOnTheMiddleRow(const fs::path& shot) {
  platform::Frame frame;
  if (!testsupport::ReadPng(shot, frame)) return -1;
  int count = 0;
  const int y = frame.height / 2;
  for (int x = 0; x < frame.width; ++x) {
    if (frame.At(x, y) == dialog_colours::kFace) ++count;
  }
  return count;
}

class MessageBoxRunTest : public ProgramRunTest {
 protected:
  void StartScripted(platform::ChildProcess& program, const std::string& keys, const std::string& dialogs,
                     const TempFolder* folder = nullptr) {
    const TempFolder& game = folder != nullptr ? *folder : game_;
    Start(program, game, ScriptedRun(game, keys, dialogs), {}, game.path() / "stderr.txt");
  }
  static std::string Errors(const TempFolder& folder) { return ReadFileBytes(folder.path() / "stderr.txt"); }
  fs::path Shot(int i) const { return game_.path() / ("box" + std::to_string(i) + ".png"); }
};

// The stage loading and the world map (both on the game thread, the reading on the loader's
// own) each say why the unreadable first stage cannot be played; Escape then closes the
// program. The file is older than the trailer check: a damaged trailer posts the close before
// the map's box, and a close answers every box asked after it unseen, whichever comes first.
TEST_F(MessageBoxRunTest, AStageThatCannotBeReadIsToldInBoxesDrawnInTheWindow) {
  game_.Write("default/stg4/Meadow.stg4_000", std::string("\x64\0\0\0garbage", 11));
  std::ostringstream keys;
  e2e::NewGameToMeadow(keys);
  // Its question opens by itself; its Yes loads the stage.
  keys << "wait 10\npress Up\nwait 2\npress Z\nwait 2\n";
  for (int i = 0; i < 2; ++i) keys << "wait 30\nshot " << Shot(i).string() << "\nwait 2\npress Return\n";
  keys << "wait 10\npress Escape\nwait 100000\n";
  platform::ChildProcess program;
  // The first start's own question is a box in the window too.
  StartScripted(program, keys.str(), "box yes\nbox keys\nbox keys\n");
  EXPECT_EQ(program.WaitForExit(kExitLimitMs), 0);
  EXPECT_TRUE(fs::exists(game_.path() / "data" / "System.dat"));
  for (int i = 0; i < 2; ++i) EXPECT_GT(FacePixelsOnTheMiddleRow(Shot(i)), 300) << i;
  EXPECT_NE(ReadFileBytes(Shot(0)), ReadFileBytes(Shot(1))) << "two boxes, two texts";
  EXPECT_EQ(ReportLog(game_).find("dialog script"), std::string::npos) << ReportLog(game_);
}

// The keys never answer: only the termination request can end these boxes.
constexpr const char* kNoKeys = "wait 100000000\n";

TEST_F(MessageBoxRunTest, ATerminationAnswersTheFirstStartQuestionAndTheStartStopsAtOnce) {
  platform::ChildProcess program;
  // The question, then the box saying the data folder was not made, both on the screen.
  StartScripted(program, kNoKeys, "box keys\nbox keys\n");
  ASSERT_TRUE(WaitForWindow(program));
  EXPECT_EQ(Close(program), 0);
  EXPECT_FALSE(fs::exists(game_.path() / "data"));
  EXPECT_NE(Errors(game_).find(testsupport::Utf8(u8"「data」フォルダの作成に失敗")), std::string::npos) << Errors(game_);
}

TEST_F(MessageBoxRunTest, ASecondStartAsksInItsOwnWindowAndATerminationAnswersItAsNo) {
  platform::ChildProcess first;
  Start(first, game_);
  ASSERT_TRUE(WaitForWindow(first));

  TempFolder otherFolder;
  platform::ChildProcess second;
  StartScripted(second, kNoKeys, "box keys\n", &otherFolder);
  // Its window is there before it asks.
  ASSERT_TRUE(e2e::WaitUntil([&] {
    const std::optional<platform::RegisteredWindow> window =
        platform::FindRegisteredWindowExcept("Kestrel4", std::nullopt, first.Identity().pid);
    return window && window->process.pid == second.Identity().pid;
  }));
  EXPECT_EQ(Close(second), 0);
  EXPECT_NE(Errors(otherFolder).find(testsupport::Utf8(u8"[二重起動] 既に起動しています。")), std::string::npos);
  EXPECT_FALSE(fs::exists(otherFolder.path() / "user_data"));
  EXPECT_TRUE(first.Running()) << "kept, as a No keeps it";
  EXPECT_EQ(Close(first), 0);
}

// The report log cannot be written (a read-only game folder); the error is still told.
TEST_F(MessageBoxRunTest, AnErrorIsShownWhenTheReportLogCannotBeWritten) {
  fs::create_directory(game_.path() / "Report_Game.txt");
  game_.Write("default/System.dat", "damaged");
  platform::ChildProcess program;
  StartScripted(program, kNoKeys, "");
  EXPECT_EQ(program.WaitForExit(kExitLimitMs), 0);
  EXPECT_NE(Errors(game_).find(testsupport::Utf8(u8"[エラー] data\\System.dat の読み込みに失敗")), std::string::npos)
      << Errors(game_);
}

}  // namespace
