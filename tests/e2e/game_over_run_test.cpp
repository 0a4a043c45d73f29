// The castle's game over as a player reaches it: free play from the title, every life lost in
// the lava under the coins, and the "GAME OVER" banner over the field in each drawing mode.
#include <gtest/gtest.h>

#include <algorithm>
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

using e2e::ProgramRunTest;

// Three attempts of a few hundred frames each, then the game-over display: a sanitizer build on
// a busy machine takes minutes. The bound of a failure, not an expectation.
constexpr std::uint32_t kRunLimitMs = 300000;

// The banner: its cell on the word sheet and where the game-over display puts it.
constexpr int kCellX = 0, kCellY = 96, kWidth = 144, kHeight = 32;
constexpr int kScreenX = 248, kScreenY = 224;

// From the title's free-play row the castle is opened in the file dialog; the hero runs right
// into the lava until no life is left, and the game-over display is taken well after it began.
std::string CastleGameOverScript(const std::string& shot) {
  std::ostringstream s;
  s << "wait 60\n";
  for (int i = 0; i < 3; ++i) s << "press Down\nwait 2\n";
  s << "press Z\nwait 200\ndown Right\nwait 1500\nup Right\n";
  s << "shot " << shot << "\nwait 1\npress Escape\nwait 100000\n";
  return s.str();
}

constexpr std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

bool Gold(std::uint32_t pixel) {
  const int r = static_cast<int>((pixel >> 16) & 0xFF), g = static_cast<int>((pixel >> 8) & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  return r > 200 && g > 150 && b < 120;
}

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    most = std::max(most, d < 0 ? -d : d);
  }
  return most;
}

struct Mode {
  const char* name;
  const char* ini;
  // How far a shown colour may stray from the sheet's: none in true colour; at 8 bits the
  // screen's palette may still carry a flash the death froze half-way, shading every colour.
  int tolerance;
};

class GameOverRunTest : public ProgramRunTest {
 protected:
  void StartCastle(e2e::FolderRun& run, const Mode& mode) {
    StartFreePlay(run, mode.ini, CastleGameOverScript((run.game.path() / "over.png").string()),
                  "data\\stg4\\c01-1.stg4_000");
  }
};

// Every pixel the banner's cell inks shows that ink, one colour for each of the sheet's, so no
// part of the field lies over it: the field is drawn first and the banner over it. The keyed
// ground lets the field through, and there the castle's coins lie.
TEST_F(GameOverRunTest, TheGameOverBannerLiesOverTheFieldInEveryMode) {
  const Mode modes[] = {{"D3D32", "Direct3D=1\nWindowMode=1\n", 0}, {"DD8", "Direct3D=0\nWindowMode=0\nBpp=8\n", 24}};
  e2e::FolderRun runs[2];
  for (int i = 0; i < 2; ++i) StartCastle(runs[i], modes[i]);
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
        astray += ChannelDistance(seen, want) > modes[i].tolerance;
        shown[want].insert(seen);
      }
    }
    EXPECT_GT(ink, 1000) << "the cell holds the banner";
    EXPECT_EQ(astray, 0) << "banner pixels not in the banner's colours";
    for (const auto& [want, seen] : shown) EXPECT_EQ(seen.size(), 1u) << std::hex << want;
    EXPECT_GT(coinThrough, 50) << "the coins under the banner show through its ground";
  }
}

}  // namespace
