// What the status displays show as a player sees them, in one run of a stage named on the
// command line, in Direct3D and in 8-bit DirectDraw: a copy of Meadow with nothing but the hero
// on a few blocks and no background, a project whose HP and SP bars count as low at half their
// maximum, and a hero of 4 SP whose own flow changes SP, HP and SP again and shows a stage
// variable in a window refreshed every 30 frames. Checked: the gauges over the hero (fill, low
// fill, loss and gain parts) and on the status bar, the window re-centred on each refresh and
// only then, colour 16 where nothing is drawn, and the caption a stage played at once shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/command_tables.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/system_data.h"
#include "lone_hero_stage.h"
#include "make_sample_game/sample_flows.h"
#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "screen_modes.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
namespace flows = sample::flows;
using namespace e2e;

constexpr const char* kStage = "data\\stg4\\Status.stg4_000";

// The first frame of play after the fade-in and the two banners, counted in script steps.
constexpr int kFirstPlayFrame = 168;
// The flow's times, in tenths from the first frame of play.
constexpr int kSpLossAt = 20;        // SP 4 -> 1: low, the loss part shown
constexpr int kHpLossAt = 40;        // HP 3 -> 2: not low; the variable becomes 12345 too
constexpr int kVariableBackAt = 47;  // the variable becomes 6: one digit again, 42 frames later
constexpr int kSpGainAt = 60;        // SP 1 -> 3: not low by its share, the gain part shown
constexpr int kMaxHp = 3, kMaxSp = 4;
constexpr int kRefresh = 30;

int FrameOf(int tenths) { return kFirstPlayFrame + tenths * 6; }
// The change part shows for the first 60 of a gauge's 120 frames: one shot in it, one after.
constexpr int kWhileChanging = 30, kAfterChanging = 90;

// The accessory sheet's gauge rows: background, fill, low fill, loss part, gain part, in
// bands 16 rows apart; HP at column 0, SP at column 64.
constexpr int kBackgroundRow = 128, kFillRow = 144, kLowRow = 160, kLossRow = 176, kGainRow = 192;
constexpr int kHpColumn = 0, kSpColumn = 64;

// The hero's 32 x 32 picture on the screen, and the gauges over it: HP 3 rows above its top,
// SP 7 rows above, centred on it.
constexpr int kHeroLeft = 64, kHeroTop = 352;
constexpr int kGaugeLeft = kHeroLeft + 16 - 25;

cEdCommand OwnCommand(cEdCommand command) {
  command.nSet = kCharaCommandSet;
  command.nKind = kCmdStatusOp;
  return command;
}
cEdCommand AddHp(int amount) { return OwnCommand(flows::AddHp(amount)); }
cEdCommand AddSp(int amount) {
  cEdCommand command = AddHp(amount);
  command.params[4] = 2;   // SP
  command.params[16] = 1;  // its gauge shown
  return command;
}
cEdCommand AddToVariable(int amount) { return OwnCommand(flows::AddToStageVariable(1, amount)); }
// Stage variable 1 in a framed window at the screen's centre until the stage ends, its text
// expanded again every 30 frames.
cEdCommand ShowVariable() {
  cEdCommand command = flows::SayOnScreen("#S1", 0);
  command.params[6] = 1;  // until the stage ends
  command.params[11] = 1;
  command.params[16] = kRefresh;
  return command;
}

// Colour 16 of the game's palette made a blue of its own: the sample's is black, which a
// screen that nothing was drawn on shows as well.
constexpr std::uint32_t kFieldColour = 0x203060;
void PaintFieldColour(const fs::path& game) {
  const fs::path file = game / "bmp" / "plt" / "Palette.bmp";
  std::string bytes = ReadFileBytes(file);
  ASSERT_GE(bytes.size(), 18u);
  const std::size_t header = static_cast<std::uint8_t>(bytes[14]) | static_cast<std::uint8_t>(bytes[15]) << 8;
  const std::size_t entry = 14 + header + 16 * 4;
  ASSERT_LE(entry + 3, bytes.size());
  bytes[entry] = static_cast<char>(kFieldColour & 0xFF);
  bytes[entry + 1] = static_cast<char>(kFieldColour >> 8 & 0xFF);
  bytes[entry + 2] = static_cast<char>(kFieldColour >> 16 & 0xFF);
  std::ofstream(file, std::ios::binary) << bytes;
}

