#include "sound/music_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/report_log.h"
#include "platform/sound/sound_mixer.h"
#include "platform/sound/midi_synth.h"
#include "platform/sound/vorbis_encoder.h"
#include "sound/midi_fixture.h"
#include "sound/music_output.h"
#include "support/bad_index_log.h"
#include "support/temp_folder.h"
#include "tools/sample_game_fixture.h"

namespace {

using namespace soundtest;

// What the fake Ogg objects were asked to do, in order.
std::vector<std::string>* g_calls = nullptr;

class FakeVox : public cVoxObject {
 public:
  bool Load(const char* path) override {
    g_calls->push_back(std::string("Load ") + path);
    return std::strstr(path, "missing") == nullptr;
  }
  void Play() override { g_calls->push_back("Play"); }
  void Stop() override { g_calls->push_back("Stop"); }
  void Close() override { g_calls->push_back("Close"); }
  void SetLoop(std::int32_t count) override { g_calls->push_back("SetLoop " + std::to_string(count)); }
  void Delete() override { g_calls->push_back("Delete"); }
};

std::unique_ptr<cVoxObject> MakeFakeVox() { return std::make_unique<FakeVox>(); }

class SilentSynth : public platform::MidiSynth {
  void ShortMessage(std::uint32_t) override {}
  void LongMessage(const std::uint8_t*, std::size_t) override {}
  void AllNotesOff() override {}
  void AllSoundsOff(Pedals) override {}
  void Reset() override {}
  void MixInto(float*, int) override {}
};

class MusicManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    g_calls = &calls_;
    SetVoxFactory(&MakeFakeVox);
    SetMusicSynth(&synth_);
    SetMusicMixer(&mixer_);
    folder_.Write("bgm/Song.mid", Smf(0, 96, {Ev(0, Bytes({0x90, 60, 100})) + Ev(96, kEndOfTrack)}));
    current_.emplace(folder_.path());
    ASSERT_TRUE(LogInit((folder_.path() / "Report_Game.txt").string()));
    std::memcpy(ogg_, BgmOggNames, sizeof ogg_);
    std::memcpy(midi_, BgmMidiNames, sizeof midi_);
  }
  void TearDown() override {
    bgm_.Release();
    SetMusicMixer(nullptr);
    SetMusicSynth(nullptr);
    ResetVoxFactory();
    LogInit("/dev/null");
  }

  platform::SoundMixer mixer_;
  SilentSynth synth_;
  std::vector<std::string> calls_;
  MusicNameRow ogg_[kMusicTracks];
  MusicNameRow midi_[kMusicTracks];
  testsupport::TempFolder folder_;
  std::optional<testsupport::ScopedCurrentFolder> current_;
  cBgm bgm_;
};

TEST_F(MusicManagerTest, SetTrackSortsFilesByExtension) {
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
  struct Case {
    const char* file;
    int result;
    int kind;
    const char* oggRow;
    const char* midiRow;
  };
  const std::string longName = "bgm\\" + std::string(260, 'a') + ".ogg";
  const Case cases[] = {
      {"bgm\\Song.MID", 1, kTrackMidi, "bgm\\Title.ogg", "bgm\\Song.mid"},
      {"bgm\\Song.mid", 1, kTrackMidi, "bgm\\Title.ogg", "bgm\\Song.mid"},
      {"bgm\\Song.ogg", 1, kTrackOgg, "bgm\\Song.ogg", "bgm\\Title.mid"},
      {"bgm\\Song.OGG", 1, kTrackOgg, "bgm\\Song.OGG", "bgm\\Title.mid"},
      {"bgm\\Song.Ogg", 0, kTrackEither, "bgm\\Song.Ogg", "bgm\\Song.Ogg"},
      {"bgm\\Song.wav", 0, kTrackEither, "bgm\\Song.wav", "bgm\\Song.wav"},
      {"bgm\\Song", 0, kTrackEither, "", ""},
      {longName.c_str(), 0, kTrackEither, "", ""},
  };
  for (const Case& c : cases) {
    std::memcpy(ogg_, BgmOggNames, sizeof ogg_);
    std::memcpy(midi_, BgmMidiNames, sizeof midi_);
    EXPECT_EQ(bgm_.SetTrack(0, c.file), c.result) << c.file;
    EXPECT_EQ(bgm_.TrackType(0), c.kind) << c.file;
    EXPECT_STREQ(ogg_[0], c.oggRow) << c.file;
    EXPECT_STREQ(midi_[0], c.midiRow) << c.file;
  }
  EXPECT_EQ(bgm_.SetTrack(5, "bgm\\Song.ogg"), 0);
}

