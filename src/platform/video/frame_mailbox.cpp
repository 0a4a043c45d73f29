/*
 * A single-slot mailbox guarded by one mutex. Post fills the slot and numbers the frame, replacing
 * any frame not yet taken, and TakeNewest swaps the frame out. MarkShown, SetDisplayPaced and
 * WaitShown let a poster wait until the display has shown its frame. uses_ is atomic and read
 * without the lock, so a post with no users skips the copy.
 */
#include "platform/video/frame_mailbox.h"

#include <thread>
#include <utility>

#include "platform/message_queue.h"
#include "platform/worker_thread.h"

namespace platform {

void FrameMailbox::SetUse(Use use, bool on) {
  if (on) {
    uses_.fetch_or(use);
  } else {
    uses_.fetch_and(~static_cast<unsigned>(use));
  }
}

void FrameMailbox::Post(const PixelBuffer& image, const Palette* palette) {
  // With no users the frame is still counted, so serials and PostedCount stay in step with the
  // posts.
  if (uses_.load() == 0) {
    std::lock_guard lock(mutex_);
    ++posted_;
    return;
  }
  // Copied outside the lock, into storage of this thread that is swapped in.
  thread_local DeviceFrame copied;
  copied.Assign(image, palette);
  {
    std::lock_guard lock(mutex_);
    copied.serial = ++posted_;
    // The swap hands the replaced frame's storage back to this thread for its next post, so a
    // steady stream of posts stops allocating after the first.
    std::swap(waiting_, copied);
    hasWaiting_ = true;
  }
  // Wakes the main thread so that it takes the frame without waiting for other messages.
  MainQueue().Wake();
}

bool FrameMailbox::TakeNewest(DeviceFrame& out) {
  std::lock_guard lock(mutex_);
  if (!hasWaiting_) return false;
  // The caller's old frame goes into the slot as storage for the next post.
  std::swap(out, waiting_);
  hasWaiting_ = false;
  return true;
}

bool FrameMailbox::TakeNewest(Frame& out) {
  // Kept per thread so that its storage is reused from one call to the next.
  thread_local DeviceFrame taken;
  if (!TakeNewest(taken)) return false;
  ConvertToFrame(taken, out);
  return true;
}

std::uint64_t FrameMailbox::PostedCount() const {
  std::lock_guard lock(mutex_);
  return posted_;
}

void FrameMailbox::Reset() {
  std::lock_guard lock(mutex_);
  hasWaiting_ = false;
  posted_ = 0;
  shown_ = 0;
  displayPaced_ = false;
}

void FrameMailbox::MarkShown(std::uint64_t serial) {
  std::lock_guard lock(mutex_);
  // shown_ only grows, so a late report of an older serial changes nothing.
  if (serial > shown_) shown_ = serial;
  shownChanged_.notify_all();
}

void FrameMailbox::SetDisplayPaced(bool paced) {
  std::lock_guard lock(mutex_);
  displayPaced_ = paced;
  // A display that stopped pacing releases whoever waits for it.
  shownChanged_.notify_all();
}

bool FrameMailbox::DisplayPaced() const {
  std::lock_guard lock(mutex_);
  return displayPaced_;
}

bool FrameMailbox::WaitShown(std::uint64_t serial, std::uint32_t limitMs) {
  // Real time: the display's blank does not follow a test's fake clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  std::unique_lock lock(mutex_);
  // The wait ends when the serial is shown, pacing stops, the deadline passes or a stop is asked;
  // only the first of these returns true.
  return shownChanged_.wait_until(lock, ThisThreadStopToken(), deadline,
                                  [&] { return shown_ >= serial || !displayPaced_; }) &&
         shown_ >= serial;
}

FrameMailbox& PresentedFrames() {
  static FrameMailbox mailbox;
  return mailbox;
}

}  // namespace platform
