// The world map's menu played by the real program: a project that lists two entries more than
// the menu has actions (their rows are shown and choosing them changes nothing), and auto-save
// switched on kept in the slot for a Continue.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "core/record_file.h"
#include "core/record_version.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "program_run_fixture.h"

namespace {

using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
namespace fs = std::filesystem;
using testsupport::ReadFileBytes;


void Press(std::ostringstream& s, std::initializer_list<const char*> keys) {
  for (const char* key : keys) s << "press " << key << "\nwait 4\n";
}

// From the title: New Game, then the world map's menu.
void NewGameToMapMenu(std::ostringstream& s) {
  s << "wait 60\n";
  Press(s, {"Z"});
  s << "wait 60\n";
  Press(s, {"X"});
  s << "wait 60\n";
}

// New Game, the map's menu, the cursor on the fifth entry's row (the third, after the way back
// and the way to the title); a shot, the row chosen, a shot; the sixth entry's row the same way.
std::string Script(const std::string& shots) {
  std::ostringstream s;
  NewGameToMapMenu(s);
  // The cursor begins on the first row; the fifth entry's row is two below it, the sixth's
  // one further.
  for (const char* row : {"fifth", "sixth"}) {
    Press(s, {"Down"});
    if (row == std::string("fifth")) Press(s, {"Down"});
    s << "wait 10\nshot " << shots << row << "_before.png\nwait 1\n";
    Press(s, {"Z"});
    s << "wait 60\nshot " << shots << row << "_after.png\nwait 1\n";
  }
  s << "press Escape\nwait 100000\n";
  return s.str();
}

TEST_F(ProgramRunTest, AWorldMenuEntryPastTheMenusActionsIsShownAndDoesNothing) {
  CurrentVersion = kRecordVersion;
  cSystemData system;
  ASSERT_TRUE(ReadRecordBytes(ReadFileBytes(game_.path() / "default" / "System.dat"), system));
  ASSERT_EQ(system.MapMenu.size(), 4u);
  system.MapMenu[0].bEnabled = 0;
  system.MapMenu[1].bEnabled = 0;
  system.MapMenu.push_back(cSysNamedEntry(1, "ITEM 5"));
  system.MapMenu.push_back(cSysNamedEntry(1, "ITEM 6"));
  game_.Write("default/System.dat", RecordFileBytes(system));
  const std::string shots = (game_.path() / "").string();
  platform::ChildProcess program;
  StartScripted(program, Script(shots), "");
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0);
  for (const char* row : {"fifth", "sixth"}) {
    const std::string before = ReadFileBytes(game_.path() / (std::string(row) + "_before.png"));
    ASSERT_FALSE(before.empty()) << row << "\n" << ReportLog(game_);
    EXPECT_TRUE(ReadFileBytes(game_.path() / (std::string(row) + "_after.png")) == before)
        << row << ": the menu changed, see " << game_.path();
  }
  EXPECT_EQ(ReportLog(game_).find("err V"), std::string::npos) << ReportLog(game_);
}

// New Game, the map's menu: save into slot 1 (the list stays open; cancel back to the menu),
// then auto-save, whose question opens on OFF, switched ON.
std::string SaveAndSwitchAutoSaveOn() {
  std::ostringstream s;
  NewGameToMapMenu(s);
  Press(s, {"Z", "Z", "Up", "Z", "X"});
  Press(s, {"Down", "Z", "Up", "Z"});
  s << "wait 10\npress Escape\nwait 100000\n";
  return s.str();
}

// Continue from slot 1, the map's menu, auto-save, and the answer the question opens on taken
// as it is: ON (a save into the slot) when the slot held auto-save on, else OFF (no save).
std::string ContinueAndTakeTheAutoSaveAnswerShown() {
  std::ostringstream s;
  s << "wait 60\n";
  Press(s, {"Down", "Z"});
  s << "wait 10\n";
  Press(s, {"Z"});
  s << "wait 60\n";
  Press(s, {"X"});
  s << "wait 60\n";
  Press(s, {"Down", "Z", "Z"});
  s << "wait 10\npress Escape\nwait 100000\n";
  return s.str();
}

TEST_F(ProgramRunTest, AutoSaveSwitchedOnIsInTheSlotAndOnAfterContinue) {
  CurrentVersion = kRecordVersion;
  const fs::path slot = game_.path() / "user_data" / "story" / "Story01.dat";
  platform::ChildProcess first;
  StartScripted(first, SaveAndSwitchAutoSaveOn(), "");
  ASSERT_EQ(first.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  cSaveData saved;
  ASSERT_TRUE(ReadRecordBytes(ReadFileBytes(slot), saved)) << ReportLog(game_);
  EXPECT_EQ(saved.m_bAutoSave, 1);
  // The slot's time cleared: a save in the second run shows as a time again.
  saved.m_SaveTime = SaveTime{};
  game_.Write("user_data/story/Story01.dat", RecordFileBytes(saved));
  platform::ChildProcess second;
  StartScripted(second, ContinueAndTakeTheAutoSaveAnswerShown(), "");
  ASSERT_EQ(second.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  cSaveData again;
  ASSERT_TRUE(ReadRecordBytes(ReadFileBytes(slot), again));
  EXPECT_NE(again.m_SaveTime.year, 0) << "auto-save was off after Continue";
  EXPECT_EQ(again.m_bAutoSave, 1);
}

}  // namespace