TEST_F(MusicManagerTest, OggStopsMidiAndMidiStopsOgg) {
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
  bgm_.SetTrack(1, "bgm\\Song.mid");
  bgm_.SetTrack(0, "bgm\\Song.ogg");
  ASSERT_EQ(bgm_.Play(0, 1, true), 1);
  cMidiStream* midi = bgm_.MidiList().Player(0);
  ASSERT_NE(midi, nullptr);
  EXPECT_EQ(midi->State(), cMidiStream::kPlaying);

  calls_.clear();
  ASSERT_EQ(bgm_.Play(0, 0, true), 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Close", "Load bgm\\Song.ogg", "SetLoop 2147483647", "Play"}));
  EXPECT_EQ(midi->State(), cMidiStream::kStopped);
  EXPECT_EQ(bgm_.Vox().Current(), 0);

  calls_.clear();
  ASSERT_EQ(bgm_.Play(0, 1, false), 1);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Stop"}));
  EXPECT_EQ(bgm_.Vox().Current(), -1);
}

TEST_F(MusicManagerTest, ATrackThatCannotPlayLeavesSilence) {
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
  bgm_.SetTrack(0, "bgm\\Song.ogg");
  ASSERT_EQ(bgm_.Play(0, 0, true), 1);
  // Either kind: the Ogg try fails, the MIDI list refuses a name not ending in "mid".
  bgm_.SetTrack(2, "bgm\\missing.xm");
  calls_.clear();
  EXPECT_EQ(bgm_.Play(0, 2, true), 0);
  EXPECT_EQ(calls_, (std::vector<std::string>{"Stop", "Close", "Load bgm\\missing.xm"}));
  EXPECT_EQ(bgm_.Vox().Current(), -1);
  // A name without an extension tries nothing.
  bgm_.SetTrack(3, "bgm\\nothing");
  calls_.clear();
  EXPECT_EQ(bgm_.Play(0, 3, true), 0);
  EXPECT_TRUE(calls_.empty());
  // A MIDI file that is not there.
  bgm_.SetTrack(4, "bgm\\missing.mid");
  EXPECT_EQ(bgm_.Play(0, 4, true), 0);
}

TEST_F(MusicManagerTest, AFailedInitPlaysNothingAndMusicOffDoesNothing) {
  SetVoxFactory(nullptr);
  testsupport::TempFolder logs;
  EXPECT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 0);
  EXPECT_TRUE(bgm_.Initialised());
  EXPECT_EQ(bgm_.SetTrack(0, "bgm\\Song.mid"), 0);
  EXPECT_EQ(bgm_.Play(0, 0, true), 0);
  EXPECT_EQ(bgm_.MidiList().Player(0), nullptr);
  bgm_.Release();

  cBgm off;
  EXPECT_EQ(off.SetTrack(0, "bgm\\Song.mid"), 1);
  EXPECT_EQ(off.Play(0, 0, true), 1);
  EXPECT_EQ(off.MidiList().Player(0), nullptr);
}

// A track past the table handed to Init is reported by the track kinds' checked list, and the
// music stops; the fixed name tables are not touched for it. After a failed Init there is no
// table to report against: nothing plays and nothing is reported.
TEST_F(MusicManagerTest, ATrackPastTheTableIsReportedAndItsNameRowsLeftAlone) {
  using testsupport::BadIndexLog;
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
  {
    BadIndexLog log;
    EXPECT_EQ(bgm_.SetTrack(kMusicTracks, "bgm\\Song.mid"), 0);
    EXPECT_EQ(bgm_.Play(0, -1, true), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{BadIndexLog::VectorLine(kMusicTracks, kMusicTracks, 4),
                                                     BadIndexLog::VectorLine(-1, kMusicTracks, 4)}));
    EXPECT_EQ(log.Closes(), 2);
    EXPECT_EQ(std::memcmp(ogg_, BgmOggNames, sizeof ogg_), 0);
    EXPECT_EQ(std::memcmp(midi_, BgmMidiNames, sizeof midi_), 0);
  }
  bgm_.Release();
  SetVoxFactory(nullptr);
  cBgm failed;
  ASSERT_EQ(failed.Init(1, ogg_, midi_, kMusicTracks), 0);
  BadIndexLog log;
  EXPECT_EQ(failed.SetTrack(0, "bgm\\Song.mid"), 0);
  EXPECT_EQ(failed.Play(0, 0, true), 0);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(log.Closes(), 0);
}

