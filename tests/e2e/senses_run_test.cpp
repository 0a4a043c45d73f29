// What a player hears and sees of the sample game, through the program's own start-up: the
// sounds the hero's actions and a flow's sound command name, each at its frame; every stage's
// own music; the animation sets and the start and death effects the definitions name; a
// sword's swing as long as its type says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "core/scene_manager.h"
#include "data/command_tables.h"
#include "data/database.h"
#include "data/ed_shot.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/system_data.h"
#include "frame_paced_sound.h"
#include "lone_hero_stage.h"
#include "make_sample_game/sample_flows.h"
#include "make_sample_game/sound_effects.h"
#include "platform/input/key_flags.h"
#include "platform/input/virtual_keys.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "world/scene_play.h"

namespace {

using e2e::FramePacedSound;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;

constexpr int kSecond = 60;

template <typename Record>
int IndexNamed(const cVector<Record>& records, const std::string& name) {
  for (int i = 0; i < static_cast<int>(records.size()); ++i) {
    if (records[i].strName == name) return i;
  }
  return -1;
}

class SensesRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    game_.Write("System.ini", "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n");
  }

  // The program started as a player starts it (with a stage to play at once, or to its title),
  // run frame by frame with its sound until `step` (called after each frame with its number
  // and the play scene, null when none) returns false.
  void Run(const std::string& commandLine, const std::function<bool(int, cScenePlay*)>& step, int limit = 3000) {
    const bool started = e2e::WithProgramStarted(game_.path(), [&] {
      sound_ = std::make_unique<FramePacedSound>(SceneMgr.FrameRate);
      for (int frame = 0; frame < limit; ++frame) {
        e2e::RunGameFrame();
        sound_->Frame();
        if (!step(frame, PlaySceneGlobal)) break;
      }
      platform::ReleaseAllKeys();
    }, commandLine);
    EXPECT_TRUE(started);
  }

  std::vector<float> SoundFile(const char* name) const {
    return e2e::WaveFileSamples(ReadFileBytes(game_.path() / "se" / name));
  }

  e2e::Heard HeardAt(int frame, const std::vector<float>& sound) const { return e2e::HeardAt(*sound_, frame, sound); }

  std::unique_ptr<FramePacedSound> sound_;
};

// Meadow with its hero standing alone, a still beetle in view at column 14 and another out of
// view at column 22; both take part through one activation switch, which the one in view sets.
// The one out of view, its facing fixed, turns right every second, the turn's sound kept to the
// view by its byte.
constexpr const char* kTurnsStage = "data\\stg4\\Turns.stg4_000";
constexpr int kTurnSound = sample::sfx::kGem;

// An always-flow that only waits, for a hero left alone to stand by.
cEdFlow StandingFlow() {
  cEdFlow stand;
  stand.nTrigger = kTriggerAlways;
  stand.commands.push_back(sample::flows::Wait(9999));
  return stand;
}

// Meadow loaded with its hero standing alone, and its beetle from column 22 in `beetle`,
// harmless, with no flows of its own and taking part through activation switch 1; a copy of it
// that sets the switch stands still in view at column 14. False when the stage does not read.
bool LoadMeadowsBeetle(cEdChara& beetle) {
  if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return false;
  Database.FillReadContext(ProjectDataContext());
  bool found = false;
  for (const cEdChara& c : StageCur.Charas) {
    if (c.x == 22 && c.strName == "Mossback beetle") {
      beetle = c;
      found = true;
    }
  }
  if (!found || !e2e::LeaveHeroAlone(StandingFlow())) return false;
  beetle.inheritFlags.assign(cEdChara::kInheritGroups, 0);
  beetle.bActivation = 1;
  beetle.nActivationSwitch = 1;
  beetle.nPower = 0;
  beetle.flows.clear();
  cEdChara inView = beetle;
  inView.x = 14;
  StageCur.Charas.push_back(inView);
  return true;
}

bool SaveTurnsStage() {
  cEdChara beetle;
  if (!LoadMeadowsBeetle(beetle)) return false;
  cEdCommand turn;
  turn.nKind = kCmdTurn;
  turn.nTime = 1;
  turn.params = {1};
  turn.nSound = kTurnSound;
  turn.bSoundInViewOnly = 1;
  cEdFlow turning;
  turning.nTrigger = kTriggerAlways;
  turning.commands.push_back(turn);
  turning.commands.push_back(sample::flows::Wait(9));
  beetle.flows.push_back(turning);
  beetle.bFixedFacing = 1;
  StageCur.Charas.push_back(beetle);
  return StageCur.Save(kTurnsStage) == 1;
}

