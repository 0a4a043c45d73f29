#include "menus/scene_world_map.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "core/scene_manager.h"
#include "core/strings.h"
#include "core/trunc_to_int.h"
#include "data/rankings.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "data/system_sounds.h"
#include "data/world_map.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/game_fonts.h"
#include "gfx/sprite_batch.h"
#include "gfx/surface_records.h"
#include "gfx/surface_table.h"
#include "gfx/text_box.h"
#include "sound/sound_effects.h"
#include "world/ranking_draw.h"

namespace {

constexpr int kBackRow = 54;
constexpr int kChipRow = 52;
constexpr int kEventRow = 53;
constexpr int kAccessory = play_rows::kAccessory;
constexpr int kViewRow = play_rows::kWork;
constexpr int kHeroX = 288;
constexpr int kHeroY = 224;
constexpr int kHeroCellX = 9;
constexpr int kHeroCellY = 7;
constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;

enum : int { kStateFadeIn, kStateMove, kStateConfirm, kStateExit };
enum : int { kTextBest = 2, kTextQuestion = 10 };
enum : int { kEventStage = 0, kEventWall = 2 };

// What outlives a scene object: the prompt's load, the hero's walk and the view last drawn.
int g_stageLoaded = 0;
int g_heroFrames = 0;
int g_drawnViewX = -1;
int g_drawnViewY = -1;
long g_viewDraws = 0;

// The cell the game itself last put the hero on, not the player's own step: the cell a give-up
// steps the hero back to, the cell a No on a question that opened by itself sends it back to,
// and the cell the map sends it back to, no key pressed, when the one it stands on has become a
// wall. Its stage does not open by itself until the hero has stepped off it. Where the game puts
// the hero on a stage that would open by itself (one that opened by itself, given up; a No on a
// stage stepped onto from such a held one), its question would otherwise open at once and again
// after every No, and the map's menu could not be reached. Kept over a round trip through
// the map's menu, where the hero does not move; any other way onto the map lets it go.
struct HeldCell {
  bool on = false;
  int x = 0;
  int y = 0;
};
HeldCell g_held;

void HoldCell(const MenuCursorPos& hero) { g_held = {true, hero.column, hero.row}; }

// The cell a give-up brings the hero back to.
void KeepAsPrevious(const MenuCursorPos& hero) {
  SaveDataCur.m_nMapPrevX = hero.column;
  SaveDataCur.m_nMapPrevY = hero.row;
}

bool StoryRankings() { return SystemData.ModeRanking[kPlayStory].bRanking != 0; }

bool VariableConditionHolds(const cMapEvent& event) {
  return event.nVarNo == 0 || CompareByOp(SaveDataCur.m_Vars[event.nVarNo], event.nVarValue, event.nVarOp);
}

MenuCursorPos& Hero() { return *MenuCursor.m_pCur; }
// The hero's level while a question is open: the question pushes its own level over it, so the
// hero's is the bottom one.
const MenuCursorPos& HeroUnderQuestion() { return MenuCursor.m_Stack[0]; }

// The view's first cell for the hero's, which a slot file may put anywhere: held to the range,
// where a wrapped one would show the map's other end.
int ViewStart(int heroCell, int heroPlace) { return SaturateToInt(std::int64_t{heroCell} - heroPlace); }

// A step back (towards 0) or on (towards last) of the hero's cell, reckoned in 64 bits: a hero a
// slot put at an end of the range steps as the rule says rather than wrapping to the other end.
int StepBack(int cell) { return static_cast<int>(std::max<std::int64_t>(std::int64_t{cell} - 1, 0)); }
int StepOn(int cell, int last) { return static_cast<int>(std::min<std::int64_t>(std::int64_t{cell} + 1, last)); }

}  // namespace

