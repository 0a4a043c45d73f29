/*
 * Counts each close request and forwards it to the connected sink. The sink is copied under the
 * lock and called after it, so a sink may replace itself without deadlock.
 */
#include "core/close_request.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_mutex;
CloseRequestSink g_sink;
std::atomic<std::uint64_t> g_posted{0};

}  // namespace

void SetCloseRequestSink(CloseRequestSink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

void PostCloseRequest() {
  g_posted.fetch_add(1, std::memory_order_relaxed);
  CloseRequestSink sink;
  {
    std::lock_guard lock(g_mutex);
    sink = g_sink;
  }
  if (sink) sink();
}

std::uint64_t CloseRequestsPosted() { return g_posted.load(std::memory_order_relaxed); }
