// The light in the hero's darkness seen in the real program's frames: a copy of Meadow with its
// hero alone, facing right, in darkness that lights the way ahead of it, at sights wider than
// the light the darkness holds. The light starts at the hero's back edge: the hero shows, the
// field ahead on its row is lit, and behind it all is dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "data/ed_chara.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "lone_hero_stage.h"
#include "platform/video/frame.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

// The hero's picture on the screen at the start of Meadow.
constexpr int kHeroLeft = 64, kHeroTop = 352, kHeroSize = 32;
constexpr int kFirstPlayFrame = 180;  // script frames up to play, as the draw effects run counts them

// Meadow with its hero alone, facing right, in darkness of the kind with a light of `sight`
// half blocks; the camera kept `leftLimit` blocks right of the stage's start, and the status
// display and the time limit off when `bare` (so that nothing is drawn over the darkness but the
// caption).
bool SaveDarkStage(const fs::path& game, const char* stage, int kind, int sight, int leftLimit = 0, bool bare = false) {
  bool saved = false;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    if (!e2e::LeaveHeroAlone(cEdFlow{})) return;
    cEdChara& hero = StageCur.Charas[0];
    hero.nDarkness = static_cast<std::uint8_t>(kind);
    hero.nSight = static_cast<std::uint8_t>(sight);
    hero.nFacing = 1;
    StageCur.bLimitLeft = leftLimit != 0 ? 1 : 0;
    StageCur.nLimitLeft = leftLimit;
    if (bare) StageCur.bShowStatus = StageCur.bTimeLimit = 0;
    saved = StageCur.Save(stage) == 1;
  }));
  return saved;
}

class DarknessRunTest : public ProgramRunTest {};

TEST_F(DarknessRunTest, TheLightAheadStartsAtTheHerosBackEdgeWhateverTheSight) {
  struct Case {
    int kind, sight;
  };
  for (const Case c : {Case{2, 60}, Case{4, 127}}) {
    const std::string name = "dark" + std::to_string(c.kind) + "_" + std::to_string(c.sight);
    SCOPED_TRACE(name);
    const std::string stage = "data\\stg4\\" + name + ".stg4_000";
    ASSERT_TRUE(SaveDarkStage(game_.path(), stage.c_str(), c.kind, c.sight));
    std::ostringstream keys;
    keys << "wait " << kFirstPlayFrame << "\nshot " << (game_.path() / (name + ".png")).string() << "\n";
    keys << "wait 2\npress Escape\nwait 100000\n";
    ASSERT_NO_FATAL_FAILURE(PlayStage(stage, keys.str()));

    const platform::Frame shot = Shot(game_.path(), name);
    const int row = kHeroTop + kHeroSize / 2;
    const std::uint32_t darkness = shot.At(kHeroLeft - 24, row) & 0xFFFFFF;
    for (int x = 0; x < kHeroLeft - 2; ++x) ASSERT_EQ(shot.At(x, row) & 0xFFFFFF, darkness) << "light behind the hero at " << x;
    int heroShown = 0;
    for (int y = kHeroTop; y < kHeroTop + kHeroSize; ++y)
      for (int x = kHeroLeft; x < kHeroLeft + kHeroSize; ++x) heroShown += (shot.At(x, y) & 0xFFFFFF) != darkness;
    EXPECT_GT(heroShown, kHeroSize * kHeroSize / 4) << "the hero in the dark";
    int aheadLit = 0;
    for (int x = kHeroLeft + kHeroSize; x < 640; ++x) aheadLit += (shot.At(x, row) & 0xFFFFFF) != darkness;
    EXPECT_GT(aheadLit, (640 - kHeroLeft - kHeroSize) * 3 / 4) << "the way ahead in the dark";
  }
}

// The light as far as its radius reaches, wherever the hero stands: the frame of a dark stage
// against the same frame without darkness, pixel for pixel, where the light is the disc (or
// square) of the darkness picture's window over the hero and all else shows the darkness. The
// hero on the screen with a light ahead of it that passes the screen's corners, and the hero
// far left of a view kept to the right, whose light reaches past the middle of the screen. The
// caption's rows at the bottom are left out: the caption is drawn over the darkness.
TEST_F(DarknessRunTest, TheLightReachesAsFarAsItsRadiusWhereverTheHeroStands) {
  struct Case {
    int kind, sight, leftLimit;
  };
  constexpr int kCaptionTop = 456;
  for (const Case c : {Case{2, 60, 0}, Case{1, 60, 16}}) {
    const std::string name = "far" + std::to_string(c.kind) + "_" + std::to_string(c.sight);
    SCOPED_TRACE(name);
    platform::Frame shots[2];
    for (const int dark : {0, 1}) {
      const std::string run = name + (dark != 0 ? "_dark" : "_plain");
      const std::string stage = "data\\stg4\\" + run + ".stg4_000";
      ASSERT_TRUE(SaveDarkStage(game_.path(), stage.c_str(), dark != 0 ? c.kind : 0, c.sight, c.leftLimit, true));
      std::ostringstream keys;
      keys << "wait " << kFirstPlayFrame << "\nshot " << (game_.path() / (run + ".png")).string() << "\n";
      keys << "wait 2\npress Escape\nwait 100000\n";
      ASSERT_NO_FATAL_FAILURE(PlayStage(stage, keys.str()));
      shots[dark] = Shot(game_.path(), run);
    }
    const platform::Frame& plain = shots[0];
    const platform::Frame& dark = shots[1];
    // The hero's picture moves left by the blocks the view is kept right; the light's centre is
    // held within its radius of the screen.
    const std::int64_t r = c.sight * 16, w = 1280 + 2 * r, h = 960 + 2 * r;
    const std::int64_t left = kHeroLeft - 32 * c.leftLimit;
    std::int64_t wx = w / 2 - kHeroSize / 2 - left;
    if (c.kind == 2) wx += kHeroSize / 2 - r;  // facing right
    wx = std::clamp<std::int64_t>(wx, 0, w - 640);
    const std::int64_t wy = std::clamp<std::int64_t>(h / 2 - kHeroSize / 2 - kHeroTop, 0, h - 480);
    const auto lit = [&](int x, int y) {
      const std::int64_t dx = wx + x - w / 2, dy = wy + y - h / 2;
      if (dy < -r || dy >= r) return false;
      std::int64_t half = static_cast<std::int64_t>(std::floor(std::sqrt(static_cast<double>(r * r - dy * dy))));
      if (half == r) half = r - 1;
      return dx >= -half && dx < half;
    };
    // The darkness's colour, from the screen's corner that the light leaves dark.
    const int corner = lit(0, 0) ? 639 : 0;
    ASSERT_FALSE(lit(corner, 0));
    const std::uint32_t darkness = dark.At(corner, 0) & 0xFFFFFF;
    int off = 0, litPixels = 0;
    for (int y = 0; y < kCaptionTop; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inLight = lit(x, y);
        litPixels += inLight;
        off += (dark.At(x, y) & 0xFFFFFF) != (inLight ? plain.At(x, y) & 0xFFFFFF : darkness);
      }
    }
    EXPECT_GT(litPixels, 640 * kCaptionTop / 4);
    EXPECT_EQ(off, 0) << "pixels off the darkness picture";
  }
}

}  // namespace
