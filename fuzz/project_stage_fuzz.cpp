// Changes the sample game's project files by arbitrary bytes (the ten database files, System.dat,
// the world map, the common palette and the stages: see project_files.h), starts the program on
// them, and plays a stage of them for some hundreds of frames, opened as the title's free play
// opens a chosen stage file: its set-up, the banners' first frames, then play with the input's
// keys and pad and every binding pressed in turn on top, so that the stage's hero and characters
// walk, jump, fire their shots, swords and volleys, and run the effects, messages, pictures and
// summons of their flows. Whatever the bytes, there must be no crash, hang, undefined behaviour
// or slow frame (see started_game.h); a damaged file is answered by a box and the orderly close.
//
// Input: the patches (InputParts' first part, see UseProjectPatches), then the stage's number
// (one byte, modulo the stages), then the player's input, a frame at a time (see HoldFrame).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/request_services.h"
#include "core/scene_manager.h"
#include "input_parts.h"
#include "menus/scene_title.h"
#include "project_files.h"
#include "started_game.h"

namespace {

constexpr int kFreeMode = 2;
constexpr int kStageFrames = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::AcceptProjectFileCloses();
  fuzzgame::BackToTitle();
  InputParts parts(data, size);
  const std::string_view patches = parts.Next();
  std::string_view keys = parts.Rest();
  const std::size_t stage = keys.empty() ? 0 : static_cast<std::uint8_t>(keys[0]);
  keys.remove_prefix(keys.empty() ? 0 : 1);
  if (!fuzzgame::UseProjectPatches(patches)) return 0;
  fuzzgame::BackToTitle();
  EnterMode(kFreeMode);
  if (!RequestServices().PlayStageFile(fuzzgame::StageFile(stage), 0)) return 0;
  fuzzgame::OnGameThread([keys] {
    if (!fuzzgame::EnterPlayScene()) return;
    fuzzgame::PlayInTurn(keys, kStageFrames, kScenePlay);
  });
  return 0;
}
