/*
 * Reads and writes sword parts and sword types as records, then holds every numeric field to its
 * range. Each class's RegisterFields lists its fields, letting some depend on the file's version.
 * Read fills those fields through the base class, then applies the class's bound table, which
 * clamps a value outside its row and reports it once. A sword type reads and writes its parts as a
 * list after its own fields, so the two orders must match.
 */
#include "data/ed_sword_type.h"

#include "data/record_ranges.h"
#include "data/database_versions.h"

namespace {

// RegisterFields compares the version it is given against this, and lists the two mirror switches
// only when the version is at least this one.
constexpr std::int32_t kMirrorFrom = 138;

}  // namespace

cEdSwordPart::cEdSwordPart() {
  RegisterFields(CurrentVersion);
  Clear();
  // Assigned after Clear so this default is the one a new part starts with.
  bMirrorX = 1;
}

// The AddInt calls give the fields in the order the record carries them, so moving one shifts
// every later field.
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

namespace {

constexpr const char* kOffset = "times the sword's scale, added to the owner's place";
constexpr const char* kSheet = "a place on the sword's sheet, summed with the rectangle's size";
constexpr const char* kSize = "times the sword's scale into its box, halved and summed with places";
// The offsets and rectangle fields are held to plus or minus kFarDots, and the duration to plus or
// minus kFarTenths. The mirror switches and nAttach take their own rows' ranges.
const auto kSwordPartBounds = std::make_tuple(
    FieldBound<cEdSwordPart, std::int32_t>{"nOffsetX", &cEdSwordPart::nOffsetX, -kFarDots, kFarDots, kOffset},
    FieldBound<cEdSwordPart, std::int32_t>{"nOffsetY", &cEdSwordPart::nOffsetY, -kFarDots, kFarDots, kOffset},
    FieldBound<cEdSwordPart, std::int32_t>{"bMirrorX", &cEdSwordPart::bMirrorX, kAnyLow, kAnyHigh,
                                           kWhySwitch},
    FieldBound<cEdSwordPart, std::int32_t>{"bMirrorY", &cEdSwordPart::bMirrorY, kAnyLow, kAnyHigh,
                                           kWhySwitch},
    // Values past the four places attach in front, as the editor's first choice does.
    FieldBound<cEdSwordPart, std::int32_t>{"nAttach", &cEdSwordPart::nAttach, kAnyLow, kAnyHigh,
                                           "only chooses a case; any other is the front"},
    FieldBound<cEdSwordPart, std::int32_t>{"nRectX", &cEdSwordPart::nRectX, -kFarDots, kFarDots, kSheet},
    FieldBound<cEdSwordPart, std::int32_t>{"nRectY", &cEdSwordPart::nRectY, -kFarDots, kFarDots, kSheet},
    FieldBound<cEdSwordPart, std::int32_t>{"nRectWidth", &cEdSwordPart::nRectWidth, -kFarDots, kFarDots, kSize},
    FieldBound<cEdSwordPart, std::int32_t>{"nRectHeight", &cEdSwordPart::nRectHeight, -kFarDots, kFarDots, kSize},
    FieldBound<cEdSwordPart, std::int32_t>{"nDuration", &cEdSwordPart::nDuration, -kFarTenths, kFarTenths,
                                           "times the sub-steps of a tenth, up to 600, into the part's time"});

}  // namespace

// When the base read fails, the bounds are not applied and false is returned.
bool cEdSwordPart::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kSwordPartBounds);
  return true;
}

// Views of the same table that Read applies, so a walk over them checks the very rows the read
// uses.
std::vector<BoundView<cEdSwordPart>> cEdSwordPart::BoundRows() { return ViewsOf<cEdSwordPart>(kSwordPartBounds); }

cEdSwordType::cEdSwordType() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cEdSwordType::Reset() {
  Clear();
  // Replaces any parts with exactly one default part, whose x mirror is already on.
  Parts.assign(1, cEdSwordPart());
  // One tenth of a second, so a new sword shows its single part for one tenth.
  Parts[0].nDuration = 1;
}

void cEdSwordType::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kEditorFieldFrom) AddInt(&nEditor);
  AddStrings(&strName);
  AddStrings(&strBitmapLeft);
  AddStrings(&strBitmapRight);
}

namespace {

const auto kSwordTypeBounds = std::make_tuple(
    FieldBound<cEdSwordType, std::int32_t>{"nEditor", &cEdSwordType::nEditor, kAnyLow, kAnyHigh,
                                           "the authoring tool's; never read in play"});

}  // namespace

bool cEdSwordType::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Parts, in)) return false;
  // A file older than kEditorFieldKeptFrom has its nEditor zeroed, whatever the field read gave.
  if (in.Version() < kEditorFieldKeptFrom) nEditor = 0;
  HoldToBounds(*this, kSwordTypeBounds);
  return true;
}

std::vector<BoundView<cEdSwordType>> cEdSwordType::BoundRows() { return ViewsOf<cEdSwordType>(kSwordTypeBounds); }

// Parts follow the type's own fields, the same order Read expects.
void cEdSwordType::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Parts, out);
}
