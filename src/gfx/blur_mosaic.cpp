/*
 * Applies a box blur or a mosaic from a source record onto a rectangle of a target record. Each
 * entry point locks both records through Locks, then picks a Channels mode from lpDTCon, DDBpp and
 * whether the target is the full-screen back buffer. The blur clips the rectangle to each record
 * with Inside, packs the pixel layout into a BlurJob and hands it to RunBlur. The mosaic either
 * copies each block's top-left source pixel or averages each block band by band through the mosaic
 * kernels. The pixel globals (DDBpp, DDPixelFormat, DDBackPixelFormat, DDTransmitKey) are read on
 * every call.
 */
#include "gfx/blur_mosaic.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/report_log.h"
#include "gfx/blend_table.h"
#include "gfx/blur_kernels.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/mosaic_kernels.h"
#include "gfx/surface_lock.h"
#include "gfx/texel_key.h"

namespace {

// A blit rectangle larger than this is refused: the blur's running sums stay exact in 32 bits.
constexpr long long kMaxEffectPixels = 1LL << 24;

// Holds both locks for one call. The members are built in declaration order, target first. ok() is
// false when either lock yielded no bits.
struct Locks {
  Locks(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) : dst(lpDst), src(lpSrc) {}
  bool ok() const { return dst.m_lpBits != nullptr && src.m_lpBits != nullptr; }
  cSurfaceLock dst;
  cSurfaceLock src;
};

// How one mode reads a source pixel's three channels and writes an average.
struct Channels {
  bool direct3D = false;
  bool toBack = false;  // Direct3D 16 bits onto the full-screen back buffer
  // A pixel counts as absent only when the blit is keyed. DirectDraw compares the whole value with
  // DDTransmitKey. Direct3D asks TexelAbsent16 at 16 bits and tests for a zero alpha byte at 32
  // bits.
  bool Transparent(DWORD p, bool keyed) const {
    if (!keyed) return false;
    if (!direct3D) return p == DDTransmitKey;
    return DDBpp == 16 ? TexelAbsent16(p) : (p >> 24) == 0;
  }
  // At 32 bits the layout is fixed at 8 bits per channel, from bits 16, 8 and 0. Otherwise each
  // channel is shifted down and masked by its max, so a max of 31 keeps 5 bits.
  void Read(DWORD p, unsigned out[3]) const {
    if (DDBpp == 32) {
      out[0] = (p >> 16) & 0xFF;
      out[1] = (p >> 8) & 0xFF;
      out[2] = p & 0xFF;
      return;
    }
    const DDPixelLayout& f = DDPixelFormat;
    out[0] = (p >> f.nRedShift) & static_cast<unsigned>(f.nRedMax);
    out[1] = (p >> f.nGreenShift) & static_cast<unsigned>(f.nGreenMax);
    out[2] = (p >> f.nBlueShift) & static_cast<unsigned>(f.nBlueMax);
  }
  // At 32 bits Direct3D forces the alpha byte to 0xFF, and DirectDraw keeps the old pixel's top
  // byte. For the back buffer, channels go unmasked and green is doubled, so a green of 20 is
  // written as 40.
  DWORD Write(const unsigned c[3], DWORD old) const {
    if (DDBpp == 32) {
      const DWORD high = direct3D ? 0xFF000000u : (old & 0xFF000000u);
      return high | c[0] << 16 | c[1] << 8 | c[2];
    }
    if (toBack) {
      const DDPixelLayout& b = DDBackPixelFormat;
      return c[0] << b.nRedShift | (c[1] * 2) << b.nGreenShift | c[2] << b.nBlueShift;
    }
    const DDPixelLayout& f = DDPixelFormat;
    DWORD p = (c[0] & static_cast<unsigned>(f.nRedMax)) << f.nRedShift |
              (c[1] & static_cast<unsigned>(f.nGreenMax)) << f.nGreenShift |
              (c[2] & static_cast<unsigned>(f.nBlueMax)) << f.nBlueShift;
    if (direct3D) p |= (static_cast<unsigned>(f.nAlphaMax) & 1) << f.nAlphaShift;
    return p;
  }
};

// The rectangle's rows or columns (0..n-1) whose place origin + k lies in 0..size-1.
struct Span {
  int first = 0;
  int last = 0;  // excluded
};
// Worked case: origin -3, n 10, size 5 gives first = 3 and last = min(10, 8) = 8, so rectangle
// places 3..7 land on record places 0..4. No overlap yields the empty span {0, 0}.
Span Inside(long long origin, int n, long long size) {
  const long long first = std::max(0LL, -origin);
  const long long last = std::min<long long>(n, size - origin);
  return first < last ? Span{static_cast<int>(first), static_cast<int>(last)} : Span{0, 0};
}

// The blur's job in this mode: which source and target places the rectangle covers, how a
// pixel's channels are read and an average written.
BlurJob MakeBlurJob(const Locks& l, int x, int y, int w, int h, int rx, int ry, int sx, int sy, bool keyed,
                    const Channels& ch) {
  // The source and target pointers address the rectangle's own (0, 0), which may lie off the
  // record. Only the spans decide which rows and columns are read or written.
  BlurJob job;
  const Span sourceColumns = Inside(sx, w, l.src.m_lpSD->nWidth), sourceRows = Inside(sy, h, l.src.m_lpSD->nHeight);
  const Span targetColumns = Inside(x, w, l.dst.m_lpSD->nWidth), targetRows = Inside(y, h, l.dst.m_lpSD->nHeight);
  job.bytes = DDBpp / 8;
  // Pitch is counted in pixels, so the row and column offset is scaled by the pixel's byte count.
  job.source = l.src.m_lpBits + (static_cast<long long>(sy) * l.src.m_nPitch + sx) * job.bytes;
  job.sourcePitch = l.src.m_nPitch;
  job.sourceRows[0] = sourceRows.first;
  job.sourceRows[1] = sourceRows.last;
  job.sourceColumns[0] = sourceColumns.first;
  job.sourceColumns[1] = sourceColumns.last;
  job.target = l.dst.m_lpBits + (static_cast<long long>(y) * l.dst.m_nPitch + x) * job.bytes;
  job.targetPitch = l.dst.m_nPitch;
  job.targetRows[0] = targetRows.first;
  job.targetRows[1] = targetRows.last;
  job.targetColumns[0] = targetColumns.first;
  job.targetColumns[1] = targetColumns.last;
  job.w = w;
  job.h = h;
  job.rx = rx;
  job.ry = ry;
  job.keyed = keyed;
  // These settings mirror Channels::Transparent. DirectDraw compares every bit with the key.
  // Direct3D treats zero shown bits (16-bit) or a zero alpha byte (32-bit) as absent.
  if (keyed) {
    if (!ch.direct3D) {
      job.absentMask = 0xFFFFFFFFu;
      job.absentValue = DDTransmitKey;
    } else {
      job.absentMask = DDBpp == 16 ? kShownBits16 : 0xFF000000u;
      job.absentValue = 0;
    }
  }
  // At 32 bits the BlurJob's default 8:8:8 shifts and masks already fit. Only the top byte is
  // chosen here: kept from the old pixel under DirectDraw, and set opaque under Direct3D.
  if (DDBpp == 32) {
    job.keep = ch.direct3D ? 0u : 0xFF000000u;
    job.extra = ch.direct3D ? 0xFF000000u : 0u;
    return job;
  }
  const DDPixelLayout& f = DDPixelFormat;
  const int shifts[3] = {f.nRedShift, f.nGreenShift, f.nBlueShift};
  const int maxes[3] = {f.nRedMax, f.nGreenMax, f.nBlueMax};
  for (int k = 0; k < 3; ++k) {
    job.readShift[k] = shifts[k];
    job.readMask[k] = static_cast<unsigned>(maxes[k]);
  }
  // All-ones write masks leave each average unclipped, and greenScale 2 doubles green, matching
  // Channels::Write for the back buffer.
  if (ch.toBack) {
    const DDPixelLayout& b = DDBackPixelFormat;
    const int backShifts[3] = {b.nRedShift, b.nGreenShift, b.nBlueShift};
    for (int k = 0; k < 3; ++k) {
      job.writeShift[k] = backShifts[k];
      job.writeMask[k] = 0xFFFFFFFFu;
    }
    job.greenScale = 2;
    return job;
  }
  for (int k = 0; k < 3; ++k) {
    job.writeShift[k] = shifts[k];
    job.writeMask[k] = static_cast<unsigned>(maxes[k]);
  }
  // The alpha bit is the low bit of nAlphaMax placed at nAlphaShift, the same bit Channels::Write
  // sets.
  if (ch.direct3D) job.extra = (static_cast<unsigned>(f.nAlphaMax) & 1) << f.nAlphaShift;
  return job;
}

template <typename Pixel>
Pixel* RowOf(const cSurfaceLock& lock, long long y) {
  return reinterpret_cast<Pixel*>(lock.m_lpBits) + y * lock.m_nPitch;
}

// Where block (bi, bj) of size b covers the target: the block cut by the rectangle and the
// target record.
template <typename Pixel, typename Put>
void FillBlock(const cSurfaceLock& dst, int x, int y, int bi, int bj, int b, Span columns, Span rows, Put&& put) {
  // The block is cut to the rectangle's target span. i and j are rectangle places and are offset
  // by x and y only when the row is addressed.
  const int i0 = std::max(bi, columns.first), i1 = std::min(bi + b, columns.last);
  const int j0 = std::max(bj, rows.first), j1 = std::min(bj + b, rows.last);
  for (int j = j0; j < j1; ++j) {
    Pixel* row = RowOf<Pixel>(dst, static_cast<long long>(y) + j) + x;
    for (int i = i0; i < i1; ++i) row[i] = put(row[i]);
  }
}

// Each block of b x b takes the colour of its top-left source pixel. A block whose corner lies off
// the source, or is transparent, leaves the target alone. Under Direct3D 32-bit the colour is made
// opaque first, and for the back buffer it is converted through Read and Write.
template <typename Pixel>
void MosaicTopLeft(const Locks& l, int x, int y, int w, int h, int b, int sx, int sy, bool keyed, const Channels& ch) {
  const Span targetColumns = Inside(x, w, l.dst.m_lpSD->nWidth), targetRows = Inside(y, h, l.dst.m_lpSD->nHeight);
  const Span sourceColumns = Inside(sx, w, l.src.m_lpSD->nWidth), sourceRows = Inside(sy, h, l.src.m_lpSD->nHeight);
  for (int bj = 0; bj < h; bj += b) {
    if (bj < sourceRows.first || bj >= sourceRows.last) continue;
    const Pixel* sourceRow = RowOf<Pixel>(l.src, static_cast<long long>(sy) + bj) + sx;
    for (int bi = 0; bi < w; bi += b) {
      if (bi < sourceColumns.first || bi >= sourceColumns.last) continue;
      DWORD p = sourceRow[bi];
      if (ch.Transparent(p, keyed)) continue;
      if (ch.direct3D && DDBpp == 32) p |= 0xFF000000u;
      if (ch.toBack) {
        unsigned c[3];
        ch.Read(p, c);
        p = ch.Write(c, 0);
      }
      const auto colour = static_cast<Pixel>(p);
      FillBlock<Pixel>(l.dst, x, y, bi, bj, b, targetColumns, targetRows, [colour](Pixel) { return colour; });
    }
  }
}

// A band of blocks at a time: its sums, then its colours, then its rows filled.
template <typename Pixel>
void MosaicAverage(const Locks& l, int x, int y, int w, int h, int b, int sx, int sy, bool keyed) {
  // Sums each band of source rows per block, turns the sums into colours, then fills the same band
  // of target rows with those colours.
  const DDPixelLayout& f = DDPixelFormat;
  const Span targetColumns = Inside(x, w, l.dst.m_lpSD->nWidth), targetRows = Inside(y, h, l.dst.m_lpSD->nHeight);
  const Span sourceColumns = Inside(sx, w, l.src.m_lpSD->nWidth), sourceRows = Inside(sy, h, l.src.m_lpSD->nHeight);
  // Only blocks that meet both the source's and the target's columns are walked: the others have
  // no pixel to average or none to fill. So the records' widths bound the work, not w.
  const int lo = std::max(sourceColumns.first, targetColumns.first);
  const int hi = std::min(sourceColumns.last, targetColumns.last);
  if (lo >= hi) return;
  // Worked case: lo 5, hi 23, b 8 gives firstBlock 0 and blocks = 22 / 8 - 0 + 1 = 3.
  const int firstBlock = lo / b, blocks = (hi - 1) / b - firstBlock + 1;
  std::vector<ChannelSums> sums(static_cast<std::size_t>(blocks));
  std::vector<DWORD> colours(sums.size());
  // b * b is the most pixels a block holds, capped at kMaxEffectPixels. For example, b = 5000
  // gives 25,000,000, which is cut to 16,777,216.
  const int mostCounted = static_cast<int>(std::min<long long>(static_cast<long long>(b) * b, kMaxEffectPixels));
  const auto key = static_cast<Pixel>(DDTransmitKey);
  // bj is 64-bit so that bj + b cannot overflow when b is near the int limit.
  for (long long bj = 0; bj < h; bj += b) {
    const int j0 = static_cast<int>(std::max<long long>(bj, sourceRows.first));
    const int j1 = static_cast<int>(std::min<long long>(bj + b, sourceRows.last));
    // A band with no rows on the source has every block's sums zeroed, so its colours come from
    // empty sums.
    if (j0 >= j1) {
      std::fill(sums.begin(), sums.end(), ChannelSums{});
    } else {
      const MosaicBand band{j1 - j0, b, firstBlock, blocks, sourceColumns.first, sourceColumns.last, l.src.m_nPitch};
      const Pixel* first = RowOf<Pixel>(l.src, static_cast<long long>(sy) + j0) + sx;
      if constexpr (sizeof(Pixel) == 4) {
        SumBand32(first, band, key, keyed, sums.data());
      } else {
        SumBand16(first, band, key, keyed, f, sums.data());
      }
    }
    if constexpr (sizeof(Pixel) == 4) {
      BandColours32(sums.data(), blocks, mostCounted, DDTransmitKey, keyed, colours.data());
    } else {
      BandColours16(sums.data(), blocks, mostCounted, f, DDTransmitKey, keyed, colours.data());
    }
    // The target rows of the band are clipped separately from the source rows, since the two
    // records differ in size and offset.
    const int t0 = static_cast<int>(std::max<long long>(bj, targetRows.first));
    const int t1 = static_cast<int>(std::min<long long>(bj + b, targetRows.last));
    if (t0 < t1) {
      const MosaicBand band{t1 - t0, b, firstBlock, blocks, targetColumns.first, targetColumns.last, l.dst.m_nPitch};
      Pixel* first = RowOf<Pixel>(l.dst, static_cast<long long>(y) + t0) + x;
      if constexpr (sizeof(Pixel) == 4) {
        FillBand32(first, band, colours.data());
      } else {
        FillBand16(first, band, colours.data());
      }
    }
  }
}

// Refuses empty rectangles and those over 2^24 pixels, matching the cap RunBlur checks.
bool Refused(int w, int h) { return w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxEffectPixels; }

}  // namespace

