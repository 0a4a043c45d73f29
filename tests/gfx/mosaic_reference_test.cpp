// The averaging mosaic of DirectDraw's hi-colour modes, on the baseline and the AVX2 path,
// against a per-pixel reference that sums each block's counted pixels: random pixels with
// transparent ones, blocks cut by both records, blocks narrower and wider than a vector, and
// 8 x 8 blocks (summed a band at a time) in runs of every length and cut at every side.

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "gfx/blur_mosaic.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx_test_support.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

class MosaicReference : public gfxtest::ModePathTest {
 protected:
  void SetUp() override {
    ModePathTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    DDTransmitKey = DDBpp == 16 ? 0x1234u : 0x00123456u;
  }
};

struct Case {
  int x, y, w, h, b, sx, sy, keyed;
};

// A source pixel at a place, from random numbers.
using SourcePixel = std::function<std::uint32_t(std::mt19937& random, int x, int y)>;

// Random pixels, a third of them the key.
std::uint32_t RandomWithKeys(std::mt19937& random, int, int) {
  const std::uint32_t any = random();
  return any % 3 == 0 ? DDTransmitKey : static_cast<std::uint32_t>(random());
}

// Each case drawn from `source` pixels on kW x kH records over random target pixels, against the
// block averages summed pixel by pixel.
void ExpectBlockAverages(std::uint32_t seed, int kW, int kH, const std::vector<Case>& cases,
                         const SourcePixel& sourcePixel = RandomWithKeys) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  const std::uint32_t mask = DDBpp == 32 ? 0xFFFFFFFFu : 0xFFFFu;
  DDSURFACEDATA source, canvas;
  ASSERT_TRUE(DDCreateSurface(&source, kW, kH, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&canvas, kW, kH, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  const DDPixelLayout& f = DDPixelFormat;
  const int shifts[3] = {DDBpp == 32 ? 16 : f.nRedShift, DDBpp == 32 ? 8 : f.nGreenShift, DDBpp == 32 ? 0 : f.nBlueShift};
  const int maxes[3] = {DDBpp == 32 ? 255 : f.nRedMax, DDBpp == 32 ? 255 : f.nGreenMax, DDBpp == 32 ? 255 : f.nBlueMax};
  for (const Case& c : cases) {
    Pixels src(static_cast<std::size_t>(kW * kH)), dst(src.size());
    for (std::size_t at = 0; at < src.size(); ++at)
      src[at] = sourcePixel(random, static_cast<int>(at) % kW, static_cast<int>(at) / kW) & mask;
    for (std::uint32_t& p : dst) p = any(random) & mask;
    gfxtest::WritePixels(&source, src);
    gfxtest::WritePixels(&canvas, dst);
    ASSERT_TRUE(DDMosaicBlt(&canvas, c.x, c.y, c.w, c.h, c.b, &source, c.sx, c.sy, c.keyed));
    for (int bj = 0; bj < c.h; bj += c.b) {
      for (int bi = 0; bi < c.w; bi += c.b) {
        unsigned sum[3] = {0, 0, 0}, count = 0;
        for (int j = bj; j < std::min(bj + c.b, c.h); ++j) {
          for (int i = bi; i < std::min(bi + c.b, c.w); ++i) {
            const int px = c.sx + i, py = c.sy + j;
            if (px < 0 || py < 0 || px >= kW || py >= kH) continue;
            const std::uint32_t p = src[static_cast<std::size_t>(py * kW + px)];
            if (c.keyed == 1 && p == DDTransmitKey) continue;
            for (int k = 0; k < 3; ++k)
              sum[k] += ((p >> shifts[k]) & static_cast<unsigned>(maxes[k])) * 255 / static_cast<unsigned>(maxes[k]);
            ++count;
          }
        }
        if (count == 0) continue;
        std::uint32_t colour = 0;
        for (int k = 0; k < 3; ++k) colour |= (sum[k] / count * static_cast<unsigned>(maxes[k]) / 255) << shifts[k];
        if (c.keyed == 1 && colour == (DDTransmitKey & (DDBpp == 32 ? 0xFFFFFFu : 0xFFFFu))) continue;
        for (int j = bj; j < std::min(bj + c.b, c.h); ++j) {
          for (int i = bi; i < std::min(bi + c.b, c.w); ++i) {
            const int tx = c.x + i, ty = c.y + j;
            if (tx < 0 || ty < 0 || tx >= kW || ty >= kH) continue;
            std::uint32_t& out = dst[static_cast<std::size_t>(ty * kW + tx)];
            out = DDBpp == 32 ? (out & 0xFF000000u) | colour : colour;
          }
        }
      }
    }
    const Pixels after = gfxtest::ReadPixels(&canvas);
    for (std::size_t at = 0; at < after.size(); ++at)
      ASSERT_EQ(after[at], dst[at]) << "case " << (&c - cases.data()) << " at " << at % kW << "," << at / kW;
  }
  DDReleaseSurface(&source);
  DDReleaseSurface(&canvas);
}

TEST_P(MosaicReference, EveryBlockIsItsCountedPixelsAverage) {
  ExpectBlockAverages(3, 37, 29,
                      {
                          {0, 0, 37, 29, 4, 0, 0, 1},
                          {-3, 2, 40, 30, 5, 2, -4, 1},
                          {5, -2, 20, 25, 3, 20, 8, 0},
                          {0, 0, 37, 29, 40, 0, 0, 1},
                          {0, 0, 37, 29, 8, 0, 0, 1},
                          {-2, 1, 37, 29, 17, 3, 0, 1},
                          {1, 0, 36, 29, 12, 0, 2, 0},
                          {-500, 0, 600, 29, 8, -500, 0, 1},
                      });
}

TEST_P(MosaicReference, BlocksOfManyPixelsAddUpWithoutOverflow) {
  // Blocks of 96 x 80 and 80 x 80: hundreds of pixels in each sum's lane.
  ExpectBlockAverages(4, 96, 80, {{0, 0, 96, 80, 96, 0, 0, 0}, {0, 0, 96, 80, 80, 0, 0, 1}});
}

TEST_P(MosaicReference, AKeyOfZeroCountsOnlyTheBlocksOwnPixels) {
  // Rows of eight columns go two to a vector, the odd last row alone beside zeros that are not
  // the block's, though they equal the key.
  DDTransmitKey = 0;
  ExpectBlockAverages(5, 37, 29, {{0, 0, 37, 29, 8, 0, 0, 1}, {0, 0, 37, 29, 12, 0, 0, 1}});
}

TEST_P(MosaicReference, EightWideBlocksInRunsOfEveryLengthAndCutAtEverySide) {
  // Runs of whole blocks from none to eleven (odd and even, so AVX2's pairs leave one over or
  // none), blocks cut by either record's left or right edge, and bands of fewer than eight rows
  // at the top and bottom of either record.
  std::vector<Case> cases;
  for (int blocks = 0; blocks <= 11; ++blocks) {
    cases.push_back({0, 0, 8 * blocks + 3, 40, 8, 0, 0, blocks % 2});
    cases.push_back({0, 0, 8 * blocks + 8, 37, 8, 0, 0, 1});
  }
  for (const int sx : {-13, -8, -3, 0, 5, 8, 11}) {
    for (const int x : {-11, -4, 0, 3, 16}) cases.push_back({x, (sx + x) % 3, 96, 45, 8, sx, (sx - x) % 5, sx & 1});
  }
  cases.push_back({0, -3, 100, 50, 8, 0, 5, 1});
  cases.push_back({-20, 7, 120, 50, 8, 30, -6, 0});
  ExpectBlockAverages(6, 101, 47, cases);
}

TEST_P(MosaicReference, BlocksUpToSixteenWideSumTheirColumns) {
  // Every block size the column sums take, keyed and not, cut at either record's edges, with
  // bands shorter than the blocks at the top and bottom.
  std::vector<Case> cases;
  for (int b = 1; b <= 16; ++b) {
    cases.push_back({0, 0, 61, 33, b, 0, 0, b % 2});
    cases.push_back({-b / 2, 3, 70, 40, b, 5 - b, -2, 1 - b % 2});
    cases.push_back({7, -5, 60, 41, b, -3, 1, 1});
  }
  ExpectBlockAverages(9, 61, 37, cases);
}

TEST_P(MosaicReference, FullSixteenBySixteenBlocksOfWhiteStayWithinTheirSums) {
  // 256 pixels of 255 in each channel: the largest sums a column word holds.
  DDTransmitKey = 0;
  const SourcePixel white = [](std::mt19937&, int, int) { return DDBpp == 32 ? 0x00FFFFFFu : 0xFFFFu; };
  ExpectBlockAverages(10, 64, 48,
                      {{0, 0, 64, 48, 16, 0, 0, 1}, {0, 0, 64, 48, 16, 0, 0, 0}, {3, 0, 61, 48, 15, 0, 0, 1}}, white);
}

TEST_P(MosaicReference, BlocksOfSixteenAndSeventeenDivideAlike) {
  // 256 pixels is the largest count the several-blocks division takes; 289 goes one by one.
  ExpectBlockAverages(7, 70, 40, {{0, 0, 70, 40, 16, 0, 0, 0}, {0, 0, 70, 40, 16, 0, 0, 1},
                                  {0, 0, 70, 40, 17, 0, 0, 0}, {-1, 2, 70, 40, 17, 3, 0, 1}});
}

TEST_P(MosaicReference, BlocksThatAverageToTheKeyOrCountNothingAreLeftAlone) {
  // Whole 8 x 8 blocks (and others) that are all key count nothing; a pixel that is not the key
  // but averages to it (at 32 bits the key with another fourth byte, at 16 bits a pixel whose
  // fields widen and narrow down to the key's) leaves its block alone when keyed and is drawn
  // when not. Blocks of other pixels around them are drawn, so each band mixes both.
  const bool wide = DDBpp == 32;
  const bool sixBitGreen = DDPixelFormat.nGreenMax == 63;
  DDTransmitKey = 0;
  const std::uint32_t averagesToKey =
      wide ? 0x01000000u : (sixBitGreen ? (1u << 11 | 1u << 5 | 1u) : (1u << 10 | 1u << 5 | 1u));
  const SourcePixel source = [&](std::mt19937& random, int x, int y) {
    const std::uint32_t any = static_cast<std::uint32_t>(random());
    switch ((x / 8 + 3 * (y / 8)) % 4) {
      case 0: return DDTransmitKey;
      case 1: return averagesToKey;
      default: return any == DDTransmitKey ? 1u : any;
    }
  };
  ExpectBlockAverages(8, 90, 48,
                      {{0, 0, 90, 48, 8, 0, 0, 1}, {0, 0, 90, 48, 8, 0, 0, 0}, {-5, 3, 90, 48, 8, 0, 0, 1},
                       {0, 0, 90, 48, 4, 0, 0, 1}, {0, 0, 88, 48, 8, 0, 0, 1}},
                      source);
}

const gfxtest::ModePath kAveragingPaths[] = {
    {"DD16", {"DD16", 0, 16, 1}, false},
    {"DD16Avx2", {"DD16", 0, 16, 1}, true},
    {"X1R5G5B5", {"DD16", 0, 16, 1}, false, true},
    {"X1R5G5B5Avx2", {"DD16", 0, 16, 1}, true, true},
    {"DD32", {"DD32", 0, 32, 1}, false},
    {"DD32Avx2", {"DD32", 0, 32, 1}, true},
};
INSTANTIATE_TEST_SUITE_P(Paths, MosaicReference, testing::ValuesIn(kAveragingPaths), gfxtest::ModePathName);

}  // namespace
