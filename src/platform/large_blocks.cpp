#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <atomic>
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

std::atomic<bool> Refusing{false};

void* Map(std::size_t bytes) {
  if (Refusing.load()) return nullptr;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapped == MAP_FAILED ? nullptr : mapped;
}

// The aligned block inside a mapping of twice the size, the rest given back. Null when the
// system refuses the mapping.
void* CutAligned() {
  const std::size_t span = 2 * kLargeBlockBytes;
  void* mapped = Map(span);
  if (mapped == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(std::uintptr_t{kLargeBlockBytes} - 1);
  const std::size_t head = aligned - start;
  if (head != 0) munmap(mapped, head);
  const std::size_t tail = span - head - kLargeBlockBytes;
  if (tail != 0) munmap(reinterpret_cast<void*>(aligned + kLargeBlockBytes), tail);
  return reinterpret_cast<void*>(aligned);
}

// A block aligned to its size. A mapping of the size that happens to be aligned is kept as it
// is, so that most blocks never ask for twice the address space. Null when the system refuses.
void* MapAligned() {
  void* block = Map(kLargeBlockBytes);
  if (block != nullptr && reinterpret_cast<std::uintptr_t>(block) % kLargeBlockBytes != 0) {
    munmap(block, kLargeBlockBytes);
    block = nullptr;
  }
  if (block == nullptr) block = CutAligned();
  // Only advice: without large pages the block works the same.
  if (block != nullptr) madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);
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

void RefuseLargeMappings(bool refuse) { Refusing.store(refuse); }

std::size_t KeptLargeBlocks() {
  KeptBlocks& kept = Kept();
  const std::lock_guard<std::mutex> guard(kept.lock);
  return kept.blocks.size();
}

void ReleaseKeptLargeBlocks() {
  std::vector<void*> released;
  {
    KeptBlocks& kept = Kept();
    const std::lock_guard<std::mutex> guard(kept.lock);
    released.swap(kept.blocks);
    kept.blocks.reserve(kKeptLargeBlocks);
  }
  for (void* block : released) munmap(block, kLargeBlockBytes);
}

}  // namespace platform
