/*
 * The challenge stage list, run as three states: fade-in, list and exit. Init restores the cursor
 * row and page top kept in SceneMgr, counts the rows, loads the stage under the cursor with its
 * ranking, and draws the whole page once into an off-screen image. List redraws that image only
 * when a direction, the ranking panel or the ranking kind changes it, and DrawFrame presents it
 * every frame. Decide loads the chosen stage file, fills SaveDataCur for challenge play and stores
 * the row and page for the way back. The rows depend on SaveDataCur.m_Challenge, which the title's
 * challenge entry loads or resets before this scene.
 */
#include "menus/scene_stage_select.h"

#include <algorithm>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "core/scene_manager.h"
#include "core/strings.h"
#include "data/project_paths.h"
#include "data/rankings.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "data/system_sounds.h"
#include "gfx/core_blit.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/game_fonts.h"
#include "gfx/palette_animation.h"
#include "gfx/surface_records.h"
#include "gfx/text_box.h"
#include "gfx/surface_table.h"
#include "input/menu_cursor.h"
#include "sound/sound_effects.h"
#include "world/ranking_draw.h"

namespace {

constexpr int kAccessory = play_rows::kAccessory;
constexpr int kWindowSheet = 45;
constexpr int kPage = 10;
constexpr int kTop = 160;
constexpr int kRowHeight = 32;
constexpr int kCursorX = 32;
constexpr int kLabelX = 64;

// These values are the states' positions in the constructor's AddState order, so the two must stay
// in step.
enum : int { kStateFadeIn, kStateList, kStateExit };
enum : int { kTextStageLabel = 0, kTextBestHeader = 3 };

// Through the checked list: a text the project's list lacks is reported.
const std::string& Text(int index) { return SystemData.Texts[index]; }

bool ChallengeRankings() { return SystemData.ModeRanking[kPlayChallenge].bRanking != 0; }

}  // namespace

std::string ChallengeStageFile(int stage) {
  std::string number;
  NumberText(number, stage, 2, true, false);
  return std::string(ProjectPaths[kPathChallengeStagePrefix]) + number + "-1." + ProjectExts[kExtStage];
}

cSceneStageSelect::cSceneStageSelect() {
  AddState(&cSceneStageSelect::FadeIn);
  AddState(&cSceneStageSelect::List);
  AddState(&cSceneStageSelect::Exit);
}

cSceneStageSelect::~cSceneStageSelect() {
  DDReleaseSurface(&SurfaceRecords[kAccessory]);
  DDReleaseSurface(&SurfaceRecords[kWindowSheet]);
  DDReleaseSurfaceList(m_Images);
}

// Must run after m_nTop changes, since the visible count depends on it.
void cSceneStageSelect::CountRows() {
  m_nRows = SystemData.bChallengeAllOpen != 0 ? SystemData.ChallengeStageCount() : SaveDataCur.m_nChallengeOpen;
  // A fresh challenge record keeps one stage open even in a project without challenge stages,
  // whose list has no records: the rows stop at the records, so such a project shows none.
  m_nRows = std::clamp(m_nRows, 0, static_cast<int>(SaveDataCur.m_Challenge.size()));
  // At most one page of 10. For example, 23 rows with the top at 20 give 3 visible rows, and a top
  // past the last row gives 0.
  m_nVisible = std::min(kPage, std::max(m_nRows - m_nTop, 0));
}

void cSceneStageSelect::Init() {
  RequestMenuMusic(2);
  static constexpr int kRows[] = {kAccessory, kWindowSheet};
  // The accessory and window sheets load only while drawing; a failed load posts a close request
  // but Init still finishes.
  if (MenuDrawing() && !DDLoadSurfaceTable(SurfaceRecords, kRows, 2)) PostCloseRequest();
  MenuCursor.Reset();
  // The row and top that Decide stored, so a return from play lands on the same stage and page.
  MenuCursor.m_pCur->row = SceneMgr.StageSelRow;
  m_nTop = SceneMgr.StageSelTop;
  CountRows();
  // Stages count from 1 and rows from 0.
  LoadStageData(MenuCursor.m_pCur->row + 1);
  if (CreateMenuImage(m_Images, m_ImageDefs, 640, 480, 0) != nullptr) DrawImage();
  m_nSubState = 0;
}

void cSceneStageSelect::LoadStageData(int stage) {
  SaveDataCur.SetStageName(ChallengeStageFile(stage).c_str());
  // SetStageName must come first, because the ranking is looked up by the m_strStageKey it sets;
  // nothing is loaded when the mode's rankings are off.
  if (SceneMgr.RankingEnabled != 0) LoadRankingFile(RankSet, SceneMgr.PlayMode, SaveDataCur.m_strStageKey);
}

