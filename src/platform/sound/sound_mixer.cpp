/*
 * Mixes sound buffers and streaming sources into the device's stereo frames. Caller threads queue
 * Commands through Push under queueMutex_. The render thread, holding renderMutex_, applies them
 * in ApplyPending before each mix, so the device-side voice state is touched only there. Each mix
 * clears the output, then adds the fading tails of cut plays, the active voices, the sources, and
 * removed sources whose fade still sounds. It then counts the mix for WaitUntilNothingLeaves.
 * Sources the device lets go of wait in released_ until Push or Drain drops them on another
 * thread.
 */
#include "platform/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Rates accepted for buffers and for SetFrequency; the same bounds OggPlayer::Load applies.
constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;
// A 16-bit sample times this lies in [-1, 1).
constexpr float kSampleScale = 1.0f / 32768.0f;
// Turns the 32 fraction bits of a position into [0, 1): a low word of 0x80000000 gives 0.5.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

// Samples of one buffer as 16-bit values, whatever the file held.
struct SampleData {
  // 8-bit input is widened on creation, so mixing reads only 16-bit values.
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 1;
  int rate = 22050;
  std::size_t frames = 0;
};

// Position and pace in frames of the source with 32 fraction bits: the one resampling rule of
// the mixer, linear between neighbouring frames. At the device's own rate the fraction stays
// 0 and the samples come out unchanged.
std::uint64_t StepFor(int rate) { return (static_cast<std::uint64_t>(rate) << 32) / SoundMixer::kRate; }

// Mixes one run of a buffer into `out`; `gain(frame, left, right)` scales each frame. False
// when a single play reached its end (the position is then back at 0).
template <typename Gain>
bool MixRun(const SampleData& data, std::uint64_t& pos, std::uint64_t step, bool loop, float* out, int frames,
            Gain&& gain) {
  // The end as a fixed-point position: 100 frames give 100 << 32.
  const std::uint64_t length = static_cast<std::uint64_t>(data.frames) << 32;
  const std::int16_t* s = data.samples.data();
  // CreateBuffer never makes data with 0 frames, so this does not wrap.
  const std::size_t last = data.frames - 1;
  for (int f = 0; f < frames; ++f) {
    // At the end, a single play rewinds to 0 and stops; a loop wraps and keeps the fraction.
    if (pos >= length) {
      if (!loop) {
        pos = 0;
        return false;
      }
      pos %= length;
    }
    const std::size_t index = static_cast<std::size_t>(pos >> 32);
    // A loop interpolates its last frame into frame 0, so the join has no step; a single play
    // holds its last frame.
    const std::size_t next = index < last ? index + 1 : (loop ? 0 : last);
    const float fraction = static_cast<float>(pos & 0xFFFFFFFFu) * kFractionScale;
    float left;
    float right;
    if (data.channels == 1) {
      const float a = s[index];
      left = right = (a + (s[next] - a) * fraction) * kSampleScale;
    } else {
      const float a = s[index * 2];
      const float b = s[index * 2 + 1];
      left = (a + (s[next * 2] - a) * fraction) * kSampleScale;
      right = (b + (s[next * 2 + 1] - b) * fraction) * kSampleScale;
    }
    float gl;
    float gr;
    // Called once per frame written, so a ramp in the gain advances one step per frame.
    gain(f, gl, gr);
    out[f * 2] += left * gl;
    out[f * 2 + 1] += right * gr;
    pos += step;
  }
  return true;
}

}  // namespace

// Duplicates share `data`. The atomics are written on caller threads and read back by the getters.
// The fields below them belong to the render thread only.
struct SoundVoice {
  std::shared_ptr<const SampleData> data;
  // The caller's side: as last asked for.
  std::atomic<int> volume{0};
  std::atomic<int> pan{0};
  std::atomic<int> frequency{0};
  // Set by Play and Stop at once; MixLocked clears it when the device finds the voice inactive.
  std::atomic<bool> playing{false};
  // The device's side.
  bool active = false;
  bool loop = false;
  // Frame position with 32 fraction bits, as StepFor paces it.
  std::uint64_t pos = 0;
  std::uint64_t step = 0;
  int deviceVolume = 0;
  int devicePan = 0;
  // Gains applied now; while rampFrames > 0 they move by the steps toward the targets.
  float curLeft = 1.0f;
  float curRight = 1.0f;
  float targetLeft = 1.0f;
  float targetRight = 1.0f;
  float rampLeftStep = 0.0f;
  float rampRightStep = 0.0f;
  int rampFrames = 0;
};

