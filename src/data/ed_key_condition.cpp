#include "data/ed_key_condition.h"

#include <cstdint>
#include <tuple>

namespace {

using Byte = FieldBound<cEdKeyCondition, std::uint8_t>;
using Short = FieldBound<cEdKeyCondition, std::int16_t>;

constexpr const char* kWhyHold = "frames, only compared with how long a key is held";

// A key step's numeric fields: switches, a rule, and two hold lengths that are only compared.
const auto kKeyConditionBounds = std::make_tuple(
    Byte{"bMirror", &cEdKeyCondition::bMirror, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhySwitch},
    Short{"nMinHold", &cEdKeyCondition::nMinHold, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyHold},
    Short{"nMaxHold", &cEdKeyCondition::nMaxHold, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyHold},
    Byte{"bAnyHold", &cEdKeyCondition::bAnyHold, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhySwitch},
    Byte{"nKeyRule", &cEdKeyCondition::nKeyRule, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice});

}  // namespace

cEdKeyCondition::cEdKeyCondition() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cEdKeyCondition::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddByte(&bMirror);
  AddShort(&nMinHold);
  AddShort(&nMaxHold);
  AddByte(&bAnyHold);
  AddByte(&nKeyRule);
}

void cEdKeyCondition::Clear() {
  cData::Clear();
  keyStates.assign(kKeyStates, 0);
}

bool cEdKeyCondition::Read(RecordReader& in) {
  std::int32_t count = 0;
  if (!cData::Read(in) || !in.ReadCount(count, 1)) return false;
  keyStates.resize(static_cast<std::size_t>(count));
  // The count is kept as stored, so the record writes back as it was read; the flow engine
  // reads all 19 slots through the checked list, which reports a shorter list.
  if (count > 0 && !in.ReadElements(keyStates.data(), 1, keyStates.size())) return false;
  HoldToBounds(*this, kKeyConditionBounds);
  return true;
}

std::vector<BoundView<cEdKeyCondition>> cEdKeyCondition::BoundRows() {
  return ViewsOf<cEdKeyCondition>(kKeyConditionBounds);
}

void cEdKeyCondition::Write(RecordWriter& out) {
  cData::Write(out);
  out.WriteU32(static_cast<std::uint32_t>(keyStates.size()));
  if (!keyStates.empty()) out.WriteElements(keyStates.data(), 1, keyStates.size());
}

bool ReadKeyConditionList(cVector<cEdKeyCondition>& list, RecordReader& in) { return ReadRecordList(list, in); }
