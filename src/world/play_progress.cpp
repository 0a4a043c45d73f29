#include "world/play_progress.h"

#include <cstdint>
#include <utility>

#include "core/game_requests.h"
#include "core/scene_manager.h"
#include "core/wrapping.h"
#include "data/system_data.h"
#include "input/input_source.h"
#include "input/replay.h"
#include "platform/input/virtual_keys.h"
#include "world/world_sound.h"

namespace {

constexpr int kKeyReplay0 = platform::vk::kF1;
constexpr int kKeyReplay1 = platform::vk::kF1 + 1;  // F2
// Frames the empty buffer's sound waits before it may sound again with the key still down.
constexpr std::int32_t kReplayKeyGuardFrames = 60;

}  // namespace

// Through the checked list: a stage number the progress does not reach is reported and the game
// ends in order.
bool StageCleared(const cSaveData& save) { return save.m_StageCleared[save.m_nStage] != 0; }

const cData2Int* ChallengeRecord(const cSaveData& save) {
  if (std::int64_t{save.m_nStage} > static_cast<std::int64_t>(save.m_Challenge.size())) return nullptr;
  return save.m_Challenge.AtOrReport(WrapSub(save.m_nStage, 1));
}

cData2Int* ChallengeRecord(cSaveData& save) { return const_cast<cData2Int*>(ChallengeRecord(std::as_const(save))); }

bool ChallengeStageCleared(const cSaveData& save) {
  const cData2Int* record = ChallengeRecord(save);
  return record != nullptr && record->m_nFirst != 0;
}

int ReplayHotKeys() {
  if (SceneMgr.TitleChoice == kTitleReplay || SystemData.bRecordReplay == 0) return 0;
  if (ReplayKeyGuard > 0) --ReplayKeyGuard;
  // F1 wins when both are down.
  int buffer = 0;
  if (InputSource().KeyDown(kKeyReplay0)) {
    buffer = 0;
  } else if (InputSource().KeyDown(kKeyReplay1)) {
    buffer = 1;
  } else {
    return 0;
  }
  const cReplay& replay = buffer == 0 ? Replay0 : Replay1;
  if (replay.m_Dirs.empty()) {
    if (ReplayKeyGuard == 0) {
      WorldSound().PlaySE(kSoundRefused);
      ReplayKeyGuard = kReplayKeyGuardFrames;
    }
    return 0;
  }
  WorldSound().PlaySE(kSoundDecide);
  // The main thread asks for the file name and writes the file; no frame passes meanwhile.
  RequestFileDialog(kRequestSaveReplay, static_cast<std::uintptr_t>(buffer));
  return 1;
}