// `value` carries the loop flag, frame, hundredths of a dB, pan or rate, depending on `op`.
struct SoundMixer::Command {
  enum class Op { Add, Remove, Play, Stop, Position, Volume, Pan, Frequency, AddSource, RemoveSource };
  Op op;
  SoundBuffer voice;
  std::shared_ptr<MixSource> source;
  std::int64_t value = 0;
};

// The last frames of a play that was stopped or restarted, fading to silence.
struct SoundMixer::Tail {
  // Its own reference keeps the samples alive after the voice is removed.
  std::shared_ptr<const SampleData> data;
  std::uint64_t pos;
  std::uint64_t step;
  bool loop;
  float left;
  float right;
  // Frames of the fade still to play, starting at kRampFrames.
  int remaining;
};

// Hundredths of a dB to amplitude, 10^(dB/20): -600 gives about 0.501, -2000 gives 0.1, and -10000
// or below is silence.
float GainOfVolume(int hundredthsDb) {
  if (hundredthsDb <= -10000) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Positive pan lowers the left side by `pan` hundredths of a dB, negative the right: pan 600 gives
// left about 0.5 and right 1.
void PanGains(int pan, float& left, float& right) {
  pan = std::clamp(pan, -10000, 10000);
  left = pan > 0 ? GainOfVolume(-pan) : 1.0f;
  right = pan < 0 ? GainOfVolume(pan) : 1.0f;
}

// Keeps the unplayed rest of an earlier fade and adds the new render scaled by Level. The scaled
// render is kept apart in latest_ so that Withdraw can take it out again.
void StreamFade::Begin(const std::function<void(float* stereo, int frames)>& render) {
  std::vector<float> fade(static_cast<std::size_t>(kFrames) * 2, 0.0f);
  // The old fade's rest moves to the front, so both fades overlap rather than the old one being
  // cut off.
  if (Ending()) std::copy(samples_.begin() + static_cast<std::ptrdiff_t>(at_), samples_.end(), fade.begin());
  std::vector<float> next(fade.size(), 0.0f);
  render(next.data(), kFrames);
  for (int frame = 0; frame < kFrames; ++frame) {
    const float gain = Level(frame);
    for (int side = 0; side < 2; ++side) {
      const std::size_t i = static_cast<std::size_t>(frame) * 2 + static_cast<std::size_t>(side);
      next[i] *= gain;
      fade[i] += next[i];
    }
  }
  samples_.swap(fade);
  latest_.swap(next);
  at_ = 0;
}

// Takes the unplayed part of the latest render out of the fade, leaving any older fade sounding.
// It returns the frames of that render already played, or -1 when there is none to take, including
// on a second call.
int StreamFade::Withdraw() {
  if (latest_.empty()) return -1;
  for (std::size_t i = at_; i < samples_.size(); ++i) samples_[i] -= latest_[i];
  latest_.clear();
  // at_ counts interleaved samples; halving it gives frames.
  return static_cast<int>(at_ / 2);
}

// Stops adding once at_ reaches the end; later calls add nothing.
void StreamFade::MixInto(float* stereo, int frames) {
  const std::size_t run = std::min(samples_.size() - at_, static_cast<std::size_t>(frames) * 2);
  for (std::size_t i = 0; i < run; ++i) stereo[i] += samples_[at_ + i];
  at_ += run;
}

SoundMixer::SoundMixer() = default;
SoundMixer::~SoundMixer() = default;

// Null for an unsupported format or fewer bytes than one frame. A trailing partial frame is
// dropped: 16-bit stereo with 10 bytes gives 2 frames.
SoundBuffer SoundMixer::CreateBuffer(const PcmFormat& format, const std::uint8_t* bytes, std::size_t size) {
  if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16) ||
      format.rate < kMinRate || format.rate > kMaxRate) {
    return nullptr;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(format.channels * format.bits / 8);
  auto data = std::make_shared<SampleData>();
  data->channels = format.channels;
  data->rate = format.rate;
  data->frames = size / frameBytes;
  if (data->frames == 0) return nullptr;
  const std::size_t count = data->frames * static_cast<std::size_t>(format.channels);
  data->samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // 8-bit data is unsigned around 128, so 255 becomes 127 * 256 = 32512. 16-bit data is
    // little-endian.
    data->samples[i] = format.bits == 8
                           ? static_cast<std::int16_t>((static_cast<int>(bytes[i]) - 128) * 256)
                           : static_cast<std::int16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
  }
  auto voice = std::make_shared<SoundVoice>();
  voice->data = std::move(data);
  voice->step = StepFor(voice->data->rate);
  // The caller has the voice at once; the device only mixes it once the Add command is applied.
  Push({Command::Op::Add, voice, nullptr, 0});
  return voice;
}

