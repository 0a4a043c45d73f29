#pragma once

#include <cstdint>

// The cursor's sound rule, for the menus and the play scene's own menus alike: a direction word
// sounds the cursor once for each axis asked for (1 left and right, 2 up and down) on which it
// holds a key.
inline constexpr std::int32_t kCursorAxisHorizontal = 1;
inline constexpr std::int32_t kCursorAxisVertical = 2;
inline constexpr std::int32_t kCursorAxesBoth = 3;

constexpr bool CursorKeyOn(std::int32_t word, std::int32_t axes) {
  return ((axes & kCursorAxisHorizontal) != 0 && (word & 3) != 0) ||
         ((axes & kCursorAxisVertical) != 0 && (word & 12) != 0);
}