void cSceneStageSelect::DrawImage() {
  if (m_Images.empty()) return;
  DDSURFACEDATA* image = &m_Images.back();
  const cSaveData& save = SaveDataCur;
  m_Drawn.Begin(image);
  DrawMenuPage(image, SystemData.TitleMenu[kTitleChallenge].strName);
  if (SystemData.bSelectShowTotal != 0 && save.m_nClearSum > 0) {
    const CentredLine line = CentredLabelNumber(Text(kTextTotal), save.m_nClearSum, 320);
    GameFonts[1].DrawF(image, line.left, 88, "%s%d", Text(kTextTotal).c_str(), save.m_nClearSum);
  }
  // The best-value header appears only while the ranking panel is hidden.
  if (save.m_bShowRanking == 0 && SystemData.bSelectShowHigh != 0) {
    GameFonts[2].DrawF(image, 32, 128, "         %s", Text(kTextBestHeader).c_str());
  }
  // The sign column sits four 32-dot cells past the stage label. A 5-character label puts it at 32
  // * 9 = 288, and the best value at 352.
  const int signX = 32 * (StrCharCount(Text(kTextStageLabel)) + 4);
  for (int r = 0; r < m_nVisible; ++r) {
    const int i = m_nTop + r;
    const int y = kTop + kRowHeight * r;
    GameFonts[2].DrawF(image, kLabelX, y, "%s%d", Text(kTextStageLabel).c_str(), i + 1);
    const cData2Int& record = SaveDataCur.m_Challenge[i];
    // A nonzero first value of the record draws the 32×32 sign from the accessory sheet at (96,
    // 0).
    if (record.m_nFirst != 0) DDBlt(image, signX, y, 32, 32, &SurfaceRecords[kAccessory], 96, 0, DDBLT_KEYED);
    if (SystemData.bSelectShowHigh != 0) GameFonts[2].DrawF(image, signX + 64, y, "%d", record.m_nSecond);
  }
  if (ChallengeRankings() && save.m_bShowRanking != 0) DrawRankSet(RankSet, image, 292, 108, save.m_nRankKind, -1);
}

void cSceneStageSelect::DrawFrame() { ShowFullScreenImage(m_Images, m_Drawn, false, [this] { DrawImage(); }); }

void cSceneStageSelect::FadeIn() {
  ShowFullScreenImage(m_Images, m_Drawn, true, [this] { DrawImage(); });
  // Until the fade finishes, this state runs again each frame.
  if (MenuFadeIn()) m_nState = kStateList;
}

bool cSceneStageSelect::Decide() {
  const int row = MenuCursor.m_pCur->row;
  const std::string file = ChallengeStageFile(row + 1);
  // A zero return means the file did not load: refusal sound, an error box, and the list stays as
  // it was.
  if (LoadStageThreaded(file, 1, &StageStart) == 0) {
    PlaySE(kSoundRefused);
    ErrorBoxF("ステージファイル %s が読み込めません！", file.c_str());
    return false;
  }
  PlaySE(kSoundDecide);
  cSaveData& save = SaveDataCur;
  // The name comes from the path the loader recorded, not from the file name built above.
  save.SetStageName(StageCur.strLoadPath.c_str());
  save.m_nPart = 1;
  save.m_nStage = row + 1;
  save.SetStartLives(kPlayChallenge);
  save.m_bMultiPart = 1;
  // Init reads these back on the next visit.
  SceneMgr.StageSelRow = row;
  SceneMgr.StageSelTop = m_nTop;
  SceneMgr.NextScene = kScenePlay;
  m_nState = kStateExit;
  return true;
}

void cSceneStageSelect::List() {
  // Counted before the move so MoveList sees the current row count and page, and again after it
  // because the move may change m_nTop.
  CountRows();
  const std::uint16_t directions = MenuDirections();
  MenuCursor.MoveList(&directions, 1, &m_nTop, kTop, kRowHeight, kCursorX, m_nVisible, m_nRows, 1);
  CountRows();
  MenuCursorSound(kCursorAxesBoth);
  // Any direction reloads the stage under the cursor, moved or not.
  if ((directions & 15) != 0) {
    LoadStageData(MenuCursor.m_pCur->row + 1);
    DrawImage();
  }
  if (MenuButton(1)) {
    // A failed decision falls through to draw the frame, so the list stays on screen.
    if (Decide()) return;
  } else if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    SceneMgr.NextScene = kSceneTitle;
    m_nState = kStateExit;
    return;
  } else if (MenuButton(3)) {
    cSaveData& save = SaveDataCur;
    if (ChallengeRankings()) {
      PlaySE(kSoundRankingPanel);
      // Flips the panel between shown and hidden.
      save.m_bShowRanking = save.m_bShowRanking != 0 ? 0 : 1;
      DrawImage();
    } else {
      // With challenge rankings off, the button only forces the panel hidden, silently and without
      // a redraw.
      save.m_bShowRanking = 0;
    }
  } else if (MenuButton(4) && ChallengeRankings()) {
    // The kind cycles only when there are at least two to choose from; the image is redrawn either
    // way.
    if (SystemData.CountFlags(SceneMgr.PlayMode) >= 2) {
      PlaySE(kSoundRankingPanel);
      SaveDataCur.CycleSelection(SceneMgr.PlayMode, 1);
    }
    DrawImage();
  }
  DrawFrame();
  if (MenuDrawing()) {
    DrawCursorCell(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 32, 0);
  }
}

void cSceneStageSelect::Exit() {
  if (!MenuFadeOut()) return;
  LeaveMenuScene(kSceneStageSelect);
  // Set only after the fade-out ends and the scene has been left.
  m_nState = -1;
}
