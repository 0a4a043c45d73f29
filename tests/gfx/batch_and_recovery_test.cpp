/*
 * Tests of the drawing library in its Direct3D and DirectDraw modes: sprite and fill batching,
 * software keyed and mirrored copies, the virtual back buffer, frame pacing through flips and a
 * paced display, device-loss recovery, locks and a bitmap size probe. Each test gets a fixture
 * that writes a palette bitmap, starts the library in the parameter's mode and applies that
 * palette. Surfaces made through Record are kept in the fixture and released on tear-down. Tests
 * read and set library globals directly, and use platform hooks to fail vertex buffers, lose
 * surfaces, swap the clock or stand in for the display. Tests that change vsync, the clock or the
 * wait bound put them back before they return.
 */
#include <atomic>
#include <deque>
#include <thread>

#include "core/subsystem_links.h"
#include "core/timing.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_present.h"
#include "gfx/dd_surface.h"
#include "gfx/drawing_link.h"
#include "gfx/pixel_draw.h"
#include "gfx/fill_batch.h"
#include "gfx/render_target.h"
#include "gfx/sprite_batch.h"
#include "gfx/surface_reload.h"
#include "gfx_test_support.h"
#include "platform/clock.h"
#include "platform/video/draw_device.h"
#include "platform/video/frame_mailbox.h"
#include "platform/video/presenter.h"
#include "support/hang_limits.h"

namespace {

using gfxtest::Mode;
using gfxtest::PixelOf;

// The second value is 1 in every Direct3D mode and 0 in every DirectDraw one; the third is the
// depth the name gives, 32, 16 or 8.
const Mode kDirect3DModes[] = {{"D3D32", 1, 32, 1}, {"D3D16", 1, 16, 0}};
const Mode kDirectDrawModes[] = {{"DD8", 0, 8, 0}, {"DD16", 0, 16, 1}, {"DD32", 0, 32, 1}};

// Two suite names share this fixture, so each family of tests is instantiated only with its own
// list of modes.
class Drawing : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  // An ASSERT failing here stops the test before its body runs. The palette bitmap is written
  // before Init, and the palette file is applied only after Init succeeds.
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    ASSERT_TRUE(Init(GetParam()));
    ASSERT_TRUE(UsePaletteFile());
  }
  void TearDown() override {
    // A test may point the surface table at a local array. Clearing it here leaves no pointer to
    // that array once the test is gone, and the kept surfaces are released before the base
    // tear-down.
    DDTableRecords = nullptr;
    DDTableCount = 0;
    for (DDSURFACEDATA& r : records_) DDReleaseSurface(&r);
    LibraryTest::TearDown();
  }
  // Each surface is appended to records_ so tear-down releases it. A failed create is only an
  // EXPECT, so the pointer is still returned. By default it is keyed and a video render target.
  DDSURFACEDATA* Record(int w, int h, int keyed = 1, int memoryType = DTMEMORYTYPE_VIDEO_RT) {
    DDSURFACEDATA& r = records_.emplace_back();
    EXPECT_TRUE(DDCreateSurface(&r, w, h, keyed, 0, memoryType, 0, 0));
    return &r;
  }
  // A 4 x 4 keyed surface filled with palette entry n, which ShownEntry(n) later turns into the
  // pixel expected on screen.
  DDSURFACEDATA* Painted(int n) {
    DDSURFACEDATA* r = Record(4, 4);
    DDFillRect(r, 0, 0, 4, 4, static_cast<DWORD>(n));
    return r;
  }
  DDSurfaceVector records_;
};

using Direct3DDrawing = Drawing;
using DirectDrawDrawing = Drawing;

