#include "program_in_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/init_game.h"
#include "app/registration.h"
#include "core/close_request.h"
#include "core/log_files.h"
#include "core/report_log.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "core/scene_manager.h"
#include "core/subsystem_links.h"
#include "core/system_ini.h"
#include "platform/files/path_resolver.h"
#include "platform/message_queue.h"
#include "support/temp_folder.h"
#include "world/scene_play.h"

namespace e2e {

bool WithProgramStarted(const std::filesystem::path& game, const std::function<void()>& body,
                        const std::string& commandLine, int* closeRequests) {
  // A runtime folder of its own: the window registry must not meet the test's other programs.
  testsupport::TempFolder runtime;
  testsupport::TempFolder logs;
  std::optional<std::string> savedRuntime;
  if (const char* value = std::getenv("XDG_RUNTIME_DIR")) savedRuntime = value;
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  bool started = false;
  {
    const testsupport::ScopedCurrentFolder here(game);
    platform::GameFolder().Forget();
    LogInit((logs.path() / "Report_Game.txt").string());
    platform::MessageQueue& queue = platform::MainQueue();
    queue.Reopen();
    queue.BindToCurrentThread();
    queue.SetHandler(MainWndProc);
    int closes = 0;
    SetCloseRequestSink([&closes] {
      ++closes;
      PostMainWindowClose();
    });
    RegisterProgramParts();
    if (MainWindow.Create()) {
      started = InitGame(commandLine, 1);
      if (started) body();
      UnInitGame();
      MainWindow.Destroy();
    }
    SetCloseRequestSink(nullptr);
    if (closeRequests != nullptr) {
      *closeRequests = closes;
    } else {
      EXPECT_EQ(closes, 0) << "the program asked to close:\n" << logs.Read("Report_Game.txt");
    }
    // A stage played at once is the command line's, not the next start's.
    SystemIni.FreeStage.clear();
    DirectPlayFlag.store(0);
    // The song playing ends with the program.
    SceneMgr.CurBgm = 0;
    // The scene the run ended in and the mode it played are the run's too: a process starts at
    // the title. Left set, a start after a stage played at once would go back into that stage.
    SceneMgr.CurrentScene = SceneMgr.NextScene = SceneMgr.PreviousScene = 0;
    SceneMgr.TitleChoice = SceneMgr.PlayMode = SceneMgr.RankingEnabled = 0;
    SceneMgr.StageSelRow = SceneMgr.StageSelTop = 0;
    queue.SetHandler(nullptr);
    queue.Reopen();
    LogInit("/dev/null");
    platform::GameFolder().Forget();
  }
  if (savedRuntime) {
    setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
  return started;
}

bool RunUntilPlaying(cScenePlay& scene) {
  for (int frame = 0; frame < 1000 && scene.m_nState != kPlayRunning; ++frame) {
    InputLink().UpdateInput();
    scene.Run();
  }
  return scene.m_nState == kPlayRunning;
}

}  // namespace e2e
