/*
 * Loads one status display entry. RegisterFields picks the fields that a record of the given
 * version holds. Read fills them, turns the number on for records older than its switch, and then
 * holds the ints to the bound table, which BoundRows exposes row by row.
 */
#include "data/sys_hud_item.h"

#include "data/record_ranges.h"

namespace {

// These are the first versions whose records carry bShowNumber, and nLowLimit with bLowPercent.
constexpr std::int32_t kShowNumberFrom = 204;
constexpr std::int32_t kLowLimitFrom = 587;

}  // namespace

cSysHudItem::cSysHudItem() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cSysHudItem::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddInt(&bShow);
  AddInt(&bIcon);
  AddInt(&nValueCells);
  // For example, a version 300 record carries bShowNumber but neither of the low-limit fields.
  if (version >= kShowNumberFrom) AddInt(&bShowNumber);
  if (version >= kLowLimitFrom) {
    AddInt(&nLowLimit);
    AddInt(&bLowPercent);
  }
  AddStrings(&strLabel);
}

namespace {

const auto kHudItemBounds = std::make_tuple(
    FieldBound<cSysHudItem, std::int32_t>{"bShow", &cSysHudItem::bShow, kAnyLow, kAnyHigh, kWhySwitch},
    FieldBound<cSysHudItem, std::int32_t>{"bIcon", &cSysHudItem::bIcon, kAnyLow, kAnyHigh, kWhySwitch},
    FieldBound<cSysHudItem, std::int32_t>{"nValueCells", &cSysHudItem::nValueCells, -kFarCell, kFarCell,
                                          "times 16 dots, the five entries' widths summed into the bar's spacing"},
    FieldBound<cSysHudItem, std::int32_t>{"bShowNumber", &cSysHudItem::bShowNumber, kAnyLow, kAnyHigh,
                                          kWhySwitch},
    FieldBound<cSysHudItem, std::int32_t>{"nLowLimit", &cSysHudItem::nLowLimit, kAnyLow, kAnyHigh,
                                          "only compared, or with a share worked out in doubles"},
    FieldBound<cSysHudItem, std::int32_t>{"bLowPercent", &cSysHudItem::bLowPercent, kAnyLow, kAnyHigh,
                                          kWhySwitch});

}  // namespace

bool cSysHudItem::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // Bars always printed their number before the switch existed.
  if (in.Version() < kShowNumberFrom) bShowNumber = 1;
  // The 1 is forced before the bounds apply, so it passes through the table like a value that was
  // read.
  HoldToBounds(*this, kHudItemBounds);
  return true;
}

std::vector<BoundView<cSysHudItem>> cSysHudItem::BoundRows() { return ViewsOf<cSysHudItem>(kHudItemBounds); }
