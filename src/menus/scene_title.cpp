/*
 * The title scene, run as four states: fade-in, menu, continue and exit. Init loads the title
 * surfaces, takes the enabled title entries (limit 7), puts the cursor on the entry chosen last,
 * and sizes and draws the menu image once, either as strips of the mode sheet or as a framed text
 * window. Menu moves the cursor; button 1 stores the chosen entry in SceneMgr.TitleChoice and
 * hands it to Decide. Decide sets the play mode and then either picks the next scene and exits, or
 * enters the continue state. Continue shows the story save slots on a cursor level of its own,
 * pushed by Decide and popped on cancel. Run steps a sound script by the scene's frame count
 * before each frame.
 */
#include "menus/scene_title.h"

#include <algorithm>

#include "core/close_request.h"
#include "core/game_requests.h"
#include "core/scene_manager.h"
#include "core/strings.h"
#include "data/save_data.h"
#include "data/save_slots.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "data/system_sounds.h"
#include "data/world_map.h"
#include "gfx/core_blit.h"
#include "gfx/dd_surface.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/frame_blit.h"
#include "gfx/game_fonts.h"
#include "gfx/palette_animation.h"
#include "gfx/surface_records.h"
#include "gfx/text_box.h"
#include "gfx/surface_table.h"
#include "input/menu_cursor.h"
#include "menus/replay_dialog.h"
#include "menus/save_slot_list.h"
#include "sound/sound_effects.h"
#include "sound/sound_script.h"

namespace {

constexpr int kTitlePicture = 47;
constexpr int kModeSheet = 48;
constexpr int kWindowSheet = 45;

constexpr int kMaxRows = 7;
constexpr int kRowHeight = 32;

// Positions in the constructor's AddState order.
enum : int { kStateFadeIn, kStateMenu, kStateContinue, kStateExit };

bool Drawing() { return MenuDrawing(); }

// Through the checked list: an entry the project's menu lacks is reported.
std::string Label(int entry) { return SystemData.TitleMenu[entry].strName; }

}  // namespace

// The ranking switch is copied here, so later scenes such as stage select read
// SceneMgr.RankingEnabled instead of the settings.
void EnterMode(int mode) {
  SceneMgr.PlayMode = mode;
  SceneMgr.RankingEnabled = SystemData.ModeRanking[mode].bRanking;
}

TitleMenuLayout TitleMenuGeometry(bool imageMenu, int sheetWidth, const std::vector<std::string>& labels) {
  TitleMenuLayout layout;
  // One 32-dot row per label plus 2 dots; five labels give 162.
  layout.height = static_cast<int>(labels.size()) * kRowHeight + 2;
  // The strips are drawn at x 32 inside the image. A 256-dot sheet gives x 160 and width 288,
  // putting the strips from 192 to 448 on screen.
  if (imageMenu) {
    // Centres the strips on x = 320.
    layout.x = 288 - sheetWidth / 2;
    layout.width = sheetWidth + 32;
  } else {
    int widest = 0;
    for (const std::string& label : labels) widest = std::max(widest, StrCharCount(label));
    // 32 dots a character plus 34; a widest label of 4 characters gives 162. x keeps the layout's
    // default.
    layout.width = 32 * widest + 34;
  }
  return layout;
}

cSceneTitle::cSceneTitle() {
  AddState(&cSceneTitle::FadeIn);
  AddState(&cSceneTitle::Menu);
  AddState(&cSceneTitle::Continue);
  AddState(&cSceneTitle::Exit);
}

cSceneTitle::~cSceneTitle() {
  for (int row : surface_rows::kTitle) DDReleaseSurface(&SurfaceRecords[row]);
  DDReleaseSurfaceList(m_Images);
}

void cSceneTitle::Run() {
  // The post-increment hands the script 0 on the first frame; the counter is 64-bit.
  RunSoundScript(m_nFrames++);
  cMenuScene::Run();
}

