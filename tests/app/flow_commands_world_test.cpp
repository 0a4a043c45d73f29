// The movement, jump and shot commands driving real characters on a stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/make_shared.hpp>
#include <string>
#include <vector>

#include "app/flow_engine_link.h"
#include "core/program_state.h"
#include "core/scene_manager.h"
#include "data/command_tables.h"
#include "data/ed_background.h"
#include "data/ed_condition.h"
#include "data/ed_flow.h"
#include "data/ed_key_condition.h"
#include "data/ed_move.h"
#include "data/ed_shot.h"
#include "data/system_data.h"
#include "flow/command_workers.h"
#include "flow/expression.h"
#include "flow/flow_world_seam.h"
#include "flow/message_command.h"
#include "flow/stage_commands.h"
#include "flow/status_ops.h"
#include "flow/triggers.h"
#include "flow/warp_target_commands.h"
#include "input/input.h"
#include "support/engine_world.h"
#include "support/flow_commands.h"
#include "support/world_fixture.h"
#include "world/chara.h"
#include "world/flow_link.h"
#include "world/message_obj.h"
#include "world/player.h"

namespace {

// One character of entry 1 of the stage's palette, summoned in front of the summoner.
cEdCommand SummonFirstOfStagePalette() {
  cEdCommand summon;
  summon.nKind = kCmdSummonChara;
  summon.pShot = boost::make_shared<cEdShot>();
  summon.pShot->nCount = 1;
  summon.pShot->nScale = 1;
  summon.pShot->nSummonPalette = 1;  // the stage's palette
  summon.pShot->nSummonIndex = 1;
  return summon;
}

cEdFlow Always(std::initializer_list<cEdCommand> commands) {
  cEdFlow flow;
  for (const cEdCommand& c : commands) flow.commands.push_back(c);
  return flow;
}

cEdCommand TurnBack(int tenthsPerFrame) {
  cEdCommand c;
  c.nKind = kCmdMoveTurnBack;
  c.pMove = boost::make_shared<cEdMove>();
  c.pMove->nSpeed = static_cast<std::int16_t>(tenthsPerFrame);
  return c;
}

using testsupport::EngineWorld;
using testsupport::FlowOf;
using testsupport::Worker;

TEST(FlowCommandsWorldTest, AWalkerTurnsAtAWallAndAtTheEdgeOfItsLedge) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a wall", {"..........", "H...e..#..", "##########"}},
      {"a ledge", {"..........", "H...e.....", "#######..."}},
  };
  for (const Case& c : cases) {
    EngineWorld w(c.rows);
    cEdChara walker = worldtest::WalkerTemplate();
    walker.nFacing = 1;
    walker.flows.push_back(Always({TurnBack(20)}));
    w.world.charas['e'] = walker;
    w.world.Build();
    const cChara& e = *w.world.Chara(1);
    w.world.Step(2);  // lands first
    const double startY = e.y;
    double rightmost = e.x;
    bool turned = false;
    for (int frame = 0; frame < 120; ++frame) {
      w.world.Step(1);
      rightmost = std::max(rightmost, e.right);
      turned = turned || e.nFacing == 0;
    }
    EXPECT_TRUE(turned) << c.name;
    // At most a step over column 7: the wall stops it, the ledge's edge turns it.
    EXPECT_LT(rightmost, worldtest::WorldFixture::BlockX(7) + 4) << c.name;
    EXPECT_LT(e.y, startY + 4) << c.name;                                     // never fell
  }
}

