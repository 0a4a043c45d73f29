#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Each block is whole, aligned to its size and apart from the others; one given back is the
// next one taken, and no more than the kept count stay with the program after they all go.
TEST(LargeBlocksTest, BlocksAreAlignedWholeAndKeptUpToTheBound) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < platform::kKeptLargeBlocks + 4; ++i) {
    void* block = platform::TakeLargeBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % platform::kLargeBlockBytes, 0u);
    std::memset(block, static_cast<int>(i & 0xFF), platform::kLargeBlockBytes);
    blocks.push_back(block);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    EXPECT_EQ(bytes[0], i & 0xFF);
    EXPECT_EQ(bytes[platform::kLargeBlockBytes - 1], i & 0xFF);
  }
  void* last = blocks.back();
  blocks.pop_back();
  platform::GiveLargeBlock(last);
  void* again = platform::TakeLargeBlock();
  EXPECT_EQ(again, last);
  blocks.push_back(again);
  for (void* block : blocks) platform::GiveLargeBlock(block);
  EXPECT_EQ(platform::KeptLargeBlocks(), platform::kKeptLargeBlocks);
}

}  // namespace
