#include "data/stage_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/format.h"
#include "data/hit_level.h"
#include "data/stage_data.h"
#include "data_test_support.h"
#include "platform/diagnostics.h"
#include "platform/files/path_resolver.h"
#include "stage_fixture.h"
#include "support/temp_folder.h"
#include "world/scene_play.h"

namespace {

using stagetest::StageFile;
using stagetest::StageRecipe;

constexpr const char* kStagePath = "data\\stg4\\s.stg4_001";

class StageLoaderTest : public datatest::DataRecordTest {
 protected:
  void SetUp() override {
    DataRecordTest::SetUp();
    current_.emplace(folder_.path());
    platform::GameFolder().Forget();
    platform::SetDiagnosticSink([this](std::string_view text) { boxes_.emplace_back(text); });
    StageCur = cStageData();
    StageStart = cStageData();
  }
  void TearDown() override {
    StageCur = cStageData();
    StageStart = cStageData();
    platform::SetDiagnosticSink(nullptr);
    current_.reset();
    platform::GameFolder().Forget();
    DataRecordTest::TearDown();
  }

  void Put(const std::string& name, const std::string& bytes) {
    folder_.Write("data/stg4/" + name, bytes);
    platform::GameFolder().Forget();
  }
  static std::string Box(const std::string& text) { return "[エラー] " + text; }

  // What play can see of a stage: its whole body as written.
  static std::string Contents(cStageData& stage) {
    RecordWriter out;
    stage.Write(out);
    return out.Bytes();
  }