TEST(FlowCommandsWorldTest, AHeldJumpGoesHigherThanATap) {
  const auto peak = [](int framesHeld) {
    EngineWorld w({"..........", "..........", "..........", "..........", "..........", "H.........",
                   "##########"});
    cEdCommand jump;
    jump.nKind = kCmdJump;
    jump.params = {1, 0, 6, 0, 0};  // held key extends it, up to 6 half blocks
    cEdFlow flow = Always({jump});
    cEdKeyCondition button1;
    button1.keyStates.assign(19, 0);
    button1.keyStates[11] = 1;
    button1.bAnyHold = 1;
    flow.keyConditions.push_back(button1);
    w.world.charas['H'] = worldtest::HeroTemplate();
    w.world.charas['H'].flows.push_back(flow);
    w.world.Build();
    cInput& input = PlayerInputs[0];
    const cInput saved = input;
    w.world.Step(5);  // lands first
    const double ground = w.world.Hero().y;
    double top = ground;
    for (int frame = 0; frame < 90; ++frame) {
      input.m_wButton = frame < framesHeld ? 1 : 0;
      input.UpdateEvents();
      w.world.Step(1);
      top = std::min(top, w.world.Hero().y);
    }
    input = saved;
    return ground - top;
  };
  const double tap = peak(1);
  const double held = peak(40);
  EXPECT_GT(tap, 0);
  EXPECT_GT(held, tap + 16);
}

TEST(FlowCommandsWorldTest, AShotCommandFiresEveryTenthOfASecondWhileItRuns) {
  EngineWorld w({"..........", "H...e.....", "##########"});
  cEdCommand shot;
  shot.nKind = kCmdShot;
  shot.nTime = 5;
  shot.nSound = 4;
  shot.pShot = boost::make_shared<cEdShot>();
  shot.pShot->nCount = 1;
  shot.pShot->nSpeed = 40;
  cEdCommand rest;
  rest.nKind = kCmdWait;
  rest.nTime = 100;
  cEdChara walker = worldtest::WalkerTemplate();
  walker.flows.push_back(Always({shot, rest}));
  w.world.charas['e'] = walker;
  w.world.Build();
  const int first = w.world.Scene().nShotNumber;
  std::vector<int> fired;
  for (int frame = 1; frame <= 60; ++frame) {
    const int before = w.world.Scene().nShotNumber;
    w.world.Step(1);
    if (w.world.Scene().nShotNumber != before) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 7, 13, 19, 25})) << first;
  EXPECT_EQ(std::count(w.world.sounds.userSounds.begin(), w.world.sounds.userSounds.end(), 4), 5);
}

