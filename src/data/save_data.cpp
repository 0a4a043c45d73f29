#include "data/save_data.h"

#include <algorithm>

#include "core/program_state.h"
#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/strings.h"
#include "core/trunc_to_int.h"
#include "core/user_files.h"
#include "data/field_bounds.h"
#include "data/project_paths.h"
#include "data/record_ranges.h"
#include "data/save_slots.h"
#include "data/stage_data.h"
#include "data/sys_mode_entry.h"
#include "data/system_data.h"
#include "data/world_map.h"

cSaveData SaveDataCur;
cSaveData SaveDataRpl0;
cSaveData SaveDataRpl1;

namespace {

constexpr int kStageFlagCount = 1000;
constexpr int kVarCount = 256;

// The registered fields in file order, each with the first file version that holds it.
struct SavedField {
  std::int32_t cSaveData::*member;
  std::int32_t from;
};

constexpr SavedField kSavedFields[] = {
    {&cSaveData::m_bHeroSaved, 0},      {&cSaveData::m_nMapX, 0},
    {&cSaveData::m_nMapY, 0},           {&cSaveData::m_nMapPointSlot, 0},
    {&cSaveData::m_nLap, 0},            {&cSaveData::m_nStage, 0},
    {&cSaveData::m_nPart, 0},           {&cSaveData::m_nEntryLives, 0},
    {&cSaveData::m_nLives, 0},          {&cSaveData::m_nScore, 0},
    {&cSaveData::m_nTotalScore, 0},     {&cSaveData::m_nClearSum, 0},
    {&cSaveData::m_nTotalTime, 0},      {&cSaveData::m_nTotalClearTime, 0},
    {&cSaveData::m_nTotalHp, 182},      {&cSaveData::m_nTotalSp, 182},
    {&cSaveData::m_bMultiPart, 0},      {&cSaveData::m_nBgm, 0},
    {&cSaveData::m_bBgmLoop, 166},      {&cSaveData::m_nMapDir, 194},
    {&cSaveData::m_bMapStepBack, 190},  {&cSaveData::m_nMapPrevX, 191},
    {&cSaveData::m_nMapPrevY, 191},     {&cSaveData::m_nChallengeOpen, 0},
    {&cSaveData::m_nSaveSlot, 0},       {&cSaveData::m_bAutoSave, 169},
    {&cSaveData::m_bShowRanking, 0},    {&cSaveData::m_nRankKind, 0},
    {&cSaveData::m_bNextStart, 678},    {&cSaveData::m_nNextX, 678},
    {&cSaveData::m_nNextY, 678},        {&cSaveData::m_nNextDir, 679},
};

// What a file older than a field's version gets for it: the game of that version had it so.
// Fields missing here (the next start, the reserved string) keep what the record held.
struct MissingField {
  std::int32_t cSaveData::*member;
  std::int32_t before;
  std::int32_t value;
};

constexpr MissingField kMissingFields[] = {
    {&cSaveData::m_bBgmLoop, 166, 1},     {&cSaveData::m_bAutoSave, 169, 0},  {&cSaveData::m_nTotalHp, 182, 0},
    {&cSaveData::m_nTotalSp, 182, 0},     {&cSaveData::m_bMapStepBack, 190, 0}, {&cSaveData::m_nMapPrevX, 191, 0},
    {&cSaveData::m_nMapPrevY, 191, 0},    {&cSaveData::m_nMapDir, 194, 0},
};

constexpr std::int32_t kReservedFrom = 724;
constexpr std::int32_t kCarryFlagsFrom = 501;

using Int = FieldBound<cSaveData, std::int32_t>;
using IntList = ListBound<cSaveData, cVector<std::int32_t>>;

constexpr const char* kWhyMapCell = "a world-map cell: the normalising puts one outside the map on the start";
constexpr const char* kWhyTotal = "a running total: a clear adds to it, held at the ends of the range";
constexpr const char* kWhyLives =
    "lives: taken only above 0, given only below the most shown, and a flow's operation on them saturates";
constexpr const char* kWhyCounted = "raised by one where it is used, which stops at the top of the range";

// A player's progress comes from another player, a hand edit or a damaged disk as readily as from
// this program. Every number that has a meaning in play keeps it; a use that counts one on stops
// at the top of the range, so a file this program writes always reads back as written.
const auto kSaveBounds = std::make_tuple(
    Int{"m_bHeroSaved", &cSaveData::m_bHeroSaved, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_nMapX", &cSaveData::m_nMapX, kAnyLow, kAnyHigh, kWhyMapCell},
    Int{"m_nMapY", &cSaveData::m_nMapY, kAnyLow, kAnyHigh, kWhyMapCell},
    Int{"m_nMapPointSlot", &cSaveData::m_nMapPointSlot, kAnyLow, kAnyHigh,
        "the map point's slot: it means nothing once read, and a write makes it 0"},
    Int{"m_nLap", &cSaveData::m_nLap, kAnyLow, kAnyHigh, kWhyCounted},
    Int{"m_nStage", &cSaveData::m_nStage, kAnyLow, kAnyHigh,
        "a stage number: the map or the stage select sets it before its mode's stage starts, a replay only "
        "draws it, and every list looked up by it is checked"},
    Int{"m_nPart", &cSaveData::m_nPart, kAnyLow, kAnyHigh,
        "the part of a stage series being played: the next part's number is this one plus one, stopping at the top"},
    Int{"m_nEntryLives", &cSaveData::m_nEntryLives, kAnyLow, kAnyHigh,
        "lives the play scene is entered with, then as the lives themselves"},
    Int{"m_nLives", &cSaveData::m_nLives, kAnyLow, kAnyHigh, kWhyLives},
    Int{"m_nScore", &cSaveData::m_nScore, kAnyLow, kAnyHigh,
        "the stage's score: zeroed as a stage is set up, and a flow's operation on it saturates"},
    Int{"m_nTotalScore", &cSaveData::m_nTotalScore, kAnyLow, kAnyHigh, kWhyTotal},
    Int{"m_nClearSum", &cSaveData::m_nClearSum, kAnyLow, kAnyHigh,
        "the sum of the best values: compared, printed, and summed again in 64 bits"},
    Int{"m_nTotalTime", &cSaveData::m_nTotalTime, kAnyLow, kAnyHigh, kWhyTotal},
    Int{"m_nTotalClearTime", &cSaveData::m_nTotalClearTime, kAnyLow, kAnyHigh, kWhyTotal},
    Int{"m_nTotalHp", &cSaveData::m_nTotalHp, kAnyLow, kAnyHigh, kWhyTotal},
    Int{"m_nTotalSp", &cSaveData::m_nTotalSp, kAnyLow, kAnyHigh, kWhyTotal},
    Int{"m_bMultiPart", &cSaveData::m_bMultiPart, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_nBgm", &cSaveData::m_nBgm, kAnyLow, kAnyHigh,
        "the music playing: only compared with a stage's own music number"},
    Int{"m_bBgmLoop", &cSaveData::m_bBgmLoop, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_nMapDir", &cSaveData::m_nMapDir, kAnyLow, kAnyHigh,
        "the map walker's facing: its drawing holds it to its four rows"},
    Int{"m_bMapStepBack", &cSaveData::m_bMapStepBack, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_nMapPrevX", &cSaveData::m_nMapPrevX, kAnyLow, kAnyHigh, kWhyMapCell},
    Int{"m_nMapPrevY", &cSaveData::m_nMapPrevY, kAnyLow, kAnyHigh, kWhyMapCell},
    Int{"m_nChallengeOpen", &cSaveData::m_nChallengeOpen, kAnyLow, kAnyHigh,
        "challenge stages open: the normalising lowers it to the project's count, and the stage select holds "
        "its rows inside the list"},
    Int{"m_nSaveSlot", &cSaveData::m_nSaveSlot, kAnyLow, kAnyHigh,
        "a story slot: one outside 0-98 saves nothing, and a loaded slot is the one saved to"},
    Int{"m_bAutoSave", &cSaveData::m_bAutoSave, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_bShowRanking", &cSaveData::m_bShowRanking, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_nRankKind", &cSaveData::m_nRankKind, kAnyLow, kAnyHigh,
        "a ranking kind: the normalising makes one outside the five the first"},
    Int{"m_bNextStart", &cSaveData::m_bNextStart, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"m_nNextX", &cSaveData::m_nNextX, kAnyLow, kAnyHigh,
        "a start column: the set-up takes its low 16 bits, as a placement's own cell"},
    Int{"m_nNextY", &cSaveData::m_nNextY, kAnyLow, kAnyHigh,
        "a start row: the set-up takes its low 16 bits, as a placement's own cell"},
    Int{"m_nNextDir", &cSaveData::m_nNextDir, kAnyLow, kAnyHigh,
        "a start facing: the set-up takes its low byte, as a placement's own facing"},
    IntList{"m_CarryFlags", &cSaveData::m_CarryFlags, kAnyLow, kAnyHigh, kWhySwitch},
    IntList{"m_StageCleared", &cSaveData::m_StageCleared, kAnyLow, kAnyHigh, kWhySwitch},
    IntList{"m_Vars", &cSaveData::m_Vars, kAnyLow, kAnyHigh,
        "a common variable: the flows take any 32-bit value in it, as in a stage variable"});

template <typename T>
void PadTo(cVector<T>& list, std::size_t size, const T& value) {
  while (list.size() < size) list.push_back(value);
}

}  // namespace

cSaveData::cSaveData() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cSaveData::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  for (const SavedField& field : kSavedFields) {
    if (version >= field.from) AddInt(&(this->*field.member));
  }
  AddStrings(&m_strStageKey);
  if (version >= kReservedFrom) AddStrings(&m_strReserved);
  AddStrings(&m_strRankName);
}

bool cSaveData::Read(RecordReader& in) {
  const std::int32_t version = in.Version();
  if (!cData::Read(in) || !ReadSaveTime(m_SaveTime, in)) return false;
  if (version >= kCarryFlagsFrom && !ReadValueList(m_CarryFlags, in)) return false;
  if (!ReadRecordList(m_Heroes, in) || !ReadRecordList(m_ClearRecs, in) || !ReadRecordList(m_Challenge, in) ||
      !ReadValueList(m_StageCleared, in) || !ReadValueList(m_Vars, in)) {
    return false;
  }
  if (version < kRecordVersion) {
    for (const MissingField& field : kMissingFields) {
      if (version < field.before) this->*field.member = field.value;
    }
    if (version < kCarryFlagsFrom) m_CarryFlags.assign(kHeroStatusGroups, 1);
  }
  // Lists every later use indexes are padded, never cut: what a file holds beyond them stays.
  PadTo(m_CarryFlags, kHeroStatusGroups, 0);
  PadTo(m_Heroes, 1, cSaveChara{});
  PadTo(m_StageCleared, kStageFlagCount, 0);
  PadTo(m_Vars, kVarCount, 0);
  HoldToBounds(*this, kSaveBounds);
  Normalize();
  return true;
}

std::vector<BoundView<cSaveData>> cSaveData::BoundRows() { return ViewsOf<cSaveData>(kSaveBounds); }

void cSaveData::Write(RecordWriter& out) {
  Normalize();
  m_nMapPointSlot = 0;
  cData::Write(out);
  WriteSaveTime(m_SaveTime, out);
  WriteValueList(m_CarryFlags, out);
  WriteRecordList(m_Heroes, out);
  WriteRecordList(m_ClearRecs, out);
  WriteRecordList(m_Challenge, out);
  WriteValueList(m_StageCleared, out);
  WriteValueList(m_Vars, out);
}

void cSaveData::Normalize() {
  // The kit corrected only a cell past the map's far edges; a negative one, which a damaged or
  // hand-edited file may hold, put the map's view and its points' icons billions of dots away,
  // past what the drawing takes in. Any cell outside the map is the start cell here.
  if (m_nMapX < 0 || m_nMapX >= WorldMap.nWidth) m_nMapX = WorldMap.nStartX;
  if (m_nMapY < 0 || m_nMapY >= WorldMap.nHeight) m_nMapY = WorldMap.nStartY;
  // The cell a stage given up sends the hero back to, likewise: outside the map it is the hero's
  // own, so the step back leaves it where it stands.
  if (m_nMapPrevX < 0 || m_nMapPrevX >= WorldMap.nWidth) m_nMapPrevX = m_nMapX;
  if (m_nMapPrevY < 0 || m_nMapPrevY >= WorldMap.nHeight) m_nMapPrevY = m_nMapY;
  const int stages = SystemData.ChallengeStageCount();
  if (m_Challenge.size() > static_cast<std::size_t>(stages)) m_Challenge.resize(static_cast<std::size_t>(stages));
  PadTo(m_Challenge, static_cast<std::size_t>(stages), cData2Int{});
  if (m_nChallengeOpen > stages) m_nChallengeOpen = stages;
  // The panels index the five ranking tables with it as soon as the map or the stage select
  // draws, before any selection could correct it.
  if (m_nRankKind < 0 || m_nRankKind >= kRankKindCount) m_nRankKind = 0;
}

void cSaveData::Reset() {
  Clear();
  m_pMapPoint = nullptr;
  m_CarryFlags.assign(kHeroStatusGroups, 0);
  m_Heroes.assign(1, cSaveChara{});
  m_StageCleared.assign(kStageFlagCount, 0);
  m_StageCleared[0] = 1;
  m_Vars.assign(kVarCount, 0);
  m_ClearRecs.clear();
  m_Challenge.clear();
  m_nChallengeOpen = 1;
  m_nSaveSlot = -1;
  m_strRankName = "aaa";
}

void cSaveData::SetStageName(const char* path) {
  m_strStageKey = path != nullptr ? path : "";
  m_bMultiPart = 0;
  const std::size_t dash = m_strStageKey.rfind("-1");
  if (dash != std::string::npos) {
    m_bMultiPart = 1;
    m_strStageKey[dash] = '.';
    m_strStageKey.resize(dash + 1);
    return;
  }
  const std::size_t dot = m_strStageKey.rfind('.');
  if (dot == std::string::npos) {
    m_strStageKey.clear();
  } else {
    m_strStageKey.resize(dot + 1);
  }
}

void cSaveData::RecordClear(const std::string& key, std::int32_t value) {
  for (cStageClearRec& rec : m_ClearRecs) {
    if (rec.m_strName != key) continue;
    if (value > rec.m_nValue) {
      // Slot files travel between players, so the record and the sum may hold any value: the
      // sum holds at its ends, where a wrapped one would open or shut the map's total tests.
      m_nClearSum = SaturateToInt(std::int64_t{m_nClearSum} + value - rec.m_nValue);
      rec.m_nValue = value;
    }
    return;
  }
  m_ClearRecs.push_back(cStageClearRec{key, value});
  m_nClearSum = SaturateToInt(std::int64_t{m_nClearSum} + value);
}

std::int32_t cSaveData::GetClearValue(const std::string& key) const {
  for (const cStageClearRec& rec : m_ClearRecs) {
    if (rec.m_strName == key) return rec.m_nValue;
  }
  return 0;
}

void cSaveData::RecalcTotal() {
  std::int64_t sum = 0;
  for (const cStageClearRec& rec : m_ClearRecs) {
    if (WorldMap.HasStage(rec.m_strName)) sum += rec.m_nValue;
  }
  m_nClearSum = SaturateToInt(sum);
}

void cSaveData::TakeSnapshot() {
  m_VarsBackup = m_Vars;
  m_nLivesBackup = m_nLives;
  m_nTotalScoreBackup = m_nTotalScore;
}

void cSaveData::RestoreSnapshot(int full) {
  bool vars = true;
  if (full == 0) {
    if (DirectPlayFlag.load() != 0) {
      vars = SystemData.bRestoreDirect != 0;
    } else {
      switch (SceneMgr.PlayMode) {
        case kPlayStory: vars = SystemData.bRestoreStory != 0; break;
        case kPlayChallenge: vars = SystemData.bRestoreChallenge != 0; break;
        case kPlayFree: vars = SystemData.bRestoreFree != 0; break;
        default: break;
      }
    }
  }
  if (vars) m_Vars = m_VarsBackup;
  m_nTotalScore = m_nTotalScoreBackup;
  if (full != 0) m_nLives = m_nLivesBackup;
}

void cSaveData::ClearCounters() {
  m_nTotalScore = m_nTotalTime = m_nTotalClearTime = m_nTotalHp = m_nTotalSp = 0;
}

void cSaveData::NewLap(int startX, int startY) {
  m_nLap = SaturateToInt(std::int64_t{m_nLap} + 1);
  for (std::int32_t& flag : m_StageCleared) flag = 0;
  m_nMapX = startX;
  m_nMapY = startY;
}

namespace {

// Through the checked list: a project whose carry enables stop short of a group is reported.
bool CarryEnabled(int group) { return SystemData.CarryFlags[group] != 0; }

}  // namespace

void cSaveData::StoreHeroStatus(int player, const HeroStatusValues& values) {
  m_bHeroSaved = 1;
  cSaveChara& kept = m_Heroes[player];
  for (int group = 0; group < kHeroStatusGroups; ++group) {
    if (!CarryEnabled(group)) continue;
    StoreHeroGroup(group, values, kept);
    m_CarryFlags[group] = 1;
  }
}

void cSaveData::ApplyHeroStatus(int player, cEdChara& definition, cStageData& stage) {
  if (m_bHeroSaved == 0) return;
  const cSaveChara& kept = m_Heroes[player];
  for (int group = 0; group < kHeroStatusGroups; ++group) {
    if (CarryEnabled(group) && m_CarryFlags[group] != 0) {
      ApplyHeroGroup(group, kept, definition, stage.nTimeLimit, stage.nBgm, m_nLives);
    }
  }
}

void cSaveData::GetHeroValues(int player, std::int32_t* hp, std::int32_t* sp) {
  if (m_bHeroSaved == 0) return;
  const cSaveChara& kept = m_Heroes[player];
  if (hp != nullptr && CarryEnabled(kCarryHp) && m_CarryFlags[kCarryHp] != 0) *hp = kept.m_nHp;
  if (sp != nullptr && CarryEnabled(kCarrySp) && m_CarryFlags[kCarrySp] != 0) *sp = kept.m_nSp;
}

// Every forget flag of the project is looked at; one whose group the progress's flags do not
// reach (a short list in a slot file) is reported, and flag 0 is not cleared in its stead: the
// progress is saved with its flags.
void cSaveData::ClearFlagged(int /*ignored*/) {
  for (int i = 0; i < static_cast<int>(SystemData.ForgetFlags.size()); ++i) {
    if (SystemData.ForgetFlags[i] == 0) continue;
    if (std::int32_t* flag = m_CarryFlags.AtOrReport(i)) *flag = 0;
  }
}

void cSaveData::CycleSelection(int mode, int step) {
  const auto enabled = [mode](int kind) { return SystemData.KeepsRankKind(mode, kind); };
  bool any = false;
  for (int kind = 0; kind < kRankKindCount; ++kind) any = any || enabled(kind);
  if (!any) return;
  const auto advance = [&](int by) {
    do {
      m_nRankKind = ((m_nRankKind + by) % kRankKindCount + kRankKindCount) % kRankKindCount;
    } while (!enabled(m_nRankKind));
  };
  if (m_nRankKind < 0 || m_nRankKind >= kRankKindCount) m_nRankKind = 0;
  if (step == 0) {
    if (!enabled(m_nRankKind)) advance(1);
    return;
  }
  for (int i = 0; i < (step > 0 ? step : -step); ++i) advance(step > 0 ? 1 : -1);
}

std::string SaveSlotFileName(int slot) {
  std::string number;
  NumberText(number, slot + 1, 2, 1, 0);
  return ProjectPaths[kPathStorySavePrefix] + number + ".dat";
}

void cSaveData::ApplyLivesRule(int mode) {
  // Through the checked list, as SetStartLives reads it: a mode the list lacks is reported.
  if (SystemData.InfiniteLives[mode] != 0) {
    m_nEntryLives = m_nLives = kUnlimitedLives;
  } else if (m_nLives == kUnlimitedLives) {
    m_nLives = SystemData.StartLives[mode];
  }
}

void cSaveData::SetStartLives(int mode, bool unlimited) {
  if (unlimited || SystemData.InfiniteLives[mode] != 0) {
    m_nEntryLives = m_nLives = kUnlimitedLives;
  } else {
    m_nEntryLives = SystemData.StartLives[mode];
    // The attempt's life taken at the bottom of the range leaves none, never a wrap to the top.
    m_nLives = SaturateToInt(std::int64_t{m_nEntryLives} - 1);
  }
}

int cSaveData::SaveSlot(int slot) {
  if (slot < 0 || slot >= kSaveSlotCount) {
    ErrLogf("slot %d is not a story slot: nothing saved", slot);
    return 0;
  }
  m_SaveTime = platform::LocalTime();
  const std::string path = SaveSlotFileName(slot);
  if (SaveUserRecord(*this, path) == 0) {
    ReportSaveFailure(path);
    return 0;
  }
  SaveSlotInfos[slot].SetFrom(*this);
  return 1;
}

int cSaveData::LoadSlot(int slot) {
  // The live record is kept as it is when the slot does not read whole.
  if (LoadUserRecord(*this, SaveSlotFileName(slot)) == 0) return 0;
  ApplyLivesRule(0);
  // A slot file copied from another slot saves where it was loaded from.
  m_nSaveSlot = slot;
  return 1;
}

int cSaveData::LoadChallenge() {
  if (LoadUserRecord(*this, ProjectPaths[kPathChallengeSave]) == 0) return 0;
  ApplyLivesRule(1);
  return 1;
}

int cSaveData::SaveChallenge() {
  if (SaveUserRecord(*this, ProjectPaths[kPathChallengeSave]) != 0) return 1;
  ReportSaveFailure(ProjectPaths[kPathChallengeSave]);
  return 0;
}
