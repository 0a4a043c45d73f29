#include "data/ed_flow.h"

#include <cstdint>
#include <tuple>

#include "data/data_read_context.h"

namespace {

using Byte = FieldBound<cEdFlow, std::uint8_t>;

// A flow's numeric fields. The switch letter indexes each character's lists of 27 switches by the
// checked access, which reports a letter past z as the flow starts, so it is read as stored; the
// rest are choices, switches and a gap of frames that a key sequence looks back over, which the
// match reads as a signed byte.
const auto kFlowBounds = std::make_tuple(
    Byte{"nFlowId", &cEdFlow::nFlowId, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a letter: only compared with a command's"},
    Byte{"nSwitch", &cEdFlow::nSwitch, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a letter a-z or none: the checked lookup in the 27 switches reports one past them"},
    Byte{"bTestPlayOnly", &cEdFlow::bTestPlayOnly, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhySwitch},
    Byte{"nRule", &cEdFlow::nRule, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a rule: one past the list never starts a flow with conditions"},
    Byte{"bLatch", &cEdFlow::bLatch, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhySwitch},
    Byte{"nTrigger", &cEdFlow::nTrigger, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Byte{"nKeyGap", &cEdFlow::nKeyGap, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "frames a key sequence looks back over: a signed byte, 127 at most"},
    Byte{"bKeyContinuous", &cEdFlow::bKeyContinuous, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhySwitch});

}  // namespace

cEdFlow::cEdFlow() {
  RegisterFields(CurrentVersion);
  Clear();
  nKeyGap = 3;
}

void cEdFlow::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= 676) AddStrings(&strMemo);
  AddByte(&nFlowId);
  AddByte(&nSwitch);
  AddByte(&bTestPlayOnly);
  AddByte(&nRule);
  AddByte(&bLatch);
  AddByte(&nTrigger);
  AddByte(&nKeyGap);
  AddByte(&bKeyContinuous);
}

bool cEdFlow::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(conditions, in) || !ReadKeyConditionList(keyConditions, in) ||
      !ReadCommandList(commands, in)) {
    return false;
  }
  if (in.Version() < kRecordVersion) MigrateTrigger(in.Version());
  strMemo.clear();
  Validate(DataContextOf(in));
  return true;
}

void cEdFlow::Write(RecordWriter& out) {
  Validate(ProjectDataContext());
  cData::Write(out);
  WriteRecordList(conditions, out);
  WriteRecordList(keyConditions, out);
  WriteRecordList(commands, out);
}

void cEdFlow::MigrateTrigger(std::int32_t v) {
  if (v <= 131 && nTrigger >= 11) ++nTrigger;
  // Only the always-running trigger uses a switch.
  if (v < 163 && nTrigger != 0) nSwitch = 0;
  if (v < 164 && nTrigger >= 5) nTrigger = static_cast<std::uint8_t>(nTrigger + 2);
}

void cEdFlow::Validate(const DataReadContext& context) {
  for (cEdCommand& command : commands) command.Validate(context);
  HoldToBounds(*this, kFlowBounds);
}

std::vector<BoundView<cEdFlow>> cEdFlow::BoundRows() { return ViewsOf<cEdFlow>(kFlowBounds); }

void cEdFlow::ValidateSummons(const DataReadContext& context) {
  for (cEdCommand& command : commands) command.ValidateSummon(context);
}

bool ReadFlowList(cVector<cEdFlow>& list, RecordReader& in) { return ReadRecordList(list, in); }

void DropTestPlayFlows(cVector<cEdFlow>& list) {
  std::erase_if(static_cast<std::vector<cEdFlow>&>(list), [](const cEdFlow& flow) { return flow.bTestPlayOnly != 0; });
}
