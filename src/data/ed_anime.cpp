#include "data/ed_anime.h"

#include <cstdint>
#include <limits>

#include "data/record_ranges.h"

namespace {

// Files before this version store no field of an animation, only its name.
constexpr std::int32_t kAnimeFieldsFrom = 55;

}  // namespace

cEdAnimeFrame::cEdAnimeFrame() {
  RegisterFields(CurrentVersion);
  Clear();
}

cEdAnimeFrame cEdAnimeFrame::ListDefault() {
  cEdAnimeFrame frame;
  frame.nDuration = 1;
  return frame;
}

void cEdAnimeFrame::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nCell);
  AddInt(&nDuration);
  AddInt(&bHold);
}

bool cEdAnimeFrame::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, Bounds());
  return true;
}

const BoundTable<cEdAnimeFrame, std::int32_t, std::int32_t, std::int32_t>& cEdAnimeFrame::Bounds() {
  static const BoundTable<cEdAnimeFrame, std::int32_t, std::int32_t, std::int32_t> table{
      {"nCell", &cEdAnimeFrame::nCell, -kFarCell, kFarCell,
       "added to a picture column with a set's offsets, then times 32 dots"},
      {"nDuration", &cEdAnimeFrame::nDuration, -kFarTenths, kFarTenths, "times 6 ticks into a step's duration"},
      {"bHold", &cEdAnimeFrame::bHold, kAnyLow, kAnyHigh, "only told apart from 0"},
  };
  return table;
}

cEdAnime::cEdAnime() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cEdAnime::Reset() {
  Clear();
  nEditor2 = 1;
  Frames.assign(1, cEdAnimeFrame::ListDefault());
}

void cEdAnime::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kAnimeFieldsFrom) {
    AddShort(&nEditor1);
    AddByte(&nEditor2);
    AddShort(&nEditor3);
  }
  AddStrings(&strName);
}

bool cEdAnime::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Frames, in)) return false;
  HoldToBounds(*this, Bounds());
  return true;
}

const BoundTable<cEdAnime, std::int16_t, std::int8_t, std::int16_t>& cEdAnime::Bounds() {
  using Short = std::numeric_limits<std::int16_t>;
  using Byte = std::numeric_limits<std::int8_t>;
  static const BoundTable<cEdAnime, std::int16_t, std::int8_t, std::int16_t> table{
      {"nEditor1", &cEdAnime::nEditor1, Short::min(), Short::max(), "the authoring tool's; never read in play"},
      {"nEditor2", &cEdAnime::nEditor2, Byte::min(), Byte::max(), "the authoring tool's; never read in play"},
      {"nEditor3", &cEdAnime::nEditor3, Short::min(), Short::max(), "the authoring tool's; never read in play"},
  };
  return table;
}

void cEdAnime::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Frames, out);
}
