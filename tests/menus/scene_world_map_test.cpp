// The world map without a drawing library: which event of a point is in effect, what blocks the
// hero, the view's origin, the lives box, and when a stage opens by itself, waits for a question
// or lets the hero step back.
#include "menus/scene_world_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/record_version.h"
#include "core/scene_manager.h"
#include "data/save_data.h"
#include "data/stage_fixture.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "input/input.h"
#include "input/menu_cursor.h"
#include "platform/files/path_resolver.h"
#include "platform/message_queue.h"
#include "menu_frames.h"
#include "small_world_map.h"
#include "support/close_capture.h"
#include "support/started_inputs.h"
#include "support/temp_folder.h"

namespace {

// One frame with the words down; nothing held after it.
constexpr auto& Frame = menutest::PressFrame;

enum : std::uint16_t { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
enum : int { kStateMove = 1, kStateConfirm = 2, kStateExit = 3 };

cMapEvent Event(int kind, int stage) {
  cMapEvent event;
  event.nKind = kind;
  event.nStage = stage;
  event.strStageFile = "data\\stg4\\s1.stg4";
  event.strStageTitle = "One";
  return event;
}

class SceneWorldMapTest : public testing::Test {
 protected:
  SceneWorldMapTest() : system_(SystemData), map_(WorldMap) {
    here_.emplace(folder_.path());
    platform::GameFolder().Forget();
    platform::MainQueue().Reopen();
    platform::MainQueue().BindToCurrentThread();
    CurrentVersion = kRecordVersion;
    saved_ = {SceneMgr.NextScene, SceneMgr.CurrentScene, SceneMgr.PreviousScene, SceneMgr.RankingEnabled};
    SceneMgr.RankingEnabled = 0;
    SystemData.MenuMusic.assign(4, 0);
    SystemData.ModeRanking.assign(4, cSysModeEntry{});
    SystemData.StartLives.assign(4, 3);
    SystemData.InfiniteLives.assign(4, 0);
    SystemData.bCarryLives = 0;
    menutest::UseSmallWorldMap(5, 5);
    SaveDataCur.Reset();
  }
  ~SceneWorldMapTest() override {
    SystemData = system_;
    WorldMap = map_;
    SceneMgr.NextScene = saved_[0];
    SceneMgr.CurrentScene = saved_[1];
    SceneMgr.PreviousScene = saved_[2];
    SceneMgr.RankingEnabled = saved_[3];
    MenuCursor.Reset();
    here_.reset();
    platform::GameFolder().Forget();
  }
  cMapPoint& AddPoint(int x, int y, std::vector<cMapEvent> events) {
    cMapPoint point;
    point.nX = x;
    point.nY = y;
    point.Events.assign(events.begin(), events.end());
    WorldMap.Points.push_back(point);
    return WorldMap.Points.back();
  }
  // The scene started with the hero at (x, y), after `previous`.
  void Start(cSceneWorldMap& scene, int x, int y, int previous) {
    SaveDataCur.m_nMapX = x;
    SaveDataCur.m_nMapY = y;
    SceneMgr.PreviousScene = previous;
    Frame(scene, 0, 0);  // the start and the fade-in, at once without a drawing library
  }
  // On a stage that waits for the decide button: nothing opens by itself, the button asks, and
  // No leaves the hero on the stage.
  static void ExpectDecideAsksAndNoStays(cSceneWorldMap& scene) {
    const int column = MenuCursor.m_pCur->column;
    Frame(scene, 0, 0);
    EXPECT_EQ(scene.m_nState, kStateMove);
    Frame(scene, 0, 1);
    EXPECT_EQ(scene.m_nState, kStateConfirm);
    Frame(scene, 0, 0);  // the buttons let go: the question asks
    Frame(scene, 0, 2);
    EXPECT_EQ(scene.m_nState, kStateMove);
    EXPECT_EQ(MenuCursor.m_pCur->column, column);
    EXPECT_EQ(MenuCursor.m_Stack.size(), 1u);
  }