void cSceneTitle::Init() {
  RequestMenuMusic(0);
  if (Drawing() &&
      !DDLoadSurfaceTable(SurfaceRecords, surface_rows::kTitle.data(), static_cast<int>(surface_rows::kTitle.size()))) {
    PostCloseRequest();
  }
  MenuCursor.Reset();
  m_Rows = EnabledRows(SystemData.TitleMenu, kMaxRows);
  // The cursor on the entry chosen last; when it is not shown, on that row number, which the
  // first move wraps.
  MenuCursor.m_pCur->row = SceneMgr.TitleChoice;
  const auto chosen = std::find(m_Rows.begin(), m_Rows.end(), SceneMgr.TitleChoice);
  if (chosen != m_Rows.end()) MenuCursor.m_pCur->row = static_cast<std::int32_t>(chosen - m_Rows.begin());
  std::vector<std::string> labels;
  for (int entry : m_Rows) labels.push_back(Label(entry));
  const bool imageMenu = SystemData.bTitleMenuBitmap != 0;
  // Read after the table load, so the width is that of the loaded sheet.
  m_Layout = TitleMenuGeometry(imageMenu, SurfaceRecords[kModeSheet].nWidth, labels);
  // The image is drawn only when it could be created.
  if (CreateMenuImage(m_Images, m_ImageDefs, m_Layout.width, m_Layout.height, 1) != nullptr) DrawMenuImage();
  m_nSubState = 0;
}

void cSceneTitle::DrawMenuImage() {
  if (m_Images.empty()) return;
  DDSURFACEDATA* image = &m_Images.back();
  DDSURFACEDATA* sheet = &SurfaceRecords[kModeSheet];
  m_Drawn.Begin(image);
  if (SystemData.bTitleMenuBitmap != 0) {
    // Cleared before the strips go down, because the finished image is blitted keyed.
    DDFillRect(image, 0, 0, m_Layout.width, m_Layout.height, 0);
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
      // Each strip is cut from the sheet at its entry number times 32, not its row, so the sheet
      // holds one strip per entry.
      DDBlt(image, 32, kRowHeight * static_cast<int>(i), sheet->nWidth, kRowHeight, sheet, 0, kRowHeight * m_Rows[i],
            DDBLT_OPAQUE);
    }
  } else {
    // The window frame is inset by one dot on each side, within the 2 extra dots of height and of
    // the text-menu width.
    DDBltFrame(image, 1, 1, m_Layout.width - 2, m_Layout.height - 2, &SurfaceRecords[kWindowSheet], 1, 240);
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
      GameFonts[2].Draw(image, 32, kRowHeight * static_cast<int>(i), Label(m_Rows[i]).c_str(), 0);
    }
  }
}

void cSceneTitle::DrawFrame(bool fadingIn) {
  if (!Drawing()) return;
  DDBlt(&SDBackBuffer, 0, 0, 640, 480, &SurfaceRecords[kTitlePicture], 0, 0, DDBLT_OPAQUE);
  if (!m_Images.empty()) {
    // The menu image is rebuilt first when MenuImageStale says so, then laid keyed over the title
    // picture.
    if (MenuImageStale(m_Images, m_Drawn, fadingIn)) DrawMenuImage();
    DDBlt(&SDBackBuffer, m_Layout.x, m_Layout.y, m_Layout.width, m_Layout.height, &m_Images.back(), 0, 0, DDBLT_KEYED);
  }
  AnimatePalette();
}

void cSceneTitle::FadeIn() {
  DrawFrame(true);
  if (MenuFadeIn()) m_nState = kStateMenu;
}

void cSceneTitle::Menu() {
  const std::uint16_t directions = MenuDirections();
  MenuCursor.Move2D(&directions, m_Layout.x, m_Layout.y, 0, kRowHeight, 1, static_cast<int>(m_Rows.size()));
  MenuCursorSound(kCursorAxisVertical);
  if (MenuButton(1)) {
    PlaySE(kSoundDecide);
    // Clamped because Init may leave the row at a raw entry number outside the shown rows. With
    // five rows, row 6 becomes 4.
    const int row = std::clamp(MenuCursor.m_pCur->row, 0, static_cast<int>(m_Rows.size()) - 1);
    SceneMgr.TitleChoice = m_Rows[static_cast<std::size_t>(row)];
    Decide(SceneMgr.TitleChoice);
    // Skips drawing for this frame, since Decide may have changed the state.
    return;
  }
  DrawFrame(false);
  if (Drawing()) {
    DrawCursorCell(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 32, 0);
  }
}

