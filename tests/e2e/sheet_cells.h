#pragma once

// A sheet's cells looked for in the program's screenshots: where the frame shows a cell's ink
// exactly in the sheet's colours.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "support/png_reader.h"

namespace e2e {

struct Cell {
  int x, y, w, h;
};

struct Place {
  int x, y;
  bool operator==(const Place&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Place& p) { return out << "(" << p.x << ", " << p.y << ")"; }

// The smallest rectangle round the points added.
struct Box {
  int left = 640, top = 480, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool Empty() const { return right < left; }
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// The game's bitmap `name` from its bmp folder.
inline platform::BmpImage Sheet(const std::filesystem::path& game, const char* name) {
  platform::BmpImage sheet;
  EXPECT_EQ(platform::LoadBmpFile((game / "bmp" / name).string(), sheet), platform::BmpError::None) << name;
  return sheet;
}

// The 640 x 480 screenshot `name`.png of the game's folder; a black frame when it is missing.
inline platform::Frame Shot(const std::filesystem::path& game, const std::string& name) {
  platform::Frame frame;
  EXPECT_TRUE(testsupport::ReadPng(game / (name + ".png"), frame)) << name;
  if (frame.width != 640 || frame.height != 480) frame = platform::Frame{640, 480, std::vector<std::uint32_t>(640 * 480)};
  return frame;
}

// The pixels of a sheet's cell that are not transparent (colour index 0) and that the frame
// does not show in the sheet's colour at (x, y) on the screen; -1 when the cell has none.
inline int Misses(const platform::Frame& frame, const platform::BmpImage& sheet, Cell c, int x, int y) {
  int ink = 0, misses = 0;
  for (int j = 0; j < c.h; ++j) {
    for (int i = 0; i < c.w; ++i) {
      if (sheet.Row(c.y + j)[c.x + i] == 0) continue;
      ++ink;
      const int sx = x + i, sy = y + j;
      if (sx < 0 || sx >= 640 || sy < 0 || sy >= 480) {
        ++misses;
        continue;
      }
      misses += (frame.At(sx, sy) & 0xFFFFFF) != (sheet.ColorAt(c.x + i, c.y + j) & 0xFFFFFF);
    }
  }
  return ink == 0 ? -1 : misses;
}

// Whether the frame shows every pixel the cell inks at (x, y), and the cell inks some.
inline bool ShownWhole(const platform::Frame& frame, const platform::BmpImage& sheet, Cell c, int x, int y) {
  bool ink = false;
  for (int j = 0; j < c.h; ++j) {
    for (int i = 0; i < c.w; ++i) {
      if (sheet.Row(c.y + j)[c.x + i] == 0) continue;
      ink = true;
      if ((frame.At(x + i, y + j) & 0xFFFFFF) != (sheet.ColorAt(c.x + i, c.y + j) & 0xFFFFFF)) return false;
    }
  }
  return ink;
}

// The left edges along row y where the cell is shown whole.
inline std::vector<int> FoundAlong(const platform::Frame& frame, const platform::BmpImage& sheet, Cell c, int y) {
  std::vector<int> found;
  for (int x = 0; x + c.w <= 640; ++x) {
    if (ShownWhole(frame, sheet, c, x, y)) found.push_back(x);
  }
  return found;
}

// Every place of the frame where the cell is shown whole, top to bottom, left to right.
inline std::vector<Place> FoundAll(const platform::Frame& frame, const platform::BmpImage& sheet, Cell c) {
  std::vector<Place> found;
  for (int y = 0; y + c.h <= 480; ++y) {
    for (const int x : FoundAlong(frame, sheet, c, y)) found.push_back({x, y});
  }
  return found;
}

// Pixels that differ between two frames inside [left, right) x [top, bottom).
inline int Differing(const platform::Frame& a, const platform::Frame& b, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) count += (a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF);
  return count;
}

}  // namespace e2e
