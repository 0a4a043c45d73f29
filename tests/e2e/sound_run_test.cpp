// Whole-program runs with the null sound device writing its mix to a capture file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/process/child_process.h"
#include "platform/process/window_registry.h"
#include "frame_paced_sound.h"
#include "support/captured_sound.h"
#include "support/hang_limits.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

constexpr int kRate = 44100;
// The sample's first project sound, "se\Jump.wav": sound id 1 + 16.
constexpr int kJumpId = 17;
// Bound on a start, a close or a wait for sound: only a hang reaches it.
constexpr std::uint32_t kLimitMs = testsupport::HangLimitMs(300000);

class SoundRunTest : public testing::Test {
 protected:
  void SetUp() override {
    // The window registry of this test's runs is a folder of their own.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) saved_ = runtime;
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    platform::ChildProcess maker;
    ASSERT_TRUE(maker.Start(KESTREL_SAMPLE_GAME_MAKER, {game_.path().string()}, {}, game_.path()));
    ASSERT_EQ(maker.WaitForExit(kLimitMs), 0);
  }

  void Start(platform::ChildProcess& program, std::map<std::string, std::string> environment,
             const fs::path& errorOutput = {}, const std::vector<std::string>& arguments = {}) {
    environment["XDG_RUNTIME_DIR"] = runtime_.path().string();
    environment["KESTREL_HEADLESS"] = "1";
    ASSERT_TRUE(program.Start(KESTREL_EXECUTABLE, arguments, environment, game_.path(), errorOutput));
  }

  // Left-channel samples of the capture so far.
  std::vector<float> Capture() const { return testsupport::CapturedLeft(ReadFileBytes(game_.path() / "capture.wav")); }

  // Waits until the capture holds `seconds` of sound (the device keeps real time), for at most
  // kLimitMs of real time and no longer than the program runs.
  bool WaitForCapture(platform::ChildProcess& program, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
    const auto wanted = static_cast<std::size_t>(seconds * kRate);
    while (CaptureFrames() < wanted) {
      if (!program.Running() || std::chrono::steady_clock::now() >= deadline) return CaptureFrames() >= wanted;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // Frames in the capture so far, from its size alone.
  std::size_t CaptureFrames() const {
    std::error_code error;
    const std::uintmax_t bytes = fs::file_size(game_.path() / "capture.wav", error);
    return error || bytes < 44 ? 0 : static_cast<std::size_t>((bytes - 44) / 4);
  }
  // What a failed wait shows: how far the capture got, whether the program still runs, its log.
  std::string Seen(platform::ChildProcess& program) {
    return "captured " + std::to_string(CaptureFrames()) + " frames; the program " +
           (program.Running() ? "still runs" : "has ended") + "; its log:\n" + ReportLog();
  }

  void TearDown() override {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

  std::string ReportLog() const { return ReadFileBytes(game_.path() / "Report_Game.txt"); }

  TempFolder runtime_;
  TempFolder game_;
  std::optional<std::string> saved_;
};

using e2e::FindSound;
using e2e::SoundMatch;

TEST_F(SoundRunTest, TheTitleMusicSoundsAndAScriptedJumpIsHeard) {
  platform::ChildProcess program;
  Start(program, {{"KESTREL_AUDIO_CAPTURE", (game_.path() / "capture.wav").string()},
                  {"KESTREL_SOUND_SCRIPT", "30:" + std::to_string(kJumpId)}});
  // The jump is looked for in what has been captured so far; a busy machine reaches frame 30
  // later, so the run goes on a while longer when it is not there yet.
  const std::vector<float> jump = e2e::WaveFileSamples(ReadFileBytes(game_.path() / "se" / "Jump.wav"));
  ASSERT_FALSE(jump.empty());
  SoundMatch match;
  for (double seconds : {5.0, 10.0, 20.0, 40.0}) {
    ASSERT_TRUE(WaitForCapture(program, seconds)) << Seen(program);
    match = FindSound(Capture(), jump);
    if (match.correlation > 0.6) break;
  }
  program.RequestTermination();
  EXPECT_EQ(program.WaitForExit(kLimitMs), 0);

  // A whole WAVE file: its sizes agree with its length.
  const std::string file = ReadFileBytes(game_.path() / "capture.wav");
  ASSERT_GT(file.size(), 44u);
  auto le32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at]) | static_cast<std::uint8_t>(file[at + 1]) << 8 |
                                      static_cast<std::uint8_t>(file[at + 2]) << 16 |
                                      static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 3])) << 24);
  };
  EXPECT_EQ(file.compare(0, 4, "RIFF"), 0);
  EXPECT_EQ(le32(4), file.size() - 8);
  EXPECT_EQ(le32(24), 44100u);
  EXPECT_EQ(le32(40), file.size() - 44);

  const std::vector<float> capture = Capture();
  // The title tune: a second of sound clear of the jump (the start's pace decides which).
  bool music = false;
  for (std::size_t from = 0; from + kRate <= capture.size() && !music; from += kRate / 2) {
    if (from < match.at + jump.size() * 2 && match.at < from + kRate) continue;
    double energy = 0.0;
    for (std::size_t i = from; i < from + kRate; ++i) energy += static_cast<double>(capture[i]) * capture[i];
    music = std::sqrt(energy / kRate) > 0.005;
  }
  EXPECT_TRUE(music);

  EXPECT_GT(match.correlation, 0.6);
  // Frame 30 of the title scene comes within the run, whatever the machine's pace, and not
  // before half a second of paced frames has passed (with margin: the device opens first).
  EXPECT_LT(match.at + jump.size() * 2, capture.size());
  EXPECT_GT(match.at, static_cast<std::size_t>(kRate * 3 / 10)) << "the frames ran faster than their rate";
  EXPECT_NE(ReportLog().find("sound device null: 44100 Hz"), std::string::npos);
}

