// The retry menu a story player gets after a lost life, seen in the real program's frames in
// Direct3D and in 8-bit DirectDraw: a copy of the sample game whose Meadow runs out of time two
// seconds into play, entered from New Game and the map. The box is centred on x 320 over its two
// texts and the cursor's cell, its top at y 272; the cursor is the accessory sheet's 16 x 16
// sprite at (64, 0), on the row chosen. Its second row, giving up, leads back to the map, onto
// the cell the hero came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/strings.h"
#include "data/command_tables.h"
#include "data/stage_data.h"
#include "data/project_paths.h"
#include "data/stage_loader.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "flow/triggers.h"
#include "lone_hero_stage.h"
#include "make_sample_game/sample_flows.h"
#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "screen_modes.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;
using testsupport::ReadFileBytes;

constexpr int kBoxTop = 272;
constexpr int kRetryText = 22;  // the first of the menu's two texts

// Meadow with a time limit of two seconds; the texts' widest, in characters, as the program
// will read them.
int PrepareGame(const fs::path& game) {
  int widest = -1;
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    StageCur.bTimeLimit = 1;
    StageCur.nTimeLimit = 2;
    if (StageCur.Save("data\\stg4\\Meadow.stg4_000") != 1) return;
    widest = std::max(StrCharCount(SystemData.Texts[kRetryText]), StrCharCount(SystemData.Texts[kRetryText + 1]));
  }));
  return widest;
}

// New Game, the road to Meadow, Yes on its question; the time runs out and the hero falls; the
// menu is taken on its first row, then on its second, and the second is chosen: back to the map.
std::string Script(const fs::path& folder) {
  std::ostringstream s;
  e2e::NewGameToMeadow(s);
  s << "wait 10\npress Up\nwait 4\npress Z\nwait 4\nwait 900\n";
  s << "shot " << (folder / "row0.png").string() << "\nwait 2\npress Down\nwait 4\n";
  s << "shot " << (folder / "row1.png").string() << "\nwait 2\npress Z\nwait 120\n";
  s << "shot " << (folder / "map.png").string() << "\nwait 2\npress Escape\nwait 100000\n";
  return s.str();
}

// A little-endian integer of a story slot file: the record version, the field count, then the
// fields in their file order.
std::int32_t SlotField(const std::string& bytes, int field) {
  const std::size_t at = 8 + 4 * static_cast<std::size_t>(field);
  if (bytes.size() < at + 4) return -1;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(value);
}

// The cursor of the menus and of the map's question.
constexpr Cell kCursor{64, 0, 16, 16};

class RetryRunTest : public ProgramRunTest {
 protected:
  // The game played unpaced in the screen mode and with the keys given; it must end in order.
  void Play(const char* ini, const std::string& keys) {
    game_.Write("System.ini", std::string(ini) + "ShowFps=0\nExit\n");
    game_.Write("keys.txt", keys);
    platform::ChildProcess program;
    Start(program, game_,
          {{"KESTREL_UNPACED", "1"}, {"KESTREL_SEED", "5"}, {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()}});
    ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  }
  // Slot 1 was saved from the map's menu with the hero on (x, y), no step back pending.
  void ExpectSavedOn(int x, int y) {
    const std::string saved = ReadFileBytes(game_.path() / "user_data" / "story" / "Story01.dat");
    ASSERT_FALSE(saved.empty()) << "the map's menu was never reached\n" << ReportLog(game_);
    constexpr int kMapX = 1, kMapY = 2, kStepBack = 20;
    EXPECT_EQ(SlotField(saved, kMapX), x);
    EXPECT_EQ(SlotField(saved, kMapY), y);
    EXPECT_EQ(SlotField(saved, kStepBack), 0);
  }
};

class RetryMenuRunTest : public RetryRunTest, public testing::WithParamInterface<ScreenMode> {};

