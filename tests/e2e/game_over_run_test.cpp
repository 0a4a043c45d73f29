// The castle as a player reaches it from the title's free play: the game over after every life
// is lost in the lava under the coins, with the "GAME OVER" banner over the field in each
// drawing mode, and a retry from the pause menu while the hero's damage flash tints the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_run_fixture.h"
#include "support/png_reader.h"

namespace {

using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

// Three attempts of a few hundred frames each, then the game-over display: a sanitizer build on
// a busy machine takes minutes. The bound of a failure, not an expectation.

// The banner: its cell on the word sheet and where the game-over display puts it.
constexpr int kCellX = 0, kCellY = 96, kWidth = 144, kHeight = 32;
constexpr int kScreenX = 248, kScreenY = 224;

// From the title's free-play row the castle is opened in the file dialog and the hero runs
// right: the keys up to there.
void RunRightInTheCastle(std::ostringstream& s) {
  s << "wait 60\n";
  for (int i = 0; i < 3; ++i) s << "press Down\nwait 2\n";
  s << "press Z\nwait 200\ndown Right\n";
}

// The hero runs into the lava until no life is left, and the game-over display is taken well
// after it began.
std::string CastleGameOverScript(const std::string& shot) {
  std::ostringstream s;
  RunRightInTheCastle(s);
  s << "wait 1500\nup Right\n";
  s << "shot " << shot << "\nwait 1\npress Escape\nwait 100000\n";
  return s.str();
}

// The spiker under the first coins hurts the hero 444 steps after it starts to run, and the red
// flash lasts 12 frames; the pause menu's retry is taken `steps` after the hurt, and the field
// taken 200 frames later, past the ready banners.
std::string CastleRetryScript(int steps, const std::string& shot) {
  std::ostringstream s;
  RunRightInTheCastle(s);
  s << "wait " << 444 + steps << "\nup Right\npress Space\nwait 2\npress Down\nwait 2\npress Z\nwait 200\n";
  s << "shot " << shot << "\nwait 1\npress Escape\nwait 100000\n";
  return s.str();
}

constexpr std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

bool Gold(std::uint32_t pixel) {
  const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  return r > 200 && g > 150 && b < 120;
}

struct Mode {
  const char* name;
  const char* ini;
};

constexpr Mode kDirect3D = {"D3D32", "Direct3D=1\nWindowMode=1\n"};
constexpr Mode kEightBits = {"DD8", "Direct3D=0\nWindowMode=0\nBpp=8\n"};

class GameOverRunTest : public ProgramRunTest {
 protected:
  void StartCastle(e2e::FolderRun& run, const Mode& mode, const std::string& keys) {
    StartFreePlay(run, mode.ini, keys, "data\\stg4\\c01-1.stg4_000");
  }
};

// Every pixel the banner's cell inks shows that ink, one colour for each of the sheet's, so no
// part of the field lies over it: the field is drawn first and the banner over it. The keyed
// ground lets the field through, and there the castle's coins lie.
TEST_F(GameOverRunTest, TheGameOverBannerLiesOverTheFieldInEveryMode) {
  const Mode modes[] = {kDirect3D, kEightBits};
  e2e::FolderRun runs[2];
  for (int i = 0; i < 2; ++i) StartCastle(runs[i], modes[i], CastleGameOverScript((runs[i].game.path() / "over.png").string()));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(modes[i].name);
    ASSERT_EQ(runs[i].program.WaitForExit(kRunLimitMs), 0);
    platform::BmpImage sheet;
    ASSERT_EQ(platform::LoadBmpFile((runs[i].game.path() / "bmp" / "Word.bmp").string(), sheet), platform::BmpError::None);
    platform::Frame shot;
    ASSERT_TRUE(testsupport::ReadPng(runs[i].game.path() / "over.png", shot));
    ASSERT_EQ(shot.width, 640);
    const std::uint32_t ground = Rgb(sheet.ColorAt(kCellX, kCellY));
    std::map<std::uint32_t, std::set<std::uint32_t>> shown;  // the sheet's colour: the colours shown for it
    int ink = 0, astray = 0, coinThrough = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint32_t want = Rgb(sheet.ColorAt(kCellX + x, kCellY + y));
        const std::uint32_t seen = Rgb(shot.At(kScreenX + x, kScreenY + y));
        if (want == ground) {
          coinThrough += Gold(seen);
          continue;
        }
        ++ink;
        astray += seen != want;
        shown[want].insert(seen);
      }
    }
    EXPECT_GT(ink, 1000) << "the cell holds the banner";
    EXPECT_EQ(astray, 0) << "banner pixels not in the banner's colours";
    for (const auto& [want, seen] : shown) EXPECT_EQ(seen.size(), 1u) << std::hex << want;
    EXPECT_GT(coinThrough, 50) << "the coins under the banner show through its ground";
  }
}

// At 8 bits the flash tints the screen's palette; a stage set up again shows its own, so the
// field retried during the flash looks as one retried after it.
TEST_F(GameOverRunTest, ARetryDuringTheDamageFlashStartsUntintedAtEightBits) {
  e2e::FolderRun during, after;
  StartCastle(during, kEightBits, CastleRetryScript(6, (during.game.path() / "retried.png").string()));
  StartCastle(after, kEightBits, CastleRetryScript(20, (after.game.path() / "retried.png").string()));
  ASSERT_EQ(during.program.WaitForExit(kRunLimitMs), 0);
  ASSERT_EQ(after.program.WaitForExit(kRunLimitMs), 0);
  const std::string shown = ReadFileBytes(after.game.path() / "retried.png");
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(ReadFileBytes(during.game.path() / "retried.png") == shown)
      << during.game.path() / "retried.png" << " differs from " << after.game.path() / "retried.png";
}

}  // namespace
