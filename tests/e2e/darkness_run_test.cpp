// The light in the hero's darkness seen in the real program's frames: a copy of Meadow with its
// hero alone, facing right, in darkness that lights the way ahead of it, at sights wider than
// the light the darkness holds. The light starts at the hero's back edge: the hero shows, the
// field ahead on its row is lit, and behind it all is dark.
#include <gtest/gtest.h>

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
// half blocks.
bool SaveDarkStage(const fs::path& game, const char* stage, int kind, int sight) {
  bool saved = false;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    if (!e2e::LeaveHeroAlone(cEdFlow{})) return;
    cEdChara& hero = StageCur.Charas[0];
    hero.nDarkness = static_cast<std::uint8_t>(kind);
    hero.nSight = static_cast<std::uint8_t>(sight);
    hero.nFacing = 1;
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

}  // namespace