// All three sprites land at (10,10). In layer mode (1) the unregistered sprite is drawn first and
// then A and B in registration order, so B (22) ends on top. In mode 0 queue order holds, so the
// last queued, the loose one (23), is on top.
TEST_P(Direct3DDrawing, LayerModeDrawsUnregisteredFirstThenLayersInRegistrationOrder) {
  DDSURFACEDATA* a = Painted(21);
  DDSURFACEDATA* b = Painted(22);
  DDSURFACEDATA* loose = Painted(23);
  struct Case {
    int mode;
    int top;
  };
  // Sprites queued B, A, unregistered at one spot: the last drawn is on top.
  for (const Case& c : {Case{1, 22}, Case{0, 23}}) {
    DDBeginBatch(c.mode);
    DDBatchAddLayer(a);
    DDBatchAddLayer(b);
    DDBatchAddLayer(a);  // registering again keeps the first key base
    DDBlt(&SDBackBuffer, 10, 10, 4, 4, b, 0, 0, 0);
    DDBlt(&SDBackBuffer, 10, 10, 4, 4, a, 0, 0, 0);
    DDBlt(&SDBackBuffer, 10, 10, 4, 4, loose, 0, 0, 0);
    // Nothing is drawn yet: all three blits wait in the queue until the flush.
    EXPECT_EQ(DDSpriteBatch.Queue.size(), 3u);
    DDFlushBatch();
    EXPECT_EQ(DDSpriteBatch.bOpen, 0);
    EXPECT_EQ(PixelOf(&SDBackBuffer, 11, 11), gfxtest::ShownEntry(c.top)) << "mode " << c.mode;
  }
}

// Counts each place where the line followed by a newline occurs, searching again one past each
// hit. For example, "X\nX\n" with line "X" gives 2. A longer line that ends in the same text also
// counts.
int CountLines(const std::string& log, const std::string& line) {
  int count = 0;
  for (std::size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1)) ++count;
  return count;
}

// Fills of target A, then B, then A again cannot merge into one run. With vertex buffers failing,
// each of the three runs logs its own failure.
TEST_P(Direct3DDrawing, FillsForTargetsABAMakeThreeRunsThatLandInOrder) {
  DDSURFACEDATA* a = Record(8, 8, 0);
  DDSURFACEDATA* b = Record(8, 8, 0);
  // Without vertex buffers every run fails once on its own: one line per run.
  platform::CurrentVideoSettings().Fail(platform::RenderFault::VertexBuffer);
  DDBeginFillBatch();
  DDFillRectRGB(a, 0, 0, 8, 8, 0xFF102030);
  DDFillRectRGB(b, 0, 0, 8, 8, 0xFF405060);
  DDFillRectRGB(a, 0, 0, 4, 4, 0xFF708090);
  DDFlushFillBatch();
  EXPECT_EQ(CountLines(ReportLog(), "CreateVertexBuffer Err"), 3);
  platform::CurrentVideoSettings().Fail(platform::RenderFault::VertexBuffer, false);
  DDBeginFillBatch();
  DDFillRectRGB(a, 0, 0, 8, 8, 0xFF102030);
  DDFillRectRGB(b, 0, 0, 8, 8, 0xFF405060);
  DDFillRectRGB(a, 0, 0, 4, 4, 0xFF708090);
  // Read before the flush: queued fills have not touched A yet, so the flush must change this
  // pixel.
  const DWORD queued = PixelOf(a, 1, 1);
  DDFlushFillBatch();
  EXPECT_NE(PixelOf(a, 1, 1), queued);
  // The second fill of A covers only 0..3, so (1,1) carries its colour and (6,6) keeps the first
  // fill's.
  EXPECT_NE(PixelOf(a, 1, 1), PixelOf(a, 6, 6)) << "the second fill of A lies over the first";
  EXPECT_NE(PixelOf(b, 1, 1), PixelOf(a, 6, 6));
}

