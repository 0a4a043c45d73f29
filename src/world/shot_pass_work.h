#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "world/hit_box.h"
#include "world/pass_grid.h"

class cCharaBase;
class cShotObj;

// One place of a shot group's list as the pair pass sees it: the list slot (emptied when its
// shot is erased mid-pass) and what the pass reads of the shot, which holds still during it.
struct ShotPassEntry {
  cShotObj* const* slot = nullptr;
  WorldBox box;
  PassCells cells;
  bool erasable = false;
  std::uint8_t eraseLevel = 0;
};

// What the shot passes keep between sub-steps: grids, per-group tables and query answers
// keep their storage, so a running frame allocates nothing for them.
struct ShotPassWork {
  cPassGrid<cCharaBase> charaGrid;
  std::vector<std::pair<std::uint64_t, cCharaBase*>> nearCharas;
  // Per shot group: all its shots, and its erasable ones only.
  std::vector<cPassGrid<cShotObj>> allShots, erasableShots;
  std::vector<std::vector<ShotPassEntry>> entries;  // per shot group, by place in its list
  std::vector<std::pair<std::uint64_t, cShotObj*>> nearShots;
};
