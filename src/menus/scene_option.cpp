/*
 * The options scene draws a full-screen page of the enabled option rows, each with its label and
 * current value. States run fade-in, main, then exit. Main switches between choosing a row and
 * editing it; the edit holds a pointer into OptionData, its range, and the value from before the
 * edit. Palette and volume changes take effect at each step, and cancel restores the old value. On
 * exit the music switch is applied and the options are saved, with a failure only logged.
 */
#include "menus/scene_option.h"

#include <string>

#include "core/close_request.h"
#include "core/game_requests.h"
#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/strings.h"
#include "core/user_files.h"
#include "data/option_data.h"
#include "data/project_paths.h"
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
#include "sound/game_sound_link.h"
#include "sound/sound_effects.h"

namespace {

constexpr int kAccessory = play_rows::kAccessory;
constexpr int kWindowSheet = 45;
constexpr int kMaxRows = 6;
constexpr int kTop = 96;
constexpr int kRowHeight = 16;
constexpr int kLabelX = 64;
constexpr int kValueX = 208;
constexpr int kCursorX = 48;
constexpr int kArrowX = 192;

enum : int { kStateFadeIn, kStateMain, kStateExit };
enum : int { kSubStart, kSubChoose, kSubEdit };
// Kinds are the option menu's entry indices: EnabledRows returns indices, and ValueText and
// ChooseRow read them as kinds. The first four must keep the order of the ranges table in
// ChooseRow.
enum : int { kKindPalette, kKindMusic, kKindVolume, kKindEntryMode, kKindName, kKindBack };

bool Drawing() { return MenuDrawing(); }

// Through the checked list: an entry the project's list lacks is reported and the game ends in
// order.
const std::string& Text(const cVector<cSysNamedEntry>& list, int entry) { return list[entry].strName; }

// The value of a row's kind as the options show it.
std::string ValueText(int kind) {
  switch (kind) {
    case kKindPalette: return std::to_string(OptionData.m_nPalette);
    case kKindMusic: return OptionData.m_bBgm == 1 ? "ON" : "OFF";
    case kKindVolume: return std::to_string(OptionData.m_nSeVolume);
    // The file's mode is one of the four; a project with fewer names is reported.
    case kKindEntryMode: return SystemData.EntryModeNames[OptionData.m_nRankMode];
    case kKindName: return OptionData.m_strFixedName;
    default: return {};
  }
}

// Callers pass 64 at the cursor and at the value's arrow, and 80 at the row being edited.
void BlitAccessory(int x, int y, int sx) {
  if (Drawing()) DrawCursorCell(x, y, 16, sx);
}

}  // namespace

// When ApplyMusicSwitch returns true, CurBgm is reset to 0, so the next RequestMenuMusic with a
// nonzero number is not skipped.
void ApplyBgmOption() {
  if (ApplyMusicSwitch(OptionData.m_bBgm == 1)) SceneMgr.CurBgm = 0;
}

void ApplySoundVolume() {
  // The volume option is used as an index into the volume table, and every slot holding buffers
  // gets that volume.
  const std::int32_t volume = kSoundVolumeTable[static_cast<std::size_t>(OptionData.m_nSeVolume)];
  for (SoundSlot& slot : SoundSlots) {
    if (!slot.buffers.empty()) DS_SetVolume(&slot, 0, volume, false);
  }
}

cSceneOption::cSceneOption() {
  AddState(&cSceneOption::FadeIn);
  AddState(&cSceneOption::Main);
  AddState(&cSceneOption::Exit);
}

cSceneOption::~cSceneOption() {
  DDReleaseSurface(&SurfaceRecords[kAccessory]);
  DDReleaseSurface(&SurfaceRecords[kWindowSheet]);
  DDReleaseSurfaceList(m_Images);
}

void cSceneOption::Init() {
  RequestMenuMusic(3);
  static constexpr int kRows[] = {kAccessory, kWindowSheet};
  // A failed load posts a close request, but Init still runs to its end.
  if (Drawing() && !DDLoadSurfaceTable(SurfaceRecords, kRows, 2)) PostCloseRequest();
  MenuCursor.Reset();
  m_Rows = EnabledRows(SystemData.OptionMenu, kMaxRows);
  // Drawn only when the image exists; without the drawing library m_Images stays empty and
  // DrawImage returns at once.
  if (CreateMenuImage(m_Images, m_ImageDefs, 640, 480, 0) != nullptr) DrawImage();
  m_nSubState = kSubStart;
}

void cSceneOption::DrawImage() {
  if (m_Images.empty()) return;
  DDSURFACEDATA* image = &m_Images.back();
  // Marks the start of drawing so that MenuImageStale can tell whether the surfaces were restored
  // since.
  m_Drawn.Begin(image);
  DrawMenuPage(image, Text(SystemData.TitleMenu, kTitleOptions));
  for (std::size_t r = 0; r < m_Rows.size(); ++r) {
    // Row r sits at y = 96 + 16r, so the third row (r 2) is drawn at 128.
    const int y = kTop + kRowHeight * static_cast<int>(r);
    GameFonts[1].Draw(image, kLabelX, y, Text(SystemData.OptionMenu, m_Rows[r]).c_str(), 0);
    GameFonts[1].Draw(image, kValueX, y, ValueText(m_Rows[r]).c_str(), 0);
  }
}

