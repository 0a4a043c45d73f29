/*
 * Holds the player's option settings in one global record, with defaults set by the constructor. A
 * read holds each setting to its table row, so a file with, say, a volume past kVolumeRange.max
 * plays at that maximum and logs why.
 */
#include "data/option_data.h"

#include "core/user_files.h"
#include "data/record_ranges.h"

cOptionData OptionData;

// Clear runs before the defaults so that they are not reset by it.
cOptionData::cOptionData() {
  RegisterFields(CurrentVersion);
  Clear();
  m_nPalette = 0;
  m_bBgm = 1;
  m_nSeVolume = 7;
  // kRankModeKeyTyped is also the low end of the rank mode's bound.
  m_nRankMode = kRankModeKeyTyped;
  m_strFixedName = "aaa";
}

void cOptionData::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_nPalette);
  AddInt(&m_bBgm);
  AddInt(&m_nSeVolume);
  AddInt(&m_nRankMode);
  AddStrings(&m_strFixedName);
}

namespace {

using Int = FieldBound<cOptionData, std::int32_t>;

// The options screen steps each setting inside its range and wraps one outside it to an end.
const auto kOptionBounds = std::make_tuple(
    Int{"m_nPalette", &cOptionData::m_nPalette, kPaletteRange.min, kPaletteRange.max,
        "a blend table hbt00 to hbt23, loaded by its number at start-up, where one missing ends the start"},
    Int{"m_bBgm", &cOptionData::m_bBgm, kAnyLow + 1, kAnyHigh - 1,
        "music plays only at 1; the options screen steps the value by one before it wraps it into 0-1"},
    Int{"m_nSeVolume", &cOptionData::m_nSeVolume, kVolumeRange.min, kVolumeRange.max,
        "an index into the eleven steps of the volume table, which no checked list guards"},
    Int{"m_nRankMode", &cOptionData::m_nRankMode, kRankModeKeyTyped, kRankModeLeaveFixed,
        "one of the four modes: the options screen looks its name up in the project's list of four, and a "
        "mode past it would end the program each time the options show it"});

}  // namespace

// If the base read fails, false is returned and no setting is held.
bool cOptionData::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kOptionBounds);
  return true;
}

std::vector<BoundView<cOptionData>> cOptionData::BoundRows() { return ViewsOf<cOptionData>(kOptionBounds); }

bool LoadOptionData(cOptionData& options, std::string_view path) {
  // LoadUserRecord's result is turned into success when it is nonzero.
  return LoadUserRecord(options, path) != 0;
}
