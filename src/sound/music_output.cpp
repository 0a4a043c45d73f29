#include "sound/music_output.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "core/report_log.h"
#include "platform/sound/audio_output.h"

namespace {

std::atomic<platform::SoundMixer*> g_mixer{nullptr};
std::atomic<platform::MidiSynth*> g_testSynth{nullptr};

// The run's one synthesiser, its soundfont loaded once. When every song made its own, the last
// song's was freed on whichever thread next touched the mixer, often while the music thread
// loaded the same soundfont for the next. The library shares loaded samples between soundfonts
// through a cache that counts a new user of a block only after it has let go of its lock, so
// the freeing could release the block the load had just been handed, and the process died in
// that load now and then. One load and one free per run, on threads that never overlap, leave
// no such moment.
class RunSynth final : public platform::MidiSynth {
 public:
  void Make() {
    {
      std::lock_guard lock(mutex_);
      if (made_) return;
      made_ = true;
    }
    // Loaded outside the lock: a stream's render never waits for a soundfont.
    std::string note;
    std::unique_ptr<platform::MidiSynth> synth = platform::CreateFluidSynth(note);
    if (!note.empty()) Log("%s", note.c_str());
    std::lock_guard lock(mutex_);
    synth_ = std::move(synth);
  }
  void Free() {
    std::unique_ptr<platform::MidiSynth> freed;
    {
      std::lock_guard lock(mutex_);
      freed.swap(synth_);
      made_ = false;
    }
    // No call can be inside it now: each holds the lock while it runs.
  }

  void ShortMessage(std::uint32_t message) override {
    std::lock_guard lock(mutex_);
    if (synth_) synth_->ShortMessage(message);
  }
  void LongMessage(const std::uint8_t* bytes, std::size_t size) override {
    std::lock_guard lock(mutex_);
    if (synth_) synth_->LongMessage(bytes, size);
  }
  void AllNotesOff() override {
    std::lock_guard lock(mutex_);
    if (synth_) synth_->AllNotesOff();
  }
  void AllSoundsOff(Pedals pedals) override {
    std::lock_guard lock(mutex_);
    if (synth_) synth_->AllSoundsOff(pedals);
  }
  void Reset() override {
    std::lock_guard lock(mutex_);
    if (synth_) synth_->Reset();
  }
  void MixInto(float* stereo, int frames) override {
    std::lock_guard lock(mutex_);
    if (synth_) synth_->MixInto(stereo, frames);
  }

 private:
  std::mutex mutex_;
  bool made_ = false;
  std::unique_ptr<platform::MidiSynth> synth_;
};

// Never destroyed: a synthesiser the close did not free is left to the system at exit, not
// freed while the process's threads and libraries are being torn down.
RunSynth& TheRunSynth() {
  static RunSynth& synth = *new RunSynth;
  return synth;
}

}  // namespace

platform::SoundMixer& MusicMixer() {
  platform::SoundMixer* mixer = g_mixer.load();
  return mixer != nullptr ? *mixer : platform::SharedAudio().Mixer();
}

void SetMusicMixer(platform::SoundMixer* mixer) { g_mixer.store(mixer); }

platform::MidiSynth& MusicSynth() {
  platform::MidiSynth* synth = g_testSynth.load();
  return synth != nullptr ? *synth : TheRunSynth();
}

void SetMusicSynth(platform::MidiSynth* synth) { g_testSynth.store(synth); }

void MakeMusicSynth() { TheRunSynth().Make(); }

void FreeMusicSynth() { TheRunSynth().Free(); }
