#include "data/ed_effect.h"

#include "data/record_ranges.h"
#include "data/database_versions.h"

cEdEffectFrame::cEdEffectFrame() {
  RegisterFields(CurrentVersion);
  Clear();
}

cEdEffectFrame cEdEffectFrame::ListDefault() {
  cEdEffectFrame frame;
  frame.nDuration = 1;
  return frame;
}

void cEdEffectFrame::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nCell);
  AddInt(&nDuration);
}

bool cEdEffectFrame::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, Bounds());
  return true;
}

const BoundTable<cEdEffectFrame, std::int32_t, std::int32_t>& cEdEffectFrame::Bounds() {
  static const BoundTable<cEdEffectFrame, std::int32_t, std::int32_t> table{
      {"nCell", &cEdEffectFrame::nCell, -kFarCell, kFarCell, "times the cell width into a place on the sheet"},
      {"nDuration", &cEdEffectFrame::nDuration, -kFarTenths, kFarTenths, "times 6 ticks into a step's duration"},
  };
  return table;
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

void cEdEffect::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kEditorFieldFrom) AddInt(&nEditor);
  AddInt(&nCellWidth);
  AddInt(&nCellHeight);
  AddInt(&bScalable);
  AddStrings(&strName);
  AddStrings(&strBitmap);
}

bool cEdEffect::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Frames, in)) return false;
  if (in.Version() < kEditorFieldKeptFrom) nEditor = 0;
  HoldToBounds(*this, Bounds());
  return true;
}

const BoundTable<cEdEffect, std::int32_t, std::int32_t, std::int32_t, std::int32_t>& cEdEffect::Bounds() {
  static constexpr const char* kCell = "times a shot's or giant's scale, up to 255, into the drawn size";
  static const BoundTable<cEdEffect, std::int32_t, std::int32_t, std::int32_t, std::int32_t> table{
      {"nEditor", &cEdEffect::nEditor, kAnyLow, kAnyHigh, "the authoring tool's; never read in play"},
      {"nCellWidth", &cEdEffect::nCellWidth, -kFarDots, kFarDots, kCell},
      {"nCellHeight", &cEdEffect::nCellHeight, -kFarDots, kFarDots, kCell},
      {"bScalable", &cEdEffect::bScalable, kAnyLow, kAnyHigh, "only told apart from 0"},
  };
  return table;
}

void cEdEffect::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Frames, out);
}
