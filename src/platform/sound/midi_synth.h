#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What the MIDI stream device plays into: a General MIDI synthesiser that renders stereo
// frames at the mixer's rate. Tests put a recording one in its place.
class MidiSynth {
 public:
  virtual ~MidiSynth() = default;
  // A channel message: status in the low byte, then the data bytes.
  virtual void ShortMessage(std::uint32_t message) = 0;
  // A system-exclusive message as stored: F0 (or F7), data, usually ending in F7.
  virtual void LongMessage(const std::uint8_t* bytes, std::size_t size) = 0;
  // Pedals (sustain, sostenuto) up and every key let go: each sounding note goes into its
  // release, none is held on by a pedal.
  virtual void AllNotesOff() = 0;
  // What ending the voices does to the pedals (sustain, sostenuto): a stop lifts them, since
  // the song starts again from its beginning; a pause keeps them as the song left them, since
  // it goes on from there and its next notes are to be held as it means them to be.
  enum class Pedals { Lift, Keep };
  // Every voice ended at once, its release skipped.
  virtual void AllSoundsOff(Pedals pedals) = 0;
  // Controllers, programs and sounding notes back to their power-on state.
  virtual void Reset() = 0;
  // Adds `frames` stereo frames to `stereo`.
  virtual void MixInto(float* stereo, int frames) = 0;
};

// The program's own: FluidSynth with the first General MIDI soundfont found
// (/usr/share/sounds/sf2/default-GM.sf2, then TimGM6mb.sf2); without one, a silent synthesiser
// and `note` says why. The library keeps state of the whole process (the cache of loaded
// samples that soundfonts share, the OpenMP team that reads them), so making or freeing one
// must not overlap any other use of FluidSynth: the program makes one for its whole run.
std::unique_ptr<MidiSynth> CreateFluidSynth(std::string& note);
// The settings of the library's own audio outputs among a synthesiser's settings (none for a
// silent one): making them is where its SDL output asks SDL for its audio devices. There are
// none, so that the music thread, making them, asks SDL nothing while the main thread opens or
// shuts SDL's audio.
std::vector<std::string> SynthLibraryOutputSettings(const MidiSynth& synth);

}  // namespace platform
