#include "platform/sound/midi_stream_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/sound/midi_synth.h"

namespace {

using platform::MidiHeader;
using platform::MidiStreamDevice;

struct Log {
  std::int64_t frames = 0;
  std::vector<std::pair<std::int64_t, std::uint32_t>> shorts;
  int resets = 0;
};
Log* g_log = nullptr;

class Recorder : public platform::MidiSynth {
  void ShortMessage(std::uint32_t m) override { g_log->shorts.push_back({g_log->frames, m}); }
  void LongMessage(const std::uint8_t*, std::size_t) override {}
  void AllNotesOff() override {}
  void AllSoundsOff(Pedals) override {}
  void Reset() override { ++g_log->resets; }
  void MixInto(float*, int frames) override { g_log->frames += frames; }
};

// Stream records as the player writes them.
struct Records {
  MidiHeader header;
  Records() { header.data.resize(240); }
  Records& Add(std::uint32_t delta, std::uint32_t event, std::vector<std::uint8_t> params = {}) {
    std::uint8_t* at = header.data.data() + header.bytesRecorded;
    std::memcpy(at, &delta, 4);
    std::memset(at + 4, 0, 4);
    std::memcpy(at + 8, &event, 4);
    if (!params.empty()) std::memcpy(at + 12, params.data(), params.size());
    header.bytesRecorded += 12 + ((static_cast<std::uint32_t>(params.size()) + 3) & ~3u);
    return *this;
  }
};

class MidiStreamDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    g_log = &log_;
    device_ = MidiStreamDevice::Open(mixer_, synth_, [this](MidiHeader* h) {
      reached_.push_back(h->offset);
      doneAtCallback_.push_back((h->flags & platform::kMidiHeaderDone) != 0);
    });
  }
  void TearDown() override { device_->Close(); }
  void Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer_.RenderFloat(out.data(), frames);
  }

  Log log_;
  Recorder synth_;
  platform::SoundMixer mixer_;
  std::string error_;
  std::vector<std::uint32_t> reached_;
  std::vector<bool> doneAtCallback_;
  std::shared_ptr<MidiStreamDevice> device_;
};

TEST_F(MidiStreamDeviceTest, CallsOutOfOrderFailWithAText) {
  Records r;
  r.Add(0, 0x90 | 60 << 8 | 100 << 16);
  EXPECT_FALSE(device_->Out(&r.header, error_));
  EXPECT_EQ(error_, "the header is not prepared");
  EXPECT_FALSE(device_->SetTimeDivision(0, error_));
  EXPECT_FALSE(device_->SetTimeDivision(0xE200, error_));  // 30 frames a second, 0 ticks a frame
  EXPECT_FALSE(device_->SetTimeDivision(0xE50A, error_));  // 27 frames a second
  EXPECT_TRUE(device_->SetTimeDivision(0xE30A, error_));   // 29.97
  r.header.bytesRecorded = 1000;
  EXPECT_FALSE(device_->Prepare(&r.header, error_));
  device_->Close();
  EXPECT_FALSE(device_->Restart(error_));
  EXPECT_EQ(error_, "the stream is closed");
}

