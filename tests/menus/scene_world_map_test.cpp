// The world map without a drawing library: which event of a point is in effect, what blocks the
// hero, the view's origin, the lives box, and when a stage opens by itself, waits for a question
// or lets the hero step back.
#include "menus/scene_world_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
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
#include "menus/menu_registration.h"
#include "menus/scene_title.h"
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
constexpr int kEventWall = 2;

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
    // A give-up brings the hero back onto the stage itself, not onto the cell stepped from.
    EXPECT_EQ(SaveDataCur.m_nMapPrevX, 3);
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
    // The saved level stays the cursor level the scene started with, on the stage given up,
    // until the first step: the cell the hero was put back on is held, so no question opens
    // by itself to send the hero there.
    EXPECT_EQ(scene.Saved().column, 3);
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

// The game variable a stage's flow raises and a cell of the map turns into a wall by.
constexpr int kWallVariable = 1;

// What the stages of the map being walked do besides being cleared or given up, by clear flag:
// 'M' puts the hero on the map's first cell at its clear, as a stage-clear command may; 'V'
// raises the wall variable whichever way it ends, and a give-up keeps it.
std::map<int, char> g_stageActs;

// The play scene as the map meets it: button 1 clears the stage, button 2 gives it up in the
// retry menu; either way it leaves for the map as the play scene does. A clear starts a new lap
// where the stage's event says so.
class StandInPlay : public cScene {
 public:
  StandInPlay() { AddState(&StandInPlay::Play); }

 private:
  void Play() {
    const std::uint16_t buttons = PlayerInputs[0].m_wButton;
    if ((buttons & 3) == 0) return;
    cSaveData& save = SaveDataCur;
    const auto act = g_stageActs.find(save.m_nStage);
    const char does = act != g_stageActs.end() ? act->second : ' ';
    if (does == 'V') save.m_Vars[kWallVariable] = 1;
    if ((buttons & 1) != 0) {
      save.m_StageCleared[save.m_nStage] = 1;
      if (save.m_pMapPoint != nullptr && save.m_pMapPoint->nAfterClear == 1) {
        save.NewLap(WorldMap.nStartX, WorldMap.nStartY);
      }
      if (does == 'M') {
        save.m_nMapX = 0;
        save.m_nMapY = 0;
        save.m_nMapDir = 0;
      }
    } else {
      save.m_bMapStepBack = 1;
    }
    SceneMgr.CurrentScene = kSceneWorldMap;
    SceneMgr.PreviousScene = kScenePlay;
    m_nState = -1;
  }
};

// A press a player can make, and what it is called in a failure's path.
struct Press {
  std::uint16_t dir;
  std::uint16_t buttons;
  const char* name;
};
constexpr Press kPresses[] = {{kLeft, 0, "left"}, {kRight, 0, "right"}, {kUp, 0, "up"},
                              {kDown, 0, "down"}, {0, 1, "button 1"},   {0, 2, "button 2"}};
constexpr int kButton1 = 4, kButton2 = 5;

// The presses that mean something in each scene: every one on the map; back to the map from
// its menu; a clear (button 1) or a give-up (button 2) in a stage.
std::vector<int> PressesIn(int scene) {
  if (scene == kSceneWorldMap) return {0, 1, 2, 3, kButton1, kButton2};
  if (scene == kSceneWorldMenu) return {kButton2};
  return {kButton1, kButton2};
}