void PrepareGame(const fs::path& game) {
  PaintFieldColour(game);
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game, [&] {
    for (const int bar : {2, 3}) {
      cSysHudItem& item = SystemData.HudItems[bar];
      item.bLowPercent = 1;
      item.nLowLimit = 50;
      item.bShowNumber = 0;  // the bars' fills alone, no digits over them
    }
    if (SystemData.Save("data\\System.dat") != 1) return;
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    Database.FillReadContext(ProjectDataContext());
    cEdFlow flow;
    flow.nTrigger = kTriggerAlways;
    flow.commands = {ShowVariable(),
                     flows::Wait(kSpLossAt),
                     AddSp(-3),
                     flows::Wait(kHpLossAt - kSpLossAt),
                     AddHp(-1),
                     AddToVariable(12345),
                     flows::Wait(kVariableBackAt - kHpLossAt),
                     AddToVariable(-12339),
                     flows::Wait(kSpGainAt - kVariableBackAt),
                     AddSp(2),
                     flows::Wait(9999)};
    if (!e2e::LeaveHeroAlone(flow)) return;
    // This flow alone: none of the hero's own (the stage's opening sign, the flash of a hurt).
    StageCur.Charas[0].flows.assign(1, flow);
    StageCur.Charas[0].nMaxSp = kMaxSp;
    StageCur.Items.clear();
    // The ground under the hero only, well left of the middle of the screen.
    cVector<cEdBlock> kept;
    for (const cEdBlock& block : StageCur.Blocks) {
      if (block.x <= 5) kept.push_back(block);
    }
    StageCur.Blocks = kept;
    for (cEdBackground& background : StageCur.Backgrounds) background.bVisible = 0;
    saved = StageCur.Save(kStage) == 1;
  }));
  ASSERT_TRUE(saved);
}

std::string ShotName(int frame) { return "f" + std::to_string(frame); }

// Shots at the frames given (in increasing order), then Escape.
std::string Script(const fs::path& folder, const std::vector<int>& frames) {
  std::ostringstream s;
  int at = 0;
  for (const int frame : frames) {
    if (frame > at) s << "wait " << frame - at << "\n";
    s << "shot " << (folder / (ShotName(frame) + ".png")).string() << "\n";
    at = frame;
  }
  s << "wait 2\npress Escape\nwait 100000\n";
  return s.str();
}

// A run of columns of a gauge from one row of the sheet.
struct Part {
  int from, to;  // columns of the 50
  int row;
};

// Pixels of a two-row gauge at (left, top) that are not the sheet's at `column` and the rows of
// its parts.
int WrongGaugePixels(const platform::Frame& shot, const platform::BmpImage& sheet, int left, int top, int column,
                     const std::vector<Part>& parts) {
  int wrong = 0;
  for (const Part& part : parts) {
    for (int y = 0; y < 2; ++y)
      for (int x = part.from; x < part.to; ++x)
        wrong += (shot.At(left + x, top + y) & 0xFFFFFF) != sheet.ColorAt(column + x, part.row + y);
  }
  return wrong;
}

// The width in [low, high] for which the gauge shows the fill, the change part of that width
// and the background; -1 when none does.
int ChangeWidthShown(const platform::Frame& shot, const platform::BmpImage& sheet, int top, int column, int bar,
                     int fillRow, bool gain, int low, int high) {
  for (int w = low; w <= high; ++w) {
    const std::vector<Part> parts =
        gain ? std::vector<Part>{{0, bar - w, fillRow}, {bar - w, bar, kGainRow}, {bar, 50, kBackgroundRow}}
             : std::vector<Part>{{0, bar, fillRow}, {bar, bar + w, kLossRow}, {bar + w, 50, kBackgroundRow}};
    if (WrongGaugePixels(shot, sheet, kGaugeLeft, top, column, parts) == 0) return w;
  }
  return -1;
}

class StatusDisplayRunTest : public ProgramRunTest, public testing::WithParamInterface<ScreenMode> {};