TEST_F(MidiStreamDeviceTest, EventsTempoPositionAndTheDoneFlagBeforeTheCallback) {
  ASSERT_TRUE(device_->SetTimeDivision(100, error_));
  Records r;
  r.Add(0, platform::kMidiEventTempo | 1000000)             // a second a quarter: 441 frames a tick
      .Add(10, 0x90 | 60 << 8 | 100 << 16)
      .Add(0, platform::kMidiEventNop)
      .Add(5, platform::kMidiEventLong | 6, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .Add(5, platform::kMidiEventCallback | 0x2FFF);
  ASSERT_TRUE(device_->Prepare(&r.header, error_));
  ASSERT_TRUE(device_->Out(&r.header, error_));
  ASSERT_TRUE(device_->Restart(error_));
  Render(20000);
  ASSERT_EQ(log_.shorts.size(), 1u);  // the end marker is not sent
  EXPECT_EQ(log_.shorts[0].first, 4410);
  EXPECT_EQ(device_->Tempo(), 1000000);
  EXPECT_EQ(device_->PositionTicks(), 20u);
  EXPECT_EQ(reached_, (std::vector<std::uint32_t>{12 * 4 + 8}));
  // The header was done by the time its last event's callback came.
  EXPECT_EQ(doneAtCallback_, (std::vector<bool>{true}));
  EXPECT_EQ(r.header.flags & platform::kMidiHeaderInQueue, 0u);
}

TEST_F(MidiStreamDeviceTest, ResetSilencesAndGivesEveryHeaderBack) {
  Records a;
  Records b;
  a.Add(1000, 0x90 | 60 << 8 | 100 << 16);
  b.Add(0, 0x90 | 62 << 8 | 100 << 16);
  for (Records* r : {&a, &b}) {
    ASSERT_TRUE(device_->Prepare(&r->header, error_));
    ASSERT_TRUE(device_->Out(&r->header, error_));
  }
  ASSERT_TRUE(device_->Restart(error_));
  Render(100);
  ASSERT_TRUE(device_->Reset(error_));
  EXPECT_EQ(log_.resets, 1);
  EXPECT_EQ(a.header.flags & platform::kMidiHeaderDone, platform::kMidiHeaderDone);
  EXPECT_EQ(b.header.flags & platform::kMidiHeaderDone, platform::kMidiHeaderDone);
  EXPECT_EQ(device_->PositionTicks(), 0u);
  Render(100000);
  EXPECT_TRUE(log_.shorts.empty());
}

// The synthesiser outlives its streams: once a stream is closed, a render the mixer had begun
// with it still in hand adds nothing, and the next stream has the synthesiser to itself.
TEST_F(MidiStreamDeviceTest, AClosedStreamLeavesTheSynthesiserToTheNext) {
  ASSERT_TRUE(device_->Restart(error_));
  Render(100);
  device_->Close();
  std::shared_ptr<MidiStreamDevice> next = MidiStreamDevice::Open(mixer_, synth_, [](MidiHeader*) {});
  ASSERT_TRUE(next->Restart(error_));
  const std::int64_t before = log_.frames;
  std::vector<float> out(2 * 512);
  device_->MixInto(out.data(), 512);  // as from a render that began before the close
  Render(1000);
  EXPECT_EQ(log_.frames - before, 1000);
  EXPECT_FALSE(device_->Reset(error_));
  EXPECT_EQ(log_.resets, 0);
  next->Close();
}

// How a chord is held once its notes have sounded.
enum class Hold { Keys, SustainPedal, SostenutoPedal };
// How the stream leaves it.
enum class Leave { Stop, Pause, SongEnd };

struct HeldChordCase {
  const char* name;
  Hold hold;
  Leave leave;
};

// The real synthesiser with its soundfont.
class RealSynthTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string note;
    synth_ = platform::CreateFluidSynth(note);
    ASSERT_TRUE(note.empty()) << note;
    device_ = MidiStreamDevice::Open(mixer_, *synth_, [](MidiHeader*) {});
  }
  void TearDown() override {
    if (device_) device_->Close();
  }

  // Left-channel samples of `frames` frames of the mix.
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer_.RenderFloat(out.data(), frames);
    std::vector<float> left;
    for (std::size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    return left;
  }
  static double Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double energy = 0.0;
    for (std::size_t i = from; i < to; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(energy / static_cast<double>(to - from));
  }

  static float LargestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    return largest;
  }
  void Play(Records& song) {
    ASSERT_TRUE(device_->SetTimeDivision(96, error_));
    ASSERT_TRUE(device_->Prepare(&song.header, error_));
    ASSERT_TRUE(device_->Out(&song.header, error_));
    ASSERT_TRUE(device_->Restart(error_));
  }

  static constexpr int kSecond = platform::SoundMixer::kRate;
  static constexpr int kFade = platform::StreamFade::kFrames;
  static constexpr std::uint32_t kChurchOrgan = 19;
  std::unique_ptr<platform::MidiSynth> synth_;
  platform::SoundMixer mixer_;
  std::string error_;
  std::shared_ptr<MidiStreamDevice> device_;
};

// A pause keeps the pedals as the song left them: a note that the song, resumed, lets go while
// its sustain pedal is down is held on by the pedal as it would have been without the pause.
TEST_F(RealSynthTest, APauseKeepsThePedalDown) {
  Records song;
  song.Add(0, 0xC0 | kChurchOrgan << 8).Add(0, 0xB0 | 64 << 8 | 127 << 16);
  // At 120 beats a minute: the key goes down half a second in and lets go a quarter later.
  song.Add(96, 0x90 | 60 << 8 | 100 << 16).Add(48, 0x80 | 60 << 8);
  Play(song);
  Render(kSecond / 4);
  ASSERT_TRUE(device_->Pause(error_));
  Render(kSecond / 4);
  ASSERT_TRUE(device_->Restart(error_));
  const std::vector<float> resumed = Render(kSecond);
  const double keyDown = Rms(resumed, kSecond / 4, kSecond / 2);
  ASSERT_GT(keyDown, 0.005);
  // A quarter of a second after the key let go the note sounds on as loud as with the key down.
  EXPECT_GT(Rms(resumed, 3 * kSecond / 4, kSecond), keyDown / 2) << "the pedal holds the note";
}

