/*
 * Tests software draw surfaces and their device: fills, keyed and stretched blits, overlapping
 * copies, loss and restore, video-memory budgeting, full-screen flipping through a palette, and
 * clipping on a windowed primary. The fixture runs each of its tests at 8, 16, 24 and 32 bits.
 * Before each test it resets the process-wide video settings, sets the desktop depth, clears the
 * presented-frame mailbox and opens a device at normal cooperative level, and each test builds its
 * surfaces through that device. The standalone device tests reset the same shared settings at
 * their start, because earlier tests may have changed them.
 */
#include "platform/video/draw_surface.h"

#include <gtest/gtest.h>

#include "platform/video/display.h"
#include "platform/video/draw_device.h"
#include "platform/video/frame_mailbox.h"
#include "platform/video/video_settings.h"

namespace {

using platform::DrawDevice;
using platform::DrawSurface;
using platform::MemoryPool;
using platform::PixelRect;
using platform::VideoResult;

class DrawSurfaceTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    platform::ResetVideoSettings();
    // The parameter is also the width that Mask trims every pattern and fill value to, so expected
    // values never carry bits a pixel can't hold.
    platform::CurrentVideoSettings().desktopBitsPerPixel = GetParam();
    platform::PresentedFrames().Reset();
    // A fatal failure here skips the test body, so no test runs without a device.
    ASSERT_EQ(DrawDevice::Create(device_), VideoResult::Ok);
    ASSERT_EQ(device_->SetCooperativeLevel(platform::CooperativeLevel::Normal), VideoResult::Ok);
  }
  void TearDown() override { platform::ResetVideoSettings(); }

  // This uses EXPECT rather than ASSERT because ASSERT can't be used in a function that returns a
  // value; on failure the caller gets a null pointer.
  std::shared_ptr<DrawSurface> Make(int w, int h, MemoryPool pool = MemoryPool::SystemMemory) {
    std::shared_ptr<DrawSurface> s;
    EXPECT_EQ(device_->CreateSurface(w, h, pool, s), VideoResult::Ok);
    return s;
  }
  // A different value at every position, within the pixel width.
  static std::uint32_t Value(int x, int y) { return static_cast<std::uint32_t>(1 + x + 16 * y) * 0x010101u; }
  // At 32 bits this takes a separate branch because shifting by 32 would be undefined. At 16 bits
  // the mask is 0xFFFF.
  std::uint32_t Mask() const { return GetParam() == 32 ? 0xFFFFFFFFu : (1u << GetParam()) - 1; }
  void FillPattern(DrawSurface& s) {
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) s.Pixels().SetPixel(x, y, Value(x, y) & Mask());
  }

  std::unique_ptr<DrawDevice> device_;
};

TEST_P(DrawSurfaceTest, ColourFillCoversExactlyTheRectangle) {
  auto s = Make(8, 6);
  // The rectangle is left, top, right, bottom, with right and bottom exclusive, as the inside test
  // below shows: columns 2 to 4, rows 1 to 3.
  const PixelRect rect{2, 1, 5, 4};
  ASSERT_EQ(s->Blt(&rect, nullptr, nullptr, platform::kBltColorFill, 0x5A5A5A & Mask()), VideoResult::Ok);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x < 5 && y >= 1 && y < 4;
      EXPECT_EQ(s->Pixels().PixelAt(x, y), inside ? (0x5A5A5A & Mask()) : 0u) << x << "," << y;
    }
  }
  const PixelRect outside{6, 0, 9, 2};
  // Without a clipper, a rectangle running past the surface (right 9 on a width of 8) is refused
  // rather than trimmed.
  EXPECT_EQ(s->Blt(&outside, nullptr, nullptr, platform::kBltColorFill, 1), VideoResult::InvalidRect);
}

