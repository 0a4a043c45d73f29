/*
 * Keeps the video-memory and object counts that a device shares with its objects, and the lock and
 * loss state of surfaces. AccountedObject adds to these counts when it is constructed and removes
 * them, including its video bytes, when it is destroyed.
 */
#include "platform/video/surface.h"

namespace platform {

bool DeviceAccount::ReserveVideo(std::size_t bytes) {
  // The first test keeps the unsigned subtraction from wrapping. With a limit of 100, 60 bytes
  // used and 50 requested, 50 > 40, so the call fails and nothing is counted.
  if (videoLimit != 0 && (videoBytes > videoLimit || bytes > videoLimit - videoBytes)) return false;
  videoBytes += bytes;
  return true;
}

// The release is clamped at zero: releasing 50 of 30 leaves 0.
void DeviceAccount::ReleaseVideo(std::size_t bytes) { videoBytes -= bytes < videoBytes ? bytes : videoBytes; }

AccountedObject::AccountedObject(std::shared_ptr<DeviceAccount> account, MemoryPool pool, std::size_t videoBytes)
    : account_(std::move(account)), pool_(pool), videoBytes_(videoBytes) {
  // A null account makes the object count nowhere.
  if (account_ == nullptr) return;
  ++account_->liveObjects;
  if (pool_ == MemoryPool::Default) ++account_->defaultPoolObjects;
}

AccountedObject::~AccountedObject() {
  if (account_ == nullptr) return;
  --account_->liveObjects;
  if (pool_ == MemoryPool::Default) --account_->defaultPoolObjects;
  account_->ReleaseVideo(videoBytes_);
}

Surface::Surface(PixelBuffer pixels, std::shared_ptr<DeviceAccount> account, MemoryPool pool, std::size_t videoBytes)
    : pixels_(std::move(pixels)), accounting_(std::move(account), pool, videoBytes) {}

VideoResult Surface::Lock(LockedRect& out) {
  out = LockedRect{};
  // Usable refuses a lost or already locked surface, with SurfaceLost or SurfaceBusy.
  if (const VideoResult usable = Usable(); !Succeeded(usable)) return usable;
  locked_ = true;
  out.bits = pixels_.data();
  out.pitch = pixels_.pitch();
  return VideoResult::Ok;
}

VideoResult Surface::Unlock() {
  if (!locked_) return VideoResult::NotLocked;
  locked_ = false;
  return VideoResult::Ok;
}

void Surface::MarkLost() {
  lost_ = true;
  // The loss also drops any lock, so an Unlock after it returns NotLocked.
  locked_ = false;
}

VideoResult Surface::Restore() {
  if (lost_) {
    lost_ = false;
    // Pixels are cleared only when the surface was lost; restoring a surface that is not lost
    // keeps its pixels and still returns Ok.
    pixels_.Clear();
  }
  return VideoResult::Ok;
}

}  // namespace platform
