/*
 * Runs the world map's menu as a state machine. The constructor adds one handler per state in the
 * order of the kState enum, and m_nState takes its values from that enum. Init loads the menu's
 * sheets and picks the enabled rows. FadeIn leads to Menu, and Menu's decide moves on to Save,
 * AutoSave, Back or ToTitle by the chosen entry's index; every path that leaves ends in Exit,
 * which fades out and hands over to SceneMgr.NextScene. The actions share m_nSubState and the
 * cursor stack: an action pushes a cursor level and BackToMenu pops it again.
 */
#include "menus/scene_world_menu.h"

#include <algorithm>

#include "core/close_request.h"
#include "core/scene_manager.h"
#include "core/strings.h"
#include "data/save_data.h"
#include "data/save_slots.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "data/system_sounds.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/frame_blit.h"
#include "gfx/game_fonts.h"
#include "gfx/palette_animation.h"
#include "gfx/surface_records.h"
#include "gfx/surface_table.h"
#include "gfx/text_box.h"
#include "input/menu_cursor.h"
#include "menus/save_slot_list.h"
#include "sound/sound_effects.h"

namespace {

constexpr int kWindowSheet = 45;
constexpr int kSymbols = 50;
constexpr int kAccessory = play_rows::kAccessory;
// The sheets Init loads and the destructor releases; the three entries match the count 3 passed to
// DDLoadSurfaceTable.
constexpr int kSurfaceRows[] = {kWindowSheet, kSymbols, kAccessory};
// At most four enabled entries of SystemData.MapMenu become rows.
constexpr int kMaxRows = 4;
// Entries 0 to 3 (save, auto-save, back, to the title) have the states from kStateSave on.
constexpr int kEntryActions = 4;
// Top-left of the menu window; each row is kRowHeight pixels below the last, and the question
// boxes use the same row height.
constexpr int kMenuX = 264;
constexpr int kMenuY = 192;
constexpr int kRowHeight = 16;

// Must stay in step with the AddState calls in the constructor, and kStateSave to kStateToTitle
// must follow entries 0 to 3, since Menu computes the state as entry + kStateSave.
enum : int { kStateFadeIn, kStateMenu, kStateSave, kStateAutoSave, kStateBack, kStateToTitle, kStateExit };
// Indices of the texts the question and notice boxes start from.
enum : int {
  kTextSaveQuestion = 12,
  kTextAutoSaveQuestion = 14,
  kTextNoSlot = 16,
  kTextTitleQuestion = 17
};

// Draws a cursor cell only while menu drawing is on; sx picks the cell, 64 for the live cursor and
// 80 for the one left on the slot list under an open question.
void Cursor(int x, int y, int sx) {
  if (MenuDrawing()) DrawCursorCell(x, y, 16, sx);
}

// Clears the whole 640 by 480 back buffer, only while menu drawing is on.
void ClearScreen() {
  if (MenuDrawing()) DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 16);
}

// A two-answer question at y: the grid move over its rows and the cursor sound.
int QuestionLeft(int first) { return TextBoxLeft(320, first, 2, 1); }

// The answers form one column of two rows starting at QuestionLeft's x and the given y.
void MoveOverQuestion(int first, int y) {
  const std::uint16_t directions = MenuDirections();
  MenuCursor.Move2D(&directions, QuestionLeft(first), y, 0, kRowHeight, 1, 2);
  MenuCursorSound(kCursorAxisVertical);
}

// The caller draws the cursor on top afterwards.
void DrawQuestion(int first, int y) {
  ClearScreen();
  if (MenuDrawing()) DrawTextBox(QuestionLeft(first), y, first, 2, 1);
}

}  // namespace

// Shows the story's clear total centred at y 260 only when the system data asks for it and the
// total is positive. Returns the line's width, or 0 when nothing is shown; the width is computed
// even while drawing is off.
int DrawStoryTotal() {
  const std::int32_t total = SaveDataCur.m_nClearSum;
  if (SystemData.bMenuShowTotal == 0 || total <= 0) return 0;
  const std::string& label = SystemData.Texts[kTextTotal];
  const CentredLine line = CentredLabelNumber(label, total, 320);
  if (MenuDrawing()) {
    GameFonts[1].DrawFrame(&SDBackBuffer, line.left, 260, line.width, 16);
    GameFonts[1].DrawF(&SDBackBuffer, line.left, 260, "%s%d", label.c_str(), total);
  }
  return line.width;
}

cSceneWorldMenu::cSceneWorldMenu() {
  AddState(&cSceneWorldMenu::FadeIn);
  AddState(&cSceneWorldMenu::Menu);
  AddState(&cSceneWorldMenu::Save);
  AddState(&cSceneWorldMenu::AutoSave);
  AddState(&cSceneWorldMenu::Back);
  AddState(&cSceneWorldMenu::ToTitle);
  AddState(&cSceneWorldMenu::Exit);
}

