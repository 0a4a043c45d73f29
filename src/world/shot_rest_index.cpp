#include "world/shot_rest_index.h"

#include "world/shot_obj.h"

namespace {

// Where a shot stands in the index besides a cell of its own.
constexpr std::int64_t kMoving = -1;
constexpr std::int64_t kOut = -2;

}  // namespace

cShotObj* cShotRestIndex::Next(const cShotObj* shot) { return shot->pRestNext; }

void cShotRestIndex::Clear() {
  for (Chain& chain : moving_) chain = Chain{};
  for (auto& chains : cells_) chains.clear();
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
    if (--chain.count == 0) {
      cells_[list].erase(found);
    } else {
      (prev != nullptr ? prev->pRestNext : chain.first) = next;
      if (next != nullptr) next->pRestPrev = prev;
    }
    --resting_;
  }
  shot.pRestPrev = shot.pRestNext = nullptr;
  shot.nRestCell = kOut;
  shot.bResting = 0;
}

bool cShotRestIndex::Rest(cShotObj& shot, int group, int mapWidth, int mapHeight) {
  if (shot.nRestCell != kMoving || group < 0 || group >= kNoGroup) return false;
  cPassCellMap map;
  map.Fit(mapWidth, mapHeight);
  if (resting_ != 0 && (map.Cols() != map_.Cols() || map.Rows() != map_.Rows())) return false;
  const PassCells cells = map.Cover(shot.HitBoxOf());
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
  ++resting_;
  return true;
}
