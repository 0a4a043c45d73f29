// The world map's view with a drawing library: drawn into its surface only when the hero's step
// moves it, not on a frame without a step nor on a step a wall refuses. Slot files from
// elsewhere (a ranking kind out of range, a surplus field) start the map and the stage select
// without asking the program to close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/record_file.h"
#include "core/record_version.h"
#include "core/scene_manager.h"
#include "data/save_data.h"
#include "data/save_slots.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_lock.h"
#include "gfx/surface_records.h"
#include "input/menu_cursor.h"
#include "menus/scene_stage_select.h"
#include "menus/scene_world_map.h"
#include "support/byte_builder.h"
#include "small_world_map.h"

namespace {

class WorldMapViewTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(gfxtest::Mode{"DD32", 0, 32, 1}));
    ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[67], 640, 480, 0, 0, 0, 0, 0));
    savedMap_ = WorldMap;
    savedSystem_ = SystemData;
    savedPrevious_ = SceneMgr.PreviousScene;
    CurrentVersion = kRecordVersion;
    SystemData.MenuMusic.assign(4, 0);
    menutest::UseSmallWorldMap(5, 3);
    SaveDataCur.Reset();
    SaveDataCur.m_nMapX = 4;
    SaveDataCur.m_nMapY = 3;
  }
  void TearDown() override {
    DDTableDefs = savedDefs_;
    DDTableCount = savedRows_;
    DDReleaseSurface(&SurfaceRecords[67]);
    WorldMap = savedMap_;
    SystemData = savedSystem_;
    SceneMgr.PreviousScene = savedPrevious_;
    MenuCursor.Reset();
    LibraryTest::TearDown();
  }

 private:
  cWorldMap savedMap_;
  cSystemData savedSystem_;
  int savedPrevious_ = 0;
  const SurfaceDef* savedDefs_ = DDTableDefs;
  int savedRows_ = DDTableCount;

 protected:
  // The map's sheets from the game's table, each of one colour: the tiles' (5 columns of two
  // rows), the event marks' and 0, the transparent one, for the rest.
  void UseSheets(int tileColour, int markColour) {
    DDTableDefs = SurfaceDefs;
    DDTableCount = kSurfaceRowCount;
    for (const char* sheet : {"WorldBack", "Accessory", "Window"}) {
      WriteFile(std::string("bmp/") + sheet + ".bmp", gfxtest::PalettedBitmap(64, 64, [](int, int) { return 0; }));
    }
    WriteFile("bmp/WorldMapChip.bmp", gfxtest::PalettedBitmap(160, 64, [=](int, int) { return tileColour; }));
    WriteFile("bmp/WorldEvent.bmp", gfxtest::PalettedBitmap(64, 64, [=](int, int) { return markColour; }));
  }
  // One point, at (0, 0), with one event of stage 1.
  static void UseOnePoint() {
    cMapEvent event;
    event.nStage = 1;
    cMapPoint point;
    point.Events.assign(1, event);
    WorldMap.Points.assign(1, point);
  }
  // The view's pixels after the map opens over the slot's place.
  static std::vector<DWORD> ViewOver(std::int32_t mapX, std::int32_t mapY) {
    SaveDataCur.m_nMapX = mapX;
    SaveDataCur.m_nMapY = mapY;
    cSceneWorldMap map;
    map.Run();
    cSurfaceLock lock(&SurfaceRecords[67]);
    std::vector<DWORD> pixels;
    if (lock.m_lpBits == nullptr) return pixels;
    for (int y = 0; y < 480; ++y) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * lock.m_nPitch * 4;
      const auto* row = reinterpret_cast<const DWORD*>(lock.m_lpBits + at);
      pixels.insert(pixels.end(), row, row + 640);
    }
    return pixels;
  }
};

// A slot file as the program writes it, with one of its 32-bit fields (counted from 0) replaced.
std::string SlotWithField(cSaveData save, int field, std::int32_t value) {
  std::string bytes = RecordFileBytes(save);
  bytes.replace(8 + 4 * static_cast<std::size_t>(field), 4, testsupport::ByteBuilder().i32(value).bytes());
  return bytes;
}

