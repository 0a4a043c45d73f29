/*
 * Frame timing for the presenting thread, with all state in one file-local TimingState and the
 * limiter's on/off flag held apart as an atomic. It offers a frame timer, a modulo frame counter,
 * a per-second frame count and two pacers. The DirectDraw gate opens at most once per period, and
 * the Direct3D limiter spreads each group of fps frames over one second. Each pacer has a wait
 * function that reads the same state, so a caller sleeps for that long and then asks the pacer
 * again. The unpaced environment switch opens both pacers, and ResetTiming returns everything to
 * the unstarted state.
 */
#include "core/timing.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace {

struct TimingState {
  std::uint32_t frameStart = 0;
  std::uint32_t lastElapsed = 0;

  std::uint32_t frameCounter = 0;

  bool fpsStarted = false;
  std::uint32_t fpsSecondStart = 0;
  int fpsFrames = 0;
  int fpsPublished = 0;

  bool gateStarted = false;
  std::uint32_t gateNext = 0;
  // The period that set gateNext: how far ahead of the clock gateNext can honestly lie.
  std::uint32_t gatePeriod = 0;

  bool limiterStarted = false;
  std::uint32_t limiterGroupStart = 0;
  int limiterIndex = 0;
};

TimingState g_timing;
// Kept outside TimingState: the drawing library sets it, and ResetTiming clears it separately.
std::atomic<bool> g_limiterActive{false};

}  // namespace

std::uint32_t ClockMs() { return platform::TimeMs(); }

std::uint32_t TimerStart() {
  g_timing.frameStart = platform::TimeMs();
  return g_timing.frameStart;
}

std::uint32_t TimerElapsed(int flag) {
  // Unsigned subtraction keeps the elapsed time right across the wrap of the clock.
  if (flag != 0) g_timing.lastElapsed = platform::TimeMs() - g_timing.frameStart;
  return g_timing.lastElapsed;
}

int FrameCounter(int mode, int n) {
  std::uint32_t& counter = g_timing.frameCounter;
  if (mode == 0) {
    counter = 0;
    return 0;
  }
  if (mode == 2) return counter == 0 ? 1 : 0;
  // Example n = 3: counting calls return 0, 0, 1. With n = 0 every call returns 1; a negative n
  // becomes a huge unsigned bound.
  if (++counter >= static_cast<std::uint32_t>(n)) {
    counter = 0;
    return 1;
  }
  return 0;
}

int FpsCounter(int flag) {
  const std::uint32_t now = platform::TimeMs();
  if (!g_timing.fpsStarted) {
    g_timing.fpsStarted = true;
    g_timing.fpsSecondStart = now;
  }
  if (flag != 0) {
    // The frame that closes a second is counted in neither second.
    if (now - g_timing.fpsSecondStart >= 1000) {
      g_timing.fpsPublished = g_timing.fpsFrames;
      g_timing.fpsSecondStart = now;
      g_timing.fpsFrames = 0;
    } else {
      ++g_timing.fpsFrames;
    }
  }
  return g_timing.fpsPublished;
}

bool FramesUnpaced() {
  static const bool unpaced = [] {
    const char* value = std::getenv("KESTREL_UNPACED");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return unpaced;
}

bool FrameGate(int fps) {
  if (FramesUnpaced()) return true;
  const std::uint32_t now = platform::TimeMs();
  if (!g_timing.gateStarted) {
    g_timing.gateStarted = true;
    // The first call finds ahead at 0, so the first frame passes at once.
    g_timing.gateNext = now;
  }
  if (fps <= 0) return true;
  // "now is before the next frame time", read across the wrap of the 32-bit clock: the next
  // frame time never lies more than one period ahead, so a larger distance means it passed.
  const std::uint32_t ahead = g_timing.gateNext - now;
  // Example fps 60: the gate sets a 16 ms period. At +10 ms ahead is 6, so the gate stays closed.
  // At +20 ms ahead wraps past 16, so the frame passes and the next time is +36, with nothing
  // carried over.
  if (ahead != 0 && ahead <= g_timing.gatePeriod) return false;
  // Integer division: 60 fps gives 16 ms. Above 1000 fps the period is 0 and the gate always
  // opens.
  g_timing.gatePeriod = static_cast<std::uint32_t>(1000 / fps);
  g_timing.gateNext = now + g_timing.gatePeriod;
  return true;
}

std::uint32_t FrameGateWaitMs() {
  if (!g_timing.gateStarted || FramesUnpaced()) return 0;
  const std::uint32_t ahead = g_timing.gateNext - platform::TimeMs();
  // After a late frame the distance wraps past the period, so the wait is 0.
  return ahead <= g_timing.gatePeriod ? ahead : 0;
}

bool FpsLimiter(int fps) {
  if (FramesUnpaced()) return true;
  if (!g_limiterActive.load(std::memory_order_relaxed) || fps <= 0) return true;
  const std::uint32_t now = platform::TimeMs();
  if (!g_timing.limiterStarted) {
    g_timing.limiterStarted = true;
    g_timing.limiterGroupStart = now;
  }
  // Measured from the group start, so the wrap of the clock changes nothing.
  const double sinceGroupStart = static_cast<double>(now - g_timing.limiterGroupStart);
  // Example fps 60, index 3: the frame is due 50 ms after the group start. A late frame lets the
  // following ones pass as soon as their own times have come.
  if (sinceGroupStart < 1000.0 / fps * g_timing.limiterIndex) return false;
  // After fps frames the group restarts at the current time, so lateness is not carried into the
  // next group.
  if (++g_timing.limiterIndex >= fps) {
    g_timing.limiterIndex = 0;
    g_timing.limiterGroupStart = now;
  }
  return true;
}

std::uint32_t FpsLimiterWaitMs(int fps) {
  if (FramesUnpaced() || !g_limiterActive.load(std::memory_order_relaxed) || fps <= 0 || !g_timing.limiterStarted) {
    return 0;
  }
  const double sinceGroupStart = static_cast<double>(platform::TimeMs() - g_timing.limiterGroupStart);
  const double due = 1000.0 / fps * g_timing.limiterIndex - sinceGroupStart;
  // Rounded up so that the sleep does not end a fraction of a millisecond before the frame is due.
  return due > 0 ? static_cast<std::uint32_t>(std::ceil(due)) : 0;
}

void SetFpsLimiterActive(bool active) { g_limiterActive.store(active, std::memory_order_relaxed); }

void ResetTiming() {
  // Gate and limiter also return to unstarted, so the next call opens at once.
  g_timing = TimingState{};
  g_limiterActive.store(false, std::memory_order_relaxed);
}
