#include "started_game.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/init_game.h"
#include "app/request_services.h"
#include "app/registration.h"
#include "core/close_request.h"
#include "core/host_path.h"
#include "core/main_window.h"
#include "core/message_pump.h"
#include "core/program_state.h"
#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/thread.h"
#include "data/option_data.h"
#include "data/play_stage_file.h"
#include "data/project_paths.h"
#include "data/rankings.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "gfx/screen_fade.h"
#include "input/input.h"
#include "input/key_config.h"
#include "input/menu_cursor.h"
#include "input/replay.h"
#include "make_sample_game/reach_stage.h"
#include "make_sample_game/sample_game.h"
#include "menus/menu_scene.h"
#include "menus/scene_title.h"
#include "platform/files/path_resolver.h"
#include "platform/input/virtual_keys.h"
#include "platform/message_queue.h"
#include "world/scene_play.h"

namespace fs = std::filesystem;

namespace fuzzgame {

namespace {

constexpr int kRankingEntryKey = platform::vk::kF1 + 2;
// Two steps of 90 degrees: the fade's first frame and its last.
constexpr int kFuzzFadeSpeed = 90;
// The user folders a target's input writes into, or the program writes into while it plays.
constexpr const char* kUserFolders[] = {"user_data", "user_data/story", "user_data/challenge", "user_data/free",
                                        "user_data/rpl4"};

struct Started {
  fs::path game;
  // Set by AcceptCheckedAccessCloses; then the report log is kept in the game folder, emptied
  // before every input, for the close request's sink to read the line that came before it.
  std::atomic<bool> acceptReported{false};
  // Set by AcceptProjectFileCloses.
  std::atomic<bool> acceptProject{false};
  std::atomic<bool> closed{false};
  FuzzInput input;
  cSaveData progress;
  cInput playerInput;
  cOptionData options;
  KeyConfig keys{};
  // The input's frame times so far, in milliseconds, kept in order of size.
  std::vector<double> frameTimes;
};

Started& State() {
  static Started started;
  return started;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "the sample game cannot be started for fuzzing: %s\n", what);
  std::ifstream log(State().game / "Report_Game.txt", std::ios::binary);
  std::fprintf(stderr, "%s\n", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
  std::abort();
}

// One point a comparison code and operand, on the sea along the top edge (a point whose event is
// in effect may be stood on whatever its tile), each testing a variable of its own. Every
// third event is a stage (Meadow again, under a clear flag of its own), every third a wall.
void AddVariablePoints(cWorldMap& map) {
  constexpr std::int32_t kOperands[] = {0, -1, 3};
  int variable = 1;
  for (std::int32_t op = 0; op <= 8; ++op) {
    for (const std::int32_t operand : kOperands) {
      cMapPoint point;
      point.Reset();
      point.nX = variable % map.nWidth;
      point.nY = variable / map.nWidth;
      cMapEvent& event = point.Events[0];
      event.nKind = variable % 3;
      event.nIcon = variable % 4;
      event.nStage = 100 + variable;
      event.bReplayable = 1;
      event.nVarNo = variable;
      event.nVarOp = op;
      event.nVarValue = operand;
      event.strStageTitle = "VARIABLE " + std::to_string(variable);
      if (event.nKind == 0) event.strStageFile = "data\\stg4\\Meadow.stg4";
      map.Points.push_back(point);
      ++variable;
    }
  }
}

void AmendProject() {
  AddVariablePoints(WorldMap);
  SystemData.CarryFlags.assign(kCarryFlagCount, 1);
  if (WorldMap.Save(ProjectPaths[kPathWorldMap]) != 1) Fail("the world map cannot be written");
  if (SystemData.Save(ProjectPaths[kPathSystemData]) != 1) Fail("the system data cannot be written");
  std::string error;
  if (!sample::AddReachStage(error)) Fail(error.c_str());
}

// What the main thread does beside the game thread in the program, without its waits: the
// window's events and frames, and the messages posted to it (its activation among them).
void ServeWindow() {
  MainWindow.Window().PumpEvents();
  MainWindow.Window().PresentFrames();
  platform::MessageQueue& queue = platform::MainQueue();
  platform::QueuedMessage queued;
  while (queue.Peek(queued) == platform::PeekResult::Message) queue.Dispatch(queued);
}

// The line a checked sequence writes for an index past its end, just before its close request.
bool LastReportLineIsCheckedAccess(const fs::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last.rfind("err V[", 0) == 0 || last.rfind("err L[", 0) == 0;
}

void ShutDown() {
  SceneMgr.DeleteScenes();
  UnInitGame();
  MainWindow.Destroy();
  platform::MainQueue().SetHandler(nullptr);
  LogInit("/dev/null");
  std::error_code ignored;
  // The temporary folder holds the game and the runtime folder beside it: both go.
  const fs::path temporary = State().game.parent_path();
  fs::current_path(temporary.parent_path(), ignored);
  fs::remove_all(temporary, ignored);
}

}  // namespace

bool FuzzInput::KeyDown(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= 256) return false;
  if (tapped_[virtualKey]) {
    tapDown_[virtualKey] = !tapDown_[virtualKey];
    return tapDown_[virtualKey];
  }
  return keys_[virtualKey];
}

