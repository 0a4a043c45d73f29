// The rest index: moving shots in the order they joined, resting ones found from every cell
// their box covers, and shots leaving from anywhere in a list or a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "world/shot_obj.h"
#include "world/shot_rest_index.h"

namespace {

constexpr int kMapW = 640;
constexpr int kMapH = 480;

// A shot whose hit box spans [left, left + w) x [top, top + h).
void PlaceBox(cShotObj& shot, double left, double top, int w, int h) {
  shot.Box.left = left;
  shot.Box.top = top;
  shot.Box.right = left + w - 1;
  shot.Box.bottom = top + h - 1;
}

std::vector<const cShotObj*> Moving(const cShotRestIndex& index, int list) {
  std::vector<const cShotObj*> out;
  for (const cShotObj* s = index.FirstMoving(list); s != nullptr; s = s->pRestNext) out.push_back(s);
  return out;
}

// The cells (64 dots) a box covers, as grid indexes on the test's map.
std::vector<int> CellsOf(const cShotObj& shot) {
  cPassCellMap map;
  map.Fit(kMapW, kMapH);
  const PassCells c = map.Cover(shot.HitBoxOf());
  std::vector<int> cells;
  for (int r = c.r0; r <= c.r1; ++r) {
    for (int col = c.c0; col <= c.c1; ++col) cells.push_back(r * map.Cols() + col);
  }
  return cells;
}

bool FoundFrom(const cShotRestIndex& index, int group, const std::vector<int>& cells, const cShotObj& shot) {
  bool found = false;
  index.ForEachRestingNear(group, cells, [&](const cShotObj* s) { found = found || s == &shot; });
  return found;
}

TEST(ShotRestIndexTest, ARestingShotIsFoundFromEveryCellItsBoxCoversAndLeavesFromAnywhere) {
  struct Case {
    double left, top;
    int w, h;
    bool rests;
  };
  // Inside one cell, across a column edge, across both edges, off the map's top-left corner, a
  // box three cells wide, and one as high as the map.
  const Case cases[] = {{10, 10, 16, 16, true},  {56, 10, 16, 16, true},   {120, 120, 16, 16, true},
                        {-8, -8, 16, 16, true},  {60, 200, 130, 16, false}, {300, 0, 16, 480, false}};
  std::vector<cShotObj> shots(std::size(cases));
  cShotRestIndex index;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    PlaceBox(shots[i], cases[i].left, cases[i].top, cases[i].w, cases[i].h);
    index.AddMoving(shots[i], 3);
  }
  EXPECT_EQ(Moving(index, 3).size(), shots.size());
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(index.Rest(shots[i], 3, kMapW, kMapH), cases[i].rests);
  }
  EXPECT_EQ(index.RestingCount(), 4);
  // The two that could not rest still move, in the order they joined.
  EXPECT_EQ(Moving(index, 3), (std::vector<const cShotObj*>{&shots[4], &shots[5]}));
  EXPECT_EQ(index.MovingCount(3), 2);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    for (const int cell : CellsOf(shots[i])) EXPECT_TRUE(FoundFrom(index, 3, {cell}, shots[i])) << "cell " << cell;
    EXPECT_FALSE(FoundFrom(index, 2, CellsOf(shots[i]), shots[i])) << "another group's cells";
  }
  // Three in one cell: one leaves from the middle of its chain, then the others from its ends.
  std::vector<cShotObj> crowd(3);
  for (cShotObj& s : crowd) {
    PlaceBox(s, 20, 20, 8, 8);
    index.AddMoving(s, 3);
    ASSERT_TRUE(index.Rest(s, 3, kMapW, kMapH));
  }
  const std::vector<int> home = CellsOf(crowd[0]);
  // Counted as far as the limit: the crowd and shots 0, 1 and 3 (across the column edge, off the
  // corner) start in the cell.
  EXPECT_TRUE(index.FewerRestingNear(3, home, 7));
  EXPECT_FALSE(index.FewerRestingNear(3, home, 6));
  EXPECT_TRUE(index.FewerRestingNear(2, home, 1)) << "another group's shots";
  for (const std::size_t leaving : {1u, 2u, 0u}) {
    index.Remove(crowd[leaving], 3);
    index.Remove(crowd[leaving], 3);  // a second leave changes nothing
    EXPECT_FALSE(FoundFrom(index, 3, home, crowd[leaving]));
  }
  EXPECT_TRUE(FoundFrom(index, 3, home, shots[0]));
  EXPECT_EQ(index.RestingCount(), 4);
  // Moving shots leave from the middle and the ends of their list.
  index.Remove(shots[5], 3);
  index.Remove(shots[4], 3);
  EXPECT_TRUE(Moving(index, 3).empty());
  // A map of another size lays its cells out anew only once nothing rests.
  cShotObj other;
  PlaceBox(other, 10, 10, 8, 8);
  index.AddMoving(other, 3);
  EXPECT_FALSE(index.Rest(other, 3, kMapW * 2, kMapH));
  index.Clear();
  EXPECT_EQ(index.RestingCount(), 0);
  EXPECT_EQ(index.FirstMoving(3), nullptr);
}

