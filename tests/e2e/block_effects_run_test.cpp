// The sample's blocks with an effect under the hero's feet in the real program, headless: a small
// stage of flat ground with the hero placed right beside the block, played by the same keys as
// its twin, where plain ground lies instead of the block. What the block does is read back from
// the frame log: the coins a jump reaches and the frame the hero touches the goal orb.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/common_palette.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "frame_log_lines.h"
#include "make_sample_game/sample_definitions.h"
#include "make_sample_game/stage_builder.h"
#include "program_in_process.h"
#include "program_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::LogLine;
using e2e::ParseLog;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using sample::StageBuilder;
using testsupport::ReadFileBytes;
namespace blockdef = sample::blockdef;
namespace charadef = sample::charadef;
namespace itemdef = sample::itemdef;

constexpr const char* kStage = "data\\stg4\\Pieces.stg4_000";
constexpr int kWidth = 40, kRows = 15, kFloor = 12;

// The frames of the command-line start before the first frame of play: the fade-in and banners.
constexpr int kFramesBeforePlay = 169;

// Lays the stage out; `withBlock` false gives the twin, with plain ground where the block lies.
using LayOut = std::function<void(StageBuilder&, bool withBlock)>;
// Edits the stage loaded, Meadow, with the block or, for the twin, without.
using Edit = std::function<void(bool withBlock)>;

void SavePiecesStage(const fs::path& game, const Edit& edit, bool withBlock) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    edit(withBlock);
    saved = StageCur.Save(kStage) == 1;
  }));
  ASSERT_TRUE(saved);
}

// Meadow's settings (banners, time limit, backgrounds) over the layout given.
Edit LaidOut(const LayOut& layOut) {
  return [layOut](bool withBlock) {
    StageBuilder builder(CommonPalette, kWidth, kRows);
    layOut(builder, withBlock);
    builder.Fill(StageCur);
  };
}

class BlockEffectsRunTest : public ProgramRunTest {
 protected:
  // The stage laid out, played by `keys` from its first frame of play for `frames` frames, shot
  // every 10 frames into `shots` (when given), and its frame log from the first frame of play.
  std::vector<LogLine> Play(const LayOut& layOut, bool withBlock, const std::string& keys, int frames,
                            const fs::path& shots = {}) {
    return Play(LaidOut(layOut), withBlock, keys, frames, shots);
  }
  std::vector<LogLine> Play(const Edit& edit, bool withBlock, const std::string& keys, int frames,
                            const fs::path& shots = {}) {
    SavePiecesStage(game_.path(), edit, withBlock);
    std::filesystem::remove(game_.path() / "frames.txt");
    std::ostringstream script;
    script << "wait " << kFramesBeforePlay << "\n" << keys;
    if (!shots.empty()) {
      fs::create_directories(shots);
      for (int f = 0; f < frames; f += 10) {
        script << "shot " << (shots / ("f" + std::to_string(1000 + f) + ".png")).string() << "\nwait 10\n";
      }
    } else {
      script << "wait " << frames << "\n";
    }
    script << "press Escape\nwait 100000\n";
    platform::ChildProcess program;
    StartScripted(program, script.str(), "", {kStage});
    EXPECT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
    std::vector<LogLine> log = ParseLog(ReadFileBytes(game_.path() / "frames.txt"));
    EXPECT_GT(log.size(), static_cast<std::size_t>(kFramesBeforePlay));
    if (log.size() > kFramesBeforePlay) {
      EXPECT_EQ(log[kFramesBeforePlay - 1].state, 2) << "play begins in the frame before the keys' first";
      log.erase(log.begin(), log.begin() + kFramesBeforePlay);
    }
    return log;
  }

  // Looked at by hand: KESTREL_BLOCK_SHOTS names a folder for each run's shots.
  static fs::path Shots(const std::string& run) {
    const char* folder = std::getenv("KESTREL_BLOCK_SHOTS");
    return folder ? fs::path(folder) / run : fs::path();
  }
};

int CoinsTaken(const std::vector<LogLine>& log) { return log.empty() ? 0 : log.back().score / 10; }