// A character far off screen, brought into play by a switch an on-screen one sets, is heard
// firing with its shot's active-only byte set only while its activity range keeps it active
// there; its jump and its turn, with the same byte, sound either way.
TEST(FlowCommandsWorldTest, AnOffScreenCharactersShotIsHeardWhileItsActivityRangeKeepsItActive) {
  struct Case {
    const char* name;
    int activityRange;
    int stayActive;
    bool active;
  };
  const Case cases[] = {
      {"on screen only", 0, 0, false},
      {"x only", 1, 0, false},
      {"y only", 2, 0, true},
      {"the whole range", 3, 0, true},
      {"kept active once it took part", 0, 1, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows = {std::string(45, '.'), std::string(45, '.'), std::string(45, '#')};
    rows[1][0] = 'H';
    rows[1][3] = 'a';
    rows[1][40] = 'e';
    EngineWorld w(rows);
    cEdChara activator = worldtest::WalkerTemplate();
    activator.bActivation = 1;
    activator.nActivationSwitch = 1;
    w.world.charas['a'] = activator;
    enum : int { kJumpSound = 4, kTurnSound = 5, kShotSound = 6 };
    cEdCommand jump;
    jump.nKind = kCmdJump;
    jump.params = {0, 0, 2, 0, 0};
    jump.nSound = kJumpSound;
    cEdCommand turn = Worker(kCmdTurn, {1});
    turn.nTime = 1;
    turn.nSound = kTurnSound;
    cEdCommand shot;
    shot.nKind = kCmdShot;
    shot.nSound = kShotSound;
    shot.pShot = boost::make_shared<cEdShot>();
    shot.pShot->nCount = 1;
    shot.pShot->nSpeed = 40;
    for (cEdCommand* command : {&jump, &turn, &shot}) command->bSoundInViewOnly = 1;
    cEdChara far = worldtest::WalkerTemplate();
    far.bActivation = 1;
    far.nActivationSwitch = 1;
    far.bFixedFacing = 1;
    far.nActivityRange = static_cast<std::uint8_t>(c.activityRange);
    far.bStayActive = static_cast<std::uint8_t>(c.stayActive);
    far.flows.push_back(Always({turn, jump, shot}));
    w.world.charas['e'] = far;
    w.world.Build();
    const int shotsBefore = w.world.Scene().nShotNumber;
    w.world.Step(60);
    const cChara& e = *w.world.Chara(2);
    ASSERT_EQ(e.bOnScreen, 0) << c.name;
    ASSERT_EQ(e.bActive, c.active ? 1 : 0) << c.name;
    ASSERT_EQ(e.bTakesPart, 1) << c.name;
    ASSERT_GT(w.world.Scene().nShotNumber, shotsBefore) << c.name;
    const auto heard = [&](int sound) {
      return std::count(w.world.sounds.userSounds.begin(), w.world.sounds.userSounds.end(), sound);
    };
    EXPECT_GT(heard(kJumpSound), 0) << c.name;
    EXPECT_GT(heard(kTurnSound), 0) << c.name;
    EXPECT_EQ(heard(kShotSound) > 0, c.active) << c.name;
  }
}

// The hero always counts as in view: its sound command with the in-view byte plays while the
// view has left it behind (here, high above the top), where a stage character's stays silent.
TEST(FlowCommandsWorldTest, TheHerosInViewOnlySoundPlaysEvenOffTheView) {
  EngineWorld w({"..........", "H...e.....", "##########"});
  w.world.Build();
  cEdCommand sound = Worker(kCmdPlaySound, {4});
  sound.bSoundInViewOnly = 1;
  const double top = w.world.Scene().ScrollY.dPos;
  struct Case {
    const char* name;
    cCharaBase* who;
    std::size_t heard;
  };
  const Case cases[] = {{"hero", &w.world.Hero(), 1}, {"stage character", w.world.Chara(1), 0}};
  for (const Case& c : cases) {
    const double lift = c.who->bottom - top + 64;
    c.who->y -= lift;
    c.who->bottom -= lift;
    ASSERT_FALSE(c.who->IsOnScreen()) << c.name;
    w.world.Scene().UpdateActiveFlags();
    w.world.sounds.userSounds.clear();
    WorkerOf(kCmdPlaySound)(*c.who, sound);
    EXPECT_EQ(w.world.sounds.userSounds.size(), c.heard) << c.name;
  }
}


// The hero counts as in view from its set-up on: its stage-start flow's sound command, kept to
// the view, plays whether the stage start runs before the first flags are worked out (the
// project's old order) or after.
TEST(FlowCommandsWorldTest, TheHerosStageStartSoundPlaysBeforeTheFirstFlags) {
  for (const int legacy : {0, 1}) {
    EngineWorld w({"..........", "H.........", "##########"});
    SystemData.bLegacy697 = legacy;
    cEdCommand sound = Worker(kCmdPlaySound, {4});
    sound.bSoundInViewOnly = 1;
    sound.bNoWait = 1;  // a stage-start flow runs its no-wait commands at once
    w.world.charas['H'].flows.push_back(FlowOf(kTriggerStageStart, {sound}));
    w.world.Build();
    EXPECT_EQ(w.world.sounds.userSounds, std::vector<int>{4}) << "old order " << legacy;
  }
}

}  // namespace

