// A stage named on the command line played by the real program, headless and unpaced, cleared
// and played again from its own file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/record_file.h"
#include "core/record_version.h"
#include "data/rankings.h"
#include "data/sys_mode_entry.h"
#include "program_run_fixture.h"
#include "stage_routes.h"

namespace {

using e2e::AppendRoute;
using e2e::kCastleRoute;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

// Two plays of a stage: a sanitizer build on a busy machine takes minutes over them. The bound
// of a failure, not an expectation.

// The clear entered in the rankings with F3 (the name from the dialog script), the ranking
// display closed and the clear display left.
void EnterRankingAndLeave(std::ostringstream& s) { s << "wait 300\npress F3\nwait 60\npress Z\nwait 30\npress Z\n"; }

// The castle's gate, whose file name holds "-1" as the first part of a series does, cleared
// three times by its route: from the first frame of play, and again from the first frame of
// each play that follows a clear.
std::string ThreeClearsScript() {
  std::ostringstream s;
  s << "wait 180\n";
  for (int play = 0; play < 3; ++play) {
    // The fade-out, the same stage's fade-in and banners; the ranking display's frames are
    // counted by the script and not by the play scene.
    if (play > 0) s << "wait 191\n";
    AppendRoute(s, kCastleRoute);
    EnterRankingAndLeave(s);
  }
  s << "wait 300\npress Escape\nwait 100000\n";
  return s.str();
}

class DirectPlayRunTest : public ProgramRunTest {};

// Each play of a stage named at start-up begins from the stage file with a score of 0, whatever
// the file is named: three clears by the same route rank the same score three times.
TEST_F(DirectPlayRunTest, AStageOfASeriesPlayedDirectlyBeginsAfreshAfterItsClear) {
  CurrentVersion = kRecordVersion;
  platform::ChildProcess program;
  StartScripted(program, ThreeClearsScript(), "name KES\nname KES\nname KES\n", {"data\\stg4\\c01-1.stg4"});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0);

  cRankSet rankings;
  ASSERT_TRUE(ReadRecordBytes(ReadFileBytes(game_.path() / "user_data" / "free" / "c01.rkg"), rankings))
      << ReportLog(game_);
  ASSERT_EQ(rankings.m_Tables.size(), static_cast<std::size_t>(kRankKindCount));
  const cVector<cRankEntry>& scores = rankings.m_Tables[kRankScore].m_Entries;
  ASSERT_GE(scores.size(), 4u);
  EXPECT_GT(scores[0].m_nValue, 0);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(scores[row].m_bUsed, 1) << "every clear is ranked: row " << row;
    EXPECT_EQ(scores[row].m_strName, "KES") << row;
    EXPECT_EQ(scores[row].m_nValue, scores[0].m_nValue) << "a play carried an earlier one's score: row " << row;
  }
  EXPECT_EQ(scores[3].m_bUsed, 0);
}

}  // namespace
