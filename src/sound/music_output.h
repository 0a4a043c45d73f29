#pragma once

#include "platform/sound/midi_synth.h"
#include "platform/sound/sound_mixer.h"

// The mixer that music plays into: the process's sound device, or one a test renders itself.
platform::SoundMixer& MusicMixer();
// nullptr puts the device's own back.
void SetMusicMixer(platform::SoundMixer* mixer);

// The synthesiser every MIDI song plays through: the run's own once MakeMusicSynth has made
// it (silent before that and after FreeMusicSynth), or one a test sets. Its calls are
// serialised, so the stream of a song that ends and that of the next never play it at once.
platform::MidiSynth& MusicSynth();
// nullptr puts the run's own back.
void SetMusicSynth(platform::MidiSynth* synth);
// Makes the run's synthesiser, with its soundfont, the first time (later calls do nothing) and
// logs once why it is silent when it must be. The music thread calls it before its first song,
// while no other thread uses the synthesiser library.
void MakeMusicSynth();
// Frees the run's synthesiser; for the shut-down, once no thread can play music any more.
void FreeMusicSynth();
