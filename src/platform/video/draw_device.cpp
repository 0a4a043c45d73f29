/*
 * Each device adds itself to a global list when built and removes itself when destroyed, so
 * LoseDrawSurfaces can reach every live one. MakeSurface underlies every surface creation: it
 * allocates pixels in the screen's format, charges non-system-memory surfaces to the shared
 * account's emulated video memory, and keeps weak references to them for LoseSurfaces. The
 * screen's format and size follow the cooperative level: the desktop's format and the 640x480
 * client area in a window, the requested mode after SetDisplayMode in full screen.
 */
#include "platform/video/draw_device.h"

#include <algorithm>

#include "platform/video/display.h"
#include "platform/video/video_settings.h"

namespace platform {
namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

PixelFormat DesktopFormat() {
  PixelFormat format = PixelFormat::Xrgb8888;
  SurfaceFormatForDepth(CurrentVideoSettings().desktopBitsPerPixel, format);
  return format;
}

// The devices alive, for a loss asked from outside the drawing library.
std::mutex g_devicesLock;
// Raw pointers, valid because the constructor adds each entry and the destructor removes it, both
// under g_devicesLock.
std::vector<DrawDevice*> g_devices;

}  // namespace

PixelRect WindowClientRect() { return {0, 0, kClientWidth, kClientHeight}; }

DrawDevice::DrawDevice() : account_(std::make_shared<DeviceAccount>()) {
  account_->videoLimit = CurrentVideoSettings().videoMemoryBytes;
  screenFormat_ = DesktopFormat();
  screenWidth_ = kClientWidth;
  screenHeight_ = kClientHeight;
  refreshRate_ = CurrentDisplayMode().refreshRate;
  // Registration comes after every field is set, so a loss asked for from another thread never
  // reaches a device still being built.
  const std::lock_guard<std::mutex> hold(g_devicesLock);
  g_devices.push_back(this);
}

DrawDevice::~DrawDevice() {
  {
    const std::lock_guard<std::mutex> hold(g_devicesLock);
    // The device leaves the list before anything else is torn down, so a concurrent
    // LoseDrawSurfaces, holding the same lock, cannot reach it.
    std::erase(g_devices, this);
  }
  if (level_ == CooperativeLevel::FullScreen) RequestFullScreen(false);
}

VideoResult DrawDevice::Create(std::unique_ptr<DrawDevice>& out) {
  out.reset();
  // The video settings can force this failure for testing; `out` stays empty.
  if (CurrentVideoSettings().Fails(DrawFault::CreateObject)) return VideoResult::Failed;
  out.reset(new DrawDevice());
  return VideoResult::Ok;
}

VideoResult DrawDevice::SetCooperativeLevel(CooperativeLevel level) {
  if (CurrentVideoSettings().Fails(DrawFault::CooperativeLevel)) return VideoResult::Failed;
  level_ = level;
  // Only a return to Normal resets the screen; a switch to FullScreen keeps the window values
  // until SetDisplayMode replaces them.
  if (level == CooperativeLevel::Normal) {
    screenFormat_ = DesktopFormat();
    screenWidth_ = kClientWidth;
    screenHeight_ = kClientHeight;
  }
  return VideoResult::Ok;
}

VideoResult DrawDevice::SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate) {
  if (level_ != CooperativeLevel::FullScreen) return VideoResult::InvalidCall;
  if (CurrentVideoSettings().Fails(DrawFault::DisplayMode)) return VideoResult::Failed;
  PixelFormat format;
  if (width <= 0 || height <= 0 || !SurfaceFormatForDepth(bitsPerPixel, format)) return VideoResult::InvalidCall;
  // A rate of 0 accepts the display's own. On a 60 Hz display, 60 or 0 succeeds and 75 is refused
  // before any state changes.
  if (refreshRate != 0 && refreshRate != refreshRate_) return VideoResult::RefreshRateRefused;
  screenFormat_ = format;
  screenWidth_ = width;
  screenHeight_ = height;
  RequestFullScreen(true);
  return VideoResult::Ok;
}

VideoResult DrawDevice::RestoreDisplayMode() {
  if (level_ == CooperativeLevel::FullScreen) RequestFullScreen(false);
  return VideoResult::Ok;
}

