/*
 * Drives SceneMgr.Frame one step at a time against fakes: a clock whose Sleep advances time, a
 * drawing link that records presents and FPS text, and recording scenes that append to g_events.
 * SetUp wires clock, drawing link, game request handler, close request sink, logs and the main
 * message queue, then registers the recording factories and resets scene ids and the FPS readout;
 * TearDown deletes the scenes and unhooks everything. Each test reads the events of a frame to
 * check the order of creation, Init, state runs, deletion and presenting, plus frame pacing and
 * the FPS readout.
 */
#include "core/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/close_request.h"
#include "core/format.h"
#include "core/fps_readout.h"
#include "core/game_requests.h"
#include "core/main_window.h"
#include "core/report_log.h"
#include "core/system_ini.h"
#include "core/timing.h"
#include "platform/diagnostics.h"
#include "platform/message_queue.h"
#include "scene_test_support.h"
#include "support/temp_folder.h"

namespace {

using scenetest::g_events;
using scenetest::RecordingScene;
using Events = std::vector<std::string>;

class SceneManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetTiming();
    platform::SetClockSource(&clock_);
    scenetest::g_clock = &clock_;
    SetDrawingLink(&drawing_);
    // Only the device recovery request is recorded, so a lost device shows up as an event after
    // "present".
    SetGameRequestHandler([](const platform::Message& message) -> std::intptr_t {
      if (message.message == kRequestRecoverDevice) g_events.push_back("recover device");
      return 0;
    });
    // Close requests are only counted; nothing actually closes during a test.
    SetCloseRequestSink([this] { ++closeRequests_; });
    platform::SetDiagnosticSink([](std::string_view) {});
    ASSERT_TRUE(LogInit((folder_.path() / "Report_Game.txt").string()));
    ErrLogInit(true, (folder_.path() / "EC_Game.txt").string());
    // Reopened and bound to the test thread with MainWndProc as handler, so the queue a frame uses
    // belongs to this thread.
    platform::MainQueue().Reopen();
    platform::MainQueue().BindToCurrentThread();
    platform::MainQueue().SetHandler(MainWndProc);
    scenetest::RegisterRecordingScenes();
    SystemIni.ShowFps = 0;
    FpsReadout.Reset();
    // Both ids at 0 make the first Frame create scene 0; FrameRate 60 is what the 16 ms gate test
    // relies on.
    SceneMgr.CurrentScene = 0;
    SceneMgr.NextScene = 0;
    SceneMgr.FrameRate = 60;
    g_events.clear();
  }
  void TearDown() override {
    SceneMgr.DeleteScenes();
    scenetest::ClearSceneFactories();
    SetDrawingLink(nullptr);
    SetGameRequestHandler(nullptr);
    SetCloseRequestSink(nullptr);
    platform::SetDiagnosticSink(nullptr);
    platform::MainQueue().SetHandler(nullptr);
    ErrLogInit(false, "EC_Game.txt");
    LogInit("/dev/null");
    scenetest::g_clock = nullptr;
    platform::SetClockSource(nullptr);
    ResetTiming();
    SystemIni.ShowFps = 0;
  }

  // A switch never leaves more than one scene; the order of deletion shows with all six.
  void FillEverySlot() {
    SceneMgr.m_pTitle = new RecordingScene(0);
    SceneMgr.m_pWorldMap = new RecordingScene(1);
    SceneMgr.m_pWorldMenu = new RecordingScene(2);
    SceneMgr.m_pStageSelect = new RecordingScene(3);
    SceneMgr.m_pPlay = new RecordingScene(4);
    SceneMgr.m_pOption = new RecordingScene(5);
    // Mirrors what the play factory does, so the deletion tests can check that PlaySceneGlobal is
    // cleared.
    PlaySceneGlobal = reinterpret_cast<cScenePlay*>(SceneMgr.m_pPlay);
    g_events.clear();
  }
  RecordingScene* Live(int id) { return static_cast<RecordingScene*>(SceneMgr.Scene(id)); }
  // The events of one frame step.
  Events Frame(int expected = 1) {
    g_events.clear();
    // Frame returns 1 when the program goes on and 0 when it must end, as the surface-restore test
    // expects.
    EXPECT_EQ(SceneMgr.Frame(), expected);
    return g_events;
  }
  std::string ErrorLog() const { return testsupport::ReadFileBytes(folder_.path() / "EC_Game.txt"); }

  testsupport::TempFolder folder_;
  scenetest::FakeClock clock_;
  scenetest::FakeDrawing drawing_;
  int closeRequests_ = 0;
};

