/*
 * Reads and writes animation sets: three picture-column offsets and a name, followed by the list
 * of motion animations. Reset, and any read of a file older than version 128, leave exactly four
 * motions, with the standard names set on motions 2 and 3 of old files; newer files keep whatever
 * count they store. The offsets are held to their bounds after each read.
 */
#include "data/ed_anime_set.h"

#include "data/record_ranges.h"

namespace {

// nFlyingOffset is stored in the file only from this version on.
constexpr std::int32_t kFlyingOffsetFrom = 119;
// Sets before this version had other motions at 2 and 3; they are renamed to the flying ones.
constexpr std::int32_t kFlyingMotionsFrom = 128;

constexpr const char* kMotionNames[kStandardMotionCount] = {"立ち", "立ち移動", "飛行", "飛行移動"};

}  // namespace

cEdAnimeSet::cEdAnimeSet() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cEdAnimeSet::Reset() {
  Clear();
  nInvincibleOffset = 4;
  nBlockOffset = 8;
  nFlyingOffset = 0;
  // The list is trimmed or padded before the names are set, so motions 0 to 3 exist for the loop.
  KeepFourMotions();
  for (int i = 0; i < kStandardMotionCount; ++i) Motions[i].strName = kMotionNames[i];
}

void cEdAnimeSet::KeepFourMotions() {
  if (Motions.size() > kStandardMotionCount) Motions.resize(kStandardMotionCount);
  while (Motions.size() < kStandardMotionCount) Motions.push_back(cEdAnime());
}

void cEdAnimeSet::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddInt(&nInvincibleOffset);
  AddInt(&nBlockOffset);
  if (version >= kFlyingOffsetFrom) AddInt(&nFlyingOffset);
  AddStrings(&strName);
}

namespace {

constexpr const char* kColumn = "added with the others and the cell to a picture column";
const auto kAnimeSetBounds = std::make_tuple(
    FieldBound<cEdAnimeSet, std::int32_t>{"nInvincibleOffset", &cEdAnimeSet::nInvincibleOffset, -kFarCell, kFarCell,
                                          kColumn},
    FieldBound<cEdAnimeSet, std::int32_t>{"nBlockOffset", &cEdAnimeSet::nBlockOffset, -kFarCell, kFarCell, kColumn},
    FieldBound<cEdAnimeSet, std::int32_t>{"nFlyingOffset", &cEdAnimeSet::nFlyingOffset, -kFarCell, kFarCell, kColumn});

}  // namespace

bool cEdAnimeSet::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Motions, in)) return false;
  // Sets older than 119 are cut or padded to four motions, whatever count they stored.
  if (in.Version() < kFlyingOffsetFrom) KeepFourMotions();
  // Sets from 119 up to 127 are also forced to four, because motions 2 and 3 must exist before
  // they can be renamed. A version-50 set passes through both branches, and the second
  // KeepFourMotions then finds nothing to do.
  if (in.Version() < kFlyingMotionsFrom) {
    KeepFourMotions();
    Motions[2].strName = kMotionNames[2];
    Motions[3].strName = kMotionNames[3];
  }
  HoldToBounds(*this, kAnimeSetBounds);
  return true;
}

std::vector<BoundView<cEdAnimeSet>> cEdAnimeSet::BoundRows() { return ViewsOf<cEdAnimeSet>(kAnimeSetBounds); }

void cEdAnimeSet::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Motions, out);
}
