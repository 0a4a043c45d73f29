#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/process/child_process.h"
#include "platform/process/window_registry.h"
#include "support/byte_builder.h"
#include "support/hang_limits.h"
#include "support/temp_folder.h"

// The real program run headless in game folders of its own.
namespace e2e {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

// Limits are hang detectors, not expectations: every wait ends as soon as its event comes,
// and only a program that hangs reaches them. A sanitizer build beside busy loops on every
// core has run a long scripted play for over six minutes, so a whole run is given fifteen
// (times the sanitizer factor), and a start, a close or the making of the game five.
constexpr std::uint32_t kExitLimitMs = testsupport::HangLimitMs(300000);
constexpr std::uint32_t kMakeGameLimitMs = testsupport::HangLimitMs(300000);
constexpr std::uint32_t kRunLimitMs = testsupport::HangLimitMs(900000);

// Polls until the condition holds or the limit has passed in real time.
template <typename Condition>
bool WaitUntil(Condition condition, std::uint32_t limitMs = kExitLimitMs) {
  return testsupport::Eventually(condition, limitMs);
}

// Input-script lines pressing the key `times` times, four frames apart.
inline void Press(std::ostream& s, const char* key, int times = 1) {
  for (int i = 0; i < times; ++i) s << "press " << key << "\nwait 4\n";
}

// The input script's keys from the title: New Game, then along the road from home to the
// tile before Meadow, the map's first stage.
inline void NewGameToMeadow(std::ostream& s) {
  s << "wait 60\npress Z\nwait 2\nwait 60\n";
  for (const char* key : {"Right", "Right", "Right", "Up", "Up"}) s << "press " << key << "\nwait 2\n";
}

inline std::string WindowDat(int x, int y, int width, int height, int maximized) {
  return testsupport::ByteBuilder().u32(750).fields(5).i32(x).i32(y).i32(width).i32(height).i32(maximized)
      .strings(0).bytes();
}

// A run in a game folder and a runtime folder of its own, so that runs side by side do not see
// each other.
struct FolderRun {
  TempFolder game;
  TempFolder runtime;
  platform::ChildProcess program;
};

// Runs the real program headless in game folders of its own, with a runtime folder of its
// own, so that the runs of a test find each other and nothing else.
class ProgramRunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) saved_ = runtime;
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    MakeGame(game_);
  }

  // The sample game, made afresh in the folder by its maker.
  static void MakeGame(const TempFolder& folder) {
    platform::ChildProcess maker;
    ASSERT_TRUE(maker.Start(KESTREL_SAMPLE_GAME_MAKER, {folder.path().string()}, {}, folder.path()));
    ASSERT_EQ(maker.WaitForExit(kMakeGameLimitMs), 0);
  }
  // The sample game made afresh in the run's folder and played in the drawing mode given (System.ini
  // lines) by the keys, seeded and unpaced; free play's file dialog opens `stage`.
  // A run in a folder of its own played headless, seeded and unpaced by its folder's keys.txt,
  // the play scene's frames logged to its frames.txt.
  static std::map<std::string, std::string> FolderRunEnvironment(const FolderRun& run) {
    return {{"XDG_RUNTIME_DIR", run.runtime.path().string()},
            {"KESTREL_HEADLESS", "1"},
            {"KESTREL_UNPACED", "1"},
            {"KESTREL_SEED", "5"},
            {"KESTREL_INPUT_SCRIPT", (run.game.path() / "keys.txt").string()},
            {"KESTREL_FRAME_LOG", (run.game.path() / "frames.txt").string()}};
  }
  static void StartFreePlay(FolderRun& run, const std::string& mode, const std::string& keys, const std::string& stage) {
    MakeGame(run.game);
    run.game.Write("System.ini", mode + "ShowFps=0\nExit\n");
    run.game.Write("keys.txt", keys);
    run.game.Write("dialogs.txt", "open " + stage + "\n");
    ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, {},
                                  {{"XDG_RUNTIME_DIR", run.runtime.path().string()},
                                   {"KESTREL_HEADLESS", "1"},
                                   {"KESTREL_UNPACED", "1"},
                                   {"KESTREL_SEED", "5"},
                                   {"KESTREL_INPUT_SCRIPT", (run.game.path() / "keys.txt").string()},
                                   {"KESTREL_DIALOG_SCRIPT", (run.game.path() / "dialogs.txt").string()}},
                                  run.game.path()));
  }
  void TearDown() override {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

  // With `errorOutput`, the program's stderr goes to that file.
  void Start(platform::ChildProcess& program, const TempFolder& folder,
             std::map<std::string, std::string> environment = {}, std::vector<std::string> arguments = {},
             const fs::path& errorOutput = {}) {
    environment["XDG_RUNTIME_DIR"] = runtime_.path().string();
    environment["KESTREL_HEADLESS"] = "1";
    ASSERT_TRUE(program.Start(KESTREL_EXECUTABLE, arguments, environment, folder.path(), errorOutput));
  }

  // Sets the game in `folder` up to be played in Direct3D in a window by the key and dialog
  // scripts given, and returns the environment that plays them seeded and unpaced, the play
  // scene's frames logged to frames.txt.
  static std::map<std::string, std::string> ScriptedRun(const TempFolder& folder, const std::string& keys,
                                                        const std::string& dialogs) {
    folder.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
    folder.Write("keys.txt", keys);
    folder.Write("dialogs.txt", dialogs);
    return {{"KESTREL_UNPACED", "1"},
            {"KESTREL_SEED", "5"},
            {"KESTREL_INPUT_SCRIPT", (folder.path() / "keys.txt").string()},
            {"KESTREL_DIALOG_SCRIPT", (folder.path() / "dialogs.txt").string()},
            {"KESTREL_FRAME_LOG", (folder.path() / "frames.txt").string()}};
  }

  // `stage` played at once from the command line, as a test play starts it, in Direct3D in a
  // window, seeded and unpaced, by the input script `keys`, which ends the program; the program
  // must end in order.
  void PlayStage(const std::string& stage, const std::string& keys) {
    game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
    game_.Write("keys.txt", keys);
    platform::ChildProcess program;
    Start(program, game_,
          {{"KESTREL_UNPACED", "1"}, {"KESTREL_SEED", "5"}, {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}},
          {stage});
    ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  }

  // The sample game played by the scripts, as ScriptedRun sets it up.
  void StartScripted(platform::ChildProcess& program, const std::string& keys, const std::string& dialogs,
                     std::vector<std::string> arguments = {}) {
    Start(program, game_, ScriptedRun(game_, keys, dialogs), std::move(arguments));
  }

  // The program is up once its window is registered.
  bool WaitForWindow(const platform::ChildProcess& program) {
    return WaitUntil([&] {
      const std::optional<platform::RegisteredWindow> window = platform::FindRegisteredWindow("Kestrel4");
      return window && window->process.pid == program.Identity().pid;
    });
  }

  // Asks the program to close, as another instance would, and takes its exit code.
  std::optional<int> Close(platform::ChildProcess& program) {
    program.RequestTermination();
    return program.WaitForExit(kExitLimitMs);
  }

  static std::string Placement(const TempFolder& folder) { return ReadFileBytes(folder.path() / "user_data" / "Window.dat"); }
  static std::string ReportLog(const TempFolder& folder) { return ReadFileBytes(folder.path() / "Report_Game.txt"); }

  TempFolder runtime_;
  TempFolder game_;
  std::optional<std::string> saved_;
};

}  // namespace e2e