VideoResult DrawDevice::MakeSurface(int width, int height, MemoryPool pool, bool primary,
                                    std::shared_ptr<DrawSurface>& out) {
  out.reset();
  PixelBuffer pixels;
  if (!pixels.Allocate(width, height, screenFormat_)) return VideoResult::OutOfMemory;
  // System-memory surfaces reserve 0 bytes, so they never fail with OutOfVideoMemory.
  const std::size_t videoBytes = pool == MemoryPool::SystemMemory ? 0 : pixels.byteCount();
  if (!account_->ReserveVideo(videoBytes)) return VideoResult::OutOfVideoMemory;
  out = std::make_shared<DrawSurface>(std::move(pixels), account_, pool, videoBytes, primary);
  // Only video-memory surfaces are tracked, since only they can be lost. Expired entries are
  // pruned on each addition, so released surfaces do not pile up in made_.
  if (pool != MemoryPool::SystemMemory) {
    const std::lock_guard<std::mutex> hold(madeLock_);
    std::erase_if(made_, [](const std::weak_ptr<DrawSurface>& surface) { return surface.expired(); });
    made_.push_back(out);
  }
  return VideoResult::Ok;
}

void DrawDevice::LoseSurfaces() {
  const std::lock_guard<std::mutex> hold(madeLock_);
  for (const std::weak_ptr<DrawSurface>& made : made_) {
    if (const std::shared_ptr<DrawSurface> surface = made.lock()) surface->MarkLost();
  }
}

// Locks are always taken in this order: g_devicesLock first, then each device's madeLock_.
void LoseDrawSurfaces() {
  const std::lock_guard<std::mutex> hold(g_devicesLock);
  for (DrawDevice* device : g_devices) device->LoseSurfaces();
}

VideoResult DrawDevice::CreatePrimary(int backBuffers, std::shared_ptr<DrawSurface>& out) {
  out.reset();
  if (CurrentVideoSettings().Fails(DrawFault::CreatePrimary)) return VideoResult::Failed;
  std::shared_ptr<DrawSurface> primary;
  if (const VideoResult made = MakeSurface(screenWidth_, screenHeight_, MemoryPool::Default, true, primary);
      !Succeeded(made)) {
    return made;
  }
  // In a window, `backBuffers` is ignored. If one flip buffer fails, the primary and any buffers
  // already made are dropped on return and `out` stays empty.
  if (level_ == CooperativeLevel::FullScreen) {
    std::vector<std::shared_ptr<DrawSurface>> buffers;
    for (int i = 0; i < backBuffers; ++i) {
      std::shared_ptr<DrawSurface> buffer;
      if (const VideoResult made = MakeSurface(screenWidth_, screenHeight_, MemoryPool::Default, false, buffer);
          !Succeeded(made)) {
        return made;
      }
      buffers.push_back(std::move(buffer));
    }
    primary->AttachFlipBuffers(std::move(buffers));
  }
  out = std::move(primary);
  return VideoResult::Ok;
}

VideoResult DrawDevice::CreateSurface(int width, int height, MemoryPool pool, std::shared_ptr<DrawSurface>& out) {
  // Every pool except SystemMemory becomes Default, so all of them are charged and tracked the
  // same way.
  return MakeSurface(width, height, pool == MemoryPool::SystemMemory ? pool : MemoryPool::Default, false, out);
}

VideoResult DrawDevice::CreatePalette(const PaletteEntry* entries, std::shared_ptr<DrawPalette>& out) {
  out.reset();
  if (CurrentVideoSettings().Fails(DrawFault::CreatePalette)) return VideoResult::Failed;
  out = std::make_shared<DrawPalette>(entries, account_);
  return VideoResult::Ok;
}

VideoResult DrawDevice::CreateClipper(std::shared_ptr<Clipper>& out) {
  out.reset();
  if (CurrentVideoSettings().Fails(DrawFault::CreateClipper)) return VideoResult::Failed;
  out = std::make_shared<Clipper>(account_);
  return VideoResult::Ok;
}

int DrawDevice::MonitorFrequency() const { return refreshRate_; }

VideoResult DrawDevice::WaitForVerticalBlank() {
  // The presenter keeps step with the display on the main thread; the game thread's frame
  // step paces itself, so there is nothing to wait for here.
  return VideoResult::Ok;
}

void DrawDevice::AvailableVideoMemory(std::size_t& total, std::size_t& free) const {
  total = account_->videoLimit;
  // Reports zero rather than wrapping when the bytes in use reach or exceed the limit.
  free = total > account_->videoBytes ? total - account_->videoBytes : 0;
}

VideoResult DrawDevice::FlipToGdiSurface() { return VideoResult::Ok; }

}  // namespace platform
