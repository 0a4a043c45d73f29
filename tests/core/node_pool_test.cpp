#include "core/node_pool.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <vector>

namespace {

struct Big {
  int n = 0;
  std::array<double, 40> payload{};
};

template <typename T>
std::vector<int> Numbers(const std::list<T, cPoolAllocator<T>>& list) {
  std::vector<int> out;
  for (const T& e : list) out.push_back(e.n);
  return out;
}

// Erasing in the middle and adding again keeps the list's order, and the node given back is the
// next one handed out, past the first block, so a list that empties and fills again stays
// within what it already took.
TEST(NodePoolTest, ListKeepsOrderAndReusesGivenBackNodes) {
  cNodePool pool;
  std::list<Big, cPoolAllocator<Big>> list{cPoolAllocator<Big>(&pool)};
  for (int i = 0; i < 200; ++i) {
    Big& b = list.emplace_back(Big{i});
    b.payload.fill(static_cast<double>(i));
  }
  auto third = std::next(list.begin(), 3);
  const Big* freed = &*third;
  list.erase(third);
  Big& again = list.emplace_back(Big{200});
  again.payload.fill(200.0);
  EXPECT_EQ(&again, freed);
  std::vector<int> expected;
  for (int i = 0; i < 201; ++i) {
    if (i != 3) expected.push_back(i);
  }
  EXPECT_EQ(Numbers(list), expected);
  // Nodes never overlap: each one still holds its own number after its neighbours were written.
  for (const Big& b : list) EXPECT_EQ(b.payload[39], static_cast<double>(b.n));
}

// A pool serves one node size; a list of another size on the same pool takes its nodes from
// the ordinary allocator instead of getting nodes too small for it.
TEST(NodePoolTest, OtherNodeSizesOnOnePoolStayWhole) {
  cNodePool pool;
  std::list<Big, cPoolAllocator<Big>> big{cPoolAllocator<Big>(&pool)};
  struct Small {
    int n = 0;
  };
  std::list<Small, cPoolAllocator<Small>> small{cPoolAllocator<Small>(&pool)};
  for (int i = 0; i < 100; ++i) {
    small.push_back(Small{i});
    Big b{i};
    b.payload.fill(static_cast<double>(i));
    big.push_back(b);
  }
  int i = 0;
  for (const Big& b : big) {
    EXPECT_EQ(b.n, i);
    EXPECT_EQ(b.payload[39], static_cast<double>(i));
    ++i;
  }
  i = 0;
  for (const Small& s : small) EXPECT_EQ(s.n, i++);
}

// A list long enough to pass the heap's blocks draws on the platform's large blocks: its nodes
// never overlap across them, and the pool gives those blocks back to be kept as it goes.
TEST(NodePoolTest, AGreatListTakesLargeBlocksAndGivesThemBack) {
  const std::size_t count = 3 * platform::kLargeBlockBytes / sizeof(Big);
  {
    cNodePool pool;
    std::list<Big, cPoolAllocator<Big>> list{cPoolAllocator<Big>(&pool)};
    for (std::size_t i = 0; i < count; ++i) {
      Big& b = list.emplace_back(Big{static_cast<int>(i)});
      b.payload.fill(static_cast<double>(i));
    }
    int i = 0;
    for (const Big& b : list) {
      EXPECT_EQ(b.n, i);
      EXPECT_EQ(b.payload[0], static_cast<double>(i));
      EXPECT_EQ(b.payload[39], static_cast<double>(i));
      ++i;
    }
    EXPECT_EQ(static_cast<std::size_t>(i), count);
  }
  // The pool's large blocks went back to be kept for the next pool.
  EXPECT_GT(platform::KeptLargeBlocks(), 0u);
  cNodePool next;
  std::list<Big, cPoolAllocator<Big>> list{cPoolAllocator<Big>(&next)};
  for (std::size_t i = 0; i < count; ++i) list.emplace_back(Big{static_cast<int>(i)});
  EXPECT_EQ(list.size(), count);
}

// Where the system refuses the large mappings (no address space or mappings left), a great
// list goes on with blocks from the ordinary allocator instead of ending the program. The kept
// blocks are taken out first, so that the pool has to ask for new ones.
TEST(NodePoolTest, AGreatListGoesOnWhenTheSystemRefusesLargeBlocks) {
  platform::RefuseLargeMappings(true);
  std::vector<void*> kept;
  while (void* block = platform::TakeLargeBlock()) kept.push_back(block);
  const std::size_t count = 3 * platform::kLargeBlockBytes / sizeof(Big);
  {
    cNodePool pool;
    std::list<Big, cPoolAllocator<Big>> list{cPoolAllocator<Big>(&pool)};
    for (std::size_t i = 0; i < count; ++i) list.emplace_back(Big{static_cast<int>(i)}).payload.fill(1.0);
    int i = 0;
    for (const Big& b : list) {
      ASSERT_EQ(b.n, i++);
      ASSERT_EQ(b.payload[39], 1.0);
    }
    EXPECT_EQ(static_cast<std::size_t>(i), count);
  }
  EXPECT_EQ(platform::KeptLargeBlocks(), 0u) << "no large block was taken, so none comes back";
  platform::RefuseLargeMappings(false);
  for (void* block : kept) platform::GiveLargeBlock(block);
}

}  // namespace