// The stages of a small map drawn as text, one character a cell: 'A' a stage that opens by
// itself, 'D' one that waits for the decide button, 'C' a cleared stage that may be played again,
// 'K' a cleared one that may not, '.' open ground, '#' a wall. 'L', 'M' and 'V' open by
// themselves too: the clear of 'L' starts a new lap, that of 'M' puts the hero on the map's
// first cell, and 'V' raises the wall variable, which makes a wall of 'v', open ground till then.
// The cleared ones share flag 0, which the progress keeps set from a new game on; every other
// stage has a flag of its own. Returns the flags of the stages not cleared.
std::vector<int> UseMap(const std::vector<std::string>& rows) {
  WorldMap.nWidth = static_cast<int>(rows[0].size());
  WorldMap.nHeight = static_cast<int>(rows.size());
  WorldMap.nPitch_Shift = 4;
  WorldMap.nPitch = 16;
  WorldMap.Tiles.assign(2, cMapTile{});
  WorldMap.Tiles[1].bBlocked = 1;
  WorldMap.Cells.assign(static_cast<std::size_t>(16 * WorldMap.nHeight), 0);
  WorldMap.Points.clear();
  g_stageActs.clear();
  std::vector<int> flags;
  for (int y = 0; y < WorldMap.nHeight; ++y) {
    for (int x = 0; x < WorldMap.nWidth; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (c == '#') WorldMap.Cells[static_cast<std::size_t>((y << 4) + x)] = 1;
      if (c == '.' || c == '#') continue;
      const bool cleared = c == 'C' || c == 'K';
      cMapEvent event = Event(0, cleared ? 0 : static_cast<int>(flags.size()) + 1);
      if (c == 'v') {
        event = Event(kEventWall, 0);
        event.nVarNo = kWallVariable;
        event.nVarValue = 1;  // operator 0: the variable equals 1
      } else if (!cleared) {
        flags.push_back(event.nStage);
        g_stageActs[event.nStage] = c;
      }
      event.bFreeStand = c == 'D' ? 1 : 0;
      event.bReplayable = c == 'K' ? 0 : 1;
      event.nAfterClear = c == 'L' ? 1 : 0;
      cMapPoint point;
      point.nX = x;
      point.nY = y;
      point.Events.assign(1, event);
      WorldMap.Points.push_back(point);
    }
  }
  return flags;
}

// What a player's presses can still change: the scene and its state, the cursor's levels, the
// progress the map reads and writes, the held cell and where a No sends the hero.
std::vector<std::int32_t> StateKey(const std::vector<int>& flags) {
  const int id = SceneMgr.CurrentScene;
  const cScene* scene = SceneMgr.Scene(id);
  const cSaveData& save = SaveDataCur;
  std::vector<std::int32_t> key = {id,
                                   SceneMgr.PreviousScene,
                                   scene != nullptr ? scene->m_nState : -2,
                                   scene != nullptr ? scene->m_nSubState : 0,
                                   static_cast<std::int32_t>(MenuCursor.m_Stack.size()),
                                   MenuCursor.m_pCur->row,
                                   MenuCursor.m_Stack[0].column,
                                   MenuCursor.m_Stack[0].row,
                                   save.m_nMapX,
                                   save.m_nMapY,
                                   save.m_nMapPrevX,
                                   save.m_nMapPrevY,
                                   save.m_bMapStepBack,
                                   save.m_nStage,
                                   save.m_Vars[kWallVariable]};
  for (int flag : flags) key.push_back(save.m_StageCleared[flag]);
  const std::optional<MapCell> held = HeldMapCell();
  key.push_back(held ? held->x : -1);
  key.push_back(held ? held->y : -1);
  if (id == kSceneWorldMap && scene != nullptr) {
    const MenuCursorPos& saved = static_cast<const cSceneWorldMap*>(scene)->Saved();
    key.push_back(saved.column);
    key.push_back(saved.row);
  }
  return key;
}

// The program's frame step without its pacing and its present: the scene asked for made, every
// other deleted, and one frame of it run.
void ProgramFrame() {
  SceneMgr.ChangeScene(SceneMgr.CurrentScene);
  if (cScene* scene = SceneMgr.Scene(SceneMgr.CurrentScene)) scene->Run();
}

// A new game from the title whose start is (x, y), on the map's first frame.
void NewGameOn(int x, int y) {
  SceneMgr.DeleteScenes();
  MenuCursor.Reset();
  testsupport::StartedInputs::Start();
  WorldMap.nStartX = x;
  WorldMap.nStartY = y;
  NewGameReset();
  SceneMgr.PlayMode = 0;
  SceneMgr.TitleChoice = kTitleNewGame;
  SceneMgr.PreviousScene = kSceneTitle;
  SceneMgr.CurrentScene = kSceneWorldMap;
  SceneMgr.NextScene = kSceneWorldMap;
}

