#include "platform/sound/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/ogg_player.h"
#include "platform/sound/vorbis_encoder.h"
#include "support/captured_sound.h"
#include "support/hang_limits.h"
#include "support/temp_folder.h"

namespace {

using platform::AudioOutput;
using platform::SoundMixer;
using testsupport::CapturedLeft;

// The largest step between samples from the first one heard at level on: an effect starts at
// its level, and whether the device mixed a silent buffer before it depends on how soon its
// thread ran, which a loaded machine decides.
float LargestStepOnceHeard(const std::vector<float>& samples) {
  const auto heard = std::find_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 0.3f; });
  float largest = 0.0f;
  for (auto i = heard; i != samples.end() && i + 1 != samples.end(); ++i) {
    largest = std::max(largest, std::fabs(*(i + 1) - *i));
  }
  return largest;
}

// What sounds in the mix until the device is stopped, and how it is ended.
struct Leaving {
  const char* name;
  // Starts the sound; returns what ends it.
  std::function<std::function<void()>(SoundMixer&)> start;
  float ownStep;  // the sound's own largest step between samples
};

// A constant level of 0.5, looped, as a ringing effect is released at shut-down.
std::function<void()> ReleasedEffect(SoundMixer& mixer) {
  const std::vector<std::uint8_t> bytes(4096 * 2, 0);
  std::vector<std::uint8_t> half(bytes);
  for (std::size_t i = 1; i < half.size(); i += 2) half[i] = 0x40;  // 0x4000 = half scale
  platform::SoundBuffer buffer = mixer.CreateBuffer(platform::PcmFormat{44100, 1, 16}, half.data(), half.size());
  mixer.Play(buffer, true);
  return [&mixer, buffer] { mixer.Release(buffer); };
}

// A loud tone looped by the Ogg player, stopped as the close stops the music.
std::function<void()> StoppedSong(SoundMixer& mixer) {
  platform::VorbisSource source;
  for (int i = 0; i < 22050; ++i) source.samples.push_back(static_cast<std::int16_t>(30000 * std::sin(i * 0.05)));
  std::string bytes;
  EXPECT_TRUE(platform::EncodeOggVorbis(source, bytes));
  auto player = platform::OggPlayer::Create(mixer);
  EXPECT_TRUE(player->Load(bytes));
  player->SetLoop(platform::OggPlayer::kEndless);
  player->Play();
  return [player] {
    player->Stop();
    player->Delete();
  };
}

// The null device, writing its mix to a capture, is stopped the moment a sound is ended: the
// capture still holds the sound's ramp or fade to silence, never a cut from its level.
TEST(AudioOutputStop, HearsOutWhatLeavesTheMixBeforeTheDeviceCloses) {
  const Leaving cases[] = {
      {"ReleasedEffect", ReleasedEffect, 0.0f},
      {"StoppedSong", StoppedSong, static_cast<float>(30000.0 / 32768.0 * 0.05)},
  };
  for (const Leaving& c : cases) {
    testsupport::TempFolder folder;
    const std::string capture = (folder.path() / "capture.wav").string();
    setenv("KESTREL_AUDIO", "null", 1);
    setenv("KESTREL_AUDIO_CAPTURE", capture.c_str(), 1);
    AudioOutput output;
    std::string reason;
    ASSERT_TRUE(output.Start(reason));
    unsetenv("KESTREL_AUDIO_CAPTURE");
    unsetenv("KESTREL_AUDIO");
    const std::function<void()> end = c.start(output.Mixer());
    // Until the device has been heard playing the sound.
    ASSERT_TRUE(testsupport::Eventually(
        [&] {
          const std::vector<float> heard = CapturedLeft(testsupport::ReadFileBytes(capture));
          return std::any_of(heard.begin(), heard.end(), [](float s) { return std::fabs(s) > 0.3f; });
        },
        testsupport::HangLimitMs(60000)))
        << c.name;
    end();
    output.Stop();
    const std::vector<float> heard = CapturedLeft(testsupport::ReadFileBytes(capture));
    ASSERT_FALSE(heard.empty()) << c.name;
    EXPECT_EQ(heard.back(), 0.0f) << c.name << ": the capture ends in silence";
    // A ramp of a 64th of the level at most; a fade, the tone's own step.
    const float allowed = std::max(0.5f / SoundMixer::kRampFrames, c.ownStep) + 2.0f / 32768.0f;
    EXPECT_LE(LargestStepOnceHeard(heard), allowed) << c.name;
  }
}

}  // namespace