TEST_P(RetryMenuRunTest, TheRetryMenuIsCentredOverItsTextsWithTheCursorOnTheRowChosen) {
  const int widest = PrepareGame(game_.path());
  ASSERT_GT(widest, 0);
  ASSERT_NO_FATAL_FAILURE(Play(GetParam().ini, Script(game_.path())));
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");

  // The box's left edge: centred on 320 over the widest text and the cursor's cell.
  const int width = (widest + 1) * 16;
  const int left = 320 - width / 2;
  const platform::Frame row0 = Shot(game_.path(), "row0"), row1 = Shot(game_.path(), "row1");
  EXPECT_EQ(FoundAll(row0, accessory, kCursor), (std::vector<Place>{{left, kBoxTop}}));
  EXPECT_EQ(FoundAll(row1, accessory, kCursor), (std::vector<Place>{{left, kBoxTop + 16}}));

  // Between the two frames only the cursor moved: the texts and the frozen field stay.
  EXPECT_EQ(Differing(row0, row1, 0, 0, 640, 480),
            Differing(row0, row1, left, kBoxTop, left + 16, kBoxTop + 32));
  EXPECT_GT(Differing(row0, row1, left, kBoxTop, left + 16, kBoxTop + 32), 20);

  // The texts are ink right of the cursor's column inside the box's width, on both rows; the
  // box's own ground shows in the cell the cursor left.
  const std::uint32_t ground = row1.At(left + 8, kBoxTop + 8) & 0xFFFFFF;
  const auto inked = [&](int top) {
    int count = 0;
    for (int y = top; y < top + 16; ++y)
      for (int x = left + 16; x < left + width; ++x) count += (row1.At(x, y) & 0xFFFFFF) != ground;
    return count;
  };
  EXPECT_GT(inked(kBoxTop), 40) << "text 22";
  EXPECT_GT(inked(kBoxTop + 16), 40) << "text 23";

  // The second row goes back to the map: no menu is left.
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "map"), accessory, kCursor).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, RetryMenuRunTest, testing::Values(kDirect3DWindow, kDirectDraw8), ScreenModeName);

// The map's menu: save into slot 1, Yes, out of the list, back to the map.
void SaveInSlotOneAndBack(std::ostringstream& s) {
  s << "press X\nwait 60\n";
  for (const char* key : {"Z", "Z", "Up", "Z", "X"}) s << "press " << key << "\nwait 4\n";
  s << "wait 10\npress X\nwait 90\n";
}

// Story slot 1 with the hero on Meadow, uncleared, having walked there from the road below it;
// Meadow's cell, or (-1, -1) when it could not be written.
std::pair<int, int> WriteSlotOnMeadow(const fs::path& game) {
  std::pair<int, int> meadow{-1, -1};
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    for (const cMapPoint& point : WorldMap.Points) {
      if (point.strPointName != "Meadow") continue;
      cSaveData slot;
      slot.m_nMapX = point.nX;
      slot.m_nMapY = point.nY;
      slot.m_nMapPrevX = point.nX;
      slot.m_nMapPrevY = point.nY + 1;
      slot.m_nLives = 3;
      if (slot.SaveSlot(0) != 0) meadow = {point.nX, point.nY};
    }
  }));
  return meadow;
}

// Continue onto Meadow: the map starts the stage by itself, without its question, and the hero's
// cell becomes the one a give-up brings it back to, whatever cell it last stepped from (a clear
// that moves the hero or starts a new lap leaves that far behind, and it may be a wall by then).
// Given up in the retry menu, the hero stands on Meadow, held: no question opens by itself,
// button 1 asks, No leaves the hero there, and the map's menu saves it there.
TEST_F(RetryRunTest, GivenUpAfterAStageThatOpenedByItselfTheHeroStaysOnItAndItsQuestionWaits) {
  ASSERT_GT(PrepareGame(game_.path()), 0);
  const auto [meadowX, meadowY] = WriteSlotOnMeadow(game_.path());
  ASSERT_GE(meadowX, 0);
  const auto shot = [&](const char* name) { return (game_.path() / (std::string(name) + ".png")).string(); };
  std::ostringstream s;
  s << "wait 60\npress Down\nwait 4\npress Z\nwait 10\npress Z\nwait 1100\n";  // Continue, slot 1
  s << "press Down\nwait 4\npress Z\nwait 120\n";                                  // give up
  s << "shot " << shot("map") << "\nwait 2\npress Z\nwait 10\n";
  s << "shot " << shot("asked") << "\nwait 2\npress X\nwait 10\n";
  s << "shot " << shot("back") << "\nwait 2\n";
  SaveInSlotOneAndBack(s);
  s << "press Escape\nwait 100000\n";
  ASSERT_NO_FATAL_FAILURE(Play(kDirect3DWindow.ini, s.str()));
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "map"), accessory, kCursor).empty()) << "a question after the give-up";
  EXPECT_FALSE(FoundAll(Shot(game_.path(), "asked"), accessory, kCursor).empty()) << "no question on button 1";
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "back"), accessory, kCursor).empty()) << "a question after No";
  ExpectSavedOn(meadowX, meadowY);
}

