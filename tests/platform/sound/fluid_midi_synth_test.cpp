// The synthesiser library as the MIDI music uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sound/midi_synth.h"

namespace {

// Settings made while the game thread opened or shut SDL's audio used to ask SDL for its audio
// devices from the music thread, which corrupted the heap now and then. Once a synthesiser has
// been made, new settings set up none of the library's own audio outputs.
TEST(FluidMidiSynthTest, MakingASynthesiserLeavesEveryAudioOutputOfTheLibraryAlone) {
  std::string note;
  const auto synth = platform::CreateFluidSynth(note);
  ASSERT_NE(synth, nullptr);
  EXPECT_EQ(platform::SynthLibraryOutputSettings(), std::vector<std::string>{});
}

}  // namespace
