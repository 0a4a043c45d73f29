#include "platform/sound/ogg_player.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The file's bytes as vorbisfile reads them.
struct MemoryFile {
  std::string bytes;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const std::size_t want = std::min(count, (file->bytes.size() - file->at) / size);
  std::memcpy(out, file->bytes.data() + file->at, want * size);
  file->at += want * size;
  return want;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(file->bytes.size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(file->at);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > size) return -1;
  file->at = static_cast<std::size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

constexpr ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

// Decoded frames taken at a time.
constexpr int kChunkFrames = 1024;

}  // namespace

struct OggPlayer::Decoder {
  MemoryFile file;
  OggVorbis_File vorbis{};
  int channels = 0;
  int rate = 0;
  ~Decoder() { ov_clear(&vorbis); }
};

std::shared_ptr<OggPlayer> OggPlayer::Create(SoundMixer& mixer) {
  std::shared_ptr<OggPlayer> player(new OggPlayer(mixer));
  mixer.AddSource(player);
  return player;
}

OggPlayer::OggPlayer(SoundMixer& mixer) : mixer_(mixer) {}

OggPlayer::~OggPlayer() = default;

bool OggPlayer::Load(std::string bytes) {
  auto decoder = std::make_unique<Decoder>();
  decoder->file.bytes = std::move(bytes);
  if (ov_open_callbacks(&decoder->file, &decoder->vorbis, nullptr, 0, kMemoryCallbacks) != 0) {
    // ov_clear must not see a stream that was never opened.
    std::memset(&decoder->vorbis, 0, sizeof decoder->vorbis);
    return false;
  }
  const vorbis_info* info = ov_info(&decoder->vorbis, -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 200000) {
    return false;
  }
  decoder->channels = info->channels;
  decoder->rate = static_cast<int>(info->rate);
  std::unique_ptr<Decoder> old;
  std::lock_guard lock(mutex_);
  if (deleted_) return false;
  FallSilent();
  fade_.Settle();
  old = std::move(decoder_);
  decoder_ = std::move(decoder);
  step_ = (static_cast<std::uint64_t>(decoder_->rate) << 32) / SoundMixer::kRate;
  FromTheTop();
  return true;
}

void OggPlayer::Play() {
  std::lock_guard lock(mutex_);
  if (!decoder_ || deleted_ || playing_) return;
  // Once a play has run out, only the file's end is left in the buffer: a play starts over.
  if (spent_) {
    if (ov_pcm_seek(&decoder_->vorbis, 0) != 0) return;
    FromTheTop();
  }
  // A stop's fade still sounding holds what the file plays next: it goes on from the frame the
  // fade has reached instead, so nothing is heard twice, and climbs back from the level last
  // heard at the fade's rate, so nothing clicks. A fade heard out leaves the file where it was
  // heard to stop, and the play climbs from silence at the same rate.
  const int heard = fade_.Withdraw();
  if (heard == StreamFade::kFrames) {
    rampIn_ = StreamFade::kFrames + 1;
  } else if (heard >= 0) {
    pos_ += static_cast<std::uint64_t>(heard) * step_;
    rampIn_ = RampFrom(FadeGain(heard - 1, fadeRamp_));
  }
  playing_ = true;
}

void OggPlayer::Stop() {
  std::lock_guard lock(mutex_);
  FallSilent();
}

void OggPlayer::Close() {
  std::unique_ptr<Decoder> old;
  {
    std::lock_guard lock(mutex_);
    FallSilent();
    fade_.Settle();
    old = std::move(decoder_);
    pcm_.clear();
    pcmFrames_ = 0;
  }
}

void OggPlayer::SetLoop(int count) {
  std::lock_guard lock(mutex_);
  loopsSet_ = std::max(0, count);
  course_.loops = loopsSet_;
}

void OggPlayer::FromTheTop() {
  pcm_.clear();
  pcmFrames_ = 0;
  pos_ = 0;
  course_ = Course{loopsSet_};
  spent_ = false;
}

void OggPlayer::Delete() {
  Close();
  {
    std::lock_guard lock(mutex_);
    if (deleted_) return;
    deleted_ = true;
  }
  mixer_.RemoveSource(shared_from_this());
}

bool OggPlayer::Playing() {
  std::lock_guard lock(mutex_);
  return playing_;
}

int OggPlayer::SourceRate() {
  std::lock_guard lock(mutex_);
  return decoder_ ? decoder_->rate : 0;
}

std::int64_t OggPlayer::TotalFrames() {
  std::lock_guard lock(mutex_);
  return decoder_ ? static_cast<std::int64_t>(ov_pcm_total(&decoder_->vorbis, -1)) : 0;
}

// Appends decoded frames; at the end of the stream a loop seeks back to sample 0. False when
// nothing more will come.
bool OggPlayer::Refill(Course& course) {
  if (course.ended) return false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    float** channels = nullptr;
    int section = 0;
    const long got = ov_read_float(&decoder_->vorbis, &channels, kChunkFrames, &section);
    if (got > 0) {
      const std::size_t start = pcm_.size();
      pcm_.resize(start + static_cast<std::size_t>(got) * 2);
      const bool stereo = decoder_->channels == 2;
      for (long i = 0; i < got; ++i) {
        pcm_[start + i * 2] = channels[0][i];
        pcm_[start + i * 2 + 1] = channels[stereo ? 1 : 0][i];
      }
      pcmFrames_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && got != OV_HOLE) break;  // a damaged stream ends here
    if (got == OV_HOLE) continue;
    course.reachedEnd = true;
    if (course.loops == 0 || ov_pcm_seek(&decoder_->vorbis, 0) != 0) break;
    if (course.loops != kEndless) --course.loops;
  }
  course.ended = true;
  return false;
}

