#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "world/hit_box.h"
#include "world/pass_grid.h"
#include "world/shot_obj.h"

// The shots that still move, list by list, and the shots at rest by the cell their hit box
// starts in. A firing can stand a hundred thousand shots on the field, most often standing
// still: a shot whose own sub-step can change nothing (cShotObj::CanRest) leaves the lists the
// shot passes walk every sub-step, and the hit pass finds it from the cells the characters'
// boxes fill instead. The moving shots keep one list per group and one for the shots of no
// group, each in the order they joined.
//
// Each group's resting shots are also kept in the order they joined, each with its hit box and
// its node in the group's list, side by side in one array: where most of a group's shots lie by
// characters, the hit pass reads the array instead of the shots, a few bytes each instead of a
// cache line or two of a shot scattered in memory.
class cShotRestIndex {
 public:
  static constexpr int kNoGroup = 8;
  static constexpr int kLists = kNoGroup + 1;

  // A resting shot as the group's array holds it; one that has left keeps its place and join
  // without a shot until the array drops it.
  struct RestingShot {
    WorldBox box;
    cShotGroupList::iterator node;
    cShotObj* shot = nullptr;
    std::uint64_t join = 0;
  };

  // Forgets every shot.
  void Clear();
  // A new shot moves: it goes last in its list.
  void AddMoving(cShotObj& shot, int list);
  // Takes the shot out of its list or its cell; a shot in neither stays out.
  void Remove(cShotObj& shot, int list);
  // Lays a moving shot of a group to rest in the cell its box starts in, on a map of this size.
  // A shot is found from the cells near it only while its box covers at most two cells a side,
  // and the cells keep one layout while any shot rests: otherwise it stays moving (false).
  bool Rest(cShotObj& shot, int group, int mapWidth, int mapHeight);
  cShotObj* FirstMoving(int list) const { return moving_[list].first; }
  std::int64_t RestingCount() const { return resting_; }
  // Whether the resting shots' cells are laid out as the grid's are.
  bool SameCells(const cPassCellMap& map) const {
    return resting_ == 0 || (map.Cols() == map_.Cols() && map.Rows() == map_.Rows());
  }
  std::int64_t MovingCount(int list) const { return moving_[list].count; }
  // Whether ForEachRestingNear would visit fewer than `limit` resting shots of the group.
  bool FewerRestingNear(int group, const std::vector<int>& cells, std::int64_t limit) const {
    std::int64_t count = 0;
    ForEachChainNear(group, cells, [&count, limit](const Chain& chain) {
      count += chain.count;
      return count < limit;
    });
    return count < limit;
  }
  // Calls visit with every resting shot of the group, as a RestingShot and its place in the
  // group's array, in the order they joined.
  template <typename Visit>
  void ForEachRestingInOrder(int group, Visit&& visit) {
    if (sorted_[group] != ordered_[group].size()) PutInOrder(group);
    const std::vector<RestingShot>& ordered = ordered_[group];
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      if (ordered[i].shot != nullptr) visit(ordered[i], static_cast<std::uint32_t>(i));
    }
  }
  // The entry at a place ForEachRestingInOrder gave, while places are held: its shot is null
  // once the shot has left.
  const RestingShot& RestingAt(int group, std::uint32_t place) const { return ordered_[group][place]; }
  // While held (as often as it is asked), shots leaving keep every other shot's place in the
  // arrays.
  void HoldPlaces(bool hold);
  // Calls visit with every resting shot of the group whose box can reach one of the cells
  // (indexes into a grid with the same layout), some more than once.
  template <typename Visit>
  void ForEachRestingNear(int group, const std::vector<int>& cells, Visit&& visit) const {
    ForEachChainNear(group, cells, [&visit](const Chain& chain) {
      for (cShotObj* shot = chain.first; shot != nullptr; shot = Next(shot)) visit(shot);
      return true;
    });
  }

 private:
  struct Chain {
    cShotObj* first = nullptr;
    cShotObj* last = nullptr;  // kept for the moving lists only
    std::int64_t count = 0;
  };
  static cShotObj* Next(const cShotObj* shot);
  // Merges the shots that came to rest out of order into the rest of a group's array.
  void PutInOrder(int group);
  // Drops the shots that have left from a group's array, keeping its order, once they are more
  // than half of it.
  void CompactIfHalfLeft(int group);
  // Calls visit with each chain near the cells while it returns true.
  template <typename Visit>
  void ForEachChainNear(int group, const std::vector<int>& cells, Visit&& visit) const {
    const std::unordered_map<std::int64_t, Chain>& chains = cells_[group];
    if (chains.empty()) return;
    const int cols = map_.Cols();
    for (const int cell : cells) {
      const int c = cell % cols;
      const int r = cell / cols;
      // A box starts in its own cell or in the one before it on either axis.
      for (int dr = 0; dr <= 1 && dr <= r; ++dr) {
        for (int dc = 0; dc <= 1 && dc <= c; ++dc) {
          const auto found = chains.find(static_cast<std::int64_t>(r - dr) * cols + (c - dc));
          if (found != chains.end() && !visit(found->second)) return;
        }
      }
    }
  }

  Chain moving_[kLists];
  std::unordered_map<std::int64_t, Chain> cells_[kNoGroup];
  // The resting shots of each group; a shot's place in it is its nRestSlot. Shots mostly come to
  // rest in the order they joined and are only appended: the first sorted_ entries are in order,
  // and those after them are merged in before the array is next read. A shot leaving only
  // empties its entry, and the array drops such entries once they are half of it.
  std::vector<RestingShot> ordered_[kNoGroup];
  std::size_t sorted_[kNoGroup] = {};
  std::size_t left_[kNoGroup] = {};
  int holds_ = 0;
  cPassCellMap map_;
  std::int64_t resting_ = 0;
};
