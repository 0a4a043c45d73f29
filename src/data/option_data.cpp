#include "data/option_data.h"

#include <algorithm>

#include "core/user_files.h"

cOptionData OptionData;

cOptionData::cOptionData() {
  RegisterFields(CurrentVersion);
  Clear();
  m_nPalette = 0;
  m_bBgm = 1;
  m_nSeVolume = 7;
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

bool cOptionData::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  m_nPalette = kPaletteRange.Clamp(m_nPalette);
  m_bBgm = kMusicRange.Clamp(m_bBgm);
  m_nSeVolume = kVolumeRange.Clamp(m_nSeVolume);
  m_nRankMode = std::clamp<std::int32_t>(m_nRankMode, kRankModeKeyTyped, kRankModeLeaveFixed);
  return true;
}

bool LoadOptionData(cOptionData& options, std::string_view path) {
  return LoadUserRecord(options, path) != 0;
}
