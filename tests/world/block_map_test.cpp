// The play field's cells: eight bytes each, a block held once however often a change puts it
// in, the latch a cell's own, kept when a change is taken back and lost to a new block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/ed_condition.h"
#include "data/stage_data.h"
#include "support/bad_index_log.h"
#include "world/block_map.h"

namespace {

cEdBlock Block(std::uint16_t picture) {
  cEdBlock block;
  block.nPicture = picture;
  block.nHitKind = 1;
  return block;
}

TEST(BlockMapCellsTest, CellsStartEmptyAndTheMapEndsAtItsSize) {
  cBlockMap map;
  ASSERT_TRUE(map.Reset(12));
  EXPECT_EQ(map.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(map.Block(i).nPicture, 0);
    EXPECT_EQ(map.Block(i).nHitKind, 0);
    EXPECT_EQ(map.Block(i).bProtected, 0);
  }
  EXPECT_EQ(map.Find(-1), nullptr);
  EXPECT_EQ(map.Find(12), nullptr);
  EXPECT_NE(map.Find(11), nullptr);
}

TEST(BlockMapCellsTest, TheLatchStaysWithAChangeTakenBackAndGoesWithANewBlock) {
  cBlockMap map;
  ASSERT_TRUE(map.Reset(4));
  map.Put(1, Block(7));
  map.Latch(1) = 1;
  const cBlockCell saved = map.Get(1);
  map.PutInterned(1, Block(9));
  EXPECT_EQ(map.Block(1).nPicture, 9);
  EXPECT_EQ(map.Latch(1), 0);
  map.Restore(1, saved);
  EXPECT_EQ(map.Block(1).nPicture, 7);
  EXPECT_EQ(map.Latch(1), 1);
  map.Clear(1);
  EXPECT_EQ(map.Block(1).nPicture, 0);
  EXPECT_EQ(map.Latch(1), 0);
}

// A switch that flips a block every frame must not grow the map: equal blocks are held once,
// and a block handed out stays where it is while others are added.
TEST(BlockMapCellsTest, ChangesBackAndForthHoldEachBlockOnce) {
  cBlockMap map;
  ASSERT_TRUE(map.Reset(2));
  const std::size_t before = map.DefinitionCount();
  const cEdBlock& first = [&]() -> const cEdBlock& {
    map.PutInterned(0, Block(5));
    return map.Block(0);
  }();
  for (int i = 0; i < 1000; ++i) {
    map.PutInterned(0, Block(i % 2 == 0 ? 6 : 5));
    map.PutInterned(1, Block(5));
  }
  EXPECT_EQ(map.DefinitionCount(), before + 2);
  EXPECT_EQ(first.nPicture, 5);
  EXPECT_EQ(&map.Block(1), &first);
  cEdBlock other = Block(5);
  other.nHitKind = 2;
  map.PutInterned(1, other);
  EXPECT_EQ(map.DefinitionCount(), before + 3);
  ASSERT_TRUE(map.Reset(2));  // a new stage starts from the empty block alone
  EXPECT_EQ(map.DefinitionCount(), 1u);
}

// The collisions read a cell's kind, passing group and whether conditions decide it from a
// table of their own: it must name the cell's block after every way a cell changes, and after
// a new stage has dropped the old definitions.
TEST(BlockMapCellsTest, TheCollisionPartFollowsTheCellsBlock) {
  cBlockMap map;
  const auto agrees = [&map](int index) {
    const cBlockHit* hit = map.FindHit(index);
    const cEdBlock& block = map.Block(index);
    return hit != nullptr && hit->nHitKind == block.nHitKind && hit->nPassGroup == block.nPassGroup &&
           (hit->bConditional != 0) == !block.conditions.empty();
  };
  for (int stage = 0; stage < 2; ++stage) {
    cEdBlock gate = Block(3);
    gate.nHitKind = 2;
    gate.nPassGroup = static_cast<std::uint8_t>(4 + stage);
    gate.conditions.push_back(cEdCondition{});
    ASSERT_TRUE(map.Reset(4));
    EXPECT_EQ(map.FindHit(-1), nullptr);
    EXPECT_EQ(map.FindHit(4), nullptr);
    EXPECT_TRUE(agrees(0));
    map.Put(0, gate);
    map.Put(1, Block(stage + 1));
    EXPECT_TRUE(agrees(0));
    EXPECT_TRUE(agrees(1));
    const cBlockCell saved = map.Get(1);
    map.PutInterned(1, gate);
    EXPECT_TRUE(agrees(1));
    map.PutInterned(2, gate);  // held once: the same definition
    EXPECT_TRUE(agrees(2));
    map.Restore(1, saved);
    EXPECT_TRUE(agrees(1));
    map.Clear(0);
    EXPECT_TRUE(agrees(0));
    EXPECT_EQ(map.FindHit(0)->nHitKind, 0);
  }
}

// A cell outside the map, read or written, is reported as any checked sequence reports a bad
// index and asks for the close; the frame goes on with cell 0, or on an empty map (a stage whose
// set-up failed) with the empty block, which a write through a bad index never changes.
class BlockMapBadIndexTest : public testing::Test {
 protected:
  std::vector<std::string> LogLines() const { return log_.Lines(); }
  testsupport::BadIndexLog log_;
};

TEST_F(BlockMapBadIndexTest, EveryAccessOutsideAMapIsReportedAndFallsBackOnCellZero) {
  cBlockMap map;
  ASSERT_TRUE(map.Reset(3));
  map.Put(0, Block(4));
  map.Put(2, Block(6));
  EXPECT_EQ(map.Block(-1).nPicture, 4);
  EXPECT_EQ(map.Get(3).nDef, map.Get(0).nDef);
  map.Latch(3) = 1;  // lands in cell 0
  EXPECT_EQ(map.Latch(0), 1);
  map.Restore(-5, map.Get(2));
  EXPECT_EQ(map.Block(0).nPicture, 6);
  map.Clear(99);
  EXPECT_EQ(map.Block(0).nPicture, 0);
  map.PutInterned(3, Block(8));
  EXPECT_EQ(map.Block(0).nPicture, 8);
  EXPECT_EQ(map.Block(2).nPicture, 6);  // the cells in the map keep theirs
  const std::string size = " ( 3 , " + std::to_string(sizeof(cBlockCell)) + " )";
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"err V[-1]" + size, "err V[3]" + size, "err V[3]" + size,
                                                  "err V[-5]" + size, "err V[99]" + size, "err V[3]" + size}));
  EXPECT_EQ(log_.Closes(), 6);
}

