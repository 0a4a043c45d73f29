#include "platform/sound/ogg_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/sound/vorbis_encoder.h"

namespace {

using platform::OggPlayer;
using platform::SoundMixer;

// A tone at 22050 Hz, half a second long unless told.
std::string Tone(double level = 12000, int frames = 11025) {
  platform::VorbisSource source;
  for (int i = 0; i < frames; ++i) source.samples.push_back(static_cast<std::int16_t>(level * std::sin(i * 0.2)));
  std::string bytes;
  EXPECT_TRUE(platform::EncodeOggVorbis(source, bytes));
  return bytes;
}

std::vector<float> Render(SoundMixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  mixer.RenderFloat(out.data(), frames);
  return out;
}

// Frames rendered until the player stops, in 1024-frame buffers; -1 when it never stops.
long PlayedFrames(SoundMixer& mixer, OggPlayer& player, int limitBuffers) {
  std::vector<float> out(2048);
  long sounding = 0;
  for (int i = 0; i < limitBuffers; ++i) {
    mixer.RenderFloat(out.data(), 1024);
    for (int f = 0; f < 1024; ++f) sounding += out[f * 2] != 0.0f ? 1 : 0;
    if (!player.Playing()) return sounding;
  }
  return -1;
}

TEST(OggPlayer, OnePlayEndsAndALoopCountRepeats) {
  const std::string tone = Tone();
  struct Case {
    int loop;
    long passes;  // -1: endless
  };
  for (const Case c : {Case{0, 1}, Case{2, 3}, Case{OggPlayer::kEndless, -1}}) {
    SoundMixer mixer;
    auto player = OggPlayer::Create(mixer);
    ASSERT_TRUE(player->Load(tone));
    EXPECT_EQ(player->SourceRate(), 22050);
    EXPECT_EQ(player->TotalFrames(), 11025);
    player->SetLoop(c.loop);
    player->Play();
    const long frames = PlayedFrames(mixer, *player, 200);
    if (c.passes < 0) {
      EXPECT_EQ(frames, -1);
    } else {
      // Twice the file's frames at the device rate for each pass, give or take the few
      // frames where the tone crosses zero.
      EXPECT_NEAR(frames, c.passes * 22050, 300) << c.loop;
    }
    player->Delete();
  }
}

// Once a play has run to the file's end, a play without a load starts the file over, its loop
// count as set: what is heard is the first play again, never what was left of the file's end.
TEST(OggPlayer, APlayAfterTheEndStartsTheFileOver) {
  const std::string tone = Tone();
  for (const int loop : {0, 2}) {
    SoundMixer mixer;
    auto player = OggPlayer::Create(mixer);
    ASSERT_TRUE(player->Load(tone));
    player->SetLoop(loop);
    player->Play();
    const std::vector<float> first = Render(mixer, 3000);
    const long firstFrames = PlayedFrames(mixer, *player, 200);
    player->Play();
    EXPECT_EQ(Render(mixer, 3000), first) << loop;
    EXPECT_EQ(PlayedFrames(mixer, *player, 200), firstFrames) << loop;
    player->Delete();
  }
}

TEST(OggPlayer, StopCloseAndBadFiles) {
  SoundMixer mixer;
  auto player = OggPlayer::Create(mixer);
  EXPECT_FALSE(player->Load(""));
  EXPECT_FALSE(player->Load("OggS and nothing that decodes"));
  const std::string tone = Tone();
  EXPECT_FALSE(player->Load(tone.substr(0, tone.size() / 8)));  // headers cut off
  ASSERT_TRUE(player->Load(tone));
  player->SetLoop(OggPlayer::kEndless);
  player->Play();
  std::vector<float> out(2048);
  mixer.RenderFloat(out.data(), 1024);
  player->Stop();
  mixer.RenderFloat(out.data(), 1024);
  // Silent once the stop's fade is heard.
  for (std::size_t i = platform::StreamFade::kFrames * 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
  player->Close();
  player->Play();  // nothing loaded: stays silent
  EXPECT_FALSE(player->Playing());
  player->Delete();
  EXPECT_FALSE(player->Load(tone));
}

// The largest difference between neighbouring samples of the left side, from frame `from` on.
float LargestStep(const std::vector<float>& stereo, std::size_t from = 0) {
  float largest = 0.0f;
  for (std::size_t i = std::max<std::size_t>(from, 1) * 2; i < stereo.size(); i += 2) {
    largest = std::max(largest, std::fabs(stereo[i] - stereo[i - 2]));
  }
  return largest;
}

struct WayToLeave {
  const char* name;
  std::function<void(OggPlayer&)> leave;
  bool next = false;  // another file plays from the same frame on
};

// Another tone, which a song change starts.
std::string NextTone() {
  platform::VorbisSource source;
  for (int i = 0; i < 11025; ++i) source.samples.push_back(static_cast<std::int16_t>(20000 * std::sin(i * 0.05)));
  std::string bytes;
  EXPECT_TRUE(platform::EncodeOggVorbis(source, bytes));
  return bytes;
}

// The first `frames` frames of `file` played on its own, looping.
std::vector<float> Alone(const std::string& file, int frames) {
  SoundMixer mixer;
  auto player = OggPlayer::Create(mixer);
  EXPECT_TRUE(player->Load(file));
  player->SetLoop(OggPlayer::kEndless);
  player->Play();
  std::vector<float> heard = Render(mixer, frames);
  player->Delete();
  return heard;
}

// `file` loaded into `player` and played looping: the mix from the start to a sample, past
// frame 5000, far louder than `own` step.
std::vector<float> PlayToALoudSample(SoundMixer& mixer, OggPlayer& player, const std::string& file, float own) {
  EXPECT_TRUE(player.Load(file));
  player.SetLoop(OggPlayer::kEndless);
  player.Play();
  std::vector<float> heard = Render(mixer, 5000);
  while (std::fabs(heard[heard.size() - 2]) <= 4 * own) {
    const std::vector<float> more = Render(mixer, 1);
    heard.insert(heard.end(), more.begin(), more.end());
  }
  return heard;
}

// A loud tone left, while it plays, at a sample far from silence: up to there the mix is what
// the tone plays, from there what is left of it fades out over the stream fade's frames and is
// then silent, stepping from one sample to the next no more than the tone itself does, also
// when the player leaves the mix at once. A song change starts the next file at that same
// frame, whole, over the fade. A play after a stop's fade goes on from the sample where it was
// heard to stop, climbing from silence back up the fade's own levels, so that it steps no more
// than the tone does either.
TEST(OggPlayer, FallsSilentThroughTheStreamFadeEveryWayItLeaves) {
  constexpr int kFade = platform::StreamFade::kFrames;
  const std::string tone = Tone(30000);
  const std::string nextTone = NextTone();
  const WayToLeave ways[] = {
      {"Stop", [](OggPlayer& player) { player.Stop(); }},
      {"Close", [](OggPlayer& player) { player.Close(); }},
      {"LoadOfAnother", [](OggPlayer& player) { ASSERT_TRUE(player.Load(Tone(0))); }},
      {"Delete", [](OggPlayer& player) { player.Delete(); }},
      {"SongChange",
       [&nextTone](OggPlayer& player) {
         player.Stop();
         player.Close();
         ASSERT_TRUE(player.Load(nextTone));
         player.SetLoop(OggPlayer::kEndless);
         player.Play();
       },
       true},
  };
  const std::vector<float> whole = Alone(tone, 20000);
  const float own = LargestStep(whole);
  const std::vector<float> nextHeard = Alone(nextTone, 2 * kFade);
  for (const WayToLeave& way : ways) {
    SoundMixer mixer;
    auto player = OggPlayer::Create(mixer);
    std::vector<float> heard = PlayToALoudSample(mixer, *player, tone, own);
    const std::size_t leftAt = heard.size() / 2;
    ASSERT_LT(leftAt * 2, whole.size());
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin())) << way.name;
    way.leave(*player);
    // What is left of the tone: the mix less the next file's sound.
    std::vector<float> after = Render(mixer, 2 * kFade);
    if (way.next) {
      for (std::size_t i = 0; i < after.size(); ++i) after[i] -= nextHeard[i];
    }
    heard.insert(heard.end(), after.begin(), after.end());
    const float leaving = LargestStep(heard, leftAt - 1);
    EXPECT_LE(leaving, own) << way.name;
    testing::Test::RecordProperty(way.name, std::to_string(leaving) + " of " + std::to_string(own));
    const auto Rms = [&](std::size_t from, std::size_t to) {
      double energy = 0.0;
      for (std::size_t f = from; f < to; ++f) energy += static_cast<double>(after[f * 2]) * after[f * 2];
      return std::sqrt(energy / static_cast<double>(to - from));
    };
    EXPECT_GT(Rms(0, kFade / 2), 0.05) << way.name << ": the tone fades";
    EXPECT_EQ(Rms(kFade, 2 * kFade), 0.0) << way.name;
    if (std::string(way.name) == "Stop") {
      player->Play();
      const std::vector<float> resumed = Render(mixer, 1000);
      heard.insert(heard.end(), resumed.begin(), resumed.end());
      EXPECT_LE(LargestStep(heard, leftAt - 1), own) << "the play goes on";
      const auto played = whole.begin() + static_cast<std::ptrdiff_t>(leftAt) * 2;
      for (int f = 0; f <= kFade; ++f) {
        const float climbing = platform::StreamFade::Level(kFade - 1 - f);
        ASSERT_NEAR(resumed[f * 2], played[f * 2] * climbing, 1e-6f) << "frame " << f << " of the climb";
      }
      EXPECT_TRUE(std::equal(resumed.begin() + (kFade + 1) * 2, resumed.end(), played + (kFade + 1) * 2));
    }
    player->Delete();
  }
}

