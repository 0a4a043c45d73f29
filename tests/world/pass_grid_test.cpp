// The pass grids against a plain walk over every object: the cells a box covers, the objects a
// query gives and, for the chains, the kinds a query leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "world/pass_grid.h"

namespace {

constexpr int kMapWidth = 700;  // 11 columns, the last one partly past the map
constexpr int kMapHeight = 300;  // 5 rows

// The cell of one coordinate as a plain reading of the rule: its 64-dot cell, held to the grid,
// anything not at or past 64 (NaN too) in the first one.
int PlainCell(double v, int count) {
  if (!(v >= 64.0)) return 0;
  return static_cast<int>(std::min(std::floor(v / 64.0), static_cast<double>(count - 1)));
}

PassCells PlainCover(const WorldBox& box, int cols, int rows) {
  PassCells c;
  c.c0 = PlainCell(box.left, cols);
  c.c1 = PlainCell(box.right, cols);
  c.r0 = PlainCell(box.top, rows);
  c.r1 = PlainCell(box.bottom, rows);
  if (c.c1 < c.c0) std::swap(c.c0, c.c1);
  if (c.r1 < c.r0) std::swap(c.r0, c.r1);
  return c;
}

bool Share(const PassCells& a, const PassCells& b) {
  return a.c0 <= b.c1 && b.c0 <= a.c1 && a.r0 <= b.r1 && b.r0 <= a.r1;
}

// A box mostly on the map, now and then far outside it, reversed, NaN or at a cell's edge.
struct Boxes {
  std::uint32_t seed;
  double Coordinate() {
    seed = seed * 214013u + 2531011u;
    const std::uint32_t r = (seed >> 16) & 0x7FFF;
    switch (r % 16) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        return -1e9;
      case 2:
        return 1e12;
      case 3:
        return 64.0 * static_cast<double>(r % 13) - (r & 1);
      default:
        return static_cast<double>(r % 800) - 50.0 + 0.5 * (r & 1);
    }
  }
  WorldBox Next() {
    const double x = Coordinate();
    const double y = Coordinate();
    seed = seed * 214013u + 2531011u;
    const double w = static_cast<double>((seed >> 16) % 150) - 10.0;
    const double h = static_cast<double>((seed >> 20) % 150) - 10.0;
    return WorldBox{x, y, x + w, y + h};
  }
};

TEST(PassGridTest, ABoxCoversTheCellsOfItsEdgesHeldToTheGrid) {
  cPassCellMap map;
  map.Fit(kMapWidth, kMapHeight);
  ASSERT_EQ(map.Cols(), 11);
  ASSERT_EQ(map.Rows(), 5);
  Boxes boxes{3};
  for (int i = 0; i < 5000; ++i) {
    const WorldBox box = boxes.Next();
    const PassCells got = map.Cover(box);
    const PassCells want = PlainCover(box, map.Cols(), map.Rows());
    ASSERT_TRUE(got.c0 == want.c0 && got.c1 == want.c1 && got.r0 == want.r0 && got.r1 == want.r1)
        << "box " << box.left << ", " << box.top << " - " << box.right << ", " << box.bottom;
  }
}

