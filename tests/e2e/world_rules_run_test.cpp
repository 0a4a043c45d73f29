// Rules of the stage a player meets, seen in the real program: what a shot hits out of view,
// where a shot that stops stands, whom a vanish takes, whom a status operation spares.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/command_tables.h"
#include "data/system_data.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "flow/triggers.h"
#include "frame_paced_sound.h"
#include "lone_hero_stage.h"
#include "make_sample_game/sample_flows.h"
#include "platform/input/key_flags.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "world/scene_play.h"
#include "world/shot_obj.h"

namespace {

using e2e::ProgramRunTest;

constexpr int kSecond = 60;

class WorldRulesRunTest : public ProgramRunTest {
 protected:
  // The program started with a stage to play at once, run frame by frame until `step` (called
  // after each frame with its number and the play scene, null when none) returns false.
  void Run(const std::string& stage, const std::function<bool(int, cScenePlay*)>& step, int limit = 1200) {
    const bool started = e2e::WithProgramStarted(game_.path(), [&] {
      for (int frame = 0; frame < limit; ++frame) {
        e2e::RunGameFrame();
        if (!step(frame, PlaySceneGlobal)) break;
      }
      platform::ReleaseAllKeys();
    }, stage);
    EXPECT_TRUE(started);
  }

  // The stage made by `save` in the game folder, through the program's own start-up.
  bool Saved(const std::function<bool()>& save) {
    bool saved = false;
    return e2e::WithProgramStarted(game_.path(), [&] { saved = save(); }) && saved;
  }
};

// Meadow with its hero alone but for the characters of `others` (found by column and name),
// kept standing still and harmless with no switch to bring them into play; the hero runs
// `commands` after half a second, and the range that erases the player's shots is off: a shot
// goes as far as its own record lets it, and hits are not kept to the screen.
bool SaveHeroShooting(const char* path, const std::vector<cEdCommand>& commands,
                      const std::vector<cEdChara>& others = {}) {
  if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return false;
  std::vector<cEdChara> kept;
  for (const cEdChara& c : StageCur.Charas) {
    for (const cEdChara& wanted : others) {
      if (c.x == wanted.x && c.strName == wanted.strName) kept.push_back(c);
    }
  }
  cEdFlow flow;
  flow.nTrigger = kTriggerAlways;
  flow.commands.push_back(sample::flows::Wait(5));
  for (const cEdCommand& c : commands) flow.commands.push_back(c);
  flow.commands.push_back(sample::flows::Wait(9999));
  if (!e2e::LeaveHeroAlone(flow)) return false;
  for (cEdChara& c : kept) {
    c.inheritFlags.assign(cEdChara::kInheritGroups, 0);
    c.bActivation = 0;
    c.flows.clear();
    c.nPower = 0;
    StageCur.Charas.push_back(c);
  }
  StageCur.Ranges[3].Set(0, 0, 0, 0, 0, 0, 0, 0);
  StageCur.bOnScreenHitsOnly = 0;
  return StageCur.Save(path) == 1;
}

// A shot straight ahead through the blocks, without a range unless given one.
cEdShot Ahead(int speed, int power) {
  cEdShot shot = sample::flows::ShotOf(1, speed, 0, power, false, 0);
  shot.bRangeLimited = 0;
  shot.bThroughBlocks = 1;
  return shot;
}

// A beetle standing out of view, with no switch to bring it into play, does not take part in
// the sub-steps; the hero's shot flying out of view still hits it.
TEST_F(WorldRulesRunTest, AShotHitsACharacterWaitingOutOfView) {
  constexpr const char* kStage = "data\\stg4\\Waiting.stg4_000";
  ASSERT_TRUE(Saved([&] {
    cEdChara beetle;
    beetle.x = 22;
    beetle.strName = "Mossback beetle";
    return SaveHeroShooting(kStage, {sample::flows::Shoot(Ahead(100, 50), 1, 0, 0)}, {beetle}) &&
           StageCur.Charas.size() == 2;
  }));
  int ready = -1;
  int beetle = -1;
  int hp = 0;
  bool waiting = true;
  bool hurt = false;
  Run(kStage, [&](int frame, cScenePlay* play) {
    if (play == nullptr) return true;
    if (ready < 0 && play->m_nState == kPlayRunning) {
      ready = frame;
      for (const cChara& c : play->CharaList) {
        beetle = c.nNumber;
        hp = c.nHp;
      }
    }
    if (ready < 0) return true;
    const cChara* found = nullptr;
    for (const cChara& c : play->CharaList) {
      if (c.nNumber == beetle) found = &c;
    }
    if (found == nullptr || found->nHp < hp || found->bDead != 0) {
      hurt = true;
      return false;
    }
    waiting = waiting && found->bTakesPart == 0 && found->bOnScreen == 0;
    return frame < ready + 4 * kSecond;
  });
  ASSERT_GE(ready, 0) << "the stage never started";
  ASSERT_GE(beetle, 0) << "no beetle on the stage";
  EXPECT_TRUE(waiting) << "the beetle came into play";
  EXPECT_TRUE(hurt);
}

// A shot whose range ends in a stop, accelerating hard, stands where the range ends.
TEST_F(WorldRulesRunTest, AnAcceleratingShotThatStopsAtTheEndOfItsRangeStands) {
  constexpr const char* kStage = "data\\stg4\\Stops.stg4_000";
  cEdShot shot = Ahead(40, 0);
  shot.bRangeLimited = 1;
  shot.nRange = 8;
  shot.nRangeEnd = 1;
  shot.bAccelerate = 1;
  shot.nAccel = 999;
  ASSERT_TRUE(Saved([&] { return SaveHeroShooting(kStage, {sample::flows::Shoot(shot, 1, 0, 0)}); }));
  int stoppedAt = -1;
  double stoppedX = 0;
  double lastX = 0;
  Run(kStage, [&](int frame, cScenePlay* play) {
    if (play == nullptr || play->ShotList.empty()) return true;
    const cShotObj& s = play->ShotList.front();
    if (stoppedAt < 0 && s.dBaseVx == 0 && s.nTrajectory == 0 && s.nRangeTimer == 0) {
      stoppedAt = frame;
      stoppedX = s.x;
    }
    lastX = s.x;
    return stoppedAt < 0 || frame < stoppedAt + kSecond;
  });
  ASSERT_GE(stoppedAt, 0) << "the shot never reached the end of its range";
  EXPECT_EQ(lastX, stoppedX) << "it slid on by " << lastX - stoppedX;
}

// Meadow loaded, with its hero's place in the list and a copy of its Mossback beetle; false when
// either is missing.
bool LoadMeadowBeetle(int& hero, cEdChara& beetle) {
  if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return false;
  hero = StageCur.FindHero();
  if (hero < 0) return false;
  for (const cEdChara& c : StageCur.Charas) {
    if (c.strName == "Mossback beetle") beetle = c;
  }
  return !beetle.strName.empty();
}

// Meadow as it is, its hero vanishing the beetles' group after half a second, over the range
// given, with two more beetles in view: one as any other, one hidden by its appearance conditions
// (the hero within two half blocks of it, never so). Over the whole range every beetle present
// goes, those beyond the view too; on screen only those the view shows; the hidden one stays.
TEST_F(WorldRulesRunTest, AVanishTakesEveryPresentCharacterOnScreenOrOverTheWholeRange) {
  for (const int range : {0, 1}) {
    SCOPED_TRACE(range);
    const std::string stage = "data\\stg4\\Vanish" + std::to_string(range) + ".stg4_000";
    int group = -1;
    ASSERT_TRUE(Saved([&] {
      int hero = -1;
      cEdChara hidden;
      if (!LoadMeadowBeetle(hero, hidden)) return false;
      group = hidden.nGroup;
      cEdChara shown = hidden;
      shown.x = static_cast<std::int16_t>(StageCur.Charas[hero].x + 9);
      StageCur.Charas.push_back(shown);
      hidden.x = static_cast<std::int16_t>(StageCur.Charas[hero].x + 6);
      hidden.conditions.push_back(sample::flows::HeroWithin(2));
      // The placement keeps its own conditions instead of taking its palette entry's again.
      hidden.inheritFlags.assign(cEdChara::kInheritGroups, 0);
      StageCur.Charas.push_back(hidden);
      cEdCommand vanish;
      vanish.nSet = kCharaCommandSet;
      vanish.nKind = kCmdVanish;
      vanish.params = {0, group, range};
      cEdFlow flow;
      flow.nTrigger = kTriggerAlways;
      flow.commands.push_back(sample::flows::Wait(5));
      flow.commands.push_back(vanish);
      flow.commands.push_back(sample::flows::Wait(9999));
      cEdChara& heroChara = StageCur.Charas[hero];
      heroChara.flows.push_back(flow);
      heroChara.inheritFlags.assign(cEdChara::kInheritGroups, 0);
      return StageCur.Save(stage.c_str()) == 1;
    }));
    // Each of the group's characters still there, with whether the view shows it.
    std::set<int> hidden;
    std::map<int, bool> before;  // the frame before the first went
    std::map<int, bool> last;
    int ready = -1;
    Run(stage, [&](int frame, cScenePlay* play) {
      if (play == nullptr || play->m_nState != kPlayRunning) return ready < 0 || frame < ready + 2 * kSecond;
      if (ready < 0) ready = frame;
      std::map<int, bool> now;
      for (const cChara& c : play->CharaList) {
        if (c.nGroup != group || c.bDead != 0 || c.bKillRequest != 0) continue;
        now[c.nNumber] = c.bOnScreen != 0;
        if (c.bPresent == 0) hidden.insert(c.nNumber);
      }
      if (before.empty() && now.size() < last.size()) before = last;
      last = now;
      return frame < ready + 2 * kSecond;
    });
    ASSERT_GE(ready, 0) << "the stage never started";
    ASSERT_FALSE(before.empty()) << "nothing vanished";
    ASSERT_EQ(hidden.size(), 1u) << "the characters hidden by their conditions";
    const int hiddenNumber = *hidden.begin();
    ASSERT_TRUE(before.count(hiddenNumber) != 0) << "the hidden beetle is not on the stage";
    int offScreen = 0;
    for (const auto& [number, shown] : before) {
      const bool kept = last.count(number) != 0;
      const bool taken = number != hiddenNumber && (range == 1 || shown);
      EXPECT_EQ(kept, !taken) << "character " << number << (shown ? ", in view" : ", beyond the view");
      if (!shown && number != hiddenNumber) ++offScreen;
    }
    EXPECT_GE(offScreen, 3) << "the stage's characters beyond the view";
  }
}

// A character command of the status operation: one HP off the character running it, marked "do
// nothing while invincible" when asked (the sample's item command made a character's own).
cEdCommand LoseHp(int amount, bool notWhileInvincible) {
  cEdCommand command = sample::flows::AddHp(-amount);
  command.nSet = kCharaCommandSet;
  command.nKind = kCmdStatusOp;
  command.params[17] = notWhileInvincible ? 1 : 0;
  return command;
}

// Meadow's hero alone, taking one HP from itself half a second in by a status operation marked
// "do nothing while invincible", first made invincible (kind 1, as the sample's star makes it) or
// not by the status flag. No hit comes near it, so it never blinks: only the kind can spare it.
TEST_F(WorldRulesRunTest, AStatusOperationMarkedNotWhileInvincibleSparesAHeroMadeInvincible) {
  for (const int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const std::string stage = "data\\stg4\\Spared" + std::to_string(kind) + ".stg4_000";
    ASSERT_TRUE(Saved([&] {
      if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return false;
      cEdFlow flow;
      flow.nTrigger = kTriggerAlways;
      flow.commands = {sample::flows::SetOwnFlag(4, kind), sample::flows::Wait(5), LoseHp(1, true),
                       sample::flows::Wait(9999)};
      return e2e::LeaveHeroAlone(flow) && StageCur.Save(stage.c_str()) == 1;
    }));
    int ready = -1;
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool blinked = false;
    Run(stage, [&](int frame, cScenePlay* play) {
      if (play == nullptr || play->m_nState != kPlayRunning) return ready < 0 || frame < ready + 2 * kSecond;
      if (ready < 0) {
        ready = frame;
        first = play->Hero().nHp;
      }
      last = play->Hero().nHp;
      blinked = blinked || play->Hero().IsInvincible();
      return frame < ready + 2 * kSecond;
    });
    ASSERT_GE(ready, 0) << "the stage never started";
    EXPECT_FALSE(blinked);
    EXPECT_EQ(first - last, kind == 0 ? 1 : 0);
  }
}

// With the switch that keeps a defeated character for its death display on, a beetle beside the
// hero takes all its HP from itself a tenth of a second in, and the hero vanishes the beetles'
// group over the whole range three tenths after that: the beetle goes then, during its display,
// not when the display ends.
TEST_F(WorldRulesRunTest, AVanishTakesABeetleInItsDeathDisplay) {
  constexpr const char* kStage = "data\\stg4\\VanishDefeated.stg4_000";
  ASSERT_TRUE(Saved([&] {
    SystemData.bDefeatSound = 1;
    if (SystemData.Save("data\\System.dat") != 1) return false;
    int hero = -1;
    cEdChara beetle;
    if (!LoadMeadowBeetle(hero, beetle)) return false;
    beetle.x = static_cast<std::int16_t>(StageCur.Charas[hero].x + 4);
    beetle.nPower = 0;
    beetle.flows.clear();
    beetle.flows.push_back(sample::flows::Flow(kTriggerAlways, {}, {sample::flows::Wait(1), LoseHp(999, false),
                                                                    sample::flows::Wait(9999)}));
    // The placement keeps its own flows instead of taking its palette entry's again.
    beetle.inheritFlags.assign(cEdChara::kInheritGroups, 0);
    cEdCommand vanish;
    vanish.nSet = kCharaCommandSet;
    vanish.nKind = kCmdVanish;
    vanish.params = {0, beetle.nGroup, 1};
    cEdFlow flow;
    flow.nTrigger = kTriggerAlways;
    flow.commands = {sample::flows::Wait(4), vanish, sample::flows::Wait(9999)};
    if (!e2e::LeaveHeroAlone(flow)) return false;
    StageCur.Charas.push_back(beetle);
    return StageCur.Save(kStage) == 1;
  }));
  int ready = -1;
  int defeated = -1;
  int gone = -1;
  int number = -1;
  Run(kStage, [&](int frame, cScenePlay* play) {
    if (play == nullptr || play->m_nState != kPlayRunning) return ready < 0 || frame < ready + 3 * kSecond;
    if (ready < 0) {
      ready = frame;
      for (const cChara& c : play->CharaList) number = c.nNumber;
    }
    const cChara* beetle = nullptr;
    for (const cChara& c : play->CharaList) {
      if (c.nNumber == number) beetle = &c;
    }
    if (beetle != nullptr && beetle->bDead != 0 && defeated < 0) defeated = frame;
    if (beetle == nullptr && gone < 0) gone = frame;
    return gone < 0 && frame < ready + 3 * kSecond;
  });
  ASSERT_GE(ready, 0) << "the stage never started";
  ASSERT_GE(number, 0) << "no beetle on the stage";
  ASSERT_GE(defeated, 0) << "the beetle was never defeated";
  ASSERT_GE(gone, 0) << "the beetle never went";
  // Three tenths of a second apart: 18 frames.
  EXPECT_LE(gone - defeated, 20);
}

}  // namespace
