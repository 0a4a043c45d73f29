// The play scene's pictures from the system sheets, seen where the program puts them in Meadow
// played from the command line: the two ready banners, the status bar's icons, the time's
// digits, the clear banner and the pause menu's cursor, each compared with its cell of the
// sheet the game ships.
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
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using e2e::ProgramRunTest;

constexpr std::uint32_t kRunLimitMs = 300000;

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
  platform::BmpImage Sheet(const char* name) {
    platform::BmpImage sheet;
    EXPECT_EQ(platform::LoadBmpFile((game_.path() / "bmp" / name).string(), sheet), platform::BmpError::None) << name;
    return sheet;
  }
  platform::Frame Shot(const char* name) {
    platform::Frame frame;
    EXPECT_TRUE(testsupport::ReadPng(game_.path() / (std::string(name) + ".png"), frame)) << name;
    if (frame.width != 640 || frame.height != 480) frame = platform::Frame{640, 480, std::vector<std::uint32_t>(640 * 480)};
    return frame;
  }
};

struct Cell {
  int x, y, w, h;
};

// The pixels of a sheet's cell that are not transparent (colour index 0) and that the frame
// does not show in the sheet's colour at (x, y) on the screen; -1 when the cell has none.
int Misses(const platform::Frame& frame, const platform::BmpImage& sheet, Cell c, int x, int y) {
  int ink = 0, misses = 0;
  for (int j = 0; j < c.h; ++j) {
    for (int i = 0; i < c.w; ++i) {
      if (sheet.Row(c.y + j)[c.x + i] == 0) continue;
      ++ink;
      const int sx = x + i, sy = y + j;
      if (sx < 0 || sx >= 640 || sy < 0 || sy >= 480) {
        ++misses;
        continue;
      }
      misses += (frame.At(sx, sy) & 0xFFFFFF) != (sheet.ColorAt(c.x + i, c.y + j) & 0xFFFFFF);
    }
  }
  return ink == 0 ? -1 : misses;
}

// The left edges along row y where the cell is shown whole.
std::vector<int> FoundAlong(const platform::Frame& frame, const platform::BmpImage& sheet, Cell c, int y) {
  std::vector<int> found;
  for (int x = 0; x + c.w <= 640; ++x) {
    if (Misses(frame, sheet, c, x, y) == 0) found.push_back(x);
  }
  return found;
}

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
