// The play scene's own clock, read from the frame log of Meadow played from the command line:
// how long the fade-in and the ready banners last, when the time limit first ticks, that a
// paused frame is no frame of play, and from which frame the clear display takes button 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frame_log_lines.h"
#include "program_run_fixture.h"
#include "support/temp_folder.h"

namespace {

using e2e::LogLine;
using e2e::ParseLog;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;


// Into play, paused for forty frames and resumed (the pause menu opens on its resume row); the
// spread and hops to the right with a fireball after each, as the cleared run of the play tests
// has them, until the 21st reaches the goal orb; then button 1 every other frame from the clear
// display's fifth frame, one frame later with `phase` 1, and Escape once the stage has begun
// again.
std::string TimingScript(int phase) {
  std::ostringstream s;
  s << "wait 175\npress Space\nwait 40\npress Z\nwait 46\n";
  s << "down Down\nwait 2\nup Down\npress X\nwait 10\ndown Right\n";
  for (int i = 0; i < 21; ++i) s << "down Z\nwait 20\nup Z\npress X\nwait 7\n";
  if (phase == 1) s << "wait 1\n";
  for (int i = 0; i < 30; ++i) s << "press Z\nwait 2\n";
  s << "up Right\nwait 300\npress Escape\nwait 100000\n";
  return s.str();
}

// The first line at or after `from` whose state is `state`, or lines.size().
std::size_t FirstState(const std::vector<LogLine>& lines, int state, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].state == state) return i;
  }
  return lines.size();
}

class PlayTimingRunTest : public ProgramRunTest {};

TEST_F(PlayTimingRunTest, FadeInBannersTimeLimitPauseAndClearDisplayKeepTheirFrameCounts) {
  TempFolder other;
  MakeGame(other);
  platform::ChildProcess runs[2];
  const TempFolder* games[2] = {&game_, &other};
  std::vector<LogLine> logs[2];
  // One after the other: a second program would find the first running.
  for (int phase = 0; phase < 2; ++phase) {
    Start(runs[phase], *games[phase], ScriptedRun(*games[phase], TimingScript(phase), ""), {"data\\stg4\\Meadow.stg4"});
    EXPECT_EQ(runs[phase].WaitForExit(kRunLimitMs), 0) << phase;
    logs[phase] = ParseLog(ReadFileBytes(games[phase]->path() / "frames.txt"));
  }
  const std::vector<LogLine>& log = logs[0];
  const std::string text = ReadFileBytes(game_.path() / "frames.txt");
  ASSERT_GT(log.size(), 400u) << text;
  for (std::size_t i = 0; i < log.size(); ++i) ASSERT_EQ(log[i].frame, static_cast<int>(i) + 1);

  // The fade-in: nine frames of it, and the tenth finds the fade done (a quarter turn at ten
  // degrees a frame).
  const std::size_t banners = FirstState(log, 1);
  EXPECT_EQ(log[banners].frame, 10);
  EXPECT_TRUE(std::all_of(log.begin(), log.begin() + static_cast<long>(banners), [](const LogLine& l) { return l.state == 0; }));
  // The stage's number for 79 frames, the second banner for 79, and one frame that ends them.
  const std::size_t play = FirstState(log, 2);
  EXPECT_EQ(log[play].frame - log[banners].frame, 79 + 79 + 1);
  EXPECT_TRUE(std::all_of(log.begin() + static_cast<long>(banners), log.begin() + static_cast<long>(play),
                          [](const LogLine& l) { return l.state == 1; }));

  // Frames of play: a frame that began in play and was not the one the pause key took. The
  // time limit first ticks in the 60th, the second in the 120th, whatever the pause held back.
  const int limit = log[play].time;
  std::vector<int> ticks;  // the play frame of each tick
  int played = 0;
  int paused = 0;
  const std::size_t clear = FirstState(log, 4);
  ASSERT_LT(clear, log.size()) << text.substr(0, 4000);
  for (std::size_t i = play + 1; i <= clear; ++i) {
    if (log[i - 1].state == 3) ++paused;
    if (log[i - 1].state != 2 || log[i].state == 3) continue;
    ++played;
    if (log[i].time != log[i - 1].time) ticks.push_back(played);
  }
  EXPECT_EQ(limit, 300);
  EXPECT_GE(paused, 40);
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks[0], 60);
  EXPECT_EQ(ticks[1], 120);
  EXPECT_EQ(log[clear].time, limit - played / 60);

  // The clear display: button 1 every other frame from its fifth; the run whose presses fall on
  // odd frames leaves in its 51st, the first to take it, the other in its 52nd.
  std::vector<int> left;
  for (int phase = 0; phase < 2; ++phase) {
    const std::size_t shown = FirstState(logs[phase], 4);
    const std::size_t gone = FirstState(logs[phase], 7, shown);
    ASSERT_LT(gone, logs[phase].size()) << phase;
    EXPECT_EQ(logs[phase][shown].frame, log[clear].frame) << phase;
    left.push_back(logs[phase][gone].frame - logs[phase][shown].frame);
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<int>{51, 52}));
}

}  // namespace
