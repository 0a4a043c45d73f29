/*
 * Loads and saves animated effect records (Effect.dat) and their frames. Each record's fixed
 * fields are read in the order registered for the file's version, and then its frame list follows.
 * After reading, every numeric field is held to its row of a bound table, and BoundRows exposes
 * those rows. Write puts out the same fields and list in the order Read expects.
 */
#include "data/ed_effect.h"

#include "data/record_ranges.h"
#include "data/database_versions.h"

cEdEffectFrame::cEdEffectFrame() {
  RegisterFields(CurrentVersion);
  Clear();
}

// Used when a frame is added to a list, so a new frame shows for one tenth of a second rather than
// the cleared zero.
cEdEffectFrame cEdEffectFrame::ListDefault() {
  cEdEffectFrame frame;
  frame.nDuration = 1;
  return frame;
}

// Every file version has the same layout: the cell, then its duration.
void cEdEffectFrame::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nCell);
  AddInt(&nDuration);
}

namespace {

const auto kEffectFrameBounds = std::make_tuple(
    FieldBound<cEdEffectFrame, std::int32_t>{"nCell", &cEdEffectFrame::nCell, -kFarCell, kFarCell,
                                             "times the cell width into a place on the sheet"},
    FieldBound<cEdEffectFrame, std::int32_t>{"nDuration", &cEdEffectFrame::nDuration, -kFarTenths, kFarTenths,
                                             "times 6 ticks into a step's duration"});

}  // namespace

bool cEdEffectFrame::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kEffectFrameBounds);
  return true;
}

std::vector<BoundView<cEdEffectFrame>> cEdEffectFrame::BoundRows() {
  return ViewsOf<cEdEffectFrame>(kEffectFrameBounds);
}

cEdEffect::cEdEffect() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cEdEffect::Reset() {
  Clear();
  nCellWidth = 32;
  nCellHeight = 32;
  bScalable = 0;
}

// Files older than kEditorFieldFrom have no editor field, so the cell width is their first field.
void cEdEffect::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kEditorFieldFrom) AddInt(&nEditor);
  AddInt(&nCellWidth);
  AddInt(&nCellHeight);
  AddInt(&bScalable);
  AddStrings(&strName);
  AddStrings(&strBitmap);
}

namespace {

constexpr const char* kCell = "times a shot's or giant's scale, up to 255, into the drawn size";
const auto kEffectBounds = std::make_tuple(
    FieldBound<cEdEffect, std::int32_t>{"nEditor", &cEdEffect::nEditor, kAnyLow, kAnyHigh,
                                        "the authoring tool's; never read in play"},
    FieldBound<cEdEffect, std::int32_t>{"nCellWidth", &cEdEffect::nCellWidth, -kFarDots, kFarDots, kCell},
    FieldBound<cEdEffect, std::int32_t>{"nCellHeight", &cEdEffect::nCellHeight, -kFarDots, kFarDots, kCell},
    FieldBound<cEdEffect, std::int32_t>{"bScalable", &cEdEffect::bScalable, kAnyLow, kAnyHigh,
                                        kWhySwitch});

}  // namespace

bool cEdEffect::Read(RecordReader& in) {
  // The frame list comes straight after the fixed fields, and a failure in either fails the whole
  // record.
  if (!cData::Read(in) || !ReadRecordList(Frames, in)) return false;
  // Below kEditorFieldKeptFrom, a stored editor value is read but reset to zero.
  if (in.Version() < kEditorFieldKeptFrom) nEditor = 0;
  HoldToBounds(*this, kEffectBounds);
  return true;
}

std::vector<BoundView<cEdEffect>> cEdEffect::BoundRows() { return ViewsOf<cEdEffect>(kEffectBounds); }

void cEdEffect::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Frames, out);
}
