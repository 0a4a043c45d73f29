#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/midi_synth.h"
#include "platform/sound/sound_mixer.h"

namespace platform {

// A buffer of stream events handed to the device. The events are 12-byte records
// {delta ticks, stream id 0, event} followed, for long events, by their bytes padded to a
// multiple of four; `bytesRecorded` of `data` are used.
// The player fills a header only while it is out of the queue; `flags` and `offset` are also
// written by the mixing thread, so they are atomic: a player that sees the header leave the
// queue also sees every access the device made to it before.
struct MidiHeader {
  std::vector<std::uint8_t> data;
  std::uint32_t bytesRecorded = 0;
  std::atomic<std::uint32_t> flags = 0;
  std::uintptr_t user = 0;
  std::atomic<std::uint32_t> offset = 0;  // the record whose callback was reached last
};

inline constexpr std::uint32_t kMidiHeaderDone = 0x1;
inline constexpr std::uint32_t kMidiHeaderPrepared = 0x2;
inline constexpr std::uint32_t kMidiHeaderInQueue = 0x4;

// The event word: its type in the top byte, its data in the low 24 bits.
inline constexpr std::uint32_t kMidiEventShort = 0x00000000;
inline constexpr std::uint32_t kMidiEventTempo = 0x01000000;
inline constexpr std::uint32_t kMidiEventNop = 0x02000000;
inline constexpr std::uint32_t kMidiEventLong = 0x80000000;
inline constexpr std::uint32_t kMidiEventCallback = 0x40000000;

// A MIDI stream: our own sequencer that plays queued headers into a synthesiser at the
// mixer's rate, each event at its own frame. Ticks become frames exactly (integer time in
// fractions of a frame), for quarter-note divisions with tempo events and for SMPTE
// divisions. Reaching an event flagged for a callback calls `notify` on the device's thread;
// a header whose last event has been reached is done before that call.
// A stream is heard while it plays; stopped or paused it adds nothing to the mix, but for the
// last notes of a song that reached its end, which ring out, and for the mixer's stream fade
// where it fell silent otherwise (a stop, a pause, a reset or a close while it was heard): what
// the synthesiser would have played next, faded to nothing, in place of a cut that clicks.
// The synthesiser is the caller's and outlives the device: streams come and go with each song,
// the synthesiser stays. Every call into it is made under the device's lock, and none after
// Close, so a closing stream and the next one never play it both.
class MidiStreamDevice : public MixSource, public std::enable_shared_from_this<MidiStreamDevice> {
 public:
  using Notify = std::function<void(MidiHeader* header)>;

  // Plays `synth` into `mixer` once opened.
  static std::shared_ptr<MidiStreamDevice> Open(SoundMixer& mixer, MidiSynth& synth, Notify notify);
  ~MidiStreamDevice() override;

  // Each returns false with a text in `error` when the call cannot be done.
  bool SetTimeDivision(int division, std::string& error);
  bool Prepare(MidiHeader* header, std::string& error);
  bool Unprepare(MidiHeader* header, std::string& error);
  bool Out(MidiHeader* header, std::string& error);
  bool Restart(std::string& error);
  // Playing stops where it is, every voice silenced after its fade, the pedals kept as the
  // song left them; Restart goes on from there.
  bool Pause(std::string& error);
  // What a stop leaves of the notes that sound: nothing, or (at the song's own end, where a
  // loop starts again at once) their releases.
  enum class Tail { Cut, RingOut };
  // Every queued header done, back to the start, pedals up and every key let go; the voices
  // silenced after their fade, or left to ring out.
  bool Stop(std::string& error, Tail tail = Tail::Cut);
  // As Stop, and the synthesiser back to its power-on state.
  bool Reset(std::string& error);
  // Leaves the mixer once its fade is heard; neither a callback nor a call into the
  // synthesiser comes after it returns. Later calls fail.
  void Close();

  std::uint32_t PositionTicks();
  int Tempo();

  void MixInto(float* stereo, int frames) override;
  bool Ending() override;

 private:
  enum class State { Stopped, Playing, Paused };
  MidiStreamDevice(SoundMixer& mixer, MidiSynth& synth, Notify notify);
  bool Usable(std::string& error) const;
  void Retime();
  bool FetchNext();
  void ApplyCurrent();
  void FlushQueue();
  void FinishFront();
  void StopLocked(Tail tail);
  bool Audible() const;
  void FadeOut();

  std::mutex mutex_;
  SoundMixer& mixer_;
  MidiSynth& synth_;
  Notify notify_;
  bool closed_ = false;
  State state_ = State::Stopped;
  bool ringingOut_ = false;  // stopped with its releases still heard
  StreamFade fade_;
  std::deque<MidiHeader*> queue_;
  std::uint32_t offset_ = 0;  // of the next record in the front header
  bool haveEvent_ = false;
  std::uint32_t eventDelta_ = 0;
  // Time to the current event in 1/den_ frames; may go below 0 by less than a frame.
  __int128 untilNext_ = 0;
  std::int64_t perTick_ = 0;  // 1/den_ frames per tick
  std::int64_t den_ = 1;
  int division_ = 96;  // until the stream's own is set
  int tempo_ = 500000;
  std::uint32_t ticks_ = 0;
};

}  // namespace platform
