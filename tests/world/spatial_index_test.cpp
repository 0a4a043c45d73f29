// The characters' grid: answers in key order, each once, from the box each object was last
// given, whatever happened to it between two queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "world/spatial_index.h"

namespace {

// The grid never looks into its objects: distinct addresses stand for characters.
struct Objects {
  alignas(8) unsigned char storage[16] = {};
  cCharaBase* operator[](int n) { return reinterpret_cast<cCharaBase*>(&storage[n]); }
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

WorldBox At(double x, double y) { return WorldBox{x, y, x + 31, y + 31}; }

class SpatialIndexTest : public testing::Test {
 protected:
  void SetUp() override { index.Reset(1024, 1024); }
  std::vector<cCharaBase*> Near(const WorldBox& box) {
    std::vector<cCharaBase*> out;
    index.Query(box, out);
    return out;
  }

  cSpatialIndex index;
  Objects objects;
  std::int32_t slots[16];
};

TEST_F(SpatialIndexTest, AnswersInKeyOrderEachOnce) {
  // Keys against insertion order; the third spans four cells of the query.
  index.Insert(objects[0], slots[0] = -1, At(100, 100), 30);
  index.Insert(objects[1], slots[1] = -1, At(10, 10), 10);
  index.Insert(objects[2], slots[2] = -1, WorldBox{40, 40, 140, 140}, 20);
  index.Insert(objects[3], slots[3] = -1, At(600, 600), 5);
  EXPECT_EQ(Near(WorldBox{0, 0, 150, 150}), (std::vector<cCharaBase*>{objects[1], objects[2], objects[0]}));
  EXPECT_EQ(Near(At(100, 100)), (std::vector<cCharaBase*>{objects[2], objects[0]}));
  EXPECT_TRUE(Near(At(300, 300)).empty());
}

TEST_F(SpatialIndexTest, AnObjectIsFoundWhereItWasLastMoved) {
  struct Case {
    const char* name;
    std::vector<WorldBox> moves;  // between two queries
    WorldBox last;
  };
  const Case cases[] = {
      {"far and on", {At(500, 500), At(800, 100)}, At(800, 100)},
      {"away and back", {At(500, 500), At(0, 0)}, At(0, 0)},
      {"within its cell", {At(20, 20)}, At(20, 20)},
      {"not a number", {At(500, 500), WorldBox{kNaN, kNaN, kNaN, kNaN}}, At(0, 0)},
      {"on the map's far edges", {WorldBox{1000, 1000, 1024, 1024}}, At(1023, 1023)},
      {"inverted and off the map", {WorldBox{900, 900, 200, 200}, WorldBox{-50, 2000, -10, 3000}}, WorldBox{-50, 2000, -10, 3000}},
  };
  for (const Case& c : cases) {
    SetUp();
    index.Insert(objects[0], slots[0] = -1, At(0, 0), 1);
    for (const WorldBox& box : c.moves) index.Move(slots[0], box);
    const std::vector<cCharaBase*> none;
    EXPECT_EQ(Near(c.last), std::vector<cCharaBase*>{objects[0]}) << c.name;
    // The cells of a box it passed through on the way hold nothing any more.
    for (const WorldBox& box : c.moves) {
      if (&box == &c.moves.back()) continue;
      EXPECT_EQ(Near(box), none) << c.name;
    }
  }
}

TEST_F(SpatialIndexTest, ARemovalBetweenQueriesLeavesNoTrace) {
  index.Insert(objects[0], slots[0] = -1, At(0, 0), 1);
  index.Insert(objects[1], slots[1] = -1, At(600, 600), 2);
  index.Move(slots[0], At(600, 600));
  index.Remove(slots[0]);
  EXPECT_EQ(slots[0], -1);
  EXPECT_EQ(Near(At(600, 600)), std::vector<cCharaBase*>{objects[1]});
  EXPECT_TRUE(Near(At(0, 0)).empty());

  // The freed entry is taken again while the old move is still pending, then moved itself.
  index.Insert(objects[2], slots[2] = -1, At(0, 0), 3);
  index.Move(slots[1], At(300, 300));
  index.Remove(slots[1]);
  index.Insert(objects[3], slots[3] = -1, At(900, 0), 4);
  index.Move(slots[3], At(300, 300));
  EXPECT_EQ(Near(WorldBox{0, 0, 1023, 1023}), (std::vector<cCharaBase*>{objects[2], objects[3]}));
  EXPECT_EQ(Near(At(300, 300)), std::vector<cCharaBase*>{objects[3]});
  EXPECT_TRUE(Near(At(900, 0)).empty());
}

TEST_F(SpatialIndexTest, ManyComingsAndGoingsAnswerAsAWalkOverEveryObject) {
  // The reference: every live object whose last box shares a cell with the query, by key.
  struct Live {
    bool in = false;
    WorldBox box;
    std::uint64_t key = 0;
  };
  Live live[16];
  const auto cellOf = [](double v) { return v < 0 ? 0 : v >= 1024 ? 15 : static_cast<int>(v) / 64; };
  const auto shares = [&](const WorldBox& a, const WorldBox& b) {
    return cellOf(a.left) <= cellOf(b.right) && cellOf(b.left) <= cellOf(a.right) && cellOf(a.top) <= cellOf(b.bottom) &&
           cellOf(b.top) <= cellOf(a.bottom);
  };
  std::uint32_t seed = 12345;
  const auto next = [&seed](int n) {
    seed = seed * 214013 + 2531011;
    return static_cast<int>((seed >> 16) & 0x7FFF) % n;
  };
  const auto randomBox = [&] {
    const double x = next(1100) - 20, y = next(1100) - 20;
    return WorldBox{x, y, x + next(150), y + next(150)};
  };
  std::uint64_t keys = 0;
  for (int step = 0; step < 3000; ++step) {
    const int n = next(16);
    switch (next(4)) {
      case 0:  // a new entry, or one placed afresh under a new key
        if (!live[n].in) slots[n] = -1;
        live[n] = Live{true, randomBox(), ++keys};
        index.Insert(objects[n], slots[n], live[n].box, live[n].key);
        break;
      case 1:
        if (live[n].in) {
          index.Remove(slots[n]);
          live[n].in = false;
        }
        break;
      default:
        if (live[n].in) index.Move(slots[n], live[n].box = randomBox());
        break;
    }
    if (next(3) != 0) continue;
    const WorldBox probe = randomBox();
    std::vector<std::pair<std::uint64_t, cCharaBase*>> expected;
    for (int k = 0; k < 16; ++k) {
      if (live[k].in && shares(live[k].box, probe)) expected.emplace_back(live[k].key, objects[k]);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<cCharaBase*> want;
    for (const auto& e : expected) want.push_back(e.second);
    ASSERT_EQ(Near(probe), want) << "step " << step;
  }
}

TEST_F(SpatialIndexTest, EveryMoveCountsAsAChange) {
  index.Insert(objects[0], slots[0] = -1, At(0, 0), 1);
  const std::uint64_t before = index.Generation();
  index.Move(slots[0], At(1, 0));
  index.Move(slots[0], At(2, 0));
  EXPECT_EQ(index.Generation(), before + 2);
}

}  // namespace
