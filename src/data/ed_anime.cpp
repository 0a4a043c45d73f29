/*
 * Reads, bounds and writes cell animations and their frames. An animation stores its fixed fields
 * and name first, then its frame list; each frame is held to its own bound table as it is read,
 * and the animation's editor fields are held to theirs once all its frames are in. Which fields an
 * animation stores depends on the version handed to RegisterFields: before version 55, only the
 * name.
 */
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

// Differs from a constructed frame only in nDuration: 1 instead of 0.
cEdAnimeFrame cEdAnimeFrame::ListDefault() {
  cEdAnimeFrame frame;
  frame.nDuration = 1;
  return frame;
}

// The same three ints at every version, in this order, which is their order in the file.
void cEdAnimeFrame::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nCell);
  AddInt(&nDuration);
  AddInt(&bHold);
}

namespace {

const auto kAnimeFrameBounds = std::make_tuple(
    FieldBound<cEdAnimeFrame, std::int32_t>{"nCell", &cEdAnimeFrame::nCell, -kFarCell, kFarCell,
                                            "added to a picture column with a set's offsets, then times 32 dots"},
    FieldBound<cEdAnimeFrame, std::int32_t>{"nDuration", &cEdAnimeFrame::nDuration, -kFarTenths, kFarTenths,
                                            "times 6 ticks into a step's duration"},
    FieldBound<cEdAnimeFrame, std::int32_t>{"bHold", &cEdAnimeFrame::bHold, kAnyLow, kAnyHigh,
                                            kWhySwitch});

}  // namespace

// The fields are read first and the bounds applied after, so a value in the file that lies outside
// a row's range is held to that range instead of failing the read.
bool cEdAnimeFrame::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kAnimeFrameBounds);
  return true;
}

std::vector<BoundView<cEdAnimeFrame>> cEdAnimeFrame::BoundRows() { return ViewsOf<cEdAnimeFrame>(kAnimeFrameBounds); }

cEdAnime::cEdAnime() {
  RegisterFields(CurrentVersion);
  Reset();
}

// nEditor2 starts at 1, and the frame list holds exactly one ListDefault frame, so a new animation
// never has an empty frame list.
void cEdAnime::Reset() {
  Clear();
  nEditor2 = 1;
  Frames.assign(1, cEdAnimeFrame::ListDefault());
}

// From version 55 on, the three editor values come before the name as a short, a byte and a short;
// older files store the name alone.
void cEdAnime::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kAnimeFieldsFrom) {
    AddShort(&nEditor1);
    AddByte(&nEditor2);
    AddShort(&nEditor3);
  }
  AddStrings(&strName);
}

namespace {

using Short = std::numeric_limits<std::int16_t>;
using Byte = std::numeric_limits<std::int8_t>;
const auto kAnimeBounds = std::make_tuple(
    FieldBound<cEdAnime, std::int16_t>{"nEditor1", &cEdAnime::nEditor1, Short::min(), Short::max(),
                                       "the authoring tool's; never read in play"},
    FieldBound<cEdAnime, std::int8_t>{"nEditor2", &cEdAnime::nEditor2, Byte::min(), Byte::max(),
                                      "the authoring tool's; never read in play"},
    FieldBound<cEdAnime, std::int16_t>{"nEditor3", &cEdAnime::nEditor3, Short::min(), Short::max(),
                                       "the authoring tool's; never read in play"});

}  // namespace

// The && stops at the first part that fails, so a bad base record means the frame list is never
// read, and neither failure reaches the bounds.
bool cEdAnime::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Frames, in)) return false;
  HoldToBounds(*this, kAnimeBounds);
  return true;
}

std::vector<BoundView<cEdAnime>> cEdAnime::BoundRows() { return ViewsOf<cEdAnime>(kAnimeBounds); }

// Same order as Read: the fields, then the frame list. Nothing is held to bounds here.
void cEdAnime::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Frames, out);
}