TEST_F(SceneManagerTest, ASceneLeavesByItsExitAndTheSwitchHappensAtTheNextFrame) {
  // The first frame creates, initialises and runs scene 0 before presenting.
  EXPECT_EQ(Frame(), (Events{"create 0", "init 0", "run 0", "present"}));
  EXPECT_EQ(Frame(), (Events{"run 0", "present"}));

  Live(0)->leaveFor = 3;
  EXPECT_EQ(Frame(), (Events{"run 0", "present"}));  // the old scene finishes its frame
  // Exit changes the ids at once; the object of scene 0 is deleted only at the next frame, just
  // before scene 3 is created.
  EXPECT_EQ(SceneMgr.CurrentScene, 3);
  EXPECT_EQ(SceneMgr.PreviousScene, 0);
  EXPECT_EQ(Frame(), (Events{"delete 0", "create 3", "init 3", "run 3", "present"}));
  EXPECT_EQ(SceneMgr.Scene(0), nullptr);
}

TEST_F(SceneManagerTest, LeavingForTheSameIdKeepsTheObjectAndRunsItsInitAgain) {
  SceneMgr.CurrentScene = kScenePlay;
  Frame();
  RecordingScene* play = Live(kScenePlay);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(PlaySceneGlobal, reinterpret_cast<cScenePlay*>(play));

  play->leaveFor = kScenePlay;
  Frame();
  // Leaving for its own id skips delete and create: the next frame runs Init again on the same
  // object.
  EXPECT_EQ(Frame(), (Events{"init 4", "run 4", "present"}));
  EXPECT_EQ(Live(kScenePlay), play);
}

TEST_F(SceneManagerTest, IdSixDeletesEverySceneInTheSwitchOrderAndOnlyPresents) {
  FillEverySlot();
  SceneMgr.CurrentScene = 6;
  // Id 6 names no scene: the frame deletes the slots in the order 0, 2, 1, 3, 4, 5, runs nothing
  // and only presents.
  EXPECT_EQ(Frame(), (Events{"delete 0", "delete 2", "delete 1", "delete 3", "delete 4", "delete 5", "present"}));
  EXPECT_EQ(PlaySceneGlobal, nullptr);
  EXPECT_EQ(Frame(), (Events{"present"}));
}

TEST_F(SceneManagerTest, ShutDownDeletesInItsOwnOrderAndForgetsThePlayScene) {
  FillEverySlot();
  SceneMgr.DeleteScenes();
  // DeleteScenes has its own order, deleting slot 5 before slot 4.
  EXPECT_EQ(g_events, (Events{"delete 0", "delete 1", "delete 2", "delete 3", "delete 5", "delete 4"}));
  EXPECT_EQ(PlaySceneGlobal, nullptr);
  for (int id = 0; id < kSceneCount; ++id) EXPECT_EQ(SceneMgr.Scene(id), nullptr);
}

TEST_F(SceneManagerTest, LeavingThePlaySceneClearsThePlaySceneGlobal) {
  SceneMgr.CurrentScene = kScenePlay;
  Frame();
  ASSERT_NE(PlaySceneGlobal, nullptr);
  Live(kScenePlay)->leaveFor = kSceneTitle;
  Frame();
  // The first frame ends with the exit; the second deletes the play scene and creates the title.
  Frame();
  EXPECT_EQ(PlaySceneGlobal, nullptr);
  EXPECT_NE(Live(kSceneTitle), nullptr);
}

