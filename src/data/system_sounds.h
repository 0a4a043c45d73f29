#pragma once

// The system sounds by their place in the system data's list of sound files (ids 0 to 16).
enum SystemSound : int {
  kSoundCursor = 0,        // a menu cursor moved
  kSoundDecide = 1,        // a choice taken; a replay kept
  kSoundCancel = 2,
  kSoundRefused = 3,       // a choice refused; no replay to keep
  kSoundMenu = 4,          // the world map's menu opened; the play paused
  kSoundSaved = 5,
  kSoundRankingPanel = 6,  // the ranking panel shown or its kind changed
  kSoundHurt = 7,          // a hit that does not defeat
  kSoundHeroDown = 8,
  kSoundCharaDown = 9,
  kSoundSpring = 10,
  kSoundMessageOpen = 11,
  kSoundMessageKey = 12,   // a message closed with its key
  kSoundTimeWarning = 13,
  kSoundClear = 14,
  kSoundExtraLife = 15,
  kSoundRankingEntry = 16,
};
