/*
 * Owns at most one instance per scene id, in fixed slots, and runs one frame at a time. A frame
 * waits for its time, restores surfaces, reads input and makes sure only the current scene exists.
 * It then runs that scene, updates the fps readout and presents. Scenes come from factories
 * registered per id in atomics. ChangeScene deletes every other scene in switch order, then
 * creates the current one only if its slot is empty. PlaySceneGlobal mirrors the play slot and is
 * cleared whenever that scene is deleted.
 */
#include "core/scene_manager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>

#include "core/fps_readout.h"
#include "core/game_requests.h"
#include "core/message_boxes.h"
#include "core/subsystem_links.h"
#include "core/system_ini.h"
#include "core/timing.h"
#include "platform/worker_thread.h"

cSceneManager SceneMgr;
cScenePlay* PlaySceneGlobal = nullptr;

namespace {

// Atomic, so a factory stored on one thread can be loaded on another without a data race.
std::array<std::atomic<SceneFactory>, kSceneCount> g_factories{};

// The orders in which scenes go: a scene switch and the shut-down each keep their own.
constexpr std::array<int, kSceneCount> kSwitchDeletionOrder = {kSceneTitle,       kSceneWorldMenu, kSceneWorldMap,
                                                               kSceneStageSelect, kScenePlay,      kSceneOption};
constexpr std::array<int, kSceneCount> kShutDownDeletionOrder = {kSceneTitle,       kSceneWorldMap, kSceneWorldMenu,
                                                                 kSceneStageSelect, kSceneOption,   kScenePlay};

// Valid ids run from 0 to kSceneCount - 1.
bool IsSceneId(int id) { return id >= 0 && id < kSceneCount; }

}  // namespace

void SetSceneFactory(int id, SceneFactory factory) {
  if (IsSceneId(id)) g_factories[static_cast<std::size_t>(id)].store(factory);
}

bool HasSceneFactory(int id) { return IsSceneId(id) && g_factories[static_cast<std::size_t>(id)].load() != nullptr; }

cSceneManager::~cSceneManager() { DeleteScenes(); }

cScene*& cSceneManager::Slot(int id) {
  switch (id) {
    case kSceneTitle: return m_pTitle;
    case kSceneWorldMap: return m_pWorldMap;
    case kSceneWorldMenu: return m_pWorldMenu;
    case kSceneStageSelect: return m_pStageSelect;
    case kScenePlay: return m_pPlay;
    // The default serves kSceneOption and any unmatched id; Scene and ChangeScene check the id
    // before reaching here.
    default: return m_pOption;
  }
}

cScene* cSceneManager::Scene(int id) const {
  // The const lookup reuses Slot through const_cast; an out-of-range id yields nullptr.
  return IsSceneId(id) ? const_cast<cSceneManager*>(this)->Slot(id) : nullptr;
}

void cSceneManager::DeleteScene(int id) {
  cScene*& scene = Slot(id);
  if (scene == nullptr) return;
  // Nothing may reach the play scene through the global once it is gone.
  if (id == kScenePlay) PlaySceneGlobal = nullptr;
  delete scene;
  scene = nullptr;
}

void cSceneManager::CreateScene(int id) {
  const SceneFactory factory = g_factories[static_cast<std::size_t>(id)].load();
  if (factory == nullptr) return;
  CreatedScene created;
  try {
    created = factory();
  } catch (const std::bad_alloc&) {
    // On allocation failure the program exits through OutOfMemoryExit and the slot stays empty.
    OutOfMemoryExit();
    return;
  }
  Slot(id) = created.scene;
  // The typed play pointer is published only when the play scene was actually made.
  if (id == kScenePlay && created.scene != nullptr) PlaySceneGlobal = created.play;
}

void cSceneManager::ChangeScene(int id) {
  // Runs every frame; DeleteScene returns at once for empty slots. An invalid id deletes every
  // scene and creates none.
  for (int other : kSwitchDeletionOrder) {
    if (other != id) DeleteScene(other);
  }
  if (IsSceneId(id) && Slot(id) == nullptr) CreateScene(id);
}

void cSceneManager::DeleteScenes() {
  for (int id : kShutDownDeletionOrder) DeleteScene(id);
}

bool cSceneManager::WaitFrame() {
  // When the drawing side paces frames itself, no waiting happens here.
  if (DrawingLink().PacesFrames()) return true;
  while (!FrameGate(FrameRate)) {
    // Sleeps at least 1 ms so the loop never spins; a false result means a stop was asked.
    if (!platform::SleepOrStop(std::max<std::uint32_t>(FrameGateWaitMs(), 1))) return false;
  }
  return true;
}

bool cSceneManager::RestoreSurfaces() { return DrawingLink().RestoreSurfaces(); }

void cSceneManager::UpdateInput() { InputLink().UpdateInput(); }

void cSceneManager::Present() {
  // A failed present is not handled here; it becomes a request to the main window.
  if (!DrawingLink().Present()) SendToMainWindow(kRequestRecoverDevice);
}

int cSceneManager::Frame() {
  // A thread asked to stop does not run a frame out of its time; it sees its quit next.
  if (!WaitFrame()) return 1;
  TimerStart();
  // Returns 0 and skips the rest of the frame when surfaces cannot be restored; otherwise the
  // result is 1, including the stop case above.
  if (!RestoreSurfaces()) return 0;
  UpdateInput();
  // A text thrown while a scene is being made goes to the error log and a close request instead of
  // leaving the frame.
  CloseOnThrownText([this] { ChangeScene(CurrentScene); });
  if (cScene* scene = Scene(CurrentScene)) scene->Run();
  FpsReadout.Fps = FpsCounter(1);
  FpsReadout.FrameMs = static_cast<int>(TimerElapsed(1));
  // The readout is recorded and drawn only when ShowFps is non-zero, and its value picks the
  // layout.
  if (SystemIni.ShowFps != 0) {
    FpsReadout.Record(FpsReadout.FrameMs);
    DrawingLink().DrawFpsText(FpsReadout.Text(), FpsLayout(SystemIni.ShowFps));
  }
  Present();
  return 1;
}
