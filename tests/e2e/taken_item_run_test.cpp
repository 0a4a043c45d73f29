// The picture of a taken item rising over the hero and the effect its commands start, seen in
// the real program's frames: a copy of Meadow with its hero alone and a coin that shows itself
// when taken lying where the hero stands, played from the command line. The coin's 16 x 16 cell
// of the small item sheet shows centred over the hero's picture, its foot at the picture's top,
// and rises a dot every four frames; the coin's sparkle runs centred on the hero; the hero's
// darkness covers the field but for a disc of light round it; a beetle's held item shows over it
// a third of the time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "data/ed_chara.h"
#include "data/ed_item.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;

constexpr const char* kStage = "data\\stg4\\Taken.stg4_000";

// The hero's picture on the screen at the start of Meadow.
constexpr int kHeroLeft = 64, kHeroTop = 352;
// The hero's light: eight half blocks, a radius of 128 dots round its picture's centre.
constexpr int kSightHalfBlocks = 8;
constexpr int kLightRadius = 128;

// Meadow with its hero alone and the coin on the hero's cell, shown when taken; the coin's
// picture number, or -1; with them a beetle, its flows taken away so that it stands, three
// cells right of the hero, holding Meadow's heart, whose picture number goes to `held`.
int SaveTakenStage(const fs::path& game, int& held) {
  int picture = -1;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    const int hero = StageCur.FindHero();
    if (hero < 0) return;
    cEdChara heroChara = StageCur.Charas[hero];
    // Darkness with a disc of light round the hero; the placement keeps its own settings.
    heroChara.nDarkness = 1;
    heroChara.nSight = kSightHalfBlocks;
    heroChara.inheritFlags.assign(cEdChara::kInheritGroups, 0);
    cEdItem coin;
    for (const cEdItem& item : StageCur.Items)
      if (item.strName == "Coin") coin = item;
    if (coin.strName.empty()) return;
    coin.bPopUp = 1;
    coin.x = heroChara.x;
    coin.y = heroChara.y;
    // The placement keeps its own settings instead of taking its palette entry's again.
    coin.inheritFlags.assign(coin.inheritFlags.size(), 0);
    cEdChara holder;
    cEdItem heart;
    for (const cEdChara& chara : StageCur.Charas) {
      if (chara.nHeldItem < 0 || chara.nHeldItem >= static_cast<int>(StageCur.Items.size())) continue;
      holder = chara;
      heart = StageCur.Items[chara.nHeldItem];
    }
    if (heart.strName.empty()) return;
    holder.flows.clear();
    holder.inheritFlags.assign(cEdChara::kInheritGroups, 0);
    holder.x = static_cast<std::int16_t>(heroChara.x + 3);
    holder.y = heroChara.y;
    holder.nHeldItem = 1;
    StageCur.Charas.clear();
    StageCur.Charas.push_back(heroChara);
    StageCur.Charas.push_back(holder);
    StageCur.Items.clear();
    StageCur.Items.push_back(coin);
    StageCur.Items.push_back(heart);
    held = heart.nPicture;
    if (StageCur.Save(kStage) == 1) picture = coin.nPicture;
  }));
  return picture;
}

// Shots in the first play frames, while the picture rises (it lasts 30 frames from the coin taken
// where the hero lands).
constexpr int kFirstPlayFrame = 180;  // script frames up to play, as the draw effects run counts them
// Then every eight frames through a turn of 96 of the held item's icon, shown 32 of them.
const int kShotFrames[] = {2, 10, 18, 26, 34, 42, 50, 58, 66, 74, 82, 90};

class TakenItemRunTest : public ProgramRunTest {};