TEST_P(DrawSurfaceTest, KeyedFastBlitLeavesKeyPixelsOut) {
  auto source = Make(4, 4);
  auto target = Make(8, 8);
  FillPattern(*source);
  // The key is taken from a pixel inside the copied rectangle. After the offset it lands at target
  // (3, 3), which must keep the fill colour, and the unkeyed copy below must overwrite it.
  const std::uint32_t key = Value(1, 2) & Mask();
  ASSERT_EQ(source->SetColorKey(key, key), VideoResult::Ok);
  target->Blt(nullptr, nullptr, nullptr, platform::kBltColorFill, 0x777777 & Mask());
  const PixelRect from{1, 1, 4, 4};
  ASSERT_EQ(target->BltFast(3, 2, *source, &from, platform::kBltFastSrcColorKey), VideoResult::Ok);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint32_t s = Value(1 + x, 1 + y) & Mask();
      EXPECT_EQ(target->Pixels().PixelAt(3 + x, 2 + y), s == key ? (0x777777 & Mask()) : s) << x << "," << y;
    }
  }
  EXPECT_EQ(target->Pixels().PixelAt(2, 2), 0x777777 & Mask());
  // Unkeyed, the key colour is copied too.
  ASSERT_EQ(target->BltFast(3, 2, *source, &from, 0), VideoResult::Ok);
  EXPECT_EQ(target->Pixels().PixelAt(3, 3), key);
  // A 3 x 3 copy to (6, 6) would end at 9 on an 8 x 8 target, so it is refused.
  EXPECT_EQ(target->BltFast(6, 6, *source, &from, 0), VideoResult::InvalidRect);
}

TEST_P(DrawSurfaceTest, StretchingRepeatsOrSkipsByTheSamplingRule) {
  auto source = Make(4, 2);
  FillPattern(*source);
  auto target = Make(8, 4);
  // Doubling both sides makes every source pixel fill a 2 x 2 block, which is why the expected
  // value uses x / 2 and y / 2.
  ASSERT_EQ(target->Blt(nullptr, source.get(), nullptr, 0), VideoResult::Ok);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(target->Pixels().PixelAt(x, y), Value(x / 2, y / 2) & Mask());
  // 4 -> 3: centres at 0.67, 2.0, 3.33 of the source: columns 0, 2, 3.
  auto narrow = Make(3, 2);
  ASSERT_EQ(narrow->Blt(nullptr, source.get(), nullptr, 0), VideoResult::Ok);
  const int columns[3] = {0, 2, 3};
  for (int x = 0; x < 3; ++x) EXPECT_EQ(narrow->Pixels().PixelAt(x, 1), Value(columns[x], 1) & Mask());
}

TEST_P(DrawSurfaceTest, OverlappingCopyWithinOneSurfaceReadsTheOldPixels) {
  // Down and to the right, then up and to the left: the rows must run away from the target.
  struct Case {
    PixelRect from;
    int x, y;
  };
  // The first case writes below and right of its source, the second up and left. Expected values
  // come from the pattern as it was before the copy, so any row or column order that reads an
  // already overwritten pixel fails.
  for (const Case& c : {Case{{0, 0, 4, 4}, 1, 1}, Case{{2, 2, 6, 6}, 1, 0}}) {
    auto s = Make(6, 6);
    FillPattern(*s);
    ASSERT_EQ(s->BltFast(c.x, c.y, *s, &c.from, 0), VideoResult::Ok);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(s->Pixels().PixelAt(c.x + x, c.y + y), Value(c.from.left + x, c.from.top + y) & Mask())
            << c.x << "," << c.y << ": " << x << "," << y;
  }
}

TEST_P(DrawSurfaceTest, LostSurfacesRefuseWorkUntilRestoredBlank) {
  auto s = Make(4, 4);
  FillPattern(*s);
  s->MarkLost();
  platform::LockedRect locked;
  // Once lost, a surface refuses locks, fills, and use as a blit source.
  EXPECT_EQ(s->Lock(locked), VideoResult::SurfaceLost);
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, platform::kBltColorFill, 1), VideoResult::SurfaceLost);
  auto other = Make(4, 4);
  EXPECT_EQ(other->BltFast(0, 0, *s, nullptr, 0), VideoResult::SurfaceLost);
  EXPECT_EQ(s->Restore(), VideoResult::Ok);
  // After a restore, the surface's earlier pattern is gone and every pixel reads zero.
  EXPECT_EQ(s->Pixels().PixelAt(3, 3), 0u);
  EXPECT_EQ(s->Lock(locked), VideoResult::Ok);
  // While the surface is locked, a fill answers busy instead of drawing. The surface is unlocked
  // again at the end.
  EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, platform::kBltColorFill, 1), VideoResult::SurfaceBusy);
  EXPECT_EQ(s->Unlock(), VideoResult::Ok);
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawSurfaceTest, testing::Values(8, 16, 24, 32));

