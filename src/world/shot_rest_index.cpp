/*
 * Keeps the index's bookkeeping. A moving shot sits in a doubly linked chain per list. A resting
 * shot sits in a chain per cell of its group, and also has a slot in the group's array kept in
 * join order. Rest takes a moving shot out through Remove and links it at the front of its cell's
 * chain, and Remove undoes either state. A shot that leaves only empties its array entry.
 * PutInOrder and CompactIfHalfLeft later restore the order and drop empty entries, and compaction
 * waits while HoldPlaces is held so that places already handed out stay valid.
 */
#include "world/shot_rest_index.h"

#include <algorithm>

namespace {

// Where a shot stands in the index besides a cell of its own.
constexpr std::int64_t kMoving = -1;
constexpr std::int64_t kOut = -2;

}  // namespace

cShotObj* cShotRestIndex::Next(const cShotObj* shot) { return shot->pRestNext; }

void cShotRestIndex::Clear() {
  for (Chain& chain : moving_) chain = Chain{};
  for (auto& chains : cells_) chains.clear();
  for (int g = 0; g < kNoGroup; ++g) {
    ordered_[g].clear();
    sorted_[g] = 0;
    left_[g] = 0;
  }
  resting_ = 0;
}

void cShotRestIndex::AddMoving(cShotObj& shot, int list) {
  Chain& chain = moving_[list];
  shot.pRestPrev = chain.last;
  shot.pRestNext = nullptr;
  (chain.last != nullptr ? chain.last->pRestNext : chain.first) = &shot;
  chain.last = &shot;
  ++chain.count;
  shot.nRestCell = kMoving;
  shot.bResting = 0;
}

void cShotRestIndex::Remove(cShotObj& shot, int list) {
  if (shot.nRestCell == kOut) return;
  cShotObj* const prev = shot.pRestPrev;
  cShotObj* const next = shot.pRestNext;
  if (shot.nRestCell == kMoving) {
    Chain& chain = moving_[list];
    (prev != nullptr ? prev->pRestNext : chain.first) = next;
    (next != nullptr ? next->pRestPrev : chain.last) = prev;
    --chain.count;
  } else {
    const auto found = cells_[list].find(shot.nRestCell);
    Chain& chain = found->second;
    // When a cell's last shot goes, its whole map entry goes, so nothing is relinked; cell chains
    // keep no last pointer to fix.
    if (--chain.count == 0) {
      cells_[list].erase(found);
    } else {
      (prev != nullptr ? prev->pRestNext : chain.first) = next;
      if (next != nullptr) next->pRestPrev = prev;
    }
    --resting_;
    // The entry keeps its place and join, so every other shot's nRestSlot stays valid.
    ordered_[list][static_cast<std::size_t>(shot.nRestSlot)].shot = nullptr;
    shot.nRestSlot = -1;
    ++left_[list];
    // Compaction moves entries, so it waits until no holder relies on places.
    if (holds_ == 0) CompactIfHalfLeft(list);
  }
  shot.pRestPrev = shot.pRestNext = nullptr;
  shot.nRestCell = kOut;
  shot.bResting = 0;
}

bool cShotRestIndex::Rest(cShotObj& shot, int group, int mapWidth, int mapHeight) {
  if (shot.nRestCell != kMoving || group < 0 || group >= kNoGroup) return false;
  cPassCellMap map;
  map.Fit(mapWidth, mapHeight);
  // Cell numbers are stored in the shots, so the layout may only change when nothing rests.
  if (resting_ != 0 && (map.Cols() != map_.Cols() || map.Rows() != map_.Rows())) return false;
  const PassCells cells = map.Cover(shot.HitBoxOf());
  // ForEachChainNear looks back one cell per axis. So c0 3 with c1 4 is accepted, while c1 5 stays
  // moving.
  if (cells.c1 - cells.c0 > 1 || cells.r1 - cells.r0 > 1) return false;
  map_ = map;
  Remove(shot, group);
  const std::int64_t cell = static_cast<std::int64_t>(cells.r0) * map_.Cols() + cells.c0;
  Chain& chain = cells_[group][cell];
  shot.pRestPrev = nullptr;
  shot.pRestNext = chain.first;
  if (chain.first != nullptr) chain.first->pRestPrev = &shot;
  chain.first = &shot;
  ++chain.count;
  shot.nRestCell = cell;
  shot.bResting = 1;
  std::vector<RestingShot>& ordered = ordered_[group];
  // Joins 5 and 9 followed by 7 leave sorted_ at 2, and 7 is merged in on the next ordered read.
  const bool inOrder = sorted_[group] == ordered.size() && (ordered.empty() || ordered.back().join < shot.nJoin);
  shot.nRestSlot = static_cast<std::int64_t>(ordered.size());
  ordered.push_back(RestingShot{shot.HitBoxOf(), shot.GroupNode, &shot, shot.nJoin});
  if (inOrder) sorted_[group] = ordered.size();
  ++resting_;
  return true;
}

namespace {

bool JoinedBefore(const cShotRestIndex::RestingShot& a, const cShotRestIndex::RestingShot& b) { return a.join < b.join; }

}  // namespace

void cShotRestIndex::PutInOrder(int group) {
  std::vector<RestingShot>& ordered = ordered_[group];
  const auto mid = ordered.begin() + static_cast<std::ptrdiff_t>(sorted_[group]);
  std::sort(mid, ordered.end(), JoinedBefore);
  // The shots before the first late one keep their places: most often nearly all of them.
  const auto from = std::upper_bound(ordered.begin(), mid, *mid, JoinedBefore);
  std::inplace_merge(ordered.begin(), mid, ordered.end(), JoinedBefore);
  for (auto it = from; it != ordered.end(); ++it) {
    if (it->shot != nullptr) it->shot->nRestSlot = it - ordered.begin();
  }
  sorted_[group] = ordered.size();
}

void cShotRestIndex::HoldPlaces(bool hold) {
  // Holds are counted, so nested holds release only at the last.
  holds_ += hold ? 1 : -1;
  if (holds_ != 0) return;
  for (int group = 0; group < kNoGroup; ++group) CompactIfHalfLeft(group);
}

void cShotRestIndex::CompactIfHalfLeft(int group) {
  // With 10 entries, 5 left keeps the array and 6 compacts it.
  if (left_[group] * 2 <= ordered_[group].size()) return;
  std::vector<RestingShot>& ordered = ordered_[group];
  std::size_t kept = 0;
  std::size_t keptSorted = 0;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const RestingShot& r = ordered[i];
    if (r.shot == nullptr) continue;
    r.shot->nRestSlot = static_cast<std::int64_t>(kept);
    ordered[kept++] = r;
    // keptSorted ends as the count of survivors from the sorted prefix, which stay in order.
    if (i < sorted_[group]) keptSorted = kept;
  }
  ordered.resize(kept);
  sorted_[group] = keptSorted;
  left_[group] = 0;
}
