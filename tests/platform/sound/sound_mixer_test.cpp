#include "platform/sound/sound_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundMixer;

// 16-bit mono samples as bytes.
std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t s : samples) {
    bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
  }
  return bytes;
}

std::vector<std::int16_t> Constant(int frames, std::int16_t value) { return std::vector<std::int16_t>(frames, value); }

std::vector<std::int16_t> Ramp(int frames) {
  std::vector<std::int16_t> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = static_cast<std::int16_t>((i + 1) * 100);
  return s;
}

struct Offline {
  SoundMixer mixer;
  SoundBuffer Mono(const std::vector<std::int16_t>& samples, int rate = 44100) {
    const auto bytes = Pcm16(samples);
    return mixer.CreateBuffer(PcmFormat{rate, 1, 16}, bytes.data(), bytes.size());
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.RenderFloat(out.data(), frames);
    return out;
  }
};

// Frames at which the left channel is not silent.
int SoundingFrames(const std::vector<float>& out) {
  int n = 0;
  for (std::size_t i = 0; i < out.size(); i += 2) n += out[i] != 0.0f ? 1 : 0;
  return n;
}

TEST(SoundMixerGain, VolumeAndPanFollowTheDecibelRule) {
  struct Case {
    int volume;
    int pan;
    double left;
    double right;
  };
  const Case cases[] = {
      {0, 0, 1.0, 1.0},
      {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
      {-10000, 0, 0.0, 0.0},
      {0, 2000, std::pow(10.0, -1.0), 1.0},   // panned right: the left side is quietened
      {0, -2000, 1.0, std::pow(10.0, -1.0)},  // panned left
      {0, 10000, 0.0, 1.0},
      {-600, -10000, std::pow(10.0, -0.3), 0.0},
  };
  for (const Case& c : cases) {
    Offline o;
    const SoundBuffer b = o.Mono(Constant(256, 16384));
    o.mixer.SetVolume(b, c.volume);
    o.mixer.SetPan(b, c.pan);
    o.mixer.Play(b, false);
    const auto out = o.Render(128);
    EXPECT_NEAR(out[200], 0.5 * c.left, 1e-5) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[201], 0.5 * c.right, 1e-5) << c.volume << " " << c.pan;
  }
}

TEST(SoundMixerPlay, SamplesComeOutUnchangedAtTheDeviceRateAndASinglePlayEnds) {
  Offline o;
  const SoundBuffer b = o.Mono(Ramp(100));
  o.mixer.Play(b, false);
  EXPECT_TRUE(SoundMixer::IsPlaying(b));
  const auto out = o.Render(150);
  for (int i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(out[i * 2], (i + 1) * 100 / 32768.0f) << i;
  EXPECT_EQ(SoundingFrames(out), 100);
  EXPECT_FALSE(SoundMixer::IsPlaying(b));
}

TEST(SoundMixerPlay, DoubledFrequencyHalvesTheLength) {
  Offline o;
  const SoundBuffer b = o.Mono(Constant(1000, 8000));
  o.mixer.SetFrequency(b, 88200);
  o.mixer.Play(b, false);
  EXPECT_EQ(SoundingFrames(o.Render(2000)), 500);
  EXPECT_EQ(SoundMixer::Frequency(b), 88200);
}

TEST(SoundMixerPlay, LoopsWrapSampleExactAcrossBuffers) {
  Offline o;
  const SoundBuffer b = o.Mono(Ramp(37));
  o.mixer.Play(b, true);
  std::vector<float> all;
  for (int pass = 0; pass < 5; ++pass) {
    const auto out = o.Render(50);
    all.insert(all.end(), out.begin(), out.end());
  }
  for (int i = 0; i < 250; ++i) ASSERT_FLOAT_EQ(all[i * 2], ((i % 37) + 1) * 100 / 32768.0f) << i;
  EXPECT_TRUE(SoundMixer::IsPlaying(b));
}

TEST(SoundMixerPlay, EightBitMonoAtHalfTheRateStretchesAndCentres) {
  Offline o;
  const std::vector<std::uint8_t> bytes = {128, 192, 128, 64};  // 0, +0.5, 0, -0.5
  const SoundBuffer b = o.mixer.CreateBuffer(PcmFormat{22050, 1, 8}, bytes.data(), bytes.size());
  ASSERT_TRUE(b);
  o.mixer.Play(b, false);
  const auto out = o.Render(10);
  const float expected[] = {0.0f, 0.25f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.5f, 0.0f, 0.0f};
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(out[i * 2], expected[i]) << i;
    EXPECT_FLOAT_EQ(out[i * 2 + 1], expected[i]) << i;
  }
}

TEST(SoundMixerPlay, FormatsOutsideTheBuffersAreRefused) {
  SoundMixer mixer;
  const std::uint8_t bytes[8] = {};
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{44100, 0, 16}, bytes, 8));
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{44100, 3, 16}, bytes, 8));
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{44100, 1, 24}, bytes, 8));
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{99, 1, 8}, bytes, 8));
  EXPECT_FALSE(mixer.CreateBuffer(PcmFormat{44100, 2, 16}, bytes, 3));  // less than a frame
  EXPECT_TRUE(mixer.CreateBuffer(PcmFormat{200000, 2, 16}, bytes, 7));  // the odd bytes dropped
}

