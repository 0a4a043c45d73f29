#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "bound_rows.h"
#include "data/ed_anime.h"
#include "data/ed_anime_set.h"
#include "data/ed_bmp_chara_exc.h"
#include "data/ed_effect.h"
#include "data/ed_media_file.h"
#include "data/ed_param_effect.h"
#include "data/ed_sword_type.h"
#include "data/sys_hud_item.h"
#include "data/sys_mode_entry.h"
#include "data/sys_named_entry.h"
#include "data/sys_option.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "project_file_fixture.h"

namespace {

class RecordBoundsTest : public projecttest::ProjectFileTest {
 protected:
  // A whole record file, as the kit writes one and loading reads it.
  template <typename T>
  static datatest::BoundWalk<T> FileWalk() {
    return {[] { return T(); }, [](T& record) { return WriteFile(record); },
            [](T& record, const std::string& bytes) { return ReadFile(record, bytes); }, true};
  }

  // Each kind's parameters read unchanged at any value, past the editor's rows too (each kind's
  // draw and step give every value its meaning), and the file writes back as it was read.
  template <typename Effect>
  static void ExpectParamsKept(std::span<const cEdParamEffect::KindRows> rows) {
    using Limits = std::numeric_limits<std::int32_t>;
    // The other parameters at their rows' initial values, as the editor starts a kind.
    const auto readBack = [rows](std::int32_t kind, int param, std::int32_t stored) {
      Effect effect;
      effect.nKind = kind;
      for (int i = 0; i < cEdParamEffect::kParamCount; ++i) effect.nParam[i] = rows[kind][i].initial;
      effect.nParam[param] = stored;
      const std::string bytes = WriteFile(effect);
      Effect back;
      EXPECT_TRUE(ReadFile(back, bytes));
      EXPECT_EQ(WriteFile(back), bytes);
      return back.nParam[param];
    };
    for (std::int32_t kind = 0; kind < static_cast<std::int32_t>(rows.size()); ++kind) {
      for (int param = 0; param < cEdParamEffect::kParamCount; ++param) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " parameter " << param + 1);
        const EffectParamRow& row = rows[kind][param];
        const std::int64_t past[] = {std::int64_t{row.low} - 1, std::int64_t{row.high} + 1, Limits::min(), Limits::max(), 0};
        for (const std::int64_t stored : past) {
          if (stored < Limits::min() || stored > Limits::max()) continue;
          EXPECT_EQ(readBack(kind, param, static_cast<std::int32_t>(stored)), stored);
        }
      }
    }
    // A kind past the list reads as none; its parameters stay as they were.
    const std::int32_t last = static_cast<std::int32_t>(rows.size()) - 1;
    for (const auto& [stored, kept] : {std::pair{-1, 0}, {Limits::min(), 0}, {last + 1, 0}, {Limits::max(), 0}}) {
      Effect effect;
      effect.nKind = stored;
      effect.nParam[1] = Limits::max();
      Effect back;
      ASSERT_TRUE(ReadFile(back, WriteFile(effect)));
      EXPECT_EQ(back.nKind, kept) << stored;
      EXPECT_EQ(back.nParam[1], Limits::max()) << stored;
    }
  }
};

TEST_F(RecordBoundsTest, EveryDatabaseFieldReadsItsEndsUnchangedAndIsHeldPastThem) {
  using datatest::ExpectEveryRowHeldAtTheRead;
  ExpectEveryRowHeldAtTheRead(cEdAnimeFrame::BoundRows(), FileWalk<cEdAnimeFrame>());
  ExpectEveryRowHeldAtTheRead(cEdAnime::BoundRows(), FileWalk<cEdAnime>());
  ExpectEveryRowHeldAtTheRead(cEdAnimeSet::BoundRows(), FileWalk<cEdAnimeSet>());
  ExpectEveryRowHeldAtTheRead(cEdBmpCharaExc::BoundRows(), FileWalk<cEdBmpCharaExc>());
  ExpectEveryRowHeldAtTheRead(cEdSwordPart::BoundRows(), FileWalk<cEdSwordPart>());
  ExpectEveryRowHeldAtTheRead(cEdSwordType::BoundRows(), FileWalk<cEdSwordType>());
  ExpectEveryRowHeldAtTheRead(cEdEffectFrame::BoundRows(), FileWalk<cEdEffectFrame>());
  ExpectEveryRowHeldAtTheRead(cEdEffect::BoundRows(), FileWalk<cEdEffect>());
  ExpectEveryRowHeldAtTheRead(cEdMediaFile::BoundRows(), FileWalk<cEdPicture>());
  ExpectEveryRowHeldAtTheRead(cEdMediaFile::BoundRows(), FileWalk<cEdSound>());
  ExpectEveryRowHeldAtTheRead(cEdMediaFile::BoundRows(), FileWalk<cEdBgm>());
}