// Zero or negative radii, a refused rectangle or a null record return true without drawing. Only a
// failed lock returns false. Keying needs nFlags to be exactly 1.
bool DDBlurBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* lpSrc, int sx, int sy,
               int nFlags) {
  if (rx == 0 || ry == 0) return true;
  if (rx < 0 || ry < 0 || Refused(w, h) || lpDst == nullptr || lpSrc == nullptr) return true;
  Locks l(lpDst, lpSrc);
  if (!l.ok()) return false;
  Channels ch;
  ch.direct3D = lpDTCon != nullptr;
  // The back-buffer path applies only to Direct3D at 16 bits with the full-screen back buffer as
  // target.
  ch.toBack = ch.direct3D && DDBpp == 16 && DDIsFullScreenBackBuffer(l.dst.m_lpSD);
  const bool keyed = nFlags == 1;
  if (DDBpp == 8) {
    ErrLogf("8ビットぼかしは不可能！");
  } else if (DDBpp == 16) {
    // The kit's Direct3D 16-bit blur kept its channel sums and pixel count in 16 bits, which
    // wrap once a window holds more than 2114 full-channel pixels, and the average came out
    // wrong. The sums here are exact at every depth and in both backends, so a large window
    // averages as a small one does.
    RunBlur(MakeBlurJob(l, x, y, w, h, rx, ry, sx, sy, keyed, ch));
  } else if (DDBpp == 32) {
    RunBlur(MakeBlurJob(l, x, y, w, h, rx, ry, sx, sy, keyed, ch));
  }
  return true;
}

