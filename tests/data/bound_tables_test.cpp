// Every record of a stage file and of the common palette holds its numbers to its bound table
// at the read: each row at both ends reads back unchanged, one past an end reads at that end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bound_rows.h"
#include "data/definition_parts.h"
#include "data/ed_block.h"
#include "data/ed_chara.h"
#include "data/ed_item.h"
#include "data/ed_move.h"
#include "data/ed_shot.h"
#include "data_test_support.h"

namespace {

using datatest::BoundWalk;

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
  datatest::ExpectEveryRowHeldAtTheRead(cEdChara::BoundRows(),
                                        WalkWithTrailer<cEdChara>([](cEdChara& r, RecordWriter& out) {
                                          WriteCellPosition(r.x, r.y, out);
                                          out.WriteI32(r.nHeldItem);
                                          WriteInheritFlags(r.inheritFlags, out);
                                          WriteRecordList(r.conditions, out);
                                          WriteRecordList(r.flows, out);
                                        }));
  datatest::ExpectEveryRowHeldAtTheRead(cEdItem::BoundRows(),
                                        WalkWithTrailer<cEdItem>([](cEdItem& r, RecordWriter& out) {
                                          WriteCellPosition(r.x, r.y, out);
                                          WriteInheritFlags(r.inheritFlags, out);
                                          WriteRecordList(r.conditions, out);
                                          WriteRecordList(r.commands, out);
                                        }),
                                        {}, {"nScale"});
}

}  // namespace
