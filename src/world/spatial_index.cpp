#include "world/spatial_index.h"

#include <algorithm>

void cSpatialIndex::Reset(int mapWidth, int mapHeight) {
  cols_ = std::max(1, (std::max(mapWidth, 1) + 63) >> kCellShift);
  rows_ = std::max(1, (std::max(mapHeight, 1) + 63) >> kCellShift);
  width_ = static_cast<double>(cols_) * 64;
  height_ = static_cast<double>(rows_) * 64;
  cells_.assign(static_cast<std::size_t>(cols_) * rows_, {});
  occupied_.assign((cells_.size() + 63) / 64, 0);
  // The objects of the old entries are gone with the field: their slots are not touched.
  entries_.clear();
  free_.clear();
  moved_.clear();
  stamp_.clear();
  ++generation_;
}

void cSpatialIndex::Link(std::int32_t id) {
  const Entry& e = entries_[id];
  for (int r = e.r0; r <= e.r1; ++r) {
    for (int c = e.c0; c <= e.c1; ++c) {
      const std::size_t cell = static_cast<std::size_t>(r) * cols_ + c;
      cells_[cell].push_back(id);
      occupied_[cell >> 6] |= std::uint64_t{1} << (cell & 63);
    }
  }
}

void cSpatialIndex::Unlink(std::int32_t id) {
  const Entry& e = entries_[id];
  for (int r = e.r0; r <= e.r1; ++r) {
    for (int c = e.c0; c <= e.c1; ++c) {
      const std::size_t index = static_cast<std::size_t>(r) * cols_ + c;
      std::vector<std::int32_t>& cell = cells_[index];
      const auto it = std::find(cell.begin(), cell.end(), id);
      if (it != cell.end()) {
        *it = cell.back();
        cell.pop_back();
      }
      if (cell.empty()) occupied_[index >> 6] &= ~(std::uint64_t{1} << (index & 63));
    }
  }
}

void cSpatialIndex::Insert(cCharaBase* object, std::int32_t& slot, const WorldBox& box, std::uint64_t key) {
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
    const std::vector<std::int32_t>& cell = cells_[static_cast<std::size_t>(range.r0) * cols_ + range.c0];
    found_.assign(cell.begin(), cell.end());
  } else {
    if (++stampNow_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      stampNow_ = 1;
    }
    for (int r = range.r0; r <= range.r1; ++r) {
      for (int c = range.c0; c <= range.c1; ++c) {
        const std::size_t index = static_cast<std::size_t>(r) * cols_ + c;
        if (!Occupied(index)) continue;
        for (std::int32_t id : cells_[index]) {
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
