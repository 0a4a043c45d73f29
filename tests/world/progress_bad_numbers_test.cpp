// Numbers of the progress and of the stage that a clear or the pause menu reads through the
// checked lists: a stage number past the progress's lists and a stage file short of its five
// ranking flags are reported and end the game in order (a challenge stage past the records
// excepted, which a project may keep). Where the progress would take a write through the
// stand-in element, nothing is written: the progress is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/record_version.h"
#include "core/scene_manager.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "platform/files/path_resolver.h"
#include "support/bad_index_log.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"
#include "world/play_progress.h"

namespace {

using testsupport::BadIndexLog;
using worldtest::WorldFixture;

const std::vector<std::string> kFlat = {"..........", "H.........", "##########"};

// The scene manager's choices a test changes, put back after it.
class ProgressBadNumbersTest : public testing::Test {
 protected:
  ProgressBadNumbersTest()
      : choice_(SceneMgr.TitleChoice), mode_(SceneMgr.PlayMode), modes_(SystemData.ModeRanking) {
    SaveDataCur.Reset();
  }
  ~ProgressBadNumbersTest() override {
    SceneMgr.TitleChoice = choice_;
    SceneMgr.PlayMode = mode_;
    SystemData.ModeRanking = modes_;
    DirectPlayFlag.store(0);
    SaveDataCur.Reset();
  }

 private:
  int choice_;
  int mode_;
  cVector<cSysModeEntry> modes_;
};

TEST_F(ProgressBadNumbersTest, AStoryStagePastTheClearedFlagsIsReportedAndNoOtherFlagIsSet) {
  WorldFixture world(kFlat);
  world.Build();
  SceneMgr.TitleChoice = kTitleNewGame;
  SaveDataCur.m_StageCleared.assign(3, 0);
  SaveDataCur.m_nStage = 5;
  {
    // The pause menu's question whether the stage was cleared before.
    BadIndexLog log;
    EXPECT_FALSE(StageCleared(SaveDataCur));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(5, 3, 4)});
  }
  BadIndexLog log;
  EXPECT_EQ(world.Scene().NextStage(), kSceneWorldMap);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{BadIndexLog::VectorLine(5, 3, 4)});
  EXPECT_EQ(log.Closes(), 1);
  EXPECT_EQ(SaveDataCur.m_StageCleared, cVector<std::int32_t>(3, 0));
}

// A challenge stage past the records is a file a project kept past its count of challenge
// stages: it plays as never cleared, and its clear changes and saves no challenge progress,
// with no report.
// The first record is cleared, so a read or write that fell back on it would show. A stage
// number below 1, which the list never gives, is still reported.
TEST_F(ProgressBadNumbersTest, AChallengeStagePastTheRecordsReadsAsNotClearedAndItsClearKeepsNoChallengeRecord) {
  testsupport::TempFolder folder;
  folder.MakeFolder("user_data/challenge");
  const testsupport::ScopedCurrentFolder here(folder.path());
  platform::GameFolder().Forget();
  CurrentVersion = kRecordVersion;
  WorldFixture world(kFlat);
  world.Build();
  SceneMgr.TitleChoice = kTitleChallenge;
  struct Case {
    std::int32_t stage;
    std::vector<std::string> lines;
  };
  const Case cases[] = {{4, {}}, {7, {}}, {0, {BadIndexLog::VectorLine(-1, 3, sizeof(cData2Int))}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SaveDataCur.m_Challenge.assign(3, cData2Int{});
    SaveDataCur.m_Challenge[0].m_nFirst = 1;
    SaveDataCur.m_Challenge[0].m_nSecond = 100;
    SaveDataCur.m_nClearSum = 100;
    SaveDataCur.m_nChallengeOpen = 3;
    SaveDataCur.m_nStage = c.stage;
    SaveDataCur.m_nTotalScore = 500;
    {
      BadIndexLog log;
      EXPECT_FALSE(ChallengeStageCleared(SaveDataCur));
      EXPECT_EQ(log.Lines(), c.lines);
    }
    BadIndexLog log;
    EXPECT_EQ(world.Scene().NextStage(), kSceneStageSelect);
    EXPECT_EQ(log.Lines(), c.lines);
    EXPECT_EQ(log.Closes(), c.lines.empty() ? 0 : 1);
    EXPECT_EQ(SaveDataCur.m_Challenge[0].m_nFirst, 1);
    EXPECT_EQ(SaveDataCur.m_Challenge[0].m_nSecond, 100);
    EXPECT_EQ(SaveDataCur.m_Challenge[2].m_nFirst, 0);
    EXPECT_EQ(SaveDataCur.m_nClearSum, 100);
    EXPECT_EQ(SaveDataCur.m_nChallengeOpen, 3);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "user_data" / "challenge" / "Challenge.dat"));
  }
  platform::GameFolder().Forget();
}

// The clear finds its ranking places for the kinds the mode keeps and the stage's flags enable:
// a stage file with two flags is reported for each kind past them, flag 0 standing in.
TEST_F(ProgressBadNumbersTest, AStageShortOfItsFiveRankingFlagsIsReportedAtTheClear) {
  WorldFixture world(kFlat);
  world.stage.RankFlags = {0, 1};
  world.Build();
  SceneMgr.PlayMode = 2;
  SystemData.ModeRanking.assign(4, cSysModeEntry{});
  SystemData.ModeRanking[2].RankKinds.assign(5, 1);
  DirectPlayFlag.store(1);
  BadIndexLog log;
  world.Scene().OnStageClear();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{BadIndexLog::VectorLine(2, 2, 4), BadIndexLog::VectorLine(3, 2, 4),
                                                   BadIndexLog::VectorLine(4, 2, 4)}));
  EXPECT_EQ(log.Closes(), 3);
}

}  // namespace