// One press: a frame with it down, then frames with nothing down until nothing changes (two
// frames alike). False when the game never came to rest.
bool PressAndSettle(const Press& press, const std::vector<int>& flags) {
  PlayerInputs[0].m_wDir = press.dir;
  PlayerInputs[0].m_wButton = press.buttons;
  ProgramFrame();
  PlayerInputs[0].m_wDir = 0;
  PlayerInputs[0].m_wButton = 0;
  std::vector<std::int32_t> last = StateKey(flags);
  int alike = 0;
  for (int frame = 0; frame < 200; ++frame) {
    ProgramFrame();
    std::vector<std::int32_t> now = StateKey(flags);
    alike = now == last ? alike + 1 : 0;
    if (alike == 2) return true;
    last = std::move(now);
  }
  return false;
}

bool SameCell(const MapCell& a, const MapCell& b) { return a.x == b.x && a.y == b.y; }
std::string CellText(const MapCell& cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

// Where a give-up should bring the hero back, followed alongside the game from the player's side:
// the cell the hero stood on at the player's last step on the map, or, where a stage opened by
// itself since, that stage's cell; a new game starts it on the start. And, for the last press,
// whether it gave a stage up and what the map did wrong after it.
struct Watch {
  MapCell back;
  bool gaveUp = false;
  std::string fault;
};

// A wall on the map drawn as `rows`, as the progress stands.
bool IsWall(const std::vector<std::string>& rows, const MapCell& cell) {
  const char c = rows[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)];
  return c == '#' || (c == 'v' && SaveDataCur.m_Vars[kWallVariable] == 1);
}

// A press as PressAndSettle makes it, watched: after a give-up the map rests with no question
// open and the hero on the cell it came from; on the stage given up where that stage was
// cleared before, or where that cell has since become a wall.
bool PressAndWatch(const Press& press, const std::vector<int>& flags, const std::vector<std::string>& rows,
                   Watch& watch) {
  const int scene = SceneMgr.CurrentScene;
  const cScene* before = SceneMgr.Scene(scene);
  const int state = before != nullptr ? before->m_nState : -2;
  if (scene == kSceneWorldMap && state == kStateMove && press.dir != 0) {
    watch.back = {MenuCursor.m_pCur->column, MenuCursor.m_pCur->row};
  }
  const bool answered = scene == kSceneWorldMap && state == kStateConfirm && press.buttons == 1;
  const bool givingUp = scene == kScenePlay && press.buttons == 2;
  const MapCell stage{SaveDataCur.m_nMapX, SaveDataCur.m_nMapY};
  const bool wasCleared = SaveDataCur.m_StageCleared[SaveDataCur.m_nStage] != 0;
  const bool settled = PressAndSettle(press, flags);
  if (SceneMgr.CurrentScene == kScenePlay && !answered) watch.back = {SaveDataCur.m_nMapX, SaveDataCur.m_nMapY};
  watch.gaveUp = givingUp;
  watch.fault.clear();
  if (!givingUp) return settled;
  const cScene* map = SceneMgr.Scene(kSceneWorldMap);
  const MapCell expected = wasCleared || IsWall(rows, watch.back) ? stage : watch.back;
  const MapCell hero{MenuCursor.m_pCur->column, MenuCursor.m_pCur->row};
  std::string fault;
  if (SceneMgr.CurrentScene != kSceneWorldMap || map == nullptr || map->m_nState != kStateMove ||
      MenuCursor.m_Stack.size() != 1) {
    fault = "the map not at rest without a question";
  } else if (!SameCell(hero, expected)) {
    fault = "the hero on " + CellText(hero) + " where " + CellText(expected);
  }
  if (!fault.empty()) watch.fault = fault + " after the give-up";
  return settled;
}

// Every state a player reaches on a small map from a new game on each of its open cells, by
// every sequence of presses (until no sequence reaches a new state), and the presses that lead
// from each to each.
struct Explored {
  struct Node {
    int parent = -1;  // -1: a new game's first rest
    int press = -1;
    int startX = 0, startY = 0;
    int depth = 0;
    int scene = 0;
    std::vector<std::pair<int, int>> next;  // (press, node)
  };
  std::vector<Node> nodes;
  int depth = 0;
  bool settled = true;
  int giveUps = 0;
  std::string giveUpFault;  // the first, with the presses that led to it