  testsupport::TempFolder folder_;
  testsupport::StartedInputs inputs_;

 private:
  std::optional<testsupport::ScopedCurrentFolder> here_;
  cSystemData system_;
  cWorldMap map_;
  std::vector<std::int32_t> saved_;
};

TEST_F(SceneWorldMapTest, TheFirstEventWhoseConditionsHoldIsInEffect) {
  cMapEvent needsStage3 = Event(0, 1);
  needsStage3.nNeedStage = 3;
  cMapEvent plain = Event(1, 2);
  cMapPoint& point = AddPoint(1, 1, {needsStage3, plain});
  EXPECT_EQ(SelectEvent(&point), &point.Events[1]);
  SaveDataCur.m_StageCleared[3] = 1;
  EXPECT_EQ(SelectEvent(&point), &point.Events[0]);
  EXPECT_EQ(SelectEvent(nullptr), nullptr);

  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    int op;
    std::int32_t v, k;
    bool passes;
  };
  const Case cases[] = {
      {0, 4, 4, true},  {1, 4, 4, false}, {2, 4, 5, false}, {3, 4, 5, true}, {4, 5, 4, true},
      {5, 5, 4, false}, {6, 7, 0, true},  {6, -6, 3, true}, {6, 7, 3, false}, {7, 7, 0, false},
      {7, -6, 3, false}, {7, 7, 3, true}, {8, 0, 0, false},
      // Slot files travel between players, so the variable may hold any 32-bit value, and the
      // map's value may be any divisor.
      {6, kMin, -1, true},    {7, kMin, -1, false},   {6, kMin + 1, -1, true}, {6, kMin, kMin, true},
      {7, kMin, kMin, false}, {6, kMax, kMin, false}, {7, kMax, kMin, true},   {6, kMin, 0, true},
      {7, kMin, 0, false},    {6, kMin, 2, true},     {6, kMin, 3, false},     {7, kMin, 3, true},
      {6, kMax, -1, true},    {6, -9, -3, true},      {7, -10, -3, true},      {6, 1, kMin, false},
      {2, kMin, kMax, false}, {5, kMin, kMax, true},  {4, kMax, kMin, true},   {0, kMin, kMin, true},
  };
  for (const Case& c : cases) {
    cMapEvent event = Event(0, 1);
    event.nVarNo = 9;
    event.nVarOp = c.op;
    event.nVarValue = c.k;
    SaveDataCur.m_Vars[9] = c.v;
    cMapPoint one;
    one.Events.assign(1, event);
    EXPECT_EQ(SelectEvent(&one) != nullptr, c.passes) << c.op << " " << c.v << " " << c.k;
  }
  cMapEvent rich = Event(0, 1);
  rich.nNeedTotal = 100;
  cMapPoint one;
  one.Events.assign(1, rich);
  SaveDataCur.m_nClearSum = 99;
  EXPECT_EQ(SelectEvent(&one), nullptr);
  SaveDataCur.m_nClearSum = 100;
  EXPECT_NE(SelectEvent(&one), nullptr);
}

TEST_F(SceneWorldMapTest, WallsAndWallEventsBlockAndOtherEventsOpenAWall) {
  AddPoint(4, 2, {Event(2, 1)});  // a wall's event on open ground
  AddPoint(5, 5, {Event(1, 1)});  // a road over the wall tile
  cSceneWorldMap scene;
  Start(scene, 3, 2, kSceneTitle);
  EXPECT_EQ(scene.ViewX(), -6);
  EXPECT_EQ(scene.ViewY(), -5);
  struct Step {
    int fromX, fromY;
    std::uint16_t dir;
    int toX, toY, facing;
  };
  const Step steps[] = {
      {3, 2, kRight, 3, 2, 3},         // the wall's event
      {5, 4, kDown, 5, 5, 0},          // the road over the wall tile
      {6, 5, kLeft, 5, 5, 2},
      {0, 0, kLeft, 0, 0, 2},          // the map's left edge
      {9, 3, kRight, 9, 3, 3},         // its right edge
      {2, 2, kLeft | kUp, 1, 2, 2},    // left wins
  };
  for (const Step& s : steps) {
    MenuCursor.m_pCur->column = s.fromX;
    MenuCursor.m_pCur->row = s.fromY;
    scene.MoveHero(s.dir);
    EXPECT_EQ(MenuCursor.m_pCur->column, s.toX) << s.fromX << "," << s.fromY;
    EXPECT_EQ(MenuCursor.m_pCur->row, s.toY) << s.fromX << "," << s.fromY;
    EXPECT_EQ(scene.Facing(), s.facing) << s.fromX << "," << s.fromY;
    EXPECT_EQ(MenuCursor.m_pCur->x, 288);
    EXPECT_EQ(MenuCursor.m_pCur->y, 224);
  }
  // A wall tile with no event in effect blocks.
  WorldMap.Points.pop_back();
  MenuCursor.m_pCur->column = 5;
  MenuCursor.m_pCur->row = 4;
  scene.MoveHero(kDown);
  EXPECT_EQ(MenuCursor.m_pCur->row, 4);
}

TEST_F(SceneWorldMapTest, TheLivesBoxFitsTheDigits) {
  struct Case {
    std::int32_t lives;
    int x, width;
  };
  const Case cases[] = {{7, 589, 32}, {123, 557, 64}, {kUnlimitedLives, 589, 32}};
  for (const Case& c : cases) {
    const LivesBox box = LivesBoxOf(c.lives);
    EXPECT_EQ(box.x, c.x) << c.lives;
    EXPECT_EQ(box.width, c.width) << c.lives;
  }
}

// With lives carried over, a stage begins with those left plus the one the attempt takes.
TEST_F(SceneWorldMapTest, CarriedLivesEnterTheStageWithTheAttemptsLifeBack) {
  folder_.Write("data/stg4/s1.stg4_004", stagetest::StageFile(stagetest::StageRecipe()));
  AddPoint(3, 3, {Event(0, 7)});
  SystemData.bCarryLives = 1;
  const std::pair<std::int32_t, std::int32_t> cases[] = {{4, 5}, {0, 1}, {INT32_MAX, INT32_MAX}};
  for (const auto& [left, entry] : cases) {
    SaveDataCur.m_nLives = left;
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
    ASSERT_EQ(SceneMgr.NextScene, kScenePlay);
    EXPECT_EQ(SaveDataCur.m_nEntryLives, entry) << left;
  }
}

TEST_F(SceneWorldMapTest, AStageOpensByItselfUnlessTheMenuOrAGiveUpCameBefore) {
  folder_.Write("data/stg4/s1.stg4_004", stagetest::StageFile(stagetest::StageRecipe()));
  const cMapPoint& point = AddPoint(3, 3, {Event(0, 7)});
  {
    // The hero came onto the stage from (2, 3) before the scene started.
    SaveDataCur.m_nMapPrevX = 2;
    SaveDataCur.m_nMapPrevY = 3;
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
    EXPECT_EQ(scene.m_nState, kStateExit);
    EXPECT_EQ(SceneMgr.NextScene, kScenePlay);
    EXPECT_EQ(SaveDataCur.m_nStage, 7);
    EXPECT_EQ(SaveDataCur.m_pMapPoint, &point.Events[0]);
    EXPECT_EQ(SaveDataCur.m_nEntryLives, 3);
    EXPECT_EQ(SaveDataCur.m_strStageKey, "data\\stg4\\s1.");
    // A give-up steps the hero back there, off the stage, not onto the stage itself.
    EXPECT_EQ(SaveDataCur.m_nMapPrevX, 2);
    EXPECT_EQ(SaveDataCur.m_nMapPrevY, 3);
  }
  {
    // Back from the menu: no entry at once, but the question opens as soon as play moves on.
    cSceneWorldMap scene;
    Start(scene, 3, 3, kSceneWorldMenu);
    EXPECT_EQ(scene.m_nState, kStateMove);
    Frame(scene, 0, 0);
    EXPECT_EQ(scene.m_nState, kStateConfirm);
  }
  {
    // Given up in the stage: back on the cell the hero came from.
    SaveDataCur.m_bMapStepBack = 1;
    SaveDataCur.m_nMapPrevX = 2;
    SaveDataCur.m_nMapPrevY = 3;
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
    EXPECT_EQ(scene.m_nState, kStateMove);
    EXPECT_EQ(SaveDataCur.m_bMapStepBack, 0);
    EXPECT_EQ(MenuCursor.m_pCur->column, 2);
    // A No sends the hero to the cell it was put back on, not to the stage it gave up.
    EXPECT_EQ(scene.Saved().column, 2);
    EXPECT_EQ(scene.Saved().row, 3);
    // Walking on: the question opens by itself, opening on "no"; No sends the hero back.
    Frame(scene, kRight, 0);
    EXPECT_EQ(scene.m_nState, kStateConfirm);
    Frame(scene, 0, 0);
    EXPECT_EQ(MenuCursor.m_pCur->row, 1);
    Frame(scene, 0, 1);
    EXPECT_EQ(scene.m_nState, kStateMove);
    EXPECT_EQ(MenuCursor.m_pCur->column, 2);
    EXPECT_EQ(MenuCursor.m_Stack.size(), 1u);
  }
  {
    // A cleared stage waits for the decide button and the hero stays on it after No.
    SaveDataCur.m_StageCleared[7] = 1;
    WorldMap.Points.back().Events[0].bReplayable = 1;
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
    ExpectDecideAsksAndNoStays(scene);
  }
}

// A give-up that leaves the hero on the stage itself (a new game starting on it, the previous
// cell its start): the stage waits for the decide button, through a round trip to the map's
// menu, until the hero has stepped off it; were it to open by itself, its question would come
// at once and after every No, and the menu could not be reached.
TEST_F(SceneWorldMapTest, AStageAGiveUpLeftTheHeroOnWaitsForTheDecideButtonUntilTheHeroStepsOff) {
  folder_.Write("data/stg4/s1.stg4_004", stagetest::StageFile(stagetest::StageRecipe()));
  AddPoint(3, 3, {Event(0, 7)});
  const auto givenUp = [] {
    SaveDataCur.m_bMapStepBack = 1;
    SaveDataCur.m_nMapPrevX = 3;
    SaveDataCur.m_nMapPrevY = 3;
  };
  givenUp();
  {
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
    Frame(scene, 0, 0);
    EXPECT_EQ(scene.m_nState, kStateMove);
    Frame(scene, 0, 2);
    EXPECT_EQ(scene.m_nState, kStateExit);
    EXPECT_EQ(SceneMgr.NextScene, kSceneWorldMenu);
  }
  {
    cSceneWorldMap scene;
    Start(scene, 3, 3, kSceneWorldMenu);
    // Back from the menu with the hero still on the cell.
    ExpectDecideAsksAndNoStays(scene);
    Frame(scene, 0, 0);
    EXPECT_EQ(scene.m_nState, kStateMove);
    // Off the cell and back on: the stage opens by itself again.
    Frame(scene, kLeft, 0);
    EXPECT_EQ(MenuCursor.m_pCur->column, 2);
    Frame(scene, kRight, 0);
    EXPECT_EQ(scene.m_nState, kStateConfirm);
  }
  // Any way onto the map but back from its menu lets the hold go: a stage begun from the title
  // on that cell starts by itself.
  givenUp();
  {
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
  }
  cSceneWorldMap scene;
  Start(scene, 3, 3, kSceneTitle);
  EXPECT_EQ(scene.m_nState, kStateExit);
  EXPECT_EQ(SceneMgr.NextScene, kScenePlay);
}

// A give-up puts the hero back on the cell it came from, itself a stage: No on that held stage's
// question, asked by the decide button, leaves the hero there and no question opens after it.
// The question's No compares the held cell with the hero's, under the question's own cursor
// level, not with where a No on a question that opened by itself sends the hero.
TEST_F(SceneWorldMapTest, NoOnTheHeldStageTheHeroWasPutBackOnLeavesItThereWithoutAQuestion) {
  folder_.Write("data/stg4/s1.stg4_004", stagetest::StageFile(stagetest::StageRecipe()));
  AddPoint(2, 3, {Event(0, 6)});
  AddPoint(3, 3, {Event(0, 7)});
  SaveDataCur.m_bMapStepBack = 1;
  SaveDataCur.m_nMapPrevX = 2;
  SaveDataCur.m_nMapPrevY = 3;
  cSceneWorldMap scene;
  Start(scene, 3, 3, kScenePlay);
  ASSERT_EQ(MenuCursor.m_pCur->column, 2);
  ExpectDecideAsksAndNoStays(scene);
  Frame(scene, 0, 0);
  EXPECT_EQ(scene.m_nState, kStateMove);
  EXPECT_EQ(MenuCursor.m_pCur->column, 2);
  EXPECT_EQ(MenuCursor.m_pCur->row, 3);
}

// A stage that opens by itself whose file cannot be read: the program is asked to close and no
// stage begins.
TEST_F(SceneWorldMapTest, AStageThatOpensByItselfButCannotBeReadAsksForTheCloseAndBeginsNothing) {
  AddPoint(3, 3, {Event(0, 7)});  // its file never written
  const testsupport::CloseRequestCapture closes;
  SceneMgr.NextScene = kSceneWorldMap;
  cSceneWorldMap scene;
  Start(scene, 3, 3, kScenePlay);
  EXPECT_EQ(closes.Count(), 1);
  EXPECT_NE(scene.m_nState, kStateExit);
  EXPECT_EQ(SceneMgr.NextScene, kSceneWorldMap);
  EXPECT_EQ(SaveDataCur.m_pMapPoint, nullptr);
}

// On a stage that does not open by itself, the decide button opens the question, unless the
// stage is cleared and may not be played again: then it does nothing at all.
TEST_F(SceneWorldMapTest, TheDecideButtonOnAClearedStageThatCannotBePlayedAgainDoesNothing) {
  folder_.Write("data/stg4/s1.stg4_004", stagetest::StageFile(stagetest::StageRecipe()));
  struct Case {
    const char* name;
    bool cleared, decideOnly, replayable;
    bool asks;
  };
  const Case cases[] = {
      {"cleared, not to be played again", true, false, false, false},
      {"cleared and decide-only, not to be played again", true, true, false, false},
      {"cleared, to be played again", true, false, true, true},
      {"not cleared, decide-only", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldMap.Points.clear();
    cMapEvent event = Event(0, 7);
    event.bFreeStand = c.decideOnly ? 1 : 0;
    event.bReplayable = c.replayable ? 1 : 0;
    AddPoint(3, 3, {event});
    SaveDataCur.Reset();
    SaveDataCur.m_StageCleared[7] = c.cleared ? 1 : 0;
    cSceneWorldMap scene;
    Start(scene, 3, 3, kScenePlay);
    Frame(scene, 0, 0);
    ASSERT_EQ(scene.m_nState, kStateMove) << "no stage opens by itself here";
    Frame(scene, 0, 1);
    EXPECT_EQ(scene.m_nState, c.asks ? kStateConfirm : kStateMove);
    EXPECT_EQ(MenuCursor.m_Stack.size(), c.asks ? 2u : 1u) << "the question's cursor level";
    MenuCursor.Reset();
  }
}

}  // namespace
