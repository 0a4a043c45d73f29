/*
 * Decides once, on first use, whether the AVX2 pixel kernels run, and caches the answer in an
 * atomic that tests can overwrite.
 */
#include "platform/video/kernel_choice.h"

#include <cstdlib>

namespace platform {

namespace kernel_choice_detail {

std::atomic<int> g_avx2{-1};

bool Decide() {
  const char* off = std::getenv("KESTREL_NO_AVX2");
  // Any value whose first character is neither empty nor '0' turns AVX2 off: "1" disables it,
  // while "0" and "01" do not.
  const bool on = !(off != nullptr && *off != '\0' && *off != '0') && ProcessorHasAvx2();
  // Relaxed ordering is enough: threads that decide at the same time store the same value.
  g_avx2.store(on ? 1 : 0, std::memory_order_relaxed);
  return on;
}

}  // namespace kernel_choice_detail

bool ProcessorHasAvx2() {
  // The processor is queried once per process, through static initialisation.
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

void UseAvx2Kernels(bool on) {
  kernel_choice_detail::g_avx2.store(on && ProcessorHasAvx2() ? 1 : 0, std::memory_order_relaxed);
}

}  // namespace platform
