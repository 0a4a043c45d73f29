#include "data/ed_bmp_chara_exc.h"

#include <algorithm>

#include "core/trunc_to_int.h"
#include "data/record_ranges.h"
#include "data/database_versions.h"

namespace {

// The character bitmaps gained the editor field one version after the other records.
constexpr std::int32_t kCharaEditorFieldFrom = 152;
constexpr std::int32_t kLargeCellFrom = 172;
constexpr std::int32_t kBlockDots = 32;
constexpr std::int32_t kSheetBlocks = 16;

}  // namespace

cEdBmpCharaExc::cEdBmpCharaExc() {
  RegisterFields(CurrentVersion);
  Clear();
  nCellSize = 2;
}

void cEdBmpCharaExc::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kCharaEditorFieldFrom) AddInt(&nEditor);
  if (version >= kLargeCellFrom) {
    AddInt(&bLargeCell);
    AddInt(&nCellSize);
  }
  AddStrings(&strName);
  AddStrings(&strBitmap);
}

namespace {

const auto kBmpCharaExcBounds = std::make_tuple(
    FieldBound<cEdBmpCharaExc, std::int32_t>{"nEditor", &cEdBmpCharaExc::nEditor, kAnyLow, kAnyHigh,
                                             "the authoring tool's; never read in play"},
    FieldBound<cEdBmpCharaExc, std::int32_t>{"bLargeCell", &cEdBmpCharaExc::bLargeCell, kAnyLow, kAnyHigh,
                                             kWhySwitch},
    // Held whatever the flag says, as the flag alone decides whether it is used.
    FieldBound<cEdBmpCharaExc, std::int32_t>{"nCellSize", &cEdBmpCharaExc::nCellSize, kMinCellSize, kMaxCellSize,
                                             "a sheet row of 16 blocks holds 16 / size cells: 0 divides by zero, past "
                                             "16 none fits"});

}  // namespace

bool cEdBmpCharaExc::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  if (in.Version() < kEditorFieldKeptFrom) nEditor = 0;
  HoldToBounds(*this, kBmpCharaExcBounds);
  return true;
}

std::vector<BoundView<cEdBmpCharaExc>> cEdBmpCharaExc::BoundRows() {
  return ViewsOf<cEdBmpCharaExc>(kBmpCharaExcBounds);
}

void cEdBmpCharaExc::CellOrigin(std::int32_t cell, std::int32_t& x, std::int32_t& y) const {
  const std::int32_t size = bLargeCell ? nCellSize : 1;
  const std::int32_t perRow = kSheetBlocks / size;
  x = (cell % perRow) * size * kBlockDots;
  // In 64 bits: a pose far down the sheet has a row past what 32 bits of dots hold, and a
  // wrapped one would land back on the sheet as another cell.
  y = SaturateToInt(std::int64_t{cell / perRow} * size * kBlockDots);
}
