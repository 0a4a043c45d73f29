// A number of a damaged game file that the program reads through its checked lists, seen in the
// real program: the report log names the bad index and the program ends by itself, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_read_context.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "input/replay.h"
#include "lone_hero_stage.h"
#include "make_sample_game/sample_flows.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sound/sound_effects.h"
#include "stage_routes.h"
#include "support/bad_index_log.h"
#include "support/temp_folder.h"

namespace {

using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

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

// Meadow saved with a flow of its hero's whose switch ID is 30, where the switches run from "A"
// to "Z", and played directly: the flow's start reports the ID and the program ends in order
// before the Escape long after it.
TEST_F(BadNumberRunTest, AFlowSwitchPastZIsReportedAsTheFlowStartsAndTheProgramEndsInOrder) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    cEdFlow flow;
    flow.nTrigger = 0;
    flow.nSwitch = 30;
    flow.commands.push_back(sample::flows::Wait(10));
    saved = e2e::LeaveHeroAlone(flow) && StageCur.Save("data\\stg4\\Switch30.stg4_000") == 1;
  }));
  ASSERT_TRUE(saved);
  platform::ChildProcess program;
  StartScripted(program, "wait 1200\npress Escape\nwait 100000\n", "", {"data\\stg4\\Switch30.stg4_000"});
  ASSERT_EQ(program.WaitForExit(kPlayLimitMs), 0) << ReportLog(game_);
  const std::string log = ReportLog(game_);
  EXPECT_NE(log.find("err V[30] ( 27 , 1 )\n"), std::string::npos) << log;
}

// A replay handed over by another player carries its stage as the attempt began. One whose hero
// placement names group 28, where a stage has eight, is reported as it opens from the title's
// replay row, and the program ends in order with the file left as it was. Escape would end the
// program too, but only after the replay's banner and frames, so a run that let the group pass
// reaches it later and leaves no line.
TEST_F(BadNumberRunTest, AReplayWhoseStageNamesAGroupPastTheEightIsReportedAsItOpensAndTheProgramEndsInOrder) {
  const std::filesystem::path file = game_.path() / "user_data" / "rpl4" / "Theirs.rpl4_750";
  // The project's data in place, so that no start asks to make it from the defaults.
  std::filesystem::copy(game_.path() / "default", game_.path() / "data", std::filesystem::copy_options::recursive);
  bool written = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    const int hero = StageCur.FindHero();
    if (hero < 0) return;
    // The placement keeps its own fields, the group among them, instead of the palette's.
    StageCur.Charas[hero].inheritFlags.Fill(0);
    StageCur.Charas[hero].nGroup = 28;
    cStageData start = StageCur;
    cSaveData progress = SaveDataCur;
    cReplay replay;
    ProjectDataContext().stagePalette = StageCur.PaletteView();
    written = replay.WriteFile("user_data\\rpl4\\Theirs.rpl4_750", StageCur, start, progress) == 1;
  }));
  ASSERT_TRUE(written);
  const std::string bytes = ReadFileBytes(file);
  std::ostringstream keys;
  keys << "wait 60\n";
  for (int i = 0; i < 4; ++i) keys << "press Down\nwait 2\n";
  keys << "press Z\nwait 400\npress Escape\nwait 100000\n";
  platform::ChildProcess program;
  StartScripted(program, keys.str(), "open Theirs.rpl4_750\n");
  ASSERT_EQ(program.WaitForExit(kPlayLimitMs), 0) << ReportLog(game_);
  const std::string log = ReportLog(game_);
  EXPECT_NE(log.find("err V[28] ( 8 , "), std::string::npos) << log;
  EXPECT_EQ(ReadFileBytes(file), bytes);
}

// A sound request whose number is past the program's sound list, or below it, sent as the game
// sends it and served by the main window's own handler: each is reported with its number and
// asks for the close, and nothing is played from outside the list.
TEST_F(BadNumberRunTest, ASoundRequestOutsideTheSoundListIsReportedByTheMainWindowAndAsksForTheClose) {
  std::vector<std::string> lines;
  int closes = 0;
  int slots = 0;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    slots = static_cast<int>(SoundSlots.size());
    const testsupport::BadIndexLog log;
    PlaySE(slots);
    PlaySE(-1);
    lines = log.Lines();
    closes = log.Closes();
  }));
  ASSERT_GT(slots, 17);
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  for (const int id : {slots, -1}) {
    EXPECT_TRUE(has(testsupport::BadIndexLog::VectorLine(id, static_cast<std::size_t>(slots), sizeof(SoundSlot))))
        << id;
  }
  EXPECT_EQ(closes, 2);
}

}  // namespace
