// Replays as records and as files.
#include <memory>
#include <string>

#include "core/record_file.h"
#include "core/report_log.h"
#include "data/record_ranges.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "input/replay.h"

namespace {

// Files from this version on carry the progress at the attempt's start.
constexpr std::int32_t kProgressFrom = 173;
// Runs longer than this are refused when a replay is read, as are runs of 0.
constexpr std::uint32_t kLongestRun = 0x7FFFFFFFu;

using Words = ListBound<cReplay, cVector<std::uint16_t>>;
using Runs = ListBound<cReplay, cVector<std::uint32_t>>;
constexpr const char* kWhyWord = "an input word: every bit pattern is a set of keys down";
constexpr const char* kWhyRun = "a run's frames: a file with a run outside 1 to 2^31 - 1 is refused (0 would never end)";

// The table that BoundRows lists and HoldToBounds applies after a read: words may take any 16-bit
// value, while runs must be 1 to kLongestRun.
const auto kReplayBounds = std::make_tuple(
    FieldBound<cReplay, std::int32_t>{"m_nSeed", &cReplay::m_nSeed, kAnyLow, kAnyHigh,
                                      "the random generator's seed: any 32-bit value starts a sequence"},
    Words{"m_Dirs", &cReplay::m_Dirs, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyWord},
    Words{"m_Buttons", &cReplay::m_Buttons, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyWord},
    Runs{"m_DirRuns", &cReplay::m_DirRuns, 1, kLongestRun, kWhyRun},
    Runs{"m_ButtonRuns", &cReplay::m_ButtonRuns, 1, kLongestRun, kWhyRun});

// True when each value has its own run and every run is 1 to kLongestRun. For example, three words
// with runs {4, 0, 2} fail on the 0, and three words with two runs fail on the length.
bool RunsMatch(const cVector<std::uint16_t>& values, const cVector<std::uint32_t>& runs) {
  if (values.size() != runs.size()) return false;
  for (const std::uint32_t run : runs) {
    if (run == 0 || run > kLongestRun) return false;
  }
  return true;
}

}  // namespace

// Reads the base record, then the four lists in the order Write puts them. A run check that fails
// reports through the reader's Fail, and its result is returned.
bool cReplay::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadValueList(m_Dirs, in) || !ReadValueList(m_Buttons, in) ||
      !ReadValueList(m_DirRuns, in) || !ReadValueList(m_ButtonRuns, in)) {
    return false;
  }
  if (!RunsMatch(m_Dirs, m_DirRuns) || !RunsMatch(m_Buttons, m_ButtonRuns)) return in.Fail("replay runs out of order");
  // Applied only after the run check has refused any run of 0 or above kLongestRun.
  HoldToBounds(*this, kReplayBounds);
  return true;
}

std::vector<BoundView<cReplay>> cReplay::BoundRows() { return ViewsOf<cReplay>(kReplayBounds); }

// The same order that Read expects: base fields, directions, buttons, then their runs.
void cReplay::Write(RecordWriter& out) {
  cData::Write(out);
  WriteValueList(m_Dirs, out);
  WriteValueList(m_Buttons, out);
  WriteValueList(m_DirRuns, out);
  WriteValueList(m_ButtonRuns, out);
}

// Stage snapshot, then replay, then progress: the order ReadFrom reads them back.
void cReplay::WriteTo(RecordWriter& out, cStageData& stage, cStageData& startStage, cSaveData& progress) {
  stage.WriteSnapshot(out, startStage);
  Write(out);
  progress.Write(out);
}

// 0 when the file cannot be opened or its close reports failure.
int cReplay::WriteFile(std::string_view path, cStageData& stage, cStageData& startStage, cSaveData& progress) {
  std::unique_ptr<RecordFileWriter> file = DataFileOpenWrite(path);
  if (!file) return 0;
  WriteTo(file->Out(), stage, startStage, progress);
  return DataFileClose(file) ? 1 : 0;
}

bool cReplay::ReadFrom(RecordReader& in, cStageData& stage, cStageData& startStage, cSaveData& progress) {
  auto readStage = std::make_unique<cStageData>();
  cReplay readReplay;
  // Members an older progress record lacks keep what the live one holds.
  auto readProgress = std::make_unique<cSaveData>(progress);
  // Everything goes into fresh objects first, so a failure partway leaves the caller's stage,
  // start state, replay and progress as they were. Files before kProgressFrom carry no progress,
  // so readProgress stays a copy of the live one and assigning it back changes nothing.
  if (!readStage->Read(in) || !readReplay.Read(in) || (in.Version() >= kProgressFrom && !readProgress->Read(in))) {
    return false;
  }
  stage = std::move(*readStage);
  startStage.AssignStartState(stage);
  startStage.ClearPalettesAndPlacements();
  *this = readReplay;
  // The assignment above keeps the play positions, so playback is put back to the first frame
  // here.
  Rewind();
  progress = *readProgress;
  return true;
}

int cReplay::ReadFile(std::string_view path, cStageData& stage, cStageData& startStage, cSaveData& progress) {
  std::unique_ptr<RecordReader> file = DataFileOpenRead(path, RecordOrigin::kUser);
  if (!file) return 0;
  const bool ok = ReadFrom(*file, stage, startStage, progress);
  // The reader's error says why the read stopped; the file is closed whether the read succeeded or
  // not.
  if (!ok) Log("replay %s does not read: %s", std::string(path).c_str(), file->Error().c_str());
  DataFileClose(file);
  return ok ? 1 : 0;
}
