// Stages in parts played through their own stage-clear commands from real stage files: the part
// advances while the stage number stays, the last part's clear marks the series' own flag, a
// clear's start cell and facing place the next part's hero, and "as at the clear" is the hero's
// facing whoever runs the command.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/flow_engine_link.h"
#include "core/close_request.h"
#include "core/record_version.h"
#include "core/scene_manager.h"
#include "data/command_tables.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/system_data.h"
#include "flow/flow_world_seam.h"
#include "input/input.h"
#include "platform/files/path_resolver.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"
#include "world/flow_link.h"
#include "world/scene_play.h"

namespace {

constexpr int kCleared = 1;
const std::vector<std::string> kRows = {"............", "............", "............", "............",
                                        "H...........", "############"};

// The stage-clear command: where to (0 the next part, 1 a part by number, 3 the world's end),
// the part number, and a start cell with its facing when `start` is set.
cEdCommand StageClear(int mode, int part = 0, bool start = false, int x = 0, int y = 0, int facing = 0) {
  cEdCommand c;
  c.nKind = kCmdStageClear;
  c.params = {mode, part, 0, 0, 0, start ? 1 : 0, x, y, facing};
  return c;
}

cEdFlow Always(const cEdCommand& command) {
  cEdFlow flow;
  flow.commands.push_back(command);
  return flow;
}

// A temporary game folder whose stage files are made from fixture rows, played on StageCur
// with the flow engine serving the characters, and the progress and scene settings put back
// afterwards.
class StageSeriesTest : public testing::Test {
 protected:
  StageSeriesTest() : here_(folder_.path()), maker_(kRows) {
    folder_.MakeFolder("data/stg4");
    folder_.MakeFolder("user_data/challenge");
    platform::GameFolder().Forget();
    CurrentVersion = kRecordVersion;
    SetFlowLink(&FlowEngineLink());
    SetFlowWorld(&PlaySceneFlowWorld());
    SetCloseRequestSink([this] { ++closeRequests_; });
    PlayerInputs[0] = cInput();
    SaveDataCur.Reset();
  }
  ~StageSeriesTest() override {
    scene_.reset();
    SetCloseRequestSink(nullptr);
    SetFlowWorld(nullptr);
    SceneMgr.TitleChoice = savedChoice_;
    StageCur = cStageData();
    StageStart = cStageData();
    SaveDataCur.Reset();
    platform::GameFolder().Forget();
  }

  // Part `part` of stage "s": the hero's flow runs `clear` at once; the time limit tells the
  // parts apart.
  void WritePart(int part, const cEdCommand& clear, const cEdChara& hero = worldtest::HeroTemplate()) {
    WriteStage(Path(part), 100 + part, clear, hero);
  }
  void WriteStage(const std::string& path, int timeLimit, const cEdCommand& clear,
                  const cEdChara& hero = worldtest::HeroTemplate()) {
    maker_.charas['H'] = hero;
    maker_.charas['H'].flows.push_back(Always(clear));
    maker_.BuildStage();
    maker_.stage.bTimeLimit = 1;
    maker_.stage.nTimeLimit = timeLimit;
    ASSERT_EQ(maker_.stage.Save(path), 1);
    platform::GameFolder().Forget();
  }
  static std::string Path(int part) { return "data\\stg4\\s-" + std::to_string(part) + ".stg4_750"; }

  // The series entered at its first part, as the world map or the stage select enters it.
  void Enter(int titleChoice, int stage) {
    SceneMgr.TitleChoice = titleChoice;
    SaveDataCur.SetStageName(Path(1).c_str());
    SaveDataCur.m_nStage = stage;
    SaveDataCur.m_nPart = 1;
    ASSERT_EQ(LoadStageThreaded(Path(1), 0, &StageStart), 1);
  }

  // A fresh progress entering the series, its first part set up in a new play scene.
  cScenePlay& Start(int titleChoice, int stage) {
    SaveDataCur.Reset();
    SystemData.nChallengeStages = 4;
    SaveDataCur.m_Challenge.assign(4, cData2Int{});
    Enter(titleChoice, stage);
    scene_.reset();
    scene_ = std::make_unique<cScenePlay>(StageCur);
    scene_->SetStage(0, 1);
    return *scene_;
  }

