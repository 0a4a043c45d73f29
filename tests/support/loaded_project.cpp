/*
 * Loads a game folder's project for a test. The constructor forgets the cached game folder, logs
 * into a temporary folder, runs the start-up's project steps and records their success in ok_. It
 * then joins the flow engine to the play scene. The destructor undoes these steps in reverse
 * order.
 */
#include "support/loaded_project.h"

#include "app/flow_engine_link.h"
#include "app/startup_steps.h"
#include "core/report_log.h"
#include "flow/flow_world_seam.h"
#include "platform/files/path_resolver.h"
#include "world/flow_link.h"
#include "world/scene_play.h"

namespace fs = std::filesystem;

namespace testsupport {

LoadedProject::LoadedProject(const fs::path& game) : here_(game) {
  platform::GameFolder().Forget();
  LogInit((log_.path() / "Report_Game.txt").string());
  StartupContext context;
  // Failure is only recorded, so the flow link is still installed and the destructor's undo stays
  // matched.
  ok_ = RunProjectSteps(context);
  SetFlowLink(&FlowEngineLink());
  SetFlowWorld(&PlaySceneFlowWorld());
}

LoadedProject::~LoadedProject() {
  SetFlowWorld(nullptr);
  SetFlowLink(nullptr);
  LogInit("/dev/null");
  platform::GameFolder().Forget();
}

}  // namespace testsupport