// A play while a stop's fade still sounds goes on from the frame the fade has reached, never
// with the fade's rest on top of the song: the mix stays within the tone's own level and steps,
// climbs back to full level and from there is the tone played without a stop.
TEST(OggPlayer, APlayDuringTheStopsFadeGoesOnWithoutHearingTheSongTwice) {
  constexpr int kFade = platform::StreamFade::kFrames;
  const std::string tone = Tone(30000);
  const std::vector<float> whole = Alone(tone, 20000);
  const float own = LargestStep(whole);
  float peak = 0.0f;
  for (const float sample : whole) peak = std::max(peak, std::fabs(sample));
  for (const int fadeHeard : {0, 1, kFade / 2, kFade - 1}) {
    SoundMixer mixer;
    auto player = OggPlayer::Create(mixer);
    std::vector<float> heard = PlayToALoudSample(mixer, *player, tone, own);
    const std::size_t leftAt = heard.size() / 2;
    player->Stop();
    if (fadeHeard > 0) {
      const std::vector<float> fading = Render(mixer, fadeHeard);
      heard.insert(heard.end(), fading.begin(), fading.end());
    }
    player->Play();
    const std::vector<float> resumed = Render(mixer, 2 * kFade);
    heard.insert(heard.end(), resumed.begin(), resumed.end());
    EXPECT_LE(LargestStep(heard, leftAt - 1), own) << fadeHeard;
    float loudest = 0.0f;
    for (const float sample : resumed) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_LE(loudest, peak) << fadeHeard;
    const auto from = static_cast<std::ptrdiff_t>(fadeHeard) * 2;
    EXPECT_TRUE(std::equal(resumed.begin() + from, resumed.end(),
                           whole.begin() + static_cast<std::ptrdiff_t>(leftAt) * 2 + 2 * from))
        << fadeHeard;
    player->Delete();
  }
}

