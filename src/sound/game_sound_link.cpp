#include "sound/game_sound_link.h"

#include "sound/music_manager.h"
#include "sound/music_output.h"
#include "sound/music_thread.h"

void cGameSoundLink::StopMusic() {
  PostMusic([] { MusicMgr.Stop(); });
}

cGameSoundLink& GameSoundLink() {
  static cGameSoundLink link;
  return link;
}

namespace {

// The switch as the game thread last set it; the manager follows it on its own thread.
bool g_musicOn = false;

// The manager's Init, with the synthesiser its MIDI songs play through made before the first.
void InitMusic() {
  MakeMusicSynth();
  MusicMgr.Init(1, BgmOggNames, BgmMidiNames, kMusicTracks);
}

}  // namespace

void StartMusic(bool musicOn) {
  g_musicOn = musicOn;
  if (!musicOn || !StartMusicThread()) return;
  PostMusic(InitMusic);
}

void EndMusic() {
  FinishMusicThread([] { MusicMgr.Release(); });
  // The players and their threads are gone: nothing plays the synthesiser any more. What they
  // left in the mix goes here too, rather than at the end of the process: the device may have
  // stopped before they left it.
  MusicMixer().Drain();
  FreeMusicSynth();
}

bool ApplyMusicSwitch(bool musicOn) {
  if (musicOn == g_musicOn) return false;
  g_musicOn = musicOn;
  if (!StartMusicThread()) return true;
  PostMusic([musicOn] {
    if (MusicMgr.Initialised()) {
      if (!musicOn) MusicMgr.Release();
    } else if (musicOn) {
      MusicMgr.Release();
      InitMusic();
    }
  });
  return true;
}
