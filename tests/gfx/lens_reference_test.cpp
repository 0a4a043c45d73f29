// The lens, on the baseline and the AVX2 path, against a per-pixel reference that bends each
// offset by its own square root and divisions: random pixels, centres near, across and far off
// the edges, depths with and without a rim.

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "gfx/back_pixel16.h"
#include "gfx/blend_table.h"
#include "gfx/circle_lens.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx_test_support.h"
#include "platform/video/kernel_choice.h"
#include "support/kernel_paths.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

class LensReference : public gfxtest::ModePathTest {
 protected:
  void SetUp() override {
    ModePathTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (lpDTCon == nullptr) DDTransmitKey = DDBpp == 8 ? 7u : DDBpp == 16 ? 0x1234u : 0x00123456u;
  }
};

// The lens pixel by pixel; `toBack` when the target is the full-screen 16-bit back buffer.
void Reference(Pixels& dst, int dw, int dh, const Pixels& src, int sw, int sh, int cx, int cy, int r, int k, int scx,
               int scy, int flags, int clearOutside, bool toBack = false) {
  const long long r2 = static_cast<long long>(r) * r;
  const long long big = static_cast<long long>(std::trunc(std::sqrt(static_cast<double>(r2) + static_cast<double>(k) * k)));
  const long long R2 = big * big;
  const bool d3d = lpDTCon != nullptr;
  const bool clear = d3d && DDBpp == 32 && clearOutside != 0;
  const std::uint32_t mask = DDBpp == 32 ? 0xFFFFFFFFu : (1u << DDBpp) - 1;
  for (long long ty = 0; ty < dh; ++ty) {
    for (long long tx = 0; tx < dw; ++tx) {
      const long long dx = tx - cx, dy = ty - cy;
      if (dx < -r || dx > r || dy < -r || dy > r) continue;
      std::uint32_t& out = dst[static_cast<std::size_t>(ty * dw + tx)];
      const long long d2 = dx * dx + dy * dy;
      if (d2 > r2) {
        if (clear) out = 0;
        continue;
      }
      long long ox = dx, oy = dy;
      const double s = std::sqrt(static_cast<double>(R2 - d2));
      if (s != 0.0) {
        ox = static_cast<long long>(std::trunc(static_cast<double>(dx) * k / s + 0.5));
        oy = static_cast<long long>(std::trunc(static_cast<double>(dy) * k / s + 0.5));
      }
      const long long px = scx + ox, py = scy + oy;
      const bool inside = px >= 0 && px < sw && py >= 0 && py < sh;
      const std::uint32_t p = inside ? src[static_cast<std::size_t>(py * sw + px)] : 0;
      if (d3d && DDBpp == 32) {
        if (inside && (p >> 24) != 0) {
          out = p;
        } else if (clear) {
          out = 0;
        }
      } else if (d3d) {
        if (inside && !(flags == 1 && (p & 0xA000) == 0)) out = toBack ? cBackPixel16::Current()(p) : p;
      } else if (inside && p != (DDTransmitKey & mask)) {
        out = p;
      }
    }
  }
}

