#pragma once

#include <cstdint>

struct LensJob;

// The lens's bent offsets for one quadrant, for |dx| in [axLo, axLo + cols) and |dy| in
// [ayLo, ayLo + rows): x and y bent for either sign, row by row, as 32-bit numbers. Offsets
// outside the disc bend x to kFar and y to 0; so do bends beyond it, which only the source's
// far side could reach, so they are drawn as places outside the source.
struct LensBends {
  static constexpr std::int32_t kFar = 1 << 30;
  long long axLo = 0, ayLo = 0, cols = 0, rows = 0;
  const std::int32_t *plusX = nullptr, *minusX = nullptr, *plusY = nullptr, *minusY = nullptr;
  // How far the disc's bends reach each way (right and down >= 0, left and up <= 0): a source
  // that holds them all needs no test per pixel.
  std::int32_t right = 0, left = 0, down = 0, up = 0;
};

// The table for the job's radius, depth and offsets, or null when its figures do not fit 32-bit
// numbers (a radius or depth from 2^25 on, a source centre, size or index from 2^29 on). The
// table is kept while later calls ask for the same one: the screen's lens redraws the same
// offsets every frame, and bending them costs a square root and two divisions each. Built on
// the path platform::Avx2Kernels chooses, with the same numbers on each.
const LensBends* LensBendsFor(const LensJob& lens);

// The table's bends as source index offsets, by * pitch + bx, for each pair of signs: [dy < 0]
// [dx < 0], laid out as the table. Only for offsets inside the disc whose bends stay inside the
// source; the others hold any number. Kept with the table while the pitch is the same.
struct LensOffsets {
  const std::int32_t* of[2][2] = {};
};
const LensOffsets& LensOffsetsFor(const LensBends& bends, long long pitch);

// The lowest and highest |d| of the offsets d in [first, last]: the quadrant a table of bends
// must cover.
void OffsetMagnitudes(long long first, long long last, long long& low, long long& high);