TEST(DrawDevice, VideoMemoryRunsOutAndSystemMemoryDoesNot) {
  platform::ResetVideoSettings();
  // The budget holds one 64 x 64 four-byte surface plus 100 bytes, so a second default-pool
  // surface fails while a system-memory one is not counted.
  platform::CurrentVideoSettings().videoMemoryBytes = 64 * 64 * 4 + 100;
  std::unique_ptr<DrawDevice> device;
  ASSERT_EQ(DrawDevice::Create(device), VideoResult::Ok);
  std::shared_ptr<DrawSurface> a, b, c;
  EXPECT_EQ(device->CreateSurface(64, 64, MemoryPool::Default, a), VideoResult::Ok);
  EXPECT_EQ(device->CreateSurface(64, 64, MemoryPool::Default, b), VideoResult::OutOfVideoMemory);
  EXPECT_EQ(device->CreateSurface(64, 64, MemoryPool::SystemMemory, c), VideoResult::Ok);
  a.reset();
  // Releasing the first surface returns its bytes, so the same request now succeeds. That leaves b
  // and c as the two live objects.
  EXPECT_EQ(device->CreateSurface(64, 64, MemoryPool::Default, b), VideoResult::Ok);
  EXPECT_EQ(device->LiveObjects(), 2);
  platform::ResetVideoSettings();
}

// As when another program takes the screen: what lives in video memory is lost, the primary
// and its flip buffer too, and what lives in system memory keeps its pixels; a surface already
// released is passed over, and a device gone no longer answers.
TEST(DrawDevice, ALossReachesEveryVideoMemorySurfaceAndNoSystemMemoryOne) {
  platform::ResetVideoSettings();
  std::unique_ptr<DrawDevice> device;
  ASSERT_EQ(DrawDevice::Create(device), VideoResult::Ok);
  ASSERT_EQ(device->SetCooperativeLevel(platform::CooperativeLevel::FullScreen), VideoResult::Ok);
  ASSERT_EQ(device->SetDisplayMode(640, 480, 16, 0), VideoResult::Ok);
  std::shared_ptr<DrawSurface> primary, back, video, system, released;
  ASSERT_EQ(device->CreatePrimary(1, primary), VideoResult::Ok);
  ASSERT_EQ(primary->GetAttachedBackBuffer(back), VideoResult::Ok);
  ASSERT_EQ(device->CreateSurface(8, 8, MemoryPool::Default, video), VideoResult::Ok);
  ASSERT_EQ(device->CreateSurface(8, 8, MemoryPool::SystemMemory, system), VideoResult::Ok);
  ASSERT_EQ(device->CreateSurface(8, 8, MemoryPool::Default, released), VideoResult::Ok);
  released.reset();
  system->Pixels().SetPixel(1, 1, 0x1234);
  // This simulates another program taking the screen.
  platform::LoseDrawSurfaces();
  EXPECT_TRUE(primary->IsLost());
  EXPECT_TRUE(back->IsLost());
  EXPECT_TRUE(video->IsLost());
  EXPECT_FALSE(system->IsLost());
  EXPECT_EQ(system->Pixels().PixelAt(1, 1), 0x1234u);
  video->Restore();
  device.reset();
  // With the device gone, a loss no longer reaches the surface restored above.
  platform::LoseDrawSurfaces();
  EXPECT_FALSE(video->IsLost());
  platform::ResetVideoSettings();
}