namespace {

TEST(FlowCommandsWorldTest, BackgroundsToggleByTheirNumberFromOne) {
  EngineWorld w({"..........", "H.........", "##########"});
  w.world.stage.Backgrounds.assign(2, cEdBackground());
  w.world.Build();
  cEdCommand toggle = Worker(kCmdChangeBackground, {2, 2});
  const std::int32_t before = w.world.Scene().Stage.Backgrounds[1].bVisible;
  CmdBackground(w.world.Hero(), toggle);
  EXPECT_NE(w.world.Scene().Stage.Backgrounds[1].bVisible, before);
  CmdBackground(w.world.Hero(), toggle);
  EXPECT_EQ(w.world.Scene().Stage.Backgrounds[1].bVisible, before);
  cEdCommand none = Worker(kCmdChangeBackground, {0, 2});
  CmdBackground(w.world.Hero(), none);  // numbered from 1: nothing
  cEdCommand past = Worker(kCmdChangeBackground, {3, 2});
  CmdBackground(w.world.Hero(), past);
  EXPECT_EQ(w.world.Scene().Stage.Backgrounds[0].bVisible, before);
}

// The vanish reaches every present character: on screen, or anywhere with the range
// "everywhere", whether or not its activity range keeps it active there; one its appearance
// conditions hide again after it was shown and active is not present and stays out of reach, in
// view as it is; the hero, always present and counted on screen, loses all its HP while it
// stands above the view.
TEST(FlowCommandsWorldTest, VanishReachesPresentCharactersOnScreenOrEverywhere) {
  enum class Who { kNear, kFar, kHidden, kHero };
  struct Case {
    const char* name;
    Who who;
    int activityRange;  // of the stage character
    int range;          // of the vanish: 0 on screen, 1 everywhere
    bool gone;
  };
  const Case cases[] = {
      {"a character in view, on screen only", Who::kNear, 0, 0, true},
      {"a character beyond the view, not active, everywhere", Who::kFar, 0, 1, true},
      {"a character beyond the view, not active, on screen only", Who::kFar, 0, 0, false},
      {"a character beyond the view kept active by its range, everywhere", Who::kFar, 3, 1, true},
      {"a character beyond the view kept active by its range, on screen only", Who::kFar, 3, 0, false},
      {"a character beyond the view active on its y only, on screen only", Who::kFar, 2, 0, false},
      {"a hidden character in view, on screen only", Who::kHidden, 0, 0, false},
      {"a hidden character in view, everywhere", Who::kHidden, 0, 1, false},
      {"the hero above the view, on screen only", Who::kHero, 0, 0, true},
  };
  for (const Case& c : cases) {
    EngineWorld w({"..............................", "H...e....................e....", "##############################"});
    w.world.charas['e'].nActivityRange = static_cast<std::uint8_t>(c.activityRange);
    if (c.who == Who::kHidden) {
      cEdCondition near;
      near.nKind = 7;  // within two half blocks of the hero: never, four blocks away
      near.nLeftTarget = 0;
      near.nValue = 2;
      w.world.charas['e'].conditions.push_back(near);
    }
    w.world.Build();
    cScenePlay& s = w.world.Scene();
    cCharaBase* who = c.who == Who::kHero ? static_cast<cCharaBase*>(&w.world.Hero())
                                          : w.world.Chara(c.who == Who::kFar ? 2 : 1);
    ASSERT_NE(who, nullptr) << c.name;
    if (c.who == Who::kHero) {
      const double lift = who->bottom - s.ScrollY.dPos + 64;
      who->y -= lift;
      who->bottom -= lift;
      ASSERT_FALSE(who->IsOnScreen()) << c.name;
    } else if (c.who == Who::kHidden) {
      // Shown and active while it stands beside the hero, then hidden again where it was placed.
      cChara& walker = *w.world.Chara(1);
      const double placed = walker.x;
      walker.x = w.world.Hero().x + 8;
      walker.OnMovedX();
      s.UpdateActiveFlags();
      ASSERT_EQ(walker.bPresent, 1) << c.name;
      ASSERT_EQ(walker.bActive, 1) << c.name;
      walker.x = placed;
      walker.OnMovedX();
      ASSERT_TRUE(who->IsOnScreen()) << c.name;
    }
    s.UpdateActiveFlags();
    if (c.who == Who::kFar) {
      ASSERT_EQ(who->bOnScreen, 0) << c.name;
    }
    if (c.who == Who::kHidden) {
      // Neither flag outlives the conditions, nor does the condition "inside the screen".
      EXPECT_FALSE(who->Active()) << c.name;
      EXPECT_FALSE(who->OnScreen()) << c.name;
      EXPECT_FALSE(who->InsideScreen()) << c.name;
    }
    cEdCommand vanish = Worker(kCmdVanish, {0, who->nGroup, c.range});
    CmdVanish(w.world.Hero(), vanish);
    const bool gone = c.who == Who::kHero ? who->nHp <= 0 : who->bKillRequest != 0;
    EXPECT_EQ(gone, c.gone) << c.name;
  }
}

// With the keep switch on, a defeated walker stays for its death display; a vanish on screen or
// over the whole range takes it all the same, and it is gone at the check that follows.
TEST(FlowCommandsWorldTest, VanishTakesADefeatedCharacterInItsDeathDisplay) {
  for (const int range : {0, 1}) {
    EngineWorld w({"..........", "H...e.....", "##########"});
    SystemData.bDefeatSound = 1;
    w.world.Build();
    cChara* walker = w.world.Chara(1);
    ASSERT_NE(walker, nullptr);
    walker->nHp = 0;
    w.world.Scene().nKillFlag = 1;
    w.world.Step(1);
    ASSERT_EQ(w.world.Chara(1), walker) << range;
    ASSERT_EQ(walker->bDead, 1) << range;
    cEdCommand vanish = Worker(kCmdVanish, {0, walker->nGroup, range});
    CmdVanish(w.world.Hero(), vanish);
    EXPECT_EQ(walker->bKillRequest, 1) << range;
    EXPECT_EQ(w.world.Scene().nKillFlag, 1) << range;
    EXPECT_EQ(w.world.Scene().CheckHeroHp(), 0) << range;  // the check that follows the command
    EXPECT_EQ(w.world.Chara(1), nullptr) << range;
  }
}

// "Do nothing while invincible" asks for the invincibility kind the status flag sets, not the
// blinking after a hit: a kind 1 or 2 with nothing counting spares the character, a kind 0 still
// counting its sub-steps after a hit does not.
TEST(FlowCommandsWorldTest, NotWhileInvincibleReadsTheInvincibilityKind) {
  struct Case {
    const char* name;
    bool hero;
    int kind;
    bool blinking;
    std::int32_t hpLost;
  };
  const Case cases[] = {
      {"the hero of kind 1, not blinking", true, 1, false, 0},
      {"the hero of kind 0, blinking", true, 0, true, 1},
      {"a walker of kind 2, not blinking", false, 2, false, 0},
      {"a walker of kind 0, blinking", false, 0, true, 1},
  };
  for (const Case& c : cases) {
    EngineWorld w({"..........", "H...e.....", "##########"});
    w.world.stage.nHeroInvincibleTime = 30;
    w.world.stage.nCharaInvincibleTime = 30;
    w.world.Build();
    cCharaBase& who = c.hero ? static_cast<cCharaBase&>(w.world.Hero()) : *w.world.Chara(1);
    cEdCommand flag = Worker(kCmdStatusOp2, {0, kFlagInvincible, c.kind});
    CmdStatusOp2(who, flag);
    if (c.blinking) who.StartInvincibility();
    ASSERT_EQ(who.IsInvincible(), c.blinking) << c.name;
    std::vector<std::int32_t> params(18, 0);
    params[4] = kStatusHp;
    params[5] = 2;  // "-"
    params[7] = 1;
    params[17] = 1;  // do nothing while invincible
    const std::int32_t before = who.nHp;
    CmdStatusOp(who, Worker(kCmdStatusOp, params));
    EXPECT_EQ(before - who.nHp, c.hpLost) << c.name;
  }
}

TEST(FlowCommandsWorldTest, AnItemTakenByCommandThatClearsTheStageEndsIt) {
  EngineWorld w({"..........", "H.........", "##########"});
  w.world.Build();
  cEdItem goal;
  cEdCommand clear;
  clear.nSet = kItemCommandSet;
  clear.nKind = 2;  // the item's stage clear
  clear.params.assign(9, 0);
  goal.commands.push_back(clear);
  w.world.Scene().Stage.PalItems.assign(1, cEdItem());
  w.world.Scene().Stage.PalItems.push_back(goal);
  cEdCommand take = Worker(kCmdTakeItem, {1, 1});
  EXPECT_EQ(CmdGetItem(w.world.Hero(), take), 1);
  EXPECT_EQ(w.world.Scene().nStageEnd, 1);
  EXPECT_EQ(w.world.Step(1), 1);  // the frame ends with the clear
}

}  // namespace

