/*
 * Implements the grid's bookkeeping. Each entry owns a chain of pooled links, one for each cell it
 * covers. Each link sits both in its cell's doubly linked list and, through nextOfEntry, in its
 * entry's own list. Insert and Remove link and unlink at once, while PlaceMoved relinks moved
 * entries only when a query comes. Collect walks the covered cells, skips repeats using per-entry
 * stamps, and sorts by key. Freed links and entry ids go onto free lists and are reused.
 */
#include "world/spatial_index.h"

#include <algorithm>

void cSpatialIndex::Reset(int mapWidth, int mapHeight) {
  // Rounds up to whole cells: a width of 100 gives (100+63)>>6 = 2 columns and width_ 128, and a
  // zero or negative size still gives one cell.
  cols_ = std::max(1, (std::max(mapWidth, 1) + 63) >> kCellShift);
  rows_ = std::max(1, (std::max(mapHeight, 1) + 63) >> kCellShift);
  width_ = static_cast<double>(cols_) * 64;
  height_ = static_cast<double>(rows_) * 64;
  heads_.assign(static_cast<std::size_t>(cols_) * rows_, -1);
  // One bit per cell, rounded up to whole 64-bit words.
  occupied_.assign((heads_.size() + 63) / 64, 0);
  links_.clear();
  freeLinks_ = -1;
  // The objects of the old entries are gone with the field: their slots are not touched.
  entries_.clear();
  free_.clear();
  moved_.clear();
  stamp_.clear();
  ++generation_;
}

void cSpatialIndex::Link(std::int32_t id) {
  Entry& e = entries_[id];
  for (int r = e.r0; r <= e.r1; ++r) {
    for (int c = e.c0; c <= e.c1; ++c) {
      const std::int32_t cell = r * cols_ + c;
      std::int32_t n = freeLinks_;
      if (n >= 0) {
        freeLinks_ = links_[n].next;
      } else {
        n = static_cast<std::int32_t>(links_.size());
        links_.emplace_back();
      }
      const std::int32_t head = heads_[cell];
      // The link goes to the front of both the cell's chain and the entry's chain, so a cell lists
      // newest first; Collect's sort restores key order.
      links_[n] = CellLink{id, cell, -1, head, e.links};
      if (head >= 0) links_[head].prev = n;
      heads_[cell] = n;
      e.links = n;
      occupied_[cell >> 6] |= std::uint64_t{1} << (cell & 63);
    }
  }
}

void cSpatialIndex::Unlink(std::int32_t id) {
  Entry& e = entries_[id];
  for (std::int32_t n = e.links; n >= 0;) {
    // Copied, because this slot's next is overwritten below to chain it into the free list.
    const CellLink link = links_[n];
    if (link.prev >= 0) {
      links_[link.prev].next = link.next;
    } else {
      heads_[link.cell] = link.next;
      // The cell is empty only when the removed link was both its head and its last link, so only
      // then is its bit cleared.
      if (link.next < 0) occupied_[link.cell >> 6] &= ~(std::uint64_t{1} << (link.cell & 63));
    }
    if (link.next >= 0) links_[link.next].prev = link.prev;
    links_[n].next = freeLinks_;
    freeLinks_ = n;
    n = link.nextOfEntry;
  }
  e.links = -1;
}

void cSpatialIndex::Insert(cCharaBase* object, std::int32_t& slot, const WorldBox& box, std::uint64_t key) {
  // An object already in the index is taken out first, so it is never linked twice.
  if (slot >= 0) Remove(slot);
  std::int32_t id = 0;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<std::int32_t>(entries_.size());
    entries_.emplace_back();
    stamp_.push_back(0);
  }
  Entry& e = entries_[id];
  e.object = object;
  e.key = key;
  e.box = box;
  const Range range = Cover(box);
  e.c0 = range.c0;
  e.r0 = range.r0;
  e.c1 = range.c1;
  e.r1 = range.r1;
  Link(id);
  slot = id;
  ++generation_;
}

void cSpatialIndex::Remove(std::int32_t& slot) {
  if (slot < 0 || slot >= static_cast<std::int32_t>(entries_.size())) return;
  // The links are those of the cells last placed, whatever the box says since.
  Unlink(slot);
  // The cleared entry has moved false, so PlaceMoved skips this id if it is still listed in
  // moved_.
  entries_[slot] = Entry{};
  free_.push_back(slot);
  slot = -1;
  ++generation_;
}

void cSpatialIndex::PlaceMoved() {
  for (std::int32_t id : moved_) {
    Entry& e = entries_[id];
    if (!e.moved) continue;
    e.moved = false;
    const Range range = Cover(e.box);
    // A move within the same cells keeps its links.
    if (range.c0 == e.c0 && range.r0 == e.r0 && range.c1 == e.c1 && range.r1 == e.r1) continue;
    Unlink(id);
    e.c0 = range.c0;
    e.r0 = range.r0;
    e.c1 = range.c1;
    e.r1 = range.r1;
    Link(id);
  }
  moved_.clear();
}

void cSpatialIndex::Collect(const Range& range, std::vector<cCharaBase*>& out) {
  found_.clear();
  if (range.c0 == range.c1 && range.r0 == range.r1) {
    // An entry is linked into a cell once: one cell needs no marking.
    for (std::int32_t n = heads_[range.r0 * cols_ + range.c0]; n >= 0; n = links_[n].next) {
      found_.push_back(links_[n].id);
    }
  } else {
    // New entries start with stamp 0, so the current stamp must never be 0: on wraparound every
    // stamp is zeroed and counting restarts at 1.
    if (++stampNow_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      stampNow_ = 1;
    }
    for (int r = range.r0; r <= range.r1; ++r) {
      for (int c = range.c0; c <= range.c1; ++c) {
        const std::int32_t cell = r * cols_ + c;
        if (!Occupied(cell)) continue;
        for (std::int32_t n = heads_[cell]; n >= 0; n = links_[n].next) {
          const std::int32_t id = links_[n].id;
          if (stamp_[id] == stampNow_) continue;
          stamp_[id] = stampNow_;
          found_.push_back(id);
        }
      }
    }
  }
  if (found_.size() > 1) {
    std::sort(found_.begin(), found_.end(),
              [this](std::int32_t a, std::int32_t b) { return entries_[a].key < entries_[b].key; });
  }
  for (std::int32_t id : found_) out.push_back(entries_[id].object);
}
