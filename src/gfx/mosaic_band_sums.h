#pragma once

#include <algorithm>
#include <cstdint>

#include "gfx/mosaic_kernels.h"

// The mosaic's sums a band at a time for the small blocks of the usual mosaics: the band's rows
// go down vector lanes, one lane a column, and the blocks are added up from those column sums.
// sums[k] is set, not added to.

// Columns [begin, end) of block k.
struct BlockColumns {
  int begin, end;
};
inline BlockColumns ColumnsOf(const MosaicBand& band, int k) {
  const long long start = static_cast<long long>(band.firstBlock + k) * band.b;
  return {static_cast<int>(std::max<long long>(start, band.lo)),
          static_cast<int>(std::min<long long>(start + band.b, band.hi))};
}

// Blocks [begin, end) of a band lie whole within its columns.
struct WholeBlocks {
  int begin, end;
};
inline WholeBlocks WholeBlocksOf(const MosaicBand& band) {
  const long long b = band.b;
  const long long begin = std::max<long long>(0, (band.lo + b - 1) / b - band.firstBlock);
  const long long end = std::min<long long>(band.blocks, band.hi / b - band.firstBlock);
  return begin < end ? WholeBlocks{static_cast<int>(begin), static_cast<int>(end)} : WholeBlocks{0, 0};
}

// Blocks eight columns wide that lie whole in the source's columns, the common 8 x 8 mosaic:
// each block's rows are added in the lanes of one vector (at 16 bits two blocks side by side
// with AVX2) and the lanes added up once the band's rows are in. Block k starts at first + 8k;
// a band has at most 8 rows. 16-bit pixels are 5-6-5 (redShift 11) or 1-5-5-5 (redShift 10).
void SumEights16(const WORD* first, long long pitch, int rows, int blocks, WORD key, bool keyed, int redShift,
                 ChannelSums* sums);
void SumEights32(const DWORD* first, long long pitch, int rows, int blocks, DWORD key, bool keyed, ChannelSums* sums);

// Blocks of at most kMostColumnBlock columns, the band's blocks cut by its columns too: each
// column's sums over the band's rows as four 16-bit fields of a word (at 16 bits the widened
// pixels of `widened`, as mosaic_kernels.cpp makes them, for the columns past the last vector),
// each block the sum of its columns' words.
constexpr int kMostColumnBlock = 16;
void SumColumns16(const WORD* first, const MosaicBand& band, WORD key, bool keyed, int redShift,
                  const std::uint64_t* widened, ChannelSums* sums);
void SumColumns32(const DWORD* first, const MosaicBand& band, DWORD key, bool keyed, ChannelSums* sums);
