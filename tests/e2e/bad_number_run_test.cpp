// A number of a damaged game file that the program reads through its checked lists, seen in the
// real program: the report log names the bad index and the program ends by itself, in order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "stage_routes.h"

namespace {

using e2e::ProgramRunTest;

// A play of a stage: a sanitizer build on a busy machine takes minutes over it. The bound of a
// failure, not an expectation.
constexpr std::uint32_t kPlayLimitMs = 300000;

class BadNumberRunTest : public ProgramRunTest {};

// The castle's gate saved with two ranking flags where a stage keeps five, and played directly:
// its clear reads the flags of kinds 2 to 4 past the list. Escape comes long after the clear, so
// a program that let the bad index pass would end by the key instead, with no line for it.
TEST_F(BadNumberRunTest, AStageShortOfItsRankingFlagsIsReportedAtItsClearAndTheProgramEndsInOrder) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    if (LoadStageThreaded("data\\stg4\\c01-1.stg4_000", 0, &StageStart) != 1) return;
    StageCur.RankFlags = {1, 1};
    saved = StageCur.Save("data\\stg4\\Short.stg4_000") == 1;
  }));
  ASSERT_TRUE(saved);
  std::ostringstream keys;
  keys << "wait 180\n";
  e2e::AppendRoute(keys, e2e::kCastleRoute);
  keys << "wait 600\npress Escape\nwait 100000\n";
  platform::ChildProcess program;
  StartScripted(program, keys.str(), "", {"data\\stg4\\Short.stg4_000"});
  ASSERT_EQ(program.WaitForExit(kPlayLimitMs), 0) << ReportLog(game_);
  const std::string log = ReportLog(game_);
  EXPECT_NE(log.find("err V[2] ( 2 , 4 )\n"), std::string::npos) << log;
}

}  // namespace
