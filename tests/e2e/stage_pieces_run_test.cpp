// The sample's blocks with an effect and its lifts met by the hero in the real program, headless,
// from the command line, and read back from the frame log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "frame_log_lines.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "stage_routes.h"

namespace {

using e2e::LogLine;
using e2e::ParseLog;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;


// The frames of the command-line start before the first frame of play: the fade-in and banners.
constexpr int kFramesBeforePlay = 169;

class StagePiecesRunTest : public ProgramRunTest {
 protected:
  std::vector<LogLine> Play(const std::string& keys, const char* stage) {
    platform::ChildProcess program;
    StartScripted(program, keys, "", {stage});
    EXPECT_EQ(program.WaitForExit(kRunLimitMs), 0);
    return ParseLog(ReadFileBytes(game_.path() / "frames.txt"));
  }
};

// Meadow's star block gives a coin to the hero standing on it, once a second: the hero runs
// right, jumps onto the bricks and stops on it, and the score grows by a coin's ten points and
// by nothing else. A hero at rest touches the cell only in the sub-step it lands on it again:
// gravity draws it a dot down every 21 or 22 sub-steps, ten to a frame at Meadow's hit level,
// so a coin comes with the first landing once its second has passed, 60 to 63 frames after the
// one before and never sooner.
TEST_F(StagePiecesRunTest, MeadowsStarBlockGivesTheHeroStandingOnItACoinEverySecond) {
  std::ostringstream keys;
  keys << "wait 175\ndown Right\nwait 112\ndown Z\nwait 25\nup Z\nwait 15\nup Right\nwait 400\n";
  keys << "press Escape\nwait 100000\n";
  const std::vector<LogLine> log = Play(keys.str(), "data\\stg4\\Meadow.stg4");
  ASSERT_GT(log.size(), 700u);
  std::vector<int> coins;  // the frames the score grew in
  for (std::size_t i = kFramesBeforePlay; i < log.size(); ++i) {
    ASSERT_EQ(log[i].state, 2) << "frame " << log[i].frame;
    if (log[i].score == log[i - 1].score) continue;
    EXPECT_EQ(log[i].score - log[i - 1].score, 10) << "frame " << log[i].frame;
    coins.push_back(log[i].frame);
  }
  ASSERT_GE(coins.size(), 6u);
  for (std::size_t i = 1; i < coins.size(); ++i) {
    EXPECT_GE(coins[i] - coins[i - 1], 60) << i;
    EXPECT_LE(coins[i] - coins[i - 1], 63) << i;
  }
}

// Dusk saved again as another stage without its lifts.
void SaveDuskWithoutLifts(const std::filesystem::path& game) {
  bool saved = false;
  int lifts = 0;
  ASSERT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Dusk.stg4_000", 0, &StageStart) != 1) return;
    cVector<cEdChara> kept;
    for (const cEdChara& placed : StageCur.Charas) {
      if (placed.strName.rfind("Lift", 0) == 0) {
        ++lifts;
      } else {
        kept.push_back(placed);
      }
    }
    StageCur.Charas = kept;
    saved = StageCur.Save("data\\stg4\\NoLifts.stg4_000") == 1;
  }));
  ASSERT_TRUE(saved);
  EXPECT_EQ(lifts, 3);
}

// Dusk crossed by its route: the first lift carries the hero over the first gap (twelve cells
// without ground) and through the coins laid over it, the up-and-down lifts over the spikes,
// the speed floor and the mud on the way; the brick gate, which stands while no coin is taken,
// lets the hero through to the orb. No life is lost on the way; the same keys on the stage
// without its lifts lose one at the first gap.
TEST_F(StagePiecesRunTest, DusksLiftsCarryTheHeroOverItsGapsAndItsGateOpensToTheOrb) {
  std::ostringstream keys;
  keys << "wait " << kFramesBeforePlay << "\n";
  e2e::AppendRoute(keys, e2e::kDuskRoute);
  keys << "wait 100\npress Escape\nwait 100000\n";
  const std::vector<LogLine> log = Play(keys.str(), "data\\stg4\\Dusk.stg4");
  ASSERT_GT(log.size(), static_cast<std::size_t>(kFramesBeforePlay));
  EXPECT_EQ(log[kFramesBeforePlay - 1].state, 2) << "play begins in the frame before the route's first";
  std::vector<int> states = e2e::StateRuns(log);
  states.resize(std::min<std::size_t>(states.size(), 4));
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 4})) << "cleared without a life lost";
  const auto clear = std::find_if(log.begin(), log.end(), [](const LogLine& l) { return l.state == 4; });
  ASSERT_NE(clear, log.end());
  EXPECT_GE(clear->score, 40);  // the coins over the first gap at least

  SaveDuskWithoutLifts(game_.path());
  std::filesystem::remove(game_.path() / "frames.txt");
  const std::vector<LogLine> without = Play(keys.str(), "data\\stg4\\NoLifts.stg4_000");
  states = e2e::StateRuns(without);
  states.resize(std::min<std::size_t>(states.size(), 4));
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 1})) << "a life lost before any clear";
  const auto lost = std::find_if(without.begin() + kFramesBeforePlay, without.end(), [](const LogLine& l) { return l.state == 1; });
  ASSERT_NE(lost, without.end());
  EXPECT_EQ(lost->score, 0) << "lost before the coins over the first gap";
}

}  // namespace
