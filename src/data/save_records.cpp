/*
 * Gives the two small list records of a progress record, a stage key's best score and a
 * two-integer entry, their field layout and their read, and reads and writes the save time's eight
 * 16-bit fields. Each record registers its fields and clears them when built; its Read runs the
 * base field read and only then holds the integers to the file-local bound table, which BoundRows
 * hands out as views.
 */
#include "data/save_records.h"

#include <array>

#include "data/record_ranges.h"

cStageClearRec::cStageClearRec() {
  RegisterFields(CurrentVersion);
  Clear();
}

// Delegates first, so the fields are registered and cleared before the given name and value
// overwrite them.
cStageClearRec::cStageClearRec(std::string name, std::int32_t value) : cStageClearRec() {
  m_strName = std::move(name);
  m_nValue = value;
}

// Every file version has the same layout: the value, then the name.
void cStageClearRec::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_nValue);
  AddStrings(&m_strName);
}

cData2Int::cData2Int() {
  RegisterFields(CurrentVersion);
  Clear();
}

// Registration and clearing run first in the delegated constructor; the two given numbers are set
// after them.
cData2Int::cData2Int(std::int32_t first, std::int32_t second) : cData2Int() {
  m_nFirst = first;
  m_nSecond = second;
}

void cData2Int::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_nFirst);
  AddInt(&m_nSecond);
}

namespace {

const auto kClearRecBounds = std::make_tuple(FieldBound<cStageClearRec, std::int32_t>{
    "m_nValue", &cStageClearRec::m_nValue, kAnyLow, kAnyHigh,
    "a stage's best total score: compared, and summed with the others in 64 bits"});

const auto kChallengeEntryBounds = std::make_tuple(
    FieldBound<cData2Int, std::int32_t>{"m_nFirst", &cData2Int::m_nFirst, kAnyLow, kAnyHigh, kWhySwitch},
    FieldBound<cData2Int, std::int32_t>{"m_nSecond", &cData2Int::m_nSecond, kAnyLow, kAnyHigh,
                                        "a challenge stage's best total score: compared, printed, and its "
                                        "difference to a new best taken in 64 bits"});

}  // namespace

bool cStageClearRec::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // Bounds are applied only after the base read succeeded; a failed read returns false with
  // nothing held.
  HoldToBounds(*this, kClearRecBounds);
  return true;
}

std::vector<BoundView<cStageClearRec>> cStageClearRec::BoundRows() {
  return ViewsOf<cStageClearRec>(kClearRecBounds);
}

bool cData2Int::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kChallengeEntryBounds);
  return true;
}

std::vector<BoundView<cData2Int>> cData2Int::BoundRows() { return ViewsOf<cData2Int>(kChallengeEntryBounds); }

namespace {

std::array<std::uint16_t*, 8> TimeFields(SaveTime& t) {
  return {&t.year, &t.month, &t.dayOfWeek, &t.day, &t.hour, &t.minute, &t.second, &t.milliseconds};
}

}  // namespace

bool ReadSaveTime(SaveTime& time, RecordReader& in) {
  SaveTime read;
  // Fields are read into a local record in TimeFields' order, so a read that fails partway leaves
  // `time` exactly as it was.
  for (std::uint16_t* field : TimeFields(read)) {
    if (!in.ReadU16(*field)) return false;
  }
  time = read;
  return true;
}

void WriteSaveTime(const SaveTime& time, RecordWriter& out) {
  SaveTime copy = time;
  // The copy exists because TimeFields needs a mutable record; each field goes out as 2 bytes, in
  // the order the read takes them.
  for (std::uint16_t* field : TimeFields(copy)) out.WriteElements(field, 2, 1);
}
