#pragma once

#include <cstddef>

namespace platform {

// Blocks of memory for pools whose elements come by the hundred thousand: each of
// kLargeBlockBytes, aligned to that size and backed by large pages where the system has them,
// so that the memory of a great firing is faulted in a few dozen times instead of tens of
// thousands. A block given back is kept for the next pool, up to kKeptLargeBlocks of them
// (the rest go back to the system), so a new scene does not fault the same memory in again.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 21;
inline constexpr std::size_t kKeptLargeBlocks = 48;

// A block, or null when the system refuses the mapping (the caller then takes its memory from
// the ordinary allocator). Its bytes are left as they were.
void* TakeLargeBlock();
void GiveLargeBlock(void* block);
// How many given-back blocks are kept now.
std::size_t KeptLargeBlocks();
// Gives every kept block back to the system, so that the next pool starts as the first of a
// process does: for measuring that first start.
void ReleaseKeptLargeBlocks();
// While set, every new mapping is refused as a system out of address space or mappings would
// refuse it; kept blocks are still handed out. For the tests of what the callers then do.
void RefuseLargeMappings(bool refuse);

}  // namespace platform