TEST_F(TakenItemRunTest, TakenAndHeldItemsPicturesTheSparkleAndTheDarknessLieWhereTheyBelong) {
  int held = -1;
  const int picture = SaveTakenStage(game_.path(), held);
  ASSERT_GE(picture, 0);
  std::ostringstream keys;
  int at = 0;
  for (const int frame : kShotFrames) {
    keys << "wait " << kFirstPlayFrame + frame - at << "\nshot " << (game_.path() / ("taken" + std::to_string(frame) + ".png")).string() << "\n";
    at = kFirstPlayFrame + frame;
  }
  keys << "wait 2\npress Escape\nwait 100000\n";
  ASSERT_NO_FATAL_FAILURE(PlayStage(kStage, keys.str()));

  const platform::BmpImage mini = Sheet(game_.path(), "Item_Mini.bmp");
  const Cell cell{(picture / 15) * 32, (picture % 15) * 16, 16, 16};
  std::vector<int> heights;
  for (const int frame : {2, 10, 18}) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const std::vector<Place> found = FoundAll(Shot(game_.path(), "taken" + std::to_string(frame)), mini, cell);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].x, kHeroLeft + 16 - 8);
    heights.push_back(kHeroTop - 16 - found[0].y);
  }
  // A dot every four frames of its 30: at most 7 dots, two more eight frames later.
  EXPECT_GE(heights.front(), 0);
  EXPECT_EQ(heights[1] - heights.front(), 2);
  EXPECT_EQ(heights.back() - heights[1], 2);
  EXPECT_LE(heights.back(), 7);

  // The coin's sparkle, the sample's effect of four 32 x 32 frames of a tenth of a second each,
  // centred on the hero that took it: over the hero's picture while it runs, gone after its
  // 24 frames.
  const platform::BmpImage sparkle = Sheet(game_.path(), "effect/Sparkle.bmp");
  const auto sparkleShown = [&](const char* name) {
    const platform::Frame shot = Shot(game_.path(), name);
    int frames = 0;
    for (int f = 0; f < 4; ++f) frames += e2e::ShownWhole(shot, sparkle, {f * 32, 0, 32, 32}, kHeroLeft, kHeroTop);
    return frames;
  };
  EXPECT_EQ(sparkleShown("taken2"), 1);
  EXPECT_EQ(sparkleShown("taken18"), 0);

  // The darkness: one colour all over the field away from the light (below the status bar and
  // the time, right of the light, under the stage's message), the field within the disc, and
  // the disc's edge at its radius right of the hero's centre.
  const platform::Frame dark = Shot(game_.path(), "taken18");
  const int cx = kHeroLeft + 16, cy = kHeroTop + 16;
  const std::uint32_t darkness = dark.At(400, 350) & 0xFFFFFF;
  int unlit = 0, lit = 0, litDark = 0;
  for (int y = 300; y < 440; ++y)
    for (int x = 260; x < 640; ++x) unlit += (dark.At(x, y) & 0xFFFFFF) != darkness;
  EXPECT_EQ(unlit, 0) << "field shown in the dark";
  for (int y = cy - kLightRadius + 4; y < cy + kLightRadius - 4; ++y) {
    for (int x = cx - kLightRadius + 4; x < cx + kLightRadius - 4; ++x) {
      if (x < 0 || y >= 480 || (x - cx) * (x - cx) + (y - cy) * (y - cy) >= (kLightRadius - 4) * (kLightRadius - 4)) continue;
      ++lit;
      litDark += (dark.At(x, y) & 0xFFFFFF) == darkness;
    }
  }
  EXPECT_LT(litDark * 20, lit) << "darkness inside the light";
  // Along a row of sky 48 dots above the centre, clear of the beetle and the pictures.
  const int row = cy - 48;
  int edge = cx;
  while (edge < 639 && (dark.At(edge, row) & 0xFFFFFF) != darkness) ++edge;
  EXPECT_NEAR(edge, cx + std::sqrt(kLightRadius * kLightRadius - 48.0 * 48), 2);

  // The beetle's held heart: its small cell centred over the beetle's picture, half its height
  // above it, during a third of the shots (eight frames apart), and nowhere else.
  const Cell heart{(held / 15) * 32, (held % 15) * 16, 16, 16};
  const Place over{kHeroLeft + 3 * 32 + 16 - 8, kHeroTop - 16};
  int shown = 0;
  for (const int frame : kShotFrames) {
    const std::vector<Place> found = FoundAll(Shot(game_.path(), "taken" + std::to_string(frame)), mini, heart);
    EXPECT_TRUE(found.empty() || found == std::vector<Place>{over}) << "frame " << frame << " at " << found[0];
    shown += !found.empty();
  }
  EXPECT_EQ(shown, 4);
}

}  // namespace
