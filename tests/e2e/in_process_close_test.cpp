// The program started in this process ends as the running one does when it asks to close: the
// request reaches its window instead of being lost, and the close leaves no display drawing the
// scenes its shut-down deletes.
#include <gtest/gtest.h>

#include "core/main_window.h"
#include "core/program_state.h"
#include "core/scene_manager.h"
#include "core/thread.h"
#include "data/play_stage_file.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "platform/worker_thread.h"
#include "world/scene_play.h"

namespace {

using e2e::ProgramRunTest;

// Free play of a stage whose file is gone by the time the stage would be loaded afresh: the
// program cannot go on and asks to close.
TEST_F(ProgramRunTest, AFreePlayStageThatCannotBeReloadedAsksTheProgramToClose) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  int closeRequests = -1;
  const bool started = e2e::WithProgramStarted(
      game_.path(),
      [&] {
        ASSERT_EQ(PlayStageFile("data\\stg4\\Meadow.stg4", 1), 1);
        SceneMgr.PlayMode = 2;
        SceneMgr.TitleChoice = kTitleFree;
        SaveDataCur.m_bMultiPart = 0;
        cScenePlay scene(StageCur);
        for (int frame = 0; frame < 1000 && scene.m_nState != kPlayRunning; ++frame) scene.Run();
        ASSERT_EQ(scene.m_nState, kPlayRunning);
        StageFilePath = "data\\stg4\\Gone.stg4";
        SceneMgr.PreviousScene = kSceneTitle;
        // The fade-out takes its frames; the stage is loaded afresh after the last.
        for (int frame = 0; frame < 1000 && SceneMgr.PreviousScene != kScenePlay; ++frame) scene.Exit();
        StageFilePath.clear();
      },
      "", &closeRequests);
  EXPECT_TRUE(started);
  EXPECT_EQ(closeRequests, 1);
}

// The game thread in the frame the close meets, the one that starts a display: it gets there
// only once the close has asked it to stop, after the close has ended the displays.
unsigned ShowsAMessageOnceStopping(void* scene) {
  platform::Message message;
  while (platform::WaitThreadMessage(message) != platform::PeekResult::Quit) {
  }
  static_cast<cScenePlay*>(scene)->RunModalDisplay();
  return 1;
}

TEST_F(ProgramRunTest, AMessageDisplayStartedInTheFrameTheCloseMeetsHasEndedBeforeTheScenesGo) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  bool outlived = false;
  const bool started = e2e::WithProgramStarted(
      game_.path(),
      [&] {
        SceneMgr.ChangeScene(SceneMgr.CurrentScene);
        cScenePlay* scene = PlaySceneGlobal;
        ASSERT_NE(scene, nullptr);
        for (int frame = 0; frame < 1000 && scene->m_nState != kPlayRunning; ++frame) scene->Run();
        ASSERT_EQ(scene->m_nState, kPlayRunning);
        // A message that waits for a key: left alone it would draw the field until told to quit.
        scene->SetModalDisplay(1, 1, 0, 0);
        ASSERT_EQ(thGame.Start(ShowsAMessageOnceStopping, scene), 1);
        ActiveFlag = 1;
        MainWindow.WindowProc(platform::Message{platform::WM_CLOSE, 0, 0});
        outlived = thPause.HasThread();
        // Ended before the shut-down follows, so that a failure here is no crash.
        thPause.Exit();
        ActiveFlag = 0;
      },
      "data\\stg4\\Meadow.stg4");
  EXPECT_TRUE(started);
  EXPECT_FALSE(outlived) << "the display was still drawing when the window had gone";
}

}  // namespace