// A character out of view, taking part but not active, is heard turning: the turn's sound is
// not one of those its byte keeps to the view.
TEST_F(SensesRunTest, ATurnOutOfViewIsHeard) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] { saved = SaveTurnsStage(); }));
  ASSERT_TRUE(saved);
  int ready = -1;
  int turned = -1;
  bool outOfView = false;
  Run(kTurnsStage, [&](int frame, cScenePlay* play) {
    if (play == nullptr) return true;
    if (ready < 0 && play->m_nState == kPlayRunning) ready = frame;
    if (ready < 0) return true;
    for (cChara& c : play->CharaList) {
      if (c.Def.bFixedFacing == 0 || c.Flows.Flows.empty() || c.Flows.Flows[0].vCmds.empty()) continue;
      if (turned < 0 && c.Flows.Flows[0].vCmds[0].nCounter > 0) {
        turned = frame;
        outOfView = c.bActive == 0 && c.bTakesPart != 0;
      }
    }
    return frame < ready + 2 * kSecond;
  });
  ASSERT_GE(turned, 0) << "the beetle out of view never turned";
  EXPECT_TRUE(outOfView);
  const e2e::Heard heard = HeardAt(turned, SoundFile("Gem.wav"));
  EXPECT_GT(heard.correlation, 0.6);
  EXPECT_LE(std::abs(heard.frame - turned), 1) << "heard at frame " << heard.frame << ", turned at " << turned;
}

// Meadow's beetles of LoadMeadowsBeetle without the music: the one out of view shoots, past
// the view's right edge at column 22 or, on the stage made three screens tall, flying in the
// view's columns far below it. Its activity range decides whether it is active there. It fires
// once a second, its shot's sound kept to the active by its byte.
constexpr const char* kFarShotStage = "data\\stg4\\FarShot.stg4_000";
constexpr int kShotSound = sample::sfx::kGem;

struct FarShooter {
  const char* name;
  int activityRange;  // 0 on screen, 1 x only, 2 y only, 3 everywhere
  int stayActive;
  bool below;  // in the view's columns far below it, else past its right edge
  bool heard;
};

bool SaveFarShotStage(const FarShooter& shooter) {
  cEdChara beetle;
  if (!LoadMeadowsBeetle(beetle)) return false;
  StageCur.nBgm = 0;
  StageCur.nHeight = 45;
  StageCur.nLimitBottom = StageCur.nHeight - 1;
  cEdCommand shot;
  shot.nKind = kCmdShot;
  shot.nTime = 1;
  shot.nSound = kShotSound;
  shot.bSoundInViewOnly = 1;
  shot.pShot = boost::make_shared<cEdShot>();
  shot.pShot->nCount = 1;
  cEdFlow shooting;
  shooting.nTrigger = kTriggerAlways;
  // A wait first: a beetle kept active becomes so only after its first sub-step in play.
  shooting.commands.push_back(sample::flows::Wait(3));
  shooting.commands.push_back(shot);
  shooting.commands.push_back(sample::flows::Wait(7));
  beetle.flows.push_back(shooting);
  beetle.nActivityRange = static_cast<std::uint8_t>(shooter.activityRange);
  beetle.bStayActive = static_cast<std::uint8_t>(shooter.stayActive);
  if (shooter.below) {
    beetle.x = 8;
    beetle.y = 40;
    beetle.nFlight = 1;  // holds its place in the air
  }
  StageCur.Charas.push_back(beetle);
  return StageCur.Save(kFarShotStage) == 1;
}

