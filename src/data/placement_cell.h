#pragma once

#include <cstdint>

// The ring of blocks round every stage's playable cells, on each side.
constexpr std::int32_t kStageMargin = 10;

// A placement's cell counts from inside the ring of margin blocks round the map, so its first
// dot lies the margin's width further on; its centre is half a block past that.
constexpr std::int64_t PlacementCellDots(std::int64_t cell, std::int64_t margin) { return (cell + margin) * 32; }
constexpr std::int64_t PlacementCellCentreDots(std::int64_t cell, std::int64_t margin) {
  return PlacementCellDots(cell, margin) + 16;
}
