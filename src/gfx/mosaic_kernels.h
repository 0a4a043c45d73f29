#pragma once

#include <cstdint>

#include "gfx/dd_types.h"

// The loops of DirectDraw's averaging mosaic over one band of blocks, on the AVX2 or the baseline
// path (platform::Avx2Kernels) with the same results.

// A band: `rows` rows from `first` on, `pitch` pixels apart; its block k (of `blocks`) covers
// columns (firstBlock + k) * b to that + b - 1, cut to columns [lo, hi).
struct MosaicBand {
  int rows, b, firstBlock, blocks, lo, hi;
  long long pitch;
};

struct ChannelSums {
  unsigned red = 0, green = 0, blue = 0, count = 0;
};
// sums[k] set to block k's colour bytes summed and its pixels counted, leaving out pixels equal
// to the key when keyed.
void SumBand32(const DWORD* first, const MosaicBand& band, DWORD key, bool keyed, ChannelSums* sums);
// Each block k not kLeftAlone set to colour[k]'s colour bytes, every pixel keeping its fourth byte.
void FillBand32(DWORD* first, const MosaicBand& band, const DWORD* colour);

// sums[k] set to block k's channels, widened to 0..255 (field * 255 / max, a maximum below 1
// taken as 1), summed, and its pixels counted, leaving out pixels equal to the key when keyed.
void SumBand16(const WORD* first, const MosaicBand& band, WORD key, bool keyed, const DDPixelLayout& layout,
               ChannelSums* sums);
// Each block k not kLeftAlone set to colour[k].
void FillBand16(WORD* first, const MosaicBand& band, const DWORD* colour);

// The blocks' colours from their sums: each channel's sum divided by the count (truncated), at 16
// bits brought back to its field as average * max / 255 (truncated). A block that counted no
// pixel or, when keyed, whose colour equals the key (at 32 bits its colour bytes) is left alone.
// `mostCounted` bounds every count: up to kMosaicFloatCount the blocks divide several at a time.
constexpr DWORD kLeftAlone = 0xFFFFFFFFu;  // a colour's high byte is always clear
constexpr int kMosaicFloatCount = 256;
void BandColours32(const ChannelSums* sums, int blocks, int mostCounted, DWORD key, bool keyed, DWORD* colours);
void BandColours16(const ChannelSums* sums, int blocks, int mostCounted, const DDPixelLayout& layout, DWORD key,
                   bool keyed, DWORD* colours);
