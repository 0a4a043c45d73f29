// The sample game's story played by the real program, headless and unpaced, from New Game to
// the end its world map gives: Meadow, Dusk and the castle in its two parts, the progress saved
// from the world-map menu after each clear of the map and read back here.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/record_file.h"
#include "core/record_version.h"
#include "data/save_data.h"
#include "frame_log_lines.h"
#include "program_run_fixture.h"
#include "stage_routes.h"

namespace {

namespace fs = std::filesystem;
using e2e::AppendRoute;
using e2e::kCastleRoute;
using e2e::kDuskRoute;
using e2e::kFramesToPlay;
using e2e::kKeepRoute;
using e2e::ProgramRunTest;
using e2e::StateRuns;
using testsupport::ReadFileBytes;

// Some thousands of frames through four stages: a sanitizer build on a busy machine takes
// minutes over them. The bound of a failure, not an expectation.
constexpr std::uint32_t kStoryLimitMs = testsupport::HangLimitMs(1800000);

using e2e::Press;

// On a stage point whose question opened by itself: Yes, then the frames up to play.
void EnterStage(std::ostringstream& s) {
  s << "wait 10\n";
  Press(s, "Up");
  Press(s, "Z");
  s << "wait " << kFramesToPlay - 4 << "\n";
}

// The clear display left once its banner is in and the extra lives the clear earned have been
// shown, thirty frames each.
void LeaveClear(std::ostringstream& s) {
  s << "wait 300\n";
  Press(s, "Z");
}

// Back on the map: its menu, save, the slot `slot` rows below the last one saved to, Yes, and
// back to the map.
void SaveFromMap(std::ostringstream& s, int rowsDown) {
  s << "wait 120\n";
  Press(s, "X");
  s << "wait 60\n";
  Press(s, "Z");
  s << "wait 10\n";
  Press(s, "Down", rowsDown);
  Press(s, "Z");
  Press(s, "Up");
  Press(s, "Z");
  s << "wait 10\n";
  Press(s, "X");
  s << "wait 10\n";
  Press(s, "X");
  s << "wait 90\n";
}

std::string StoryScript() {
  std::ostringstream s;
  // Home to Meadow along the road; its question opens by itself.
  e2e::NewGameToMeadow(s);
  EnterStage(s);
  // Meadow: the spread, then hops with a fireball after each to the orb.
  s << "wait 20\ndown Down\nwait 2\nup Down\npress X\nwait 10\ndown Right\n";
  for (int i = 0; i < 23; ++i) s << "down Z\nwait 20\nup Z\npress X\nwait 7\n";
  s << "up Right\n";
  LeaveClear(s);
  SaveFromMap(s, 0);
  // Up to the road and along it to Dusk.
  Press(s, "Up");
  Press(s, "Right", 4);
  EnterStage(s);
  AppendRoute(s, kDuskRoute);
  LeaveClear(s);
  SaveFromMap(s, 1);
  // Over the bridge and up to the castle.
  Press(s, "Right", 3);
  Press(s, "Up", 3);
  EnterStage(s);
  AppendRoute(s, kCastleRoute);
  // The door's clear leads on to the keep.
  LeaveClear(s);
  s << "wait " << kFramesToPlay - 4 << "\n";
  AppendRoute(s, kKeepRoute);
  // The castle's ranking is entered after its last part, then the clear display is left.
  s << "wait 300\npress F3\nwait 60\npress Z\nwait 30\npress Z\nwait 300\n";
  s << "press Escape\nwait 100000\n";
  return s.str();
}

cSaveData ReadSlot(const fs::path& file) {
  cSaveData save;
  EXPECT_TRUE(ReadRecordBytes(ReadFileBytes(file), save)) << file;
  return save;
}

// Left out of the saturated runs with the scripted plays of Meadow: it counts frames.
class StoryRunTest : public ProgramRunTest {};

TEST_F(StoryRunTest, TheStoryIsPlayedFromNewGameThroughTheCastlesTwoPartsToItsEnd) {
  CurrentVersion = kRecordVersion;
  platform::ChildProcess program;
  StartScripted(program, StoryScript(), "name KES\n");
  ASSERT_EQ(program.WaitForExit(kStoryLimitMs), 0);
  const std::string log = ReadFileBytes(game_.path() / "frames.txt");

  // Four plays, each to its clear: Meadow, Dusk, the castle's gate and its keep; no life lost
  // and no part played twice.
  std::vector<int> expected;
  for (int play = 0; play < 4; ++play) expected.insert(expected.end(), {0, 1, 2, 4, 7, -1});
  EXPECT_EQ(StateRuns(log), expected) << log.substr(0, 3000);

  // Saved on the map after Meadow and after Dusk: the flags of the stages cleared so far (the
  // castle's wall gives way on Dusk's), and the hero on the point of the stage it came from.
  struct Saved {
    const char* file;
    std::vector<std::int32_t> flags;  // Meadow, Dusk, the castle
    int mapX, mapY;
  };
  const Saved saves[] = {{"Story01.dat", {1, 0, 0}, 7, 8}, {"Story02.dat", {1, 1, 0}, 11, 7}};
  const fs::path story = game_.path() / "user_data" / "story";
  for (const Saved& expect : saves) {
    const cSaveData save = ReadSlot(story / expect.file);
    ASSERT_GE(save.m_StageCleared.size(), 4u) << expect.file;
    EXPECT_EQ(std::vector<std::int32_t>(save.m_StageCleared.begin() + 1, save.m_StageCleared.begin() + 4), expect.flags)
        << expect.file;
    EXPECT_EQ(save.m_nMapX, expect.mapX) << expect.file;
    EXPECT_EQ(save.m_nMapY, expect.mapY) << expect.file;
  }
  // The castle's clear ends the story at the title, where nothing is saved; its ranking,
  // reckoned only after a series' last part, holds the name.
  EXPECT_NE(ReadFileBytes(story / "c01.rkg").find("KES"), std::string::npos);

  EXPECT_EQ(ReportLog(game_).find("LoadImage Err"), std::string::npos);
}

}  // namespace
