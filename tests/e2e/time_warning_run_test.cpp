// The time warning as a player hears it: a copy of Meadow without music, six seconds long, that
// warns from three seconds left, in a project whose pause shows the field, played at once as a
// player starts it and heard frame by frame through the program's own mix. The pause comes in
// the frame after a second has passed, when the time display's second counter stands at 0 for
// as long as the pause lasts.
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <memory>
#include <string>

#include "core/scene_manager.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/system_data.h"
#include "frame_paced_sound.h"
#include "lone_hero_stage.h"
#include "platform/input/key_flags.h"
#include "platform/input/virtual_keys.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "world/scene_play.h"

namespace {

using e2e::FramePacedSound;
using testsupport::ReadFileBytes;

constexpr const char* kStage = "data\\stg4\\Warning.stg4_000";
constexpr int kSeconds = 6;
constexpr int kWarningFrom = 3;
constexpr int kPauseFrames = 60;

class TimeWarningRunTest : public e2e::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
    bool saved = false;
    ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
      // The pause draws the field, the time with it.
      SystemData.bPauseHidesField = 0;
      if (SystemData.Save("data\\System.dat") != 1) return;
      if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
      if (!e2e::LeaveHeroAlone(cEdFlow{})) return;
      StageCur.bTimeLimit = 1;
      StageCur.nTimeLimit = kSeconds;
      StageCur.nTimeWarning = kWarningFrom;
      StageCur.nBgm = 0;
      saved = StageCur.Save(kStage) == 1;
    }));
    ASSERT_TRUE(saved);
  }
};

// What the run met: the frame at which the time left became each value, and the pause.
struct WarningRun {
  std::map<int, int> tickFrame;  // time left -> frame
  int pauseFrom = -1, pauseTo = -1;
};

TEST_F(TimeWarningRunTest, SoundsEachSecondFromTheWarningTimeInPlayAndNeverWhilePaused) {
  std::unique_ptr<FramePacedSound> sound;
  WarningRun run;
  ASSERT_TRUE(e2e::WithProgramStarted(
      game_.path(),
      [&] {
        sound = std::make_unique<FramePacedSound>(SceneMgr.FrameRate);
        int last = -1;
        int resumeAt = -1;
        for (int frame = 0; frame < 3000; ++frame) {
          e2e::RunGameFrame();
          sound->Frame();
          const cScenePlay* play = PlaySceneGlobal;
          if (play == nullptr) continue;
          platform::SetKeyDown(platform::vk::kSpace, false);
          platform::SetKeyDown('Z', false);
          // From the stage's set-up on, which gives it its whole time.
          if (play->nTimeLeft != last && (last >= 0 || play->nTimeLeft == kSeconds)) {
            last = play->nTimeLeft;
            run.tickFrame[last] = frame;
            // Paused in the very next frame, with the second just passed.
            if (last == kWarningFrom - 1) platform::SetKeyDown(platform::vk::kSpace, true);
          }
          if (play->m_nState == kPlayPause && run.pauseFrom < 0) {
            run.pauseFrom = frame;
            resumeAt = frame + kPauseFrames;
          }
          if (frame == resumeAt) platform::SetKeyDown('Z', true);  // the menu opens on resume
          if (run.pauseFrom >= 0 && run.pauseTo < 0 && play->m_nState == kPlayRunning) run.pauseTo = frame;
          if (run.tickFrame.contains(0) && frame > run.tickFrame[0] + 20) break;
        }
        platform::ReleaseAllKeys();
      },
      kStage));
  ASSERT_TRUE(sound);
  for (int left = kSeconds - 1; left >= 0; --left) ASSERT_TRUE(run.tickFrame.contains(left)) << left;
  ASSERT_EQ(run.pauseFrom, run.tickFrame[kWarningFrom - 1] + 1) << "the second counter stands at 0 while paused";
  ASSERT_GT(run.pauseTo, run.pauseFrom + kPauseFrames - 5);

  const std::vector<float> warning = e2e::WaveFileSamples(ReadFileBytes(game_.path() / "se" / "Warning.wav"));
  ASSERT_FALSE(warning.empty());
  const auto heard = [&](int frame) { return e2e::HeardAt(*sound, frame, warning); };
  // Heard in the frame each second from 3 down to 1 passes; the second before the pause under
  // the pause's own sound, which starts a frame later.
  for (int left = kWarningFrom; left >= 1; --left) {
    SCOPED_TRACE("time left " + std::to_string(left));
    const e2e::Heard at = heard(run.tickFrame[left]);
    EXPECT_GT(at.correlation, left == kWarningFrom - 1 ? 0.5 : 0.8);
    EXPECT_EQ(at.frame, run.tickFrame[left]);
  }
  // Nothing else sounds in this stage but the pause's own sound and, at 0, the hero's fall:
  // silence after the seconds above the warning time and through the pause once its sound has
  // ended (a warning asked for every paused frame would start again each frame, and be heard
  // as sound though never whole).
  const auto silent = [&](int from, int to) {
    return sound->Rms(static_cast<std::size_t>(from), static_cast<std::size_t>(to)) == 0.0;
  };
  for (const int left : {kSeconds - 1, kWarningFrom + 1}) {
    EXPECT_TRUE(silent(run.tickFrame[left], run.tickFrame[left] + 15)) << "time left " << left;
  }
  EXPECT_TRUE(silent(run.pauseFrom + 20, run.pauseTo)) << "paused";
  EXPECT_LT(heard(run.tickFrame[0]).correlation, 0.3) << "time left 0";
}

}  // namespace
