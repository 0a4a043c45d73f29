// Changes the sample game's project files by arbitrary bytes (the ten database files, System.dat,
// the world map, the common palette and the stages: see project_files.h), starts the program on
// them, and plays its menus: the title with the input's keys alone, then, each from the title
// again with its entry chosen and decided as a player would, a new story game's world map, the
// challenge's stage select and the options, each for some tens of frames with the input's keys
// and every binding pressed in turn on top (the hero walks the map and enters a stage, a stage
// is chosen and started). Whatever the bytes, there must be no crash, hang, undefined behaviour
// or slow frame (see started_game.h); a damaged file is answered by a box and the orderly close.
//
// Input: the patches (InputParts' first part, see UseProjectPatches), then the player's input, a
// frame at a time (see HoldFrame), the phases taking it in turn.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scene_manager.h"
#include "input/key_config.h"
#include "input_parts.h"
#include "project_files.h"
#include "started_game.h"

namespace {

constexpr int kTitleFrames = 24;
// The title leaves within a few frames of the decide key: its fade in and out.
constexpr int kLeaveFrames = 16;

// A title entry chosen and the scene it leads to; the title opens with the cursor on the entry
// last chosen.
struct Phase {
  int entry;
  int scene;
  int frames;
};
constexpr Phase kPhases[] = {
    {kTitleNewGame, kSceneWorldMap, 72},
    {kTitleChallenge, kSceneStageSelect, 48},
    {kTitleOptions, kSceneOption, 16},
};

// The title with `entry` under its cursor and the decide key pressed again and again, until the
// title is left; false when the program ended or the title stayed.
bool LeaveTitleBy(int entry) {
  SceneMgr.TitleChoice = entry;
  for (int f = 0; f < kLeaveFrames && SceneMgr.CurrentScene == kSceneTitle; ++f) {
    fuzzgame::Input().Release();
    fuzzgame::Input().Tap(PlayerKeyConfig.bindings[4].code);
    if (!fuzzgame::Frame()) return false;
  }
  return SceneMgr.CurrentScene != kSceneTitle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::AcceptProjectFileCloses();
  fuzzgame::BackToTitle();
  InputParts parts(data, size);
  if (!fuzzgame::UseProjectPatches(parts.Next())) return 0;
  std::string_view keys = parts.Rest();
  fuzzgame::BackToTitle();
  fuzzgame::OnGameThread([&keys] { keys = fuzzgame::StepFrames(keys, kTitleFrames, [] { return true; }); });
  for (const Phase& phase : kPhases) {
    fuzzgame::BackToTitle();
    fuzzgame::OnGameThread([&keys, &phase] {
      if (LeaveTitleBy(phase.entry)) keys = fuzzgame::PlayInTurn(keys, phase.frames, phase.scene);
    });
  }
  return 0;
}
