// The pictures the program takes from the system sheets, seen where it puts them: in Meadow
// played from the command line the two ready banners, the status bar's icons, the time's
// digits, the clear banner and the pause menu's cursor; on the world map the hero, the lives
// box's icon, the points and the question's cursor; each compared with its cell of the sheet
// the game ships.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_run_fixture.h"
#include "sheet_cells.h"
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using e2e::Cell;
using e2e::FoundAlong;
using e2e::Misses;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;


// The script: shots during each ready banner, in play, in the clear display once its banner
// has settled, and in the pause menu opened from it; then Escape. The clear comes from the
// spread and the hops to the orb.
std::string Script(const fs::path& folder) {
  const auto shot = [&](const char* name) { return "shot " + (folder / (std::string(name) + ".png")).string() + "\n"; };
  std::ostringstream s;
  s << "wait 60\n" << shot("ready") << "wait 80\n" << shot("second") << "wait 40\n";
  s << "down Down\nwait 2\nup Down\npress X\nwait 10\n" << shot("play") << "down Right\n";
  for (int i = 0; i < 23; ++i) s << "down Z\nwait 20\nup Z\npress X\nwait 7\n";
  s << "up Right\nwait 60\n" << shot("clear") << "wait 2\npress Space\nwait 10\n" << shot("pause");
  s << "wait 2\npress Escape\nwait 100000\n";
  return s.str();
}

class PlayPicturesRunTest : public ProgramRunTest {
 protected:
  platform::BmpImage Sheet(const char* name) { return e2e::Sheet(game_.path(), name); }
  platform::Frame Shot(const char* name) { return e2e::Shot(game_.path(), name); }
};

// The number a row of 32 x 32 digit cells (from (0, row) of the word sheet) shows at (x, y).
int DigitsShown(const platform::Frame& frame, const platform::BmpImage& word, int row, int x, int y, int count) {
  int number = 0;
  for (int d = 0; d < count; ++d) {
    int digit = -1;
    for (int v = 0; v < 10 && digit < 0; ++v) {
      if (Misses(frame, word, {v * 32, row, 32, 32}, x + d * 32, y) == 0) digit = v;
    }
    if (digit < 0) return -1;
    number = number * 10 + digit;
  }
  return number;
}

TEST_F(PlayPicturesRunTest, TheBannersTheStatusIconsTheTimeAndTheCursorAreTheirSheetsCellsInPlace) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
  game_.Write("keys.txt", Script(game_.path()));
  platform::ChildProcess program;
  Start(program, game_,
        {{"KESTREL_UNPACED", "1"}, {"KESTREL_SEED", "5"}, {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}},
        {"data\\stg4\\Meadow.stg4"});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  const platform::BmpImage word = Sheet("Word.bmp");
  const platform::BmpImage accessory = Sheet("Accessory.bmp");

  // The stage banner at (256, 224) with the stage's number after it; then the second banner.
  const platform::Frame ready = Shot("ready");
  EXPECT_EQ(Misses(ready, word, {0, 0, 128, 32}, 256, 224), 0);
  EXPECT_GE(DigitsShown(ready, word, 128, 384, 224, 1), 0) << "a digit of the stage number";
  EXPECT_EQ(Misses(Shot("second"), word, {160, 0, 80, 32}, 280, 224), 0);

  // In play: the time left in three digits at (272, 24); the status icons of the five entries
  // at the top, left to right.
  const platform::Frame play = Shot("play");
  const int time = DigitsShown(play, word, 160, 272, 24, 3);
  EXPECT_GE(time, 290);
  EXPECT_LE(time, 300);
  int previous = -1;
  for (int icon = 0; icon < 5; ++icon) {
    SCOPED_TRACE("status icon " + std::to_string(icon));
    const std::vector<int> at = FoundAlong(play, accessory, {icon * 16, 32, 16, 16}, 3);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GT(at[0], previous);
    previous = at[0];
  }

  // The clear banner, settled at (256, 192).
  EXPECT_EQ(Misses(Shot("clear"), word, {0, 64, 128, 32}, 256, 192), 0);

  // The pause menu's cursor, the 16 x 16 sprite at (64, 0) of the accessory sheet, once, beside
  // a row of the box round (320, 272).
  const platform::Frame pause = Shot("pause");
  int cursors = 0;
  for (int y = 200; y < 320; ++y) cursors += static_cast<int>(FoundAlong(pause, accessory, {64, 0, 16, 16}, y).size());
  EXPECT_EQ(cursors, 1);
}

}  // namespace

namespace {

// The world map of a new game, then Meadow's question on the road to it: the hero from the
// accessory sheet at the map's middle, the lives box's icon, the points' icons on the map's grid,
// and the question's cursor.
TEST_F(PlayPicturesRunTest, TheWorldMapsHeroPointsLivesAndQuestionCursorAreTheirSheetsCellsInPlace) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
  std::ostringstream keys;
  keys << "wait 60\npress Z\nwait 2\nwait 60\nshot " << (game_.path() / "map.png").string() << "\nwait 1\n";
  for (const char* key : {"Right", "Right", "Right", "Up", "Up"}) keys << "press " << key << "\nwait 2\n";
  keys << "wait 30\nshot " << (game_.path() / "question.png").string() << "\nwait 1\npress Escape\nwait 100000\n";
  game_.Write("keys.txt", keys.str());
  platform::ChildProcess program;
  Start(program, game_,
        {{"KESTREL_UNPACED", "1"}, {"KESTREL_SEED", "5"}, {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  const platform::BmpImage accessory = Sheet("Accessory.bmp");
  const platform::BmpImage events = Sheet("WorldEvent.bmp");
  const platform::Frame map = Shot("map");

  // The hero at (288, 224): one of its eight cells (four facings, two steps).
  int heroCells = 0;
  for (const Cell c : {Cell{0, 64, 32, 32}, Cell{64, 64, 32, 32}, Cell{64, 96, 32, 32}, Cell{0, 96, 32, 32}}) {
    for (int step : {0, 32}) heroCells += Misses(map, accessory, {c.x + step, c.y, 32, 32}, 288, 224) == 0;
  }
  EXPECT_EQ(heroCells, 1);

  // The life icon at the lives box's top, right of the middle.
  const std::vector<int> life = FoundAlong(map, accessory, {0, 48, 16, 16}, 19);
  ASSERT_EQ(life.size(), 1u);
  EXPECT_GT(life[0], 320);

  // The points' icons (cleared or not, of each icon row) lie on the 32-dot grid of the view.
  int icons = 0, offGrid = 0;
  for (int row = 0; row + 32 <= events.height; row += 32) {
    for (int column : {0, 32}) {
      if (Misses(map, events, {column, row, 32, 32}, 0, 0) < 0) continue;  // an empty cell
      for (int y = 0; y + 32 <= 480; ++y) {
        for (const int x : FoundAlong(map, events, {column, row, 32, 32}, y)) {
          ++icons;
          offGrid += x % 32 != 0 || y % 32 != 0;
        }
      }
    }
  }
  EXPECT_GE(icons, 2) << "home and Meadow at least";
  EXPECT_EQ(offGrid, 0);

  // The question's cursor, the sprite at (64, 0), once.
  const platform::Frame question = Shot("question");
  int cursors = 0;
  for (int y = 0; y + 16 <= 480; ++y) cursors += static_cast<int>(FoundAlong(question, accessory, {64, 0, 16, 16}, y).size());
  EXPECT_EQ(cursors, 1);
}

}  // namespace
