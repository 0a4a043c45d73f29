#pragma once

#include <cstdint>
#include <thread>  // std::chrono's clocks too; <chrono> itself holds a literal the build's CP932 cannot take

// Bounds on the tests' waits in real time. Every such wait ends as soon as its event comes;
// the bound only turns a hang into a failure instead of a test run that never ends. It is
// therefore set so that nothing but a hang reaches it: far past what scheduling adds on a
// machine with every core busy, and scaled for the sanitizer builds, which run many times
// slower than the plain one. A time the program itself promises (a stop within a few
// milliseconds, a display ended about 2 s after the close) is never checked from above with
// such a bound: either only its lower end is measured, or what it proves is shown another way.
namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::uint32_t kSlowBuildFactor = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr std::uint32_t kSlowBuildFactor = 3;
#else
inline constexpr std::uint32_t kSlowBuildFactor = 1;
#endif
#else
inline constexpr std::uint32_t kSlowBuildFactor = 1;
#endif

// A bound that a plain build on a busy machine never reaches short of a hang.
constexpr std::uint32_t HangLimitMs(std::uint32_t plainBuildMs) { return plainBuildMs * kSlowBuildFactor; }

// For a wait on a thread or a queue of the test's own process: a minute.
inline constexpr std::uint32_t kHangLimitMs = HangLimitMs(60000);

// Polls until the condition holds (true) or the limit has passed in real time (false).
template <typename Condition>
bool Eventually(Condition condition, std::uint32_t limitMs = kHangLimitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testsupport