void cSceneOption::DrawFrame() { ShowFullScreenImage(m_Images, m_Drawn, false, [this] { DrawImage(); }); }

void cSceneOption::FadeIn() {
  ShowFullScreenImage(m_Images, m_Drawn, true, [this] { DrawImage(); });
  // fadingIn is true here, so at 8 bits the image is redrawn on every fade frame until the fade
  // reports done.
  if (MenuFadeIn()) m_nState = kStateMain;
}

void cSceneOption::Main() {
  // Each time main is entered from start, the cursor goes back to the first row.
  if (m_nSubState == kSubStart) {
    *MenuCursor.m_pCur = MenuCursorPos{};
    m_nSubState = kSubChoose;
  }
  if (m_nSubState == kSubChoose) {
    ChooseRow();
  } else if (m_nSubState == kSubEdit) {
    EditValue();
  }
}

void cSceneOption::ChooseRow() {
  const std::uint16_t directions = MenuDirections();
  MenuCursor.Move2D(&directions, kCursorX, kTop, 0, kRowHeight, 1, static_cast<int>(m_Rows.size()));
  MenuCursorSound(kCursorAxisVertical);
  if (MenuButton(1)) {
    PlaySE(kSoundDecide);
    const int row = MenuCursor.m_pCur->row;
    // A cursor row outside the list falls back to kind 0, the palette.
    m_nKind = row >= 0 && row < static_cast<int>(m_Rows.size()) ? m_Rows[static_cast<std::size_t>(row)] : 0;
    struct Range {
      std::int32_t* value;
      std::int32_t min, max;
    };
    // Indexed by kind, so palette, music, volume and entry mode must stay kinds 0 to 3.
    const Range ranges[] = {{&OptionData.m_nPalette, kPaletteRange.min, kPaletteRange.max},
                            {&OptionData.m_bBgm, kMusicRange.min, kMusicRange.max},
                            {&OptionData.m_nSeVolume, kVolumeRange.min, kVolumeRange.max},
                            {&OptionData.m_nRankMode, kRankModeKeyTyped, kRankModeLeaveFixed}};
    // The page is redrawn after the request so that the name row shows the fixed name as it now
    // stands.
    if (m_nKind == kKindName) {
      // The dialog edits the fixed name while the title's choice is the options.
      RequestNameDialog();
      DrawImage();
      DrawFrame();
      BlitAccessory(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 64);
    } else if (m_nKind == kKindBack) {
      SceneMgr.NextScene = kSceneTitle;
      m_nSubState = kSubStart;
      m_nState = kStateExit;
    } else if (m_nKind >= kKindPalette && m_nKind <= kKindEntryMode) {
      const Range& range = ranges[m_nKind];
      m_pValue = range.value;
      m_nMin = range.min;
      m_nMax = range.max;
      m_nBefore = *m_pValue;
      MenuCursor.Push(0);
      m_nSubState = kSubEdit;
    }
    return;
  }
  if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    SceneMgr.NextScene = kSceneTitle;
    m_nSubState = kSubStart;
    m_nState = kStateExit;
    return;
  }
  DrawFrame();
  BlitAccessory(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 64);
}

void cSceneOption::Step(int by) {
  *m_pValue += by;
  if (*m_pValue < m_nMin) {
    *m_pValue = m_nMax;
  } else if (*m_pValue > m_nMax) {
    *m_pValue = m_nMin;
  }
  // Applied and redrawn on every step, so a palette or volume change shows before it is confirmed.
  ApplyEdited();
  DrawImage();
}

void cSceneOption::ApplyEdited() {
  if (m_nKind == kKindPalette) LoadHbtPalette(OptionData.m_nPalette);
  if (m_nKind == kKindVolume) ApplySoundVolume();
}

void cSceneOption::EditValue() {
  const std::uint16_t directions = MenuDirections();
  // Bit 4 steps up and bit 8 steps down. If both are held in one frame, the value steps up then
  // down, ending where it was, wrap included.
  if ((directions & 4) != 0) Step(1);
  if ((directions & 8) != 0) Step(-1);
  MenuCursorSound(kCursorAxisVertical);
  if (MenuButton(1)) {
    PlaySE(kSoundDecide);
    MenuCursor.Pop(1);
    m_nSubState = kSubChoose;
    return;
  }
  // Cancel puts back the value from before the edit and applies it again, undoing any palette or
  // volume change already applied.
  if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    *m_pValue = m_nBefore;
    ApplyEdited();
    MenuCursor.Pop(1);
    m_nSubState = kSubChoose;
    DrawImage();
    return;
  }
  DrawFrame();
  if (MenuCursor.m_pPrev != nullptr) {
    BlitAccessory(MenuCursor.m_pPrev->x, MenuCursor.m_pPrev->y, 80);
    BlitAccessory(kArrowX, MenuCursor.m_pPrev->y, 64);
  }
}

void cSceneOption::Exit() {
  // Returns every frame until the fade ends, so the music switch, the save and the scene change
  // happen only once.
  if (!MenuFadeOut()) return;
  ApplyBgmOption();
  // Said in the log only: the options stay in force for this run either way.
  if (SaveUserRecord(OptionData, ProjectPaths[kPathOptions]) == 0) {
    Log("%s の保存に失敗！", ProjectPaths[kPathOptions]);
  }
  LeaveMenuScene(kSceneOption);
  m_nState = -1;
}