// Shares the sample data, but volume, pan and frequency start at their defaults rather than the
// source's.
SoundBuffer SoundMixer::Duplicate(const SoundBuffer& source) {
  if (!source) return nullptr;
  auto voice = std::make_shared<SoundVoice>();
  voice->data = source->data;
  voice->step = StepFor(voice->data->rate);
  Push({Command::Op::Add, voice, nullptr, 0});
  return voice;
}

void SoundMixer::Release(const SoundBuffer& buffer) {
  if (buffer) Push({Command::Op::Remove, buffer, nullptr, 0});
}

void SoundMixer::Play(const SoundBuffer& buffer, bool loop) {
  if (!buffer) return;
  // Set before the command is applied, so IsPlaying is true at once.
  buffer->playing = true;
  Push({Command::Op::Play, buffer, nullptr, loop ? 1 : 0});
}

void SoundMixer::Stop(const SoundBuffer& buffer) {
  if (!buffer) return;
  buffer->playing = false;
  Push({Command::Op::Stop, buffer, nullptr, 0});
}

void SoundMixer::SetPosition(const SoundBuffer& buffer, std::uint32_t frame) {
  if (buffer) Push({Command::Op::Position, buffer, nullptr, frame});
}

void SoundMixer::SetVolume(const SoundBuffer& buffer, int hundredthsDb) {
  if (!buffer) return;
  // The clamped value is both what the getter reports and what the device receives.
  buffer->volume = std::clamp(hundredthsDb, -10000, 0);
  Push({Command::Op::Volume, buffer, nullptr, buffer->volume.load()});
}

void SoundMixer::SetPan(const SoundBuffer& buffer, int pan) {
  if (!buffer) return;
  buffer->pan = std::clamp(pan, -10000, 10000);
  Push({Command::Op::Pan, buffer, nullptr, buffer->pan.load()});
}

void SoundMixer::SetFrequency(const SoundBuffer& buffer, int rate) {
  if (!buffer) return;
  // 0 means the buffer's own rate.
  buffer->frequency = rate == 0 ? 0 : std::clamp(rate, kMinRate, kMaxRate);
  Push({Command::Op::Frequency, buffer, nullptr, buffer->frequency.load()});
}

int SoundMixer::Volume(const SoundBuffer& buffer) { return buffer ? buffer->volume.load() : 0; }
int SoundMixer::Pan(const SoundBuffer& buffer) { return buffer ? buffer->pan.load() : 0; }
int SoundMixer::Frequency(const SoundBuffer& buffer) { return buffer ? buffer->frequency.load() : 0; }
bool SoundMixer::IsPlaying(const SoundBuffer& buffer) { return buffer && buffer->playing.load(); }
std::size_t SoundMixer::FrameCount(const SoundBuffer& buffer) { return buffer ? buffer->data->frames : 0; }

void SoundMixer::AddSource(std::shared_ptr<MixSource> source) {
  if (source) Push({Command::Op::AddSource, nullptr, std::move(source), 0});
}

void SoundMixer::RemoveSource(const std::shared_ptr<MixSource>& source) {
  if (source) Push({Command::Op::RemoveSource, nullptr, source, 0});
}

// Also collects the sources the device let go of. Their last references drop when `released` goes
// out of scope, outside the lock and off the render thread.
void SoundMixer::Push(Command command) {
  std::vector<std::shared_ptr<MixSource>> released;
  {
    std::lock_guard lock(queueMutex_);
    pending_.push_back(std::move(command));
    released.swap(released_);
  }
  // Sources the device let go of end here, on the caller's thread.
}

// Only a sounding voice leaves a tail, which starts at its current gains. The voice itself stops.
void SoundMixer::StartTail(SoundVoice& voice) {
  if (!voice.active) return;
  tails_.push_back({voice.data, voice.pos, voice.step, voice.loop, voice.curLeft, voice.curRight, kRampFrames});
  voice.active = false;
}