  testsupport::TempFolder folder_;
  std::optional<testsupport::ScopedCurrentFolder> current_;
  std::vector<std::string> boxes_;
};

TEST_F(StageLoaderTest, LoadsTheStageAndCopiesItsStartStateWithoutPalettesOrPlacements) {
  Put("s.stg4_001", StageFile(StageRecipe().Fields({{"nTimeLimit", 777}})));
  ASSERT_EQ(LoadStageThreaded(kStagePath, 0, &StageStart), 1);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(StageCur.nTimeLimit, 777);
  EXPECT_EQ(StageCur.strLoadPath, kStagePath);
  EXPECT_EQ(StageCur.bLoadDone, 1);
  EXPECT_EQ(StageCur.Charas.size(), 1u);
  EXPECT_EQ(Context().stagePalette.blocks, &StageCur.PalBlocks);

  EXPECT_EQ(StageStart.nTimeLimit, 777);
  EXPECT_EQ(StageStart.strText, "ステージ");
  EXPECT_EQ(StageStart.RankFlags, StageCur.RankFlags);
  EXPECT_EQ(StageStart.Ranges[kRangeOtherShots].nMarginTop, 6);
  ASSERT_EQ(StageStart.Backgrounds.size(), 1u);
  EXPECT_EQ(StageStart.Backgrounds[0].strPicture, "back.bmp");
  ASSERT_EQ(StageStart.Strings.size(), 1u);
  EXPECT_TRUE(StageStart.PalBlocks.empty() && StageStart.PalCharas.empty() && StageStart.PalItems.empty());
  EXPECT_TRUE(StageStart.Blocks.empty() && StageStart.Charas.empty() && StageStart.Items.empty());

  // Saved again, the stage is the file it came from: header 750, a 0 before each placement,
  // the trailer last.
  ASSERT_EQ(StageCur.Save("data\\stg4\\copy.stg4_001"), 1);
  EXPECT_EQ(testsupport::ReadFileBytes(folder_.path() / "data/stg4/copy.stg4_001"),
            StageFile(StageRecipe().Fields({{"nTimeLimit", 777}})));
}

// A broken file is refused before the loader runs when its trailer is wrong (from 174 on), and
// fails in the loader otherwise; either way the live stage and its start state stay as they were.
TEST_F(StageLoaderTest, BrokenStagesAreRefusedAndLeaveTheLiveStageAsItWas) {
  const std::string whole = StageFile(StageRecipe());
  const std::string cut = whole.substr(0, whole.size() / 2);
  const std::string trailer("\x15\xCD\x5B\x07", 4);
  const std::string damaged = "ステージファイル data\\stg4\\bad.stg4_001 が破損しています！";
  const std::string unread = "ステージファイル data\\stg4\\bad.stg4_001 の読み込みに失敗しました！";
  struct Row {
    const char* what;
    std::optional<std::string> bytes;
    int result;
    std::string box;
  };
  const Row rows[] = {
      {"750 with a wrong trailer", StageFile(StageRecipe().Trailer(0x075BCD14)), 0, damaged},
      {"174 with a wrong trailer", StageFile(StageRecipe().At(174).Trailer(0)), 0, damaged},
      {"750 cut short", cut, 0, damaged},
      {"750 cut short with a trailer", cut + trailer, 0, unread},
      {"750 of garbage with a trailer", std::string("\xEE\x02\x00\x00", 4) + std::string(300, '\xFF') + trailer, 0,
       unread},
      {"172 cut short", StageFile(StageRecipe().At(172)).substr(0, 400), 0, unread},
      {"shorter than its version", std::string("\xEE\x02", 2), 0, unread},
      {"missing", std::nullopt, 0, unread},
      {"173 with a wrong trailer", StageFile(StageRecipe().At(173).Trailer(0)), 1, ""},
      {"172 without a trailer", StageFile(StageRecipe().At(172)), 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Put("live.stg4_001", StageFile(StageRecipe().Fields({{"nTimeLimit", 777}})));
    ASSERT_EQ(LoadStageThreaded("data\\stg4\\live.stg4_001", 0, &StageStart), 1);
    const std::string live = Contents(StageCur);
    const std::string start = Contents(StageStart);

    std::filesystem::remove(folder_.path() / "data/stg4/bad.stg4_001");
    if (row.bytes) Put("bad.stg4_001", *row.bytes);
    platform::GameFolder().Forget();
    boxes_.clear();
    closeRequests_ = 0;
    EXPECT_EQ(LoadStageThreaded("data\\stg4\\bad.stg4_001", 0, &StageStart), row.result);
    if (row.result == 1) {
      EXPECT_TRUE(boxes_.empty());
      EXPECT_EQ(StageCur.nTimeLimit, 15);
      continue;
    }
    EXPECT_EQ(boxes_, std::vector<std::string>{Box(row.box)});
    EXPECT_EQ(closeRequests_, row.box == damaged ? 1 : 0);
    EXPECT_EQ(Contents(StageCur), live);
    EXPECT_EQ(Contents(StageStart), start);
  }
  closeRequests_ = 0;
}

// Long stages load and are played: the field may hold 16 M cells with its margins (a stage of
// 4076 x 4076, or 8192 x 2023); one row more is refused like any stage that cannot be read.
TEST_F(StageLoaderTest, StagesUpToSixteenMillionCellsLoadAndLargerOnesAreRefused) {
  const std::string unread = "ステージファイル data\\stg4\\s.stg4_001 の読み込みに失敗しました！";
  struct Row {
    std::int64_t width, height;
    int result;
  };
  const Row rows[] = {{5000, 400, 1}, {4076, 4076, 1}, {8192, 2023, 1}, {8192, 2024, 0}, {4077, 4076, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    // The hero's sample group (28) lies past the eight group lists, and its sample player
    // number (27) past the players' inputs: the played stage gives it group 1 and player 0, so
    // the set-up and the frame below meet no bad index of their own making.
    Put("s.stg4_001", StageFile(StageRecipe()
                                    .Fields({{"nWidth", row.width}, {"nHeight", row.height}})
                                    .Placed({{"nGroup", 1}, {"nPlayer", 0}}, std::vector<std::uint8_t>(37, 0))));
    boxes_.clear();
    EXPECT_EQ(LoadStageThreaded(kStagePath, 0, &StageStart), row.result);
    if (row.result == 0) {
      EXPECT_EQ(boxes_, std::vector<std::string>{Box(unread)});
      continue;
    }
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(StageCur.nWidth, row.width);
    if (row.width != 5000) continue;
    cScenePlay scene(StageCur);
    scene.SetupField(1);
    EXPECT_EQ(scene.ScrollX.nMapBlocks, 5020);
    EXPECT_EQ(scene.ScrollY.nMapBlocks, 420);
    // A frame of play addresses the field without a bad index (which would close the program).
    scene.StepPlayFrame();
  }
}

// Every hit level from 1 up and every shot-test count from 0 has its sub-steps and its schedule;
// a stage plays with them as its file gives them, levels far past the editor's at the cap of
// sub-steps, a level below 1 as level 1.
TEST_F(StageLoaderTest, AStagePlaysItsHitLevelAndShotTestCountAsTheFileGivesThem) {
  struct Row {
    std::int64_t level, count;
    std::int32_t steps;
    double speedLimit;
    std::vector<int> tested;
  };
  const Row rows[] = {
      {20, 7, 20, 120.0, {0, 2, 5, 8, 11, 14, 17}},
      {20, 3, 20, 120.0, {0, 6, 13}},
      {19, 6, 9, 60.0, {0, 1, 3, 4, 6, 7}},
      {37, 0, 37, 222.0, {}},
      {2147483647, 2147483647, kMaxSubSteps, 6.0 * kMaxSubSteps, {}},
      {0, -3, 1, 6.0, {0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level) + ", count " + std::to_string(row.count));
    Put("s.stg4_001", StageFile(StageRecipe()
                                    .Fields({{"nHitLevel", row.level}, {"nShotTestLevel", row.count}})
                                    .Placed({{"nGroup", 1}, {"nPlayer", 0}}, std::vector<std::uint8_t>(37, 0))));
    ASSERT_EQ(LoadStageThreaded(kStagePath, 0, &StageStart), 1);
    cScenePlay scene(StageCur);
    scene.SetupField(1);
    EXPECT_EQ(scene.Units.subSteps, row.steps);
    EXPECT_EQ(scene.Units.dSpeedLimit, row.speedLimit);
    std::vector<int> tested;
    for (int i = 0; i < static_cast<int>(scene.Schedule.size()); ++i) {
      if (scene.Schedule[i] != 0) tested.push_back(i);
    }
    // Count 0 tests every sub-step; so does a count of at least the sub-steps.
    if (row.tested.empty()) {
      EXPECT_EQ(tested.size(), static_cast<std::size_t>(row.steps));
    } else {
      EXPECT_EQ(tested, row.tested);
    }
    scene.StepPlayFrame();
  }
}

TEST_F(StageLoaderTest, AStageWithoutAHeroIsRefusedButStaysLoaded) {
  Put("s.stg4_001", StageFile(StageRecipe().NoHero().Fields({{"nTimeLimit", 55}})));
  EXPECT_EQ(LoadStageThreaded(kStagePath, 0, &StageStart), 0);
  EXPECT_EQ(boxes_, std::vector<std::string>{Box("主人公が配置されていないのでプレイできません！")});
  expectedCloseRequests_ = 1;
  EXPECT_EQ(StageCur.nTimeLimit, 55);
  EXPECT_EQ(StageStart.nTimeLimit, 200);  // the start state of a new stage
}

TEST_F(StageLoaderTest, AskedForTheNewestItLoadsTheHighestNumber) {
  Put("s.stg4_003", StageFile(StageRecipe().Fields({{"nTimeLimit", 3}})));
  Put("s.stg4_010", StageFile(StageRecipe().Fields({{"nTimeLimit", 10}})));
  Put("other.stg4_020", StageFile(StageRecipe().Fields({{"nTimeLimit", 20}})));
  ASSERT_EQ(LoadStageThreaded("data\\stg4\\s.stg4_003", 1, &StageStart), 1);
  EXPECT_EQ(StageCur.nTimeLimit, 10);
  EXPECT_EQ(StageCur.strLoadPath, "data\\stg4\\s.stg4_010");
  EXPECT_EQ(StageCur.bFindNewest, 1);

  // Without any numbered file there is nothing to say.
  EXPECT_EQ(LoadStageThreaded("data\\stg4\\none.stg4", 1, &StageStart), 0);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(StageCur.nTimeLimit, 10);
}

// Reading does not clear a record: a range of a file before 125 keeps the switches the record
// held. Every load starts from a new stage, so they are a new stage's, never the last stage's.
TEST_F(StageLoaderTest, AnOldStageTakesNothingFromTheStageLoadedBefore) {
  Put("new.stg4_001", StageFile(StageRecipe()));
  Put("old.stg4_001", StageFile(StageRecipe().At(124)));
  ASSERT_EQ(LoadStageThreaded("data\\stg4\\new.stg4_001", 0, &StageStart), 1);
  ASSERT_EQ(StageCur.Ranges[kRangeEraseCharas].bBottom, 1);
  ASSERT_EQ(LoadStageThreaded("data\\stg4\\old.stg4_001", 0, &StageStart), 1);
  EXPECT_EQ(StageCur.Ranges[kRangeEraseCharas].bBottom, 0);
  EXPECT_EQ(StageStart.Ranges[kRangeEraseCharas].bBottom, 0);
  EXPECT_EQ(StageCur.Ranges[kRangeOtherShots].bBottom, 1);
}

}  // namespace