namespace {

constexpr auto WarpBy = testsupport::WarpCommand;

TEST(FlowCommandsWorldTest, AWarpMovesAtOnceAndIsUndoneInAWall) {
  EngineWorld w({"..........", "..........", "..........", "...H#.....", "##########"});
  w.world.Build();
  w.world.Step(3);
  cPlayer& hero = w.world.Hero();
  const double x = hero.x, y = hero.y, right = hero.right, bottom = hero.bottom;

  hero.vy = 1.5;
  cEdCommand intoWall = WarpBy(0, 3, 2);
  CmdWarp(hero, intoWall);
  EXPECT_EQ(hero.x, x);
  EXPECT_EQ(hero.right, right);
  EXPECT_EQ(hero.bottom, bottom);
  EXPECT_EQ(hero.vy, 1.5);

  cEdCommand up = WarpBy(0, 6, 2);
  CmdWarp(hero, up);
  EXPECT_EQ(hero.y, y - 32);
  EXPECT_EQ(hero.vy, 0);

  cEdCommand corner = WarpBy(2, 0, 0);
  corner.pMove->nCoordMode = 2;
  CmdWarp(hero, corner);
  EXPECT_EQ(hero.Rect.left, 0);
  EXPECT_EQ(hero.Rect.top, 0);
  EXPECT_EQ(hero.bPinX, 1);
  EXPECT_EQ(hero.nPinLeft, 0);
  cEdCommand down = WarpBy(0, 7, 1);
  CmdWarp(hero, down);
  EXPECT_EQ(hero.bPinX, 0);
  EXPECT_EQ(hero.bPinY, 0);
}

// Warp from the target without one ends at once, the pins cleared; to a cell in absolute
// coordinates puts the character on the cell and adds the dot offsets unmirrored.
TEST(FlowCommandsWorldTest, AWarpWithoutItsTargetStaysAndOneToACellAddsTheDotsUnmirrored) {
  struct Case {
    const char* name;
    int mode, coordMode, direction;
    bool stays;
  };
  const Case cases[] = {
      {"from the target, without one", 1, 0, 3, true},
      {"to cell (2, 1) and 4, 3 dots, facing right with the mirror bytes", 2, 1, 0, false},
  };
  for (const Case& c : cases) {
    EngineWorld w({"..........", "..........", "..........", "...H#.....", "##########"});
    w.world.Build();
    w.world.Step(3);
    cPlayer& hero = w.world.Hero();
    hero.nTarget = -1;
    hero.nFacing = 1;
    hero.bPinX = hero.bPinY = 1;
    const double x = hero.x, y = hero.y;
    cEdCommand warp = WarpBy(c.mode, c.direction, 2);
    warp.pMove->nCoordMode = static_cast<std::uint8_t>(c.coordMode);
    warp.pMove->nTargetX = 2;
    warp.pMove->nTargetY = 1;
    warp.pMove->nTargetXDots = 4;
    warp.pMove->nTargetYDots = 3;
    warp.pMove->bMirrorX = warp.pMove->bMirrorY = 1;
    CmdWarp(hero, warp);
    EXPECT_EQ(hero.bPinX, 0) << c.name;
    EXPECT_EQ(hero.bPinY, 0) << c.name;
    if (c.stays) {
      EXPECT_EQ(hero.x, x) << c.name;
      EXPECT_EQ(hero.y, y) << c.name;
    } else {
      EXPECT_DOUBLE_EQ(hero.x, (2 + 10) * 32 + hero.Rect.baseOffX + 0.5 + 4) << c.name;
      EXPECT_DOUBLE_EQ(hero.y, (1 + 10) * 32 + hero.Rect.baseOffY + 3) << c.name;
    }
  }
}

TEST(FlowCommandsWorldTest, TheTargetCommandKeepsWhoAimsAtWhomInStep) {
  EngineWorld w({"..............................", "H...e....................e....", "##############################"});
  w.world.Build();
  cChara& near = *w.world.Chara(1);
  cChara& far = *w.world.Chara(2);
  cEdCommand self;
  self.nKind = kCmdSetTarget;
  self.params.assign(15, 0);
  self.params[0] = 1;
  CmdSetTarget(near, self);
  CmdSetTarget(near, self);
  EXPECT_EQ(near.nTarget, near.nNumber);
  EXPECT_EQ(std::count(near.TargetedBy.begin(), near.TargetedBy.end(), near.nNumber), 1);
  EXPECT_FALSE(w.world.Hero().TargetedBy.Contains(near.nNumber));  // no longer aims at the hero

  // The nearest of its group on screen only: the other walker is off screen.
  cEdCommand nearest = self;
  nearest.params[0] = 2;
  nearest.params[1] = far.nGroup;
  nearest.params[3] = 2;
  nearest.params[4] = 1;  // not itself
  for (const int whenNone : {1, 0}) {
    nearest.params[14] = whenNone;
    CmdSetTarget(near, nearest);
    EXPECT_EQ(near.nTarget, whenNone == 1 ? near.nNumber : -1) << whenNone;
  }
  EXPECT_FALSE(near.TargetedBy.Contains(near.nNumber));
  nearest.params[3] = 1;  // anywhere
  CmdSetTarget(near, nearest);
  EXPECT_EQ(near.nTarget, far.nNumber);
  EXPECT_TRUE(far.TargetedBy.Contains(near.nNumber));
}

// Run by a character that is not the hero, the code's "pl", "tg" and "my" and the target
// command's "主人公" each reach the character they name.
TEST(FlowCommandsWorldTest, CodeAndTargetRunByAWalkerTellTheHeroFromTheWalker) {
  EngineWorld w({"..........", "H...e.....", "##########"});
  w.world.Build();
  cPlayer& hero = w.world.Hero();
  cChara& walker = *w.world.Chara(1);
  ASSERT_EQ(ExecCode("pl.v1 = 7 my.v2 = 3", walker), 1);
  EXPECT_EQ(hero.Vars[1], 7);
  EXPECT_EQ(hero.Vars[2], 0);
  EXPECT_EQ(walker.Vars[1], 0);
  EXPECT_EQ(walker.Vars[2], 3);

  cEdCommand aimAtHero;
  aimAtHero.nKind = kCmdSetTarget;
  aimAtHero.params.assign(15, 0);
  const int heroTarget = hero.nTarget;
  CmdSetTarget(walker, aimAtHero);
  EXPECT_EQ(walker.nTarget, hero.nNumber);
  EXPECT_TRUE(hero.TargetedBy.Contains(walker.nNumber));
  EXPECT_EQ(hero.nTarget, heroTarget);
  ASSERT_EQ(ExecCode("tg.v4 = 9 my.v5 = tg.v1", walker), 1);
  EXPECT_EQ(hero.Vars[4], 9);
  EXPECT_EQ(walker.Vars[4], 0);
  EXPECT_EQ(walker.Vars[5], 7);
}

}  // namespace

