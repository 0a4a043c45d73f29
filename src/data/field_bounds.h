#pragma once

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <type_traits>

// A record's bound table: for each numeric member a file carries, the range its value is held
// to when the record is read, and why. The table is data, so the read applies it and a test
// walks it (every row at both ends must read back unchanged, as the kit writes such values).
//
// A bound is the range the kit's editor allows where one is known; otherwise the widest range in
// which every sum, product and walk the program makes of the value stays inside 32 bits and
// inside a frame's time.

// One scalar member.
template <typename Record, typename Value>
struct FieldBound {
  const char* name;
  Value Record::*member;
  Value low;
  Value high;
  const char* why;
};

// Every element of an array member, held to the same range.
template <typename Record, typename Value, std::size_t Count>
struct ArrayBound {
  const char* name;
  Value (Record::*member)[Count];
  Value low;
  Value high;
  const char* why;
};

// A table's type, named in a record's header so that tests can walk the table the read applies.
template <typename Record, typename... Values>
using BoundTable = std::tuple<FieldBound<Record, Values>...>;

// Holds one value to its range; true when it was outside. A double that is not a number is
// outside every range and takes the low end.
template <typename Value>
bool HoldValue(Value& value, Value low, Value high) {
  Value held = std::clamp(value, low, high);
  if constexpr (std::is_floating_point_v<Value>) {
    if (value != value) held = low;
  }
  if (held == value) return false;
  value = held;
  return true;
}

template <typename Record, typename Value>
bool HoldToBound(Record& record, const FieldBound<Record, Value>& row) {
  return HoldValue(record.*row.member, row.low, row.high);
}

template <typename Record, typename Value, std::size_t Count>
bool HoldToBound(Record& record, const ArrayBound<Record, Value, Count>& row) {
  bool changed = false;
  for (Value& value : record.*row.member) changed = HoldValue(value, row.low, row.high) || changed;
  return changed;
}

// Holds every member the table names; true when any value was outside its row.
template <typename Record, typename... Rows>
bool HoldToBounds(Record& record, const std::tuple<Rows...>& table) {
  return std::apply([&record](const Rows&... rows) { return (HoldToBound(record, rows) | ... | false); }, table);
}