TEST(DrawDevice, FullScreenPrimaryFlipsThroughItsBuffersAndShowsEveryFrame) {
  platform::ResetVideoSettings();
  platform::PresentedFrames().Reset();
  std::unique_ptr<DrawDevice> device;
  ASSERT_EQ(DrawDevice::Create(device), VideoResult::Ok);
  ASSERT_EQ(device->SetCooperativeLevel(platform::CooperativeLevel::FullScreen), VideoResult::Ok);
  // A refresh rate of 75 is refused, while 60 is accepted.
  EXPECT_EQ(device->SetDisplayMode(320, 240, 8, 75), VideoResult::RefreshRateRefused);
  ASSERT_EQ(device->SetDisplayMode(320, 240, 8, 60), VideoResult::Ok);
  EXPECT_TRUE(platform::CurrentDisplayRequest().fullScreen);
  std::shared_ptr<DrawSurface> primary, back;
  // This asks for two back buffers, giving the three buffers counted further down.
  ASSERT_EQ(device->CreatePrimary(2, primary), VideoResult::Ok);
  ASSERT_EQ(primary->GetAttachedBackBuffer(back), VideoResult::Ok);
  EXPECT_EQ(primary->Width(), 320);

  platform::PaletteEntry colors[256] = {};
  colors[7] = {10, 20, 30, 0};
  std::shared_ptr<platform::DrawPalette> palette;
  ASSERT_EQ(device->CreatePalette(colors, palette), VideoResult::Ok);
  ASSERT_EQ(primary->SetPalette(palette), VideoResult::Ok);
  back->Blt(nullptr, nullptr, nullptr, platform::kBltColorFill, 7);
  ASSERT_EQ(primary->Flip(), VideoResult::Ok);
  EXPECT_EQ(primary->Pixels().PixelAt(5, 5), 7u);
  platform::Frame frame;
  ASSERT_TRUE(platform::PresentedFrames().TakeNewest(frame));
  // Entry 7 is 10, 20, 30, so the presented frame shows 0x0A141E with full alpha.
  EXPECT_EQ(frame.At(5, 5), 0xFF0A141Eu);
  // Three buffers: three more flips bring the picture round again, and not fewer.
  primary->Flip();
  primary->Flip();
  // Two flips later, the front buffer is one that was never filled, so it reads zero.
  EXPECT_EQ(primary->Pixels().PixelAt(5, 5), 0u);
  primary->Flip();
  EXPECT_EQ(primary->Pixels().PixelAt(5, 5), 7u);
  // Each of the four flips posted one frame.
  EXPECT_EQ(platform::PresentedFrames().PostedCount(), 4u);
  primary.reset();
  back.reset();
  palette.reset();
  device.reset();
  // Releasing the device and everything made from it ends the full-screen request.
  EXPECT_FALSE(platform::CurrentDisplayRequest().fullScreen);
}

TEST(DrawDevice, AClipperKeepsBlitsOnTheWindowedPrimaryInside) {
  platform::ResetVideoSettings();
  std::unique_ptr<DrawDevice> device;
  ASSERT_EQ(DrawDevice::Create(device), VideoResult::Ok);
  std::shared_ptr<DrawSurface> primary, source;
  // With no back buffers and no full-screen level, this primary is windowed at 640 x 480, as the
  // reads at (639, 479) show.
  ASSERT_EQ(device->CreatePrimary(0, primary), VideoResult::Ok);
  ASSERT_EQ(device->CreateSurface(100, 100, MemoryPool::SystemMemory, source), VideoResult::Ok);
  source->Blt(nullptr, nullptr, nullptr, platform::kBltColorFill, 0x112233);
  const PixelRect to{600, 440, 700, 540};
  // The target rectangle runs 60 pixels past both edges, so it is refused until a clipper is set.
  EXPECT_EQ(primary->Blt(&to, source.get(), nullptr, 0), VideoResult::InvalidRect);
  std::shared_ptr<platform::Clipper> clipper;
  ASSERT_EQ(device->CreateClipper(clipper), VideoResult::Ok);
  ASSERT_EQ(primary->SetClipper(clipper), VideoResult::Ok);
  ASSERT_EQ(primary->Blt(&to, source.get(), nullptr, 0), VideoResult::Ok);
  EXPECT_EQ(primary->Pixels().PixelAt(639, 479), 0x112233u);
  // With the clipper set, only the part inside is drawn, and the column left of the rectangle
  // stays untouched.
  EXPECT_EQ(primary->Pixels().PixelAt(599, 479), 0u);
}

}  // namespace
