#pragma once

#include "gfx/mosaic_kernels.h"

// The mosaic's sums for blocks eight columns wide that lie whole in the source's columns, the
// common 8 x 8 mosaic: each block's rows go down one vector's lanes (at 16 bits two blocks side
// by side with AVX2), added once the band's rows are in. Block k starts at first + 8k; a band
// has at most 8 rows. sums[k] is set, not added to.

// 5-6-5 (redShift 11) or 1-5-5-5 (redShift 10) pixels.
void SumEights16(const WORD* first, long long pitch, int rows, int blocks, WORD key, bool keyed, int redShift,
                 ChannelSums* sums);
void SumEights32(const DWORD* first, long long pitch, int rows, int blocks, DWORD key, bool keyed, ChannelSums* sums);
