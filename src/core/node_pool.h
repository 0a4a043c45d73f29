#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/large_blocks.h"

// Storage for the nodes of a list whose elements come and go by the hundred thousand in a
// frame: nodes are cut from large blocks and a node given back is kept for the next one, so a
// busy frame costs no call to the system's allocator per element. The blocks are given back
// when the pool goes, so it must outlive every list that draws on it. One pool serves one node
// size: the first node asked for sets it.
class cNodePool {
 public:
  cNodePool() = default;
  cNodePool(const cNodePool&) = delete;
  cNodePool& operator=(const cNodePool&) = delete;
  ~cNodePool() {
    for (void* block : m_LargeBlocks) platform::GiveLargeBlock(block);
  }

  void* Take(std::size_t size) {
    if (m_pFree != nullptr) {
      FreeNode* node = m_pFree;
      m_pFree = node->next;
      return node;
    }
    if (m_nSize == 0) m_nSize = SlotSize(size);
    if (m_nLeft == 0) Grow();
    std::byte* node = m_pNext;
    m_pNext += m_nSize;
    --m_nLeft;
    return node;
  }
  void Give(void* node) {
    auto* freed = static_cast<FreeNode*>(node);
    freed->next = m_pFree;
    m_pFree = freed;
  }
  // Whether a node of this size is one this pool hands out.
  bool Serves(std::size_t size) const {
    return m_nSize == 0 || SlotSize(size) == m_nSize;
  }

 private:
  struct FreeNode {
    FreeNode* next;
  };
  // The room a node of this size takes: at least a free-list link, rounded up.
  static std::size_t SlotSize(std::size_t size) { return RoundUp(size < sizeof(FreeNode) ? sizeof(FreeNode) : size); }
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }

  // Each block doubles the last from 64 nodes while it stays under the platform's large block,
  // so a few shots take little; every further one is a large block, so a great firing takes
  // few blocks and its memory is faulted in a few large pages at a time. A node larger than a
  // large block has a block of its own.
  void Grow() {
    if (m_nSize > platform::kLargeBlockBytes) {
      TakeHeapBlock(1);
      return;
    }
    const std::size_t nodes = m_Blocks.empty() ? 64 : m_nBlockNodes * 2;
    if (nodes * m_nSize < platform::kLargeBlockBytes) {
      TakeHeapBlock(nodes);
      return;
    }
    m_LargeBlocks.reserve(m_LargeBlocks.size() + 1);
    void* block = platform::TakeLargeBlock();
    if (block == nullptr) {
      // The system gave no large block: as many nodes from the ordinary allocator instead,
      // which fails only where any allocation would.
      TakeHeapBlock(platform::kLargeBlockBytes / m_nSize);
      return;
    }
    m_LargeBlocks.push_back(block);
    m_pNext = static_cast<std::byte*>(block);
    m_nLeft = platform::kLargeBlockBytes / m_nSize;
  }
  void TakeHeapBlock(std::size_t nodes) {
    m_Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(nodes * m_nSize));
    m_nBlockNodes = nodes;
    m_pNext = m_Blocks.back().get();
    m_nLeft = nodes;
  }

  std::vector<std::unique_ptr<std::byte[]>> m_Blocks;
  std::vector<void*> m_LargeBlocks;
  FreeNode* m_pFree = nullptr;
  std::byte* m_pNext = nullptr;
  std::size_t m_nLeft = 0;
  std::size_t m_nSize = 0;
  std::size_t m_nBlockNodes = 0;
};

// The allocator a list takes to draw its nodes from a pool. Without a pool (a list made
// without one) it uses the ordinary allocator. Two allocators are equal when they share the
// pool, so nodes move between lists of one pool only.
template <typename T>
class cPoolAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::false_type;
  using propagate_on_container_swap = std::false_type;

  cPoolAllocator() = default;
  explicit cPoolAllocator(cNodePool* pool) : m_pPool(pool) {}
  template <typename U>
  cPoolAllocator(const cPoolAllocator<U>& other) : m_pPool(other.Pool()) {}

  T* allocate(std::size_t n) {
    if (Pooled(n)) {
      return static_cast<T*>(m_pPool->Take(sizeof(T)));
    }
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (Pooled(n)) {
      m_pPool->Give(p);
      return;
    }
    std::allocator<T>{}.deallocate(p, n);
  }

  cNodePool* Pool() const { return m_pPool; }

 private:
  // Single nodes of a size the pool hands out come from it; anything else from the heap.
  bool Pooled(std::size_t n) const {
    return n == 1 && m_pPool != nullptr && alignof(T) <= alignof(std::max_align_t) && m_pPool->Serves(sizeof(T));
  }

 public:
  template <typename U>
  bool operator==(const cPoolAllocator<U>& other) const {
    return m_pPool == other.Pool();
  }

 private:
  cNodePool* m_pPool = nullptr;
};