// The copy's New Game starts on Meadow itself; with `beside`, a second stage that opens by
// itself (a clear flag of its own, never cleared here) stands on the grass right of it. Meadow's
// cell, or (-1, -1) when the map could not be written.
std::pair<int, int> StartOnMeadow(const fs::path& game, bool beside) {
  std::pair<int, int> meadow{-1, -1};
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    for (const cMapPoint& point : WorldMap.Points) {
      if (point.strPointName != "Meadow") continue;
      WorldMap.nStartX = point.nX;
      WorldMap.nStartY = point.nY;
      if (beside) {
        cMapPoint other = point;
        other.nX = point.nX + 1;
        other.strPointName = "Beside";
        other.Events[0].nStage = 9;
        other.Events[0].bFreeStand = 0;
        WorldMap.Points.push_back(other);  // `point` is not read after this
      }
      if (WorldMap.Save(ProjectPaths[kPathWorldMap]) == 1) meadow = {WorldMap.nStartX, WorldMap.nStartY};
      return;
    }
  }));
  return meadow;
}

// New Game: Meadow starts at once and runs out of time; the retry menu's second row gives up.
void NewGameOnMeadowGivenUp(std::ostringstream& s) {
  s << "wait 60\npress Z\nwait 1100\n";
  s << "press Down\nwait 4\npress Z\nwait 120\n";
}

// A copy whose New Game starts on Meadow itself: the map starts the stage by itself, and the
// hero's previous cell is that start. Given up in the retry menu, the hero is back on Meadow,
// whose question does not open by itself, neither then nor after a visit to the map's menu,
// where button 2 leads and the game is saved; stepping off Meadow and back on asks again. Were
// the question to open by itself on the cell it came from, it would open at once and after every
// No: the stage or nothing, and the menu out of reach.
TEST_F(RetryRunTest, GivenUpOnAStageANewGameStartedOnItsQuestionWaitsUntilTheHeroStepsOff) {
  ASSERT_GT(PrepareGame(game_.path()), 0);
  const auto [meadowX, meadowY] = StartOnMeadow(game_.path(), false);
  ASSERT_GE(meadowX, 0);
  const auto shot = [&](const char* name) { return (game_.path() / (std::string(name) + ".png")).string(); };
  std::ostringstream s;
  NewGameOnMeadowGivenUp(s);
  s << "shot " << shot("map") << "\nwait 2\n";
  SaveInSlotOneAndBack(s);
  s << "shot " << shot("back") << "\nwait 2\n";
  s << "press Down\nwait 4\npress Up\nwait 20\n";
  s << "shot " << shot("asked") << "\nwait 2\npress Escape\nwait 100000\n";
  ASSERT_NO_FATAL_FAILURE(Play(kDirect3DWindow.ini, s.str()));
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "map"), accessory, kCursor).empty()) << "a question after the give-up";
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "back"), accessory, kCursor).empty()) << "a question back from the menu";
  EXPECT_FALSE(FoundAll(Shot(game_.path(), "asked"), accessory, kCursor).empty()) << "no question on coming back";
  ExpectSavedOn(meadowX, meadowY);
}

