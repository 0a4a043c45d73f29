#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace platform {

namespace {

struct KeptBlocks {
  KeptBlocks() { blocks.reserve(kKeptLargeBlocks); }
  std::mutex lock;
  std::vector<void*> blocks;
};

KeptBlocks& Kept() {
  // Never destroyed: a pool may give its blocks back while the program's statics go.
  static KeptBlocks* kept = new KeptBlocks;
  return *kept;
}

// A mapping of twice the size, cut down to the aligned block inside it.
void* MapAligned() {
  const std::size_t span = 2 * kLargeBlockBytes;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(std::uintptr_t{kLargeBlockBytes} - 1);
  const std::size_t head = aligned - start;
  if (head != 0) munmap(mapped, head);
  const std::size_t tail = span - head - kLargeBlockBytes;
  if (tail != 0) munmap(reinterpret_cast<void*>(aligned + kLargeBlockBytes), tail);
  auto* block = reinterpret_cast<void*>(aligned);
  // Only advice: without large pages the block works the same.
  madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* TakeLargeBlock() {
  KeptBlocks& kept = Kept();
  {
    const std::lock_guard<std::mutex> guard(kept.lock);
    if (!kept.blocks.empty()) {
      void* block = kept.blocks.back();
      kept.blocks.pop_back();
      return block;
    }
  }
  return MapAligned();
}

void GiveLargeBlock(void* block) {
  if (block == nullptr) return;
  KeptBlocks& kept = Kept();
  {
    const std::lock_guard<std::mutex> guard(kept.lock);
    if (kept.blocks.size() < kKeptLargeBlocks) {
      kept.blocks.push_back(block);
      return;
    }
  }
  munmap(block, kLargeBlockBytes);
}

std::size_t KeptLargeBlocks() {
  KeptBlocks& kept = Kept();
  const std::lock_guard<std::mutex> guard(kept.lock);
  return kept.blocks.size();
}

}  // namespace platform
