#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_path.h"
#include "core/path_helpers.h"
#include "core/record_writer.h"
#include "data/command_tables.h"
#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/world_map.h"
#include "sample_game_fixture.h"

namespace {

using sampletest::GameFolderTest;
using testsupport::ReadFileBytes;

std::string StageBytes(cStageData& stage) {
  RecordWriter out;
  out.WriteI32(CurrentVersion);
  stage.Write(out);
  return out.Bytes();
}

class SampleStagesTest : public GameFolderTest {};

// The three stages, found the way the world map and the stage list find them (the newest
// numbered file), read with the common palette in place, hold a hero and write back
// unchanged.
TEST_F(SampleStagesTest, StagesOfTheMapAndTheChallengeListLoadWithAHero) {
  ASSERT_EQ(Database.Load(), 1);
  Database.FillReadContext(ProjectDataContext());
  ASSERT_EQ(LoadCommonPalette(), 1);
  cWorldMap map;
  ASSERT_EQ(map.Load(ProjectPaths[kPathWorldMap]), 1);

  std::vector<std::string> stages;
  for (cMapPoint& point : map.Points) {
    for (cMapEvent& event : point.Events) {
      if (event.nKind == 0) stages.push_back(event.strStageFile);
    }
  }
  for (const char* number : {"01", "02"}) {
    stages.push_back(std::string(ProjectPaths[kPathChallengeStagePrefix]) + number + "-1.stg4");  // the challenges
  }
  ASSERT_EQ(stages.size(), 5u);

  for (const std::string& name : stages) {
    std::string file;
    ASSERT_EQ(FindLastNumberedFile(file, name, ProjectExts[kExtStage]), 1) << name;
    ASSERT_EQ(StageCur.Load(file), 1) << file;
    EXPECT_TRUE(StageCur.HasHero()) << file;
    EXPECT_EQ(StageBytes(StageCur), ReadFileBytes(HostPathForRead(file))) << file;
    const std::string bytes = ReadFileBytes(HostPathForRead(file));
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x15\xCD\x5B\x07", 4)) << file << ": no trailer";
  }
}

// A stage read the way the program reads it, the newest numbered file of its name.
cStageData& LoadStage(const std::string& name) {
  std::string file;
  EXPECT_EQ(FindLastNumberedFile(file, name, ProjectExts[kExtStage]), 1) << name;
  EXPECT_EQ(StageCur.Load(file), 1) << file;
  return StageCur;
}

// What the game shows of stages in parts, carried items, placement copies and summons: the
// castle's gate goes on to the next part with a start cell and facing, the keep is there under
// the series' name; a Meadow beetle holds a heart placed for it alone; the keep's embers are
// one placement of three copies turned by a per-copy angle, and its brazier summons them with
// a lifetime.
TEST_F(SampleStagesTest, TheCastleLeadsOnToItsKeepAndTheStagesCarryFanAndSummon) {
  ASSERT_EQ(Database.Load(), 1);
  Database.FillReadContext(ProjectDataContext());
  ASSERT_EQ(LoadCommonPalette(), 1);

  const cStageData& meadow = LoadStage("data\\stg4\\Meadow.stg4");
  int holders = 0;
  for (const cEdChara& chara : meadow.Charas) {
    if (chara.nHeldItem < 0) continue;
    ++holders;
    ASSERT_LT(chara.nHeldItem, static_cast<int>(meadow.Items.size()));
    const cEdItem& held = meadow.Items[static_cast<std::size_t>(chara.nHeldItem)];
    EXPECT_EQ(held.strName, "Heart");
    EXPECT_EQ(held.x, chara.x);
    EXPECT_EQ(held.y, chara.y);
  }
  EXPECT_EQ(holders, 1);

  const cStageData& gate = LoadStage("data\\stg4\\c01-1.stg4");
  const cEdCommand* clear = nullptr;
  for (const cEdItem& item : gate.Items) {
    for (const cEdCommand& command : item.commands) {
      if (command.CharaKind() == kCmdStageClear) clear = &command;
    }
  }
  ASSERT_NE(clear, nullptr);
  // The next part, a start given: cell (3, 11), facing right.
  EXPECT_EQ(std::vector<std::int32_t>(clear->params.begin(), clear->params.end()),
            (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 3, 11, 1}));

  const cStageData& keep = LoadStage("data\\stg4\\c01-2.stg4");
  EXPECT_TRUE(keep.HasHero());
  bool fan = false;
  bool summon = false;
  for (const cEdChara& chara : keep.Charas) {
    for (const cEdFlow& flow : chara.flows) {
      for (const cEdCommand& command : flow.commands) {
        if (command.pMove && command.pMove->nAngleStep != 0 && chara.nCopies == 2) fan = true;
        if (command.CharaKind() == kCmdSummonChara && command.pShot && command.pShot->bLifeLimited != 0 &&
            command.pShot->nLife > 0 && CommonPalette.Charas[command.pShot->nSummonIndex].nCopies == 2) {
          summon = true;
        }
      }
    }
  }
  EXPECT_TRUE(fan);
  EXPECT_TRUE(summon);
}

}  // namespace
