#pragma once

// Walks a record's bound table through the record's own read: every row at both ends of its
// range reads back unchanged (the kit writes such values; a whole file also writes back byte
// for byte), and one past either end and the farthest its member holds read back at that end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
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
  // The record's file form as it stands, its out-of-row values unheld (a part's own bytes; on a
  // whole-file walk the file's write, whose fix-ups leave the walked rows as they are).
  std::function<std::string(T&)> unheldBytes;
  // Reads the bytes into the record; true when it read them all.
  std::function<bool(T&, const std::string&)> read;
  // A walk over whole files: a kept end must write back the very bytes it was read from. (A walk
  // over a part of a record reads into a record whose other parts the read may fill out.)
  bool writesBack = false;
};

// Rows named in `narrower` are held tighter still by a rule of their own that depends on other
// fields (a limit inside the map, a music inside the list); their own tests cover them. Rows
// named in `ruledPast` meet a rule of their own past an end (a scale's negative bytes become 1),
// so only their ends are walked here. The rows may be those of a base the walked record shares
// (the three media records read the one table of their base).
template <typename Rows, typename T>
void ExpectEveryRowHeldAtTheRead(const std::vector<BoundView<Rows>>& rows, const BoundWalk<T>& walk,
                                 const std::vector<std::string>& narrower = {},
                                 const std::vector<std::string>& ruledPast = {}) {
  static_assert(std::is_base_of_v<Rows, T>);
  ASSERT_FALSE(rows.empty());
  const auto named = [](const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const BoundView<Rows>& row : rows) {
    if (named(narrower, row.name)) continue;
    const std::size_t walked = named(ruledPast, row.name) ? 2 : 6;
    for (std::size_t e = 0; e < row.elements; ++e) {
      SCOPED_TRACE(std::string(row.name) + "[" + std::to_string(e) + "]");
      // {stored, read back}: each end stands and writes back as it was read; one past it and
      // the farthest the member holds, when the width reaches past the end, are held to it.
      const std::vector<std::pair<double, double>> cases = {
          {row.low, row.low},         {row.high, row.high},         {row.low - 1, row.low},
          {row.high + 1, row.high}, {row.widthLow, row.low}, {row.widthHigh, row.high}};
      for (std::size_t c = 0; c < walked; ++c) {
        const auto& [stored, expected] = cases[c];
        if (stored < row.widthLow || stored > row.widthHigh) continue;  // past the member's width
        T record = walk.make();
        row.set(record, e, stored);
        const std::string bytes = walk.unheldBytes(record);
        T read = walk.make();
        ASSERT_TRUE(walk.read(read, bytes)) << stored;
        EXPECT_EQ(row.get(read, e), expected) << "stored " << stored;
        if (walk.writesBack && stored == expected) {
          EXPECT_EQ(walk.unheldBytes(read), bytes) << "stored " << stored;
        }
      }
    }
  }
}

}  // namespace datatest
