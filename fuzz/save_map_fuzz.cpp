// Reads the challenge file and then a story slot from arbitrary bytes, as the title's challenge
// entry and then its continue entry read them into the live progress (a slot older than a field
// keeps what the challenge file left there), and opens the world map over the result in the
// program started on the sample game: the map's set-up (the cleared total, the hero's cell and
// facing, the events in effect with their variable tests, a stage point's best value and
// ranking panel), its view drawn into the drawing library's back buffer, and up to 24 frames of
// the player's keys (the hero walks, a prompt opens, the panel and its kind change, a stage
// starts) until the map is left. Whatever the bytes, there must be no crash, hang, undefined
// behaviour or close request.
//
// Input: the challenge file and the slot file, each behind its 16-bit length, then the player's
// input, a frame at a time (see HoldFrame).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scene_manager.h"
#include "data/project_paths.h"
#include "data/save_data.h"
#include "input_parts.h"
#include "menus/scene_title.h"
#include "started_game.h"

namespace {

constexpr int kMapFrames = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::BackToTitle();
  InputParts parts(data, size);
  fuzzgame::WriteUserFile(ProjectPaths[kPathChallengeSave], parts.Next());
  fuzzgame::WriteUserFile(SaveSlotFileName(0), parts.Next());
  const std::string_view keys = parts.Rest();
  fuzzgame::OnGameThread([keys] {
    // The challenge entry; a file that does not read leaves the fresh progress the entry would
    // start the challenges with.
    EnterMode(1);
    SaveDataCur.LoadChallenge();
    if (!fuzzgame::ContinueFromFirstSlot()) return;
    fuzzgame::StepFrames(keys, kMapFrames, [] { return SceneMgr.CurrentScene == kSceneWorldMap; });
  });
  return 0;
}