const cMapEvent* SelectEvent(const cMapPoint* point) {
  if (point == nullptr) return nullptr;
  for (const cMapEvent& event : point->Events) {
    if (event.nNeedStage > 0 && SaveDataCur.m_StageCleared[event.nNeedStage] == 0) continue;
    if (!VariableConditionHolds(event)) continue;
    if (SaveDataCur.m_nClearSum < event.nNeedTotal) continue;
    return &event;
  }
  return nullptr;
}

int IsCleared(const cMapEvent* event) {
  return event != nullptr && SaveDataCur.m_StageCleared[event->nStage] != 0 ? 1 : 0;
}

int NoAutoEnter(const cMapEvent* event) {
  if (event == nullptr) return 0;
  return event->bFreeStand != 0 || IsCleared(event) != 0 ? 1 : 0;
}

int CellIndex(int x, int y) {
  x = std::clamp(x, 0, std::max(WorldMap.nWidth - 1, 0));
  y = std::clamp(y, 0, std::max(WorldMap.nHeight - 1, 0));
  return (y << WorldMap.nPitch_Shift) + x;
}

LivesBox LivesBoxOf(std::int32_t lives) {
  const int digits = lives == kUnlimitedLives ? 1 : DigitCount(lives);
  LivesBox box;
  box.width = 16 * (digits + 1);
  box.x = 621 - box.width;
  return box;
}

long MapViewDraws() { return g_viewDraws; }

std::optional<MapCell> HeldMapCell() {
  if (!g_held.on) return std::nullopt;
  return MapCell{g_held.x, g_held.y};
}

cSceneWorldMap::cSceneWorldMap() {
  AddState(&cSceneWorldMap::FadeIn);
  AddState(&cSceneWorldMap::Move);
  AddState(&cSceneWorldMap::Confirm);
  AddState(&cSceneWorldMap::Exit);
}

cSceneWorldMap::~cSceneWorldMap() {
  for (int row : surface_rows::kWorldMap) DDReleaseSurface(&SurfaceRecords[row]);
  DDReleaseSurfaceList(m_Panels);
}

bool cSceneWorldMap::IsStage() const { return m_pEvent != nullptr && m_pEvent->nKind == kEventStage; }

bool cSceneWorldMap::OpensByItself(const MenuCursorPos& hero) const {
  if (g_held.on && g_held.x == hero.column && g_held.y == hero.row) return false;
  return NoAutoEnter(m_pEvent) == 0;
}

void cSceneWorldMap::SelectHere() {
  m_pPoint = WorldMap.FindPointXY(Hero().column, Hero().row);
  m_pEvent = SelectEvent(m_pPoint);
}

void cSceneWorldMap::Init() {
  RequestMenuMusic(1);
  SurfaceDef& back = SurfaceDefs[kBackRow];
  std::strncpy(back.fileName, WorldMap.strBackBitmap.c_str(), sizeof back.fileName - 1);
  back.fileName[sizeof back.fileName - 1] = '\0';
  if (MenuDrawing() && !DDLoadSurfaceTable(SurfaceRecords, surface_rows::kWorldMap.data(),
                                           static_cast<int>(surface_rows::kWorldMap.size()))) {
    PostCloseRequest();
  }
  MenuCursor.Reset();
  SaveDataCur.RecalcTotal();
  Hero().column = SaveDataCur.m_nMapX;
  Hero().row = SaveDataCur.m_nMapY;
  Hero().x = kHeroX;
  Hero().y = kHeroY;
  m_nViewX = ViewStart(Hero().column, kHeroCellX);
  m_nViewY = ViewStart(Hero().row, kHeroCellY);
  m_nFacing = SaveDataCur.m_nMapDir;
  m_nClearValue = 0;
  SelectHere();
  m_Saved = Hero();
  if (SceneMgr.PreviousScene != kSceneWorldMenu) g_held.on = false;
  CreateMenuImage(m_Panels, m_PanelDefs, 272, 352, 1);
  DrawPanel();
  if (IsStage()) LoadStageData();
  if (SaveDataCur.m_bAutoSave != 0 && SceneMgr.PreviousScene == kScenePlay) SaveDataCur.SaveSlot(SaveDataCur.m_nSaveSlot);
  DrawMapView();
  m_nSubState = 0;
}

