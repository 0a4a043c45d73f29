#include "data/sys_option.h"

#include "data/record_ranges.h"

namespace {

// A number row's value is the default of a System.ini setting, and System.ini itself may give
// that setting any 32-bit number (read as atoi reads it, held at the ends): every use of the
// settings (the backend, window mode, depth, sync, font caches, stretching, the frame-rate
// read-out) already takes whatever number it is given, so the default may be any of them too.
const auto kOptionBounds = std::make_tuple(
    FieldBound<cSysOption, std::int32_t>{"bText", &cSysOption::bText, kAnyLow, kAnyHigh,
                                         "the authoring tool's: play takes each row by its position"},
    FieldBound<cSysOption, std::int32_t>{"nValue", &cSysOption::nValue, kAnyLow, kAnyHigh,
                                         "a setting's default, which System.ini may set to any number"});

}  // namespace

cSysOption::cSysOption() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cSysOption::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&bText);
  AddInt(&nValue);
  AddStrings(&strKey);
  AddStrings(&strValue);
}

bool cSysOption::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kOptionBounds);
  return true;
}

std::vector<BoundView<cSysOption>> cSysOption::BoundRows() { return ViewsOf<cSysOption>(kOptionBounds); }

void cSysOption::Set(std::string_view key, std::int32_t number) {
  strKey.assign(key);
  nValue = number;
  bText = 0;
}

void cSysOption::SetText(std::string_view key, std::string_view text) {
  strKey.assign(key);
  strValue.assign(text);
  bText = 1;
}