// A beetle out of view fires with its shot's sound kept to the active: heard where its
// activity range keeps it active (the whole range, the axis it stands in view on, or kept
// active once it took part), silent where it does not.
TEST_F(SensesRunTest, AShotOutOfViewIsHeardWhileItsShooterIsActive) {
  const FarShooter shooters[] = {
      {"active on screen only, beyond the right edge", 0, 0, false, false},
      {"active everywhere, beyond the right edge", 3, 0, false, true},
      {"active on its y only, beyond the right edge", 2, 0, false, true},
      {"active on its x only, far below", 1, 0, true, true},
      {"active on its x only, beyond the right edge", 1, 0, false, false},
      {"kept active, beyond the right edge", 0, 1, false, true},
  };
  const std::vector<float> gem = SoundFile("Gem.wav");
  ASSERT_FALSE(gem.empty());
  for (const FarShooter& shooter : shooters) {
    bool saved = false;
    ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] { saved = SaveFarShotStage(shooter); })) << shooter.name;
    ASSERT_TRUE(saved) << shooter.name;
    int ready = -1;
    int fired = -1;
    int shots = 0;
    bool outOfView = false, active = false;
    Run(kFarShotStage, [&](int frame, cScenePlay* play) {
      if (play == nullptr) return true;
      if (ready < 0 && play->m_nState == kPlayRunning) {
        ready = frame;
        shots = play->nShotNumber;
      }
      if (ready < 0) return true;
      if (fired < 0 && play->nShotNumber != shots) {
        fired = frame;
        for (const cChara& c : play->CharaList) {
          if (c.Flows.Flows.empty()) continue;
          outOfView = c.bOnScreen == 0 && c.bTakesPart != 0;
          active = c.bActive != 0;
        }
      }
      return fired < 0 ? frame < ready + 2 * kSecond : frame < fired + kSecond / 2;
    });
    ASSERT_GE(fired, 0) << shooter.name << ": the beetle never fired";
    EXPECT_TRUE(outOfView) << shooter.name;
    EXPECT_EQ(active, shooter.heard) << shooter.name;
    const e2e::Heard heard = HeardAt(fired, gem);
    if (shooter.heard) {
      EXPECT_GT(heard.correlation, 0.6) << shooter.name;
      EXPECT_LE(std::abs(heard.frame - fired), 1) << shooter.name << ": heard at frame " << heard.frame << ", fired at " << fired;
    } else {
      EXPECT_EQ(sound_->Rms(fired - 1, fired + 10), 0.0) << shooter.name;
    }
  }
}

// The hero counts as in view from its set-up on: its stage-start flow's sound, kept to the
// view, is heard whether the project runs the stage start before the first flags are worked
// out (the old order its switch keeps) or after.
TEST_F(SensesRunTest, TheHerosStageStartSoundIsHeardInEitherOrder) {
  constexpr const char* kStartStage = "data\\stg4\\StartSound.stg4_000";
  const std::vector<float> gem = SoundFile("Gem.wav");
  ASSERT_FALSE(gem.empty());
  for (const int oldOrder : {0, 1}) {
    bool saved = false;
    ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] {
      SystemData.bLegacy697 = oldOrder;
      if (SystemData.Save("data\\System.dat") != 1) return;
      if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
      cEdCommand sound;
      sound.nKind = kCmdPlaySound;
      sound.params = {kShotSound};
      sound.bSoundInViewOnly = 1;
      sound.bNoWait = 1;  // a stage-start flow runs its no-wait commands at once
      cEdFlow start;
      start.nTrigger = kTriggerStageStart;
      start.commands.push_back(sound);
      if (!e2e::LeaveHeroAlone(start)) return;
      StageCur.nBgm = 0;
      saved = StageCur.Save(kStartStage) == 1;
    })) << "old order " << oldOrder;
    ASSERT_TRUE(saved) << "old order " << oldOrder;
    int ready = -1;
    Run(kStartStage, [&](int frame, cScenePlay* play) {
      if (ready < 0 && play != nullptr && play->m_nState == kPlayRunning) ready = frame;
      return ready < 0 ? frame < 10 * kSecond : frame < ready + kSecond;
    });
    ASSERT_GE(ready, 0) << "old order " << oldOrder;
    const e2e::SoundMatch match = e2e::FindSound(sound_->Samples(), gem);
    EXPECT_GT(match.correlation, 0.6) << "old order " << oldOrder;
    EXPECT_GT(sound_->Rms(0, sound_->Samples().size() / sound_->SamplesPerFrame()), 0.0) << "old order " << oldOrder;
  }
}

// Half a second of a capture's song from its second second, at 22050 Hz as a sound file
// would give it.
std::vector<float> SongTemplate(const std::vector<float>& capture) {
  std::vector<float> song;
  for (std::size_t i = 44100; i < 44100 + 44100 / 2 && i < capture.size(); i += 2) song.push_back(capture[i]);
  return song;
}

