#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <tuple>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

// A record's bound table: for each numeric member a file carries, the range its value is held
// to when the record is read, and why. The table is data, so the read applies it and a test
// walks it (every row at both ends must read back unchanged, as the kit writes such values).
//
// A bound is the range the kit's editor allows where one is known; otherwise the widest range in
// which every sum, product and walk the program makes of the value stays inside 32 bits and
// inside a frame's time.
//
// A value held says so in the report log, once for each file, record and field, so that whoever
// made the file by hand learns why it plays otherwise than it reads.

// The whole range of a member's type, for a row whose every value plays safely.
template <typename Value>
inline constexpr Value kLowest = std::numeric_limits<Value>::lowest();
template <typename Value>
inline constexpr Value kHighest = std::numeric_limits<Value>::max();

// Reasons that many rows share.
inline constexpr const char* kWhySwitch = "a switch: only tested against zero";
inline constexpr const char* kWhyChoice =
    "a choice: each use compares it, and a value past the list has its own meaning";
inline constexpr const char* kWhyCarried = "carried for the authoring tool; play never reads it";
inline constexpr const char* kWhyPaletteIndex = "a palette index: validation or each lookup checks it";
inline constexpr const char* kWhyDatabaseIndex = "a database index: validation holds it inside its list";
inline constexpr const char* kWhyPicture =
    "a picture number or column: the sheet lookup is checked and held to the range";
inline constexpr const char* kWhyOverlayTile = "a tile of 15 rows: its place on the sheet stays inside 32 bits";
inline constexpr const char* kWhyCell = "a cell: times 32 inside 32 bits, and set-up places only cells on the map";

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

// One element of an array member whose elements mean different things (a record's first, second
// and third parameter), each with a range of its own.
template <typename Record, typename Value, std::size_t Count>
struct ElementBound {
  const char* name;
  Value (Record::*member)[Count];
  std::size_t index;
  Value low;
  Value high;
  const char* why;
};

// Every element of a list member, however long the file made it, held to the same range.
template <typename Record, typename List>
struct ListBound {
  const char* name;
  List Record::*member;
  typename List::value_type low;
  typename List::value_type high;
  const char* why;
};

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

// The note of a value held, written by the read that held it: the file being read, the record
// and field, the value read, the value taken instead and why. The first value held of a field
// stands for the others in that file.
void ReportHeldValue(const std::type_info& record, std::string_view field, double read, double held,
                     const char* why);

// Holds one value of a row and reports it when it was outside.
template <typename Record, typename Value>
bool HoldAndReport(Value& value, Value low, Value high, std::string_view field, const char* why) {
  const Value read = value;
  if (!HoldValue(value, low, high)) return false;
  ReportHeldValue(typeid(Record), field, static_cast<double>(read), static_cast<double>(value), why);
  return true;
}

template <typename Record, typename Value>
bool HoldToBound(Record& record, const FieldBound<Record, Value>& row) {
  return HoldAndReport<Record>(record.*row.member, row.low, row.high, row.name, row.why);
}

template <typename Record, typename Value, std::size_t Count>
bool HoldToBound(Record& record, const ArrayBound<Record, Value, Count>& row) {
  bool changed = false;
  for (Value& value : record.*row.member) {
    changed = HoldAndReport<Record>(value, row.low, row.high, row.name, row.why) || changed;
  }
  return changed;
}

template <typename Record, typename Value, std::size_t Count>
bool HoldToBound(Record& record, const ElementBound<Record, Value, Count>& row) {
  return HoldAndReport<Record>((record.*row.member)[row.index], row.low, row.high, row.name, row.why);
}

template <typename Record, typename List>
bool HoldToBound(Record& record, const ListBound<Record, List>& row) {
  bool changed = false;
  for (auto& value : record.*row.member) {
    changed = HoldAndReport<Record>(value, row.low, row.high, row.name, row.why) || changed;
  }
  return changed;
}

// Holds every member the table names; true when any value was outside its row.
template <typename Record, typename... Rows>
bool HoldToBounds(Record& record, const std::tuple<Rows...>& table) {
  // Every row is held whatever the others did: the fold does not stop at the first change.
  return std::apply([&record](const Rows&... rows) { return (static_cast<int>(HoldToBound(record, rows)) | ... | 0) != 0; },
                    table);
}

// A row seen without its member's type: a record's header gives its table as these views, so
// that a test walks the very rows the read applies without naming the table's type (the test
// puts every member at both ends of its row). Values travel as doubles, which hold every
// value of a 32-bit or narrower member exactly.
template <typename Record>
struct BoundView {
  const char* name;
  std::size_t elements;
  double low;
  double high;
  const char* why;
  double widthLow;  // the member's type's own range
  double widthHigh;
  std::function<double(const Record&, std::size_t)> get;
  std::function<void(Record&, std::size_t, double)> set;
};

// `element` gives element i of the row's member of a record, const or not.
template <typename Record, typename Value, typename Element>
BoundView<Record> ViewOfRow(const char* name, std::size_t elements, Value low, Value high, const char* why,
                            Element element) {
  return {name,
          elements,
          static_cast<double>(low),
          static_cast<double>(high),
          why,
          static_cast<double>(kLowest<Value>),
          static_cast<double>(kHighest<Value>),
          [element](const Record& r, std::size_t i) { return static_cast<double>(element(r, i)); },
          [element](Record& r, std::size_t i, double v) { element(r, i) = static_cast<Value>(v); }};
}

template <typename Record, typename Value>
BoundView<Record> ViewOf(const FieldBound<Record, Value>& row) {
  const auto member = row.member;
  return ViewOfRow<Record>(row.name, 1, row.low, row.high, row.why,
                           [member](auto& r, std::size_t) -> auto& { return r.*member; });
}

template <typename Record, typename Value, std::size_t Count>
BoundView<Record> ViewOf(const ArrayBound<Record, Value, Count>& row) {
  const auto member = row.member;
  return ViewOfRow<Record>(row.name, Count, row.low, row.high, row.why,
                           [member](auto& r, std::size_t i) -> auto& { return (r.*member)[i]; });
}

template <typename Record, typename Value, std::size_t Count>
BoundView<Record> ViewOf(const ElementBound<Record, Value, Count>& row) {
  const auto member = row.member;
  const std::size_t index = row.index;
  return ViewOfRow<Record>(row.name, 1, row.low, row.high, row.why,
                           [member, index](auto& r, std::size_t) -> auto& { return (r.*member)[index]; });
}

// A list's first element stands for the others: a walk stores into a record whose list has one.
template <typename Record, typename List>
BoundView<Record> ViewOf(const ListBound<Record, List>& row) {
  const auto member = row.member;
  return ViewOfRow<Record>(row.name, 1, row.low, row.high, row.why,
                           [member](auto& r, std::size_t i) -> auto& { return (r.*member)[i]; });
}

template <typename Record, typename... Rows>
std::vector<BoundView<Record>> ViewsOf(const std::tuple<Rows...>& table) {
  return std::apply([](const Rows&... rows) { return std::vector<BoundView<Record>>{ViewOf(rows)...}; }, table);
}
