// Every record of a stage file and of the common palette holds its numbers to its bound table
// at the read: each row at both ends reads back unchanged, one past an end reads at that end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bound_rows.h"
#include "core/record_reader.h"
#include "core/report_log.h"
#include "data/definition_parts.h"
#include "data/ed_background.h"
#include "data/ed_block.h"
#include "data/ed_chara.h"
#include "data/ed_command.h"
#include "data/ed_condition.h"
#include "data/ed_flow.h"
#include "data/ed_item.h"
#include "data/ed_key_condition.h"
#include "data/ed_move.h"
#include "data/ed_shot.h"
#include "data/stage_data.h"
#include "data/stage_param.h"
#include "data_test_support.h"
#include "support/temp_folder.h"

namespace {

using datatest::BoundWalk;

// A command's parts after its record part, without any movement or shot record.
void WriteCommandTrailer(cEdCommand& command, RecordWriter& out) {
  out.WriteU32(0);
  out.WriteU32(0);
  WriteRecordList(command.flows, out);
  out.WriteU32(static_cast<std::uint32_t>(command.params.size()));
  if (!command.params.empty()) out.WriteElements(command.params.data(), 4, command.params.size());
}

class BoundTablesTest : public datatest::DataRecordTest {
 protected:
  void SetUp() override {
    DataRecordTest::SetUp();
    Context().database = datatest::WideDatabase();
  }

  // The record part alone, as the record stands: the records whose file form is only that.
  template <typename T>
  static BoundWalk<T> RecordPartWalk() {
    return {[] { return T(); },
            [](T& r) {
              RecordWriter out;
              r.cData::Write(out);
              return out.Bytes();
            },
            [](T& r, const std::string& bytes) { return ReadAt(r, bytes, kRecordVersion); }};
  }