TEST_F(MusicManagerTest, ReleaseDeletesEveryPlayer) {
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
  bgm_.Release();
  EXPECT_EQ(calls_, (std::vector<std::string>{"Delete"}));
  EXPECT_FALSE(bgm_.Initialised());
  EXPECT_EQ(bgm_.Play(0, 0, true), 1);
}

// A song that holds an organ chord on the sustain pedal after its keys let go, and a song of
// no notes. The chord sounds for as long as anything holds it.
const std::string kPedalSong =
    Smf(0, 96, {Ev(0, Bytes({0xC0, 19})) + Ev(0, Bytes({0xB0, 64, 127})) + Ev(0, Bytes({0x90, 60, 100})) +
                Ev(0, Bytes({0x90, 67, 100})) + Ev(96, Bytes({0x80, 60, 0})) + Ev(0, Bytes({0x80, 67, 0})) +
                Ev(96 * 40, kEndOfTrack)});
const std::string kQuietSong = Smf(0, 96, {Ev(96 * 40, kEndOfTrack)});

struct WayToStop {
  const char* name;
  std::function<void(cBgm&)> stop;
  bool midiOnly = false;  // a pause: the Ogg player has none, and plays on
};

// Every way the manager stops a song, through the real synthesiser with its soundfont and the
// real Ogg decoder: after each, a song that held its chord on the pedal is silent at once, also
// under the next song (nothing of the last one's voices or of its reverb comes back in it).
class MusicStopTest : public MusicManagerTest, public testing::WithParamInterface<WayToStop> {
 protected:
  void SetUp() override {
    MusicManagerTest::SetUp();
    SetMusicSynth(nullptr);
    ResetVoxFactory();
    MakeMusicSynth();
    folder_.Write("bgm/Pedal.mid", kPedalSong);
    folder_.Write("bgm/Quiet.mid", kQuietSong);
    // Two seconds of silence.
    platform::VorbisSource silence;
    silence.samples.assign(2 * 22050, 0);
    std::string bytes;
    ASSERT_TRUE(platform::EncodeOggVorbis(silence, bytes));
    folder_.Write("bgm/Song.ogg", bytes);
  }
  void TearDown() override {
    MusicManagerTest::TearDown();
    Render(1);  // lets the closed streams go
    FreeMusicSynth();
  }
  double Rms(int frames) {
    const std::vector<float> out = Render(frames);
    double energy = 0.0;
    for (float v : out) energy += static_cast<double>(v) * v;
    return std::sqrt(energy / static_cast<double>(out.size()));
  }
  std::vector<float> Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer_.RenderFloat(out.data(), frames);
    return out;
  }
};

TEST_P(MusicStopTest, LeavesNoChordHeldByThePedal) {
  ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
  bgm_.SetTrack(0, "bgm\\Pedal.mid");
  ASSERT_EQ(bgm_.Play(0, 0, true), 1);
  Rms(platform::SoundMixer::kRate);
  ASSERT_GT(Rms(platform::SoundMixer::kRate / 2), 0.005) << "the pedal holds the chord";
  GetParam().stop(bgm_);
  EXPECT_GT(Rms(platform::StreamFade::kFrames), 0.001) << "the chord fades";
  EXPECT_LT(Rms(2 * platform::SoundMixer::kRate), 1e-5);
}

// The largest difference between neighbouring samples of one side, from `from` on.
float LargestStep(const std::vector<float>& stereo, std::size_t from = 0) {
  float largest = 0.0f;
  for (std::size_t i = std::max<std::size_t>(from, 1) * 2; i < stereo.size(); ++i) {
    largest = std::max(largest, std::fabs(stereo[i] - stereo[i - 2]));
  }
  return largest;
}

