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
  cShotObj* shot = nullptr;  // the slot's shot when the pass began
  WorldBox box;
  PassCells cells;
  bool erasable = false;
  std::uint8_t eraseLevel = 0;
};

// A shot by its group and its place in the group's list.
struct ShotPairPlace {
  std::uint32_t group = 0;
  std::uint32_t place = 0;
};

// Two touching shots of different groups of which at least one is erasable: m of group j,
// the lower group, and l of group k. Ordered as the pair pass visits them.
struct ShotPair {
  std::uint32_t j = 0, k = 0, m = 0, l = 0;
  bool operator<(const ShotPair& o) const {
    if (j != o.j) return j < o.j;
    if (k != o.k) return k < o.k;
    if (m != o.m) return m < o.m;
    return l < o.l;
  }
  bool operator==(const ShotPair& o) const = default;
};

// What the shot passes keep between sub-steps: grids, per-group tables and query answers
// keep their storage, so a running frame allocates nothing for them.
struct ShotPassWork {
  cPassGrid<cCharaBase> charaGrid;
  std::vector<std::pair<std::uint64_t, cCharaBase*>> nearCharas;
  std::vector<std::vector<ShotPassEntry>> entries;  // per shot group, by place in its list
  // The erasable shots of all groups, numbered by place in erasablePlaces.
  cPassChains erasableShots;
  std::vector<ShotPairPlace> erasablePlaces;
  std::vector<ShotPair> pairs;
};
