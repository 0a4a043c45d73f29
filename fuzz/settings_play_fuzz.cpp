// Reads the player's option file, key configuration and a stage's ranking file from arbitrary
// bytes and plays with them in the program started on the sample game:
// - the key configuration and the options are read by the start-up's own steps, and the
//   options put into effect as the options scene leaves them (the sound effects' volume, the
//   music switch, the 8-bit palette);
// - a story game stands on the map's first stage, cleared, its ranking panel shown: the map
//   loads the stage's ranking file and draws it, and up to 24 frames of keys and a pad, polled
//   through the key configuration, move the hero, show and hide the panel, change its kind,
//   and may open the stage's prompt and enter it;
// - in the stage, after its set-up and a few frames, the stage is cleared: the clear display's
//   frames place the totals in the rankings and enter them on F3 or on leaving it, under the
//   fixed name or the one last typed as the options' mode says, then draw the ranking display
//   and write the file.
// Whatever the bytes, there must be no crash, hang, undefined behaviour or close request.
//
// Input: Option.dat, KeyConfig.dat and the ranking file, each behind its 16-bit length, then the
// player's input, a frame at a time (see HoldFrame): the keys of the configuration's bindings, F3
// and the first pad.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/startup_steps.h"
#include "core/scene_manager.h"
#include "data/option_data.h"
#include "data/project_paths.h"
#include "data/rankings.h"
#include "data/save_data.h"
#include "data/world_map.h"
#include "input/key_config.h"
#include "input_parts.h"
#include "menus/scene_option.h"
#include "menus/scene_title.h"
#include "platform/input/virtual_keys.h"
#include "started_game.h"
#include "world/scene_play.h"

namespace {

constexpr int kMapFrames = 24;
constexpr int kStageFrames = 4;
// The clear display: its banner takes 50 frames before it can be left.
constexpr int kClearFrames = 56;
constexpr int kStoryMode = 0;
constexpr int kRankingEntryKey = platform::vk::kF1 + 2;

// The options and the keys as the start-up reads them, the options then in effect as the
// options scene leaves them.
void ReadSettings(std::string_view options, std::string_view keys) {
  fuzzgame::WriteUserFile(ProjectPaths[kPathOptions], options);
  fuzzgame::WriteUserFile(ProjectPaths[kPathKeyConfig], keys);
  StartupContext context;
  startup::KeyConfiguration(context);
  startup::Options(context);
  startup::EightBitPalette(context);
  ApplySoundVolume();
  ApplyBgmOption();
}

// A new story game with the hero on the map's first stage, cleared, and its ranking panel shown.
const cMapEvent* OnFirstStage() {
  EnterMode(kStoryMode);
  NewGameReset();
  for (const cMapPoint& point : WorldMap.Points) {
    const cMapEvent& event = point.Events[0];
    if (event.nKind != 0) continue;
    SaveDataCur.m_nMapX = point.nX;
    SaveDataCur.m_nMapY = point.nY;
    SaveDataCur.m_StageCleared[event.nStage] = 1;
    SaveDataCur.m_bShowRanking = 1;
    return &event;
  }
  return nullptr;
}

// The stage's story ranking file, where the map and the stage read and write it.
void WriteRanking(const cMapEvent& stage, std::string_view bytes) {
  SaveDataCur.SetStageName(stage.strStageFile.c_str());
  std::string path;
  MakeRankingPath(path, kStoryMode, SaveDataCur.m_strStageKey);
  fuzzgame::WriteUserFile(path, bytes);
}

// The clear display's frames, F3 held as the bytes say, the decide key pressed again and again,
// and no pad (its buttons would stand in for the keyboard's).
void ClearFrames(std::string_view frames) {
  KeyConfig builtIn;
  DefaultKeyConfig(&builtIn);
  fuzzgame::FuzzInput& input = fuzzgame::Input();
  for (int f = 0; f < kClearFrames && SceneMgr.CurrentScene == kScenePlay; ++f) {
    input.Release();
    if (frames.size() >= 2 && (static_cast<std::uint8_t>(frames[1]) & 0x10) != 0) input.HoldKey(kRankingEntryKey);
    frames.remove_prefix(std::min(frames.size(), fuzzgame::kFrameBytes));
    input.Tap(builtIn.bindings[4].code);
    if (!fuzzgame::Frame()) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::BackToTitle();
  InputParts parts(data, size);
  const std::string_view options = parts.Next();
  const std::string_view keys = parts.Next();
  const std::string_view ranking = parts.Next();
  const std::string_view frames = parts.Rest();
  fuzzgame::OnGameThread([=] {
    ReadSettings(options, keys);
    const cMapEvent* stage = OnFirstStage();
    if (stage == nullptr) return;
    WriteRanking(*stage, ranking);
    SceneMgr.NextScene = kSceneWorldMap;
    LeaveMenuScene(kSceneTitle);
    std::string_view rest = fuzzgame::StepFrames(frames, kMapFrames, [] { return SceneMgr.CurrentScene == kSceneWorldMap; });
    if (SceneMgr.CurrentScene != kScenePlay) return;
    rest = fuzzgame::StepFrames(rest, kStageFrames, [] { return SceneMgr.CurrentScene == kScenePlay; });
    // The ranking display closes on button 1 alone. A configuration from the file may put it
    // where no key or pad reaches, which would leave a player there for good; the clear is made
    // under the built-in keys only, the decide key pressed again and again.
    if (PlaySceneGlobal == nullptr || SceneMgr.CurrentScene != kScenePlay || PlayerKeyConfig.inUse != 0) return;
    PlaySceneGlobal->OnStageClear();
    ClearFrames(rest);
  });
  return 0;
}