  // The record part followed by the given trailing parts, all written without validation.
  template <typename T>
  static BoundWalk<T> WalkWithTrailer(
      void (*trailer)(T&, RecordWriter&), T (*make)() = [] { return T(); }) {
    return {make,
            [trailer](T& r) {
              RecordWriter out;
              r.cData::Write(out);
              trailer(r, out);
              return out.Bytes();
            },
            [](T& r, const std::string& bytes) { return ReadAt(r, bytes, kRecordVersion); }};
  }
};

TEST_F(BoundTablesTest, ShotAndMovementRecordsHoldEveryField) {
  // Past 127 a scale is a negative byte, which reads as 1.
  datatest::ExpectEveryRowHeldAtTheRead(cEdShot::BoundRows(), RecordPartWalk<cEdShot>(), {}, {"nScale"});
  datatest::ExpectEveryRowHeldAtTheRead(cEdMove::BoundRows(), RecordPartWalk<cEdMove>());
}

TEST_F(BoundTablesTest, DefinitionsHoldEveryFieldAndTheirPlace) {
  datatest::ExpectEveryRowHeldAtTheRead(cEdBlock::BoundRows(),
                                        WalkWithTrailer<cEdBlock>(
                                            [](cEdBlock& r, RecordWriter& out) {
                                              WriteCellPosition(r.x, r.y, out);
                                              WriteInheritFlags(r.inheritFlags, out);
                                              WriteRecordList(r.conditions, out);
                                            },
                                            [] {
                                              cEdBlock block;  // a block: an empty cell is neither solid nor protected
                                              block.nPicture = 1;
                                              return block;
                                            }));
  // A giant scale past 127 is a negative byte, which reads as 1.
  datatest::ExpectEveryRowHeldAtTheRead(cEdChara::BoundRows(),
                                        WalkWithTrailer<cEdChara>([](cEdChara& r, RecordWriter& out) {
                                          WriteCellPosition(r.x, r.y, out);
                                          out.WriteI32(r.nHeldItem);
                                          WriteInheritFlags(r.inheritFlags, out);
                                          WriteRecordList(r.conditions, out);
                                          WriteRecordList(r.flows, out);
                                        }),
                                        {}, {"nGiant"});
  datatest::ExpectEveryRowHeldAtTheRead(cEdItem::BoundRows(),
                                        WalkWithTrailer<cEdItem>([](cEdItem& r, RecordWriter& out) {
                                          WriteCellPosition(r.x, r.y, out);
                                          WriteInheritFlags(r.inheritFlags, out);
                                          WriteRecordList(r.conditions, out);
                                          WriteRecordList(r.commands, out);
                                        }),
                                        {}, {"nScale"});
}

TEST_F(BoundTablesTest, FlowRecordsHoldEveryField) {
  datatest::ExpectEveryRowHeldAtTheRead(cEdCondition::BoundRows(), RecordPartWalk<cEdCondition>());
  datatest::ExpectEveryRowHeldAtTheRead(cEdKeyCondition::BoundRows(),
                                        WalkWithTrailer<cEdKeyCondition>([](cEdKeyCondition& r, RecordWriter& out) {
                                          out.WriteU32(static_cast<std::uint32_t>(r.keyStates.size()));
                                          out.WriteElements(r.keyStates.data(), 1, r.keyStates.size());
                                        }));
  datatest::ExpectEveryRowHeldAtTheRead(cEdFlow::BoundRows(),
                                        WalkWithTrailer<cEdFlow>([](cEdFlow& r, RecordWriter& out) {
                                          WriteRecordList(r.conditions, out);
                                          WriteRecordList(r.keyConditions, out);
                                          WriteRecordList(r.commands, out);
                                        }));
  // A set or a kind no table knows is read as no command at all.
  datatest::ExpectEveryRowHeldAtTheRead(cEdCommand::BoundRows(), WalkWithTrailer<cEdCommand>(&WriteCommandTrailer), {},
                                        {"nSet", "nKind"});
}

// A parameter that is a place, a size or a time: each end of its row reads unchanged in a
// command of its kind, one past either end reads at that end. Each row names a parameter its
// kind has.
TEST_F(BoundTablesTest, CommandParametersThatArePlacesSizesOrTimesAreHeld) {
  for (const ParamBound& row : cEdCommand::ParamBounds()) {
    SCOPED_TRACE(testing::Message() << "kind " << row.charaKind << " parameter " << row.index);
    const std::vector<std::pair<std::int64_t, std::int32_t>> cases = {{row.low, row.low},
                                                                      {row.high, row.high},
                                                                      {std::int64_t{row.low} - 1, row.low},
                                                                      {std::int64_t{row.high} + 1, row.high}};
    for (const auto& [stored, expected] : cases) {
      if (stored < INT32_MIN || stored > INT32_MAX) continue;
      cEdCommand command;
      command.nKind = static_cast<std::uint8_t>(row.charaKind);
      command.Validate(Context());  // the kind's parameter count
      ASSERT_LT(static_cast<std::size_t>(row.index), command.params.size());
      command.params[row.index] = static_cast<std::int32_t>(stored);
      RecordWriter out;
      command.cData::Write(out);
      WriteCommandTrailer(command, out);
      cEdCommand read;
      ASSERT_TRUE(ReadAt(read, out.Bytes(), kRecordVersion));
      EXPECT_EQ(read.params[row.index], expected) << "stored " << stored;
    }
  }
}

// A parameter held says so in the report log, as every other held value does: once for each
// file and parameter, the same index of another kind being another parameter.
TEST_F(BoundTablesTest, AParameterHeldSaysSoOnceForEachFileAndParameter) {
  const std::span<const ParamBound> rows = cEdCommand::ParamBounds();
  const auto sameIndexOtherKind = std::find_if(rows.begin() + 1, rows.end(), [&](const ParamBound& row) {
    return row.index == rows[0].index && row.charaKind != rows[0].charaKind;
  });
  ASSERT_NE(sameIndexOtherKind, rows.end());
  const ParamBound& first = rows[0];
  const ParamBound& second = *sameIndexOtherKind;
  const auto bytesOf = [this](const ParamBound& row) {
    cEdCommand command;
    command.nKind = static_cast<std::uint8_t>(row.charaKind);
    command.Validate(Context());
    command.params[row.index] = row.high + 1;
    RecordWriter out;
    command.cData::Write(out);
    WriteCommandTrailer(command, out);
    return out.Bytes();
  };
  const auto readFrom = [](const std::string& name, const std::string& bytes) {
    RecordReader in(bytes, name);
    in.SetVersion(kRecordVersion);
    in.SetContext(&ProjectDataContext());
    cEdCommand read;
    EXPECT_TRUE(read.Read(in));
  };
  testsupport::TempFolder folder;
  const std::filesystem::path log = folder.path() / "Report_Game.txt";
  ASSERT_TRUE(LogInit(log.string()));
  const std::string a = "data\\stg4\\a.stg4_750";
  const std::string b = "data\\stg4\\b.stg4_750";
  readFrom(a, bytesOf(first));
  readFrom(a, bytesOf(first));
  readFrom(a, bytesOf(second));
  readFrom(b, bytesOf(first));
  const std::string text = testsupport::ReadFileBytes(log);
  LogInit("");
  const auto line = [](const std::string& file, const ParamBound& row) {
    return file + ": cEdCommand.params[" + std::to_string(row.index) + "] (kind " + std::to_string(row.charaKind) + ") " +
           std::to_string(row.high + 1) + " is held to " + std::to_string(row.high) + ": " + row.why + "\n";
  };
  EXPECT_EQ(text, line(a, first) + line(a, second) + line(b, first));
}

TEST_F(BoundTablesTest, StageRecordAndItsSubRecordsHoldEveryField) {
  datatest::ExpectEveryRowHeldAtTheRead(cStageParam::BoundRows(), RecordPartWalk<cStageParam>());
  datatest::ExpectEveryRowHeldAtTheRead(cEdBackground::BoundRows(), RecordPartWalk<cEdBackground>());
  const BoundWalk<cStageData> stage{
      [] {
        cStageData s;
        s.nWidth = 100;
        s.nHeight = 100;
        return s;
      },
      [](cStageData& s) {
        RecordWriter out;
        s.cData::Write(out);
        WriteValueList(s.RankFlags, out);
        for (cStageParam& range : s.Ranges) range.cData::Write(out);
        WriteRecordList(s.PalBlocks, out);
        WriteRecordList(s.PalCharas, out);
        WriteRecordList(s.PalItems, out);
        for (int list = 0; list < 3; ++list) out.WriteU32(0);  // no placements
        WriteRecordList(s.Backgrounds, out);
        WriteRecordList(s.Strings, out);
        out.WriteU32(kStageTrailer);
        return out.Bytes();
      },
      [](cStageData& s, const std::string& bytes) { return ReadAt(s, bytes, kRecordVersion); }};
  // The map's size is refused outside its row, the limits are kept inside the map, the music
  // inside its list, and the derived values follow the hit level: their own tests see those.
  datatest::ExpectEveryRowHeldAtTheRead(
      cStageData::BoundRows(), stage,
      {"nWidth", "nHeight", "nLimitLeft", "nLimitRight", "nLimitTop", "nLimitBottom", "nBgm", "nSubSteps", "dSubSteps",
       "dSubStepsSquared", "dSpeedLimit", "dGravityPerStep", "dSpeedLimitPerStep", "nSubSteps8"});
}

}  // namespace
