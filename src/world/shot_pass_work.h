#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "world/hit_box.h"
#include "world/pass_grid.h"
#include "world/shot_obj.h"

class cCharaBase;

// A shot of the pair pass by its group, its place in the group's list and its list slot
// (emptied when the shot is erased mid-pass), with what the pass reads of it, which holds
// still during the pass.
struct ShotPassEntry {
  std::uint32_t group = 0;
  std::uint32_t place = 0;
  cShotObj* const* slot = nullptr;
  cShotObj* shot = nullptr;  // the slot's shot when the pass began
  WorldBox box;
  bool erasable = false;
  std::uint8_t eraseLevel = 0;
};

// Two touching shots of different groups of which at least one is erasable: m of group j, the
// lower group, and l of group k, each at its place in its list.
struct ShotPair {
  ShotPassEntry m, l;
  // The order the pair pass visits them in.
  bool operator<(const ShotPair& o) const {
    if (m.group != o.m.group) return m.group < o.m.group;
    if (l.group != o.l.group) return l.group < o.l.group;
    if (m.place != o.m.place) return m.place < o.m.place;
    return l.place < o.l.place;
  }
  bool SamePlaces(const ShotPair& o) const {
    return m.group == o.m.group && l.group == o.l.group && m.place == o.m.place && l.place == o.l.place;
  }
};

// A shot of a list with characters near it, as the hit pass found it: its node in the list
// (its slot is emptied when it goes mid-pass) and its hit box.
struct ShotHitCandidate {
  cShotGroupList::iterator node;
  WorldBox box;
};

// A shot, by its place as the hit pass names it, touching a character of a list: the
// character's key in the pass's grid (its list and its place in it) and the character.
struct ShotTouch {
  std::uint32_t place = 0;
  std::pair<std::uint64_t, cCharaBase*> chara;
};

// What the shot passes keep between sub-steps: grids, per-group tables and query answers
// keep their storage, so a running frame allocates nothing for them.
struct ShotPassWork {
  cPassGrid<cCharaBase> charaGrid;
  std::vector<std::pair<std::uint64_t, cCharaBase*>> nearCharas;
  // The shots of one list that may have characters near them, in the list's order; those of
  // them that touch a character, unless the rest index holds them; and for every character list
  // the shots that touch its characters, in order, each with those characters in the list's
  // order. A shot is named by its place among the candidates (kListedCandidate set) or in the
  // rest index's array of its group. While the field holds still, a list's walk visits only
  // those, and meets only those characters.
  // Places fit below it: a group's array or the candidates would need 2^31 shots, over a
  // terabyte of them.
  static constexpr std::uint32_t kListedCandidate = std::uint32_t{1} << 31;
  std::vector<cShotObj*> gathered;
  std::vector<ShotHitCandidate> candidates;
  std::vector<std::vector<ShotTouch>> touches;
  std::vector<std::size_t> touchesBefore;  // per character list: where the shot's touches start
  // How often a list's shots near characters were found from the resting shots' cells, and
  // how often by walking the list.
  std::uint64_t listsFromCells = 0, listsWalked = 0;
  // The erasable shots of all groups, numbered by their place in erasable.
  cPassChains erasableShots;
  std::vector<ShotPassEntry> erasable;
  std::vector<ShotPair> pairs;
};
