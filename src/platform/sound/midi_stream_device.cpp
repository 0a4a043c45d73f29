/*
 * Plays queued MIDI stream headers into a shared synthesiser on the mixer's thread, turning tick
 * deltas into exact frame counts. The control calls and MixInto all take one mutex, so the queue,
 * header flags and playing state change only under it. MixInto works through the front header:
 * FetchNext reads the next delta, the synthesiser renders frames until that time is used up, and
 * ApplyCurrent sends the event and retires spent headers. Stopping, pausing, resetting or closing
 * first begins a StreamFade of the synthesiser, then silences it.
 */
#include "platform/sound/midi_stream_device.h"

#include <algorithm>

namespace platform {

namespace {

std::uint32_t Le32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

constexpr std::uint32_t kRecordBytes = 12;

}  // namespace

// The constructor is private, so every device is owned by a shared_ptr, as shared_from_this in
// Close requires.
std::shared_ptr<MidiStreamDevice> MidiStreamDevice::Open(SoundMixer& mixer, MidiSynth& synth, Notify notify) {
  std::shared_ptr<MidiStreamDevice> device(new MidiStreamDevice(mixer, synth, std::move(notify)));
  mixer.AddSource(device);
  return device;
}

MidiStreamDevice::MidiStreamDevice(SoundMixer& mixer, MidiSynth& synth, Notify notify)
    : mixer_(mixer), synth_(synth), notify_(std::move(notify)) {
  // Timing starts from the defaults: 96 ticks per quarter note at 500000 microseconds per quarter.
  Retime();
}

MidiStreamDevice::~MidiStreamDevice() = default;

bool MidiStreamDevice::Usable(std::string& error) const {
  if (!closed_) return true;
  error = "the stream is closed";
  return false;
}

// untilNext_ counts 1/den_ of a frame, and each tick adds perTick_ of them. For quarter notes,
// 500000 us, 96 ticks and 44100 Hz give 22050000000 / 96000000 = 229.6875 frames per tick. For
// SMPTE the rate is kept in hundredths so that 29.97 stays exact: 25 fps with 40 ticks gives
// 4410000 / 100000 = 44.1.
void MidiStreamDevice::Retime() {
  const int division = division_;
  if (division > 0) {
    // Quarter-note ticks: tempo microseconds per quarter note.
    den_ = 1'000'000LL * division;
    perTick_ = static_cast<std::int64_t>(tempo_) * SoundMixer::kRate;
  } else {
    // SMPTE: frames per second in the high byte (negative; 29 is 29.97), ticks per frame low.
    const int fps = -static_cast<std::int8_t>((division >> 8) & 0xFF);
    const int ticksPerFrame = std::max(1, division & 0xFF);
    const std::int64_t fpsHundredths = fps == 29 ? 2997 : fps * 100LL;
    den_ = std::max<std::int64_t>(1, fpsHundredths * ticksPerFrame);
    perTick_ = 100LL * SoundMixer::kRate;
  }
}

bool MidiStreamDevice::SetTimeDivision(int division, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  division &= 0xFFFF;
  const bool smpte = (division & 0x8000) != 0;
  const int fps = -static_cast<std::int8_t>((division >> 8) & 0xFF);
  // For example, 0xE728 holds -25 in its high byte, so it means 25 fps with 40 ticks per frame.
  if (division == 0 || (smpte && ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || (division & 0xFF) == 0))) {
    error = "the time division is not valid";
    return false;
  }
  // Stored sign-extended, so Retime tells SMPTE apart by the sign of division_ alone.
  division_ = smpte ? static_cast<int>(division | 0xFFFF0000u) : division;
  Retime();
  return true;
}

bool MidiStreamDevice::Prepare(MidiHeader* header, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  if (header == nullptr || header->bytesRecorded > header->data.size()) {
    error = "the header is not valid";
    return false;
  }
  header->flags |= kMidiHeaderPrepared;
  return true;
}

