#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/sound_mixer.h"

namespace platform {

// Plays one Ogg Vorbis file held in memory into the mixer, resampled to the device's rate
// with the mixer's own rule. A loop seeks back to the first sample, so the join is gapless.
// Stopped, closed, loaded over or deleted while it plays, it leaves through the mixer's stream
// fade, heard to its end after the player leaves the mix.
class OggPlayer : public MixSource, public std::enable_shared_from_this<OggPlayer> {
 public:
  static constexpr int kEndless = 0x7FFFFFFF;

  // Joins `mixer` at once; silent until a file is loaded and played.
  static std::shared_ptr<OggPlayer> Create(SoundMixer& mixer);
  ~OggPlayer() override;

  // False when the bytes are not an Ogg Vorbis stream of 1 or 2 channels.
  bool Load(std::string bytes);
  // Goes on from where a stop left the file; once a play has run to the file's end, starts it
  // over.
  void Play();
  void Stop();
  void Close();
  // kEndless repeats without end, 0 plays once; other counts repeat that many more times.
  void SetLoop(int count);
  // Leaves the mixer; the object does nothing afterwards.
  void Delete();

  bool Playing();
  int SourceRate();
  // Frames of the loaded file at its own rate.
  std::int64_t TotalFrames();

  void MixInto(float* stereo, int frames) override;
  bool Ending() override;

 private:
  explicit OggPlayer(SoundMixer& mixer);
  struct Decoder;
  // Where the file stands on its loops; the stop's read-ahead works on a copy of it.
  struct Course {
    int loops = 0;
    bool ended = false;
    bool reachedEnd = false;  // the file's end was decoded, where the loop count decides
  };
  bool Refill(Course& course);
  int Produce(float* stereo, int frames, std::uint64_t& pos, Course& course);
  int ProduceRamped(float* stereo, int frames, std::uint64_t& pos, Course& course, int& ramp);
  static float FadeGain(int frame, int ramp);
  static int RampFrom(float level);
  void FallSilent();
  // The file's first sample next, with the loop count as last set: for a decoder standing at
  // the file's start.
  void FromTheTop();

  std::mutex mutex_;
  SoundMixer& mixer_;
  std::unique_ptr<Decoder> decoder_;
  bool playing_ = false;
  bool deleted_ = false;
  // Decoded frames waiting (stereo), and the resampling position in them.
  std::vector<float> pcm_;
  std::size_t pcmFrames_ = 0;
  std::uint64_t pos_ = 0;
  std::uint64_t step_ = 0;
  Course course_;
  int loopsSet_ = 0;
  // A play ran out of the file: what is left in pcm_ is its end.
  bool spent_ = false;
  // Frames left of the climb back to full level after a play went on through a stop's fade.
  int rampIn_ = 0;
  // The climb left when the stream fade's own render began: that render carries it under the
  // fade's level.
  int fadeRamp_ = 0;
  StreamFade fade_;
};

}  // namespace platform