// The frame of play the hero touched the goal orb in, -1 for never.
int ClearFrame(const std::vector<LogLine>& log) {
  const auto clear = std::find_if(log.begin(), log.end(), [](const LogLine& l) { return l.state == 4; });
  return clear == log.end() ? -1 : static_cast<int>(clear - log.begin());
}

// A column of coins over the hero's cell, one a cell from the row above its head to the top.
void CoinColumn(StageBuilder& s, int x, int headRow) {
  for (int y = headRow - 1; y >= 0; --y) s.Item(x, y, itemdef::kCoin);
}

// The spring throws the hero standing on it higher than its own full jump from the same height:
// a jump held as long as it goes takes the coins over the head up to its height, the spring's
// more of them. Nothing else scores.
TEST_F(BlockEffectsRunTest, TheSpringThrowsTheHeroHigherThanItsFullJump) {
  const LayOut layOut = [](StageBuilder& s, bool withBlock) {
    s.Ground(0, kWidth - 1, kFloor);
    s.Block(5, kFloor - 1, withBlock ? blockdef::kSpring : blockdef::kStone);
    s.Chara(5, kFloor - 2, charadef::kHero);
    CoinColumn(s, 5, kFloor - 2);
  };
  const std::string keys = "wait 10\ndown Z\nwait 60\nup Z\n";
  const std::vector<LogLine> sprung = Play(layOut, true, keys, 180, Shots("spring"));
  const std::vector<LogLine> jumped = Play(layOut, false, keys, 180, Shots("spring-twin"));
  ASSERT_FALSE(sprung.empty());
  ASSERT_FALSE(jumped.empty());
  const int jumpCells = CoinsTaken(jumped), springCells = CoinsTaken(sprung);
  RecordProperty("jump_cells", jumpCells);
  RecordProperty("spring_cells", springCells);
  EXPECT_GE(jumpCells, 1) << "the full jump reaches the first coin";
  // The spring's value is 14 half cells: the hero's head rises seven cells, to the seventh coin.
  EXPECT_EQ(springCells, 7);
  EXPECT_GT(springCells, jumpCells);
  EXPECT_EQ(ClearFrame(sprung), -1);
}

// Meadow's own spring, the hero set down on it: it throws the hero up to the coins laid over it
// four cells above, out of reach of the hero's full jump from a stone in its place.
TEST_F(BlockEffectsRunTest, MeadowsSpringThrowsTheHeroUpToTheCoinsOverIt) {
  const Edit edit = [](bool withBlock) {
    constexpr int kSpringX = 76;
    int springs = 0;
    for (cEdBlock& block : StageCur.Blocks) {
      if (block.x != kSpringX || block.y != kFloor - 1) continue;
      springs += block.nPalIndex == blockdef::kSpring;
      if (withBlock) continue;
      cEdBlock stone = CommonPalette.Blocks[blockdef::kStone];
      stone.nPalSource = block.nPalSource;
      stone.nPalIndex = blockdef::kStone;
      stone.inheritFlags.assign(cEdBlock::kInheritGroups, 1);
      stone.x = block.x;
      stone.y = block.y;
      block = stone;
    }
    EXPECT_EQ(springs, 1) << "the spring stands on the ground at its column";
    const int hero = StageCur.FindHero();
    ASSERT_GE(hero, 0);
    StageCur.Charas[hero].x = kSpringX;
    StageCur.Charas[hero].y = kFloor - 2;
  };
  const std::string keys = "wait 10\ndown Z\nwait 60\nup Z\n";
  const std::vector<LogLine> sprung = Play(edit, true, keys, 120, Shots("meadow-spring"));
  const std::vector<LogLine> jumped = Play(edit, false, keys, 120, Shots("meadow-spring-twin"));
  EXPECT_EQ(CoinsTaken(sprung), 1);
  EXPECT_EQ(CoinsTaken(jumped), 0);
}

