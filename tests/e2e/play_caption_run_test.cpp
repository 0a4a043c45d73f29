// The caption under the play field, as the program draws it after its real start-up: a test
// play the authoring tool started shows its own text, a stage played at once shows the direct
// play's (also when the tool started it), and an ordinary run shows none.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/scene_manager.h"
#include "data/play_stage_file.h"
#include "data/stage_data.h"
#include "data/system_data.h"
#include "gfx/dd_state.h"
#include "gfx/gfx_test_support.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "world/scene_play.h"

namespace {

using e2e::ProgramRunTest;

constexpr int kEditorCaption = 25;
constexpr int kDirectPlayCaption = 26;

// Pixels of the caption's band that differ between two frames.
int DifferingInCaptionBand(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int count = 0;
  for (std::size_t at = 456 * 640; at < 474 * 640; ++at) count += a[at] != b[at];
  return count;
}

TEST_F(ProgramRunTest, TheCaptionUnderTheFieldSaysWhoStartedThePlay) {
  game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
  const bool started = e2e::WithProgramStarted(game_.path(), [&] {
    SystemData.Texts[kEditorCaption] = "TEST PLAY FROM THE TOOL";
    SystemData.Texts[kDirectPlayCaption] = "ONE STAGE";
    ASSERT_EQ(PlayStageFile("data\\stg4\\Meadow.stg4", 1), 1);
    SceneMgr.PlayMode = 2;
    SceneMgr.TitleChoice = kTitleFree;
    cScenePlay scene(StageCur);
    ASSERT_TRUE(e2e::RunUntilPlaying(scene));
    // A field that stands still between the frames compared.
    for (cEdBackground& background : scene.Stage.Backgrounds) background.bVisible = 0;
    scene.m_nState = kPlayGameOver;
    struct Case {
      const char* name;
      int fromEditor;
      int directPlay;
      int caption;  // -1 none
    };
    const Case cases[] = {
        {"an ordinary run", 0, 0, -1},
        {"the tool's test play", 1, 0, kEditorCaption},
        {"a stage played at once", 0, 1, kDirectPlayCaption},
        {"a stage the tool has played at once", 1, 1, kDirectPlayCaption},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      FromEditor.store(c.fromEditor);
      DirectPlayFlag.store(c.directPlay);
      scene.Draw(0, 1, 0, 0);
      if (c.caption >= 0) scene.DrawCaption(SystemData.Texts[c.caption]);
      const std::vector<std::uint32_t> expected = gfxtest::ReadPixels(&SDBackBuffer);
      scene.Draw(0, 1, 0, 0);
      const std::vector<std::uint32_t> plain = gfxtest::ReadPixels(&SDBackBuffer);
      scene.Draw(0, 1, 0, 1);
      const std::vector<std::uint32_t> shown = gfxtest::ReadPixels(&SDBackBuffer);
      EXPECT_EQ(DifferingInCaptionBand(shown, expected), 0);
      if (c.caption >= 0) {
        EXPECT_GT(DifferingInCaptionBand(shown, plain), 50) << "a caption to see";
      }
    }
    FromEditor.store(0);
    DirectPlayFlag.store(0);
    StageFilePath.clear();
  });
  EXPECT_TRUE(started);
}

}  // namespace