// The resting shots of a group as the index reads them out, by join number.
std::vector<std::uint64_t> InOrder(cShotRestIndex& index, int group) {
  std::vector<std::uint64_t> joins;
  index.ForEachRestingInOrder(group, [&](const cShotRestIndex::RestingShot& r, std::uint32_t place) {
    EXPECT_EQ(&index.RestingAt(group, place), &r);
    EXPECT_EQ(r.shot->nJoin, r.join);
    EXPECT_EQ(*r.node, r.shot) << "its node in the group's list";
    const WorldBox box = r.shot->HitBoxOf();
    EXPECT_TRUE(r.box.left == box.left && r.box.top == box.top && r.box.right == box.right &&
                r.box.bottom == box.bottom);
    joins.push_back(r.join);
  });
  return joins;
}

TEST(ShotRestIndexTest, AGroupsRestingShotsAreReadInTheOrderTheyJoinedWhateverOrderTheyRestAndLeaveIn) {
  constexpr int kShots = 60;
  std::vector<cShotObj> shots(kShots);
  cShotGroupList list;
  cShotRestIndex index;
  for (int i = 0; i < kShots; ++i) {
    PlaceBox(shots[i], 8.0 * i, 4.0 * (i % 7), 8, 8);
    shots[i].nJoin = static_cast<std::uint64_t>(i) + 1;
    shots[i].GroupNode = list.insert(list.end(), &shots[i]);
    index.AddMoving(shots[i], 5);
  }
  std::vector<std::uint64_t> expected;
  const auto rest = [&](int i) {
    ASSERT_TRUE(index.Rest(shots[i], 5, kMapW, kMapH));
    expected.insert(std::upper_bound(expected.begin(), expected.end(), shots[i].nJoin), shots[i].nJoin);
  };
  const auto leave = [&](int i) {
    index.Remove(shots[i], 5);
    expected.erase(std::find(expected.begin(), expected.end(), shots[i].nJoin));
  };
  // In order, then out of it: late ones at the end, then one that joined first of all.
  for (int i = 10; i < 20; ++i) rest(i);
  EXPECT_EQ(InOrder(index, 5), expected);
  for (const int i : {25, 21, 22, 3, 40, 30}) rest(i);
  EXPECT_EQ(InOrder(index, 5), expected);
  rest(0);
  for (int i = 41; i < kShots; ++i) rest(i);
  EXPECT_EQ(InOrder(index, 5), expected);
  // Leaving while places are held keeps every other shot's place, however many leave.
  std::vector<std::pair<std::uint32_t, const cShotObj*>> places;
  index.ForEachRestingInOrder(5, [&](const cShotRestIndex::RestingShot& r, std::uint32_t place) {
    places.emplace_back(place, r.shot);
  });
  index.HoldPlaces(true);
  for (int i = 10; i < 20; ++i) leave(i);
  for (int i = 41; i < kShots; ++i) leave(i);
  for (const auto& [place, shot] : places) {
    const cShotObj* now = index.RestingAt(5, place).shot;
    EXPECT_TRUE(now == shot || now == nullptr) << "place " << place;
    EXPECT_EQ(now == nullptr, shot->nRestCell < 0) << "place " << place;
  }
  index.HoldPlaces(false);
  EXPECT_EQ(InOrder(index, 5), expected);
  // Some rest late again, and every shot can leave from where it now stands.
  for (const int i : {5, 1, 35}) rest(i);
  EXPECT_EQ(InOrder(index, 5), expected);
  for (int i = 0; i < kShots; ++i) {
    if (shots[i].nRestCell >= 0) leave(i);
  }
  EXPECT_TRUE(InOrder(index, 5).empty());
  EXPECT_EQ(index.RestingCount(), 0);
}

}  // namespace