TEST_F(RecordBoundsTest, EverySystemFieldReadsItsEndsUnchangedAndIsHeldPastThem) {
  datatest::ExpectEveryRowHeldAtTheRead(cSystemData::BoundRows(), FileWalk<cSystemData>());
  datatest::ExpectEveryRowHeldAtTheRead(cSysHudItem::BoundRows(), FileWalk<cSysHudItem>());
  datatest::ExpectEveryRowHeldAtTheRead(cSysModeEntry::BoundRows(), FileWalk<cSysModeEntry>());
  datatest::ExpectEveryRowHeldAtTheRead(cSysNamedEntry::BoundRows(), FileWalk<cSysNamedEntry>());
  datatest::ExpectEveryRowHeldAtTheRead(cSysOption::BoundRows(), FileWalk<cSysOption>());
}

// A status entry read as part of the system data is held as well.
TEST_F(RecordBoundsTest, TheSystemDataHoldsItsStatusEntriesAsItReadsThem) {
  cSystemData system;
  system.HudItems[1].nValueCells = std::numeric_limits<std::int32_t>::max();
  system.nChallengeStages = 1 << 30;
  system.nPulseStep = 1000;  // past the channels' range, a step the pulse still takes
  cSystemData back;
  ASSERT_TRUE(ReadFile(back, WriteFile(system)));
  EXPECT_EQ(back.HudItems[1].nValueCells, 1 << 20);
  EXPECT_EQ(back.nChallengeStages, 1 << 16);
  EXPECT_EQ(back.nPulseStep, 1000);
}

TEST_F(RecordBoundsTest, EveryWorldMapFieldReadsItsEndsUnchangedAndIsHeldPastThem) {
  datatest::ExpectEveryRowHeldAtTheRead(cMapTile::BoundRows(), FileWalk<cMapTile>());
  datatest::ExpectEveryRowHeldAtTheRead(cMapEvent::BoundRows(), FileWalk<cMapEvent>());
  datatest::ExpectEveryRowHeldAtTheRead(cMapPoint::BoundRows(), FileWalk<cMapPoint>());
  // The layout is checked whole as the map is read, and the start is brought onto the map.
  datatest::ExpectEveryRowHeldAtTheRead(cWorldMap::BoundRows(), FileWalk<cWorldMap>(),
                                        {"nWidth", "nHeight", "nPitch", "nPitch_Shift", "nStartX", "nStartY"});
}

// The map's own start cell, and the points and tiles read inside it, are held as the map is
// read; the map's far edges then bring the start and the points onto it as before.
TEST_F(RecordBoundsTest, TheWorldMapHoldsItsStartPointsAndTilesAsItReadsThem) {
  constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::min();
  cWorldMap map;
  map.nStartX = -kMapFarCell;
  map.nStartY = 3;
  map.Tiles[2].nGraphic = std::numeric_limits<std::int32_t>::max();
  map.Points.resize(1);
  map.Points[0].nX = -kMapFarCell;
  map.Points[0].nY = 2;
  map.Points[0].Events[0].nIcon = kFar;
  const std::string kept = WriteFile(map);
  cWorldMap back;
  ASSERT_TRUE(ReadFile(back, kept));
  EXPECT_EQ(back.nStartX, -kMapFarCell);
  EXPECT_EQ(back.Points[0].nX, -kMapFarCell);
  EXPECT_EQ(back.Tiles[2].nGraphic, 1 << 20);
  EXPECT_EQ(back.Points[0].Events[0].nIcon, -(1 << 20));

  map.nStartX = kFar;
  map.Points[0].nX = kFar;
  ASSERT_TRUE(ReadFile(back, WriteFile(map)));
  EXPECT_EQ(back.nStartX, -kMapFarCell);
  ASSERT_EQ(back.Points.size(), 1u);
  EXPECT_EQ(back.Points[0].nX, -kMapFarCell);
}