// Releases the three sheets Init loaded.
cSceneWorldMenu::~cSceneWorldMenu() {
  for (int row : kSurfaceRows) DDReleaseSurface(&SurfaceRecords[row]);
}

void cSceneWorldMenu::Init() {
  RequestMenuMusic(1);
  // A failed load while drawing asks the program to close.
  if (MenuDrawing() && !DDLoadSurfaceTable(SurfaceRecords, kSurfaceRows, 3)) PostCloseRequest();
  // m_Rows holds the MapMenu indices of the enabled entries in order, mapping a cursor row to its
  // entry.
  m_Rows = EnabledRows(SystemData.MapMenu, kMaxRows);
  MenuCursor.Reset();
  // Sub-state 0 makes each action set itself up on its first frame.
  m_nSubState = 0;
}

void cSceneWorldMenu::DrawMenuScreen() {
  ClearScreen();
  if (!MenuDrawing()) return;
  int widest = 0;
  for (int entry : m_Rows) widest = std::max(widest, StrCharCount(SystemData.MapMenu[entry].strName));
  const int rows = static_cast<int>(m_Rows.size());
  // Width is one 16-pixel cell per character of the widest name plus one for the cursor column at
  // kMenuX, as names start at kMenuX + 16; a widest name of 5 characters gives 96 pixels. Height
  // is one row per enabled entry.
  DDBltFrame(&SDBackBuffer, kMenuX, kMenuY, 16 * (widest + 1), kRowHeight * rows, &SurfaceRecords[kWindowSheet], 1,
             240);
  for (int i = 0; i < rows; ++i) {
    GameFonts[1].Draw(&SDBackBuffer, kMenuX + 16, kMenuY + kRowHeight * i, SystemData.MapMenu[m_Rows[i]].strName.c_str(),
                      0);
  }
  DrawStoryTotal();
  AnimatePalette();
}

void cSceneWorldMenu::FadeIn() {
  DrawMenuScreen();
  Cursor(kMenuX, kMenuY, 64);
  // The menu state starts once the fade reports it is done.
  if (MenuFadeIn()) m_nState = kStateMenu;
}

void cSceneWorldMenu::Menu() {
  const std::uint16_t directions = MenuDirections();
  MenuCursor.Move2D(&directions, kMenuX, kMenuY, 0, kRowHeight, 1, static_cast<int>(m_Rows.size()));
  MenuCursorSound(kCursorAxisVertical);
  if (MenuButton(1)) {
    PlaySE(kSoundDecide);
    // The clamp keeps the cursor row inside m_Rows.
    const int row = std::clamp(MenuCursor.m_pCur->row, 0, static_cast<int>(m_Rows.size()) - 1);
    const int entry = m_Rows[static_cast<std::size_t>(row)];
    // A project may list more entries than the menu has actions; such a row is shown and does
    // nothing, as the title's and the options' extra rows do.
    if (entry < kEntryActions) {
      m_nState = entry + kStateSave;
      // The action gets its own cursor level over the menu's, which BackToMenu pops to land on the
      // same row again.
      MenuCursor.Push(0);
    }
    return;
  }
  if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    m_nState = kStateBack;
    return;
  }
  // Drawing happens only when no button acted, so a frame that changes state draws nothing.
  DrawMenuScreen();
  Cursor(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 64);
}

// One frame of a two-answer question at the caller's cursor level: the answer row on decide,
// kCancelled after returning to the menu on cancel, and kAsking while it stays open.
int cSceneWorldMenu::Ask(int first, int y) {
  MoveOverQuestion(first, y);
  if (MenuButton(1)) {
    PlaySE(kSoundDecide);
    return MenuCursor.m_pCur->row;
  }
  if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    BackToMenu();
    return kCancelled;
  }
  DrawQuestion(first, y);
  Cursor(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 64);
  return kAsking;
}

// Pops the action's level so the menu cursor is back on the chosen row, and resets the sub-state
// so the next action sets itself up again.
void cSceneWorldMenu::BackToMenu() {
  MenuCursor.Pop(1);
  m_nSubState = 0;
  m_nState = kStateMenu;
}