// The mud lets no jump start while the hero stands on it; the ground beside it lifts the ban.
TEST_F(BlockEffectsRunTest, TheMudLetsNoJumpStartUntilTheHeroWalksOff) {
  const LayOut layOut = [](StageBuilder& s, bool withBlock) {
    s.Ground(0, kWidth - 1, kFloor);
    if (withBlock) s.Row(3, 7, kFloor, blockdef::kMud);
    s.Chara(5, kFloor - 1, charadef::kHero);
    s.Item(5, kFloor - 3, itemdef::kCoin);  // two cells over the head: in a jump's reach
  };
  std::ostringstream keys;
  keys << "wait 10\ndown Z\nwait 40\nup Z\nwait 20\n";
  const std::vector<LogLine> onMud = Play(layOut, true, keys.str(), 60, Shots("mud"));
  const std::vector<LogLine> onGround = Play(layOut, false, keys.str(), 60, Shots("mud-twin"));
  EXPECT_EQ(CoinsTaken(onGround), 1) << "a jump from the plain ground takes the coin";
  EXPECT_EQ(CoinsTaken(onMud), 0) << "no jump starts from the mud";

  // Off the mud to the left and back under the coin's column of the ground: the jump comes back.
  const LayOut offMud = [](StageBuilder& s, bool) {
    s.Ground(0, kWidth - 1, kFloor);
    s.Row(4, 6, kFloor, blockdef::kMud);
    s.Chara(5, kFloor - 1, charadef::kHero);
    s.Items(0, kFloor - 3, 3, itemdef::kCoin);
  };
  keys.str("");
  keys << "down Left\nwait 80\nup Left\nwait 5\ndown Z\nwait 40\nup Z\n";
  const std::vector<LogLine> walkedOff = Play(offMud, true, keys.str(), 160, Shots("mud-off"));
  EXPECT_GE(CoinsTaken(walkedOff), 1) << "the plain ground beside the mud lifts the ban";
}

struct Carry {
  const char* name;
  int block;
  int heroX;
  int orbX;
  const char* key;  // held all along; empty for none
};

// The speed floor and the conveyors, each laid from the hero's cell to the goal orb's: the frame
// the hero touches the orb, with the block and on plain ground, by the same keys.
TEST_F(BlockEffectsRunTest, TheSpeedFloorHastensTheHeroAndTheConveyorsCarryItWithNoKeyHeld) {
  const Carry cases[] = {
      {"speed", blockdef::kSpeedFloor, 2, 16, "Right"},
      {"right", blockdef::kConveyorRight, 2, 9, ""},
      {"left", blockdef::kConveyorLeft, 12, 5, ""},
  };
  constexpr int kFrames = 300;
  for (const Carry& c : cases) {
    SCOPED_TRACE(c.name);
    const LayOut layOut = [&](StageBuilder& s, bool withBlock) {
      s.Ground(0, kWidth - 1, kFloor);
      if (withBlock) s.Row(std::min(c.heroX, c.orbX), std::max(c.heroX, c.orbX), kFloor, c.block);
      s.Chara(c.heroX, kFloor - 1, charadef::kHero);
      s.Item(c.orbX, kFloor - 1, itemdef::kGoalOrb);
    };
    const std::string keys = *c.key ? std::string("down ") + c.key + "\n" : std::string();
    const int with = ClearFrame(Play(layOut, true, keys, kFrames, Shots(c.name)));
    const int without = ClearFrame(Play(layOut, false, keys, kFrames, Shots(std::string(c.name) + "-twin")));
    RecordProperty(std::string(c.name) + "_with", with);
    RecordProperty(std::string(c.name) + "_without", without);
    EXPECT_GE(with, 0) << "the hero reaches the orb on the block";
    if (*c.key) {
      ASSERT_GT(without, 0) << "the hero walks to the orb on plain ground";
      // The floor's value is 150 percent: a run across it takes two thirds of the time, give or
      // take the frames the hero takes to get up to speed.
      EXPECT_LT(with * 100, without * 80) << with << " / " << without;
      EXPECT_GT(with * 100, without * 55) << with << " / " << without;
    } else {
      EXPECT_EQ(without, -1) << "with no key held the hero stays where it stands";
    }
  }
}

}  // namespace