// The source is keyed and the target is not; the final 1 to DDBlt asks for the keyed copy, done in
// software because both are in system memory.
TEST_P(Direct3DDrawing, SoftwareKeyedCopyTestsTheDepthsTransparencyBits) {
  DDSURFACEDATA* source = Record(2, 1, 1, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* target = Record(2, 1, 0, DTMEMORYTYPE_SYSTEM);
  // 16 bits: bits 15 and 13 both clear is transparent, bit 13 alone is not.
  // 32 bits: an alpha byte of 0 is transparent.
  const bool wide = DDBpp == 32;
  // 0x2000 sets bit 13 alone. 0x5FFF has bits 15 and 13 clear, so it is transparent in 16 bits. In
  // 32 bits, 0x01000000 has alpha 1 and 0x00FFFFFF has alpha 0.
  const DWORD shown = wide ? 0x01000000u : 0x2000u;
  const DWORD hidden = wide ? 0x00FFFFFFu : 0x5FFFu;
  const DWORD old = wide ? 0xFF123456u : 0x9234u;
  // Writes two pixels of the lock's byte width side by side, taking each pixel from the low bytes
  // of the DWORD given.
  auto put = [](DDSURFACEDATA* r, DWORD p0, DWORD p1) {
    cSurfaceLock lock(r);
    ASSERT_NE(lock.m_lpBits, nullptr);
    std::memcpy(lock.m_lpBits, &p0, static_cast<std::size_t>(lock.m_nBytes));
    std::memcpy(lock.m_lpBits + lock.m_nBytes, &p1, static_cast<std::size_t>(lock.m_nBytes));
  };
  put(source, shown, hidden);
  put(target, old, old);
  DDBlt(target, 0, 0, 2, 1, source, 0, 0, 1);
  EXPECT_EQ(PixelOf(target, 0, 0), shown);
  EXPECT_EQ(PixelOf(target, 1, 0), old);
}

// The second begin discards the blit queued to the back buffer, so after the flush the back buffer
// still shows entry 1. The blit to a system-memory target is drawn at once and never queued.
TEST_P(Direct3DDrawing, BeginningAgainDropsQueuedSpritesAndSoftwareTargetsAreNeverQueued) {
  DDSURFACEDATA* a = Painted(21);
  DDSURFACEDATA* plain = Record(8, 8, 0, DTMEMORYTYPE_SYSTEM);
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 1);
  DDFillRect(plain, 0, 0, 8, 8, 1);
  DDBeginBatch(0);
  DDBlt(&SDBackBuffer, 0, 0, 4, 4, a, 0, 0, 0);
  DDBeginBatch(0);
  DDBlt(plain, 0, 0, 4, 4, a, 0, 0, 0);
  EXPECT_TRUE(DDSpriteBatch.Queue.empty());
  EXPECT_EQ(PixelOf(plain, 1, 1), PixelOf(a, 1, 1));
  DDFlushBatch();
  EXPECT_EQ(PixelOf(&SDBackBuffer, 1, 1), gfxtest::ShownEntry(1));
}

// The strip holds entries 30..33. A source x of 4 with width -4 reads it right to left, so target
// columns 2..5 get 33, 32, 31 and 30.
TEST_P(Direct3DDrawing, SoftwarePathCopiesAMirroredSourceRightToLeftAndSkipsWhatLiesOutside) {
  DDSURFACEDATA* strip = Record(4, 1, 0, DTMEMORYTYPE_SYSTEM);
  for (int i = 0; i < 4; ++i) DDFillRect(strip, i, 0, 1, 1, static_cast<DWORD>(30 + i));
  DDSURFACEDATA* target = Record(6, 1, 0, DTMEMORYTYPE_SYSTEM);
  DDFillRect(target, 0, 0, 6, 1, 1);
  DDBltStretch(target, 2, 0, 4, 1, strip, 4, 0, -4, 1, 0);
  DDSURFACEDATA* reference = Record(1, 1, 0, DTMEMORYTYPE_SYSTEM);
  // Turns a palette entry into this depth's pixel value by filling a 1 x 1 surface and reading it
  // back.
  auto palette = [&](int n) {
    DDFillRect(reference, 0, 0, 1, 1, static_cast<DWORD>(n));
    return PixelOf(reference, 0, 0);
  };
  // Column 1 lies left of the copy and keeps the fill of entry 1.
  EXPECT_EQ(PixelOf(target, 1, 0), palette(1));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PixelOf(target, 2 + i, 0), palette(33 - i)) << i;
  // Reaching past the target's right edge: what lies outside is skipped, the rest copied.
  DDBlt(target, 4, 0, 4, 1, strip, 0, 0, 0);
  EXPECT_EQ(PixelOf(target, 4, 0), palette(30));
  EXPECT_EQ(PixelOf(target, 5, 0), palette(31));
}