// A map one cell wide may be as tall as a map has cells: its points and start on its farthest
// rows read as stored, each on its own cell.
TEST_F(RecordBoundsTest, ATallMapKeepsItsPointsAndStartOnTheirOwnRows) {
  cWorldMap map;
  ASSERT_EQ(map.SetSize(1, kMapFarCell), 1);
  map.Points.resize(2);
  map.Points[0].nY = (1 << 20) + 1;
  map.Points[1].nY = kMapFarCell - 1;
  map.nStartX = 0;
  map.nStartY = kMapFarCell - 1;
  const std::string bytes = WriteFile(map);
  cWorldMap back;
  ASSERT_TRUE(ReadFile(back, bytes));
  ASSERT_EQ(back.Points.size(), 2u);
  EXPECT_EQ(back.Points[0].nY, (1 << 20) + 1);
  EXPECT_EQ(back.Points[1].nY, kMapFarCell - 1);
  EXPECT_EQ(back.nStartY, kMapFarCell - 1);
  EXPECT_EQ(WriteFile(back), bytes);
}

// The frames and parts are held as their lists are read inside the record that holds them.
TEST_F(RecordBoundsTest, FramesAndPartsAreHeldInsideTheirRecords) {
  constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::max();
  cEdAnime anime;
  anime.Frames[0].nDuration = kFar;
  anime.Frames[0].nCell = -kFar;
  cEdAnime animeBack;
  ASSERT_TRUE(ReadFile(animeBack, WriteFile(anime)));
  EXPECT_EQ(animeBack.Frames[0].nDuration, 1 << 20);
  EXPECT_EQ(animeBack.Frames[0].nCell, -(1 << 20));

  cEdAnimeSet set;
  set.Motions[2].Frames[0].nDuration = kFar;
  cEdAnimeSet setBack;
  ASSERT_TRUE(ReadFile(setBack, WriteFile(set)));
  EXPECT_EQ(setBack.Motions[2].Frames[0].nDuration, 1 << 20);

  cEdSwordType sword;
  sword.Parts[0].nRectWidth = kFar;
  cEdSwordType swordBack;
  ASSERT_TRUE(ReadFile(swordBack, WriteFile(sword)));
  EXPECT_EQ(swordBack.Parts[0].nRectWidth, 1 << 20);

  cEdEffect effect;
  effect.Frames.push_back(cEdEffectFrame::ListDefault());
  effect.Frames[0].nDuration = kFar;
  cEdEffect effectBack;
  ASSERT_TRUE(ReadFile(effectBack, WriteFile(effect)));
  EXPECT_EQ(effectBack.Frames[0].nDuration, 1 << 20);
}

TEST_F(RecordBoundsTest, EffectParametersReadUnchangedPastTheEditorsRows) {
  {
    SCOPED_TRACE("character effects");
    ExpectParamsKept<cEdCharaEffect>(cEdCharaEffect::ParamRows());
  }
  {
    SCOPED_TRACE("screen effects");
    ExpectParamsKept<cEdScrEffect>(cEdScrEffect::ParamRows());
  }
  // A new record, as the kit writes an effect left as it was added, reads unchanged.
  const auto readsUnchanged = [](auto fresh) {
    decltype(fresh) back;
    ASSERT_TRUE(ReadFile(back, WriteFile(fresh)));
    EXPECT_EQ(WriteFile(back), WriteFile(fresh));
  };
  readsUnchanged(cEdCharaEffect());
  readsUnchanged(cEdScrEffect());
}

}  // namespace