// Every stage of the sample game, played directly, has music within its first two seconds, and
// it is the song the stage names: stages naming the same song sound the same, stages naming
// others differ, and none plays the title's song (which a second start of the title plays again).
TEST_F(SensesRunTest, EveryStagePlaysItsOwnMusicFromItsStart) {
  const auto capture = [&](const std::string& commandLine) {
    Run(commandLine, [](int frame, cScenePlay*) { return frame + 1 < 2 * kSecond; });
    return sound_->Samples();
  };
  const std::vector<float> title = SongTemplate(capture(""));
  ASSERT_FALSE(title.empty());
  EXPECT_GT(e2e::FindSound(capture(""), title).correlation, 0.9) << "the title's song starts the same every time";
  struct StageSong {
    const char* stage;
    int music;  // the number the stage names
    std::vector<float> samples;
  };
  std::vector<StageSong> stages;
  for (const char* stage : {"data\\stg4\\Meadow.stg4", "data\\stg4\\Dusk.stg4", "data\\stg4\\c01-1.stg4",
                            "data\\stg4\\c01-2.stg4", "data\\stg4\\c02-1.stg4"}) {
    int music = -1;
    Run(stage, [&](int frame, cScenePlay*) {
      music = StageCur.nBgm;
      return frame + 1 < 2 * kSecond;
    });
    stages.push_back({stage, music, sound_->Samples()});
    ASSERT_EQ(stages.back().samples.size(), static_cast<std::size_t>(2 * FramePacedSound::kRate)) << stage;
    EXPECT_GT(sound_->Rms(0, 2 * kSecond), 0.005) << stage;
    EXPECT_LT(e2e::FindSound(stages.back().samples, title).correlation, 0.5) << stage;
  }
  for (std::size_t a = 0; a < stages.size(); ++a) {
    for (std::size_t b = a + 1; b < stages.size(); ++b) {
      const double match = e2e::FindSound(stages[b].samples, SongTemplate(stages[a].samples)).correlation;
      if (stages[a].music == stages[b].music) {
        EXPECT_GT(match, 0.9) << stages[a].stage << " and " << stages[b].stage << " name the same song";
      } else {
        EXPECT_LT(match, 0.5) << stages[a].stage << " and " << stages[b].stage << " name different songs";
      }
    }
  }
}

// What the database names for the checks, read where the program loaded it.
struct NamedInDatabase {
  std::set<int> walkerCells;  // the cells of the walker set's four motions
  int bladeFrames = 0;        // the feather blade's time, its parts' times added
  int blinkKind = -1;         // the kinds of the character effects "Blink" and "Burst"
  int burstKind = -1;
};

NamedInDatabase Named() {
  NamedInDatabase named;
  const int walker = IndexNamed(Database.AnimeSets, "Walker");
  if (walker >= 0) {
    const cEdAnimeSet& set = Database.AnimeSets[walker];
    for (int m = 0; m < 4 && m < static_cast<int>(set.Motions.size()); ++m) {
      for (const cEdAnimeFrame& f : set.Motions[m].Frames) named.walkerCells.insert(f.nCell);
    }
  }
  const int blade = IndexNamed(Database.SwordTypes, "Feather Blade");
  if (blade >= 0) {
    // A part lasts its time in tenths of a second.
    for (const cEdSwordPart& part : Database.SwordTypes[blade].Parts) named.bladeFrames += part.nDuration * kSecond / 10;
  }
  const int blink = IndexNamed(Database.CharaEffects, "Blink");
  const int burst = IndexNamed(Database.CharaEffects, "Burst");
  if (blink >= 0) named.blinkKind = Database.CharaEffects[blink].nKind;
  if (burst >= 0) named.burstKind = Database.CharaEffects[burst].nKind;
  return named;
}

// What a run of Meadow met, frame by frame: the frames of the hero's actions and what the
// characters showed.
struct MeadowRun {
  int jump = -1, shot = -1, swing = -1, coin = -1;
  std::set<int> beetleCells;   // the cells walking beetles were drawn with
  int frogStartEffect = -1;    // the frog's effect as the stage starts
  std::set<int> deathEffects;  // the effects of defeated characters
  NamedInDatabase named;
};