void cSceneWorldMap::LoadStageData() {
  SaveDataCur.SetStageName(m_pEvent->strStageFile.c_str());
  m_nClearValue = SaveDataCur.GetClearValue(SaveDataCur.m_strStageKey);
  if (SceneMgr.RankingEnabled == 0) return;
  LoadRankingFile(RankSet, SceneMgr.PlayMode, SaveDataCur.m_strStageKey);
  SaveDataCur.CycleSelection(SceneMgr.PlayMode, 0);
  DrawPanel();
}

void cSceneWorldMap::DrawPanel() {
  if (m_Panels.empty()) return;
  m_PanelDrawn.Begin(&m_Panels.back());
  DrawRankSet(RankSet, &m_Panels.back(), 0, 0, SaveDataCur.m_nRankKind, -1);
}

void cSceneWorldMap::DrawMapView() {
  if (!MenuDrawing()) return;
  ++g_viewDraws;
  DDSURFACEDATA* view = &SurfaceRecords[kViewRow];
  DDFillRect(view, 0, 0, 640, 480, static_cast<DWORD>(WorldMap.nBackColor));
  // The view follows the hero, whose cell a slot file may put anywhere: its dots are reckoned
  // in 64 bits and held to the picture, where a wrapped product would bring a far part of the
  // map into sight.
  const auto dots = [](std::int64_t cells, int most) {
    return static_cast<int>(std::clamp<std::int64_t>(32 * cells, 0, most));
  };
  if (WorldMap.bBackBitmap != 0) {
    const DDSURFACEDATA& back = SurfaceRecords[kBackRow];
    const int dx = dots(-std::int64_t{m_nViewX}, 640);
    const int dy = dots(-std::int64_t{m_nViewY}, 480);
    const int sx = dots(m_nViewX, std::max(back.nWidth, 0));
    const int sy = dots(m_nViewY, std::max(back.nHeight, 0));
    DDBlt(view, dx, dy, 640, 480, &SurfaceRecords[kBackRow], sx, sy, DDBLT_OPAQUE);
  }
  DDBeginBatch(1);
  for (int r = 0; r < kViewRows; ++r) {
    for (int c = 0; c < kViewColumns; ++c) {
      const std::int64_t x = std::int64_t{m_nViewX} + c;
      const std::int64_t y = std::int64_t{m_nViewY} + r;
      if (x < 0 || y < 0 || x >= WorldMap.nWidth || y >= WorldMap.nHeight) continue;
      const int chip = WorldMap.Tiles[WorldMap.Cells[CellIndex(static_cast<int>(x), static_cast<int>(y))]].nGraphic;
      DDBlt(view, 32 * c, 32 * r, 32, 32, &SurfaceRecords[kChipRow], (chip % 5) * 32, SaturatedMul(chip / 5, 32),
            DDBLT_KEYED);
    }
  }
  DDFlushBatch();
  DDBeginBatch(1);
  for (const cMapPoint& point : WorldMap.Points) {
    const cMapEvent* event = SelectEvent(&point);
    if (event == nullptr) continue;
    const std::int64_t column = std::int64_t{point.nX} - m_nViewX;
    const std::int64_t row = std::int64_t{point.nY} - m_nViewY;
    if (column < -1 || row < -1 || column > kViewColumns || row > kViewRows) continue;  // out of sight
    DDBlt(view, static_cast<int>(32 * column), static_cast<int>(32 * row), 32, 32, &SurfaceRecords[kEventRow],
          IsCleared(event) != 0 ? 32 : 0, SaturatedMul(event->nIcon, 32), DDBLT_KEYED);
  }
  DDFlushBatch();
  view->bLost = 0;
  g_drawnViewX = m_nViewX;
  g_drawnViewY = m_nViewY;
}

