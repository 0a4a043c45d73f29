#pragma once

#include <atomic>

namespace platform {

namespace kernel_choice_detail {
// 1 for AVX2, 0 for the baseline, -1 until decided.
extern std::atomic<int> g_avx2;
bool Decide();
}  // namespace kernel_choice_detail

// Which versions of the pixel kernels run: the AVX2 ones when the processor has AVX2 and
// KESTREL_NO_AVX2 is not set (decided at the first call), else the baseline x86-64 ones. Both
// give the same pixels. Inline: every blit asks, however few its rows.
inline bool Avx2Kernels() {
  const int state = kernel_choice_detail::g_avx2.load(std::memory_order_relaxed);
  return state < 0 ? kernel_choice_detail::Decide() : state != 0;
}

// Switches to the AVX2 kernels (only where the processor has them) or back to the baseline
// ones; for tests and benchmarks that run both paths.
void UseAvx2Kernels(bool on);
bool ProcessorHasAvx2();

}  // namespace platform