TEST_F(SceneManagerTest, ASceneWhoseInitThrowsIsLoggedClosesTheProgramAndTheFrameGoesOn) {
  scenetest::ClearSceneFactories();
  SetSceneFactory(0, [] {
    auto* scene = new RecordingScene(0);
    scene->throwOnInit = "stage set-up failed";
    return CreatedScene{scene, nullptr};
  });
  // This factory pushes no "create" event; Init throws, the text goes to the error log and a close
  // request, and the frame still presents.
  EXPECT_EQ(Frame(), (Events{"init 0", "present"}));
  EXPECT_EQ(closeRequests_, 1);
  EXPECT_EQ(ErrorLog(), "stage set-up failed\n");
  // No "run" event appeared and the state index stays 0.
  EXPECT_EQ(Live(0)->m_nState, 0);
}

// A set-up that asked for the close (by a thrown text or a close request of its own) leaves
// its states unrun, frame after frame, until the close comes: they would draw from surfaces
// and play on a stage that were never loaded. The frame itself goes on and presents.
TEST_F(SceneManagerTest, ASceneWhoseSetUpAskedForTheCloseRunsNoStateUntilTheClose) {
  const SceneFactory closing = [] {
    auto* scene = new RecordingScene(kScenePlay);
    scene->closeOnInit = true;
    return CreatedScene{scene, reinterpret_cast<cScenePlay*>(scene)};
  };
  const SceneFactory throwing = [] {
    auto* scene = new RecordingScene(kScenePlay);
    scene->throwOnInit = "set-up failed";
    return CreatedScene{scene, reinterpret_cast<cScenePlay*>(scene)};
  };
  // Each factory hands its object back as the play scene and is registered alone for its pass.
  for (const SceneFactory factory : {closing, throwing}) {
    SCOPED_TRACE(factory == closing ? "close request" : "thrown text");
    scenetest::ClearSceneFactories();
    SetSceneFactory(kScenePlay, factory);
    SceneMgr.CurrentScene = kScenePlay;
    EXPECT_EQ(Frame(), (Events{"init 4", "present"}));
    // Three more frames only present, since the close request is counted and never carried out.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), (Events{"present"}));
    EXPECT_TRUE(Live(kScenePlay)->AwaitsClose());
    // Deleting the scene makes the next pass create a new object from its own factory.
    SceneMgr.DeleteScenes();
  }
  // One close request per pass: posted by Init itself in the first, by the manager after the
  // thrown text in the second.
  EXPECT_EQ(closeRequests_, 2);

  // A set-up that went well runs its state in the same frame.
  scenetest::RegisterRecordingScenes();
  SceneMgr.CurrentScene = kSceneTitle;
  EXPECT_EQ(Frame(), (Events{"create 0", "init 0", "run 0", "present"}));
  EXPECT_FALSE(Live(kSceneTitle)->AwaitsClose());
}

TEST_F(SceneManagerTest, AThrowingSceneStartAndAFailedAllocationLeaveTheFrameWithoutAScene) {
  scenetest::ClearSceneFactories();
  // A thrown C string is logged as the error text; std::bad_alloc ends in the out-of-memory exit.
  SetSceneFactory(1, []() -> CreatedScene { throw "no scene"; });
  SetSceneFactory(2, []() -> CreatedScene { throw std::bad_alloc(); });
  SceneMgr.CurrentScene = 1;
  EXPECT_EQ(Frame(), (Events{"present"}));
  EXPECT_EQ(ErrorLog(), "no scene\n");
  SceneMgr.CurrentScene = 2;
  EXPECT_EQ(Frame(), (Events{"present"}));
  EXPECT_EQ(closeRequests_, 2);  // one each: the text, and the out-of-memory exit
  EXPECT_EQ(SceneMgr.Scene(2), nullptr);
}

TEST_F(SceneManagerTest, UnrepairableSurfacesEndTheProgramBeforeAnySceneRuns) {
  drawing_.restoreResult = false;
  // Frame returns 0 and no event happens: no scene is created and nothing is presented.
  EXPECT_EQ(Frame(0), Events{});
}

TEST_F(SceneManagerTest, ALostDeviceIsHandedToTheMainWindowAndTheFrameGoesOn) {
  drawing_.presentResult = false;
  // A failed Present sends kRequestRecoverDevice to the game request handler, and Frame still
  // returns 1.
  EXPECT_EQ(Frame(), (Events{"create 0", "init 0", "run 0", "present", "recover device"}));
}

