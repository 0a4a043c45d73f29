// The ranking panel and the clear's totals drawn with a real font: text on the rows in use and
// none on the empty ones, the mark at the highlighted row.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/scene_manager.h"
#include "data/option_data.h"
#include "data/rankings.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/game_fonts.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "support/bad_index_log.h"
#include "support/started_fonts.h"
#include "support/world_fixture.h"
#include "world/ranking_draw.h"
#include "world/scene_play.h"

namespace {

class RankingDrawTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(gfxtest::Mode{"DD32", 0, 32, 1}, SurfaceRecords, SurfaceDefs, kSurfaceRowCount));
    fonts_.emplace();
    ASSERT_TRUE(fonts_->ok());
    // The accessory sheet: its place mark a block of colour 200.
    ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[49], 128, 128, 1, 0, 0, 0, 0));
    DDFillRect(&SurfaceRecords[49], 0, 0, 128, 128, 0);
    DDFillRect(&SurfaceRecords[49], 16, 48, 16, 16, 200);
  }
  void TearDown() override {
    DDReleaseSurface(&SurfaceRecords[49]);
    fonts_.reset();
    LibraryTest::TearDown();
  }
  std::optional<testsupport::StartedFonts> fonts_;
  // Pixels of a band of the back buffer that differ from the fill.
  static int Marked(const std::vector<std::uint32_t>& pixels, std::uint32_t fill, int left, int top, int width,
                    int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) count += pixels[static_cast<std::size_t>(y) * 640 + x] != fill;
    return count;
  }
};

TEST_F(RankingDrawTest, UsedRowsShowTextEmptyOnesNothingAndTheHighlightHasItsMark) {
  cRankTable table;
  table.m_bHigherBetter = 1;
  table.Insert("AAA", 900);
  table.Insert("BBB", 500);
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
  const std::uint32_t fill = gfxtest::PixelOf(&SDBackBuffer, 0, 0);
  EXPECT_EQ(DrawRankTable(table, &SDBackBuffer, 100, 40, kRankScore, 1), 1);
  const std::vector<std::uint32_t> pixels = gfxtest::ReadPixels(&SDBackBuffer);
  // Rows 1 and 2 hold the entries, row 4 is empty (inside the frame, away from its border).
  EXPECT_GT(Marked(pixels, fill, 116, 56, 200, 16), 30);
  EXPECT_GT(Marked(pixels, fill, 116, 72, 200, 16), 30);
  EXPECT_EQ(Marked(pixels, fill, 116, 104, 200, 16), 0);
  // The mark of row 2 (highlight 1) at the panel's left edge.
  EXPECT_EQ(pixels[static_cast<std::size_t>(72 + 8) * 640 + 100 + 8], gfxtest::PixelOf(&SurfaceRecords[49], 20, 52));
  EXPECT_EQ(DrawRankTable(table, &SDBackBuffer, 100, 40, kRankScore, -1), -1);
}

TEST_F(RankingDrawTest, TheTotalsBoxShowsNothingWhenTheStageKeepsNoKind) {
  cStageData stage;
  stage.RankFlags.assign(5, 0);
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
  const std::vector<std::uint32_t> before = gfxtest::ReadPixels(&SDBackBuffer);
  DrawResultTotals(&SDBackBuffer, 336, 224, cVector<std::int32_t>(5, -1), stage);
  EXPECT_EQ(gfxtest::ReadPixels(&SDBackBuffer), before);
}

// A kind has its row in the totals box when the stage keeps it and either the play mode keeps
// it or the stage was named on the command line; the rows follow the kinds' order. Each kind
// placed alone puts the place mark on its own row, or nowhere when it has none.
TEST_F(RankingDrawTest, TheTotalsBoxHasARowForEachKindTheStageAndTheModeOrADirectPlayKeep) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> stageFlags;
    std::vector<std::uint8_t> modeKinds;
    bool directPlay;
    std::vector<int> rowOfKind;  // -1: no row
  };
  const Case cases[] = {
      {"the mode keeps two of five", {1, 1, 1, 1, 1}, {1, 0, 1, 0, 0}, false, {0, -1, 1, -1, -1}},
      {"the stage keeps three of five", {0, 1, 1, 1, 0}, {1, 1, 1, 1, 1}, false, {-1, 0, 1, 2, -1}},
      {"both must keep a kind", {1, 1, 0, 0, 1}, {0, 1, 1, 0, 1}, false, {-1, 0, -1, -1, 1}},
      {"a direct play asks only the stage", {1, 0, 0, 1, 1}, {0, 0, 0, 0, 0}, true, {0, -1, -1, 1, 2}},
  };
  const cVector<cSysModeEntry> savedModes = SystemData.ModeRanking;
  const int savedMode = SceneMgr.PlayMode;
  SceneMgr.PlayMode = 1;
  const std::uint32_t mark = gfxtest::PixelOf(&SurfaceRecords[49], 20, 52);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cStageData stage;
    stage.RankFlags.assign(c.stageFlags.begin(), c.stageFlags.end());
    SystemData.ModeRanking.assign(4, cSysModeEntry{});
    SystemData.ModeRanking[1].bRanking = 1;
    SystemData.ModeRanking[1].RankKinds.assign(c.modeKinds.begin(), c.modeKinds.end());
    DirectPlayFlag.store(c.directPlay ? 1 : 0);
    for (int kind = 0; kind < kRankKindCount; ++kind) {
      cVector<std::int32_t> places(kRankKindCount, -1);
      places[kind] = 0;
      DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
      DrawResultTotals(&SDBackBuffer, 336, 224, places, stage);
      int row = -1;
      for (int r = 0; r < kRankKindCount; ++r) {
        if (gfxtest::PixelOf(&SDBackBuffer, 336 + 4, 224 + 16 * r + 4) == mark) {
          EXPECT_EQ(row, -1) << "a second mark for kind " << kind;
          row = r;
        }
      }
      EXPECT_EQ(row, c.rowOfKind[static_cast<std::size_t>(kind)]) << "kind " << kind;
    }
  }
  DirectPlayFlag.store(0);
  SceneMgr.PlayMode = savedMode;
  SystemData.ModeRanking = savedModes;
}

