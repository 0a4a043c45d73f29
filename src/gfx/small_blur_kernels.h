#pragma once

#include "gfx/blur_kernels.h"

// The box blur for windows of at most kBlurMaxCount pixels (blur_reciprocal.h) with channels of
// at most 8 bits, every sum in a 16-bit lane: source rows are split into planes of channel and
// count lanes as the window meets them, the column sums slide down a row by adding the entering
// row's planes and taking away those of the row leaving (16-bit rows read and split again,
// 32-bit ones kept in a ring of the window's rows), and each target row adds its windows along
// the column sums and divides by a reciprocal from a table of counts.
// False, with nothing drawn, for a job it does not take.
bool RunSmallBlur(const BlurJob& job, bool avx2);
