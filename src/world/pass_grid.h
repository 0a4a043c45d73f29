#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/hit_box.h"

// The cells of a grid that a box covers, clamped to the grid: columns c0..c1, rows r0..r1.
struct PassCells {
  int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
};

// The 64-pixel cells of a map as the pass grids lay them out. A box's cells are those of its
// edges, each clamped to the grid: below 64 (NaN too) the first cell, at or past the end the
// last one. Grids laid out for the same map size cover a box with the same cells.
class cPassCellMap {
 public:
  void Fit(int mapWidth, int mapHeight) {
    cols_ = std::max(1, (mapWidth >> 6) + 1);
    rows_ = std::max(1, (mapHeight >> 6) + 1);
    colsEnd_ = 64.0 * cols_;
    rowsEnd_ = 64.0 * rows_;
  }
  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  std::size_t Cells() const { return static_cast<std::size_t>(cols_) * rows_; }

  PassCells Cover(const WorldBox& box) const {
    PassCells c;
    CoverAxis(box.left, box.right, colsEnd_, cols_, c.c0, c.c1);
    CoverAxis(box.top, box.bottom, rowsEnd_, rows_, c.r0, c.r1);
    return c;
  }

 private:
  // Both ends of a box on one axis, in order: an empty box (right before left) still meets
  // what its edges touch. The usual box lies ordered inside the map, where the truncated
  // coordinate shifted by 6 is the cell of each end.
  static void CoverAxis(double a, double b, double end, int count, int& lo, int& hi) {
    if (a >= 0.0 && a <= b && b < end) {
      lo = static_cast<int>(a) >> 6;
      hi = static_cast<int>(b) >> 6;
      return;
    }
    lo = CellOf(a, end, count);
    hi = CellOf(b, end, count);
    if (hi < lo) std::swap(lo, hi);
  }
  static int CellOf(double v, double end, int count) {
    if (!(v >= 64.0)) return 0;
    if (v >= end) return count - 1;
    return static_cast<int>(v) >> 6;
  }

  int cols_ = 1;
  int rows_ = 1;
  double colsEnd_ = 64.0;  // the first coordinate past the last column
  double rowsEnd_ = 64.0;
};

// A grid of 64-pixel cells built afresh for one pass over objects that do not move during it.
// A query gives the objects whose box may meet a box in the order of their keys (the order of
// the list the pass would walk), each once.
//
// Adding only counts what each cell will hold; Finish, called once everything is in and before
// the first query, lays the cells out in one flat array (the counts' running sums are where
// each cell's run starts) and fills it in the order of adding, so each cell's run is in that
// order without sorting, and a rebuild allocates nothing once the arrays have grown.
template <typename T>
class cPassGrid {
 public:
  using Entry = std::pair<std::uint64_t, T*>;

  void Reset(int mapWidth, int mapHeight) {
    map_.Fit(mapWidth, mapHeight);
    if (count_.size() != map_.Cells()) {
      count_.assign(map_.Cells(), 0);
      start_.assign(map_.Cells(), 0);
      filled_.assign((map_.Cells() + 63) / 64, 0);
    } else {
      // Clearing only the cells in use keeps a rebuild proportional to the objects, not to
      // the map.
      for (int cell : used_) {
        count_[cell] = 0;
        filled_[cell >> 6] = 0;
      }
    }
    used_.clear();
    added_.clear();
    ascending_ = true;
    lastKey_ = 0;
  }

  PassCells Cover(const WorldBox& box) const { return map_.Cover(box); }

  // key orders the query's answers: the object's place in the walked list.
  void Add(T* object, const WorldBox& box, std::uint64_t key) { Add(object, Cover(box), key); }
  void Add(T* object, const PassCells& cells, std::uint64_t key) {
    if (key < lastKey_) ascending_ = false;
    lastKey_ = key;
    added_.push_back(Added{Entry{key, object}, cells});
    const int cols = map_.Cols();
    for (int r = cells.r0; r <= cells.r1; ++r) {
      for (int c = cells.c0; c <= cells.c1; ++c) {
        const int at = r * cols + c;
        if (count_[at]++ == 0) {
          used_.push_back(at);
          filled_[at >> 6] |= std::uint64_t{1} << (at & 63);
        }
      }
    }
  }

