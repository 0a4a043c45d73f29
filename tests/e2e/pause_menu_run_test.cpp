// The pause menu as the program draws it after its real start-up: without its retry row the
// box is as wide as its two rows, from the left edge centred over all three of its texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_manager.h"
#include "core/subsystem_links.h"
#include "data/play_stage_file.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "gfx/dd_state.h"
#include "gfx/gfx_test_support.h"
#include "platform/input/key_flags.h"
#include "platform/input/virtual_keys.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "world/scene_play.h"

namespace {

using e2e::ProgramRunTest;

constexpr int kBoxTop = 272;

// Pixels of a band that differ between two frames.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int left, int right) {
  int count = 0;
  for (int y = kBoxTop + 2; y < kBoxTop + 30; ++y)
    for (int x = left; x < right; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
      count += a[at] != b[at];
    }
  return count;
}

TEST_F(ProgramRunTest, ThePauseMenuWithoutItsRetryRowIsAsWideAsItsTwoRows) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nExit\n");
  const bool started = e2e::WithProgramStarted(game_.path(), [&] {
    // A retry text of ten characters centres the box over eleven cells (176 dots, left edge
    // 232); the two rows shown need seven (112 dots, right edge 344).
    std::string retry;
    for (int i = 0; i < 10; ++i) retry += "\x82\xa0";  // a full-width character in the game's code page
    SystemData.Texts[21] = retry;
    ASSERT_EQ(PlayStageFile("data\\stg4\\Meadow.stg4", 1), 1);
    SceneMgr.PlayMode = 1;  // challenge play: retry only with the project's switch
    SceneMgr.TitleChoice = kTitleChallenge;
    SystemData.bChallengePauseRetry = 0;
    cScenePlay scene(StageCur);
    ASSERT_TRUE(e2e::RunUntilPlaying(scene));
    platform::SetKeyDown(platform::vk::kSpace, true);
    InputLink().UpdateInput();
    scene.Run();
    platform::ReleaseAllKeys();
    ASSERT_EQ(scene.m_nState, kPlayPause);
    for (int frame = 0; frame < 3; ++frame) {
      InputLink().UpdateInput();
      scene.Run();
    }
    ASSERT_EQ(scene.m_nState, kPlayPause);
    const std::vector<std::uint32_t> menu = gfxtest::ReadPixels(&SDBackBuffer);
    scene.Draw(0, 1, 0, 1);  // the same frozen field without the box
    const std::vector<std::uint32_t> field = gfxtest::ReadPixels(&SDBackBuffer);
    EXPECT_GT(Differing(menu, field, 236, 340), 500) << "the box and its rows";
    EXPECT_GT(Differing(menu, field, 340, 344), 20) << "the box's right edge";
    EXPECT_EQ(Differing(menu, field, 346, 420), 0) << "nothing right of the two rows' width";
    EXPECT_EQ(Differing(menu, field, 200, 231), 0) << "nothing left of the centred edge";
    StageFilePath.clear();
  });
  EXPECT_TRUE(started);
}

}  // namespace
