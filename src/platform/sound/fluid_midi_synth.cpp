#include <dlfcn.h>
#include <fluidsynth.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/midi_synth.h"
#include "platform/sound/sound_mixer.h"

namespace platform {

namespace {

// The library reads a soundfont's samples with an OpenMP team, whose threads then linger and
// spin long after the load. A team of the loading thread alone reads the same samples, so the
// loading thread asks for that before each load (the setting belongs to the calling thread).
// Looked up rather than linked: a library built without OpenMP has no team to size.
void LoadSamplesOnThisThreadOnly() {
  using SetThreadCount = void (*)(int);
  static const auto setThreadCount = reinterpret_cast<SetThreadCount>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (setThreadCount != nullptr) setThreadCount(1);
}

constexpr const char* kSoundfonts[] = {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};

class FluidMidiSynth final : public MidiSynth {
 public:
  FluidMidiSynth() {
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", SoundMixer::kRate);
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    // Rendering stays on the mixing thread that asks for it: no threads of the library's own.
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    synth_ = new_fluid_synth(settings_);
  }
  ~FluidMidiSynth() override {
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }

  bool LoadFont(const char* path) {
    if (synth_ == nullptr) return false;
    LoadSamplesOnThisThreadOnly();
    return fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED;
  }
  bool Ready() const { return synth_ != nullptr; }
  fluid_settings_t* Settings() const { return settings_; }

  void ShortMessage(std::uint32_t message) override {
    const int status = message & 0xFF;
    const int channel = status & 0x0F;
    const int a = (message >> 8) & 0x7F;
    const int b = (message >> 16) & 0x7F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, channel, a); break;
      case 0x90:
        if (b == 0) fluid_synth_noteoff(synth_, channel, a);
        else fluid_synth_noteon(synth_, channel, a, b);
        break;
      case 0xA0: fluid_synth_key_pressure(synth_, channel, a, b); break;
      case 0xB0: fluid_synth_cc(synth_, channel, a, b); break;
      case 0xC0: fluid_synth_program_change(synth_, channel, a); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, channel, a); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, channel, a | (b << 7)); break;
      default: break;  // system messages other than exclusive ones mean nothing to a synthesiser
    }
  }

  void LongMessage(const std::uint8_t* bytes, std::size_t size) override {
    if (size < 2) return;
    // FluidSynth takes the body between the F0 and the closing F7.
    std::size_t length = size - 1;
    if (bytes[size - 1] == 0xF7) --length;
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(bytes + 1), static_cast<int>(length), nullptr, nullptr,
                      nullptr, 0);
  }

  // A note let go while its channel's pedal is down is held on by the pedal, for good when
  // nothing lifts it, so the pedals go up before the keys.
  void AllNotesOff() override {
    LiftPedals();
    fluid_synth_all_notes_off(synth_, -1);
  }
  // The library ends the voices only as it next renders, and a system reset before that brings
  // them back in their release; its reverb and chorus hold the last of them besides. So the
  // synthesiser renders that time away at once: nothing of it is heard when it next plays.
  void AllSoundsOff(Pedals pedals) override {
    if (pedals == Pedals::Lift) LiftPedals();
    fluid_synth_all_sounds_off(synth_, -1);
    RenderAway(kEffectsTailFrames);
  }

  void Reset() override {
    AllSoundsOff(Pedals::Lift);
    fluid_synth_system_reset(synth_);
  }

  void MixInto(float* stereo, int frames) override {
    scratch_.resize(static_cast<std::size_t>(frames) * 2);
    fluid_synth_write_float(synth_, frames, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    for (std::size_t i = 0; i < scratch_.size(); ++i) stereo[i] += scratch_[i];
  }

 private:
  void RenderAway(int frames) {
    constexpr int kChunk = 4096;
    scratch_.resize(kChunk * 2);
    for (int done = 0; done < frames; done += kChunk) {
      fluid_synth_write_float(synth_, kChunk, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    }
  }
  void LiftPedals() {
    for (int channel = 0; channel < 16; ++channel) {
      for (int pedal : {kSustainPedal, kSostenutoPedal}) fluid_synth_cc(synth_, channel, pedal, 0);
    }
  }

  // The reverb's tail is below a ten-thousandth of the sound that fed it within a second.
  static constexpr int kEffectsTailFrames = SoundMixer::kRate;
  static constexpr int kSustainPedal = 64;
  static constexpr int kSostenutoPedal = 66;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::vector<float> scratch_;
};

class SilentSynth final : public MidiSynth {
 public:
  void ShortMessage(std::uint32_t) override {}
  void LongMessage(const std::uint8_t*, std::size_t) override {}
  void AllNotesOff() override {}
  void AllSoundsOff(Pedals) override {}
  void Reset() override {}
  void MixInto(float*, int) override {}
};

}  // namespace

std::unique_ptr<MidiSynth> CreateFluidSynth(std::string& note) {
  note.clear();
  // FluidSynth prints its own complaints to the terminal; the caller logs ours.
  // It also sets up every audio output it knows whenever settings are made, and its SDL output
  // asks SDL for its audio devices: from the music thread, while the main thread opens SDL's
  // audio, or shuts it again when the device fails, the two corrupted the heap. The synth is
  // rendered by the mixer and outputs nothing itself, so no output is set up at all. Both are
  // done once, before the first settings, as the library asks.
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
    static const char* noOutputs[] = {nullptr};
    fluid_audio_driver_register(noOutputs);
  });
  auto synth = std::make_unique<FluidMidiSynth>();
  if (!synth->Ready()) {
    note = "the synthesiser could not be made: MIDI music is silent";
    return std::make_unique<SilentSynth>();
  }
  for (const char* path : kSoundfonts) {
    if (synth->LoadFont(path)) return synth;
  }
  note = "no General MIDI soundfont (/usr/share/sounds/sf2/default-GM.sf2 or TimGM6mb.sf2): MIDI music is silent";
  return std::make_unique<SilentSynth>();
}

std::vector<std::string> SynthLibraryOutputSettings(const MidiSynth& synth) {
  std::vector<std::string> names;
  const auto* fluid = dynamic_cast<const FluidMidiSynth*>(&synth);
  if (fluid == nullptr) return names;
  // An output's settings are named "audio.<output>.<setting>"; the outputs' common ones have one
  // dot. The file renderer's ("audio.file.") write a file and ask no sound system.
  fluid_settings_foreach(fluid->Settings(), &names, [](void* data, const char* name, int) {
    const std::string_view n(name);
    if (n.rfind("audio.", 0) == 0 && n.find('.', 6) != std::string_view::npos && n.rfind("audio.file.", 0) != 0) {
      static_cast<std::vector<std::string>*>(data)->emplace_back(n);
    }
  });
  return names;
}

}  // namespace platform