// An organ chord: a tone that sounds for as long as anything holds it. Held by the keys or by
// a pedal after the keys let go, the chord sounds until the stream stops, pauses or reaches the
// song's end; a stop and a pause fade it out within a few milliseconds, stepping from sample to
// sample no more than the chord itself does, and the stream adds nothing more; the song's end
// lets it ring out. Either way no pedal holds it on: once the stream plays again (with nothing
// left to play, so that it renders the synthesiser alone), nothing of the chord comes back, not
// even its reverb.
class HeldChordTest : public RealSynthTest, public testing::WithParamInterface<HeldChordCase> {};

TEST_P(HeldChordTest, FadesOrRingsOutAndNoPedalHoldsItOn) {
  const HeldChordCase& c = GetParam();
  constexpr int kChord[] = {60, 64, 67};
  Records song;
  song.Add(0, 0xC0 | kChurchOrgan << 8);
  if (c.hold == Hold::SustainPedal) song.Add(0, 0xB0 | 64 << 8 | 127 << 16);
  for (int key : kChord) song.Add(0, 0x90 | key << 8 | 100 << 16);
  if (c.hold == Hold::SostenutoPedal) song.Add(0, 0xB0 | 66 << 8 | 127 << 16);
  if (c.hold != Hold::Keys) {
    // The keys let go half a second in (96 ticks at 120 beats a minute).
    for (std::size_t i = 0; i < std::size(kChord); ++i) song.Add(i == 0 ? 96 : 0, 0x80 | kChord[i] << 8);
  }
  Play(song);
  const std::vector<float> held = Render(kSecond);
  ASSERT_GT(Rms(held, kSecond / 2, kSecond), 0.005) << "the chord is held";

  switch (c.leave) {
    case Leave::Stop: ASSERT_TRUE(device_->Stop(error_)); break;
    case Leave::Pause: ASSERT_TRUE(device_->Pause(error_)); break;
    case Leave::SongEnd: ASSERT_TRUE(device_->Stop(error_, MidiStreamDevice::Tail::RingOut)); break;
  }
  const std::vector<float> left = Render(kSecond);
  if (c.leave == Leave::SongEnd) {
    EXPECT_GT(Rms(left, 0, kSecond / 100), 0.001) << "the chord's release is heard";
  } else {
    EXPECT_GT(Rms(left, 0, kFade), 0.001) << "the chord fades";
    EXPECT_EQ(Rms(left, kFade, kSecond), 0.0);
  }
  // From the chord's last sample before the stream left it on.
  std::vector<float> leaving(left.begin(), left.begin() + kFade + 1);
  leaving.insert(leaving.begin(), held.back());
  EXPECT_LE(LargestStep(leaving), LargestStep(std::vector<float>(held.begin() + kSecond / 2, held.end())));
  ASSERT_TRUE(device_->Restart(error_));
  const std::vector<float> after = Render(kSecond);
  EXPECT_LT(Rms(after, 0, kSecond), 0.0001);
}

INSTANTIATE_TEST_SUITE_P(
    HoldsAndLeaves, HeldChordTest,
    testing::Values(HeldChordCase{"KeysStopped", Hold::Keys, Leave::Stop},
                    HeldChordCase{"SustainPedalStopped", Hold::SustainPedal, Leave::Stop},
                    HeldChordCase{"SostenutoPedalStopped", Hold::SostenutoPedal, Leave::Stop},
                    HeldChordCase{"KeysPaused", Hold::Keys, Leave::Pause},
                    HeldChordCase{"SustainPedalPaused", Hold::SustainPedal, Leave::Pause},
                    HeldChordCase{"SostenutoPedalPaused", Hold::SostenutoPedal, Leave::Pause},
                    HeldChordCase{"SustainPedalAtTheSongsEnd", Hold::SustainPedal, Leave::SongEnd},
                    HeldChordCase{"SostenutoPedalAtTheSongsEnd", Hold::SostenutoPedal, Leave::SongEnd}),
    [](const testing::TestParamInfo<HeldChordCase>& info) { return std::string(info.param.name); });

}  // namespace