  // The presses from the new game to node i, as a player would read them.
  std::string PathTo(int i) const {
    std::vector<int> presses;
    for (int at = i; nodes[static_cast<std::size_t>(at)].parent >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
      presses.insert(presses.begin(), nodes[static_cast<std::size_t>(at)].press);
    }
    std::string text = "new game on (" + std::to_string(StartOf(i).first) + ", " + std::to_string(StartOf(i).second) + ")";
    for (int p : presses) text += std::string(", ") + kPresses[p].name;
    return text;
  }
  std::pair<int, int> StartOf(int i) const {
    while (nodes[static_cast<std::size_t>(i)].parent >= 0) i = nodes[static_cast<std::size_t>(i)].parent;
    return {nodes[static_cast<std::size_t>(i)].startX, nodes[static_cast<std::size_t>(i)].startY};
  }
};

Explored ExploreMap(const std::vector<std::string>& rows) {
  const std::vector<int> flags = UseMap(rows);
  Explored out;
  Watch watch;
  std::map<std::vector<std::int32_t>, int> seen;
  std::deque<int> queue;
  const auto reach = [&](Explored::Node node) {
    std::vector<std::int32_t> key = StateKey(flags);
    key.push_back(watch.back.x);
    key.push_back(watch.back.y);
    const auto found = seen.find(key);
    if (found != seen.end()) return found->second;
    node.scene = SceneMgr.CurrentScene;
    out.nodes.push_back(node);
    const int index = static_cast<int>(out.nodes.size()) - 1;
    seen.emplace(key, index);
    queue.push_back(index);
    out.depth = std::max(out.depth, node.depth);
    return index;
  };
  // The game brought back to node i by its own presses from the new game.
  const auto replay = [&](int i) {
    std::vector<int> presses;
    for (int at = i; out.nodes[static_cast<std::size_t>(at)].parent >= 0; at = out.nodes[static_cast<std::size_t>(at)].parent) {
      presses.insert(presses.begin(), out.nodes[static_cast<std::size_t>(at)].press);
    }
    const auto [x, y] = out.StartOf(i);
    NewGameOn(x, y);
    watch.back = {x, y};
    out.settled = PressAndSettle(Press{0, 0, "nothing"}, flags) && out.settled;
    for (int p : presses) out.settled = PressAndWatch(kPresses[p], flags, rows, watch) && out.settled;
  };
  for (int y = 0; y < WorldMap.nHeight; ++y) {
    for (int x = 0; x < WorldMap.nWidth; ++x) {
      if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') continue;
      NewGameOn(x, y);
      watch.back = {x, y};
      out.settled = PressAndSettle(Press{0, 0, "nothing"}, flags) && out.settled;
      Explored::Node root;
      root.startX = x;
      root.startY = y;
      reach(root);
    }
  }
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    for (int p : PressesIn(out.nodes[static_cast<std::size_t>(i)].scene)) {
      replay(i);
      out.settled = PressAndWatch(kPresses[p], flags, rows, watch) && out.settled;
      out.giveUps += watch.gaveUp ? 1 : 0;
      if (!watch.fault.empty() && out.giveUpFault.empty()) {
        out.giveUpFault = watch.fault + ": " + out.PathTo(i) + ", " + kPresses[p].name;
      }
      Explored::Node child;
      child.parent = i;
      child.press = p;
      child.depth = out.nodes[static_cast<std::size_t>(i)].depth + 1;
      const int j = reach(child);
      out.nodes[static_cast<std::size_t>(i)].next.emplace_back(p, j);
    }
  }
  return out;
}

// For each state, the fewest presses to the map's menu that start no stage (a give-up, in a
// stage, is the way out of it); -1 where none does.
std::vector<int> PressesToTheMenu(const Explored& explored) {
  const std::size_t count = explored.nodes.size();
  std::vector<std::vector<int>> into(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto& [press, j] : explored.nodes[i].next) {
      const bool startsAStage = explored.nodes[i].scene == kSceneWorldMap &&
                                explored.nodes[static_cast<std::size_t>(j)].scene == kScenePlay;
      if (!startsAStage) into[static_cast<std::size_t>(j)].push_back(static_cast<int>(i));
    }
  }
  std::vector<int> distance(count, -1);
  std::deque<int> queue;
  for (std::size_t i = 0; i < count; ++i) {
    if (explored.nodes[i].scene != kSceneWorldMenu) continue;
    distance[i] = 0;
    queue.push_back(static_cast<int>(i));
  }
  while (!queue.empty()) {
    const int j = queue.front();
    queue.pop_front();
    for (int i : into[static_cast<std::size_t>(j)]) {
      if (distance[static_cast<std::size_t>(i)] >= 0) continue;
      distance[static_cast<std::size_t>(i)] = distance[static_cast<std::size_t>(j)] + 1;
      queue.push_back(i);
    }
  }
  return distance;
}