bool MidiStreamDevice::Unprepare(MidiHeader* header, std::string& error) {
  std::lock_guard lock(mutex_);
  if (header == nullptr) return true;
  // A queued header is still read by the mixing thread.
  if ((header->flags & kMidiHeaderInQueue) != 0) {
    error = "the header is still playing";
    return false;
  }
  header->flags &= ~kMidiHeaderPrepared;
  return true;
}

bool MidiStreamDevice::Out(MidiHeader* header, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  if (header == nullptr || (header->flags & kMidiHeaderPrepared) == 0) {
    error = "the header is not prepared";
    return false;
  }
  // Done is cleared so it marks only this pass; FinishFront or FlushQueue sets it again.
  header->flags = (header->flags | kMidiHeaderInQueue) & ~kMidiHeaderDone;
  queue_.push_back(header);
  return true;
}

bool MidiStreamDevice::Restart(std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  state_ = State::Playing;
  ringingOut_ = false;
  return true;
}

bool MidiStreamDevice::Pause(std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  if (state_ == State::Playing) {
    // The fade begins while the state is still Playing, because FadeOut starts one only when
    // Audible.
    FadeOut();
    state_ = State::Paused;
    synth_.AllSoundsOff(MidiSynth::Pedals::Keep);
  }
  return true;
}

bool MidiStreamDevice::Audible() const { return state_ == State::Playing || (state_ == State::Stopped && ringingOut_); }

// Made here, on the caller's thread, so that the voices can be ended at once after it.
void MidiStreamDevice::FadeOut() {
  if (Audible()) fade_.Begin([this](float* stereo, int frames) { synth_.MixInto(stereo, frames); });
}

bool MidiStreamDevice::Ending() {
  std::lock_guard lock(mutex_);
  return fade_.Ending();
}

void MidiStreamDevice::FlushQueue() {
  // Every queued header goes back as done, and ticks_ restarts from 0.
  for (MidiHeader* header : queue_) header->flags = (header->flags & ~kMidiHeaderInQueue) | kMidiHeaderDone;
  queue_.clear();
  offset_ = 0;
  haveEvent_ = false;
  untilNext_ = 0;
  ticks_ = 0;
}

void MidiStreamDevice::StopLocked(Tail tail) {
  // RingOut needs no fade: AllNotesOff lets the releases sound on, and Audible keeps rendering
  // them while ringingOut_ holds.
  if (tail == Tail::Cut) FadeOut();
  state_ = State::Stopped;
  ringingOut_ = tail == Tail::RingOut;
  if (ringingOut_) {
    synth_.AllNotesOff();
  } else {
    synth_.AllSoundsOff(MidiSynth::Pedals::Lift);
  }
  FlushQueue();
}

bool MidiStreamDevice::Stop(std::string& error, Tail tail) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  StopLocked(tail);
  return true;
}

bool MidiStreamDevice::Reset(std::string& error) {
  std::lock_guard lock(mutex_);
  if (!Usable(error)) return false;
  FadeOut();
  // The reset silences every voice and lifts every pedal itself.
  state_ = State::Stopped;
  ringingOut_ = false;
  synth_.Reset();
  FlushQueue();
  return true;
}

void MidiStreamDevice::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    FadeOut();
    closed_ = true;
    FlushQueue();
    notify_ = nullptr;
    state_ = State::Stopped;
  }
  // The mixer is called outside the lock, since MixInto, which the mixer calls, takes the same
  // mutex.
  mixer_.RemoveSource(shared_from_this());
}

std::uint32_t MidiStreamDevice::PositionTicks() {
  std::lock_guard lock(mutex_);
  return ticks_;
}

int MidiStreamDevice::Tempo() {
  std::lock_guard lock(mutex_);
  return tempo_;
}

void MidiStreamDevice::FinishFront() {
  MidiHeader* header = queue_.front();
  header->flags = (header->flags & ~kMidiHeaderInQueue) | kMidiHeaderDone;
  queue_.pop_front();
  offset_ = 0;
}