int FuzzInput::ReadJoystick(int id, platform::JoyReading& reading) {
  if (id < 0 || id >= 2 || !padOk_[id]) return platform::kJoyUnplugged;
  reading = pads_[id];
  return 0;
}

void FuzzInput::Release() {
  std::fill(std::begin(keys_), std::end(keys_), false);
  std::fill(std::begin(tapped_), std::end(tapped_), false);
  std::fill(std::begin(padOk_), std::end(padOk_), false);
}

void FuzzInput::HoldBindings(std::uint16_t held) {
  for (int i = 0; i < kKeyBindingCount; ++i) {
    const KeyBinding& binding = PlayerKeyConfig.bindings[i];
    if ((held >> i & 1) != 0 && binding.device == kKeyboardDevice) HoldKey(binding.code);
  }
}

void FuzzInput::HoldKey(int virtualKey) {
  if (virtualKey >= 0 && virtualKey < 256) keys_[virtualKey] = true;
}

void FuzzInput::Tap(int virtualKey) {
  if (virtualKey >= 0 && virtualKey < 256) tapped_[virtualKey] = true;
}

void FuzzInput::SetPad(int id, const platform::JoyReading& reading) {
  if (id < 0 || id >= 2) return;
  padOk_[id] = true;
  pads_[id] = reading;
}

FuzzInput& Input() { return State().input; }