void cSceneWorldMap::MoveHero(std::uint16_t directions) {
  MenuCursorPos& hero = Hero();
  const MenuCursorPos from = hero;
  if ((directions & 15) != 0) {
    KeepAsPrevious(hero);
    m_Saved = hero;
  }
  if ((directions & 1) != 0) {
    m_nFacing = 2;
    hero.column = StepBack(hero.column);
  } else if ((directions & 2) != 0) {
    m_nFacing = 3;
    hero.column = StepOn(hero.column, WorldMap.nWidth - 1);
  } else if ((directions & 4) != 0) {
    m_nFacing = 1;
    hero.row = StepBack(hero.row);
  } else if ((directions & 8) != 0) {
    m_nFacing = 0;
    hero.row = StepOn(hero.row, WorldMap.nHeight - 1);
  }
  SelectHere();
  const bool blocked = m_pEvent != nullptr ? m_pEvent->nKind == kEventWall
                                           : WorldMap.Tiles[WorldMap.Cells[CellIndex(hero.column, hero.row)]].bBlocked != 0;
  if (blocked) {
    hero = m_Saved;
    // Sent back without a step of the player's (the cell a give-up put the hero on has become a
    // wall): the game's own move, so the cell is held like the give-up's.
    if (hero.column != from.column || hero.row != from.row) HoldCell(hero);
  } else {
    m_nViewX = ViewStart(hero.column, kHeroCellX);
    m_nViewY = ViewStart(hero.row, kHeroCellY);
    SaveDataCur.m_nMapDir = m_nFacing;
    if (m_nViewX != g_drawnViewX || m_nViewY != g_drawnViewY) DrawMapView();
  }
  hero.x = kHeroX;
  hero.y = kHeroY;
}

bool cSceneWorldMap::LoadStageFile() {
  if (LoadStageThreaded(m_pEvent->strStageFile, 1, &StageStart) != 0) return true;
  ErrorBoxF("ステージファイル %s が読み込めません！", m_pEvent->strStageFile.c_str());
  return false;
}

void cSceneWorldMap::SetStageUp() {
  cSaveData& save = SaveDataCur;
  save.SetStageName(StageCur.strLoadPath.c_str());
  save.m_nStage = m_pEvent->nStage;
  save.m_nPart = 1;
  if (SystemData.bCarryLives == 0) {
    save.m_nEntryLives = SystemData.StartLives[kPlayStory];
  } else {
    // The lives come from the slot; at the top of the range they stay there instead of wrapping.
    save.m_nEntryLives =
        SystemData.InfiniteLives[kPlayStory] != 0 ? kUnlimitedLives : SaturateToInt(std::int64_t{save.m_nLives} + 1);
  }
  save.m_pMapPoint = m_pEvent;
}

void cSceneWorldMap::FadeIn() {
  if (MenuDrawing() && DDBpp == 8) DrawPanel();
  DrawFrame(SaveDataCur.m_bMapStepBack == 0);
  if (!MenuFadeIn()) return;
  cSaveData& save = SaveDataCur;
  if (IsStage() && save.m_bMapStepBack != 0) {
    save.m_bMapStepBack = 0;
    if (IsCleared(m_pEvent) == 0) {
      // Given up in the stage: the hero stands where it came from.
      Hero().column = save.m_nMapPrevX;
      Hero().row = save.m_nMapPrevY;
      SelectHere();
      m_nViewX = ViewStart(Hero().column, kHeroCellX);
      m_nViewY = ViewStart(Hero().row, kHeroCellY);
      DrawMapView();
    }
    HoldCell(Hero());
    m_nState = kStateMove;
    return;
  }
  if (IsStage() && SceneMgr.PreviousScene != kSceneWorldMenu && OpensByItself(Hero())) {
    if (!LoadStageFile()) {
      PostCloseRequest();
      return;
    }
    SetStageUp();
    // A give-up brings the hero back here, onto the stage itself, held: the cell it last stepped
    // from may lie a lap or a clear's move behind, and may be a wall by now.
    KeepAsPrevious(Hero());
    LeaveFor(kScenePlay);
    return;
  }
  m_nState = kStateMove;
}

