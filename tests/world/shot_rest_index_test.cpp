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

}  // namespace
