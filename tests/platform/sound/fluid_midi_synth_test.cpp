// The synthesiser library as the MIDI music uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound/midi_synth.h"

namespace {

// The synthesiser's settings, made on the music thread while the main thread opened or shut
// SDL's audio, used to ask SDL for its audio devices, which corrupted the heap now and then. A
// synthesiser's settings set up none of the library's own audio outputs.
TEST(FluidMidiSynthTest, ASynthesisersSettingsSetUpNoAudioOutputOfTheLibrary) {
  std::string note;
  const auto synth = platform::CreateFluidSynth(note);
  ASSERT_TRUE(note.empty()) << note;
  EXPECT_EQ(platform::SynthLibraryOutputSettings(*synth), std::vector<std::string>{});
}

}  // namespace