class MeadowSensesTest : public SensesRunTest {
 protected:
  // Stands, jumps, fires, swings; then runs right hopping and firing every 40 frames, through
  // the first coins and beetles.
  MeadowRun PlayMeadow() {
    MeadowRun seen;
    int ready = -1;
    double lastY = 0;
    std::size_t lastShots = 0, lastItems = 0;
    bool coinsRun = false;
    Run("data\\stg4\\Meadow.stg4", [&](int frame, cScenePlay* play) {
      if (play == nullptr) return true;
      if (ready < 0 && play->m_nState == kPlayRunning) {
        ready = frame;
        seen.named = Named();
        for (cChara& c : play->CharaList) {
          if (c.Def.strName == "Pond frog") seen.frogStartEffect = c.Effect.entry.nKind;
        }
      }
      if (ready < 0) return true;
      const int t = frame - ready;
      platform::SetKeyDown('Z', (t >= 30 && t < 40) || (t >= 200 && t % 40 < 15));
      platform::SetKeyDown('X', t == 100 || (t > 200 && t % 40 == 30));
      platform::SetKeyDown('C', t == 150);
      platform::SetKeyDown(platform::vk::kRight, t >= 200);
      const cPlayer& hero = play->Hero();
      bool sword = false;
      for (cShotObj& s : play->ShotList) sword = sword || s.IsSword();
      if (sword && seen.swing < 0) seen.swing = frame;
      if (t > 30 && seen.jump < 0 && hero.y < lastY - 3) seen.jump = frame;
      if (t > 100 && seen.shot < 0 && play->ShotList.size() > lastShots) seen.shot = frame;
      // Coins taken on frames one after another sound once, from the last of them: each take
      // starts the sound again.
      const bool taken = t > 200 && play->ItemList.size() < lastItems;
      if (taken && (seen.coin < 0 || coinsRun)) seen.coin = frame;
      coinsRun = taken && (coinsRun || seen.coin == frame);
      for (cChara& c : play->CharaList) {
        if (c.bDead != 0) seen.deathEffects.insert(c.Effect.entry.nKind);
        if (c.Def.strName == "Mossback beetle" && c.bDead == 0 && c.Rect.left > 0 && c.Rect.left < 640) {
          seen.beetleCells.insert(c.CurrentAnimeValue(true));
        }
      }
      lastY = hero.y;
      lastShots = play->ShotList.size();
      lastItems = play->ItemList.size();
      return t < 600;
    });
    return seen;
  }
};

// The frog's code rolls the dice after each hop and its next hop is the high one on a 2 or 3:
// with the seed fixed, the hero walks up to the frog and stands; the frog's hops, each as high
// as the roll it took off with says, include a high and a low one.
TEST_F(MeadowSensesTest, TheFrogHopsHighOnlyAfterItsCodeRolledTwoOrMore) {
  std::optional<std::string> savedSeed;
  if (const char* seed = std::getenv("KESTREL_SEED")) savedSeed = seed;
  setenv("KESTREL_SEED", "5", 1);
  struct Hop {
    int roll;
    double from, top;
  };
  std::vector<Hop> hops;
  int ready = -1;
  bool inJump = false;
  double lastY = 0;
  Run("data\\stg4\\Meadow.stg4", [&](int frame, cScenePlay* play) {
    if (play == nullptr) return true;
    if (ready < 0 && play->m_nState == kPlayRunning) ready = frame;
    if (ready < 0) return true;
    const int t = frame - ready;
    // Over the gaps to the stone steps before the frog, hopping as the free-play runs do.
    platform::SetKeyDown('Z', t % 40 < 15);
    platform::SetKeyDown(platform::vk::kRight, t < 330);
    for (const cChara& c : play->CharaList) {
      if (c.Def.strName != "Pond frog" || c.bDead != 0) continue;
      if (!inJump && c.bInJump != 0) hops.push_back({c.Vars[1], lastY, c.y});
      inJump = c.bInJump != 0;
      if (inJump) hops.back().top = std::min(hops.back().top, c.y);
      lastY = c.y;
    }
    return t < 550 && play->m_nState == kPlayRunning;
  });
  if (savedSeed) {
    setenv("KESTREL_SEED", savedSeed->c_str(), 1);
  } else {
    unsetenv("KESTREL_SEED");
  }
  bool high = false, low = false;
  for (const Hop& h : hops) {
    const double rise = h.from - h.top;
    // Seven half blocks up, or four.
    EXPECT_NEAR(rise, h.roll >= 2 ? 112 : 64, 4) << "roll " << h.roll;
    (h.roll >= 2 ? high : low) = true;
  }
  EXPECT_TRUE(high);
  EXPECT_TRUE(low);
}

