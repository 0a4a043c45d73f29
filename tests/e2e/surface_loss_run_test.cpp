// Surfaces lost under the DirectDraw backend, or the device under Direct3D, as when another
// program takes the screen, and brought back by the real program's next frame step (or the
// device's reset): the frames after the loss look as they do in a run that lost nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sheet_cells.h"

namespace {

using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

// Meadow with its hero in darkness and a disc of light eight half blocks in radius: made once
// by the test through the program's own records, and put in each run's default data, which the
// run's first start copies to its data folder.
constexpr const char* kDarkStage = "data\\stg4\\Dark.stg4_000";
const std::filesystem::path kDarkStageMade = std::filesystem::path("data") / "stg4" / "Dark.stg4_000";
const std::filesystem::path kDarkStageDefault = std::filesystem::path("default") / "stg4" / "Dark.stg4_000";

// The centre of the hero's picture at the start of Meadow.
constexpr int kHeroCentreX = 80, kHeroCentreY = 368;

bool SaveDarkStage(const std::filesystem::path& game) {
  bool saved = false;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    const int hero = StageCur.FindHero();
    if (hero < 0) return;
    cEdChara& placement = StageCur.Charas[hero];
    placement.nDarkness = 1;
    placement.nSight = 8;
    // The placement keeps its own settings instead of taking its palette entry's again.
    placement.inheritFlags.assign(cEdChara::kInheritGroups, 0);
    saved = StageCur.Save(kDarkStage) == 1;
  }));
  return saved;
}

struct Scene {
  const char* name;
  const char* ini;
  std::vector<std::string> arguments;
  // The keys up to the frame before the loss.
  const char* before;
  // The keys from the loss to the shot.
  const char* after = "wait 1\n";
  // The shot shows the hero's darkness: the sky and the ground far off are one dark colour, the
  // hero's place is lit.
  bool dark = false;
};

// Meadow with the hint's sign and words up and the sword swung (the surface table, the
// pictures, the message windows and the sword bitmaps), in eight bits so that the palette is
// set again too; the title with its menu (the menus' own images); and the options screen lost
// while the fade between it and the title shows black, its texts then drawn from glyph sheets
// filled again meanwhile, in the frames of its fade-in and after. Meadow lost in its first
// frame, the one whose flow opens the hint's window: the window's new surface is not lost, but
// its words come from the fonts' lost glyph sheets, and they must be there once the sheets are
// back (in eight bits and in true colour). Then the pages the menus draw once and keep showing,
// drawn anew in the frame of a loss in true colour, where no fade draws them again: an options
// value changed (7 down to 6), the stage select's ranking shown, and the world map's ranking
// panel, shown over Meadow's question, turned to the next kind. Each page's surface was not
// lost, but its new text came from the lost glyph sheets. Then Meadow with its hero in
// darkness, in eight bits and in true colour: the darkness is drawn once, at the stage's set-up,
// into a surface of its own. Last, Meadow and the dark stage under Direct3D, whose reset device
// hands every drawn texture back blank: the darkness, the message windows and the glyph sheets.
// (No picture of the sample game is drawn from the composed shot cells; the world tests hold
// their redraw.)
const Scene kScenes[] = {
    {"meadow", "Direct3D=0\nWindowMode=0\nBpp=8\n", {"data\\stg4\\Meadow.stg4"}, "wait 240\ndown C\nwait 10\n"},
    {"meadow's first frame", "Direct3D=0\nWindowMode=0\nBpp=8\n", {"data\\stg4\\Meadow.stg4"}, "", "wait 250\n"},
    {"meadow's first frame in true colour", "Direct3D=0\nWindowMode=0\nBpp=32\n", {"data\\stg4\\Meadow.stg4"}, "",
     "wait 250\n"},
    {"title", "Direct3D=0\nWindowMode=0\nBpp=16\n", {}, "wait 90\n"},
    {"options at the fade's black", "Direct3D=0\nWindowMode=0\nBpp=8\n", {},
     "wait 60\npress Down\nwait 2\npress Down\nwait 2\npress Down\nwait 2\npress Down\nwait 2\npress Down\nwait 2\n"
     "press Z\nwait 10\n",
     "wait 80\n"},
    {"an options value changed", "Direct3D=0\nWindowMode=0\nBpp=16\n", {},
     "wait 60\npress Down\nwait 2\npress Down\nwait 2\npress Down\nwait 2\npress Down\nwait 2\npress Down\nwait 2\n"
     "press Z\nwait 40\npress Down\nwait 2\npress Down\nwait 2\npress Z\nwait 2\npress Down\n",
     "wait 10\n"},
    {"the stage select's ranking shown", "Direct3D=0\nWindowMode=0\nBpp=16\n", {},
     "wait 60\npress Down\nwait 2\npress Down\nwait 2\npress Z\nwait 60\npress C\n", "wait 10\n"},
    {"the map's ranking panel turned to the next kind", "Direct3D=0\nWindowMode=0\nBpp=16\n", {},
     "wait 60\npress Z\nwait 2\nwait 60\npress Right\nwait 2\npress Right\nwait 2\npress Right\nwait 2\n"
     "press Up\nwait 2\npress Up\nwait 2\nwait 10\npress C\nwait 10\npress V\n",
     "wait 10\n"},
    {"a dark stage", "Direct3D=0\nWindowMode=0\nBpp=8\n", {kDarkStage}, "wait 240\n", "wait 1\n", true},
    {"a dark stage in true colour", "Direct3D=0\nWindowMode=0\nBpp=32\n", {kDarkStage}, "wait 240\n", "wait 1\n", true},
    {"meadow under Direct3D", "Direct3D=1\nWindowMode=1\n", {"data\\stg4\\Meadow.stg4"}, "wait 240\ndown C\nwait 10\n"},
    {"a dark stage under Direct3D", "Direct3D=1\nWindowMode=1\n", {kDarkStage}, "wait 240\n", "wait 1\n", true},
};