// Every song of the sample game, MIDI and Ogg, left at a sample further from silence than the
// song's own largest step, where a cut would step further than the song does: the mix steps
// from one sample to the next by no more than the song itself does as it plays.
TEST_P(MusicStopTest, EndsEverySampleSongNoSteeperThanItPlays) {
  constexpr int kSecond = platform::SoundMixer::kRate;
  constexpr int kPlayed = 6 * kSecond;
  const char* const kSongs[] = {"bgm\\Title.mid", "bgm\\Meadow.mid", "bgm\\Dusk.mid",     "bgm\\Night.mid",
                                "bgm\\Camp.MID",  "bgm\\WorldMap.ogg"};
  std::map<std::string, std::string> sample = sampletest::FolderContents(sampletest::SampleGame::Folder());
  for (const char* song : kSongs) {
    if (GetParam().midiOnly && std::string(song).ends_with(".ogg")) continue;
    if (!bgm_.Initialised()) {
      ASSERT_EQ(bgm_.Init(1, ogg_, midi_, kMusicTracks), 1);
    }
    std::string file = song;
    std::replace(file.begin(), file.end(), '\\', '/');
    ASSERT_TRUE(sample.contains(file)) << song;
    folder_.Write(file, sample[file]);
    bgm_.SetTrack(0, song);
    ASSERT_EQ(bgm_.Play(0, 0, true), 1) << song;
    const std::vector<float> played = Render(kPlayed);
    const float own = LargestStep(played);
    // Its loudest place after the first second, the worst for a cut. Played again, a MIDI song
    // is not the same sample for sample (the chorus goes on where it was), so it is left near
    // there, at the crest of the first wave that lies further from silence than its largest step.
    std::size_t loudest = kSecond;
    for (std::size_t frame = kSecond; frame < kPlayed; ++frame) {
      if (std::fabs(played[frame * 2]) > std::fabs(played[loudest * 2])) loudest = frame;
    }
    ASSERT_EQ(bgm_.Play(0, 0, true), 1) << song;
    std::vector<float> heard = Render(static_cast<int>(loudest) - kSecond / 20);
    while (std::fabs(heard[heard.size() - 2]) <= own && heard.size() < (loudest + kSecond / 20) * 2) {
      const std::vector<float> next = Render(1);
      heard.insert(heard.end(), next.begin(), next.end());
    }
    for (bool rising = true; rising;) {
      const std::vector<float> next = Render(1);
      rising = std::fabs(next[0]) > std::fabs(heard[heard.size() - 2]);
      heard.insert(heard.end(), next.begin(), next.end());
    }
    const std::size_t leftAt = heard.size() / 2 - 1;
    ASSERT_GT(std::fabs(heard[leftAt * 2]), own) << song << " has no place to be left where a cut shows";
    GetParam().stop(bgm_);
    const std::vector<float> after = Render(kSecond / 10);
    heard.insert(heard.end(), after.begin(), after.end());
    const float leaving = LargestStep(heard, leftAt);
    EXPECT_LE(leaving, own) << song << " left at frame " << leftAt;
    RecordProperty(std::string(song + 4), std::to_string(leaving) + " of " + std::to_string(own));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MusicStopTest,
    testing::Values(WayToStop{"Stop", [](cBgm& bgm) { bgm.Stop(); }},
                    WayToStop{"AnOggSong",
                              [](cBgm& bgm) {
                                bgm.SetTrack(1, "bgm\\Song.ogg");
                                EXPECT_EQ(bgm.Play(0, 1, true), 1);
                              }},
                    WayToStop{"AnOggSongThatFailsToStart",
                              [](cBgm& bgm) {
                                bgm.SetTrack(1, "bgm\\missing.ogg");
                                EXPECT_EQ(bgm.Play(0, 1, true), 0);
                              }},
                    WayToStop{"AMidiSongThatFailsToStart",
                              [](cBgm& bgm) {
                                bgm.SetTrack(1, "bgm\\missing.mid");
                                EXPECT_EQ(bgm.Play(0, 1, true), 0);
                              }},
                    WayToStop{"AnotherMidiSong",
                              [](cBgm& bgm) {
                                bgm.SetTrack(1, "bgm\\Quiet.mid");
                                EXPECT_EQ(bgm.Play(0, 1, true), 1);
                              }},
                    WayToStop{"MusicSwitchedOff", [](cBgm& bgm) { bgm.Release(); }},
                    WayToStop{"Paused", [](cBgm& bgm) { bgm.MidiList().StopAll(true); }, true}),
    [](const testing::TestParamInfo<WayToStop>& info) { return std::string(info.param.name); });

}  // namespace