namespace {

TEST(FlowCommandsWorldTest, ASummonedCharacterRunsItsFlowsAndARemovedOneLeavesItsTargetsList) {
  EngineWorld w({"..........", "H...e.....", "##########"});
  const cEdCommand summon = SummonFirstOfStagePalette();
  cEdCommand rest;
  rest.nKind = kCmdWait;
  rest.nTime = 1000;
  cEdChara caller = worldtest::WalkerTemplate();
  caller.flows.push_back(Always({summon, rest}));
  w.world.charas['e'] = caller;
  w.world.Build();
  cEdChara counter = worldtest::WalkerTemplate();
  cEdCommand count;
  count.nKind = kCmdRunCode;
  count.strText = "my.v4 = my.v4 + 1";
  counter.flows.push_back(Always({count}));
  w.world.Scene().Stage.PalCharas = {cEdChara(), counter};

  w.world.Step(1);
  ASSERT_EQ(w.world.Scene().CharaList.size(), 2u);
  cChara& summoned = w.world.Scene().CharaList.back();
  // Beside its summoner, the picture's corner at the formation's point: on the same ground.
  EXPECT_NEAR(summoned.y, w.world.Chara(1)->y, 1.0);
  EXPECT_LT(summoned.x, w.world.Chara(1)->x);
  w.world.Step(2);
  EXPECT_GE(summoned.Vars[4], 1);
  EXPECT_EQ(w.world.Scene().CharaList.size(), 2u);  // the caller waits: one summon

  // Every character aims at the hero at first; one that goes leaves the hero's list.
  cPlayer& hero = w.world.Hero();
  const int number = summoned.nNumber;
  EXPECT_TRUE(hero.TargetedBy.Contains(number));
  summoned.bKillRequest = 1;
  w.world.Step(1);
  EXPECT_EQ(w.world.Scene().CharaList.size(), 1u);
  EXPECT_FALSE(hero.TargetedBy.Contains(number));
}

}  // namespace