TEST(SoundMixerPlay, DuplicatesShareSamplesAndOverlap) {
  Offline o;
  const SoundBuffer first = o.Mono(Constant(400, 4096));
  const SoundBuffer second = o.mixer.Duplicate(first);
  o.mixer.Play(first, false);
  o.Render(100);
  o.mixer.Play(second, false);
  const auto out = o.Render(100);
  EXPECT_FLOAT_EQ(out[0], 2 * 4096 / 32768.0f);  // both sound at once
  EXPECT_EQ(SoundMixer::FrameCount(second), 400u);
}

TEST(SoundMixerRamp, ARestartCutsTheOldPlayOffThroughItsRamp) {
  Offline o;
  const SoundBuffer b = o.Mono(Constant(1000, 16384));
  o.mixer.Play(b, false);
  o.Render(100);
  o.mixer.Stop(b);
  o.mixer.SetPosition(b, 0);
  o.mixer.Play(b, false);
  const auto out = o.Render(100);
  // The new play at full level plus the old one fading out over 64 frames, then the new alone.
  EXPECT_NEAR(out[0], 0.5f + 0.5f * 63 / 64, 1e-6);
  EXPECT_GT(out[2 * 32], out[2 * 63]);
  EXPECT_FLOAT_EQ(out[2 * 64], 0.5f);
}

TEST(SoundMixerRamp, AStopFadesOverSixtyFourFramesAndAVolumeChangeGlides) {
  Offline o;
  const SoundBuffer b = o.Mono(Constant(1000, 16384));
  o.mixer.Play(b, true);
  o.Render(10);
  o.mixer.Stop(b);
  const auto stopped = o.Render(100);
  EXPECT_EQ(SoundingFrames(stopped), 63);
  for (int i = 1; i < 63; ++i) ASSERT_LT(stopped[i * 2], stopped[(i - 1) * 2]);

  o.mixer.Play(b, true);
  o.Render(10);
  o.mixer.SetVolume(b, -10000);
  const auto faded = o.Render(100);
  EXPECT_GT(faded[0], 0.0f);
  EXPECT_LT(faded[0], 0.5f);
  EXPECT_FLOAT_EQ(faded[2 * 64], 0.0f);
}

TEST(SoundMixerMix, TheSumIsClampedOnceAtTheOutput) {
  SoundMixer mixer;
  std::vector<std::uint8_t> bytes = Pcm16(Constant(64, 30000));
  std::vector<SoundBuffer> voices;
  for (int i = 0; i < 3; ++i) {
    voices.push_back(mixer.CreateBuffer(PcmFormat{44100, 1, 16}, bytes.data(), bytes.size()));
    mixer.Play(voices.back(), false);
  }
  mixer.SetVolume(voices[2], -10000);
  std::int16_t out[8];
  mixer.Render(out, 4);
  EXPECT_EQ(out[0], 32767);
  std::vector<float> raw(8);
  mixer.Play(voices[0], false);
  mixer.RenderFloat(raw.data(), 4);
  EXPECT_GT(raw[0], 1.0f);  // the float mix itself is not clamped
}

// A stream source that adds a constant and counts its calls.
struct ConstantSource : platform::MixSource {
  int calls = 0;
  void MixInto(float* stereo, int frames) override {
    ++calls;
    for (int i = 0; i < frames * 2; ++i) stereo[i] += 0.25f;
  }
};

// A source that is ending as it leaves (a fade it began as it left): the buffers of its ending
// still to mix.
struct EndingSource : ConstantSource {
  int left = 0;
  void MixInto(float* stereo, int frames) override {
    ConstantSource::MixInto(stereo, frames);
    if (left > 0) --left;
  }
  bool Ending() override { return left > 0; }
};

// A source leaves at the next buffer's start, or, ending, goes on being mixed from there
// without a gap until it has ended; then the mixer lets go of it.
TEST(SoundMixerMix, SourcesJoinAndLeaveAtBufferStartsOnceTheyHaveEnded) {
  for (int ending : {0, 2}) {
    SoundMixer mixer;
    auto source = std::make_shared<EndingSource>();
    mixer.AddSource(source);
    std::vector<float> out(8);
    mixer.RenderFloat(out.data(), 4);
    EXPECT_FLOAT_EQ(out[3], 0.25f);
    source->left = ending;
    mixer.RemoveSource(source);
    for (int buffer = 0; buffer <= ending; ++buffer) {
      mixer.RenderFloat(out.data(), 4);
      EXPECT_FLOAT_EQ(out[3], buffer < ending ? 0.25f : 0.0f) << ending;
    }
    EXPECT_EQ(source->calls, 1 + ending);
    mixer.AddSource(std::make_shared<ConstantSource>());  // a caller's call takes back what left
    EXPECT_EQ(source.use_count(), 1) << ending;
  }
}

