// The title's song stopped as a player meets it: New Game leads from the title, whose song holds
// its chord on the sustain pedal, to the world map, whose song is an Ogg of silence or missing.
// Heard frame by frame through the program's own mix with the real synthesiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/scene_manager.h"
#include "frame_paced_sound.h"
#include "platform/input/key_flags.h"
#include "platform/sound/midi_stream_device.h"
#include "platform/sound/vorbis_encoder.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sound/midi_fixture.h"

namespace {

using e2e::FramePacedSound;
using namespace soundtest;

// An organ chord, which sounds for as long as anything holds it, its keys let go after half a
// second and the sustain pedal left down; the song ends a minute later.
const std::string kPedalSong =
    Smf(0, 96, {Ev(0, Bytes({0xC0, 19})) + Ev(0, Bytes({0xB0, 64, 127})) + Ev(0, Bytes({0x90, 60, 100})) +
                Ev(0, Bytes({0x90, 64, 100})) + Ev(0, Bytes({0x90, 67, 100})) + Ev(96, Bytes({0x80, 60, 0})) +
                Ev(0, Bytes({0x80, 64, 0})) + Ev(0, Bytes({0x80, 67, 0})) + Ev(96 * 120, kEndOfTrack)});

struct MapSong {
  const char* name;
  bool present;  // an Ogg of two seconds of silence, looped; else no file
};

// The largest difference between neighbouring samples in [from, to).
float LargestStep(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float largest = 0.0f;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, samples.size()); ++i) {
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  }
  return largest;
}

class MusicStopRunTest : public e2e::ProgramRunTest, public testing::WithParamInterface<MapSong> {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
    game_.Write("bgm/Title.mid", kPedalSong);
    const std::filesystem::path mapSong = game_.path() / "bgm" / "WorldMap.ogg";
    ASSERT_TRUE(std::filesystem::exists(mapSong));
    if (GetParam().present) {
      platform::VorbisSource silence;
      silence.samples.assign(2 * 22050, 0);
      std::string bytes;
      ASSERT_TRUE(platform::EncodeOggVorbis(silence, bytes));
      game_.Write("bgm/WorldMap.ogg", bytes);
    } else {
      std::filesystem::remove(mapSong);
    }
  }
};

TEST_P(MusicStopRunTest, TheTitlesChordHeldByThePedalEndsWhenTheMapsSongStarts) {
  constexpr int kPressAt = 120;
  constexpr int kMapSeconds = 5;
  std::unique_ptr<FramePacedSound> sound;
  int second = 60;
  int mapFrom = -1;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    second = SceneMgr.FrameRate;
    sound = std::make_unique<FramePacedSound>(second);
    for (int frame = 0; frame < 3000; ++frame) {
      platform::SetKeyDown('Z', frame == kPressAt);  // New Game
      e2e::RunGameFrame();
      sound->Frame();
      if (mapFrom < 0 && SceneMgr.CurrentScene == kSceneWorldMap) mapFrom = frame;
      if (mapFrom >= 0 && frame >= mapFrom + kMapSeconds * second) break;
    }
    platform::ReleaseAllKeys();
  }));
  ASSERT_GE(mapFrom, 0) << "New Game leads to the world map";
  // Over the title, after the keys let go, the pedal holds the chord.
  EXPECT_GT(sound->Rms(second, kPressAt), 0.005);
  // Over the map, from its first frame on, silence once the title's song has faded; where it
  // stops, the chord fades: from one sample to the next the mix steps no more than the held
  // chord does.
  const std::vector<float>& samples = sound->Samples();
  const std::size_t perFrame = sound->SamplesPerFrame();
  std::size_t lastHeard = 0;
  for (std::size_t i = kPressAt * perFrame; i < samples.size(); ++i) {
    if (samples[i] != 0.0f) lastHeard = i;
  }
  // The song stops as the map's first frame is mixed, and fades over its first samples.
  constexpr std::size_t kFade = platform::MidiStreamDevice::kFadeFrames;
  const std::size_t mapStart = (mapFrom + 1) * perFrame;
  EXPECT_GE(lastHeard, mapStart + kFade / 2);
  EXPECT_LT(lastHeard, mapStart + kFade);
  const float held = LargestStep(samples, second * perFrame, kPressAt * perFrame);
  EXPECT_LE(LargestStep(samples, mapStart - perFrame, mapStart + kFade + 1), held);
}

INSTANTIATE_TEST_SUITE_P(MapSongs, MusicStopRunTest,
                         testing::Values(MapSong{"AnOggOfSilence", true}, MapSong{"Missing", false}),
                         [](const testing::TestParamInfo<MapSong>& info) { return std::string(info.param.name); });

}  // namespace