TEST_F(WorldMapViewTest, TheViewIsDrawnAgainOnlyWhenTheHeroMovesIt) {
  cSceneWorldMap map;
  long draws = MapViewDraws();
  map.Run();  // the start draws the view once
  EXPECT_EQ(MapViewDraws(), draws + 1);
  draws = MapViewDraws();
  map.MoveHero(0);  // no step
  EXPECT_EQ(MapViewDraws(), draws);
  map.MoveHero(2);  // into the wall at (5, 3)
  EXPECT_EQ(MapViewDraws(), draws);
  EXPECT_EQ(MenuCursor.m_pCur->column, 4);
  map.MoveHero(8);  // down: the view moves with the hero
  EXPECT_EQ(MapViewDraws(), draws + 1);
  map.MoveHero(8);
  map.MoveHero(4);
  EXPECT_EQ(MapViewDraws(), draws + 3);
  map.MoveHero(0);
  EXPECT_EQ(MapViewDraws(), draws + 3);
}

// An event's mark stands where its point lies from the hero, and nowhere when the point lies
// further from a hero a slot file put far off the map than 32 bits of dots reach.
TEST_F(WorldMapViewTest, AnEventMarkIsDrawnAtItsPlaceAndNotAtAWrappedOne) {
  UseSheets(0, 200);
  UseOnePoint();
  constexpr int kFar = 1 << 27;      // 32 times this is 2^32
  struct Case {
    std::int32_t mapX, mapY;
    int markX, markY;  // where the mark's top-left lies in the view, or -1 for nowhere
  };
  // The hero stands in the view's column 9, row 7.
  const Case cases[] = {{4, 3, 160, 128}, {9 - kFar, 7 - kFar, -1, -1}, {9 + kFar, 7 + kFar, -1, -1},
                        {9 - kFar, 7, -1, -1}, {INT32_MIN, INT32_MIN, -1, -1}, {INT32_MAX, INT32_MAX, -1, -1}};
  const std::vector<DWORD> near = ViewOver(4, 3);
  ASSERT_EQ(near.size(), 640u * 480u);
  const DWORD mark = near[129 * 640 + 161];
  ASSERT_NE(mark, near[0]) << "the mark is drawn in the sound case";
  for (const Case& c : cases) {
    const std::vector<DWORD> pixels = ViewOver(c.mapX, c.mapY);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    const auto marked = std::count(pixels.begin(), pixels.end(), mark);
    if (c.markX < 0) {
      EXPECT_EQ(marked, 0) << c.mapX << "," << c.mapY;
    } else {
      EXPECT_EQ(marked, 32 * 32) << c.mapX << "," << c.mapY;
      EXPECT_EQ(pixels[static_cast<std::size_t>(c.markY * 640 + c.markX)], mark) << c.mapX << "," << c.mapY;
    }
  }
}

// A tile's picture number or an event's mark row beyond its sheet draws nothing: their place on
// the sheet is reckoned to its end, where a wrapped one would land back on the sheet's first
// row and show an ordinary tile or mark.
TEST_F(WorldMapViewTest, ATileOrMarkBeyondItsSheetDrawsNothing) {
  UseSheets(150, 200);
  UseOnePoint();  // drawn at (160, 128)
  constexpr std::int32_t kFar = 1 << 27;  // a row of 32 times this is 2^32 dots down
  const struct {
    std::int32_t graphic, icon;
    bool tiles, mark;
  } cases[] = {
      {0, 0, true, true},
      {9, 1, true, true},
      {5 * kFar, 0, false, true},
      {5 * kFar + 3, kFar, false, false},
      {INT32_MAX, INT32_MAX, false, false},
  };
  const std::vector<DWORD> sound = ViewOver(4, 3);
  ASSERT_EQ(sound.size(), 640u * 480u);
  const DWORD tile = sound[129 * 640 + 193];  // cell (1, 0)
  const DWORD mark = sound[129 * 640 + 161];
  ASSERT_NE(tile, sound[0]);
  ASSERT_NE(mark, tile);
  for (const auto& c : cases) {
    for (cMapTile& t : WorldMap.Tiles) t.nGraphic = c.graphic;
    WorldMap.Points[0].Events[0].nIcon = c.icon;
    const std::vector<DWORD> pixels = ViewOver(4, 3);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), tile) > 0, c.tiles) << c.graphic << " " << c.icon;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), mark), c.mark ? 32 * 32 : 0) << c.graphic << " " << c.icon;
  }
}

