/*
 * Loads and saves one play mode's ranking settings: bRanking goes through cData, followed by a
 * count and that many one-byte flags, which Write puts back the same way.
 */
#include "data/sys_mode_entry.h"

#include "data/record_ranges.h"

namespace {

// Copied into the scene as the mode's ranking switch, which every use tests against 0.
const auto kModeEntryBounds = std::make_tuple(
    FieldBound<cSysModeEntry, std::int32_t>{"bRanking", &cSysModeEntry::bRanking, kAnyLow, kAnyHigh, kWhySwitch});

}  // namespace

cSysModeEntry::cSysModeEntry() {
  RegisterFields(CurrentVersion);
  Clear();
  RankKinds.assign(kRankKindCount, 0);
}

void cSysModeEntry::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&bRanking);
}

bool cSysModeEntry::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  std::int32_t count = 0;
  if (!in.ReadCount(count, 1)) return false;
  // The count from the file sets the list's size, so it may differ from the five the constructor
  // makes. A count of 0 empties the list and skips the element read.
  RankKinds.resize(static_cast<std::size_t>(count), 0);
  if (!RankKinds.empty() && !in.ReadElements(RankKinds.data(), 1, RankKinds.size())) return false;
  HoldToBounds(*this, kModeEntryBounds);
  return true;
}

std::vector<BoundView<cSysModeEntry>> cSysModeEntry::BoundRows() { return ViewsOf<cSysModeEntry>(kModeEntryBounds); }

void cSysModeEntry::Write(RecordWriter& out) {
  cData::Write(out);
  out.WriteU32(static_cast<std::uint32_t>(RankKinds.size()));
  if (!RankKinds.empty()) out.WriteElements(RankKinds.data(), 1, RankKinds.size());
}
