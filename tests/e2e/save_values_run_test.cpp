// A story slot whose numbers no game of this project wrote, continued in the real program: slot
// files travel between players, and the world map tests their variables as it opens; a number
// held as the slot is read says so once in the report log.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "core/record_file.h"
#include "core/record_version.h"
#include "data/option_data.h"
#include "data/save_data.h"
#include "data/world_map.h"
#include "program_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::FolderRun;
using e2e::Press;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

constexpr std::uint32_t kRunLimitMs = 120000;
constexpr int kVar = 7;

// Continue from the title, slot 1, and a shot of the map once it has faded in.
std::string ContinueAndShoot(const fs::path& shot) {
  std::ostringstream s;
  s << "wait 60\n";
  Press(s, "Down");
  Press(s, "Z");
  s << "wait 10\n";
  Press(s, "Z");
  s << "wait 60\nshot " << shot.string() << "\nwait 1\npress Escape\nwait 100000\n";
  return s.str();
}

class SaveValuesRunTest : public ProgramRunTest {
 protected:
  // The sample game with a road event put first on the home point, shown with another icon
  // than the house and in effect while variable 7 passes the test `op` against -1; slot 1 holds
  // the most negative variable there, with the hero at home.
  static void MakeMarkedGame(const FolderRun& run, int op) {
    MakeGame(run.game);
    cWorldMap map;
    ASSERT_TRUE(ReadRecordBytes(ReadFileBytes(run.game.path() / "default" / "WorldMap.dat"), map));
    ASSERT_FALSE(map.Points.empty());
    cMapPoint& home = map.Points[0];
    ASSERT_EQ(home.nX, map.nStartX);
    ASSERT_EQ(home.nY, map.nStartY);
    cMapEvent marked = home.Events[0];
    marked.nIcon = home.Events[0].nIcon == 0 ? 1 : 0;
    marked.nVarNo = kVar;
    marked.nVarOp = op;
    marked.nVarValue = -1;
    home.Events.insert(home.Events.begin(), marked);
    run.game.Write("default/WorldMap.dat", RecordFileBytes(map));

    cSaveData slot;
    slot.m_nMapX = map.nStartX;
    slot.m_nMapY = map.nStartY;
    slot.m_nLives = 3;
    slot.m_Vars[kVar] = INT32_MIN;
    run.game.Write("user_data/story/Story01.dat", RecordFileBytes(slot));
  }

  // Continues the slot over a game whose marked event tests with `op`; the shot of the map.
  std::string ContinueOver(int op) {
    FolderRun run;
    MakeMarkedGame(run, op);
    const fs::path shot = run.game.path() / "map.png";
    run.game.Write("System.ini", "ShowFps=0\nExit\n");
    run.game.Write("keys.txt", ContinueAndShoot(shot));
    EXPECT_TRUE(run.program.Start(KESTREL_EXECUTABLE, {}, FolderRunEnvironment(run), run.game.path()));
    EXPECT_EQ(run.program.WaitForExit(kRunLimitMs), 0) << ReportLog(run.game);
    EXPECT_EQ(ReportLog(run.game).find("err"), std::string::npos) << ReportLog(run.game);
    return ReadFileBytes(shot);
  }
};

// The most negative variable is a multiple of -1 (the home point shows the marked event) and
// nothing else is; both tests run as the map opens and draws, and the program ends in order.
TEST_F(SaveValuesRunTest, TheMostNegativeVariableIsTestedAgainstMinusOneAsTheMapOpens) {
  CurrentVersion = kRecordVersion;
  const std::string multiple = ContinueOver(6);
  const std::string notMultiple = ContinueOver(7);
  ASSERT_FALSE(multiple.empty());
  ASSERT_FALSE(notMultiple.empty());
  EXPECT_NE(multiple, notMultiple) << "the marked event was in effect both times or neither";
}

// A volume past the eleven steps in the options file is held to the loudest as the file is read:
// the report log says so once, naming the file, the record's field, the value and what it became.
// The slot's lap at the top of the range, which a new lap would count on from, is kept as written.
TEST_F(SaveValuesRunTest, AVolumeHeldAsTheOptionsAreReadIsReportedOnce) {
  CurrentVersion = kRecordVersion;
  FolderRun run;
  MakeGame(run.game);
  cSaveData slot;
  slot.m_nLives = 3;
  slot.m_nLap = INT32_MAX;
  run.game.Write("user_data/story/Story01.dat", RecordFileBytes(slot));
  cOptionData options;
  options.m_nSeVolume = 99;
  run.game.Write("user_data/Option.dat", RecordFileBytes(options));
  run.game.Write("System.ini", "ShowFps=0\nExit\n");
  run.game.Write("keys.txt", ContinueAndShoot(run.game.path() / "map.png"));
  ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, {}, FolderRunEnvironment(run), run.game.path()));
  ASSERT_EQ(run.program.WaitForExit(kRunLimitMs), 0) << ReportLog(run.game);
  const std::string log = ReportLog(run.game);
  EXPECT_EQ(log.find("m_nLap"), std::string::npos) << log;
  const std::string line = "user_data\\Option.dat: cOptionData.m_nSeVolume 99 is held to 10: ";
  const std::size_t at = log.find(line);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << log;
  EXPECT_EQ(log.find("err"), std::string::npos) << log;
}

}  // namespace
