// Closing the game while the world map's song plays, heard through the null device's capture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "support/captured_sound.h"

namespace {

using e2e::FolderRun;
using testsupport::CapturedLeft;

constexpr int kRate = 44100;

// How the song ended in one run's capture.
struct SongEnd {
  bool heard = false;      // the song sounded in the second before it ended
  float lastHeard = 0.0f;  // the last sample away from silence, stepping into the silence after
  bool silentEnd = false;  // the capture ends in silence
};

SongEnd EndOf(const std::vector<float>& capture) {
  SongEnd end;
  std::size_t last = capture.size();
  while (last > 0 && capture[last - 1] == 0.0f) --last;
  if (last < kRate) return end;
  double energy = 0.0;
  for (std::size_t i = last - kRate; i < last; ++i) energy += static_cast<double>(capture[i]) * capture[i];
  end.heard = std::sqrt(energy / kRate) > 0.005;
  end.lastHeard = std::fabs(capture[last - 1]);
  end.silentEnd = last < capture.size();
  return end;
}

class CloseSoundRunTest : public e2e::ProgramRunTest {};

// New Game, then Escape on the world map while its song plays, at eight moments of the song, the
// runs side by side: each capture ends in silence after the song has faded, the song's last
// sample, from which the mix steps into that silence, no louder than a fade's last step.
TEST_F(CloseSoundRunTest, ClosingOnTheWorldMapFadesItsSongBeforeTheDeviceStops) {
  constexpr int kCloses = 8;
  std::vector<std::unique_ptr<FolderRun>> runs;
  for (int i = 0; i < kCloses; ++i) {
    auto run = std::make_unique<FolderRun>();
    MakeGame(run->game);
    run->game.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
    std::ostringstream keys;
    keys << "wait 60\npress Z\nwait " << 150 + i * 13 << "\npress Escape\nwait 100000\n";
    run->game.Write("keys.txt", keys.str());
    ASSERT_TRUE(run->program.Start(KESTREL_EXECUTABLE, {},
                                   {{"XDG_RUNTIME_DIR", run->runtime.path().string()},
                                    {"KESTREL_HEADLESS", "1"},
                                    {"KESTREL_INPUT_SCRIPT", (run->game.path() / "keys.txt").string()},
                                    {"KESTREL_AUDIO_CAPTURE", (run->game.path() / "capture.wav").string()}},
                                   run->game.path()));
    runs.push_back(std::move(run));
  }
  int stepping = 0;
  for (int i = 0; i < kCloses; ++i) {
    FolderRun& run = *runs[static_cast<std::size_t>(i)];
    ASSERT_EQ(run.program.WaitForExit(e2e::kRunLimitMs), 0) << ReportLog(run.game);
    const std::vector<float> capture = CapturedLeft(e2e::ReadFileBytes(run.game.path() / "capture.wav"));
    const SongEnd end = EndOf(capture);
    ASSERT_TRUE(end.heard) << "close " << i << ": the map's song plays until the close";
    // A fade's last sample is a 257th of the level it left at, at most of full scale.
    const bool steps = !end.silentEnd || end.lastHeard > 1.0f / 257.0f;
    stepping += steps ? 1 : 0;
    RecordProperty("close" + std::to_string(i), std::to_string(end.lastHeard));
    EXPECT_FALSE(steps) << "close " << i << ": the last heard sample " << end.lastHeard
                        << (end.silentEnd ? ", then silence" : ", the capture's last");
  }
  EXPECT_EQ(stepping, 0) << "of " << kCloses << " closes";
}

}  // namespace