namespace {

// An idle voice takes its new gains at once. A sounding one ramps linearly over kRampFrames, so a
// change does not click.
void AimGains(SoundVoice& voice) {
  float left;
  float right;
  PanGains(voice.devicePan, left, right);
  const float gain = GainOfVolume(voice.deviceVolume);
  voice.targetLeft = gain * left;
  voice.targetRight = gain * right;
  if (!voice.active) {
    voice.curLeft = voice.targetLeft;
    voice.curRight = voice.targetRight;
    voice.rampFrames = 0;
    return;
  }
  voice.rampFrames = SoundMixer::kRampFrames;
  voice.rampLeftStep = (voice.targetLeft - voice.curLeft) / SoundMixer::kRampFrames;
  voice.rampRightStep = (voice.targetRight - voice.curRight) / SoundMixer::kRampFrames;
}

}  // namespace

void SoundMixer::Apply(Command& command) {
  SoundVoice* voice = command.voice.get();
  switch (command.op) {
    case Command::Op::Add: voices_.push_back(command.voice); break;
    // The voice fades out as a tail before it leaves; the tail's own data reference outlives the
    // erase.
    case Command::Op::Remove:
      StartTail(*voice);
      std::erase(voices_, command.voice);
      break;
    // Play on a sounding voice only changes its loop flag. A new play goes on from pos, which is 0
    // after a single play ran out, at full target gain with no ramp.
    case Command::Op::Play:
      voice->loop = command.value != 0;
      if (!voice->active) {
        voice->active = true;
        voice->curLeft = voice->targetLeft;
        voice->curRight = voice->targetRight;
        voice->rampFrames = 0;
      }
      break;
    case Command::Op::Stop: StartTail(*voice); break;
    case Command::Op::Position: {
      // A jump while sounding is a cut: the old place fades out, the new one starts whole.
      const bool was = voice->active;
      StartTail(*voice);
      // The frame is clamped to the length before the shift: frame 5 gives 5 << 32. At the length,
      // a single play ends on its next mix.
      voice->pos = std::min<std::uint64_t>(static_cast<std::uint64_t>(command.value), voice->data->frames) << 32;
      // Restores active, so a sounding voice goes on from the new place while the old place fades
      // out.
      voice->active = was;
      break;
    }
    case Command::Op::Volume:
      voice->deviceVolume = static_cast<int>(command.value);
      AimGains(*voice);
      break;
    case Command::Op::Pan:
      voice->devicePan = static_cast<int>(command.value);
      AimGains(*voice);
      break;
    case Command::Op::Frequency:
      voice->step = StepFor(command.value == 0 ? voice->data->rate : static_cast<int>(command.value));
      break;
    case Command::Op::AddSource: sources_.push_back(command.source); break;
    case Command::Op::RemoveSource: {
      const auto found = std::find(sources_.begin(), sources_.end(), command.source);
      // A source not in the list, already removed or never added, is only let go.
      if (found == sources_.end()) {
        LetGo(std::move(command.source));
        break;
      }
      sources_.erase(found);
      // A source whose fade still sounds keeps being mixed from leaving_ until the fade ends.
      if (command.source->Ending()) {
        leaving_.push_back(std::move(command.source));
      } else {
        LetGo(std::move(command.source));
      }
      break;
    }
  }
}

void SoundMixer::MixVoice(SoundVoice& voice, float* stereo, int frames) {
  const bool more = MixRun(*voice.data, voice.pos, voice.step, voice.loop, stereo, frames,
                           [&voice](int, float& left, float& right) {
                             if (voice.rampFrames > 0) {
                               voice.curLeft += voice.rampLeftStep;
                               voice.curRight += voice.rampRightStep;
                               if (--voice.rampFrames == 0) {
                                 voice.curLeft = voice.targetLeft;
                                 voice.curRight = voice.targetRight;
                               }
                             }
                             left = voice.curLeft;
                             right = voice.curRight;
                           });
  // A single play that ran out stops here, with pos back at 0.
  if (!more) voice.active = false;
}

// The gain falls linearly from the cut gains: with kRampFrames = K, the first frame gets (K-1)/K
// of them and the last gets 0. `start` is re-read on each call, so the fade runs on across
// buffers.
void SoundMixer::MixTails(float* stereo, int frames) {
  for (Tail& tail : tails_) {
    const int run = std::min(frames, tail.remaining);
    const float left = tail.left / kRampFrames;
    const float right = tail.right / kRampFrames;
    const int start = tail.remaining;
    if (!MixRun(*tail.data, tail.pos, tail.step, tail.loop, stereo, run, [&](int f, float& l, float& r) {
          const float left_frames = static_cast<float>(start - f - 1);
          l = left * left_frames;
          r = right * left_frames;
        })) {
      // A single play that reached its end during the fade is dropped at once.
      tail.remaining = 0;
      continue;
    }
    tail.remaining -= run;
  }
  std::erase_if(tails_, [](const Tail& tail) { return tail.remaining <= 0; });
}