// With the virtual back buffer on, the blit reaches only the virtual buffer, and the device
// surface keeps the earlier fill. Switching it off mid-frame sets lpRestRT to the virtual buffer
// and makes the drawn sprite visible through SDBackBuffer.
TEST_P(Direct3DDrawing, VirtualBackBufferSwitchedOffMidFrameMovesTheHalfFrame) {
  DDSURFACEDATA* red = Painted(50);
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 1);
  const DWORD before = PixelOf(&SDBackBuffer, 20, 20);
  DDSetVirtualBackBuffer(1);
  DDBlt(&SDBackBuffer, 20, 20, 4, 4, red, 0, 0, 0);
  const platform::PixelBuffer& device = SDBackBuffer.lpDT->lpSurface->Pixels();
  EXPECT_EQ(device.PixelAt(20, 20), before) << "drawn into the virtual back buffer only";
  DDSetVirtualBackBuffer(0);
  EXPECT_EQ(lpDTCon->lpRestRT, &SDVirBackBuffer);
  EXPECT_EQ(PixelOf(&SDBackBuffer, 21, 21), gfxtest::ShownEntry(50));
}

// The frame is flipped while the virtual buffer is on; the presenter's newest frame must carry the
// sprite. Only the low 24 bits are compared, so alpha is left out.
TEST_P(Direct3DDrawing, FlipWithTheVirtualBackBufferOnShowsItsFrame) {
  DDSURFACEDATA* red = Painted(50);
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 1);
  const DWORD shown = gfxtest::ShownEntry(50);
  DDSetVirtualBackBuffer(1);
  DDBlt(&SDBackBuffer, 20, 20, 4, 4, red, 0, 0, 0);
  ASSERT_EQ(DDFlip(0, 0, 0), 1);
  DDSetVirtualBackBuffer(0);
  platform::CapturePresenter capture;
  ASSERT_TRUE(platform::PresentNewestFrame(capture));
  const platform::PixelFormat format = SDBackBuffer.lpDT->lpSurface->Format();
  EXPECT_EQ(capture.LastFrame().At(21, 21) & 0xFFFFFF, platform::UnpackArgb(shown, format) & 0xFFFFFF);
}

// Time that passes only while the caller sleeps.
class SleepClock : public platform::ClockSource {
 public:
  std::uint32_t NowMs() override { return now; }
  void Sleep(std::uint32_t ms) override { now += ms; }
  std::uint32_t now = 1000;
};

// At 50 frames a second the first flip shows at once and the second waits 1000 / 50 = 20 ms, so
// now goes from 1000 to 1020.
TEST_P(Direct3DDrawing, FlipWithoutVsyncWaitsForTheFrameLimiter) {
  SleepClock clock;
  platform::SetClockSource(&clock);
  ResetTiming();
  SetFpsLimiterActive(true);
  EXPECT_EQ(DDFlip(50, 0, 0), 1);
  EXPECT_EQ(clock.now, 1000u);
  EXPECT_EQ(DDFlip(50, 0, 0), 1);
  EXPECT_EQ(clock.now, 1020u) << "the second of 50 frames a second shows 20 ms after the first";
  ResetTiming();
  platform::SetClockSource(nullptr);
}

// Whatever the display does, the game runs at its frame rate: a second of the program's time
// holds 60 frames with vertical sync on and off.
TEST_P(Direct3DDrawing, FlipPacesSixtyFramesASecondWithAndWithoutVsync) {
  // Runs once with vsync off and once on. Flips stop when the clock reaches 2000 or after 200
  // unpaced flips, and the frames counted before then must be about 60.
  const int savedVSync = DDVSync;
  for (int vsync : {0, 1}) {
    SleepClock clock;
    platform::SetClockSource(&clock);
    ResetTiming();
    SetFpsLimiterActive(true);
    DDVSync = vsync;
    int frames = 0;  // shown within the second from 1000 ms; an unpaced flip stops at 200
    while (frames < 200) {
      ASSERT_EQ(DDFlip(60, 0, 0), 1);
      if (clock.now >= 2000) break;
      ++frames;
    }
    EXPECT_NEAR(frames, 60, 1) << "vsync " << vsync;  // the limiter restarts its group on the 60th
  }
  DDVSync = savedVSync;
  ResetTiming();
  platform::SetClockSource(nullptr);
}

