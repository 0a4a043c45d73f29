/*
 * Implements the test doubles. RecordingScene appends "init", "run" and "delete" events with its
 * id to g_events; its one state can advance g_clock by workMs and leave for another scene through
 * Exit, which sets the manager's ids as an exit state does. The factories built by Make add a
 * "create" event and return the object, also as the play scene when the id is kScenePlay.
 * FakeDrawing records FPS texts with their layouts and logs "present".
 */
#include "scene_test_support.h"

#include <new>

#include "core/close_request.h"

namespace scenetest {

std::vector<std::string> g_events;
FakeClock* g_clock = nullptr;

RecordingScene::RecordingScene(int sceneId) : id(sceneId) { AddState(&RecordingScene::Step); }

RecordingScene::~RecordingScene() { g_events.push_back("delete " + std::to_string(id)); }

void RecordingScene::Init() {
  g_events.push_back("init " + std::to_string(id));
  if (closeOnInit) PostCloseRequest();
  if (throwOnInit != nullptr) throw throwOnInit;
}

void RecordingScene::Exit() {
  SceneMgr.CurrentScene = SceneMgr.NextScene;
  SceneMgr.PreviousScene = id;
  m_nState = -1;
}

void RecordingScene::Step() {
  g_events.push_back("run " + std::to_string(id));
  if (g_clock != nullptr) g_clock->now += workMs;
  if (leaveFor >= 0) {
    SceneMgr.NextScene = leaveFor;
    // Reset before Exit, so the scene leaves only once.
    leaveFor = -1;
    Exit();
  }
}

namespace {

template <int Id>
CreatedScene Make() {
  auto* scene = new RecordingScene(Id);
  g_events.push_back("create " + std::to_string(Id));
  // Only the address matters to the manager; the play scene class itself lives elsewhere.
  return CreatedScene{scene, Id == kScenePlay ? reinterpret_cast<cScenePlay*>(scene) : nullptr};
}

}  // namespace

void RegisterRecordingScenes() {
  SetSceneFactory(0, Make<0>);
  SetSceneFactory(1, Make<1>);
  SetSceneFactory(2, Make<2>);
  SetSceneFactory(3, Make<3>);
  SetSceneFactory(4, Make<4>);
  SetSceneFactory(5, Make<5>);
}

void ClearSceneFactories() {
  for (int id = 0; id < kSceneCount; ++id) SetSceneFactory(id, nullptr);
}

void FakeDrawing::DrawFpsText(const std::string& text, const FpsTextLayout& layout) {
  fpsTexts.push_back(text);
  fpsLayouts.push_back(layout);
}

bool FakeDrawing::Present() {
  g_events.push_back("present");
  ++presents;
  return presentResult;
}

}  // namespace scenetest