TEST_F(BlockMapBadIndexTest, AnEmptyMapAnswersTheEmptyBlockWhateverWasWrittenThroughABadIndex) {
  cBlockMap map;  // no stage set up: not a cell
  EXPECT_EQ(map.Block(0).nPicture, 0);
  map.Put(0, Block(5));
  map.Latch(7) = 1;
  EXPECT_EQ(map.Block(0).nPicture, 0);
  EXPECT_EQ(map.Get(1).nDef, 0u);
  EXPECT_EQ(map.Latch(1), 0);
  map.Restore(0, cBlockCell{1, 1});
  ASSERT_TRUE(map.Reset(0));  // the block the write named is gone
  EXPECT_EQ(map.Block(0).nPicture, 0);
  EXPECT_EQ(map.Block(0).nHitKind, 0);
  map.Clear(2);
  EXPECT_EQ(LogLines().size(), 10u);
  EXPECT_EQ(LogLines().front(), "err V[0] ( 0 , " + std::to_string(sizeof(cBlockCell)) + " )");
  EXPECT_EQ(log_.Closes(), 10);
}

// The largest field a stage file may describe, with its rows widened to a power of two.
TEST(BlockMapCellsTest, TheLargestLegalFieldFitsInAQuarterOfAGigabyte) {
  const std::size_t cells = 2 * static_cast<std::size_t>(kMaxStageCells);
  cBlockMap map;
  ASSERT_TRUE(map.Reset(cells));
  EXPECT_EQ(sizeof(cBlockCell), 8u);
  EXPECT_LE(cells * sizeof(cBlockCell), std::size_t{256} << 20);
}

}  // namespace
