#pragma once

#include <cstdint>

// The last pick of one edge's probes of the block map, with everything the pick was made from.
// A character tests each edge twice a sub-step, the second time mostly from the same place:
// the pick is taken again only when nothing it depends on has changed, so it is the pick the
// probes would make. Picks in which appearance conditions had a say are never kept, as those
// must be asked again.
struct EdgeMemo {
  enum Edge : int { kLeft = 0, kRight = 1, kFloor = 2, kCeiling = 3, kEdges = 4 };

  struct Key {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int32_t probes = 0;  // how many, and the distance between neighbours
    std::int32_t spacing = 0;
    std::int32_t group = 0;
    std::uint64_t mapVersion = 0;  // 0: nothing kept

    bool operator==(const Key&) const = default;
  };

  Key key;
  std::int32_t cell = 0;
  std::int32_t kind = 0;
};
