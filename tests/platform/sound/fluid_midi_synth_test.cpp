// The synthesiser library as the MIDI music uses it.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sound/midi_synth.h"

namespace {

// Every setting the library makes for new settings, by name.
std::vector<std::string> SettingNames() {
  fluid_settings_t* settings = new_fluid_settings();
  std::vector<std::string> names;
  fluid_settings_foreach(settings, &names, [](void* data, const char* name, int) {
    static_cast<std::vector<std::string>*>(data)->emplace_back(name);
  });
  delete_fluid_settings(settings);
  return names;
}

// Settings made while the game thread opens or shuts SDL's audio used to ask SDL for its audio
// devices from the music thread, which corrupted the heap now and then. Once a synthesiser has
// been made, the library's settings set up none of its own audio outputs: the outputs' settings
// are where it asks the sound systems (SDL, ALSA, PulseAudio...) for their devices.
TEST(FluidMidiSynthTest, MakingASynthesiserLeavesEveryAudioOutputOfTheLibraryAlone) {
  std::string note;
  const auto synth = platform::CreateFluidSynth(note);
  ASSERT_NE(synth, nullptr);
  const std::vector<std::string> names = SettingNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "synth.sample-rate"), names.end())
      << "the synthesiser's own settings are still made";
  // An output's settings are named "audio.<output>.<setting>"; the outputs' common ones have one
  // dot. The file renderer's ("audio.file.") write a file and ask no sound system.
  for (const std::string& name : names) {
    EXPECT_FALSE(name.rfind("audio.", 0) == 0 && name.find('.', 6) != std::string::npos &&
                 name.rfind("audio.file.", 0) != 0)
        << "an audio output's setting: " << name;
  }
}

}  // namespace
