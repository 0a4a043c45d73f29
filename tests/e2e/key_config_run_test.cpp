// The player's key configuration file as the program reads it at start-up, with its own
// registration: the hero of the sample game's first stage jumps on the key the file names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/scene_manager.h"
#include "core/subsystem_links.h"
#include "data/play_stage_file.h"
#include "data/stage_data.h"
#include "input/key_config.h"
#include "platform/input/key_flags.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "world/scene_play.h"

namespace {

using e2e::ProgramRunTest;

// The 108 bytes of a configuration in use: the arrows and Z X C V A S D F, but button 1 (jump)
// on J.
std::string JumpOnJ() {
  KeyConfig config;
  DefaultKeyConfig(&config);
  config.bindings[4].code = 'J';
  config.inUse = 1;
  return std::string(reinterpret_cast<const char*>(&config), sizeof config);
}

// How far the hero rises over the frames the key is held, once the stage is in play and the
// hero stands (standing, it bobs by a fraction of a dot), with the program started in the game
// folder as a player starts it.
double RiseOnKey(const std::filesystem::path& game, int key) {
  double rise = -1;
  const bool started = e2e::WithProgramStarted(game, [&] {
    ASSERT_EQ(PlayStageFile("data\\stg4\\Meadow.stg4", 1), 1);
    SceneMgr.PlayMode = 2;
    SceneMgr.TitleChoice = kTitleFree;
    cScenePlay scene(StageCur);
    ASSERT_TRUE(e2e::RunUntilPlaying(scene));
    for (int frame = 0; frame < 60; ++frame) {  // the hero settles on the ground
      InputLink().UpdateInput();
      scene.Run();
    }
    const double ground = scene.Hero().y;
    double top = ground;
    platform::SetKeyDown(key, true);
    for (int frame = 0; frame < 20; ++frame) {
      InputLink().UpdateInput();
      scene.Run();
      top = std::min(top, scene.Hero().y);
    }
    platform::ReleaseAllKeys();
    rise = ground - top;
    StageFilePath.clear();
  });
  EXPECT_TRUE(started);
  PlayerKeyConfig = KeyConfig{};
  return rise;
}

TEST_F(ProgramRunTest, AKeyConfigurationFileChoosesTheKeyTheHeroJumpsWith) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  EXPECT_GT(RiseOnKey(game_.path(), 'Z'), 16.0) << "without the file Z jumps";
  EXPECT_LT(RiseOnKey(game_.path(), 'J'), 2.0);

  game_.Write("user_data/KeyConfig.dat", JumpOnJ());
  EXPECT_GT(RiseOnKey(game_.path(), 'J'), 16.0) << "the file's jump key";
  EXPECT_LT(RiseOnKey(game_.path(), 'Z'), 2.0) << "Z no longer jumps";

  // A longer file is read for its first configuration.
  game_.Write("user_data/KeyConfig.dat", JumpOnJ() + "\r\n");
  EXPECT_GT(RiseOnKey(game_.path(), 'J'), 16.0) << "a longer file's jump key";

  // A file cut short after the in-use flag's first byte holds every binding: they play.
  for (std::size_t length : {105u, 107u}) {
    game_.Write("user_data/KeyConfig.dat", JumpOnJ().substr(0, length));
    EXPECT_GT(RiseOnKey(game_.path(), 'J'), 16.0) << length << " bytes";
  }

  // One cut before that byte is left as it is and the built-in keys play.
  const std::string broken = JumpOnJ().substr(0, 100);
  game_.Write("user_data/KeyConfig.dat", broken);
  EXPECT_GT(RiseOnKey(game_.path(), 'Z'), 16.0);
  EXPECT_EQ(testsupport::ReadFileBytes(game_.path() / "user_data" / "KeyConfig.dat"), broken);
}

}  // namespace