// The same start, with a second stage that opens by itself on the grass right of Meadow. Given
// up, the hero is back on Meadow, held; a step right opens the other stage's question by itself,
// and No puts the hero back on Meadow, which the game, not the player's step, put it on: Meadow
// is held again, so no question opens, and button 2 opens the map's menu, where the game is
// saved with the hero on Meadow. Were Meadow's question to open after that No, it would open
// again after every No, and button 2 would only ever answer it.
TEST_F(RetryRunTest, NoOnAStageBesideTheHeldOneLeavesTheHeroThereWithTheMenuInReach) {
  ASSERT_GT(PrepareGame(game_.path()), 0);
  const auto [meadowX, meadowY] = StartOnMeadow(game_.path(), true);
  ASSERT_GE(meadowX, 0);
  const auto shot = [&](const char* name) { return (game_.path() / (std::string(name) + ".png")).string(); };
  std::ostringstream s;
  NewGameOnMeadowGivenUp(s);
  s << "press Right\nwait 10\n";                 // onto the other stage: its question
  s << "shot " << shot("asked") << "\nwait 2\n";
  s << "press Z\nwait 10\n";                     // No
  s << "shot " << shot("back") << "\nwait 2\n";
  SaveInSlotOneAndBack(s);
  s << "press Escape\nwait 100000\n";
  ASSERT_NO_FATAL_FAILURE(Play(kDirect3DWindow.ini, s.str()));
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  EXPECT_FALSE(FoundAll(Shot(game_.path(), "asked"), accessory, kCursor).empty()) << "no question beside Meadow";
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "back"), accessory, kCursor).empty()) << "a question after No";
  ExpectSavedOn(meadowX, meadowY);
}

// A copy whose Meadow is cleared half a second into play by its hero's stage-clear command,
// which puts the hero on Dusk's cell of the map, and whose Dusk runs out of time two seconds into
// play. Dusk's cell, or (-1, -1) when the copy could not be written.
std::pair<int, int> MeadowClearsOntoDusk(const fs::path& game) {
  std::pair<int, int> dusk{-1, -1};
  EXPECT_TRUE(e2e::WithProgramStarted(game, [&] {
    const cMapPoint* point = nullptr;
    for (const cMapPoint& p : WorldMap.Points) {
      if (p.strPointName == "Dusk") point = &p;
    }
    if (point == nullptr || LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    cEdCommand clear;
    clear.nSet = kCharaCommandSet;
    clear.nKind = kCmdStageClear;
    clear.params = {3, 0, 1, point->nX, point->nY, 0, 0, 0, 0};  // the world's clear, the map cell set
    cEdFlow flow;
    flow.nTrigger = kTriggerAlways;
    flow.commands = {sample::flows::Wait(5), clear, sample::flows::Wait(9999)};
    if (!e2e::LeaveHeroAlone(flow) || StageCur.Save("data\\stg4\\Meadow.stg4_000") != 1) return;
    if (LoadStageThreaded("data\\stg4\\Dusk.stg4_000", 0, &StageStart) != 1) return;
    StageCur.bTimeLimit = 1;
    StageCur.nTimeLimit = 2;
    if (StageCur.Save("data\\stg4\\Dusk.stg4_000") == 1) dusk = {point->nX, point->nY};
  }));
  return dusk;
}

// New Game, the road to Meadow and Yes; Meadow's clear puts the hero on Dusk, far from the cell
// it stepped onto Meadow from, and Dusk, cleared by no one yet, starts by itself. Given up there
// in the retry menu, the hero stands on Dusk, held: no question opens, and the map's menu saves
// the game with the hero on Dusk. The cell stepped from before Meadow is no cell to come back to
// from a stage the hero never walked onto.
TEST_F(RetryRunTest, GivenUpOnAStageAClearMovedTheHeroOntoTheHeroStaysOnIt) {
  const auto [duskX, duskY] = MeadowClearsOntoDusk(game_.path());
  ASSERT_GE(duskX, 0);
  std::ostringstream s;
  e2e::NewGameToMeadow(s);
  s << "wait 10\npress Up\nwait 4\npress Z\nwait 300\npress Z\n";  // Yes; the clear display left
  s << "wait 1100\npress Down\nwait 4\npress Z\nwait 120\n";         // Dusk runs out of time; give up
  s << "shot " << (game_.path() / "map.png").string() << "\nwait 2\n";
  SaveInSlotOneAndBack(s);
  s << "press Escape\nwait 100000\n";
  ASSERT_NO_FATAL_FAILURE(Play(kDirect3DWindow.ini, s.str()));
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  EXPECT_TRUE(FoundAll(Shot(game_.path(), "map"), accessory, kCursor).empty()) << "a question after the give-up";
  ExpectSavedOn(duskX, duskY);
}

}  // namespace