TEST_P(LensReference, EveryPixelIsTheBentOffsetsSource) {
  std::mt19937 random(5);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  const std::uint32_t mask = DDBpp == 32 ? 0xFFFFFFFFu : (1u << DDBpp) - 1;
  constexpr int kW = 41, kH = 33;
  DDSURFACEDATA source, canvas;
  ASSERT_TRUE(DDCreateSurface(&source, kW, kH, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  ASSERT_TRUE(DDCreateSurface(&canvas, kW, kH, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  struct Case {
    int cx, cy, r, k, scx, scy, flags, clear;
  };
  const Case cases[] = {
      {20, 16, 12, 7, 20, 16, 1, 0}, {20, 16, 12, 7, 20, 16, 1, 1}, {2, 30, 15, 20, 35, 3, 0, 1},
      {-5, 8, 14, 3, 10, 10, 1, 0},  {40, -3, 9, 0, 5, 28, 1, 1},   {20, 16, 30, 12, 20, 16, 0, 0},
      // A flat rim (R = r) through the whole disc, where offsets are kept unbent.
      {20, 16, 14, 3, 18, 17, 0, 0},
      // Centres far off the target: only the offsets the target takes are bent.
      {-100000, 16, 100020, 400, 20, 16, 0, 1}, {-100000, -100000, 141430, 90, 20, 16, 1, 0},
      // Radii too large for 32-bit bends, and a source centre too far for 32-bit indices.
      {-(1 << 25), 16, (1 << 25) + 20, 400, 20, 16, 0, 1}, {20, 16, 12, 7, (1 << 29) + 20, 16, 1, 1},
      // Every bend inside the source, read without a test per pixel: deep lenses, one down to
      // the source's last row, one whose words would run past its last pixel.
      {20, 16, 8, 12, 20, 16, 0, 0}, {20, 16, 9, 30, 21, 15, 1, 1}, {20, 16, 8, 12, 20, 24, 0, 0},
      {20, 16, 8, 12, 32, 24, 1, 0},
  };
  for (const Case& c : cases) {
    Pixels src(static_cast<std::size_t>(kW * kH)), dst(src.size());
    for (std::uint32_t& p : src) p = (any(random) % 5 == 0) ? (lpDTCon == nullptr ? DDTransmitKey : 0u) : any(random) & mask;
    for (std::uint32_t& p : dst) p = any(random) & mask;
    gfxtest::WritePixels(&source, src);
    gfxtest::WritePixels(&canvas, dst);
    src = gfxtest::ReadPixels(&source);
    dst = gfxtest::ReadPixels(&canvas);
    ASSERT_TRUE(DDBltLens(&canvas, c.cx, c.cy, c.r, c.k, &source, c.scx, c.scy, c.flags, c.clear));
    Reference(dst, kW, kH, src, kW, kH, c.cx, c.cy, c.r, c.k, c.scx, c.scy, c.flags, c.clear);
    const Pixels after = gfxtest::ReadPixels(&canvas);
    for (std::size_t at = 0; at < after.size(); ++at)
      ASSERT_EQ(after[at], dst[at]) << "case " << (&c - cases) << " at " << at % kW << "," << at / kW;
  }
  DDReleaseSurface(&source);
  DDReleaseSurface(&canvas);
}

// The bends are kept from call to call: a lens of the same radius and depth drawn from sources
// of other pitches, about centres that the target cuts differently, and on either path.
TEST_P(LensReference, KeptBendsFollowTheSourceTheCentreAndThePath) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  const std::uint32_t mask = DDBpp == 32 ? 0xFFFFFFFFu : (1u << DDBpp) - 1;
  constexpr int kW = 41, kH = 33;
  DDSURFACEDATA canvas;
  ASSERT_TRUE(DDCreateSurface(&canvas, kW, kH, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  struct Source {
    int w, h;
  };
  const Source sources[] = {{41, 33}, {57, 40}, {45, 33}};
  struct Draw {
    int source, cx, cy, scx, scy;
    bool switchPath;
  };
  // A centre cut by the target's edge first, so that the whole disc needs offsets its table lacks.
  const Draw draws[] = {{0, -3, 16, 20, 16, false}, {0, 20, 16, 20, 16, false}, {1, 20, 16, 28, 20, false},
                        {0, 20, 16, 20, 16, false}, {2, 20, 16, 22, 16, false}, {2, 5, 16, 22, 16, false},
                        {2, 20, 30, 22, 16, true},  {2, 20, 16, 22, 16, true},  {1, 20, 16, 28, 20, false}};
  kerneltest::PathChoice path;
  bool avx2 = platform::Avx2Kernels();
  for (const Draw& d : draws) {
    if (d.switchPath && platform::ProcessorHasAvx2()) {
      avx2 = !avx2;
      ASSERT_TRUE(path.Choose(avx2));
    }
    const Source& size = sources[d.source];
    DDSURFACEDATA source;
    ASSERT_TRUE(DDCreateSurface(&source, size.w, size.h, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
    Pixels src(static_cast<std::size_t>(size.w * size.h)), dst(static_cast<std::size_t>(kW * kH));
    const std::uint32_t shown = lpDTCon == nullptr ? 0u : DDBpp == 32 ? 0xFF000000u : 0x8000u;
    for (std::uint32_t& p : src) p = (any(random) & mask) | shown;
    for (std::uint32_t& p : dst) p = any(random) & mask;
    gfxtest::WritePixels(&source, src);
    gfxtest::WritePixels(&canvas, dst);
    src = gfxtest::ReadPixels(&source);
    dst = gfxtest::ReadPixels(&canvas);
    ASSERT_TRUE(DDBltLens(&canvas, d.cx, d.cy, 11, 16, &source, d.scx, d.scy, 0, 0));
    Reference(dst, kW, kH, src, size.w, size.h, d.cx, d.cy, 11, 16, d.scx, d.scy, 0, 0);
    const Pixels after = gfxtest::ReadPixels(&canvas);
    for (std::size_t at = 0; at < after.size(); ++at)
      ASSERT_EQ(after[at], dst[at]) << "draw " << (&d - draws) << " at " << at % kW << "," << at / kW;
    DDReleaseSurface(&source);
  }
  DDReleaseSurface(&canvas);
}

TEST_P(LensReference, TexelsOnTheFullScreenBackBufferTakeItsLayout) {
  if (lpDTCon == nullptr || DDBpp != 16) GTEST_SKIP() << "only Direct3D's 16-bit full screen converts";
  ASSERT_TRUE(DDIsFullScreenBackBuffer(&SDBackBuffer));
  std::mt19937 random(6);
  constexpr int kW = 41, kH = 33;
  DDSURFACEDATA source;
  ASSERT_TRUE(DDCreateSurface(&source, kW, kH, 0, 1, DTMEMORYTYPE_SYSTEM, 0, 0));
  Pixels src(static_cast<std::size_t>(kW * kH));
  for (std::uint32_t& p : src) p = random() % 5 == 0 ? 0u : random() & 0xFFFFu;
  gfxtest::WritePixels(&source, src);
  src = gfxtest::ReadPixels(&source);
  for (int flags : {0, 1}) {
    Pixels dst = gfxtest::ReadPixels(&SDBackBuffer);
    ASSERT_TRUE(DDBltLens(&SDBackBuffer, 60, 40, 30, 11, &source, 20, 16, flags, 0));
    Reference(dst, SDBackBuffer.nWidth, SDBackBuffer.nHeight, src, kW, kH, 60, 40, 30, 11, 20, 16, flags, 0, true);
    const Pixels after = gfxtest::ReadPixels(&SDBackBuffer);
    for (std::size_t at = 0; at < after.size(); ++at)
      ASSERT_EQ(after[at], dst[at]) << "flags " << flags << " at " << at % SDBackBuffer.nWidth << ","
                                    << at / SDBackBuffer.nWidth;
  }
  DDReleaseSurface(&source);
}

const gfxtest::ModePath kLensPaths[] = {
    {"D3D32", gfxtest::kModes[0], false}, {"D3D32Avx2", gfxtest::kModes[0], true},
    {"D3D16", gfxtest::kModes[1], false}, {"D3D16Avx2", gfxtest::kModes[1], true},
    {"DD8", gfxtest::kModes[2], false},   {"DD8Avx2", gfxtest::kModes[2], true},
    {"DD16", gfxtest::kModes[3], false},  {"DD16Avx2", gfxtest::kModes[3], true},
    {"DD32", gfxtest::kModes[4], false},  {"DD32Avx2", gfxtest::kModes[4], true},
};
INSTANTIATE_TEST_SUITE_P(Paths, LensReference, testing::ValuesIn(kLensPaths), gfxtest::ModePathName);

}  // namespace