class SurfaceLossRunTest : public ProgramRunTest {
 protected:
  using Run = e2e::FolderRun;

  // The scene's keys, the loss (or a comment in its place) and, at the next step, a shot.
  void Launch(Run& run, const Scene& scene, bool lose) {
    MakeGame(run.game);
    std::error_code copied;
    std::filesystem::copy_file(game_.path() / kDarkStageMade, run.game.path() / kDarkStageDefault, copied);
    ASSERT_FALSE(copied) << copied.message();
    run.game.Write("System.ini", std::string(scene.ini) + "ShowFps=0\nExit\n");
    run.game.Write("keys.txt", std::string(scene.before) + (lose ? "lose\n" : "# lose\n") + scene.after + "shot " +
                                   (run.game.path() / "shot.png").string() + "\nwait 2\npress Escape\nwait 100000\n");
    ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, scene.arguments, FolderRunEnvironment(run), run.game.path(),
                                  run.game.path() / "stderr.txt"));
  }
};

TEST_F(SurfaceLossRunTest, EverySurfaceLostIsBackInTheFramesAfterInAStageAndAMenu) {
  ASSERT_TRUE(SaveDarkStage(game_.path()));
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
    if (kScenes[i].dark) {
      const platform::Frame shot = e2e::Shot(kept[i].game.path(), "shot");
      EXPECT_EQ(shot.At(600, 100), shot.At(620, 470)) << name << ": no darkness over the sky and the ground";
      EXPECT_NE(shot.At(600, 100), shot.At(kHeroCentreX, kHeroCentreY)) << name << ": no light round the hero";
    }
  }
}

// The frame log made a small pipe that the test does not read: the play scene's frames stop at
// their log once it is full, so that the test changes the game's files at a known point of the
// run, after the stage's bitmaps were read, however busy the machine.
class FrameGate {
 public:
  explicit FrameGate(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) return;
    ::fcntl(fd_, F_SETPIPE_SZ, 4096);
    capacity_ = ::fcntl(fd_, F_GETPIPE_SZ);
  }
  ~FrameGate() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The frames that fill the pipe at most: a frame's line is longer than 30 bytes.
  int FramesToFill() const { return capacity_ / 30 + 1; }
  bool Made() const { return capacity_ > 0; }
  // True once the pipe holds so much that the next frame or the one after waits for room.
  bool Full() const {
    int held = 0;
    return ::ioctl(fd_, FIONREAD, &held) == 0 && held > capacity_ - 2 * kLongestLine;
  }
  // Takes what the frames wrote, so that they go on.
  void Drain() {
    char buffer[4096];
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
  }

 private:
  static constexpr int kLongestLine = 64;
  int fd_ = -1;
  int capacity_ = 0;
};

// A bitmap of the stage's surface table taken away while the stage plays cannot be read again
// when the surfaces are lost: the report names it and the program ends in order.
TEST_F(SurfaceLossRunTest, ABitmapThatCannotBeReadAgainIsNamedAndTheRunEndsInOrder) {
  Run run;
  MakeGame(run.game);
  run.game.Write("System.ini", "Direct3D=0\nWindowMode=0\nBpp=8\nShowFps=0\nExit\n");
  FrameGate gate(run.game.path() / "frames.txt");
  ASSERT_TRUE(gate.Made());
  run.game.Write("keys.txt", "wait " + std::to_string(gate.FramesToFill() + 100) +
                                 "\nlose\nwait 600\npress Escape\nwait 100000\n");
  ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, {"data\\stg4\\Meadow.stg4"}, FolderRunEnvironment(run),
                                run.game.path()));
  ASSERT_TRUE(e2e::WaitUntil([&] { return gate.Full(); }, kRunLimitMs));
  ASSERT_TRUE(std::filesystem::remove(run.game.path() / "bmp" / "Block.bmp"));
  ASSERT_TRUE(e2e::WaitUntil(
      [&] {
        gate.Drain();
        return !run.program.Running();
      },
      kRunLimitMs));
  EXPECT_EQ(run.program.WaitForExit(kRunLimitMs), 0);
  const std::string report = ReportLog(run.game);
  EXPECT_NE(report.find("LoadImage Err bmp\\Block.bmp"), std::string::npos) << report;
  EXPECT_NE(report.find("Font16 : "), std::string::npos) << "the shut-down's report\n" << report;
}

}  // namespace