// Takes queueMutex_ because Push and Drain empty released_ from other threads.
void SoundMixer::LetGo(std::shared_ptr<MixSource> source) {
  std::lock_guard lock(queueMutex_);
  released_.push_back(std::move(source));
}

// Compacts the list in place, keeping only sources whose fade still sounds.
void SoundMixer::MixLeaving(float* stereo, int frames) {
  std::size_t kept = 0;
  for (std::shared_ptr<MixSource>& source : leaving_) {
    source->MixInto(stereo, frames);
    if (source->Ending()) {
      leaving_[kept++] = std::move(source);
    } else {
      LetGo(std::move(source));
    }
  }
  leaving_.resize(kept);
}

void SoundMixer::RenderFloat(float* stereo, int frames) {
  std::lock_guard renderLock(renderMutex_);
  MixLocked(stereo, frames);
}

// The swap holds the queue lock only briefly; commands are applied outside it, and draining_ keeps
// its capacity.
void SoundMixer::ApplyPending() {
  {
    std::lock_guard lock(queueMutex_);
    draining_.swap(pending_);
  }
  for (Command& command : draining_) Apply(command);
  draining_.clear();
}

// Applies pending commands without mixing and lets go of the sources still fading. All released
// sources drop when `released` goes out of scope, after both locks are released.
void SoundMixer::Drain() {
  std::vector<std::shared_ptr<MixSource>> released;
  {
    std::lock_guard renderLock(renderMutex_);
    ApplyPending();
    // No device will hear the rest of their endings.
    for (std::shared_ptr<MixSource>& source : leaving_) LetGo(std::move(source));
    leaving_.clear();
    std::lock_guard lock(queueMutex_);
    released.swap(released_);
  }
}

// Called from CountMix under mixedMutex_; takes queueMutex_ inside it, so that order must hold
// everywhere.
bool SoundMixer::SomethingLeaving() {
  if (!tails_.empty() || !leaving_.empty()) return true;
  for (const std::shared_ptr<MixSource>& source : sources_) {
    if (source->Ending()) return true;
  }
  std::lock_guard lock(queueMutex_);
  return !pending_.empty();
}

void SoundMixer::CountMix() {
  {
    // The pending commands are looked at under this lock: a waiter that counts from after its
    // last command was pushed never takes a buffer mixed before that command for quiet.
    std::lock_guard lock(mixedMutex_);
    leavingAfterLast_ = SomethingLeaving();
    ++mixes_;
  }
  mixed_.notify_all();
}

// Wakes on the first mix after the call that found nothing leaving, after max(buffers, 1) mixes,
// or at `limit`. With mixes_ = 10 and buffers = 3, it gives up at 13. True only when quiet was
// seen.
bool SoundMixer::WaitUntilNothingLeaves(int buffers, std::chrono::milliseconds limit) {
  std::unique_lock lock(mixedMutex_);
  const std::uint64_t from = mixes_;
  const std::uint64_t last = from + static_cast<std::uint64_t>(std::max(buffers, 1));
  mixed_.wait_for(lock, limit, [&] { return (mixes_ > from && !leavingAfterLast_) || mixes_ >= last; });
  return mixes_ > from && !leavingAfterLast_;
}

void SoundMixer::MixLocked(float* stereo, int frames) {
  // Commands pushed before this mix are heard in it.
  ApplyPending();
  std::fill(stereo, stereo + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  MixTails(stereo, frames);
  for (const SoundBuffer& voice : voices_) {
    if (voice->active) MixVoice(*voice, stereo, frames);
  }
  for (const std::shared_ptr<MixSource>& source : sources_) source->MixInto(stereo, frames);
  MixLeaving(stereo, frames);
  // Runs after mixing, so voices that ended within this buffer already report not playing.
  for (const SoundBuffer& voice : voices_) {
    if (!voice->active) voice->playing = false;
  }
  CountMix();
}

// Clamps to [-1, 1] and scales by 32767: 0.5 gives lrintf(16383.5) = 16384, and 2.0 gives 32767.
void SoundMixer::Render(std::int16_t* stereo, int frames) {
  std::lock_guard renderLock(renderMutex_);
  scratch_.resize(static_cast<std::size_t>(frames) * 2);
  MixLocked(scratch_.data(), frames);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    const float clamped = std::clamp(scratch_[i], -1.0f, 1.0f);
    stereo[i] = static_cast<std::int16_t>(std::lrintf(clamped * 32767.0f));
  }
}

}  // namespace platform
