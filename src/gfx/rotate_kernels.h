#pragma once

#include "gfx/back_pixel16.h"
#include "gfx/dd_types.h"

// One target row of the software rotation: a fixed-point walk through the source, on the AVX2 or
// the baseline path (platform::Avx2Kernels) with the same pixels.
//
// At step k the walk stands at a + k * da and c + k * dc (1024ths of a pixel), and reads source
// pixel origin + (c >> 10) * pitch + (a >> 10), or origin + (c >> 10) * pitch - (a >> 10) when
// mirrored. Every step must read a pixel inside the source.
struct RotateWalk {
  long long a = 0, c = 0, da = 0, dc = 0;
  long long origin = 0, pitch = 0;  // in pixels
  bool mirrored = false;
  // Every pixel read has three more readable bytes after it, as the gathers of 8- and 16-bit
  // pixels read whole words; the walk must then stay off the source's last row.
  bool roomAfter = false;
};

// n pixels stored from out on; keyed walks leave out source pixels equal to the key.
void RotateRow32(DWORD* __restrict out, int n, const DWORD* source, const RotateWalk& walk, DWORD key, bool keyed);
// toBack, when given, moves each stored pixel into the full-screen back buffer's layout.
void RotateRow16(WORD* __restrict out, int n, const WORD* source, const RotateWalk& walk, WORD key, bool keyed,
                 const cBackPixel16* toBack);
void RotateRow8(BYTE* __restrict out, int n, const BYTE* source, const RotateWalk& walk, BYTE key, bool keyed);