// Direct3D at any depth and DirectDraw at 8 bits use the top-left copy. DirectDraw at 16 and 32
// bits averages. Other depths draw nothing but still return true.
bool DDMosaicBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int b, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int nFlags) {
  if (b == 0) return true;
  if (b < 0 || Refused(w, h) || lpDst == nullptr || lpSrc == nullptr) return true;
  Locks l(lpDst, lpSrc);
  if (!l.ok()) return false;
  Channels ch;
  ch.direct3D = lpDTCon != nullptr;
  ch.toBack = ch.direct3D && DDBpp == 16 && DDIsFullScreenBackBuffer(l.dst.m_lpSD);
  const bool keyed = nFlags == 1;
  if (ch.direct3D) {
    if (DDBpp == 16) MosaicTopLeft<WORD>(l, x, y, w, h, b, sx, sy, keyed, ch);
    if (DDBpp == 32) MosaicTopLeft<DWORD>(l, x, y, w, h, b, sx, sy, keyed, ch);
  } else if (DDBpp == 8) {
    MosaicTopLeft<BYTE>(l, x, y, w, h, b, sx, sy, keyed, ch);
  } else if (DDBpp == 16) {
    MosaicAverage<WORD>(l, x, y, w, h, b, sx, sy, keyed);
  } else if (DDBpp == 32) {
    MosaicAverage<DWORD>(l, x, y, w, h, b, sx, sy, keyed);
  }
  return true;
}