// Reads the delta time of the next record; false when no header holds one.
bool MidiStreamDevice::FetchNext() {
  while (!queue_.empty()) {
    MidiHeader* header = queue_.front();
    if (offset_ + kRecordBytes <= header->bytesRecorded) {
      eventDelta_ = Le32(header->data.data() + offset_);
      // The delta is added rather than assigned, so the overshoot of the last event (untilNext_
      // below zero) is carried into this one. __int128 holds the product: 2^32 ticks at
      // 22050000000 each exceeds int64.
      untilNext_ += static_cast<__int128>(eventDelta_) * perTick_;
      haveEvent_ = true;
      return true;
    }
    // A header with no complete record left, an empty one included, is done at once.
    FinishFront();
  }
  return false;
}

void MidiStreamDevice::ApplyCurrent() {
  haveEvent_ = false;
  MidiHeader* header = queue_.front();
  const std::uint32_t at = offset_;
  const std::uint8_t* record = header->data.data() + at;
  // Record layout: delta at byte 0, stream id at byte 4, event word at byte 8.
  const std::uint32_t event = Le32(record + 8);
  std::uint32_t size = kRecordBytes;
  ticks_ += eventDelta_;
  if ((event & kMidiEventLong) != 0) {
    const std::uint32_t length = event & 0xFFFFFF;
    // Long data is padded to four bytes: a 6-byte sysex makes a record of 12 + 8 = 20 bytes.
    size = kRecordBytes + ((length + 3) & ~3u);
    if (at + size > header->bytesRecorded) {
      // A long event that claims more than the header holds ends the header.
      FinishFront();
      return;
    }
    // Only long events of type 0 reach the synthesiser; other long types are stepped over.
    if ((event & 0x3F000000) == 0) synth_.LongMessage(record + kRecordBytes, length);
  } else {
    switch (event & 0x3F000000) {
      case kMidiEventShort:
        // The song's end marker (status FF) would be a system reset to a synthesiser.
        if ((event & 0xFF) != 0xFF) synth_.ShortMessage(event & 0xFFFFFF);
        break;
      case kMidiEventTempo:
        tempo_ = static_cast<int>(event & 0xFFFFFF);
        // Only quarter-note timing depends on tempo; under SMPTE, tempo_ is recorded but timing is
        // unchanged.
        if (division_ > 0) Retime();
        break;
      default: break;
    }
  }
  offset_ = at + size;
  const bool callback = (event & kMidiEventCallback) != 0;
  // Written before the header can leave the queue: after that it is the player's.
  if (callback) header->offset = at;
  // The header is retired as soon as no full record follows, so it is already done when notify_
  // sees it.
  if (offset_ + kRecordBytes > header->bytesRecorded) FinishFront();
  // notify_ runs on the mixing thread with mutex_ held by MixInto.
  if (callback && notify_) notify_(header);
}

void MidiStreamDevice::MixInto(float* stereo, int frames) {
  std::lock_guard lock(mutex_);
  fade_.MixInto(stereo, frames);
  // The mixer calls a closed stream until its fade is heard, and may call it once more after;
  // the synthesiser is the next stream's by then.
  if (closed_ || !Audible()) return;
  int done = 0;
  if (state_ == State::Playing) {
    while (done < frames) {
      if (!haveEvent_ && !FetchNext()) break;
      // Several events due at the same moment are applied one after another, with no frames
      // rendered between them.
      if (untilNext_ <= 0) {
        ApplyCurrent();
        continue;
      }
      // Frames to the event, rounded up. With 2.5 frames left, 3 are rendered and untilNext_ ends
      // at -0.5 frame, so the event lands on a frame boundary and the half frame is taken from the
      // next delta.
      const __int128 wait = (untilNext_ + den_ - 1) / den_;
      const int run = static_cast<int>(std::min<__int128>(wait, frames - done));
      synth_.MixInto(stereo + static_cast<std::ptrdiff_t>(done) * 2, run);
      untilNext_ -= static_cast<__int128>(run) * den_;
      done += run;
    }
  }
  // Released notes ring on while the stream waits for its next event or rings out its end.
  if (done < frames) synth_.MixInto(stereo + static_cast<std::ptrdiff_t>(done) * 2, frames - done);
}

}  // namespace platform
