/*
 * Moves the newest frame the devices posted into a per-thread slot, then hands it to a presenter,
 * converting it to a Frame unless the presenter overrides the device-format overload.
 */
#include "platform/video/presenter.h"

#include "platform/video/frame_mailbox.h"

namespace platform {

namespace {

thread_local DeviceFrame g_newest;

}  // namespace

bool Presenter::Present(const DeviceFrame& frame) {
  // Kept per thread, so every conversion on a thread writes into the same Frame.
  thread_local Frame converted;
  ConvertToFrame(frame, converted);
  return Present(converted);
}

bool TakeNewestFrame() { return PresentedFrames().TakeNewest(g_newest); }

// The presenter is not called when no new frame was waiting.
bool PresentNewestFrame(Presenter& presenter) { return TakeNewestFrame() && presenter.Present(g_newest); }

const DeviceFrame& LastPresentedFrame() { return g_newest; }

std::uint64_t LastPresentedSerial() { return g_newest.serial; }

bool CapturePresenter::Present(const Frame& frame) {
  last_ = frame;
  ++count_;
  return true;
}

}  // namespace platform
