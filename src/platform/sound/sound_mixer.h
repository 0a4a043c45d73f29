#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>  // the clock's durations
#include <vector>

namespace platform {

// The layout of PCM samples as a sound file gives them.
struct PcmFormat {
  int rate = 22050;
  int channels = 1;  // 1 or 2, interleaved
  int bits = 8;      // 8 (unsigned) or 16 (signed, little-endian)
};

// Something that adds its own stereo signal to the mix, on the device's thread (the MIDI
// synthesiser, the Ogg player). `stereo` holds `frames` interleaved pairs to add to.
class MixSource {
 public:
  virtual ~MixSource() = default;
  virtual void MixInto(float* stereo, int frames) = 0;
  // Whether a source that has left the mix still has the last of its sound to add (a fade it
  // began as it left); the mixer goes on calling it until it has not.
  virtual bool Ending() { return false; }
};

// How every stream leaves the mix without a click, whatever it plays (a MIDI song, an Ogg file):
// at the moment it falls silent (a stop, a pause, a song change, its close) it renders what it
// would have played next, and that is heard in its place, faded to nothing over kFrames, from
// the frame where its output left off. A stream that falls silent again before a fade is
// heard out keeps the rest of the earlier one under the new one. Not locked itself: the stream
// keeps it under the lock that guards its playing, so a render sees either the stream playing
// or the fade that took its place, never a frame of neither.
class StreamFade {
 public:
  // About 5.8 ms. Each sample of a fade is a 257th quieter than the one before, which adds to
  // a step at most the sound's level over 257: under 0.004 of full scale even at full level,
  // where the sample game's songs step by 0.01 to 0.14 of it as they play.
  static constexpr int kFrames = 256;
  // The fade's level at its frame `frame` (0 the first), falling a 257th a frame from just
  // under full level to just over silence. A stream that comes back climbs the same steps the
  // other way, so a return sounds no steeper than a leaving.
  static constexpr float Level(int frame) {
    return static_cast<float>(kFrames - frame) / static_cast<float>(kFrames + 1);
  }

  // `render(stereo, frames)` adds the stream's next `frames` stereo frames to `stereo`.
  void Begin(const std::function<void(float* stereo, int frames)>& render);
  // Adds the next `frames` frames of what is left of the fade.
  void MixInto(float* stereo, int frames);
  bool Ending() const { return at_ < samples_.size(); }
  // Takes back the unheard rest of the last Begin's render, for a stream that goes on playing
  // itself: the frames of it already heard (kFrames once it is heard out), or -1 when there is
  // no render of its own (none begun since the last withdrawal, or settled).
  int Withdraw();
  // The last render stays to be heard whatever the stream does next (it plays something else).
  void Settle() { latest_.clear(); }

 private:
  std::vector<float> samples_;  // stereo frames of the fade
  std::vector<float> latest_;   // the last Begin's own part of samples_, until settled
  std::size_t at_ = 0;          // samples of it already heard
};

struct SoundVoice;
// One sound buffer: its samples (shared by its duplicates) and its own playing state.
using SoundBuffer = std::shared_ptr<SoundVoice>;

// Gain of a volume in hundredths of a decibel (-10000 to 0): 10^(v/2000), and -10000 silent.
float GainOfVolume(int hundredthsDb);
// Gains of the two sides for a pan (-10000 left .. 10000 right): the side away from the pan
// is quietened by the pan's amount, the near side stays whole.
void PanGains(int pan, float& left, float& right);

// Our own mixer: every sound buffer and stream source summed at the device rate into one
// stereo signal, clamped once. Callers never wait for the device: each operation becomes a
// command in a queue that the device's thread drains at the start of every buffer it mixes.
class SoundMixer {
 public:
  static constexpr int kRate = 44100;
  // Stops, restarts and volume changes glide over this many frames instead of clicking.
  static constexpr int kRampFrames = 64;

