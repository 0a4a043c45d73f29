// A character's HP gauge as a player sees it: a copy of Meadow whose hero stands alone (no
// signpost message over it) and loses one HP, then another, from a flow of its own; each loss
// is shot while its gauge shows, after its change part has gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "data/command_tables.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "make_sample_game/sample_flows.h"
#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "lone_hero_stage.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
namespace flows = sample::flows;

constexpr const char* kStage = "data\\stg4\\Gauges.stg4_000";

// The hero starts with 3 of 3 HP; each loss starts its gauge for 120 frames, the first 60 with
// the change part.
constexpr int kFirstPlayFrame = 180;
constexpr int kFirstLossTenths = 20;    // from the first frame of play
constexpr int kLossSpacingTenths = 20;  // the second loss after the first
constexpr int kShotAfterLoss = 90;      // frames: the change part gone, the gauge still shown
constexpr int kMaxHp = 3;
// The sample's status bar counts HP as low at 0 only, so both fills come from the fill row.
constexpr int kFillRow = 144;

int ShotFrame(int loss) { return kFirstPlayFrame + (kFirstLossTenths + loss * kLossSpacingTenths) * 6 + kShotAfterLoss; }
std::string ShotName(int loss) { return "loss" + std::to_string(loss) + ".png"; }

// One HP off the character itself, its gauge shown: the sample's item command that adds to the
// taker's HP, made a character's own command.
cEdCommand LoseHp() {
  cEdCommand command = flows::AddHp(-1);
  command.nSet = kCharaCommandSet;
  command.nKind = kCmdStatusOp;
  return command;
}

void SaveGaugesStage(const fs::path& game) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    Database.FillReadContext(ProjectDataContext());
    cEdFlow flow;
    flow.nTrigger = kTriggerAlways;
    flow.commands = {flows::Wait(kFirstLossTenths), LoseHp(), flows::Wait(kLossSpacingTenths), LoseHp(),
                     flows::Wait(9999)};
    if (!e2e::LeaveHeroAlone(flow)) return;
    saved = StageCur.Save(kStage) == 1;
  }));
  ASSERT_TRUE(saved);
}

std::string Script(const fs::path& folder) {
  std::ostringstream s;
  int at = 0;
  for (int loss = 0; loss < 2; ++loss) {
    s << "wait " << ShotFrame(loss) - at << "\nshot " << (folder / ShotName(loss)).string() << "\n";
    at = ShotFrame(loss);
  }
  s << "wait 2\npress Escape\nwait 100000\n";
  return s.str();
}

struct Mode {
  const char* name;
  const char* ini;
  int tolerance;  // how far a channel of a shown colour may stray from the sheet's
};
const Mode kModes[] = {
    {"D3D32", "Direct3D=1\nWindowMode=0\nBpp=32\n", 0},
    {"DD32", "Direct3D=0\nWindowMode=0\nBpp=32\n", 0},
    {"DD8", "Direct3D=0\nWindowMode=0\nBpp=8\n", 4},  // the screen palette rounds a channel by a step
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || -d > tolerance) return false;
  }
  return true;
}

// The hero stands on its placement: its 32 x 32 cell's top left on the screen. The HP gauge is
// centred over it, 3 rows above its top.
constexpr int kHeroLeft = 64, kHeroTop = 352;
constexpr int kGaugeLeft = kHeroLeft + 16 - 25, kGaugeTop = kHeroTop - 3;

// The pixels of the gauge's two rows that differ from the accessory sheet's cells they should
// come from: the fill (`fillRow`) for `bar` columns, the background bar (row 128) after it.
int WrongGaugePixels(const platform::Frame& shot, const platform::BmpImage& sheet, int bar, int fillRow, int tolerance,
                     std::ostream& where) {
  int wrong = 0;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 50; ++x) {
      const int row = (x < bar ? fillRow : 128) + y;
      const std::uint32_t shown = shot.At(kGaugeLeft + x, kGaugeTop + y) & 0xFFFFFF;
      if (!Near(shown, sheet.ColorAt(x, row), tolerance)) {
        if (wrong++ < 4) where << " (" << x << ", " << y << ") shows " << std::hex << shown << " for " << sheet.ColorAt(x, row) << std::dec;
      }
    }
  }
  return wrong;
}

using CharaGaugeRunTest = ProgramRunTest;

// After one loss the fill is 2 x 50 / 3 = 33 wide, after the second 16 wide; the background bar
// shows in the rest of the 50 columns.
TEST_F(CharaGaugeRunTest, TheHpGaugeShowsOverTheHurtHeroFromTheAccessorySheetInDirect3DAndDirectDraw) {
  e2e::FolderRun runs[std::size(kModes)];
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    e2e::FolderRun& run = runs[i];
    MakeGame(run.game);
    SaveGaugesStage(run.game.path());
    run.game.Write("System.ini", std::string(kModes[i].ini) + "ShowFps=0\nExit\n");
    run.game.Write("keys.txt", Script(run.game.path()));
    ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, {kStage},
                                  {{"XDG_RUNTIME_DIR", run.runtime.path().string()},
                                   {"KESTREL_HEADLESS", "1"},
                                   {"KESTREL_UNPACED", "1"},
                                   {"KESTREL_SEED", "5"},
                                   {"KESTREL_INPUT_SCRIPT", (run.game.path() / "keys.txt").string()}},
                                  run.game.path()));
  }
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    const Mode& mode = kModes[i];
    SCOPED_TRACE(mode.name);
    ASSERT_EQ(runs[i].program.WaitForExit(kRunLimitMs), 0);
    platform::BmpImage accessory;
    ASSERT_EQ(platform::LoadBmpFile((runs[i].game.path() / "bmp" / "Accessory.bmp").string(), accessory),
              platform::BmpError::None);
    for (int loss = 0; loss < 2; ++loss) {
      SCOPED_TRACE(ShotName(loss));
      platform::Frame shot;
      ASSERT_TRUE(testsupport::ReadPng(runs[i].game.path() / ShotName(loss), shot));
      const int hp = kMaxHp - 1 - loss;
      std::ostringstream where;
      EXPECT_EQ(WrongGaugePixels(shot, accessory, hp * 50 / kMaxHp, kFillRow, mode.tolerance, where), 0) << where.str();
    }
  }
}

}  // namespace