// The jump, the fireball and the coin play the sounds their commands and the item name, and the
// swing's flow its sound command's ("Swing", not the first sound): each heard from the frame
// that does it, in the program's own mix.
TEST_F(MeadowSensesTest, TheJumpTheShotTheCoinAndTheSwingsSoundCommandSoundFromTheirFrames) {
  const MeadowRun seen = PlayMeadow();
  const struct {
    const char* file;
    int frame;
  } kSounds[] = {{"Jump.wav", seen.jump}, {"Shot.wav", seen.shot}, {"Coin.wav", seen.coin}, {"Swing.wav", seen.swing}};
  for (const auto& sound : kSounds) {
    ASSERT_GE(sound.frame, 0) << sound.file << ": the action was not seen";
    const e2e::Heard heard = HeardAt(sound.frame, SoundFile(sound.file));
    EXPECT_GT(heard.correlation, 0.6) << sound.file;
    EXPECT_EQ(heard.frame, sound.frame) << sound.file;
  }
}

// Beetles walk with the walker set's cells (not the hero's set, the first); the frog blinks as
// the stage starts; a beetle hit by a fireball bursts.
TEST_F(MeadowSensesTest, CharactersAnimateWithTheirSetAndShowTheirStartAndDeathEffects) {
  const MeadowRun seen = PlayMeadow();
  ASSERT_FALSE(seen.named.walkerCells.empty());
  EXPECT_EQ(seen.beetleCells, seen.named.walkerCells);
  ASSERT_GT(seen.named.blinkKind, 0);
  EXPECT_EQ(seen.frogStartEffect, seen.named.blinkKind);
  ASSERT_GT(seen.named.burstKind, 0);
  EXPECT_TRUE(seen.deathEffects.contains(seen.named.burstKind));
}

// The hero's swing holds its flow for the sword type's time: the feather blade shows for the
// time of its parts, and the flow's wait that follows (three tenths of a second) only begins
// once it has gone, so the next swing of a button pressed every other frame comes that wait
// after the blade, not sooner.
TEST_F(MeadowSensesTest, ASwingLastsItsSwordTypesTime) {
  constexpr int kWaitFrames = 3 * kSecond / 10;
  int ready = -1;
  int bladeFrames = 0;
  std::vector<int> starts;
  std::vector<int> ends;
  bool swinging = false;
  Run("data\\stg4\\Meadow.stg4", [&](int frame, cScenePlay* play) {
    if (play == nullptr) return true;
    if (ready < 0 && play->m_nState == kPlayRunning) {
      ready = frame;
      bladeFrames = Named().bladeFrames;
    }
    if (ready < 0) return true;
    const int t = frame - ready;
    platform::SetKeyDown('C', t >= 30 && t % 2 == 0);
    bool sword = false;
    for (cShotObj& s : play->ShotList) sword = sword || s.IsSword();
    if (sword && !swinging) starts.push_back(t);
    if (!sword && swinging) ends.push_back(t);
    swinging = sword;
    return starts.size() < 2;
  });
  ASSERT_GT(bladeFrames, 1);
  ASSERT_EQ(starts.size(), 2u);
  ASSERT_GE(ends.size(), 1u);
  EXPECT_EQ(ends[0] - starts[0], bladeFrames);
  EXPECT_GE(starts[1] - ends[0], kWaitFrames);
  EXPECT_LE(starts[1] - ends[0], kWaitFrames + 2) << "the press comes every other frame";
}

// Dusk with only its hero, placed at `heroColumn` on the ground the sentry at column 37 stands
// on (past the speed floor), and that sentry: its flow faces the hero, waits 12 tenths, fires
// orbs for 3 tenths and waits 12 tenths, guarded by the hero being within eight half blocks
// across, measured from the sentry's box edges to the hero's picture less its inset.
constexpr const char* kSentryStage = "data\\stg4\\Sentry.stg4_000";
constexpr int kSentryColumn = 37;

bool SaveSentryStage(int heroColumn) {
  if (LoadStageThreaded("data\\stg4\\Dusk.stg4_000", 0, &StageStart) != 1) return false;
  Database.FillReadContext(ProjectDataContext());
  const auto sentry = std::find_if(StageCur.Charas.begin(), StageCur.Charas.end(), [](const cEdChara& c) {
    return c.x == kSentryColumn && c.strName == "Sentry";
  });
  if (sentry == StageCur.Charas.end()) return false;
  const cEdChara kept = *sentry;
  if (!e2e::LeaveHeroAlone(StandingFlow())) return false;
  StageCur.Charas[0].x = heroColumn;
  StageCur.Charas.push_back(kept);
  return StageCur.Save(kSentryStage) == 1;
}