  SoundMixer();
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // A stopped buffer holding the samples (whole frames only; the rest is dropped); nullptr
  // for a format outside 1-2 channels, 8/16 bits and 100-200000 Hz.
  SoundBuffer CreateBuffer(const PcmFormat& format, const std::uint8_t* bytes, std::size_t size);
  // A new buffer sharing the samples of `source`, with its own position and settings.
  SoundBuffer Duplicate(const SoundBuffer& source);
  // The buffer leaves the mix (cut off through its ramp when sounding).
  void Release(const SoundBuffer& buffer);

  void Play(const SoundBuffer& buffer, bool loop);
  void Stop(const SoundBuffer& buffer);
  void SetPosition(const SoundBuffer& buffer, std::uint32_t frame);
  void SetVolume(const SoundBuffer& buffer, int hundredthsDb);
  void SetPan(const SoundBuffer& buffer, int pan);
  // Samples per second to play at; 0 = the file's own rate.
  void SetFrequency(const SoundBuffer& buffer, int rate);

  // As last set by the caller (the commands may still be on their way).
  static int Volume(const SoundBuffer& buffer);
  static int Pan(const SoundBuffer& buffer);
  static int Frequency(const SoundBuffer& buffer);
  // Playing as last seen by the device (a play just asked for counts as playing).
  static bool IsPlaying(const SoundBuffer& buffer);
  static std::size_t FrameCount(const SoundBuffer& buffer);

  void AddSource(std::shared_ptr<MixSource> source);
  // The source is no longer called once the next buffer has started, or once it has ended
  // when it is ending then; the mixer gives its reference back to a caller's thread, so a
  // source is never destroyed by the device.
  void RemoveSource(const std::shared_ptr<MixSource>& source);

  // What a render would take in first, without mixing: every operation asked for so far is
  // applied, and what left the mix, ending or not, is freed on the caller's thread. For a mixer
  // that no device pulls any more, so that nothing it held waits for the end of the process.
  void Drain();

  // For the one who stops the device: waits until a buffer is mixed with nothing leaving the
  // mix (every stopped or released buffer's ramp and every stream's fade heard to its end, no
  // operation still on its way to the device), or until `buffers` more buffers have been mixed
  // without that, or `limit` has passed, so that a device that no longer pulls, or a stream
  // that never stops ending, holds the caller no longer. True when the mix went quiet.
  bool WaitUntilNothingLeaves(int buffers, std::chrono::milliseconds limit);

  // The device's side: mixes `frames` stereo frames. Never blocks on a caller for longer
  // than it takes to hand the command queue over.
  void Render(std::int16_t* stereo, int frames);
  void RenderFloat(float* stereo, int frames);

 private:
  struct Command;
  struct Tail;
  void Push(Command command);
  void MixLocked(float* stereo, int frames);
  void ApplyPending();
  void Apply(Command& command);
  void MixVoice(SoundVoice& voice, float* stereo, int frames);
  void MixTails(float* stereo, int frames);
  void StartTail(SoundVoice& voice);
  void MixLeaving(float* stereo, int frames);
  void LetGo(std::shared_ptr<MixSource> source);
  bool SomethingLeaving();
  void CountMix();

  std::mutex queueMutex_;
  std::vector<Command> pending_;
  std::vector<std::shared_ptr<MixSource>> released_;  // back from the device, freed by callers

  // The device thread's own state.
  std::mutex renderMutex_;  // one render at a time (the null device and offline tests)
  std::vector<Command> draining_;
  std::vector<SoundBuffer> voices_;
  std::vector<std::shared_ptr<MixSource>> sources_;
  std::vector<std::shared_ptr<MixSource>> leaving_;  // removed, still ending
  std::vector<Tail> tails_;
  std::vector<float> scratch_;

  // Buffers mixed so far, and whether the last of them left anything still leaving the mix.
  std::mutex mixedMutex_;
  std::condition_variable mixed_;
  std::uint64_t mixes_ = 0;
  bool leavingAfterLast_ = false;
};

}  // namespace platform