TEST_P(StatusDisplayRunTest, GaugesTheRefreshedWindowTheEmptyFieldAndTheCaptionShowAsTheyShould) {
  PrepareGame(game_.path());
  const int spLoss = FrameOf(kSpLossAt), hpLoss = FrameOf(kHpLossAt), spGain = FrameOf(kSpGainAt);
  const int variableBack = FrameOf(kVariableBackAt);
  // Every frame around the two changes of the variable, and the gauges' shots.
  std::vector<int> frames;
  for (const int change : {spLoss, hpLoss, spGain}) frames.push_back(change + kWhileChanging);
  for (const int change : {spLoss, hpLoss}) frames.push_back(change + kAfterChanging);
  const int windowFrom = hpLoss - 5, windowTo = variableBack + kRefresh + 6;
  for (int frame = windowFrom; frame < windowTo; ++frame) frames.push_back(frame);
  frames.push_back(spGain + kAfterChanging);
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  game_.Write("System.ini", std::string(GetParam().ini) + "ShowFps=0\nExit\n");
  game_.Write("keys.txt", Script(game_.path(), frames));
  platform::ChildProcess program;
  Start(program, game_,
        {{"KESTREL_UNPACED", "1"},
         {"KESTREL_SEED", "5"},
         {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}},
        {kStage});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  const auto shot = [&](int frame) { return Shot(game_.path(), ShotName(frame)); };
  // The low fill must look unlike the fill for the rows to tell them apart.
  int lowDiffers = 0;
  for (int x = 0; x < 50; ++x) {
    lowDiffers += accessory.ColorAt(kSpColumn + x, kFillRow) != accessory.ColorAt(kSpColumn + x, kLowRow);
  }
  ASSERT_GT(lowDiffers, 0);

  // Over the hero: SP 1 of 4 fills 12 of 50 from the low row, and while the gauge is young the
  // loss of 3 (37.5 columns, less 0.625 a frame) shows after it; HP 2 of 3 fills 33 from the
  // fill row with its loss of 16.7 columns (less 0.28 a frame); SP 3 of 4 fills 37, not low at
  // 75 %, its gain of 25 (less 0.42 a frame) laid over the fill's end. About 30 frames old,
  // give or take three.
  struct Young {
    const char* name;
    int change;
    int top, column, bar, fillRow;
    bool gain;
    int narrowest, widest;
  };
  const Young young[] = {
      {"SP lost", spLoss, kHeroTop - 7, kSpColumn, 12, kLowRow, false, 16, 20},
      {"HP lost", hpLoss, kHeroTop - 3, kHpColumn, 33, kFillRow, false, 7, 9},
      {"SP gained", spGain, kHeroTop - 7, kSpColumn, 37, kFillRow, true, 11, 13},
  };
  for (const Young& g : young) {
    SCOPED_TRACE(g.name);
    const platform::Frame frame = shot(g.change + kWhileChanging);
    EXPECT_GE(ChangeWidthShown(frame, accessory, g.top, g.column, g.bar, g.fillRow, g.gain, g.narrowest, g.widest), 0);
  }
  // Past its first 60 frames a gauge shows its fill and background only.
  struct Settled {
    const char* name;
    int frame, top, column, bar, fillRow;
  };
  const Settled settled[] = {
      {"SP lost", spLoss + kAfterChanging, kHeroTop - 7, kSpColumn, 12, kLowRow},
      {"HP lost", hpLoss + kAfterChanging, kHeroTop - 3, kHpColumn, 33, kFillRow},
      {"SP gained", spGain + kAfterChanging, kHeroTop - 7, kSpColumn, 37, kFillRow},
  };
  for (const Settled& g : settled) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(WrongGaugePixels(shot(g.frame), accessory, kGaugeLeft, g.top, g.column,
                               {{0, g.bar, g.fillRow}, {g.bar, 50, kBackgroundRow}}),
              0);
  }

  // The status bar's bars, right of their icons: the fill's cell (value x 50 / maximum wide,
  // from the low row at half or less) over the frame's cell.
  struct Bar {
    const char* name;
    int frame;
    int icon;  // x of the icon in the sheet's row 32
    int column, width, fillRow;
  };
  const Bar bars[] = {
      {"SP 1 of 4", spLoss + kAfterChanging, 48, kSpColumn, 1 * 50 / kMaxSp, kLowRow},
      {"HP 2 of 3", hpLoss + kAfterChanging, 32, kHpColumn, 2 * 50 / kMaxHp, kFillRow},
      {"SP 3 of 4", spGain + kAfterChanging, 48, kSpColumn, 3 * 50 / kMaxSp, kFillRow},
  };
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.name);
    const platform::Frame frame = shot(b.frame);
    const std::vector<int> icons = FoundAlong(frame, accessory, {b.icon, 32, 16, 16}, 3);
    ASSERT_EQ(icons.size(), 1u);
    const int e = icons[0] + 16;
    EXPECT_EQ(Misses(frame, accessory, {b.column, b.fillRow, b.width, 16}, e, 3), 0);
    EXPECT_EQ(Misses(frame, accessory, {b.column + b.width, kBackgroundRow, 50 - b.width, 16}, e + b.width, 3), 0);
  }

  // The window: the box of what is drawn in the screen's middle band, on every frame around
  // the variable's changes. It is centred on the screen, and its width changes only when the
  // text is expanded again: once after each change, within 30 frames, on frames 30 apart.
  const platform::BmpImage palette = Sheet(game_.path(), "plt/Palette.bmp");
  const std::uint32_t field = palette.colors[16] & 0xFFFFFF;
  ASSERT_EQ(field, kFieldColour);
  const auto windowBox = [&](const platform::Frame& frame) {
    Box box;
    for (int y = 120; y < 320; ++y)
      for (int x = 200; x < 640; ++x)
        if ((frame.At(x, y) & 0xFFFFFF) != field) box.Add(x, y);
    return box;
  };
  std::vector<int> widths;
  for (int frame = windowFrom; frame < windowTo; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const Box box = windowBox(shot(frame));
    ASSERT_FALSE(box.Empty());
    EXPECT_LE(std::abs(box.left + box.right + 1 - 640), 1) << box;
    EXPECT_LE(std::abs(box.top + box.bottom + 1 - 480), 1) << box;
    widths.push_back(box.right - box.left + 1);
  }
  std::vector<int> changedAt;
  for (std::size_t i = 1; i < widths.size(); ++i) {
    if (widths[i] != widths[i - 1]) changedAt.push_back(windowFrom + static_cast<int>(i));
  }
  ASSERT_EQ(changedAt.size(), 2u) << "widths from frame " << windowFrom << ": " << ::testing::PrintToString(widths);
  EXPECT_GT(widths[static_cast<std::size_t>(changedAt[0] - windowFrom)], widths.front()) << "five digits after one";
  EXPECT_EQ(widths.back(), widths.front()) << "one digit again";
  EXPECT_GE(changedAt[0], hpLoss - 1);
  EXPECT_LT(changedAt[0], hpLoss + kRefresh + 1);
  EXPECT_GE(changedAt[1], variableBack - 1);
  EXPECT_LT(changedAt[1], variableBack + kRefresh + 1);
  EXPECT_EQ((changedAt[1] - changedAt[0]) % kRefresh, 0) << changedAt[0] << " and " << changedAt[1];

  // Nothing is drawn but the status bar, the time, the window, the caption, the hero and its
  // blocks: everywhere else the screen shows colour 16.
  const platform::Frame quiet = shot(spGain + kAfterChanging);
  const Box window = windowBox(quiet);
  int stray = 0;
  Box strays;
  for (int y = 20; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool time = x >= 272 && x < 272 + 3 * 32 && y >= 24 && y < 24 + 32;
      const bool inWindow = x >= window.left && x <= window.right && y >= window.top && y <= window.bottom;
      const bool caption = y >= 456 && y < 472 && x >= 200;
      const bool heroAndGround = x < 200 && y >= 320;
      if (time || inWindow || caption || heroAndGround) continue;
      if ((quiet.At(x, y) & 0xFFFFFF) != field) {
        ++stray;
        strays.Add(x, y);
      }
    }
  }
  EXPECT_EQ(stray, 0) << strays;

  // The caption of a stage played at once: text 26 in the 16-dot font, one line at y 456,
  // centred on x 320 by its nine characters (144 dots).
  Box caption;
  for (int y = 440; y < 480; ++y)
    for (int x = 200; x < 640; ++x)
      if ((quiet.At(x, y) & 0xFFFFFF) != field) caption.Add(x, y);
  ASSERT_FALSE(caption.Empty());
  EXPECT_GE(caption.top, 456);
  EXPECT_LT(caption.bottom, 456 + 16);
  EXPECT_GE(caption.left, 320 - 72);
  EXPECT_LT(caption.right, 320 + 72);
  EXPECT_GT(caption.right - caption.left, 100) << caption;
}

INSTANTIATE_TEST_SUITE_P(Modes, StatusDisplayRunTest, testing::Values(kDirect3DWindow, kDirectDraw8), ScreenModeName);

}  // namespace