// The sentry wakes exactly when the hero comes within its reach, and its first orb comes its
// wait after: the hero stands nine dots outside eight half blocks from the sentry's box for
// four seconds with no orb, then a tap of Right walks it in; or it stands within reach from the
// start. The sentry's flow has its conditions tried once a frame, at the frame's first sub-step,
// so it wakes in the frame after the one that ended with the hero within reach (the first frame
// of play, for a hero placed there); the turn takes that sub-step and the twelve tenths' wait
// the next 720, so the orbs come 72 frames after the waking frame, then one every tenth of a
// second while the shot lasts. A hero walking in is tried where that first sub-step has already
// carried the camera on by its share, and the sentry's place on the screen is truncated from
// there: the crossing may come a frame before the one the frame's end shows.
TEST_F(SensesRunTest, TheSentryFiresItsWaitAfterTheHeroComesWithinReach) {
  constexpr int kReach = 8 * 16;  // dots from the sentry's picture to the hero's, less its inset
  constexpr int kWaitFrames = 12 * kSecond / 10;
  constexpr int kStepIn = 4 * kSecond;  // the tap, after the stand just outside
  const struct {
    int heroColumn;
    int standingGap;  // dots between the boxes where the hero stands
  } kPlacements[] = {{32, kReach + 9}, {33, kReach - 23}};
  for (const auto& placement : kPlacements) {
    SCOPED_TRACE("hero at column " + std::to_string(placement.heroColumn));
    bool saved = false;
    ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] { saved = SaveSentryStage(placement.heroColumn); }));
    ASSERT_TRUE(saved);
    const bool outside = placement.standingGap > kReach;
    int ready = -1;
    int standingGap = -1;
    bool wasWithin = false;  // the last frame drawn ended with the hero within reach
    int waking = -1;         // the first frame of play begun with the hero within reach
    std::vector<int> orbs;   // the frames in which the sentry's shots grew
    std::size_t lastOrbs = 0;
    Run(kSentryStage, [&](int frame, cScenePlay* play) {
      if (play == nullptr) return true;
      if (ready < 0 && play->m_nState == kPlayRunning) ready = frame;
      if (ready < 0) return true;
      const int t = frame - ready;
      platform::SetKeyDown(platform::vk::kRight, outside && t == kStepIn);
      const cPlayer& hero = play->Hero();
      const auto sentry = std::find_if(play->CharaList.begin(), play->CharaList.end(),
                                       [](const cChara& c) { return c.Def.strName == "Sentry"; });
      if (sentry == play->CharaList.end()) return false;
      if (waking < 0 && wasWithin && play->nSubStepTotal > 0) waking = t;
      // Both boxes as drawn in this frame, from the same scroll position.
      const int gap = sentry->Rect.left - (hero.Rect.left + hero.Rect.width - 1 - hero.Rect.offX);
      if (t == 1) standingGap = gap;
      wasWithin = gap <= kReach;
      std::size_t shots = 0;
      for (const cShotObj& s : play->ShotList) shots += s.nOwner == sentry->nNumber ? 1 : 0;
      if (shots > lastOrbs) orbs.push_back(t);
      lastOrbs = shots;
      return t < kStepIn + kWaitFrames + 2 * kSecond && (orbs.size() < 3 || waking < 0);
    });
    EXPECT_EQ(standingGap, placement.standingGap);
    ASSERT_GE(waking, 0) << "no frame began with the hero within eight half blocks; " << orbs.size()
                         << " orbs, the first at frame " << (orbs.empty() ? -1 : orbs.front());
    EXPECT_EQ(waking > kStepIn, outside) << "waking frame " << waking;
    ASSERT_EQ(orbs.size(), 3u) << "the hero was within reach from frame " << waking;
    const int woke = orbs.front() - kWaitFrames;
    if (outside) {
      EXPECT_TRUE(woke == waking || woke == waking - 1) << "woke at " << woke << ", within reach from " << waking;
    } else {
      EXPECT_EQ(woke, waking);
    }
    EXPECT_EQ(orbs, (std::vector<int>{woke + kWaitFrames, woke + kWaitFrames + 6, woke + kWaitFrames + 12}));
  }
}

}  // namespace