// A small map to walk every way through, drawn as UseMap reads it, rows split by '/'.
struct LockMap {
  const char* name;
  const char* rows;
};

class MapNeverLocksTest : public SceneWorldMapTest, public testing::WithParamInterface<LockMap> {};

// The map never locks the player into a question. On small maps of stages that open by
// themselves, wait for the decide button or are cleared, side by side, with clears that start a
// new lap or move the hero and a cell a stage walls off, every sequence of moves, answers,
// clears, give-ups and round trips through the map's menu is played through the real map and
// menu scenes from a new game on each cell, until no sequence reaches a state not seen before:
// from every state reached, the map's menu opens within three presses that start no stage (No,
// a step, a give-up in a stage, button 2), and every give-up leaves the hero, no question open,
// on the cell it came from: the one it stepped from, or the stage itself where that opened by
// itself, was cleared, or the cell stepped from is a wall by now.
TEST_P(MapNeverLocksTest, FromEveryStateTheMenuIsNearAndEveryGiveUpLeavesTheHeroWhereItCameFrom) {
  // The newest numbering, found at the search's first try: every question reads the stage.
  folder_.Write("data/stg4/s1.stg4_999", stagetest::StageFile(stagetest::StageRecipe()));
  SystemData.MapMenu.clear();
  for (const char* label : {"セーブ", "オートセーブ", "もどる", "タイトルへ"}) {
    SystemData.MapMenu.push_back(cSysNamedEntry(1, label));
  }
  const std::pair<std::int32_t, std::int32_t> mode = {SceneMgr.PlayMode, SceneMgr.TitleChoice};
  RegisterMenuScenes();
  SetSceneFactory(kScenePlay, [] { return CreatedScene{new StandInPlay, nullptr}; });
  constexpr int kFewPresses = 3;
  std::vector<std::string> rows(1);
  for (const char* c = GetParam().rows; *c != '\0'; ++c) {
    if (*c == '/') {
      rows.emplace_back();
    } else {
      rows.back() += *c;
    }
  }
  const Explored explored = ExploreMap(rows);
  EXPECT_TRUE(explored.settled) << "a press after which the game never came to rest";
  EXPECT_EQ(explored.giveUpFault, "");
  const std::vector<int> distance = PressesToTheMenu(explored);
  int most = 0;
  for (std::size_t i = 0; i < distance.size(); ++i) {
    most = std::max(most, distance[i]);
    if (distance[i] < 0 || distance[i] > kFewPresses) {
      ADD_FAILURE() << "the map's menu is "
                    << (distance[i] < 0 ? "out of reach" : std::to_string(distance[i]) + " presses away")
                    << " after: " << explored.PathTo(static_cast<int>(i));
      break;
    }
  }
  std::printf("map %s: %zu states, the last first reached after %d presses; the menu at most %d presses away; "
              "%d give-ups\n",
              GetParam().rows, explored.nodes.size(), explored.depth, most, explored.giveUps);
  SceneMgr.DeleteScenes();
  for (int id = 0; id < kSceneCount; ++id) SetSceneFactory(id, nullptr);
  std::tie(SceneMgr.PlayMode, SceneMgr.TitleChoice) = mode;
}

INSTANTIATE_TEST_SUITE_P(SmallMaps, MapNeverLocksTest,
                         testing::Values(LockMap{"TwoOpeningByThemselves", "AA"},
                                         LockMap{"OneBetweenADecideOnlyAndACleared", "DAC"},
                                         LockMap{"ClearsThatStartALapOrMoveTheHero", "AML"},
                                         LockMap{"AStageThatWallsOffTheCellBesideIt", "vV"}),
                         [](const testing::TestParamInfo<LockMap>& info) { return std::string(info.param.name); });

}  // namespace
