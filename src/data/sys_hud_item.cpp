#include "data/sys_hud_item.h"

#include "data/record_ranges.h"

namespace {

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
  if (version >= kShowNumberFrom) AddInt(&bShowNumber);
  if (version >= kLowLimitFrom) {
    AddInt(&nLowLimit);
    AddInt(&bLowPercent);
  }
  AddStrings(&strLabel);
}

bool cSysHudItem::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // Bars always printed their number before the switch existed.
  if (in.Version() < kShowNumberFrom) bShowNumber = 1;
  HoldToBounds(*this, Bounds());
  return true;
}

const cSysHudItem::Table& cSysHudItem::Bounds() {
  static const Table table{
      {"bShow", &cSysHudItem::bShow, kAnyLow, kAnyHigh, "only told apart from 0"},
      {"bIcon", &cSysHudItem::bIcon, kAnyLow, kAnyHigh, "only told apart from 0"},
      {"nValueCells", &cSysHudItem::nValueCells, -kFarCell, kFarCell,
       "times 16 dots, the five entries' widths summed into the bar's spacing"},
      {"bShowNumber", &cSysHudItem::bShowNumber, kAnyLow, kAnyHigh, "only told apart from 0"},
      {"nLowLimit", &cSysHudItem::nLowLimit, kAnyLow, kAnyHigh, "only compared, or with a share worked out in doubles"},
      {"bLowPercent", &cSysHudItem::bLowPercent, kAnyLow, kAnyHigh, "only told apart from 0"},
  };
  return table;
}
