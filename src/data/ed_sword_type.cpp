#include "data/ed_sword_type.h"

#include "data/record_ranges.h"
#include "data/database_versions.h"

namespace {

constexpr std::int32_t kMirrorFrom = 138;

}  // namespace

cEdSwordPart::cEdSwordPart() {
  RegisterFields(CurrentVersion);
  Clear();
  bMirrorX = 1;
}

void cEdSwordPart::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddInt(&nOffsetX);
  AddInt(&nOffsetY);
  if (version >= kMirrorFrom) {
    AddInt(&bMirrorX);
    AddInt(&bMirrorY);
  }
  AddInt(&nAttach);
  AddInt(&nRectX);
  AddInt(&nRectY);
  AddInt(&nRectWidth);
  AddInt(&nRectHeight);
  AddInt(&nDuration);
}

bool cEdSwordPart::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, Bounds());
  return true;
}

const cEdSwordPart::Table& cEdSwordPart::Bounds() {
  static constexpr const char* kOffset = "times the sword's scale, added to the owner's place";
  static constexpr const char* kSheet = "a place on the sword's sheet, summed with the rectangle's size";
  static constexpr const char* kSize = "times the sword's scale into its box, halved and summed with places";
  static const Table table{
      {"nOffsetX", &cEdSwordPart::nOffsetX, -kFarDots, kFarDots, kOffset},
      {"nOffsetY", &cEdSwordPart::nOffsetY, -kFarDots, kFarDots, kOffset},
      {"bMirrorX", &cEdSwordPart::bMirrorX, kAnyLow, kAnyHigh, "only told apart from 0"},
      {"bMirrorY", &cEdSwordPart::bMirrorY, kAnyLow, kAnyHigh, "only told apart from 0"},
      // Values past the four places attach in front, as the editor's first choice does.
      {"nAttach", &cEdSwordPart::nAttach, kAnyLow, kAnyHigh, "only chooses a case; any other is the front"},
      {"nRectX", &cEdSwordPart::nRectX, -kFarDots, kFarDots, kSheet},
      {"nRectY", &cEdSwordPart::nRectY, -kFarDots, kFarDots, kSheet},
      {"nRectWidth", &cEdSwordPart::nRectWidth, -kFarDots, kFarDots, kSize},
      {"nRectHeight", &cEdSwordPart::nRectHeight, -kFarDots, kFarDots, kSize},
      {"nDuration", &cEdSwordPart::nDuration, -kFarTenths, kFarTenths,
       "times the sub-steps of a tenth, up to 600, into the part's time"},
  };
  return table;
}

cEdSwordType::cEdSwordType() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cEdSwordType::Reset() {
  Clear();
  Parts.assign(1, cEdSwordPart());
  Parts[0].nDuration = 1;
}

void cEdSwordType::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kEditorFieldFrom) AddInt(&nEditor);
  AddStrings(&strName);
  AddStrings(&strBitmapLeft);
  AddStrings(&strBitmapRight);
}

bool cEdSwordType::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Parts, in)) return false;
  if (in.Version() < kEditorFieldKeptFrom) nEditor = 0;
  HoldToBounds(*this, Bounds());
  return true;
}

const BoundTable<cEdSwordType, std::int32_t>& cEdSwordType::Bounds() {
  static const BoundTable<cEdSwordType, std::int32_t> table{
      {"nEditor", &cEdSwordType::nEditor, kAnyLow, kAnyHigh, "the authoring tool's; never read in play"},
  };
  return table;
}

void cEdSwordType::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Parts, out);
}