  bool Empty() const { return used_.empty(); }
  // The layout of the cells, and the cells holding anything, each once.
  const cPassCellMap& Cells() const { return map_; }
  const std::vector<int>& UsedCells() const { return used_; }

  void Finish() {
    std::int32_t at = 0;
    for (int cell : used_) {
      start_[cell] = at;
      at += count_[cell];
    }
    items_.resize(static_cast<std::size_t>(at));
    // start_ walks to each run's end while filling and is set back after.
    const int cols = map_.Cols();
    for (const Added& a : added_) {
      for (int r = a.cells.r0; r <= a.cells.r1; ++r) {
        for (int c = a.cells.c0; c <= a.cells.c1; ++c) items_[start_[r * cols + c]++] = a.entry;
      }
    }
    for (int cell : used_) start_[cell] -= count_[cell];
  }

  // The objects near a box whose keys lie in [from, to), each once, in key order: a pass that
  // wants one range of keys copies and sorts only those.
  void QueryKeys(const WorldBox& box, std::uint64_t from, std::uint64_t to, std::vector<Entry>& out) const {
    out.clear();
    const int filled = ForEachFilledRun(Cover(box), [&](const Entry* begin, const Entry* end) {
      // A run added to in key order is sorted: its range is found by halving.
      const Entry* e = ascending_ ? std::lower_bound(begin, end, from, KeyBefore) : begin;
      for (; e != end; ++e) {
        if (e->first >= to) {
          if (ascending_) break;
          continue;
        }
        if (e->first >= from) out.push_back(*e);
      }
    });
    PutInKeyOrder(out, filled);
  }
  // Calls visit with the objects of every cell the box covers that holds any, cell by cell,
  // and counts those cells in `filled`: in key order and each once when InKeyOrder(filled),
  // else in no overall order, and an object in several of those cells more than once.
  template <typename Visit>
  void ForEachNear(const WorldBox& box, Visit&& visit, int& filled) const {
    filled = ForEachFilledRun(Cover(box), [&visit](const Entry* begin, const Entry* end) {
      for (const Entry* e = begin; e != end; ++e) visit(*e);
    });
  }
  // Whether what the runs of `filled` cells gave is in key order, each object once: one cell
  // added to in key order is; on a sparse field that is most queries, even of boxes spanning
  // several cells.
  bool InKeyOrder(int filled) const { return ascending_ && filled <= 1; }

 private:
  struct Added {
    Entry entry;
    PassCells cells;
  };

  bool Filled(int cell) const { return (filled_[cell >> 6] >> (cell & 63) & 1) != 0; }
  static bool KeyBefore(const Entry& e, std::uint64_t key) { return e.first < key; }