void StartSampleGame() {
  Started& started = State();
  setenv("KESTREL_HEADLESS", "1", 1);
  setenv("KESTREL_UNPACED", "1", 1);
  setenv("KESTREL_SEED", "1", 1);
  std::string pattern = (fs::temp_directory_path() / "kestrel-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
  started.game = fs::path(pattern) / "game";
  const sample::MakeResult made = sample::MakeSampleGame(started.game);
  if (!made.ok) Fail(made.error.c_str());
  fs::copy(started.game / "default", started.game / "data", fs::copy_options::recursive);
  fs::create_directories(started.game.parent_path() / "runtime");
  setenv("XDG_RUNTIME_DIR", (started.game.parent_path() / "runtime").c_str(), 1);
  fs::current_path(started.game);
  platform::GameFolder().Forget();
  LogInit((started.game / "Report_Game.txt").string());
  SetCloseRequestSink([] {
    Started& state = State();
    if (state.acceptProject.load()) {
      state.closed.store(true);
      return;
    }
    if (state.acceptReported.load() && LastReportLineIsCheckedAccess(state.game / "Report_Game.txt")) {
      state.closed.store(true);
      return;
    }
    std::fputs("the program was asked to close\n", stderr);
    std::abort();
  });
  platform::MessageQueue& queue = platform::MainQueue();
  queue.Reopen();
  queue.BindToCurrentThread();
  queue.SetHandler(MainWndProc);
  RegisterProgramParts();
  if (!MainWindow.Create()) Fail("no main window");
  // The first start reads the sample project; the amended one is written and read by the second.
  if (!InitGame("", 1)) Fail("the first start-up stopped");
  AmendProject();
  UnInitGame();
  platform::GameFolder().Forget();
  if (!InitGame("", 1)) Fail("the start-up of the amended game stopped");
  SetInputSource(&started.input);
  ServeWindow();
  if (ActiveFlag.load() == 0) Fail("the window is not active");
  // What each input starts from.
  started.progress = SaveDataCur;
  started.playerInput = PlayerInputs[0];
  started.options = OptionData;
  started.keys = PlayerKeyConfig;
  LogInit("/dev/null");
  std::atexit(ShutDown);
}

void BackToTitle() {
  Started& started = State();
  if (started.acceptReported.load()) LogInit((started.game / "Report_Game.txt").string());
  started.closed.store(false);
  started.frameTimes.clear();
  ServeWindow();
  SceneMgr.DeleteScenes();
  SceneMgr.CurrentScene = SceneMgr.NextScene = SceneMgr.PreviousScene = kSceneTitle;
  SceneMgr.TitleChoice = kTitleNewGame;
  SceneMgr.PlayMode = kPlayStory;
  SceneMgr.RankingEnabled = 0;
  SceneMgr.FadeSpeed = kFuzzFadeSpeed;
  SaveDataCur = started.progress;
  SaveDataRpl0 = started.progress;
  SaveDataRpl1 = started.progress;
  RankSet.Reset();
  Replay0.Clear();
  Replay1.Clear();
  StageFilePath.clear();
  OptionData = started.options;
  PlayerKeyConfig = started.keys;
  PlayerInputs[0] = started.playerInput;
  started.input = FuzzInput();
  MenuCursor.Reset();
  DDResetFades();
  std::error_code ignored;
  for (const char* folder : kUserFolders) {
    for (const fs::directory_entry& entry : fs::directory_iterator(started.game / folder, ignored)) {
      if (entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
    }
  }
  // The listings cached by the path resolver would otherwise still name the removed files.
  platform::GameFolder().Forget();
}

void WriteUserFile(std::string_view gamePath, std::string_view bytes) {
  if (bytes.empty()) return;
  const std::string host = HostPathForWrite(gamePath);
  std::ofstream(host, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  platform::GameFolder().Forget();
}

void OnGameThread(const std::function<void()>& body) {
  static cThread game;
  const auto run = [](void* argument) -> unsigned {
    (*static_cast<const std::function<void()>*>(argument))();
    // The main thread may be waiting for the window's events: the wait ends at once.
    platform::MainQueue().Wake();
    return 0;
  };
  if (game.Start(run, const_cast<std::function<void()>*>(&body)) != 1) Fail("no game thread");
  WaitServingMessages(game);
}

void AcceptCheckedAccessCloses() { State().acceptReported.store(true); }

void AcceptProjectFileCloses() { State().acceptProject.store(true); }

bool RestartProgram() {
  UnInitGame();
  platform::GameFolder().Forget();
  const bool started = InitGame("", 1);
  SetInputSource(&State().input);
  ServeWindow();
  return started && !State().closed.load();
}

namespace {

// The processor time the calling thread (the game thread) has spent, in milliseconds: what a
// frame costs, whatever else the machine runs meanwhile.
double GameThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Holds the input's frames to the bound started_game.h states; aborts on a frame past it. A
// frame that makes its scene reads the scene's files and pictures, and one that decides the next
// scene reads the stage it goes to: neither is a frame of play, nor held or counted.
void CheckFrameTime(double ms, int scene, bool setUp) {
  if (setUp) return;
  std::vector<double>& times = State().frameTimes;
  if (times.size() >= kSlowFrameBaseline) {
    const double median = times[times.size() / 2];
    if (ms > kSlowFrameFloorMs && ms > kSlowFrameFactor * median) {
      std::fprintf(stderr,
                   "slow frame: a frame of scene %d took %.1f ms, more than %.0f times the median %.3f ms of the "
                   "%zu frames of play before it\n",
                   scene, ms, kSlowFrameFactor, median, times.size());
      std::abort();
    }
  }
  times.insert(std::upper_bound(times.begin(), times.end(), ms), ms);
}

}  // namespace

bool Frame() {
  // The program would be closing: its game loop has ended.
  if (State().closed.load()) return false;
  const int scene = SceneMgr.CurrentScene;
  const int next = SceneMgr.NextScene;
  const bool madeScene = SceneMgr.Scene(scene) == nullptr;
  const double start = GameThreadMs();
  const bool going = SceneMgr.Frame() != 0;
  const bool setUp = madeScene || SceneMgr.CurrentScene != scene || SceneMgr.NextScene != next;
  CheckFrameTime(GameThreadMs() - start, scene, setUp);
  return going && !State().closed.load();
}

void HoldFrame(std::string_view frame) {
  FuzzInput& input = Input();
  input.Release();
  if (frame.size() < kFrameBytes) return;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(frame[i]); };
  const std::uint16_t held = static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
  input.HoldBindings(held);
  if ((held & 0x1000) != 0) input.HoldKey(kRankingEntryKey);
  static constexpr std::uint32_t kAxis[4] = {32768, 0, 65535, 32768};
  platform::JoyReading pad;
  pad.x = kAxis[byte(2) & 3];
  pad.y = kAxis[byte(2) >> 2 & 3];
  pad.buttons = (byte(2) >> 4) * 0x111u;
  input.SetPad(0, pad);
}

// What a banner's counter holds two frames before its end.
constexpr int kBannerLastTwo = 78;

bool EnterPlayScene() {
  SceneMgr.NextScene = kScenePlay;
  LeaveMenuScene(kSceneTitle);
  if (!Frame() || PlaySceneGlobal == nullptr) return false;
  PlaySceneGlobal->nReady = PlaySceneGlobal->nReady2 = kBannerLastTwo;
  return true;
}

std::string_view PlayInTurn(std::string_view input, int frames, int scene) {
  for (int f = 0; f < frames && SceneMgr.CurrentScene == scene; ++f) {
    HoldFrame(input.substr(0, kFrameBytes));
    input.remove_prefix(std::min(input.size(), kFrameBytes));
    if (f % kTurnFrames < kTurnFrames / 2) Input().HoldBindings(static_cast<std::uint16_t>(1u << (f / kTurnFrames % kKeyBindingCount)));
    if (!Frame()) break;
  }
  return input;
}

bool ContinueFromFirstSlot() {
  EnterMode(0);
  if (SaveDataCur.LoadSlot(0) == 0) return false;
  SceneMgr.NextScene = kSceneWorldMap;
  LeaveMenuScene(kSceneTitle);
  return true;
}

bool EnterChallengesFromFile() {
  EnterMode(1);
  if (SaveDataCur.LoadChallenge() == 0) return false;
  SceneMgr.NextScene = kSceneStageSelect;
  LeaveMenuScene(kSceneTitle);
  return true;
}

bool DecideFirstChallenge(int frames) {
  // Button 1 among the bindings HoldBindings takes.
  constexpr std::uint16_t kDecide = 1u << 4;
  for (int f = 0; f < frames && SceneMgr.CurrentScene == kSceneStageSelect; ++f) {
    Input().Release();
    if (f % 2 == 0) Input().HoldBindings(kDecide);
    if (!Frame()) return false;
  }
  Input().Release();
  if (SceneMgr.CurrentScene != kScenePlay || !Frame() || PlaySceneGlobal == nullptr) return false;
  PlaySceneGlobal->nReady = PlaySceneGlobal->nReady2 = kBannerLastTwo;
  return true;
}

bool ChooseReplayFile(std::string_view gamePath) {
  EnterMode(kPlayReplay);
  SceneMgr.TitleChoice = kTitleReplay;
  cRequestServices& services = RequestServices();
  if (!services.ReadReplayFile(std::string(gamePath))) return false;
  services.SetStageFilePath(std::string(gamePath));
  return true;
}

}  // namespace fuzzgame

namespace {

// libFuzzer's flags that name files or folders.
constexpr std::string_view kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                           "-features_dir=", "-merge_control_file=", "-data_flow_trace="};

std::string FromFolder(const std::string& folder, std::string_view path) {
  return !path.empty() && path[0] == '/' ? std::string(path) : folder + "/" + std::string(path);
}

// The program runs in the game folder, while libFuzzer reads its corpora and writes what it
// finds by the paths it was given, after this has moved: they are made absolute here, from the
// folder the target was started in, which also takes the findings when no prefix is given.
void AnchorPaths(int* argc, char*** argv) {
  static std::vector<std::string> anchored;
  static std::vector<char*> pointers;
  const std::string folder = fs::current_path().string();
  bool prefixed = false;
  for (int i = 0; i < *argc; ++i) {
    const std::string_view arg = (*argv)[i];
    if (i == 0) {
      anchored.emplace_back(arg);
    } else if (arg.empty() || arg[0] != '-') {
      anchored.push_back(FromFolder(folder, arg));
    } else {
      std::string text(arg);
      for (const std::string_view flag : kPathFlags) {
        if (arg.substr(0, flag.size()) == flag) text = std::string(flag) + FromFolder(folder, arg.substr(flag.size()));
      }
      prefixed = prefixed || arg.substr(0, kPathFlags[0].size()) == kPathFlags[0];
      anchored.push_back(text);
    }
  }
  if (!prefixed) anchored.push_back(std::string(kPathFlags[0]) + folder + "/");
  for (std::string& text : anchored) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(anchored.size());
  *argv = pointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  AnchorPaths(argc, argv);
  fuzzgame::StartSampleGame();
  return 0;
}