// A hero a slot put at an end of the range steps as on the map: back to cell 0 or on to the
// last cell, never wrapped to the other end of the range.
TEST_F(WorldMapViewTest, AHeroAtAnEndOfTheRangeStepsOntoTheMap) {
  const struct {
    std::int32_t mapX, mapY;
    std::uint16_t direction;  // 1 left, 2 right, 4 up, 8 down
    int column, row;
  } cases[] = {
      {INT32_MIN, 3, 1, 0, 3},
      {INT32_MAX, 3, 2, 9, 3},
      {2, INT32_MIN, 4, 2, 0},
      {2, INT32_MAX, 8, 2, 7},
  };
  for (const auto& c : cases) {
    SaveDataCur.m_nMapX = c.mapX;
    SaveDataCur.m_nMapY = c.mapY;
    cSceneWorldMap map;
    map.Run();
    map.MoveHero(c.direction);
    EXPECT_EQ(MenuCursor.m_pCur->column, c.column) << c.mapX << "," << c.mapY;
    EXPECT_EQ(MenuCursor.m_pCur->row, c.row) << c.mapX << "," << c.mapY;
  }
}

// The close requests of the map's start and the stage select's with a slot read from the file;
// the test folder has no bitmaps, whose failed load asks for closes of its own, so each case is
// held against the same start from a sound slot.
TEST_F(WorldMapViewTest, ARankingKindOutOfRangeInASlotDrawsTheMapAndTheStageSelect) {
  SystemData.ModeRanking.assign(4, cSysModeEntry{});
  SystemData.ModeRanking[1].bRanking = 1;  // the stage select shows the challenge rankings
  SystemData.nChallengeStages = 3;
  SystemData.StartLives.assign(4, 3);
  SystemData.InfiniteLives.assign(4, 0);
  folder_.MakeFolder("user_data/story");
  const auto closesWithKind = [&](std::int32_t kind) {
    cSaveData save;
    save.m_bShowRanking = 1;
    save.m_nMapX = 4;
    save.m_nMapY = 3;
    folder_.Write("user_data/story/Story03.dat", SlotWithField(save, 27, kind));  // m_nRankKind
    EXPECT_EQ(SaveDataCur.LoadSlot(2), 1);
    EXPECT_EQ(SaveDataCur.m_nRankKind, 0);
    const int before = closeRequests_;
    cSceneWorldMap map;
    map.Run();
    cSceneStageSelect select;
    select.Run();
    return closeRequests_ - before;
  };
  const int sound = closesWithKind(0);
  EXPECT_EQ(closesWithKind(7), sound) << ReportLog();
}

TEST_F(WorldMapViewTest, TheMapsAutoSaveOverASlotWithASurplusFieldSetsItAsideAndSaves) {
  folder_.MakeFolder("user_data/story");
  const auto closesOfAutoSaveOver = [&](const std::string& slotFile) {
    folder_.Write("user_data/story/Story03.dat", slotFile);
    SaveDataCur.Reset();
    SaveDataCur.m_bAutoSave = 1;
    SaveDataCur.m_nSaveSlot = 2;
    SaveDataCur.m_nLives = 6;
    SceneMgr.PreviousScene = kScenePlay;
    const int before = closeRequests_;
    cSceneWorldMap map;
    map.Run();
    return closeRequests_ - before;
  };
  const int sound = closesOfAutoSaveOver(RecordFileBytes(SaveDataCur));
  std::string bad = SlotWithField(cSaveData{}, -1, 33);  // the field count
  bad.insert(8 + 4 * 32, testsupport::ByteBuilder().i32(5).bytes());
  EXPECT_EQ(closesOfAutoSaveOver(bad), sound) << ReportLog();
  EXPECT_EQ(folder_.Read("user_data/story/Story03.dat.bad"), bad);
  cSaveData saved;
  ASSERT_EQ(saved.Load(SaveSlotFileName(2)), 1);
  EXPECT_EQ(saved.m_nLives, 6);
  cVector<cSaveSlotInfo> list(3);
  ScanSaveSlots(list);
  EXPECT_EQ(list[2].m_bUsed, 1);
}

}  // namespace