namespace {

TEST(FlowCommandsWorldTest, ACharacterSummonedIntoAWallIsTakenOutAgain) {
  EngineWorld w({"..........", "H..#e.....", "##########"});
  const cEdCommand summon = SummonFirstOfStagePalette();
  cEdChara caller = worldtest::WalkerTemplate();
  caller.flows.push_back(Always({summon}));
  w.world.charas['e'] = caller;
  w.world.Build();
  w.world.Scene().Stage.PalCharas = {cEdChara(), worldtest::WalkerTemplate()};
  const int numbers = w.world.Scene().nCharaNumber;
  w.world.Step(3);
  EXPECT_EQ(w.world.Scene().CharaList.size(), 1u);
  EXPECT_EQ(w.world.Scene().nCharaNumber, numbers);  // no number used
}

// A switch set to a value other than 0 and 1 is on, as the stage's own set-up reads it; the
// condition compares the value itself, and a later speed change keeps the axis going.
TEST(FlowCommandsWorldTest, AnAutoScrollSwitchOfAnyValueButZeroIsOnEverywhere) {
  EngineWorld w({"..............................", "H.............................", "##############################"});
  w.world.Build();
  cPlayer& hero = w.world.Hero();
  cScenePlay& s = w.world.Scene();
  cEdCommand on = Worker(kCmdStatusOp2, {2, 0, 2});
  CmdStatusOp2(hero, on);
  EXPECT_EQ(s.ScrollX.nAutoOn, 1);
  cEdCondition isTwo;
  isTwo.nKind = 5;
  isTwo.nLeftTarget = 2;
  isTwo.nLeftStatus = 0;
  isTwo.nVarIndex = 2;
  isTwo.nOp = 0;  // ==
  EXPECT_TRUE(FlowLink().CheckFlowCondition(isTwo, &hero));
  std::vector<std::int32_t> speed(18, 0);
  speed[3] = 2;  // the system
  speed[4] = 1;  // horizontal auto-scroll speed
  speed[7] = 20;
  cEdCommand faster = Worker(kCmdStatusOp, speed);
  RunItemWorker(hero, faster);
  EXPECT_EQ(s.Stage.nAutoScrollX, 20);
  EXPECT_EQ(s.ScrollX.nAutoOn, 1);
  EXPECT_GT(s.ScrollX.dAutoSpeed, 0.0);
}

// The wait's own empty message goes with its display; the messages shown before it stay.
TEST(FlowCommandsWorldTest, TheGameWaitLeavesTheMessageListAsItFoundIt) {
  EngineWorld w({"..........", "H.........", "##########"});
  w.world.Build();
  ActiveFlag.store(1);
  const int savedRate = SceneMgr.FrameRate;
  SceneMgr.FrameRate = 0;
  cScenePlay& s = w.world.Scene();
  std::vector<std::int32_t> params(18, 0);
  params[6] = 1;  // until the stage ends
  cEdCommand shown = Worker(kCmdMessage, params);
  shown.strText = "a";
  CmdMessage(w.world.Hero(), shown);
  ASSERT_EQ(s.MessageList.size(), 1u);
  const cMessageObj* before = &s.MessageList.front();
  cEdCommand wait = Worker(kCmdGameWait, {10});
  CmdGameWait(w.world.Hero(), wait);
  ASSERT_EQ(s.MessageList.size(), 1u);
  EXPECT_EQ(&s.MessageList.front(), before);
  SceneMgr.FrameRate = savedRate;
  ActiveFlag.store(0);
}

}  // namespace
