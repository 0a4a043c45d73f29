/*
 * Checks that the sample game's data stays inside its art. Each picture, pose, chip, icon, effect
 * frame and sword part it names must fall inside the bitmap it is cut from. SetUp loads the
 * database, fills the read context from it and reads the common palette in that order, then loads
 * each sheet once. The helpers turn picture numbers into pixel rectangles for Inside. The first
 * test walks the common palette and every stage that world-map stage events name. The others walk
 * the world map and the database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/path_helpers.h"
#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/surface_defs.h"
#include "data/world_map.h"
#include "sample_bitmap_checks.h"
#include "sample_game_fixture.h"

namespace {

using sampletest::GameFolderTest;
using sampletest::Inside;
using sampletest::Load;

// Everything the data draws from lies inside the sheet it is drawn from: block, character,
// item and shot pictures with every pose and offset, world-map chips and icons, effect
// frames, sword parts, pictures, and each stage's backgrounds.
class SampleArtReferencesTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // Surface row 0 is the palette bitmap, whose colours each stage background is compared
    // against.
    palette_ = Load(SurfaceDefs[0].fileName);
    ASSERT_EQ(Database.Load(), 1);
    Database.FillReadContext(ProjectDataContext());
    ASSERT_EQ(LoadCommonPalette(), 1);
    blocks_ = Load("bmp\\Block.bmp");
    for (int sheet = 0; sheet < kSheets; ++sheet) {
      // Sheet indexes 0 to 7 load Character1.bmp to Character8.bmp.
      charas_[sheet] = Load("bmp\\Character" + std::to_string(sheet + 1) + ".bmp");
    }
    items_ = Load("bmp\\Item.bmp");
    minis_ = Load("bmp\\Item_Mini.bmp");
    shots_ = Load("bmp\\Shot.bmp");
  }

  void CheckBlock(const cEdBlock& block) {
    if (block.nPicture == 0) return;
    // An ASSERT here returns only from this helper, so the remaining definitions are still
    // checked.
    ASSERT_EQ(block.nGraphicKind, 0) << block.strName;
    // Fifteen 32-pixel pictures to a column. Picture 17 is column 1, row 2, the cell at (32, 64).
    EXPECT_TRUE(Inside(blocks_, block.nPicture / 15 * 32, block.nPicture % 15 * 32, 32, 32)) << block.strName;
  }
  void CheckItem(const cEdItem& item) {
    if (item.nPicture == 0) return;
    if (item.nGraphicKind == 0) {  // an item that looks like a block
      EXPECT_TRUE(Inside(blocks_, item.nPicture / 15 * 32, item.nPicture % 15 * 32, 32, 32)) << item.strName;
      return;
    }
    ASSERT_EQ(item.nGraphicKind, 2) << item.strName;
    // Items take two 32-pixel frames, a 64-pixel column. Picture 17 checks (64, 64) 64 x 32 on the
    // item sheet and (32, 32) 16 x 16 on the mini sheet.
    EXPECT_TRUE(Inside(items_, item.nPicture / 15 * 64, item.nPicture % 15 * 32, 64, 32)) << item.strName;
    EXPECT_TRUE(Inside(minis_, item.nPicture / 15 * 32, item.nPicture % 15 * 16, 16, 16)) << item.strName;
  }
  void CheckShot(const cEdShot& shot) {
    const int n = shot.nPicture;
    // Thirty shots to a column, each column two 16-pixel cells wide. Shot 31 is the 32 x 16
    // rectangle at (32, 16).
    EXPECT_TRUE(Inside(shots_, (n / 30) * 2 * 16, n % 30 * 16, 32, 16)) << "shot picture " << n;
  }
  void CheckChara(const cEdChara& chara) {
    if (chara.nPicture == 0) return;
    ASSERT_EQ(chara.nGraphicKind, 1) << chara.strName;
    // The picture's quotient by 15 picks the sheet and its remainder the row on it.
    ASSERT_LT(chara.nPicture / 15, kSheets) << chara.strName << " is on no sheet";
    // The widest column: the base, the largest cell of its motions and of the animations its
    // commands run, and the offsets its flight, block and invincible settings add.
    const cEdAnimeSet& set = Database.AnimeSets[chara.nAnimeSet];
    int cell = 0;
    for (const cEdAnime& motion : set.Motions) {
      for (const cEdAnimeFrame& frame : motion.Frames) cell = std::max(cell, frame.nCell);
    }
    for (const cEdFlow& flow : chara.flows) {
      for (const cEdCommand& command : flow.commands) {
        // Shots fired by the character's commands are checked here too, through its flows.
        for (const cEdAnimeFrame& frame : Database.Animes[command.nAnime].Frames) cell = std::max(cell, frame.nCell);
        if (command.pShot) CheckShot(*command.pShot);
      }
    }
    // Each offset counts only when its setting is on. Base column 2, largest cell 3 and a flying
    // offset of 4 reach column 9, x 288; only that rightmost cell is checked.
    const int offset = (chara.nFlight != 0 ? set.nFlyingOffset : 0) + (chara.bBlockChara != 0 ? set.nBlockOffset : 0) +
                       (chara.nInvincible != 0 ? set.nInvincibleOffset : 0);
    EXPECT_TRUE(Inside(charas_[chara.nPicture / 15], (chara.nBaseColumn + cell + offset) * 32, chara.nPicture % 15 * 32, 32, 32))
        << chara.strName;
  }
  // A template, so both the common palette and the per-stage struct below serve, as each has
  // Blocks, Charas and Items.
  template <typename Lists>
  void CheckDefinitions(const Lists& lists) {
    for (const cEdBlock& block : lists.Blocks) CheckBlock(block);
    for (const cEdChara& chara : lists.Charas) CheckChara(chara);
    for (const cEdItem& item : lists.Items) CheckItem(item);
  }

  static constexpr int kSheets = 8;
  platform::BmpImage palette_, blocks_, items_, minis_, shots_;
  platform::BmpImage charas_[kSheets];
};

TEST_F(SampleArtReferencesTest, PalettesAndStagesDrawFromInsideTheirSheets) {
  CheckDefinitions(CommonPalette);
  cWorldMap map;
  ASSERT_EQ(map.Load(ProjectPaths[kPathWorldMap]), 1);
  int stages = 0;
  for (cMapPoint& point : map.Points) {
    for (cMapEvent& event : point.Events) {
      // Only kind 0 events name a stage file.
      if (event.nKind != 0) continue;
      std::string file;
      ASSERT_EQ(FindLastNumberedFile(file, event.strStageFile, ProjectExts[kExtStage]), 1) << event.strStageFile;
      ASSERT_EQ(StageCur.Load(file), 1) << file;
      ++stages;
      // References under the member names CheckDefinitions expects, pointing at the loaded stage's
      // own lists.
      struct {
        const cVector<cEdBlock>& Blocks;
        const cVector<cEdChara>& Charas;
        const cVector<cEdItem>& Items;
      } placed{StageCur.Blocks, StageCur.Charas, StageCur.Items};
      CheckDefinitions(placed);
      EXPECT_FALSE(StageCur.Blocks.empty()) << file;
      for (const cEdBackground& background : StageCur.Backgrounds) {
        // Filled backgrounds draw no picture, so only picture backgrounds must share the palette's
        // colours.
        if (background.bFill != 0) continue;
        const platform::BmpImage picture = Load(background.strPicture);
        EXPECT_EQ(picture.colors, palette_.colors) << background.strPicture;
      }
    }
  }
  // The sample world map names exactly three stages.
  EXPECT_EQ(stages, 3);
}

TEST_F(SampleArtReferencesTest, WorldMapChipsIconsAndBackgroundAreThere) {
  cWorldMap map;
  ASSERT_EQ(map.Load(ProjectPaths[kPathWorldMap]), 1);
  const platform::BmpImage chips = Load("bmp\\WorldMapChip.bmp");
  const platform::BmpImage icons = Load("bmp\\WorldEvent.bmp");
  for (const cMapTile& tile : map.Tiles) {
    // Chips run five to a row, so graphic 7 is the cell at (64, 32).
    EXPECT_TRUE(Inside(chips, tile.nGraphic % 5 * 32, tile.nGraphic / 5 * 32, 32, 32)) << tile.strTileName;
  }
  for (cMapPoint& point : map.Points) {
    // Every event's icon is checked in the second 32-pixel column, one row per icon number.
    for (const cMapEvent& event : point.Events) EXPECT_TRUE(Inside(icons, 32, event.nIcon * 32, 32, 32)) << point.strPointName;
  }
  ASSERT_EQ(map.bBackBitmap, 1);
  const platform::BmpImage back = Load(map.strBackBitmap);
  EXPECT_GE(back.width, 640);
  EXPECT_GE(back.height, 480);
}

TEST_F(SampleArtReferencesTest, DatabasePicturesEffectsAndSwordsAreThere) {
  // An effect's frames sit side by side in one row: cell 3 with cell width 48 starts at x 144.
  for (std::size_t i = 1; i < Database.Effects.size(); ++i) {
    const cEdEffect& effect = Database.Effects[static_cast<int>(i)];
    const platform::BmpImage picture = Load(effect.strBitmap);
    for (const cEdEffectFrame& frame : effect.Frames) {
      EXPECT_TRUE(Inside(picture, frame.nCell * effect.nCellWidth, 0, effect.nCellWidth, effect.nCellHeight)) << effect.strName;
    }
  }
  for (const cEdSwordType& sword : Database.SwordTypes) {
    // Every part rectangle must fit both the left-facing and the right-facing bitmap.
    for (const std::string& file : {sword.strBitmapLeft, sword.strBitmapRight}) {
      const platform::BmpImage picture = Load(file);
      for (const cEdSwordPart& part : sword.Parts) {
        EXPECT_TRUE(Inside(picture, part.nRectX, part.nRectY, part.nRectWidth, part.nRectHeight)) << file;
      }
    }
  }
  // Pictures are only loaded; there is no rectangle to check.
  for (std::size_t i = 1; i < Database.Pictures.size(); ++i) Load(Database.Pictures[static_cast<int>(i)].strFile);
}

}  // namespace