// Meadow played from the command line as a player starts it, with keys: its music from the
// start, and the jump, the fireball and the swing each heard with the sound its command names
// (the swing's through its flow's sound command). The frames keep their own pace: the mix runs
// on against the clock whatever the machine's speed, and the program ends only after the last
// action's sound has had two seconds of frames.
TEST_F(SoundRunTest, AStagePlayedFromTheCommandLineHasItsMusicAndTheHerosSounds) {
  game_.Write("keys.txt", "wait 200\npress Z\nwait 60\npress X\nwait 60\npress C\nwait 120\npress Escape\nwait 100000\n");
  platform::ChildProcess program;
  Start(program,
        {{"KESTREL_AUDIO_CAPTURE", (game_.path() / "capture.wav").string()},
         {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()},
         {"KESTREL_FRAME_LOG", (game_.path() / "frames.txt").string()}},
        {}, {"data\\stg4\\Meadow.stg4"});
  ASSERT_EQ(program.WaitForExit(kLimitMs * 5), 0) << Seen(program);
  // The play scene ran its frames: the frame log has them, in play.
  EXPECT_NE(ReadFileBytes(game_.path() / "frames.txt").find(" 2 "), std::string::npos);

  const std::vector<float> capture = Capture();
  ASSERT_GT(capture.size(), static_cast<std::size_t>(3 * kRate)) << Seen(program);
  std::vector<std::size_t> heard;
  for (const char* file : {"Jump.wav", "Shot.wav", "Swing.wav"}) {
    const std::vector<float> sound = e2e::WaveFileSamples(ReadFileBytes(game_.path() / "se" / file));
    ASSERT_FALSE(sound.empty()) << file;
    const SoundMatch match = FindSound(capture, sound);
    EXPECT_GT(match.correlation, 0.6) << file;
    heard.push_back(match.at);
  }
  // In the order of the keys, a second of frames apart.
  EXPECT_LT(heard[0], heard[1]);
  EXPECT_LT(heard[1], heard[2]);
  // The stage's song over the second before the jump, after 200 frames of play: the mix keeps
  // the clock's pace, so on a loaded machine the start-up may fill the capture's first seconds
  // with silence, but never the stage's own frames.
  ASSERT_GE(heard[0], static_cast<std::size_t>(kRate));
  double energy = 0.0;
  for (std::size_t i = heard[0] - kRate; i < heard[0]; ++i) energy += static_cast<double>(capture[i]) * capture[i];
  EXPECT_GT(std::sqrt(energy / kRate), 0.005);
}

// A driver SDL does not have, and the system library asked for a card no machine has: either
// way the start goes on with one line in the report log, and the terminal stays quiet.
struct FailingDevice {
  const char* name;
  std::map<std::string, std::string> environment;
};
class SoundDeviceFailureTest : public SoundRunTest, public testing::WithParamInterface<FailingDevice> {};

TEST_P(SoundDeviceFailureTest, LeavesTheStartGoingWithOneLineAndNothingOnTheTerminal) {
  platform::ChildProcess program;
  std::map<std::string, std::string> environment = GetParam().environment;
  environment["KESTREL_AUDIO"] = "sdl";
  Start(program, environment, game_.path() / "stderr.txt");
  // The close is asked for only once the start has fallen back to the null device: a loaded
  // machine can take many seconds to get there, and a close before it would skip the device.
  const bool fellBack =
      testsupport::Eventually([&] { return ReportLog().find("sound device null") != std::string::npos; }, kLimitMs);
  ASSERT_TRUE(fellBack) << ReportLog();
  program.RequestTermination();
  const std::optional<int> exitCode = program.WaitForExit(kLimitMs);
  const std::string log = ReportLog();
  // The terminal gets the boxes' texts (the first start asks to copy the default data), and no
  // line of the sound library's own.
  const std::string terminal = ReadFileBytes(game_.path() / "stderr.txt");
  // Every check shows the whole report log and terminal: a failure seen once under load must
  // say by itself what the program did.
  const std::string seen = "report log:\n" + log + "\nterminal:\n" + terminal;
  EXPECT_EQ(exitCode, 0) << seen;
  const std::size_t line = log.find("sound device could not open (");
  ASSERT_NE(line, std::string::npos) << seen;
  EXPECT_EQ(log.find("sound device could not open", line + 1), std::string::npos) << seen;
  EXPECT_EQ(terminal.find("ALSA"), std::string::npos) << seen;
  EXPECT_EQ(terminal.find("snd_"), std::string::npos) << seen;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, SoundDeviceFailureTest,
    testing::Values(FailingDevice{"UnknownDriver", {{"SDL_AUDIODRIVER", "no-such-driver"}}},
                    FailingDevice{"SystemLibraryWithoutTheCard", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}}}),
    [](const testing::TestParamInfo<FailingDevice>& info) { return std::string(info.param.name); });

}  // namespace