TEST_F(SceneManagerTest, TheFrameGateHoldsFramesAtSixteenMillisecondsAt60) {
  Frame();
  const std::uint32_t first = clock_.now;
  for (int i = 0; i < 10; ++i) Frame();
  // With no scene work, the gate sleeps the fake clock to 16 ms per frame: 10 x 16 = 160.
  EXPECT_EQ(clock_.now - first, 160u);
}

TEST_F(SceneManagerTest, TheReadoutAveragesSixteenFrameTimesAndIsDrawnWhereShowFpsSays) {
  Frame();  // the scene exists
  SystemIni.ShowFps = 1;
  // Frame times 0, 1, ..., 15: the average appears only when the ring has turned once.
  for (std::uint32_t ms = 0; ms < 16; ++ms) {
    Live(0)->workMs = ms;
    Frame();
    EXPECT_EQ(FpsReadout.FrameMs, static_cast<int>(ms));
    // Before the sixteenth sample the average is 0; after it, the sum 0 + 1 + ... + 15 = 120 over
    // 16 gives 7 by integer division.
    EXPECT_EQ(FpsReadout.Average, ms < 15 ? 0 : (0 + 15) * 16 / 2 / 16);
  }
  // The index wraps back to 0 after the sixteenth sample.
  EXPECT_EQ(FpsReadout.Index, 0);
  ASSERT_EQ(drawing_.fpsTexts.size(), 16u);
  // Gate and work together make 16 ms frames, 62 in a second; the first second is not over.
  EXPECT_EQ(drawing_.fpsTexts.front(), "FPS 0( 0)");
  EXPECT_EQ(drawing_.fpsTexts.back(), "FPS 0( 7)");
  EXPECT_TRUE(drawing_.fpsLayouts.back().boxed);
  EXPECT_EQ(drawing_.fpsLayouts.back().font, 1);
  // ShowFps 1 draws the readout boxed in font 1 at (495, 463); ShowFps 2 below draws it unboxed in
  // font 0 at (549, 469).
  EXPECT_EQ(drawing_.fpsLayouts.back().x, 495);
  EXPECT_EQ(drawing_.fpsLayouts.back().y, 463);

  SystemIni.ShowFps = 2;
  Live(0)->workMs = 0;
  // Together with the earlier frames, 60 more 16 ms frames carry the clock past one second, so Fps
  // gets a value.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(drawing_.fpsLayouts.back().boxed);
  EXPECT_EQ(drawing_.fpsLayouts.back().font, 0);
  EXPECT_EQ(drawing_.fpsLayouts.back().x, 549);
  EXPECT_EQ(drawing_.fpsLayouts.back().y, 469);
  // 16 ms frames: 62 or 63 of them fall into the first second, as the frame work shifts it.
  EXPECT_GE(FpsReadout.Fps, 62);
  EXPECT_LE(FpsReadout.Fps, 63);
  EXPECT_EQ(drawing_.fpsTexts.back(), Format("FPS%2d(%2d)", FpsReadout.Fps, FpsReadout.Average));
}

TEST_F(SceneManagerTest, WithTheReadoutOffTheRingIsUntouchedAndSwitchingItOnStartsFromZero) {
  Frame();
  Live(0)->workMs = 9;
  for (int i = 0; i < 40; ++i) Frame();
  // With ShowFps 0 the ring is neither fed nor averaged, yet FrameMs still measures the 9 ms of
  // work each frame.
  EXPECT_EQ(FpsReadout.Index, 0);
  EXPECT_EQ(FpsReadout.Average, 0);
  EXPECT_EQ(FpsReadout.Ring[0], 0);
  EXPECT_EQ(FpsReadout.FrameMs, 9);
  EXPECT_TRUE(drawing_.fpsTexts.empty());

  SystemIni.ShowFps = 1;
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_EQ(FpsReadout.Average, 0);
  Frame();
  // Switched on, the ring fills from empty: fifteen 9 ms samples leave the average at 0, and the
  // sixteenth gives 16 x 9 / 16 = 9.
  EXPECT_EQ(FpsReadout.Average, 9);
}

}  // namespace