// Objects added in key order and out of it, over several rebuilds of different maps: a query
// for every key gives each object whose cells meet its own, once, in key order; a query for a
// range of keys gives those of them in the range, and the cell-by-cell walk the same objects.
TEST(PassGridTest, AQueryGivesInKeyOrderEachObjectSharingACellOnce) {
  int objects[64] = {};
  cPassGrid<int> grid;
  Boxes boxes{11};
  std::vector<cPassGrid<int>::Entry> out;
  for (int build = 0; build < 40; ++build) {
    const int width = build % 3 == 0 ? kMapWidth : 64 * (1 + build);
    grid.Reset(width, kMapHeight);
    cPassCellMap map;
    map.Fit(width, kMapHeight);
    std::vector<PassCells> cells;
    std::vector<std::uint64_t> keys;
    const bool ascending = build % 2 == 0;
    const int count = build % 7 == 0 ? 0 : 1 + build % 64;
    for (int i = 0; i < count; ++i) {
      const WorldBox box = boxes.Next();
      const std::uint64_t key = ascending ? static_cast<std::uint64_t>(i) * 3 : static_cast<std::uint64_t>(count - i);
      grid.Add(&objects[i], box, key);
      cells.push_back(map.Cover(box));
      keys.push_back(key);
    }
    grid.Finish();
    EXPECT_EQ(grid.Empty(), count == 0);
    for (int q = 0; q < 30; ++q) {
      const WorldBox box = boxes.Next();
      grid.QueryKeys(box, 0, ~std::uint64_t{0}, out);
      std::vector<cPassGrid<int>::Entry> want;
      for (int i = 0; i < count; ++i) {
        if (Share(cells[static_cast<std::size_t>(i)], map.Cover(box))) {
          want.emplace_back(keys[static_cast<std::size_t>(i)], &objects[i]);
        }
      }
      std::sort(want.begin(), want.end());
      ASSERT_EQ(out, want) << "build " << build << ", query " << q;
      // One range of keys: the same answer cut to it, its ends falling on keys and between them.
      const std::uint64_t from = static_cast<std::uint64_t>(q) % 40;
      const std::uint64_t to = from + 1 + static_cast<std::uint64_t>(q) * 7 % 50;
      grid.QueryKeys(box, from, to, out);
      std::vector<cPassGrid<int>::Entry> cut;
      for (const auto& e : want) {
        if (e.first >= from && e.first < to) cut.push_back(e);
      }
      ASSERT_EQ(out, cut) << "build " << build << ", query " << q << ", keys " << from << "-" << to;
      // Cell by cell: the same objects, as often as they share a filled cell; in key order when
      // one cell answers and the objects were added in it.
      std::vector<cPassGrid<int>::Entry> visited;
      int filled = 0;
      grid.ForEachNear(box, [&](const cPassGrid<int>::Entry& e) { visited.push_back(e); }, filled);
      if (grid.InKeyOrder(filled)) {
        EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
      }
      std::sort(visited.begin(), visited.end());
      visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
      ASSERT_EQ(visited, want) << "build " << build << ", query " << q;
    }
  }
}

// Objects of kinds 0-5 added kind by kind, some kinds with none: a query for the kinds from
// `lowest` up, leaving one out, gives every such object whose cells meet the query's (as often
// as they share cells) and no other.
TEST(PassGridTest, TheChainsGiveTheOtherKindsFromTheLowestUp) {
  cPassChains chains;
  Boxes boxes{29};
  for (int build = 0; build < 40; ++build) {
    chains.Reset(kMapWidth, kMapHeight);
    cPassCellMap map;
    map.Fit(kMapWidth, kMapHeight);
    std::vector<PassCells> cells;
    std::vector<int> kinds;
    const int count = build % 9 == 0 ? 0 : 1 + (build * 37) % 300;
    for (int i = 0; i < count; ++i) {
      // Runs of one kind, kinds skipped now and then, so each cell's chain holds runs of
      // every length next to each other.
      const int kind = std::min(5, i * 6 / std::max(count, 1) + (build % 2) * (i % 2));
      const int kindInOrder = kinds.empty() ? kind : std::max(kind, kinds.back());
      const WorldBox box = boxes.Next();
      chains.Add(i, kindInOrder, chains.Cover(box));
      cells.push_back(map.Cover(box));
      kinds.push_back(kindInOrder);
    }
    EXPECT_EQ(chains.Empty(), count == 0);
    for (int q = 0; q < 40; ++q) {
      const WorldBox box = boxes.Next();
      const PassCells asked = map.Cover(box);
      const int skip = q % 7;  // 6: a kind nothing has
      const int lowest = q % 3 == 0 ? 0 : q % 6;
      std::multiset<int> got;
      chains.ForEachOtherKind(asked, skip, lowest, [&](std::int32_t id) { got.insert(id); });
      std::multiset<int> want;
      for (int i = 0; i < count; ++i) {
        const int k = kinds[static_cast<std::size_t>(i)];
        if (k == skip || k < lowest) continue;
        const PassCells& c = cells[static_cast<std::size_t>(i)];
        // Once for every cell the two share.
        for (int r = std::max(c.r0, asked.r0); r <= std::min(c.r1, asked.r1); ++r) {
          for (int col = std::max(c.c0, asked.c0); col <= std::min(c.c1, asked.c1); ++col) want.insert(i);
        }
      }
      ASSERT_EQ(got, want) << "build " << build << ", query " << q << " leaving out " << skip << " below "
                           << lowest;
    }
  }
}

}  // namespace