void cSceneWorldMap::LeaveFor(int scene) {
  m_nSubState = 0;
  SceneMgr.NextScene = scene;
  m_nState = kStateExit;
}

void cSceneWorldMap::OpenPrompt() {
  SaveDataCur.m_nMapX = Hero().column;
  SaveDataCur.m_nMapY = Hero().row;
  MenuCursor.Push(0);
  m_nSubState = 0;
  m_nState = kStateConfirm;
}

// Button 3 shows or hides the ranking panel, button 4 picks the next kind. True when either
// acted.
bool cSceneWorldMap::RankingButtons() {
  cSaveData& save = SaveDataCur;
  if (MenuButton(3)) {
    if (StoryRankings()) {
      PlaySE(kSoundRankingPanel);
      save.m_bShowRanking = save.m_bShowRanking != 0 ? 0 : 1;
      DrawPanel();
    } else if (save.m_bShowRanking != 0) {
      save.m_bShowRanking = 0;
      DrawPanel();
    }
    return true;
  }
  if (MenuButton(4)) {
    if (StoryRankings() && SystemData.CountFlags(SceneMgr.PlayMode) >= 2) {
      PlaySE(kSoundRankingPanel);
      save.CycleSelection(SceneMgr.PlayMode, 1);
    }
    if (StoryRankings()) DrawPanel();
    return true;
  }
  return false;
}

void cSceneWorldMap::Move() {
  const std::uint16_t directions = MenuDirections();
  MoveHero(directions);
  MenuCursorSound(kCursorAxesBoth);
  SelectHere();
  if (g_held.on && (g_held.x != Hero().column || g_held.y != Hero().row)) g_held.on = false;
  if (IsStage()) {
    if (Hero().column != m_StageCell.column || Hero().row != m_StageCell.row) {
      LoadStageData();
      m_StageCell = Hero();
    }
    if (OpensByItself(Hero())) {
      OpenPrompt();
      return;
    }
    if (MenuButton(1)) {
      // A cleared stage that cannot be played again takes no notice.
      if (m_pEvent->bReplayable == 0 && IsCleared(m_pEvent) != 0) return;
      OpenPrompt();
      return;
    }
    RankingButtons();
  }
  if (MenuButton(2)) {
    PlaySE(kSoundMenu);
    SaveDataCur.m_nMapX = Hero().column;
    SaveDataCur.m_nMapY = Hero().row;
    LeaveFor(kSceneWorldMenu);
    return;
  }
  DrawFrame(true);
}

void cSceneWorldMap::Confirm() {
  if (m_nSubState == 0) {
    PlaySE(kSoundDecide);
    g_stageLoaded = LoadStageFile() ? 1 : 0;
    MenuCursor.m_pCur->row = 1;
    m_nSubState = 1;
  }
  const int boxX = TextBoxLeft(304, kTextQuestion, 2, 1);
  const std::uint16_t directions = MenuDirections();
  MenuCursor.Move2D(&directions, boxX, 260, 0, 16, 1, 2);
  MenuCursorSound(kCursorAxisVertical);
  const bool decide = MenuButton(1);
  const bool cancel = !decide && MenuButton(2);
  if (decide || cancel) {
    PlaySE(decide ? kSoundDecide : kSoundCancel);
    if (decide && MenuCursor.m_pCur->row == 0 && g_stageLoaded != 0) {
      SaveDataCur.m_nMapDir = m_nFacing;
      SetStageUp();
      LeaveFor(kScenePlay);
      return;
    }
    if (!OpensByItself(HeroUnderQuestion())) {
      MenuCursor.Pop(1);
    } else {
      // The question opened by itself: No sends the hero back where it came from. The kit
      // writes the saved level into the question's own pushed level and never pops it, so each
      // refusal left one cursor level more on the stack; popping first, as a question opened
      // by key does, keeps the stack balanced and leaves the hero on the same cell. That cell is
      // the game's doing, not the player's step, so it is held: were it a stage that opens by
      // itself (the hero stepped here from a held one), its question would open at once, and
      // each No would bring it back.
      MenuCursor.Pop(1);
      Hero() = m_Saved;
      SelectHere();
      HoldCell(Hero());
    }
    m_nState = kStateMove;
    return;
  }
  RankingButtons();
  DrawFrame(true);
  if (MenuDrawing()) {
    DrawTextBox(boxX, 260, kTextQuestion, 2, 1);
    DrawCursorCell(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 16, 64);
  }
}

