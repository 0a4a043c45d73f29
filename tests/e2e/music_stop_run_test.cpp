// Songs stopped as a player meets them: New Game leads from the title, whose song holds its
// chord on the sustain pedal, to the world map, whose song is an Ogg of silence or missing; the
// map's own Ogg song gives way to a stage's. Heard frame by frame through the program's own mix
// with the real synthesiser and decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/scene_manager.h"
#include "frame_paced_sound.h"
#include "platform/input/key_flags.h"
#include "platform/input/virtual_keys.h"
#include "platform/sound/ogg_player.h"
#include "platform/sound/sound_mixer.h"
#include "platform/sound/vorbis_encoder.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "sound/midi_fixture.h"
#include "sound/music_manager.h"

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
  constexpr std::size_t kFade = platform::StreamFade::kFrames;
  const std::size_t mapStart = (mapFrom + 1) * perFrame;
  EXPECT_GE(lastHeard, mapStart + kFade / 2);
  EXPECT_LT(lastHeard, mapStart + kFade);
  const float held = LargestStep(samples, second * perFrame, kPressAt * perFrame);
  EXPECT_LE(LargestStep(samples, mapStart - perFrame, mapStart + kFade + 1), held);
}

// The left side of an Ogg file played once through at the mixer's rate.
std::vector<float> PlayedWhole(const std::filesystem::path& file) {
  platform::SoundMixer mixer;
  auto player = platform::OggPlayer::Create(mixer);
  std::vector<float> left;
  if (!player->Load(e2e::ReadFileBytes(file))) return left;
  player->Play();
  std::vector<float> stereo(2048);
  while (player->Playing()) {
    mixer.RenderFloat(stereo.data(), 1024);
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
  }
  player->Delete();
  return left;
}

// The sample game as made, its world map's song an Ogg file.
class MapSongRunTest : public e2e::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
  }
};

// New Game, then along the road to Meadow, whose question opens by itself, and Yes: the map's
// Ogg song gives way to Meadow's MIDI song as the stage is set up. Heard frame by frame through
// the program's own mix with the real decoder and synthesiser, the map's song, left where a cut
// would show, fades where it stops: from one sample to the next the mix steps no more than the
// map's song does as it plays, Meadow's starting beside it.
TEST_F(MapSongRunTest, TheMapsOggSongFadesAsMeadowIsEntered) {
  constexpr int kNewGameAt = 120;
  // Frames after the map's first: the map's song alone, then the road's steps and the
  // question's Yes.
  constexpr int kWalkAt = 100;
  const std::vector<std::pair<int, char>> kMapKeys = {{0, 'R'},  {3, 'R'},  {6, 'R'}, {9, 'U'},
                                                      {12, 'U'}, {30, 'U'}, {35, 'Z'}};
  std::unique_ptr<FramePacedSound> sound;
  int second = 60;
  int mapFrom = -1;
  int stopFrame = -1;
  bool mapSongOn = false;
  int sceneAtEnd = -1;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
    second = SceneMgr.FrameRate;
    sound = std::make_unique<FramePacedSound>(second);
    for (int frame = 0; frame < 6000; ++frame) {
      char key = frame == kNewGameAt ? 'Z' : 0;
      for (const auto& [at, pressed] : kMapKeys) {
        if (mapFrom >= 0 && frame == mapFrom + kWalkAt + at) key = pressed;
      }
      platform::SetKeyDown('Z', key == 'Z');
      platform::SetKeyDown(platform::vk::kRight, key == 'R');
      platform::SetKeyDown(platform::vk::kUp, key == 'U');
      e2e::RunGameFrame();
      sound->Frame();
      if (mapFrom < 0 && SceneMgr.CurrentScene == kSceneWorldMap) mapFrom = frame;
      // The music thread is idle once the frame is mixed: the map's song started or stopped as
      // it was.
      if (MusicMgr.Vox().Current() == 0) mapSongOn = true;
      if (mapSongOn && stopFrame < 0 && MusicMgr.Vox().Current() == -1) stopFrame = frame;
      if (stopFrame >= 0 && frame >= stopFrame + 3 * second) break;
    }
    platform::ReleaseAllKeys();
    sceneAtEnd = SceneMgr.CurrentScene;
  }));
  ASSERT_GE(mapFrom, 0) << "New Game leads to the world map";
  ASSERT_GE(stopFrame, 0) << "the map's song stops";
  ASSERT_EQ(sceneAtEnd, kScenePlay) << "the map leads into Meadow";
  const std::vector<float>& samples = sound->Samples();
  const std::size_t perFrame = sound->SamplesPerFrame();
  // The map's song played whole on its own, and what Meadow's plays from a second after the
  // stop on.
  const float mapSong = LargestStep(PlayedWhole(game_.path() / "bgm" / "WorldMap.ogg"), 0, std::string::npos);
  ASSERT_GT(mapSong, 0.01f) << "the map's song plays";
  const float meadowSong = LargestStep(samples, (stopFrame + second) * perFrame, samples.size());
  ASSERT_GT(meadowSong, 0.01f) << "Meadow's song plays";
  // The first sample the stop's frame mixes; the one before it is the map's song as it played.
  const std::size_t stop = stopFrame * perFrame;
  ASSERT_GT(std::fabs(samples[stop - 1]), mapSong) << "the map's song stops where a cut shows";
  const float change = LargestStep(samples, stop - 1, stop + platform::StreamFade::kFrames + 1);
  EXPECT_LE(change, std::max(mapSong, meadowSong));
  RecordProperty("steps", std::to_string(change) + " at the stop from " + std::to_string(samples[stop - 1]) +
                              "; the map's song " + std::to_string(mapSong) + ", Meadow's " +
                              std::to_string(meadowSong));
}

INSTANTIATE_TEST_SUITE_P(MapSongs, MusicStopRunTest,
                         testing::Values(MapSong{"AnOggOfSilence", true}, MapSong{"Missing", false}),
                         [](const testing::TestParamInfo<MapSong>& info) { return std::string(info.param.name); });

}  // namespace