// The panels read the project's texts, the table's first entry, the stage's ranking flags and
// the places through the checked lists: each that a damaged file leaves short is reported where
// it is read, element 0 standing in.
TEST_F(RankingDrawTest, ListsShortOfWhatThePanelsReadAreReported) {
  using testsupport::BadIndexLog;
  const cSystemData saved = SystemData;
  SystemData.ModeRanking.assign(4, cSysModeEntry{});
  for (cSysModeEntry& mode : SystemData.ModeRanking) {
    mode.bRanking = 1;
    mode.RankKinds.assign(5, 1);
  }
  cRankTable table;
  table.Insert("AAA", 900);
  {
    // Texts 0 to 5: the title's kind name is there, the hint below the rows (text 24) is not.
    SystemData.Texts.resize(6);
    BadIndexLog log;
    DrawRankTable(table, &SDBackBuffer, 100, 40, kRankScore, -1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(24, 6, sizeof(std::string))});
    EXPECT_EQ(log.Closes(), 1);
    SystemData.Texts = saved.Texts;
  }
  {
    // A table read without entries: its first entry sets the width of the value column.
    table.m_Entries.clear();
    BadIndexLog log;
    DrawRankTable(table, &SDBackBuffer, 100, 40, kRankScore, -1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(0, 0, sizeof(cRankEntry))});
  }
  cStageData stage;
  stage.RankFlags.assign(5, 1);
  {
    // A play mode that keeps three kinds: kinds 3 and 4 are reported as they are chosen.
    const int savedMode = SceneMgr.PlayMode;
    SceneMgr.PlayMode = 1;
    SystemData.ModeRanking[1].RankKinds.assign(3, 1);
    BadIndexLog log;
    DrawResultTotals(&SDBackBuffer, 336, 224, cVector<std::int32_t>(5, -1), stage);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{BadIndexLog::VectorLine(3, 3, 1), BadIndexLog::VectorLine(4, 3, 1)}));
    SystemData.ModeRanking[1].RankKinds.assign(5, 1);
    SceneMgr.PlayMode = savedMode;
  }
  // Two ranking flags and three places: the flags of kinds 2 to 4 are reported as the kinds
  // are chosen (flag 0, set, stands in, so all five are shown), the places of kinds 3 and 4 as
  // their rows are drawn.
  stage.RankFlags = {1, 1};
  BadIndexLog log;
  DrawResultTotals(&SDBackBuffer, 336, 224, cVector<std::int32_t>(3, -1), stage);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{BadIndexLog::VectorLine(2, 2, 4), BadIndexLog::VectorLine(3, 2, 4),
                                                   BadIndexLog::VectorLine(4, 2, 4), BadIndexLog::VectorLine(3, 3, 4),
                                                   BadIndexLog::VectorLine(4, 3, 4)}));
  EXPECT_EQ(log.Closes(), 5);
  SystemData = saved;
}

// A qualified clear that waits for the key offers the entry with the hint under the field, text
// 27, read through the checked list: a project whose texts stop short of it is reported as the
// clear display is drawn.
TEST_F(RankingDrawTest, TheClearsEntryHintPastTheProjectsTextsIsReported) {
  const cVector<std::string> savedTexts = SystemData.Texts;
  const std::int32_t savedRankMode = OptionData.m_nRankMode;
  worldtest::WorldFixture world({"H...", "####"});
  world.Build();
  cScenePlay& s = world.Scene();
  SystemData.Texts.resize(27);
  OptionData.m_nRankMode = kRankModeKeyTyped;
  s.bRankQualified = 1;
  s.bRankRegistered = 0;
  s.m_nState = kPlayClear;
  s.m_nSubState = 0;
  testsupport::BadIndexLog log;
  s.StateClear();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{testsupport::BadIndexLog::VectorLine(27, 27, sizeof(std::string))});
  EXPECT_EQ(log.Closes(), 1);
  SystemData.Texts = savedTexts;
  OptionData.m_nRankMode = savedRankMode;
}

}  // namespace