// Adds up to `frames` frames from `pos` on, decoding as it goes; the frames played when the
// stream ended before them.
int OggPlayer::Produce(float* stereo, int frames, std::uint64_t& pos, Course& course) {
  for (int f = 0; f < frames; ++f) {
    // Frames index and index + 1 must be decoded to interpolate between them.
    const std::size_t index = static_cast<std::size_t>(pos >> 32);
    while (index + 1 >= pcmFrames_ && Refill(course)) {
    }
    if (index >= pcmFrames_) return f;
    const float fraction = static_cast<float>(pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    const std::size_t next = index + 1 < pcmFrames_ ? index + 1 : index;
    for (int c = 0; c < 2; ++c) {
      const float a = pcm_[index * 2 + c];
      stereo[f * 2 + c] += a + (pcm_[next * 2 + c] - a) * fraction;
    }
    pos += step_;
  }
  return frames;
}

// The gain of the fade's own frame `frame` (-1 the frame played just before it) over a play
// that had `ramp` frames of its climb left: the fade's level times the climb's. Both fall or
// rise through StreamFade::Level, so this is the level the listener actually heard.
float OggPlayer::FadeGain(int frame, int ramp) {
  const float climb = frame < ramp ? StreamFade::Level(ramp - 2 - frame) : 1.0f;
  return (frame < 0 ? 1.0f : StreamFade::Level(frame)) * climb;
}

// The climb (as rampIn_ counts it) whose first frame is at most one of the fade's steps above
// `level`: a play taking over from a sound heard at `level` goes on without a step, wherever a
// mix of fades and climbs had brought it. 0 when it is at full level already.
int OggPlayer::RampFrom(float level) {
  // The climb's first gain is Level(ramp - 2) = (kFrames + 2 - ramp) / (kFrames + 1); the
  // allowance keeps a level that lies on one of those steps from rounding to the next one down.
  const float below = static_cast<float>(StreamFade::kFrames - 1) -
                      std::clamp(level, 0.0f, 1.0f) * static_cast<float>(StreamFade::kFrames + 1);
  const int index = static_cast<int>(std::ceil(below - 1e-3f));
  return index < 0 ? 0 : std::min(index, StreamFade::kFrames - 1) + 2;
}

// As Produce, the first `ramp` frames climbing back up the stream fade's levels to full level.
int OggPlayer::ProduceRamped(float* stereo, int frames, std::uint64_t& pos, Course& course, int& ramp) {
  int done = 0;
  for (; ramp > 0 && done < frames; ++done) {
    float frame[2] = {0.0f, 0.0f};
    if (Produce(frame, 1, pos, course) < 1) return done;
    --ramp;
    const float gain = StreamFade::Level(ramp - 1);
    stereo[done * 2] += frame[0] * gain;
    stereo[done * 2 + 1] += frame[1] * gain;
  }
  return done + Produce(stereo + done * 2, frames - done, pos, course);
}

// Falling silent while heard, the file fades out over what it would have played next; its
// place stays where it was, so a play once the fade is over goes on from where it was heard to
// stop (a play during the fade, from where the fade has reached).
// The read-ahead leaves the player as it was: a loop count set before the next play still
// decides what follows the file's end.
void OggPlayer::FallSilent() {
  if (playing_ && decoder_) {
    const std::size_t kept = pcmFrames_;
    const ogg_int64_t decodedTo = ov_pcm_tell(&decoder_->vorbis);
    Course course = course_;
    course.reachedEnd = false;
    int ramp = rampIn_;
    fadeRamp_ = rampIn_;
    fade_.Begin([&](float* stereo, int frames) {
      std::uint64_t ahead = pos_;
      ProduceRamped(stereo, frames, ahead, course, ramp);
    });
    if (course.reachedEnd) {
      // What was decoded past the end followed the loop count of now: decode it again later.
      pcm_.resize(kept * 2);
      pcmFrames_ = kept;
      if (ov_pcm_seek(&decoder_->vorbis, decodedTo) != 0) course_.ended = true;
    }
  }
  playing_ = false;
  rampIn_ = 0;
}

bool OggPlayer::Ending() {
  std::lock_guard lock(mutex_);
  return fade_.Ending();
}

void OggPlayer::MixInto(float* stereo, int frames) {
  std::lock_guard lock(mutex_);
  fade_.MixInto(stereo, frames);
  if (!playing_ || !decoder_) return;
  if (ProduceRamped(stereo, frames, pos_, course_, rampIn_) < frames) {
    playing_ = false;
    rampIn_ = 0;
    spent_ = true;
    return;
  }
  // Drop what lies behind once a good stretch has been played.
  const std::size_t index = static_cast<std::size_t>(pos_ >> 32);
  if (index >= 8192) {
    pcm_.erase(pcm_.begin(), pcm_.begin() + static_cast<std::ptrdiff_t>(index) * 2);
    pcmFrames_ -= index;
    pos_ -= static_cast<std::uint64_t>(index) << 32;
  }
}

}  // namespace platform
