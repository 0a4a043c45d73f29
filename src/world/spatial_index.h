#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/hit_box.h"

class cCharaBase;

// A uniform grid of 64-pixel cells over the map holding characters by a box. A query gives
// the characters whose box may meet a given box, in the order of their keys (the order of the
// list the caller walks), so a caller that applies its own exact test visits the same objects
// in the same order as a walk over the whole list. Every change bumps the generation, so a
// walk can tell when to ask again.
//
// A character moves several times a sub-step (each axis, each clamp) but the grid is asked
// far less often, so a move only notes the box: the cells follow at the next query, from the
// box last given, which is what placing it at every move would have left.
class cSpatialIndex {
 public:
  static constexpr int kCellShift = 6;  // 64 pixels
  void Reset(int mapWidth, int mapHeight);
  // slot is the object's own record of where it sits in this index (-1 outside).
  void Insert(cCharaBase* object, std::int32_t& slot, const WorldBox& box, std::uint64_t key);
  void Remove(std::int32_t& slot);
  // Called at every step of every character: kept inline in the callers.
  [[gnu::always_inline]] void Move(std::int32_t slot, const WorldBox& box) {
    if (slot < 0 || slot >= static_cast<std::int32_t>(entries_.size())) return;
    Entry& e = entries_[slot];
    e.box = box;
    // Moves are counted even within the same cells: a walk re-tests after any of them.
    ++generation_;
    if (!e.moved) {
      e.moved = true;
      moved_.push_back(slot);
    }
  }
  // Asked for every character at every sub-step, mostly about one empty cell: that answer
  // is given inline, the rest by Collect.
  void Query(const WorldBox& box, std::vector<cCharaBase*>& out) {
    out.clear();
    if (!moved_.empty()) PlaceMoved();
    const Range range = Cover(box);
    if (range.c0 == range.c1 && range.r0 == range.r1 && !Occupied(static_cast<std::size_t>(range.r0) * cols_ + range.c0)) {
      return;
    }
    Collect(range, out);
  }
  std::uint64_t Generation() const { return generation_; }
  std::uint64_t KeyOf(std::int32_t slot) const { return entries_[slot].key; }

 private:
  struct Entry {
    cCharaBase* object = nullptr;
    std::uint64_t key = 0;
    WorldBox box;  // as last given; the cells below may lag behind it until the next query
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    std::int32_t links = -1;  // its first link; the others follow by nextOfEntry
    bool moved = false;  // listed in moved_ to be placed again
  };
  // An entry's place in one cell: the cells' lists are chains of links in one pool, so a
  // character crossing into a cell it never visited takes a free link instead of giving the
  // cell storage of its own, and a running stage allocates nothing.
  struct CellLink {
    std::int32_t id = -1;
    std::int32_t cell = -1;
    std::int32_t prev = -1, next = -1;  // in the cell's chain; next also chains the free links
    std::int32_t nextOfEntry = -1;
  };
  struct Range {
    int c0, r0, c1, r1;
  };
  // The cells a box covers. An inverted box still meets boxes that span its edge: both of
  // its ends are covered. Outside the map (or NaN) counts as its edge cells; inside,
  // truncation is the floor.
  Range Cover(const WorldBox& box) const {
    Range range;
    CoverAxis(box.left, box.right, width_, cols_, range.c0, range.c1);
    CoverAxis(box.top, box.bottom, height_, rows_, range.r0, range.r1);
    return range;
  }
  static void CoverAxis(double a, double b, double limit, int count, int& lo, int& hi) {
    // The usual box lies ordered inside the map: every test of Cell passes for both ends.
    if (a >= 0 && a <= b && b < limit) {
      lo = static_cast<int>(a) >> kCellShift;
      hi = static_cast<int>(b) >> kCellShift;
    } else {
      lo = Cell(std::min(a, b), limit, count);
      hi = Cell(std::max(a, b), limit, count);
    }
  }
  static int Cell(double v, double limit, int count) {
    if (!(v >= 0)) return 0;
    if (v >= limit) return count - 1;
    return static_cast<int>(v) >> kCellShift;
  }
  void Link(std::int32_t id);
  void Unlink(std::int32_t id);
  // The moved entries into the cells of their last boxes.
  void PlaceMoved();
  // The entries linked into the range's cells, each once, in key order.
  void Collect(const Range& range, std::vector<cCharaBase*>& out);

  int cols_ = 1;
  int rows_ = 1;
  double width_ = 64;   // cols_ * 64: beyond it a coordinate falls into the last column
  double height_ = 64;  // rows_ * 64
  std::vector<std::int32_t> heads_;  // each cell's first link, -1 when empty
  std::vector<CellLink> links_;
  std::int32_t freeLinks_ = -1;
  // One bit a cell, set while it holds anything: most queries meet only empty cells, and this
  // answers them from a few cache lines.
  std::vector<std::uint64_t> occupied_;
  bool Occupied(std::size_t cell) const { return (occupied_[cell >> 6] >> (cell & 63) & 1) != 0; }
  std::vector<Entry> entries_;
  std::vector<std::int32_t> free_;
  // Entries moved since the last query; one whose flag is clear again was removed meanwhile.
  std::vector<std::int32_t> moved_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t stampNow_ = 0;
  std::vector<std::int32_t> found_;  // a query's entries before they are put in key order
  std::uint64_t generation_ = 0;
};