void cSceneWorldMenu::Save() {
  if (m_nSubState == 0) {
    *MenuCursor.m_pCur = MenuCursorPos{};
    MenuCursor.m_pCur->row = SaveDataCur.m_nSaveSlot;
    m_nSubState = 1;
    ScanSaveSlots(SaveSlotInfos);
    m_nSlotTop = MenuCursor.m_pCur->row;
  }
  if (m_nSubState == 1) {
    MoveOverSlotList(MenuDirections(), &m_nSlotTop);
    MenuCursorSound(kCursorAxesBoth);
    if (MenuButton(1)) {
      PlaySE(kSoundDecide);
      MenuCursor.Push(0);
      m_nSubState = 2;
      // The pushed Yes/No question starts on row 1, No; row 0 saves.
      MenuCursor.m_pCur->row = 1;
    } else if (MenuButton(2)) {
      PlaySE(kSoundCancel);
      BackToMenu();
    } else {
      ClearScreen();
      DrawSlotListAt(m_nSlotTop);
      Cursor(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 64);
    }
    return;
  }
  MoveOverQuestion(kTextSaveQuestion, 400);
  if (MenuButton(1)) {
    if (MenuCursor.m_pCur->row == 0) {
      PlaySE(kSoundSaved);
      // The slot is the list cursor's row, one level below the question's.
      const int slot = MenuCursor.m_pPrev->row;
      SaveDataCur.m_nSaveSlot = slot;
      SaveDataCur.SaveSlot(slot);
    } else {
      PlaySE(kSoundDecide);
    }
    // Either answer returns to the slot list, not the menu.
    MenuCursor.Pop(1);
    m_nSubState = 1;
    return;
  }
  if (MenuButton(2)) {
    PlaySE(kSoundCancel);
    MenuCursor.Pop(1);
    m_nSubState = 1;
    return;
  }
  ClearScreen();
  DrawSlotListAt(m_nSlotTop);
  if (MenuDrawing()) {
    DrawTextBox(QuestionLeft(kTextSaveQuestion), 400, kTextSaveQuestion, 2, 1);
  }
  // The list's cursor stays drawn with cell 80 under the question's.
  Cursor(MenuCursor.m_pPrev->x, MenuCursor.m_pPrev->y, 80);
  Cursor(MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 64);
}

void cSceneWorldMenu::AutoSave() {
  cSaveData& save = SaveDataCur;
  if (m_nSubState == 0) {
    *MenuCursor.m_pCur = MenuCursorPos{};
    // The question starts on the answer that matches the current switch: row 0 when on, 1 when
    // off.
    MenuCursor.m_pCur->row = save.m_bAutoSave != 0 ? 0 : 1;
    // A slot of -1 means the story has never been saved; sub-state 2 shows that notice.
    m_nSubState = save.m_nSaveSlot == -1 ? 2 : 1;
  }
  if (m_nSubState == 2) {
    // No slot yet: auto-save is refused until the story has been saved once.
    if (MenuButton(1) || MenuButton(2)) {
      PlaySE(MenuButton(1) ? kSoundDecide : kSoundCancel);
      BackToMenu();
      return;
    }
    ClearScreen();
    if (MenuDrawing()) DrawTextBox(TextBoxLeft(320, kTextNoSlot, 1, 0), 232, kTextNoSlot, 1, 0);
    return;
  }
  const int answer = Ask(kTextAutoSaveQuestion, 224);
  // On cancel, Ask has already returned to the menu.
  if (answer == kAsking || answer == kCancelled) return;
  if (answer == 0) {
    // Only together with a save into the known slot, so that a switch that is on has one. The
    // switch goes on before the save, so the slot holds it: written the other way round, the
    // player who quits now finds auto-save off again after Continue.
    save.m_bAutoSave = 1;
    save.SaveSlot(save.m_nSaveSlot);
  } else {
    // Turning it off changes only the story in memory; no slot is written here.
    save.m_bAutoSave = 0;
  }
  BackToMenu();
}

// Leaves for the world map at once, without a question.
void cSceneWorldMenu::Back() {
  m_nSubState = 0;
  SceneMgr.NextScene = kSceneWorldMap;
  m_nState = kStateExit;
}

void cSceneWorldMenu::ToTitle() {
  if (m_nSubState == 0) {
    *MenuCursor.m_pCur = MenuCursorPos{};
    // Starts on row 1, the answer that returns to the menu.
    MenuCursor.m_pCur->row = 1;
    m_nSubState = 1;
  }
  // On kAsking or kCancelled, Ask has already drawn the question or returned to the menu.
  const int answer = Ask(kTextTitleQuestion, 224);
  if (answer == 0) {
    SceneMgr.NextScene = kSceneTitle;
    m_nState = kStateExit;
  } else if (answer == 1) {
    BackToMenu();
  }
}

void cSceneWorldMenu::Exit() {
  if (!MenuFadeOut()) return;
  ClearScreen();
  // The next scene resets the cursor itself.
  SceneMgr.PreviousScene = kSceneWorldMenu;
  SceneMgr.CurrentScene = SceneMgr.NextScene;
  m_nState = -1;
}