  // Calls visit(begin, end) with the run of every cell of `cells` that holds anything; how many
  // there were.
  template <typename Visit>
  int ForEachFilledRun(const PassCells& cells, Visit&& visit) const {
    const int cols = map_.Cols();
    int filled = 0;
    for (int r = cells.r0; r <= cells.r1; ++r) {
      for (int c = cells.c0; c <= cells.c1; ++c) {
        const int at = r * cols + c;
        if (!Filled(at)) continue;
        const Entry* const run = items_.data() + start_[at];
        visit(run, run + count_[at]);
        ++filled;
      }
    }
    return filled;
  }
  // What runs of `filled` cells gave, in key order and each object once.
  void PutInKeyOrder(std::vector<Entry>& out, int filled) const {
    if (InKeyOrder(filled)) return;
    SortByKey(out);
    out.erase(std::unique(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.first == b.first; }),
              out.end());
  }

  // A few answers are the rule: an insertion sort beats the general one there. Keys are
  // unique per object, so any sort gives the same sequence.
  static void SortByKey(std::vector<Entry>& out) {
    if (out.size() > 16) {
      std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
      return;
    }
    for (std::size_t i = 1; i < out.size(); ++i) {
      const Entry e = out[i];
      std::size_t j = i;
      for (; j > 0 && out[j - 1].first > e.first; --j) out[j] = out[j - 1];
      out[j] = e;
    }
  }

  cPassCellMap map_;
  std::vector<Added> added_;  // in the order of adding
  std::vector<std::int32_t> count_;  // per cell
  std::vector<std::int32_t> start_;  // per cell in use: where its run starts in items_
  std::vector<Entry> items_;  // the runs of the cells in use
  std::vector<int> used_;  // the cells holding anything, each once
  // One bit per cell, set while it holds anything: on a sparse field most cells a query
  // covers are empty, and this small table answers that without touching the cells.
  std::vector<std::uint64_t> filled_;
  bool ascending_ = true;  // every Add since the reset came with a key no lower than the last
  std::uint64_t lastKey_ = 0;
};

// A grid of 64-pixel cells holding numbered objects of kinds, built afresh for one pass: each
// cell's numbers are a chain of links in one pool, so a build costs a link per covered cell and
// allocates nothing once the pool has grown. Objects are added kind by kind in ascending order,
// so each chain holds its kinds in runs, the highest first, and every link knows where the run
// after its own begins: a query for the other kinds steps over a kind's run at once, and its
// cost follows the objects it gives, not those it passes. A query may give a number more than
// once (an object in several of the cells asked) and gives them in no particular order: its
// caller puts what it found in order itself.
class cPassChains {
 public:
  void Reset(int mapWidth, int mapHeight) {
    map_.Fit(mapWidth, mapHeight);
    if (heads_.size() != map_.Cells()) {
      heads_.assign(map_.Cells(), -1);
    } else {
      // Only the cells in use are cleared: a rebuild costs what the objects cost, not the map.
      for (const Link& link : links_) heads_[link.cell] = -1;
    }
    links_.clear();
  }

  PassCells Cover(const WorldBox& box) const { return map_.Cover(box); }

  bool Empty() const { return links_.empty(); }

  // kind is never below the kind of the object added before it.
  void Add(std::int32_t id, std::int32_t kind, const PassCells& cells) {
    for (int r = cells.r0; r <= cells.r1; ++r) {
      for (int c = cells.c0; c <= cells.c1; ++c) {
        const std::int32_t cell = r * map_.Cols() + c;
        const std::int32_t head = heads_[cell];
        const std::int32_t nextKind = head >= 0 && links_[head].kind == kind ? links_[head].nextKind : head;
        links_.push_back(Link{id, kind, cell, head, nextKind});
        heads_[cell] = static_cast<std::int32_t>(links_.size()) - 1;
      }
    }
  }

  // The numbers in the cells whose kind is `lowest` or above, leaving out kind `skip`.
  template <typename Visit>
  void ForEachOtherKind(const PassCells& cells, std::int32_t skip, std::int32_t lowest, Visit&& visit) const {
    for (int r = cells.r0; r <= cells.r1; ++r) {
      for (int c = cells.c0; c <= cells.c1; ++c) {
        std::int32_t n = heads_[r * map_.Cols() + c];
        while (n >= 0 && links_[n].kind >= lowest) {
          if (links_[n].kind == skip) {
            n = links_[n].nextKind;
            continue;
          }
          visit(links_[n].id);
          n = links_[n].next;
        }
      }
    }
  }

 private:
  struct Link {
    std::int32_t id;
    std::int32_t kind;
    std::int32_t cell;
    std::int32_t next;      // the cell's link added before this one, -1 at its end
    std::int32_t nextKind;  // the cell's first link of a lower kind, -1 when none
  };

  cPassCellMap map_;
  std::vector<std::int32_t> heads_;  // each cell's last link, -1 when empty
  std::vector<Link> links_;
};