void cSceneTitle::Decide(int entry) {
  switch (entry) {
    case kTitleNewGame:
      EnterMode(kPlayStory);
      NewGameReset();
      SceneMgr.NextScene = kSceneWorldMap;
      m_nState = kStateExit;
      break;
    case kTitleContinue:
      EnterMode(kPlayStory);
      // Gives the slot list its own cursor level; Continue pops it on cancel.
      MenuCursor.Push(0);
      m_nState = kStateContinue;
      m_nSubState = 0;
      break;
    case kTitleChallenge:
      EnterMode(kPlayChallenge);
      // A challenge file that does not read starts the challenges afresh.
      if (SaveDataCur.LoadChallenge() == 0) {
        SaveDataCur.Reset();
        // One zeroed record per challenge stage; the stage list clamps its rows to this size.
        SaveDataCur.m_Challenge.assign(static_cast<std::size_t>(SystemData.ChallengeStageCount()), cData2Int{});
      }
      SceneMgr.NextScene = kSceneStageSelect;
      m_nState = kStateExit;
      break;
    case kTitleFree:
      EnterMode(kPlayFree);
      // A cancelled dialog leaves the title in the menu state.
      if (RequestFileDialog(kRequestOpenStage) != 0) {
        SceneMgr.NextScene = kScenePlay;
        m_nState = kStateExit;
      }
      break;
    case kTitleReplay:
      EnterMode(kPlayReplay);
      if (RequestReplayLoad()) {
        SceneMgr.NextScene = kScenePlay;
        m_nState = kStateExit;
      }
      break;
    case kTitleOptions:
      // No EnterMode here, so the play mode stays as it was.
      SceneMgr.NextScene = kSceneOption;
      m_nState = kStateExit;
      break;
    // The state is unchanged; the close request ends the program.
    case kTitleEntryEnd: PostCloseRequest(); break;
    default: break;
  }
}

void cSceneTitle::Continue() {
  // Sub-state 0, set by Decide and by cancel, resets the cursor and rescans the slots once per
  // visit.
  if (m_nSubState == 0) {
    *MenuCursor.m_pCur = MenuCursorPos{};
    m_nSlotTop = 0;
    m_nSubState = 1;
    ScanSaveSlots(SaveSlotInfos);
  }
  // Moves the cursor over the slot list and updates the page top in m_nSlotTop.
  MoveOverSlotList(MenuDirections(), &m_nSlotTop);
  MenuCursorSound(kCursorAxesBoth);
  if (MenuButton(1)) {
    const int slot = MenuCursor.m_pCur->row;
    // A slot that does not read is refused as an empty one is.
    if (SaveSlotInfos[slot].m_bUsed != 0 && SaveDataCur.LoadSlot(slot) != 0) {
      PlaySE(kSoundDecide);
      SceneMgr.NextScene = kSceneWorldMap;
      m_nState = kStateExit;
    } else {
      PlaySE(kSoundRefused);
    }
    return;
  }
  if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    // Returns to the title menu's own cursor level.
    MenuCursor.Pop(1);
    m_nState = kStateMenu;
    m_nSubState = 0;
    return;
  }
  // The slot list is drawn over the bare title picture, without the menu image.
  if (!Drawing()) return;
  DDBlt(&SDBackBuffer, 0, 0, 640, 480, &SurfaceRecords[kTitlePicture], 0, 0, DDBLT_OPAQUE);
  AnimatePalette();
  DrawSlotListAt(m_nSlotTop);
  DrawCursorCell(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 16, 64);
}

void cSceneTitle::Exit() {
  if (!MenuFadeOut()) return;
  LeaveMenuScene(kSceneTitle);
  m_nState = -1;
}

void NewGameReset() {
  cSaveData& save = SaveDataCur;
  // Reset first; the fields set afterwards would otherwise be overwritten by it.
  save.Reset();
  save.m_nMapX = WorldMap.nStartX;
  save.m_nMapY = WorldMap.nStartY;
  // A give-up before the first step goes back to the start.
  save.m_nMapPrevX = WorldMap.nStartX;
  save.m_nMapPrevY = WorldMap.nStartY;
  save.m_nLap = 0;
  save.SetStartLives(kPlayStory);
}