// A display that waits for its blank shows each frame before the next one is drawn. The
// display here is a thread of the test, which a busy machine may leave unscheduled for longer
// than the flip's bound for a stopped display: the flip gets a bound no scheduler misses.
TEST_P(Direct3DDrawing, WithAPacingDisplayAFlipReturnsOnceItsFrameIsShown) {
  // The wait bound is raised to the hang limit, so a display thread that is scheduled late cannot
  // make the flip give up early.
  const int savedVSync = DDVSync;
  DDVSync = 1;
  const std::uint32_t savedLimit = DDSetShowWaitLimitMs(testsupport::kHangLimitMs);
  platform::FrameMailbox& frames = platform::PresentedFrames();
  frames.SetDisplayPaced(true);
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> shownBeforeReturn{0};
  std::thread display([&] {
    platform::Frame frame;
    while (!stop) {
      if (frames.TakeNewest(frame)) frames.MarkShown(frame.serial);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(DDFlip(60, 0, 0), 1);
    // A timeout of 0 only checks: the frame the flip just posted must already be marked shown.
    EXPECT_TRUE(frames.WaitShown(frames.PostedCount(), 0)) << "frame " << i << " returned before it was shown";
  }
  // A display that stops pacing lets the waiting flip go at once.
  frames.SetDisplayPaced(false);
  EXPECT_FALSE(frames.WaitShown(frames.PostedCount() + 1, 5000));
  // The thread is stopped and joined before the vsync setting and the wait bound are restored.
  stop = true;
  display.join();
  DDSetShowWaitLimitMs(savedLimit);
  DDVSync = savedVSync;
}

// A paced display that shows nothing more (a hidden window) holds each flip up for the bound
// and no longer: the game goes on. Only the lower end is measured; a busy machine adds to it.
TEST_P(Direct3DDrawing, APacingDisplayThatStopsShowingHoldsAFlipOnlyForItsBound) {
  // No display thread runs, so nothing is ever marked shown. Each flip must wait at least 100 ms,
  // and afterwards its frame is still not shown.
  const int savedVSync = DDVSync;
  DDVSync = 1;
  platform::FrameMailbox& frames = platform::PresentedFrames();
  frames.SetDisplayPaced(true);
  for (int i = 0; i < 2; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(DDFlip(60, 0, 0), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "flip " << i;
    EXPECT_FALSE(frames.WaitShown(frames.PostedCount(), 0));
  }
  frames.SetDisplayPaced(false);
  DDVSync = savedVSync;
}

// After the device is marked lost, presenting through the drawing link fails until a reset is
// allowed and the surfaces are restored.
TEST_P(Direct3DDrawing, FrameStepPresentsThroughFlipAndRecoversAfterALoss) {
  DDInstallDrawingLink();
  EXPECT_TRUE(DrawingLink().PacesFrames());
  lpDevice->MarkLost();
  EXPECT_FALSE(DrawingLink().Present());
  lpDevice->AllowReset();
  DDRestoreSurface();
  EXPECT_TRUE(Has(ErrorLog(), "Restore Out"));
  EXPECT_TRUE(DrawingLink().Present());
  DDRemoveDrawingLink();
}

// In windowed mode the scene stays open; in full screen the box closes it first. Either way
// exactly one box is recorded.
TEST_P(Direct3DDrawing, ApplicationBoxesGoThroughTheLibraryOnlyInFullScreen) {
  DDConnectBoxPresenter();
  ASSERT_EQ(DDBeginScene(), 1);
  AppMessageBox("text", "caption", BoxButtons::Ok);
  // Full screen the box needs the dialog-box mode, which closes the scene first.
  EXPECT_EQ(lpDTCon->bInScene, DDWindowed ? 1 : 0);
  EXPECT_EQ(boxes_.size(), 1u);
  SetFullScreenBoxPresenter(nullptr);
}

// Writes to a render target's lock go to a shadow copy. The device pixel changes only when the
// lock goes out of scope.
TEST_P(Direct3DDrawing, RenderTargetLockWritesBackOnRelease) {
  DDSURFACEDATA* target = Record(8, 8, 0);
  DDFillRect(target, 0, 0, 8, 8, 1);
  DWORD written = 0;
  {
    cSurfaceLock lock(target);
    ASSERT_NE(lock.m_lpBits, nullptr);
    written = 0x7C1F;  // a value of either texture depth that no fill above made
    std::memcpy(lock.m_lpBits, &written, static_cast<std::size_t>(lock.m_nBytes));
    EXPECT_NE(target->lpDT->lpSurface->Pixels().PixelAt(0, 0), written) << "only the shadow holds it";
  }
  EXPECT_EQ(target->lpDT->lpSurface->Pixels().PixelAt(0, 0), written);
}

// Three surfaces meet the loss: one loaded from a file, one in system memory, and one render
// target drawn by the program.
TEST_P(Direct3DDrawing, LostDeviceIsRecoveredWithFilesReloadedSystemTexturesKeptAndTargetsMarked) {
  testsupport::BmpPicture picture;
  picture.width = 4;
  picture.height = 4;
  picture.pixels.assign(16, 0x123456);
  WriteFile("bmp/Tile.bmp", testsupport::MakeBmp(picture));
  DDSURFACEDATA& file = records_.emplace_back();
  ASSERT_EQ(DDCreateSurfaceFromFile(&file, "bmp\\Tile.bmp", 0, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  DDSURFACEDATA* kept = Record(4, 4, 0, DTMEMORYTYPE_SYSTEM);
  DDFillRect(kept, 0, 0, 4, 4, 60);
  DDSURFACEDATA* target = Record(4, 4, 0);
  const DWORD filePixel = PixelOf(&file, 1, 1), keptPixel = PixelOf(kept, 1, 1);
  DDBlt(&SDBackBuffer, 0, 0, 4, 4, kept, 0, 0, 0);
  const DWORD drawnBefore = PixelOf(&SDBackBuffer, 1, 1);

  lpDevice->MarkLost();
  // While the device is lost and no reset is allowed, both the flip and the restore fail.
  EXPECT_EQ(DDFlip(60, 0, 0), 0);
  EXPECT_EQ(DDRestoreSurface(), 0);
  EXPECT_TRUE(Has(ErrorLog(), "復旧失敗…リセット可能な状態ではありません…"));
  lpDevice->AllowReset();
  ASSERT_EQ(DDRestoreSurface(), 1);
  EXPECT_TRUE(Has(ErrorLog(), "Restore Out"));
  // The file surface is read again and the system surface is kept. The render target is marked
  // lost and left for its owner to draw again.
  EXPECT_EQ(PixelOf(&file, 1, 1), filePixel);
  EXPECT_EQ(PixelOf(kept, 1, 1), keptPixel);
  EXPECT_EQ(target->bLost, 1);
  EXPECT_EQ(file.bLost, 0);
  DDBlt(&SDBackBuffer, 10, 10, 4, 4, kept, 0, 0, 0);
  EXPECT_EQ(PixelOf(&SDBackBuffer, 11, 11), drawnBefore);
  EXPECT_EQ(DDFlip(60, 0, 0), 1);
}

// A 4 x 4 eight-bit bitmap of one colour, 77, with the game's palette.
std::string PlainBitmap() {
  testsupport::BmpPicture picture;
  picture.width = 4;
  picture.height = 4;
  picture.bits = 8;
  for (int n = 0; n < 256; ++n) picture.colors.push_back(gfxtest::PaletteColor(n));
  picture.pixels.assign(16, 77);
  return testsupport::MakeBmp(picture);
}

// Two surfaces stand in the surface table: one loaded from a file and one only drawn. Palette
// entry 5 is saved as (1,2,3).
TEST_P(DirectDrawDrawing, LostSurfacesAreRestoredReloadedAndThePaletteSetFromTheShownOne) {
  WriteFile("bmp/Tile.bmp", PlainBitmap());
  DDSURFACEDATA table[2];
  ASSERT_EQ(DDCreateSurfaceFromFile(&table[0], "bmp\\Tile.bmp", 0, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&table[1], 4, 4, 0, 0, 0, 0, 0));
  DDTableRecords = table;
  DDTableCount = 2;
  const DWORD tilePixel = PixelOf(&table[0], 2, 2);
  DDPaletteSaved[5] = PALETTEENTRY{1, 2, 3, 0};

  SDPrimary.lpDDraw->lpSurface->MarkLost();
  table[0].lpDDraw->lpSurface->MarkLost();
  table[1].lpDDraw->lpSurface->MarkLost();
  // The primary and both table surfaces were marked lost. The restore brings them back, reloads
  // the file surface, marks the drawn one lost, and in 8 bits sets palette entry 5 from the saved
  // one.
  EXPECT_TRUE(DDRestore());
  EXPECT_FALSE(SDPrimary.lpDDraw->lpSurface->IsLost());
  EXPECT_EQ(PixelOf(&table[0], 2, 2), tilePixel);
  EXPECT_EQ(table[0].bLost, 0);
  EXPECT_EQ(table[1].bLost, 1);
  if (DDBpp == 8) {
    const platform::PaletteEntry& e = lpDDPalette->Entry(5);
    EXPECT_EQ((std::array<int, 3>{e.red, e.green, e.blue}), (std::array<int, 3>{1, 2, 3}));
  }
  // These surfaces are not in records_, so the test releases them itself; tear-down clears the
  // table pointer.
  for (DDSURFACEDATA& r : table) DDReleaseSurface(&r);
}

// The surfaces made outside the surface table, as the database's bitmaps, the pictures and the
// message windows are: a bitmap is read again, a drawn surface is left for its owner to draw
// again, one in system memory is never lost; a bitmap that no longer reads fails the recovery.
TEST_P(DirectDrawDrawing, SurfacesOutsideTheTableAreBroughtBackAndAnUnreadableBitmapFails) {
  WriteFile("bmp/Sign.bmp", PlainBitmap());
  // The three are made outside the table and are released at the end of the test.
  std::deque<DDSURFACEDATA> records(3);
  DDSURFACEDATA& bitmap = records[0];
  DDSURFACEDATA& drawn = records[1];
  DDSURFACEDATA& kept = records[2];
  ASSERT_EQ(DDCreateSurfaceFromFile(&bitmap, "bmp\\Sign.bmp", 1, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  ASSERT_TRUE(DDCreateSurface(&drawn, 4, 4, 1, 0, 0, 0, 0));
  // It differs from the drawn surface only in the fifth argument, and it keeps its pixels through
  // the loss.
  ASSERT_TRUE(DDCreateSurface(&kept, 4, 4, 1, 1, 0, 0, 0));
  DDFillRect(&kept, 0, 0, 4, 4, 9);
  const DWORD bitmapPixel = PixelOf(&bitmap, 2, 2);
  const DWORD keptPixel = PixelOf(&kept, 2, 2);

  platform::LoseDrawSurfaces();
  EXPECT_TRUE(DDRestore());
  EXPECT_EQ(PixelOf(&bitmap, 2, 2), bitmapPixel);
  EXPECT_EQ(bitmap.bLost, 0);
  EXPECT_EQ(drawn.bLost, 1);
  EXPECT_EQ(PixelOf(&kept, 2, 2), keptPixel);
  EXPECT_EQ(kept.bLost, 0);

  // Once the file no longer reads as a bitmap, the next loss cannot be recovered and DDRestore
  // fails.
  WriteFile("bmp/Sign.bmp", "not a bitmap");
  platform::LoseDrawSurfaces();
  EXPECT_FALSE(DDRestore());
  for (DDSURFACEDATA& r : records) DDReleaseSurface(&r);
}

TEST_P(Direct3DDrawing, AliasWithMirrorCellsDrawsItsSourcesCellsMirrored) {
  testsupport::BmpPicture picture;
  picture.width = 64;
  picture.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) picture.pixels.push_back(static_cast<std::uint32_t>(x * 4) << 16 | 0x0000FF);
  WriteFile("bmp/Cells.bmp", testsupport::MakeBmp(picture));
  DDSURFACEDATA& plain = records_.emplace_back();
  DDSURFACEDATA& flipped = records_.emplace_back();
  ASSERT_EQ(DDCreateSurfaceFromFile(&plain, "bmp\\Cells.bmp", 0, DDBpp, 0, 0, 0, 0, 0, 0, 0), 0);
  // The second load passes 32, the cell width, and gets its cells mirrored at load.
  ASSERT_EQ(DDCreateSurfaceFromFile(&flipped, "bmp\\Cells.bmp", 0, DDBpp, 0, 0, 0, 0, 32, 0, 0), 0);
  // The alias has no pixels of its own: it draws from plain and mirrors each 32-wide cell.
  DDSURFACEDATA alias;
  alias.lpAliasSrc = &plain;
  alias.nWidth = 64;
  alias.nHeight = 8;
  alias.nMirrorWidth = 32;
  // A whole cell and a part of one, each against the cells mirrored at load.
  DDBlt(&SDBackBuffer, 0, 0, 32, 8, &alias, 32, 0, 0);
  DDBlt(&SDBackBuffer, 0, 10, 32, 8, &flipped, 32, 0, 0);
  DDBlt(&SDBackBuffer, 100, 0, 10, 8, &alias, 36, 0, 0);
  DDBlt(&SDBackBuffer, 100, 10, 10, 8, &flipped, 36, 0, 0);
  // Row 3 is drawn through the alias and row 13 from the pre-mirrored surface, so the two must
  // match column for column.
  for (int x : {0, 1, 17, 31, 100, 105, 109})
    EXPECT_EQ(PixelOf(&SDBackBuffer, x, 3), PixelOf(&SDBackBuffer, x, 13)) << x;
  // Columns 0 and 31 differ, so the matches above cannot come from a uniform cell.
  EXPECT_NE(PixelOf(&SDBackBuffer, 0, 3), PixelOf(&SDBackBuffer, 31, 3));
}

// In Direct3D the lock returns true but gives no bits and writes a log line.
TEST_P(Direct3DDrawing, DirectDrawLockIsRefusedPolitely) {
  DDSURFACEDESC2 desc;
  BYTE* bits = reinterpret_cast<BYTE*>(&desc);
  EXPECT_TRUE(DDLock(&SDBackBuffer, &desc, &bits, DDBpp));
  EXPECT_EQ(bits, nullptr);
  EXPECT_TRUE(Has(ErrorLog(), "D3DではDDLockは未対応"));
}

// The whole surface is filled with entry 9, so the first pixel equals the last (7,3) and
// PalNumToRGB(9).
TEST_P(DirectDrawDrawing, LockGivesTheSurfacesPixels) {
  DDSURFACEDATA* r = Record(8, 4, 0);
  DDFillRect(r, 0, 0, 8, 4, 9);
  DDSURFACEDESC2 desc;
  BYTE* bits = nullptr;
  ASSERT_TRUE(DDLock(r, &desc, &bits, DDBpp));
  // 124 is the size of the DDSURFACEDESC2 structure, which the lock fills in.
  EXPECT_EQ(desc.dwSize, 124u);
  EXPECT_EQ(desc.dwWidth, 8u);
  ASSERT_NE(bits, nullptr);
  DWORD first = 0;
  std::memcpy(&first, bits, static_cast<std::size_t>(DDBpp / 8));
  DDUnlock(r);
  EXPECT_EQ(first, PixelOf(r, 7, 3));
  EXPECT_EQ(first, PalNumToRGB(9));
}

// For a 40 x 10 bitmap: limits of 32 x 32 set the flag to 1, and limits of 40 x 10 set it to 0. A
// missing file returns 0 and also clears the flag.
TEST_P(DirectDrawDrawing, BitmapSizeProbeTellsTooLargeAndMissing) {
  testsupport::BmpPicture picture;
  picture.width = 40;
  picture.height = 10;
  picture.pixels.assign(400, 0);
  WriteFile("bmp/Big.bmp", testsupport::MakeBmp(picture));
  int flag = 7;
  EXPECT_EQ(DDBitmapTooLarge(&flag, "bmp\\Big.bmp", 32, 32), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(DDBitmapTooLarge(&flag, "bmp\\Big.bmp", 40, 10), 1);
  EXPECT_EQ(flag, 0);
  flag = 7;
  EXPECT_EQ(DDBitmapTooLarge(&flag, "bmp\\Missing.bmp", 40, 10), 0);
  EXPECT_EQ(flag, 0);
}

// The Direct3D list and the DirectDraw list each instantiate one suite name, with PrintMode naming
// each test by its mode.
INSTANTIATE_TEST_SUITE_P(Modes, Direct3DDrawing, testing::ValuesIn(kDirect3DModes), gfxtest::PrintMode);
INSTANTIATE_TEST_SUITE_P(Modes, DirectDrawDrawing, testing::ValuesIn(kDirectDrawModes), gfxtest::PrintMode);

}  // namespace
