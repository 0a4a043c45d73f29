// The busy stage of the play-frame benchmark, played and drawn frame by frame in four screen
// modes: every frame's world digest and back buffer folded into one value per mode. Work on
// the speed of the world passes or of the painters must leave these values as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_random.h"
#include "data/surface_defs.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_lock.h"
#include "gfx/surface_records.h"
#include "support/golden_frame.h"
#include "world/scene_play.h"
#include "world/world_demo.h"
#include "world/world_digest.h"

namespace {

using gfxtest::Mode;

// Sanitizer builds run a shorter stretch of the same run, checked against its own value.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kShortRun = true;
#else
constexpr bool kShortRun = false;
#endif
constexpr int kShortFrames = 120;
constexpr int kFrames = 600;

struct Golden {
  const char* mode;
  std::uint64_t shortRun;  // after kShortFrames frames
  std::uint64_t wholeRun;  // after kFrames frames
};
const Golden kGolden[] = {
    {"D3D32", 0x8a0f00b6d1c53f87ull, 0x61ce910c8137cef9ull},
    {"D3D16", 0xe5c75aa78412d6e9ull, 0xab2126b81fe4b4ccull},
    {"DD8", 0xd4cdb6ed9fe0ee12ull, 0xea9623070847bff9ull},
    {"DD32", 0x3071d6f222692ef9ull, 0x6713288cdf0b8125ull},
};

std::uint64_t Fold(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001B3ull + (h >> 29); }

std::uint64_t BackBufferHash() {
  cSurfaceLock lock(&SDBackBuffer);
  if (lock.m_lpBits == nullptr) {
    ADD_FAILURE() << "cannot lock the back buffer";
    return 0;
  }
  std::uint64_t h = 0xCBF29CE484222325ull;
  const std::size_t rowBytes = static_cast<std::size_t>(SDBackBuffer.nWidth) * static_cast<std::size_t>(lock.m_nBytes);
  for (int y = 0; y < SDBackBuffer.nHeight; ++y) {
    const std::uint8_t* row = lock.m_lpBits + static_cast<std::ptrdiff_t>(y) * lock.m_nPitch;
    std::size_t x = 0;
    for (; x + 8 <= rowBytes; x += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, row + x, 8);
      h = Fold(h, word);
    }
    for (; x < rowBytes; ++x) h = Fold(h, row[x]);
  }
  return h;
}

class BusyStageDigest : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(Init(GetParam()));
    for (int n = 0; n < 256; ++n) {
      DDPalette[n] = PALETTEENTRY{static_cast<BYTE>(n), static_cast<BYTE>(255 - n), static_cast<BYTE>(n * 7), 0};
      DDPaletteSaved[n] = DDPalette[n];
    }
    // Every sheet of the play scene a picture of its own colours with a keyed band on top;
    // two background pictures, one opaque and one with keyed holes.
    for (int row : surface_rows::kPlayScene) {
      DDSURFACEDATA* record = &SurfaceRecords[row];
      const bool background = row >= kBackgroundFirstRow && row < kBackgroundFirstRow + kBackgroundRowCount;
      if (background && row >= kBackgroundFirstRow + 2) continue;
      const int w = background ? 200 + (row - kBackgroundFirstRow) * 77 : 640;
      const int h = background ? 150 + (row - kBackgroundFirstRow) * 41 : 960;
      ASSERT_TRUE(DDCreateSurface(record, w, h, 1, 0, 0, 0, 0));
      DDFillRect(record, 0, 0, w, h, static_cast<DWORD>(40 + row));
      for (int y = 0; y < h; y += 24) DDFillRect(record, (y * 7) % w, y, w / 3, 9, static_cast<DWORD>(90 + y % 50));
      DDFillRect(record, 0, 0, w, 16, 0);
      if (background) DDFillRect(record, w / 2, h / 3, w / 4, h / 4, 0);
    }
  }
  void TearDown() override {
    for (int row : surface_rows::kPlayScene) DDReleaseSurface(&SurfaceRecords[row]);
    LibraryTest::TearDown();
  }
};

// Frames 100-199 and 400-499 show two picture layers (the second self-scrolling), the rest
// the plain field colour.
void ShowBackgrounds(cScenePlay& scene, bool shown) {
  scene.Stage.Backgrounds.resize(2);
  for (int i = 0; i < 2; ++i) {
    cEdBackground& b = scene.Stage.Backgrounds[i];
    b.bVisible = shown ? 1 : 0;
    b.nDrawKey = 0;
    b.bFill = 0;
    b.dScrollX = i == 0 ? 0.25 : 1.5;
    b.dScrollY = i == 0 ? 0.5 : 0.75;
    b.bSelfScrollX = i;
  }
}

TEST_P(BusyStageDigest, SixHundredFramesKeepTheirDigest) {
  const Mode& mode = GetParam();
  cStageData stage;
  BuildDemoStage(stage, BusyDemoSpec());
  cDemoFlowLink flows(false);
  SetFlowLink(&flows);
  std::uint64_t digest = 0, shortDigest = 0;
  const int frames = kShortRun ? kShortFrames : kFrames;
  {
    cScenePlay scene(stage);
    scene.SetupField(3);
    std::uint32_t seed = 7;
    for (int f = 0; f < frames; ++f) {
      ShowBackgrounds(scene, (f / 100) % 3 == 1);
      TopUpDemoShots(scene, seed, 500, false);
      scene.ScrollX.dPos = 320 + (f * 3) % 5000;
      scene.ScrollY.dPos = 320 + (f * 2) % 2500;
      ASSERT_EQ(scene.StepPlayFrame(), 0) << "the hero died at frame " << f;
      scene.Draw(1, 0, 1, 1);
      digest = Fold(Fold(digest, WorldDigest(scene)), BackBufferHash());
      if (f + 1 == kShortFrames) shortDigest = digest;
      // With KESTREL_GOLDEN_DIR set, a frame with both layers is also written out for looking.
      if (f == 150 && std::getenv("KESTREL_GOLDEN_DIR") != nullptr) {
        platform::Frame shown;
        ASSERT_TRUE(gfxtest::PresentBackBuffer(shown));
        testsupport::SaveFrameForLooking(shown, std::string("busy_stage_") + mode.name);
      }
    }
    EXPECT_GT(scene.CharaList.size(), 250u);
    EXPECT_GT(scene.ShotList.size(), 400u);
  }
  SetFlowLink(nullptr);
  SeedGameRandom(1);
  for (const Golden& g : kGolden) {
    if (std::strcmp(g.mode, mode.name) != 0) continue;
    EXPECT_EQ(shortDigest, g.shortRun) << mode.name << " after " << kShortFrames << " frames 0x" << std::hex
                                       << shortDigest;
    if (!kShortRun) {
      EXPECT_EQ(digest, g.wholeRun) << mode.name << " 0x" << std::hex << digest;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BusyStageDigest,
                         testing::Values(gfxtest::kModes[0], gfxtest::kModes[1], gfxtest::kModes[2],
                                         gfxtest::kModes[4]),
                         gfxtest::PrintMode);

}  // namespace
