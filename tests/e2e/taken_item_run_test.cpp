// The picture of a taken item rising over the hero and the effect its commands start, seen in
// the real program's frames: a copy of Meadow with its hero alone and a coin that shows itself
// when taken lying where the hero stands, played from the command line. The coin's 16 x 16 cell
// of the small item sheet shows centred over the hero's picture, its foot at the picture's top,
// and rises a dot every four frames; the coin's sparkle runs centred on the hero.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/ed_item.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

constexpr std::uint32_t kRunLimitMs = 300000;
constexpr const char* kStage = "data\\stg4\\Taken.stg4_000";

// The hero's picture on the screen at the start of Meadow.
constexpr int kHeroLeft = 64, kHeroTop = 352;

// Meadow with its hero alone and the coin on the hero's cell, shown when taken; the coin's
// picture number, or -1.
int SaveTakenStage(const fs::path& game) {
  int picture = -1;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    const int hero = StageCur.FindHero();
    if (hero < 0) return;
    const cEdChara heroChara = StageCur.Charas[hero];
    cEdItem coin;
    for (const cEdItem& item : StageCur.Items)
      if (item.strName == "Coin") coin = item;
    if (coin.strName.empty()) return;
    coin.bPopUp = 1;
    coin.x = heroChara.x;
    coin.y = heroChara.y;
    // The placement keeps its own settings instead of taking its palette entry's again.
    coin.inheritFlags.assign(coin.inheritFlags.size(), 0);
    StageCur.Charas.clear();
    StageCur.Charas.push_back(heroChara);
    StageCur.Items.clear();
    StageCur.Items.push_back(coin);
    if (StageCur.Save(kStage) == 1) picture = coin.nPicture;
  }));
  return picture;
}

// Shots in the first play frames, while the picture rises (it lasts 30 frames from the coin taken
// where the hero lands).
constexpr int kFirstPlayFrame = 180;  // script frames up to play, as the draw effects run counts them
const int kShotFrames[] = {2, 10, 18};

class TakenItemRunTest : public ProgramRunTest {};

TEST_F(TakenItemRunTest, ATakenItemsPictureRisesCentredOverTheHero) {
  const int picture = SaveTakenStage(game_.path());
  ASSERT_GE(picture, 0);
  std::ostringstream keys;
  int at = 0;
  for (const int frame : kShotFrames) {
    keys << "wait " << kFirstPlayFrame + frame - at << "\nshot " << (game_.path() / ("taken" + std::to_string(frame) + ".png")).string() << "\n";
    at = kFirstPlayFrame + frame;
  }
  keys << "wait 2\npress Escape\nwait 100000\n";
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
  game_.Write("keys.txt", keys.str());
  platform::ChildProcess program;
  Start(program, game_,
        {{"KESTREL_UNPACED", "1"}, {"KESTREL_SEED", "5"}, {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}},
        {kStage});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);

  const platform::BmpImage mini = Sheet(game_.path(), "Item_Mini.bmp");
  const Cell cell{(picture / 15) * 32, (picture % 15) * 16, 16, 16};
  std::vector<int> heights;
  for (const int frame : kShotFrames) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<Place> found = FoundAll(Shot(game_.path(), "taken" + std::to_string(frame)), mini, cell);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].x, kHeroLeft + 16 - 8);
    heights.push_back(kHeroTop - 16 - found[0].y);
  }
  // A dot every four frames of its 30: at most 7 dots, two more eight frames later.
  EXPECT_GE(heights.front(), 0);
  EXPECT_EQ(heights[1] - heights.front(), 2);
  EXPECT_EQ(heights.back() - heights[1], 2);
  EXPECT_LE(heights.back(), 7);

  // The coin's sparkle, the sample's effect of four 32 x 32 frames of a tenth of a second each,
  // centred on the hero that took it: over the hero's picture while it runs, gone after its
  // 24 frames.
  const platform::BmpImage sparkle = Sheet(game_.path(), "effect/Sparkle.bmp");
  const auto sparkleShown = [&](const char* name) {
    const platform::Frame shot = Shot(game_.path(), name);
    int frames = 0;
    for (int f = 0; f < 4; ++f) frames += e2e::ShownWhole(shot, sparkle, {f * 32, 0, 32, 32}, kHeroLeft, kHeroTop);
    return frames;
  };
  EXPECT_EQ(sparkleShown("taken2"), 1);
  EXPECT_EQ(sparkleShown("taken18"), 0);
}

}  // namespace
