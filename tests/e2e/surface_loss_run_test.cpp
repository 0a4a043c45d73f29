// Surfaces lost under the DirectDraw backend, as when another program takes the screen, and
// brought back by the real program's next frame step: the frame after the loss looks as it
// does in a run that lost nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program_run_fixture.h"

namespace {

using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

constexpr std::uint32_t kRunLimitMs = 120000;

struct Scene {
  const char* name;
  const char* ini;
  std::vector<std::string> arguments;
  // The keys up to the frame before the loss.
  const char* before;
};

// Meadow with the hint's sign and words up and the sword swung (the surface table, the
// pictures, the message windows and the sword bitmaps), in eight bits so that the palette is
// set again too; and the title with its menu (the menus' own images).
const Scene kScenes[] = {
    {"meadow", "Direct3D=0\nWindowMode=0\nBpp=8\n", {"data\\stg4\\Meadow.stg4"}, "wait 240\ndown C\nwait 10\n"},
    {"title", "Direct3D=0\nWindowMode=0\nBpp=16\n", {}, "wait 90\n"},
};

class SurfaceLossRunTest : public ProgramRunTest {
 protected:
  struct Run {
    TempFolder game;
    TempFolder runtime;
    platform::ChildProcess program;
  };

  // The scene's keys, the loss (or a comment in its place) and, at the next step, a shot.
  void Launch(Run& run, const Scene& scene, bool lose) {
    MakeGame(run.game);
    run.game.Write("System.ini", std::string(scene.ini) + "ShowFps=0\nExit\n");
    run.game.Write("keys.txt", std::string(scene.before) + (lose ? "lose\n" : "# lose\n") + "wait 1\nshot " +
                                   (run.game.path() / "shot.png").string() + "\nwait 2\npress Escape\nwait 100000\n");
    const std::map<std::string, std::string> environment = {
        {"XDG_RUNTIME_DIR", run.runtime.path().string()},
        {"KESTREL_HEADLESS", "1"},
        {"KESTREL_UNPACED", "1"},
        {"KESTREL_SEED", "5"},
        {"KESTREL_INPUT_SCRIPT", (run.game.path() / "keys.txt").string()}};
    ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, scene.arguments, environment, run.game.path(),
                                  run.game.path() / "stderr.txt"));
  }
};

TEST_F(SurfaceLossRunTest, EverySurfaceLostIsBackInTheNextFrameOfAStageAndOfAMenu) {
  constexpr std::size_t kCount = std::size(kScenes);
  Run kept[kCount];
  Run lost[kCount];
  for (std::size_t i = 0; i < kCount; ++i) {
    Launch(kept[i], kScenes[i], false);
    Launch(lost[i], kScenes[i], true);
  }
  for (std::size_t i = 0; i < kCount; ++i) {
    const char* name = kScenes[i].name;
    EXPECT_EQ(kept[i].program.WaitForExit(kRunLimitMs), 0) << name;
    EXPECT_EQ(lost[i].program.WaitForExit(kRunLimitMs), 0) << name;
    const std::string keptShot = ReadFileBytes(kept[i].game.path() / "shot.png");
    ASSERT_FALSE(keptShot.empty()) << name;
    EXPECT_TRUE(ReadFileBytes(lost[i].game.path() / "shot.png") == keptShot)
        << name << ": the frame after the loss differs from " << kept[i].game.path() / "shot.png";
    const std::string report = ReportLog(lost[i].game);
    EXPECT_EQ(report.find("LoadImage Err"), std::string::npos) << name << "\n" << report;
  }
}

}  // namespace
