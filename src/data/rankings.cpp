/*
 * Keeps a stage's rankings as a set of tables of fixed-length rows and moves them to and from the
 * ranking files. Each table ranks by m_bHigherBetter: FindSlot scans down for the first empty row
 * or the first row the new value beats, and Insert puts a row there and drops the last. Reading
 * adds any kind's table the file lacks, pads each kind's table to kRankRows, and for old files
 * makes the HP-left and SP-left tables rank higher values higher.
 */
#include "data/rankings.h"

#include <array>
#include <cstdlib>

#include "core/path_helpers.h"
#include "core/record_version.h"
#include "core/strings.h"
#include "core/user_files.h"
#include "data/project_paths.h"
#include "data/record_ranges.h"

cRankSet RankSet;

namespace {

// Indexed by kind; only kind 2 ranks a lower value higher.
constexpr std::array<std::int32_t, kRankKindCount> kHigherBetter = {1, 1, 0, 1, 1};
// Files up to this version had three tables, the two last ranking lower values higher.
constexpr std::int32_t kThreeTableVersion = 180;

cRankTable TableOfKind(int kind) {
  cRankTable table;
  table.m_bHigherBetter = kind >= 0 && kind < kRankKindCount ? kHigherBetter[static_cast<std::size_t>(kind)] : 0;
  return table;
}

}  // namespace

namespace {

// These bounds span the full 32-bit range, so a read entry keeps its numbers as stored.
const auto kRankEntryBounds = std::make_tuple(
    FieldBound<cRankEntry, std::int32_t>{"m_bUsed", &cRankEntry::m_bUsed, kAnyLow, kAnyHigh, kWhySwitch},
    FieldBound<cRankEntry, std::int32_t>{"m_nValue", &cRankEntry::m_nValue, kAnyLow, kAnyHigh,
                                         "a ranked total: only compared, printed, and its digits counted"});

const auto kRankTableBounds = std::make_tuple(FieldBound<cRankTable, std::int32_t>{
    "m_bHigherBetter", &cRankTable::m_bHigherBetter, kAnyLow, kAnyHigh, kWhySwitch});

}  // namespace

cRankEntry::cRankEntry() {
  RegisterFields(CurrentVersion);
  Clear();
}

// The layout is the same for every file version: used flag, value, then name.
void cRankEntry::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_bUsed);
  AddInt(&m_nValue);
  AddStrings(&m_strName);
}

cRankTable::cRankTable() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cRankTable::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_bHigherBetter);
}

bool cRankEntry::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  HoldToBounds(*this, kRankEntryBounds);
  return true;
}

std::vector<BoundView<cRankEntry>> cRankEntry::BoundRows() { return ViewsOf<cRankEntry>(kRankEntryBounds); }

bool cRankTable::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(m_Entries, in)) return false;
  HoldToBounds(*this, kRankTableBounds);
  return true;
}

std::vector<BoundView<cRankTable>> cRankTable::BoundRows() { return ViewsOf<cRankTable>(kRankTableBounds); }

void cRankTable::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(m_Entries, out);
}

// The comparison is strict, so a value equal to stored ones goes below them: with higher-better
// rows 90, 80, 80, 70, the value 80 gets slot 3.
int cRankTable::FindSlot(std::int32_t value) const {
  for (int i = 0; i < static_cast<int>(m_Entries.size()); ++i) {
    const cRankEntry& row = m_Entries[i];
    if (row.m_bUsed == 0) return i;
    if (m_bHigherBetter != 0 ? row.m_nValue < value : row.m_nValue > value) return i;
  }
  return -1;
}

void cRankTable::Insert(const std::string& name, std::int32_t value) {
  const int place = FindSlot(value);
  cRankEntry entry;
  entry.m_bUsed = 1;
  entry.m_strName = name;
  entry.m_nValue = value;
  if (place >= 0) {
    m_Entries.insert(m_Entries.begin() + place, entry);
  } else {
    m_Entries.push_back(entry);
  }
  // The row is pushed and then popped when FindSlot finds no place, so a value that beats no row
  // leaves the table unchanged, and a 20-row table stays at 20.
  m_Entries.pop_back();
}

void cRankTable::Reset() {
  Clear();
  m_Entries.assign(kRankRows, cRankEntry{});
}

cRankSet::cRankSet() { Reset(); }

bool cRankSet::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(m_Tables, in)) return false;
  // Tables missing from the file are added with their kind's order, so that every kind has
  // one; those of the old three-table files rank higher values higher in tables 3 and 4.
  while (m_Tables.size() < kRankKindCount) m_Tables.push_back(TableOfKind(static_cast<int>(m_Tables.size())));
  // The kinds' short tables are padded, never cut. Tables beyond the kinds are kept as read:
  // padding them would let a small hostile file ask for rows without end.
  for (int kind = 0; kind < kRankKindCount; ++kind) {
    // m_Tables holds at least kRankKindCount tables here, so indexing by kind stays in range.
    cVector<cRankEntry>& rows = m_Tables[kind].m_Entries;
    while (rows.size() < kRankRows) rows.push_back(cRankEntry{});
  }
  // This overrides the flag stored in the file, so an old file's HP-left and SP-left tables rank
  // higher values higher whatever they held.
  if (FileVersion <= kThreeTableVersion) {
    m_Tables[kRankHpLeft].m_bHigherBetter = 1;
    m_Tables[kRankSpLeft].m_bHigherBetter = 1;
  }
  return true;
}

void cRankSet::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(m_Tables, out);
}

void cRankSet::Reset() {
  Clear();
  m_Tables.clear();
  // The tables are built in kind order, so m_Tables[k] is kind k's table.
  for (int kind = 0; kind < kRankKindCount; ++kind) m_Tables.push_back(TableOfKind(kind));
}

// The ranking extension is appended with no dot, so the key is expected to end in one, as
// SetStageName leaves it.
bool MakeRankingPath(std::string& out, int playType, const std::string& stageKey) {
  if (playType < 0 || playType >= kRankingFolderCount) return false;
  std::string name = stageKey;
  PathStripDir(name);
  out = std::string(ProjectPaths[kPathRankingFolder + playType]) + name + ProjectExts[kExtRanking];
  return true;
}

bool LoadRankingFile(cRankSet& set, int playType, const std::string& stageKey) {
  std::string path;
  // On false the set has been reset, so the caller still gets one table for each kind, each
  // holding kRankRows default rows.
  if (MakeRankingPath(path, playType, stageKey) && LoadUserRecord(set, path) != 0) return true;
  set.Reset();
  return false;
}

bool SaveRankingFile(cRankSet& set, int playType, const std::string& stageKey) {
  std::string path;
  return MakeRankingPath(path, playType, stageKey) && SaveUserRecord(set, path) != 0;
}

// For example, 12345 gives 123 seconds and 2 minutes, which becomes 02:03.45.
void FormatTime(std::string& out, std::int32_t hundredths) {
  const std::int32_t seconds = hundredths / 100;
  const std::int32_t minutes = seconds / 60;
  const auto twoDigits = [](std::int32_t n) {
    std::string digits;
    NumberText(digits, std::abs(n), 2, true, false);
    return n < 0 ? "-" + digits : digits;
  };
  std::string rest;
  NumberText(rest, hundredths % 100, 2, true, false);
  out = twoDigits(minutes) + ":" + twoDigits(seconds % 60) + "." + rest;
}
