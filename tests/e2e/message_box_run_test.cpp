#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "input/dialogs/dialog_canvas.h"
#include "platform/process/child_process.h"
#include "platform/video/frame.h"
#include "support/png_reader.h"
#include "support/temp_folder.h"
#include "program_run_fixture.h"

// The program's message boxes, drawn in its own window whatever thread asks them.
namespace {

using e2e::kExitLimitMs;
using e2e::ProgramRunTest;
namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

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
  void StartScripted(platform::ChildProcess& program, const std::string& keys, const std::string& dialogs) {
    game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
    game_.Write("keys.txt", keys);
    game_.Write("dialogs.txt", dialogs);
    Start(program, game_,
          {{"KESTREL_UNPACED", "1"},
           {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()},
           {"KESTREL_DIALOG_SCRIPT", (game_.path() / "dialogs.txt").string()}});
  }
  fs::path Shot(int i) const { return game_.path() / ("box" + std::to_string(i) + ".png"); }
};

// The stage loader (its own thread) and the world map (the game thread) each say why the
// damaged first stage cannot be played; the map then closes the program.
TEST_F(MessageBoxRunTest, AStageThatCannotBeReadIsToldInBoxesDrawnInTheWindow) {
  game_.Write("default/stg4/Meadow.stg4_000", "garbage");
  std::ostringstream keys;
  e2e::NewGameToMeadow(keys);
  // Its question opens by itself; its Yes loads the stage.
  keys << "wait 10\npress Up\nwait 2\npress Z\nwait 2\n";
  for (int i = 0; i < 2; ++i) keys << "wait 30\nshot " << Shot(i).string() << "\nwait 2\npress Return\n";
  keys << "wait 100000\n";
  platform::ChildProcess program;
  // The first start's own question is a box in the window too.
  StartScripted(program, keys.str(), "box yes\nbox keys\nbox keys\n");
  EXPECT_EQ(program.WaitForExit(kExitLimitMs), 0);
  EXPECT_TRUE(fs::exists(game_.path() / "data" / "System.dat"));
  for (int i = 0; i < 2; ++i) EXPECT_GT(FacePixelsOnTheMiddleRow(Shot(i)), 300) << i;
  EXPECT_NE(ReadFileBytes(Shot(0)), ReadFileBytes(Shot(1))) << "two boxes, two texts";
  EXPECT_EQ(ReportLog(game_).find("dialog script"), std::string::npos) << ReportLog(game_);
}

}  // namespace
