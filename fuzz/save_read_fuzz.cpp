// Reads arbitrary bytes as a story slot or the challenge file, files another player may hand
// over, at whatever version the header names, so that every old layout and fix-up runs. Whatever
// the bytes, the read must end without a crash, a hang, a large allocation, a close request or a
// box; a record that did read must write back to bytes that read to the same.
//
// Then the bytes are played, in the program started on the sample game, as the challenge file:
// the title's challenge entry reads it into the live progress, the stage select opens on the
// challenge stages it holds open and decides the first, and that stage is set up (the lives of
// the mode, the hero status the progress carries) and played with every binding pressed in turn.
// Whatever the bytes, there must be no crash, hang, undefined behaviour, slow frame or close
// request. (The story slots are played through the continue entry by save_continue_fuzz.)

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scene_manager.h"
#include "data/project_paths.h"
#include "data/save_data.h"
#include "record_round_trip.h"
#include "started_game.h"
#include "user_file_watch.h"

namespace {

// The stage select's fade and a decide, then the stage.
constexpr int kSelectFrames = 16;
constexpr int kStageFrames = 60;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::BackToTitle();
  {
    const UserFileReadBoxesFail boxes;
    FuzzUserRecordRoundTrip<cSaveData>(data, size);
  }
  fuzzgame::WriteUserFile(ProjectPaths[kPathChallengeSave],
                          std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzgame::OnGameThread([] {
    if (!fuzzgame::EnterChallengesFromFile() || !fuzzgame::DecideFirstChallenge(kSelectFrames)) return;
    fuzzgame::PlayInTurn({}, kStageFrames, kScenePlay);
  });
  return 0;
}
