/*
 * Builds and loads one menu entry, a switch and a label registered with cData; after each read,
 * the switch is held to its bound row.
 */
#include "data/sys_named_entry.h"

#include "data/record_ranges.h"

namespace {

const auto kNamedEntryBounds = std::make_tuple(
    FieldBound<cSysNamedEntry, std::int32_t>{"bEnabled", &cSysNamedEntry::bEnabled, kAnyLow, kAnyHigh, kWhySwitch});

}  // namespace

cSysNamedEntry::cSysNamedEntry() : cSysNamedEntry(1, "") {}

cSysNamedEntry::cSysNamedEntry(std::int32_t enabled, const char* name) {
  RegisterFields(CurrentVersion);
  Clear();
  // These are set after Clear, so the given values override whatever Clear leaves.
  bEnabled = enabled;
  strName = name;
}

void cSysNamedEntry::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&bEnabled);
  AddStrings(&strName);
}

bool cSysNamedEntry::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kNamedEntryBounds);
  return true;
}

std::vector<BoundView<cSysNamedEntry>> cSysNamedEntry::BoundRows() {
  return ViewsOf<cSysNamedEntry>(kNamedEntryBounds);
}
