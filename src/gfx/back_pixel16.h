#pragma once

#include <cstring>

#include "gfx/dd_state.h"

// A 16-bit texture pixel as the full-screen 16-bit back buffer holds it: each field moved from
// the screen's texture layout to the back buffer's, green doubled into its sixth bit. The two
// layouts are read once, so that a pixel loop reads no globals.
struct cBackPixel16 {
  unsigned redShift, greenShift, blueShift, redMax, greenMax, blueMax, backRed, backGreen, backBlue;

  static cBackPixel16 Current() {
    const DDPixelLayout& t = DDPixelFormat;
    const DDPixelLayout& b = DDBackPixelFormat;
    return {static_cast<unsigned>(t.nRedShift), static_cast<unsigned>(t.nGreenShift),
            static_cast<unsigned>(t.nBlueShift), static_cast<unsigned>(t.nRedMax),
            static_cast<unsigned>(t.nGreenMax), static_cast<unsigned>(t.nBlueMax),
            static_cast<unsigned>(b.nRedShift), static_cast<unsigned>(b.nGreenShift),
            static_cast<unsigned>(b.nBlueShift)};
  }

  unsigned operator()(unsigned pixel) const {
    const unsigned r = (pixel >> redShift) & redMax;
    const unsigned g = (pixel >> greenShift) & greenMax;
    const unsigned b = (pixel >> blueShift) & blueMax;
    return r << backRed | (g << 1) << backGreen | b << backBlue;
  }
};

// cBackPixel16 as two tables of 256 words, one for each byte of the texel: every field bit moves
// on its own, so a texel's move is the OR of its bytes' moves. Worth it from a few thousand
// texels a layout on.
struct cBackBytes16 {
  WORD low[256], high[256];

  explicit cBackBytes16(const cBackPixel16& move) {
    for (unsigned b = 0; b < 256; ++b) {
      low[b] = static_cast<WORD>(move(b));
      high[b] = static_cast<WORD>(move(b << 8));
    }
  }

  WORD operator()(unsigned texel) const { return static_cast<WORD>(low[texel & 0xFF] | high[(texel >> 8) & 0xFF]); }
};

// The byte tables of the last layout asked for, kept: the rotation asks once a row, and every
// row of a call, and of the next calls, has the same layout.
inline const cBackBytes16& KeptBackBytes16(const cBackPixel16& layout) {
  static cBackPixel16 kept{};
  static cBackBytes16 bytes(kept);
  if (std::memcmp(&kept, &layout, sizeof(layout)) != 0) {
    kept = layout;
    bytes = cBackBytes16(layout);
  }
  return bytes;
}