  // Frames until the stage is cleared (at most `limit`); true when it was.
  static bool PlayToClear(cScenePlay& scene, int limit = 10) {
    for (int i = 0; i < limit; ++i) {
      if (scene.StepPlayFrame() == kCleared) return true;
    }
    return false;
  }

  testsupport::TempFolder folder_;
  testsupport::ScopedCurrentFolder here_;
  worldtest::WorldFixture maker_;
  std::unique_ptr<cScenePlay> scene_;
  int closeRequests_ = 0;

 private:
  int savedChoice_ = SceneMgr.TitleChoice;
};

TEST_F(StageSeriesTest, EachNextPartClearAdvancesThePartAndTheLastMarksTheSeriesOwnStage) {
  struct Case {
    const char* mode;
    int titleChoice, stage, sceneAfter;
  };
  const Case cases[] = {
      {"story", 0, 5, kSceneWorldMap},
      {"challenge", 2, 4, kSceneStageSelect},
  };
  for (int part = 1; part <= 3; ++part) WritePart(part, StageClear(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    cScenePlay& scene = Start(c.titleChoice, c.stage);
    std::vector<std::int32_t> played;
    int next = kScenePlay;
    // A series stuck on one part would go on for ever; five clears are more than it has.
    for (int clears = 0; clears < 5 && next == kScenePlay; ++clears) {
      played.push_back(StageCur.nTimeLimit);
      ASSERT_TRUE(PlayToClear(scene));
      next = scene.NextStage();
      EXPECT_EQ(SaveDataCur.m_nStage, c.stage);
      if (next == kScenePlay) scene.SetStage(1, 1);  // the scene entered again from itself
    }
    EXPECT_EQ(played, (std::vector<std::int32_t>{101, 102, 103}));
    EXPECT_EQ(next, c.sceneAfter);
    EXPECT_EQ(SaveDataCur.m_nPart, 3);
    if (c.titleChoice == 0) {
      EXPECT_EQ(SaveDataCur.m_StageCleared[5], 1);
      EXPECT_EQ(SaveDataCur.m_StageCleared[2], 0);
      EXPECT_EQ(SaveDataCur.m_StageCleared[3], 0);
    } else {
      EXPECT_EQ(SaveDataCur.m_Challenge[3].m_nFirst, 1);
      EXPECT_EQ(SaveDataCur.m_Challenge[1].m_nFirst, 0);
      EXPECT_EQ(SaveDataCur.m_Challenge[2].m_nFirst, 0);
      EXPECT_EQ(SaveDataCur.m_nChallengeOpen, 4);
    }
  }
  EXPECT_EQ(closeRequests_, 0);
}

// A part number with no file ends the series there: it counts as its last part.
TEST_F(StageSeriesTest, APartNumberWithoutAFileEndsTheSeries) {
  for (const int part : {-2, 0, 99}) {
    SCOPED_TRACE(part);
    WritePart(1, StageClear(1, part));
    WritePart(2, StageClear(0));
    cScenePlay& scene = Start(0, 5);
    ASSERT_TRUE(PlayToClear(scene));
    EXPECT_EQ(scene.NextStage(), kSceneWorldMap);
    EXPECT_EQ(SaveDataCur.m_nPart, 1);
    EXPECT_EQ(SaveDataCur.m_StageCleared[5], 1);
  }
  EXPECT_EQ(closeRequests_, 0);
}

// A clear that names its next part by file finds it in a folder whose name has a dot.
TEST_F(StageSeriesTest, AClearByFileFindsItsPartInAFolderWithADotInItsName) {
  folder_.MakeFolder("data/v1.2");
  cEdCommand byFile = StageClear(2);
  byFile.strText = "data\\v1.2\\next";  // no extension of its own
  WritePart(1, byFile);
  WriteStage("data\\v1.2\\next.stg4_750", 177, StageClear(3));
  cScenePlay& scene = Start(0, 5);
  ASSERT_TRUE(PlayToClear(scene));
  ASSERT_EQ(scene.NextStage(), kScenePlay);
  scene.SetStage(1, 1);
  EXPECT_EQ(StageCur.nTimeLimit, 177);
  EXPECT_EQ(closeRequests_, 0);
}

// The clear's start cell and facing place the next part's hero, with its placement's first copy
// offset, again at a retry; a cell beyond the map leaves the hero held inside the map.
TEST_F(StageSeriesTest, TheNextPartsHeroStartsAtTheCellAndFacingTheClearGave) {
  struct Case {
    int x, y, facing;
    bool onCell;
  };
  const Case cases[] = {{7, 3, 1, true}, {3, 1, 0, true}, {-1, 3, 1, false}, {40000, 70000, 0, false}};
  cEdChara placed = worldtest::HeroTemplate();
  placed.nFacing = 0;
  placed.nCopyX = 5;  // the first copy's offset, in pixels
  placed.nCopyY = -2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    WritePart(1, StageClear(0, 0, true, c.x, c.y, c.facing));
    WritePart(2, StageClear(3), placed);
    cScenePlay& scene = Start(0, 5);
    ASSERT_TRUE(PlayToClear(scene));
    ASSERT_EQ(scene.NextStage(), kScenePlay);
    for (const int fromStart : {1, 0}) {  // the part's start, then a retry of it
      scene.SetStage(1, fromStart);
      const cPlayer& hero = scene.Hero();
      EXPECT_EQ(hero.nFacing, c.facing);
      if (c.onCell) {
        EXPECT_DOUBLE_EQ(hero.x, (c.x + 10) * 32 + hero.Rect.baseOffX + 0.5 + 5);
        EXPECT_DOUBLE_EQ(hero.y, (c.y + 10) * 32 + hero.Rect.baseOffY - 2);
        const cEdChara& p = StageCur.Charas[StageCur.FindHero()];
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
      } else {
        EXPECT_GE(hero.x, 0);
        EXPECT_LE(hero.x, scene.ScrollX.nMapPixels);
        EXPECT_GE(hero.y, 0);
        EXPECT_LE(hero.y, scene.ScrollY.nMapPixels);
      }
    }
    for (int i = 0; i < 30; ++i) scene.StepPlayFrame();  // plays on wherever it stands
  }
  // Without a start from the clear the hero stands at its own placement, with its offset.
  WritePart(1, StageClear(0));
  cScenePlay& scene = Start(0, 5);
  ASSERT_TRUE(PlayToClear(scene));
  ASSERT_EQ(scene.NextStage(), kScenePlay);
  scene.SetStage(1, 1);
  EXPECT_EQ(scene.Hero().nFacing, 0);
  EXPECT_DOUBLE_EQ(scene.Hero().x, (0 + 10) * 32 + scene.Hero().Rect.offX + 5);
  EXPECT_EQ(closeRequests_, 0);
}

// A door that clears the stage facing right while the hero faces left: "as at the clear" keeps
// the hero's facing.
TEST(StageClearFacingTest, AsAtTheClearIsTheHerosFacingNotTheDoors) {
  struct Case {
    int hero, door, expected;
  };
  const Case cases[] = {{0, 1, 0}, {1, 0, 1}};
  for (const Case& c : cases) {
    worldtest::WorldFixture world({"..........", "H...d.....", "##########"});
    SetFlowLink(&FlowEngineLink());
    SetFlowWorld(&PlaySceneFlowWorld());
    PlayerInputs[0] = cInput();
    SaveDataCur.Reset();
    SaveDataCur.m_bNextStart = 0;  // the case before left a start that would place this hero
    world.charas['H'].nFacing = static_cast<std::uint8_t>(c.hero);
    cEdChara door = worldtest::WalkerTemplate();
    door.nFacing = static_cast<std::uint8_t>(c.door);
    door.flows.push_back(Always(StageClear(3, 0, true, 7, 3, 2)));
    world.charas['d'] = door;
    world.Build();
    ASSERT_EQ(world.Step(5), kCleared);
    ASSERT_EQ(world.Hero().nFacing, c.hero);
    EXPECT_EQ(SaveDataCur.m_bNextStart, 1);
    EXPECT_EQ(SaveDataCur.m_nNextDir, c.expected) << "hero " << c.hero << ", door " << c.door;
    SetFlowWorld(nullptr);
  }
  SaveDataCur.Reset();
  SaveDataCur.m_bNextStart = 0;
}

}  // namespace
