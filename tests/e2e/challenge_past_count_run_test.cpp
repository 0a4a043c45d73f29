// A challenge stage whose files a project kept after lowering its count of challenge stages to 0,
// played by the real program from the challenge list: the list, though empty, still decides on
// stage 1, and the castle's two parts play and clear as any stage does. The stage has no record,
// so it reads as never cleared (the pause menu in its clear display asks) and its clear keeps
// no challenge progress, then the list comes back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/project_paths.h"
#include "data/system_data.h"
#include "frame_log_lines.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "stage_routes.h"
#include "support/golden_frame.h"
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using e2e::AppendRoute;
using e2e::kFramesToPlay;
using e2e::Press;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

// Two parts of a stage played: a sanitizer build on a busy machine takes minutes over them. The
// bound of a failure, not an expectation.
constexpr std::uint32_t kPlayLimitMs = testsupport::HangLimitMs(900000);

class ChallengePastCountRunTest : public ProgramRunTest {};

std::string ListShot(const fs::path& game, const char* name) { return (game / (std::string(name) + ".png")).string(); }

// The title's challenge row, stage 1 from the list, the gate by its route; in the gate's clear
// display the pause menu is opened and cancelled; the clear leads on to the keep, whose clear
// goes back to the list.
std::string Script(const fs::path& game) {
  std::ostringstream s;
  s << "wait 60\n";
  Press(s, "Down", 2);
  Press(s, "Z");
  s << "wait 60\nshot " << ListShot(game, "before") << "\nwait 1\n";
  Press(s, "Z");
  s << "wait " << kFramesToPlay - 4 << "\n";
  AppendRoute(s, e2e::kCastleRoute);
  s << "wait 300\n";
  Press(s, "Space");
  s << "wait 10\n";
  Press(s, "X");
  // Back from a menu without its retry row, the clear display begins again: its banner comes
  // in anew before a key leaves it.
  s << "wait 100\n";
  Press(s, "Z");
  s << "wait " << kFramesToPlay - 4 << "\n";
  AppendRoute(s, e2e::kKeepRoute);
  s << "wait 300\n";
  Press(s, "Z");
  s << "wait 120\nshot " << ListShot(game, "after") << "\nwait 1\npress Escape\nwait 100000\n";
  return s.str();
}

TEST_F(ChallengePastCountRunTest, AStagePastTheCountPlaysAsNeverClearedAndItsClearKeepsNoChallengeRecord) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    SystemData.nChallengeStages = 0;
    SystemData.bChallengeAllOpen = 0;
    SystemData.bChallengePauseRetry = 1;
    saved = SystemData.Save(ProjectPaths[kPathSystemData]) == 1;
  }));
  ASSERT_TRUE(saved);
  ASSERT_TRUE(fs::exists(game_.path() / "data" / "stg4" / "c01-1.stg4_000"));
  platform::ChildProcess program;
  StartScripted(program, Script(game_.path()), "");
  ASSERT_EQ(program.WaitForExit(kPlayLimitMs), 0) << ReportLog(game_);
  const std::string log = ReportLog(game_);
  for (const char* bad : {"err V[", "err L["}) EXPECT_EQ(log.find(bad), std::string::npos) << log;

  // Both parts cleared, the pause menu opened over the gate's clear display and left back to it.
  const std::vector<int> expected = {0, 1, 2, 4, 3, 4, 7, -1, 0, 1, 2, 4, 7, -1};
  const std::string frames = ReadFileBytes(game_.path() / "frames.txt");
  EXPECT_EQ(e2e::StateRuns(frames), expected) << frames.substr(0, 3000);

  EXPECT_FALSE(fs::exists(game_.path() / "user_data" / "challenge" / "Challenge.dat"))
      << "the clear of a stage without a record saved the challenge progress";
  platform::Frame before;
  platform::Frame after;
  ASSERT_TRUE(testsupport::ReadPng(ListShot(game_.path(), "before"), before));
  ASSERT_TRUE(testsupport::ReadPng(ListShot(game_.path(), "after"), after));
  EXPECT_EQ(testsupport::FrameHash(after), testsupport::FrameHash(before)) << "not back on the list as it was";
}

}  // namespace
