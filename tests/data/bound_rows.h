#pragma once

// Walks a record's bound table through the record's own read: every row at both ends of its
// range reads back unchanged (the kit writes such values), and one past either end, where the
// member's width can hold it, reads back at that end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/data_read_context.h"
#include "data/field_bounds.h"

namespace datatest {

// A project whose database lists are long enough that no index a 16-bit field can hold falls
// outside one: the bound tables, not the list checks, are what these tests see.
inline DatabaseCounts WideDatabase() {
  constexpr std::int32_t kWide = 1 << 20;
  return DatabaseCounts{kWide, kWide, kWide, kWide, kWide, kWide, kWide, kWide, kWide};
}

template <typename T>
struct BoundWalk {
  // A record with every other field at a value its rows allow.
  std::function<T()> make;
  // The record's file form as it stands, without the validation a write runs first.
  std::function<std::string(T&)> unheldBytes;
  // Reads the bytes into the record; true when it read them all.
  std::function<bool(T&, const std::string&)> read;
};

// Rows named in `narrower` are held tighter still by a rule of their own that depends on other
// fields (a limit inside the map, a music inside the list); their own tests cover them. Rows
// named in `ruledPast` meet a rule of their own past an end (a scale's negative bytes become 1),
// so only their ends are walked here.
template <typename T>
void ExpectEveryRowHeldAtTheRead(const std::vector<BoundView<T>>& rows, const BoundWalk<T>& walk,
                                 const std::vector<std::string>& narrower = {},
                                 const std::vector<std::string>& ruledPast = {}) {
  ASSERT_FALSE(rows.empty());
  const auto named = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const BoundView<T>& row : rows) {
    if (named(narrower, row.name)) continue;
    const std::size_t walked = named(ruledPast, row.name) ? 2 : 4;
    for (std::size_t e = 0; e < row.elements; ++e) {
      SCOPED_TRACE(std::string(row.name) + "[" + std::to_string(e) + "]");
      // {stored, read back}: each end stands; one past it, when the width holds it, is held.
      const std::vector<std::pair<double, double>> cases = {
          {row.low, row.low}, {row.high, row.high}, {row.low - 1, row.low}, {row.high + 1, row.high}};
      for (std::size_t c = 0; c < walked; ++c) {
        const auto& [stored, expected] = cases[c];
        if (stored < row.widthLow || stored > row.widthHigh) continue;  // past the member's width
        T record = walk.make();
        row.set(record, e, stored);
        const std::string bytes = walk.unheldBytes(record);
        T read = walk.make();
        ASSERT_TRUE(walk.read(read, bytes)) << stored;
        EXPECT_EQ(row.get(read, e), expected) << "stored " << stored;
      }
    }
  }
}

}  // namespace datatest
