// Takes a story slot read from arbitrary bytes through the title's continue entry to the world
// map, and on into the stage it leads to, in the program started on the sample game: a stage
// point under the hero that opens by itself starts at once, another when the player's keys
// open its prompt and say yes. The stage is set up as the map hands it over (its key, number
// and entry lives from the progress), with the hero status the slot carries (every group, in
// the stage that takes it over), and played for a few frames. Whatever the bytes, there must be
// no crash, hang, undefined behaviour or close request.
//
// Input: the slot file behind its 16-bit length, then the player's input, a frame at a
// time (see HoldFrame).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scene_manager.h"
#include "data/save_data.h"
#include "input_parts.h"
#include "started_game.h"

namespace {

// Frames of the map (enough for its fades, a walk and a prompt) and then of the stage.
constexpr int kMapFrames = 24;
constexpr int kStageFrames = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::BackToTitle();
  InputParts parts(data, size);
  fuzzgame::WriteUserFile(SaveSlotFileName(0), parts.Next());
  const std::string_view keys = parts.Rest();
  fuzzgame::OnGameThread([keys] {
    if (!fuzzgame::ContinueFromFirstSlot()) return;
    const std::string_view rest =
        fuzzgame::StepFrames(keys, kMapFrames, [] { return SceneMgr.CurrentScene == kSceneWorldMap; });
    if (SceneMgr.CurrentScene != kScenePlay) return;
    fuzzgame::StepFrames(rest, kStageFrames, [] { return SceneMgr.CurrentScene == kScenePlay; });
  });
  return 0;
}