// A mixer that no device pulls any more still lets go of what left it: Drain frees it on the
// caller's thread rather than at the end of the process, a source that never sounded too, and
// one whose ending no device will hear.
TEST(SoundMixerMix, DrainLetsGoOfWhatLeftTheMix) {
  SoundMixer mixer;
  auto played = std::make_shared<ConstantSource>();
  auto ending = std::make_shared<EndingSource>();
  auto never = std::make_shared<ConstantSource>();
  mixer.AddSource(played);
  mixer.AddSource(ending);
  std::vector<float> out(8);
  mixer.RenderFloat(out.data(), 4);  // the device's last buffer
  ending->left = 2;
  mixer.AddSource(never);
  mixer.RemoveSource(played);
  mixer.RemoveSource(ending);
  mixer.RemoveSource(never);
  mixer.Drain();
  EXPECT_EQ(played.use_count(), 1);
  EXPECT_EQ(ending.use_count(), 1);
  EXPECT_EQ(never.use_count(), 1);
  mixer.RenderFloat(out.data(), 4);
  EXPECT_FLOAT_EQ(out[3], 0.0f);
  EXPECT_EQ(played->calls, 1);
  EXPECT_EQ(ending->calls, 1);
  EXPECT_EQ(never->calls, 0);
}

// A source whose ending never ends, or a silent one that never was ending.
struct EndlessEnding : platform::MixSource {
  bool ending = false;
  void MixInto(float*, int) override {}
  bool Ending() override { return ending; }
};

// Whoever stops the device waits for what is leaving the mix, and only so long: until a buffer
// is mixed with nothing leaving (a stop's ramp heard, no operation on its way), or a few buffers
// when something never stops ending, or a bound of time when no device pulls at all.
TEST(SoundMixerLeaving, AWaitEndsOnceNothingLeavesAndNeverLaterThanItsBounds) {
  struct Case {
    const char* name;
    bool stopBuffer;   // a looping buffer stopped just before the wait
    bool endless;      // a source that keeps ending
    bool pulled;       // a device thread mixes buffers
    bool quiet;        // what the wait answers
  };
  const Case cases[] = {
      {"NothingPlays", false, false, true, true},
      {"AStoppedBuffer", true, false, true, true},
      {"AnEndingThatNeverEnds", false, true, true, false},
      {"AStopNoDeviceMixes", true, false, false, false},
  };
  for (const Case& c : cases) {
    Offline offline;
    SoundMixer& mixer = offline.mixer;
    const SoundBuffer buffer = offline.Mono(Constant(4096, 16384));
    mixer.Play(buffer, true);
    auto source = std::make_shared<EndlessEnding>();
    source->ending = c.endless;
    mixer.AddSource(source);
    offline.Render(1024);
    if (c.stopBuffer) mixer.Stop(buffer);
    std::jthread device;
    if (c.pulled) {
      device = std::jthread([&mixer](std::stop_token stop) {
        std::vector<float> out(2048);
        while (!stop.stop_requested()) {
          mixer.RenderFloat(out.data(), 1024);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      });
    }
    // Only the buffers can end a pulled wait that is not quiet: its time bound is an hour.
    const auto limit = c.pulled ? std::chrono::milliseconds(3600000) : std::chrono::milliseconds(20);
    EXPECT_EQ(mixer.WaitUntilNothingLeaves(4, limit), c.quiet) << c.name;
  }
}

// Withdrawing takes back only the unheard rest of the last render: what an earlier stream left
// to fade, or a settled render, is still heard to its end.
TEST(StreamFadeWithdraw, TakesBackOnlyTheLastRendersUnheardRest) {
  using platform::StreamFade;
  constexpr int kFade = StreamFade::kFrames;
  const auto Level = [](float level) {
    return [level](float* stereo, int frames) {
      for (int i = 0; i < frames * 2; ++i) stereo[i] += level;
    };
  };
  const auto Gain = [](int frame) { return static_cast<float>(kFade - frame) / static_cast<float>(kFade + 1); };
  struct Case {
    const char* name;
    bool settle;
    int heard;  // what Withdraw answers
    float latest;  // level left of the last render after it
  };
  for (const Case c : {Case{"Withdrawn", false, 10, 0.0f}, Case{"Settled", true, -1, 0.25f}}) {
    StreamFade fade;
    fade.Begin(Level(0.5f));
    std::vector<float> out(20, 0.0f);
    fade.MixInto(out.data(), 10);
    fade.Begin(Level(0.25f));
    fade.MixInto(out.data(), 10);
    if (c.settle) fade.Settle();
    EXPECT_EQ(fade.Withdraw(), c.heard) << c.name;
    std::vector<float> rest(static_cast<std::size_t>(kFade) * 2, 0.0f);
    fade.MixInto(rest.data(), kFade);
    EXPECT_FALSE(fade.Ending()) << c.name;
    // The second Begin started the fade's frames anew, the first render's rest 10 frames on.
    for (int f = 10; f < kFade; ++f) {
      const float expected = (f + 10 < kFade ? 0.5f * Gain(f + 10) : 0.0f) + c.latest * Gain(f);
      ASSERT_NEAR(rest[static_cast<std::size_t>(f - 10) * 2], expected, 1e-6f) << c.name << " frame " << f;
    }
  }
}

}  // namespace
