#pragma once

#include <cstdint>

// A value authored with an increment per copy: copy n of a character, of a volley or of a
// clone takes base + perCopy x n. Worked in 64 bits: two 16-bit fields and a copy number past
// them reach beyond 32 bits.
constexpr std::int64_t PerCopy(std::int64_t base, std::int64_t perCopy, std::int64_t n) { return perCopy * n + base; }