// Stops and plays in any mix of fades and climbs (a play climbing back after a fade heard out,
// stopped during that climb, played again during the new fade, and so on): each play goes on
// from the level last heard and climbs from there, so the mix never steps more than the tone.
TEST(OggPlayer, APlayGoesOnFromTheLevelHeardWhateverFadesAndClimbsCameBefore) {
  constexpr int kFade = platform::StreamFade::kFrames;
  const std::string tone = Tone(30000);
  const float own = LargestStep(Alone(tone, 20000));
  // Frames heard after each call in turn, the calls being Stop, Play, Stop, Play, ...; a last
  // Play ends every row.
  const std::vector<std::vector<int>> rows = {
      {kFade + 44, 0, 10},        {kFade + 44, 20, 10}, {kFade + 44, 100, 100}, {kFade + 44, 20, 0},
      {kFade + 44, 250, 200},     {10, 5, 30, 40, 3},   {kFade + 44, 0, 0},     {100, 0, 100, 10, 50},
      {kFade + 44, 3, kFade - 1}, {0, 0, 0, 7, 7},
  };
  for (const std::vector<int>& row : rows) {
    std::string name;
    for (const int frames : row) name += std::to_string(frames) + " ";
    SoundMixer mixer;
    auto player = OggPlayer::Create(mixer);
    std::vector<float> heard = PlayToALoudSample(mixer, *player, tone, own);
    const std::size_t leftAt = heard.size() / 2;
    for (std::size_t call = 0; call <= row.size(); ++call) {
      if (call % 2 == 0) {
        player->Stop();
      } else {
        player->Play();
      }
      const int frames = call < row.size() ? row[call] : 3 * kFade;
      if (frames > 0) {
        const std::vector<float> more = Render(mixer, frames);
        heard.insert(heard.end(), more.begin(), more.end());
      }
    }
    ASSERT_TRUE(player->Playing()) << name;
    EXPECT_LE(LargestStep(heard, leftAt - 1), own) << name;
    // Back at full level: the last frames are the tone's own loud samples.
    float loudest = 0.0f;
    for (std::size_t i = heard.size() - 2 * kFade; i < heard.size(); ++i) {
      loudest = std::max(loudest, std::fabs(heard[i]));
    }
    EXPECT_GT(loudest, 0.85f) << name;
    player->Delete();
  }
}

// A loop count set after a stop decides what follows the file's end when play goes on, though
// the stop's fade read past that end with the count of before.
TEST(OggPlayer, ALoopCountSetAfterAStopHoldsWhenPlayGoesOn) {
  const std::string shortTone = Tone(12000, 800);  // 1600 frames at the device rate
  struct Case {
    int before;
    int after;
    long framesLeft;  // -1: endless
  };
  for (const Case c : {Case{0, OggPlayer::kEndless, -1}, Case{0, 1, 100 + 1600}, Case{OggPlayer::kEndless, 0, 100}}) {
    SoundMixer mixer;
    auto player = OggPlayer::Create(mixer);
    ASSERT_TRUE(player->Load(shortTone));
    player->SetLoop(c.before);
    player->Play();
    Render(mixer, 1500);
    player->Stop();
    Render(mixer, 300);
    player->SetLoop(c.after);
    player->Play();
    const long frames = PlayedFrames(mixer, *player, 20);
    if (c.framesLeft < 0) {
      EXPECT_EQ(frames, -1) << c.before << " then " << c.after;
    } else {
      // Give or take the few frames where the tone crosses zero.
      EXPECT_NEAR(frames, c.framesLeft, 20) << c.before << " then " << c.after;
    }
    player->Delete();
  }
}

}  // namespace
