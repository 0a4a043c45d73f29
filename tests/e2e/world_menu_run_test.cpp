// The world map's menu of a project that lists two entries more than the menu has actions,
// played by the real program: their rows are shown and choosing them changes nothing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/record_file.h"
#include "core/record_version.h"
#include "data/system_data.h"
#include "program_run_fixture.h"

namespace {

using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

constexpr std::uint32_t kRunLimitMs = 120000;

void Press(std::ostringstream& s, const char* key) { s << "press " << key << "\nwait 4\n"; }

// New Game, the map's menu, the cursor on the fifth entry's row (the third, after the way back
// and the way to the title); a shot, the row chosen, a shot; the sixth entry's row the same way.
std::string Script(const std::string& shots) {
  std::ostringstream s;
  s << "wait 60\n";
  Press(s, "Z");
  s << "wait 60\n";
  Press(s, "X");
  s << "wait 60\n";
  // The cursor begins on the first row; the fifth entry's row is two below it, the sixth's
  // one further.
  for (const char* row : {"fifth", "sixth"}) {
    Press(s, "Down");
    if (row == std::string("fifth")) Press(s, "Down");
    s << "wait 10\nshot " << shots << row << "_before.png\nwait 1\n";
    Press(s, "Z");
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

}  // namespace
