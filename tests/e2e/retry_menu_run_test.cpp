// The retry menu a story player gets after a lost life, seen in the real program's frames in
// Direct3D and in 8-bit DirectDraw: a copy of the sample game whose Meadow runs out of time two
// seconds into play, entered from New Game and the map. The box is centred on x 320 over its two
// texts and the cursor's cell, its top at y 272; the cursor is the accessory sheet's 16 x 16
// sprite at (64, 0), on the row chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/strings.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/system_data.h"
#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "screen_modes.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

constexpr int kBoxTop = 272;
constexpr int kRetryText = 22;  // the first of the menu's two texts

// Meadow with a time limit of two seconds; the texts' widest, in characters, as the program
// will read them.
int PrepareGame(const fs::path& game) {
  int widest = -1;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    StageCur.bTimeLimit = 1;
    StageCur.nTimeLimit = 2;
    if (StageCur.Save("data\\stg4\\Meadow.stg4_000") != 1) return;
    widest = std::max(StrCharCount(SystemData.Texts[kRetryText]), StrCharCount(SystemData.Texts[kRetryText + 1]));
  }));
  return widest;
}

// New Game, the road to Meadow, Yes on its question; the time runs out and the hero falls; the
// menu is taken on its first row, then on its second, and the second is chosen: back to the map.
std::string Script(const fs::path& folder) {
  std::ostringstream s;
  e2e::NewGameToMeadow(s);
  s << "wait 10\npress Up\nwait 4\npress Z\nwait 4\nwait 900\n";
  s << "shot " << (folder / "row0.png").string() << "\nwait 2\npress Down\nwait 4\n";
  s << "shot " << (folder / "row1.png").string() << "\nwait 2\npress Z\nwait 120\n";
  s << "shot " << (folder / "map.png").string() << "\nwait 2\npress Escape\nwait 100000\n";
  return s.str();
}

class RetryMenuRunTest : public ProgramRunTest, public testing::WithParamInterface<ScreenMode> {};

TEST_P(RetryMenuRunTest, TheRetryMenuIsCentredOverItsTextsWithTheCursorOnTheRowChosen) {
  const int widest = PrepareGame(game_.path());
  ASSERT_GT(widest, 0);
  game_.Write("System.ini", std::string(GetParam().ini) + "ShowFps=0\nExit\n");
  game_.Write("keys.txt", Script(game_.path()));
  platform::ChildProcess program;
  Start(program, game_,
        {{"KESTREL_UNPACED", "1"}, {"KESTREL_SEED", "5"}, {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  const Cell cursor{64, 0, 16, 16};

  // The box's left edge: centred on 320 over the widest text and the cursor's cell.
  const int width = (widest + 1) * 16;
  const int left = 320 - width / 2;
  const platform::Frame row0 = Shot(game_.path(), "row0"), row1 = Shot(game_.path(), "row1");
  EXPECT_EQ(FoundAll(row0, accessory, cursor), (std::vector<Place>{{left, kBoxTop}}));
  EXPECT_EQ(FoundAll(row1, accessory, cursor), (std::vector<Place>{{left, kBoxTop + 16}}));

  // Between the two frames only the cursor moved: the texts and the frozen field stay.
  EXPECT_EQ(Differing(row0, row1, 0, 0, 640, 480),
            Differing(row0, row1, left, kBoxTop, left + 16, kBoxTop + 32));
  EXPECT_GT(Differing(row0, row1, left, kBoxTop, left + 16, kBoxTop + 32), 20);

  // The texts are ink right of the cursor's column inside the box's width, on both rows; the
  // box's own ground shows in the cell the cursor left.
  const std::uint32_t ground = row1.At(left + 8, kBoxTop + 8) & 0xFFFFFF;
  const auto inked = [&](int top) {
    int count = 0;
    for (int y = top; y < top + 16; ++y)
      for (int x = left + 16; x < left + width; ++x) count += (row1.At(x, y) & 0xFFFFFF) != ground;
    return count;
  };
  EXPECT_GT(inked(kBoxTop), 40) << "text 22";
  EXPECT_GT(inked(kBoxTop + 16), 40) << "text 23";

  // The second row goes back to the map: no menu is left.
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "map"), accessory, cursor).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, RetryMenuRunTest, testing::Values(kDirect3DWindow, kDirectDraw8), ScreenModeName);

}  // namespace
