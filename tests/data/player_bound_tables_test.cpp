// Every record of a file a player keeps (progress, hero status, clear and challenge entries,
// rankings, options, replays) holds its numbers to its bound table at the read: each row at both
// ends reads back unchanged and writes back as it was read, one past an end reads at that end. A
// value held says so once in the report log, naming the file, the record and the field.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bound_rows.h"
#include "core/record_reader.h"
#include "core/report_log.h"
#include "data/hero_status.h"
#include "data/option_data.h"
#include "data/rankings.h"
#include "data/save_data.h"
#include "data/save_records.h"
#include "data_test_support.h"
#include "input/replay.h"
#include "support/byte_builder.h"
#include "support/temp_folder.h"

namespace {

using datatest::BoundWalk;

class PlayerBoundTablesTest : public datatest::DataRecordTest {
 protected:
  // The record's whole file form (past the version) through its own write; `make` gives the
  // record the walk starts from.
  template <typename T>
  static BoundWalk<T> WholeWalk(T (*make)() = [] { return T(); }) {
    return {make, [](T& r) { return WriteOf(r); },
            [](T& r, const std::string& bytes) { return ReadAt(r, bytes, kRecordVersion); }, true};
  }
};

cReplay OneFrameReplay() {
  cReplay replay;
  replay.m_Dirs = {0};
  replay.m_DirRuns = {1};
  replay.m_Buttons = {0};
  replay.m_ButtonRuns = {1};
  return replay;
}

TEST_F(PlayerBoundTablesTest, ProgressAndTheHeroStatusItCarriesHoldEveryField) {
  // The map cells, the open challenge stages and the ranking kind are held by the normalising
  // against the map and the project; the map point's slot is written as 0.
  datatest::ExpectEveryRowHeldAtTheRead(
      cSaveData::BoundRows(), WholeWalk<cSaveData>(),
      {"m_nMapX", "m_nMapY", "m_nMapPrevX", "m_nMapPrevY", "m_nChallengeOpen", "m_nRankKind", "m_nMapPointSlot"});
  // A kept music the project has no record of is none.
  datatest::ExpectEveryRowHeldAtTheRead(cSaveChara::BoundRows(), WholeWalk<cSaveChara>(), {"m_nBgmKept"});
  datatest::ExpectEveryRowHeldAtTheRead(cStageClearRec::BoundRows(), WholeWalk<cStageClearRec>());
  datatest::ExpectEveryRowHeldAtTheRead(cData2Int::BoundRows(), WholeWalk<cData2Int>());
}

TEST_F(PlayerBoundTablesTest, RankingsOptionsAndReplaysHoldEveryField) {
  datatest::ExpectEveryRowHeldAtTheRead(cRankEntry::BoundRows(), WholeWalk<cRankEntry>());
  datatest::ExpectEveryRowHeldAtTheRead(cRankTable::BoundRows(), WholeWalk<cRankTable>());
  datatest::ExpectEveryRowHeldAtTheRead(cOptionData::BoundRows(), WholeWalk<cOptionData>());
  // A run outside its range refuses the whole file rather than being held.
  datatest::ExpectEveryRowHeldAtTheRead(cReplay::BoundRows(), WholeWalk<cReplay>(OneFrameReplay),
                                        {"m_DirRuns", "m_ButtonRuns"});
}

// A new lap and a stage clear's next part each count one on from what the progress holds: at the
// top of the range they stop there, so a progress this program wrote, however far it counted,
// reads back as written.
TEST_F(PlayerBoundTablesTest, ALapOrPartAtTheTopReadsAsWrittenAndCountsNoFurther) {
  cSaveData save;
  save.m_nPart = INT32_MAX;
  save.m_nLap = INT32_MAX - 1;
  save.NewLap(0, 0);
  EXPECT_EQ(save.m_nLap, INT32_MAX);
  save.NewLap(0, 0);
  EXPECT_EQ(save.m_nLap, INT32_MAX);
  const std::string bytes = WriteOf(save);
  cSaveData read;
  ASSERT_TRUE(ReadAt(read, bytes, kRecordVersion));
  EXPECT_EQ(read.m_nPart, INT32_MAX);
  EXPECT_EQ(read.m_nLap, INT32_MAX);
  EXPECT_EQ(WriteOf(read), bytes);
}

// The note of a held value: the file, the record and field, the value and what it became, and
// why; the same field of the same file held again (the file read again) adds nothing, another
// field or another file adds its own line.
TEST_F(PlayerBoundTablesTest, AValueHeldSaysSoOnceForEachFileAndField) {
  testsupport::TempFolder folder;
  const std::filesystem::path log = folder.path() / "Report_Game.txt";
  ASSERT_TRUE(LogInit(log.string()));
  const auto readFrom = [](const std::string& name, const std::string& bytes) {
    RecordReader in(bytes, name);
    in.SetVersion(kRecordVersion);
    in.SetContext(&ProjectDataContext());
    cOptionData options;
    EXPECT_TRUE(options.Read(in));
  };
  cOptionData options;
  options.m_nSeVolume = 99;
  const std::string volume = WriteOf(options);
  options.m_nPalette = 99;
  const std::string volumeAndPalette = WriteOf(options);
  readFrom("user_data\\Option.dat", volume);
  readFrom("user_data\\Option.dat", volumeAndPalette);
  readFrom("user_data\\Other.dat", volume);
  const std::string text = testsupport::ReadFileBytes(log);
  LogInit("");
  const std::string volumeLine =
      ": cOptionData.m_nSeVolume 99 is held to 10: an index into the eleven steps of the volume table, which no "
      "checked list guards\n";
  EXPECT_EQ(text, "user_data\\Option.dat" + volumeLine +
                      "user_data\\Option.dat: cOptionData.m_nPalette 99 is held to 23: a blend table hbt00 to hbt23, "
                      "loaded by its number at start-up, where one missing ends the start\n"
                      "user_data\\Other.dat" + volumeLine);
}

}  // namespace