void cSceneWorldMap::Exit() {
  DrawFrame(true);
  if (!MenuFadeOut()) return;
  LeaveMenuScene(kSceneWorldMap);
  m_nState = -1;
}

void cSceneWorldMap::DrawLives() {
  if (SystemData.bMapShowLives == 0) return;
  const std::int32_t lives = SaveDataCur.m_nLives;
  const LivesBox box = LivesBoxOf(lives);
  GameFonts[1].DrawFrame(&SDBackBuffer, box.x, 17, box.width, 20);
  DDBlt(&SDBackBuffer, box.x, 19, 16, 16, &SurfaceRecords[kAccessory], 0, 48, DDBLT_KEYED);
  if (lives == kUnlimitedLives) {
    GameFonts[1].Draw(&SDBackBuffer, box.x + 16, 19, "∞", 0);
  } else {
    GameFonts[1].DrawF(&SDBackBuffer, box.x + 16, 19, "%d", lives);
  }
}

void cSceneWorldMap::DrawStageInfo() {
  if (!IsStage()) return;
  const cSaveData& save = SaveDataCur;
  if (StoryRankings() && save.m_bShowRanking != 0 && !m_Panels.empty()) {
    if (m_PanelDrawn.Stale(m_Panels.back())) DrawPanel();
    DDBlt(&SDBackBuffer, 367, 64, 272, 352, &m_Panels.back(), 0, 0, DDBLT_OPAQUE);
  }
  const bool best = SystemData.bMapShowScore != 0 && m_nClearValue > 0;
  const int y = best ? 184 : 204;
  const std::string& name = m_pEvent->strStageTitle;
  if (!name.empty()) {
    const CentredLine line = CentredLabel(name, 304);
    GameFonts[1].DrawBox(&SDBackBuffer, line.left, y, line.width, 16, name.c_str(), 0);
  }
  if (best) {
    const std::string text = SystemData.Texts[kTextBest] + std::to_string(m_nClearValue);
    const CentredLine line = CentredLabelNumber(SystemData.Texts[kTextBest], m_nClearValue, 304);
    GameFonts[1].DrawBox(&SDBackBuffer, line.left, y + 20, line.width, 16, text.c_str(), 0);
  }
}

void cSceneWorldMap::DrawFrame(bool stageInfo) {
  if (!MenuDrawing()) return;
  DDSURFACEDATA* view = &SurfaceRecords[kViewRow];
  if (view->bLost != 0) DrawMapView();
  DDBlt(&SDBackBuffer, 0, 0, 640, 480, view, 0, 0, DDBLT_OPAQUE);
  static constexpr int kHeroCells[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
  const int facing = std::clamp(m_nFacing, 0, 3);
  if (++g_heroFrames >= 80) g_heroFrames = 0;
  const int step = g_heroFrames > 40 ? 32 : 0;
  DDBlt(&SDBackBuffer, kHeroX, kHeroY, 32, 32, &SurfaceRecords[kAccessory], kHeroCells[facing][0] + step,
        kHeroCells[facing][1], DDBLT_KEYED);
  DrawLives();
  if (stageInfo) DrawStageInfo();
}
