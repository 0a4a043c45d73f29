/*
 * Resets and repositions the state shared by the hero and the stage characters. ResetForStage
 * clears the per-stage state, copies the definition and links the character to the hero as its
 * target. The centring and snap methods shift the position by the box-centre difference, then call
 * the derived OnMovedX or OnMovedY so clamping follows each change.
 */
#include "world/chara_base.h"

#include "data/system_data.h"
#include "world/flow_link.h"
#include "world/scene_play.h"

void cCharaBase::FireTrigger(int trigger) { FlowLink().FireTrigger(*this, trigger); }

void cCharaBase::ResetForStage(const cEdChara* def, double startX, double startY, int groupIndex) {
  cScenePlay* scene = PlaySceneGlobal;
  nGroupIndex = static_cast<std::int16_t>(groupIndex);
  TargetedBy.clear();
  HomingShots.clear();
  nTarget = -1;
  // Each character starts targeting the hero. The hero records every other character that targets
  // it, once per number.
  if (scene != nullptr && !scene->Player.empty()) {
    cPlayer& hero = scene->Hero();
    nTarget = hero.nNumber;
    if (&hero != this) hero.TargetedBy.AddUnique(nNumber);
  }
  Flows.ResetSwitches();
  dStartX = startX;
  dStartY = startY;
  dImpX = dImpY = 0;
  bKnockBack = 0;
  dPrevImpY = 0;
  bHeldStill = 0;
  nWallSide = -1;
  bWallHit = 0;
  // Falling from the start, so that one placed in the air drops at once. One placed standing on
  // the ground falls too: its bottom is the last pixel row above the floor, and it lands only
  // once gravity has carried it a whole pixel down, which under a light gravity takes some
  // twenty sub-steps rather than one.
  bFalling = 1;
  bAscending = bInJump = 0;
  bJumpLock = 0;
  nNoGround = 0;
  nFootCell = nLandCell = nPrevLandCell = -1;
  nSqueezeGrace = 0;
  for (std::int32_t& v : nMoveBook) v = 0;
  bDead = 0;
  ClearContacts();
  bLandedOnBlock = 0;
  bRiding = 0;
  nRidden = -1;
  nHp = nSp = 0;
  HpGauge = GaugeAnim{};
  SpGauge = GaugeAnim{};
  Vars.assign(9, 0);
  if (def != nullptr) {
    Def = *def;
    // HP and SP start full only when a definition is given; with null, the old Def stays and both
    // are left at 0.
    nHp = Def.nMaxHp;
    nSp = Def.nMaxSp;
  }
  bFollowScroll = Def.bFollowScroll;
  bHeroFlag = 0;
  nStepValue = 0;
  nSightDots = HblToDot(static_cast<std::int8_t>(Def.nSight));
  // Without a scene, the deceleration is worked out as if a frame had one sub-step.
  const double b2 = scene != nullptr ? scene->Units.dSubStepsSquared : 1.0;
  dDecel = PercentToAccel(static_cast<std::int16_t>(Def.nStopEase), b2);
  Flows.nAnimeKey = 0;
  if (static_cast<std::int16_t>(Def.nStartEffect) != 0) {
    Effect.Start(Def.nStartEffect, Def.nStartEffectParam1, Def.nStartEffectParam2);
  }
  Attackers.clear();
  FlowLink().SetAnimeSet(*this, Def.nAnimeSet, 1);
  Animes.clear();
  bKillRequest = 0;
  nInvincible = 0;
  nDeathDisplay = 0;
  bCondLatch = 0;
}

void cCharaBase::KeepFootOnScale(int newScale, int oldScale) {
  // Moves y up by the growth in height so the bottom stays put: going from scale 1 to 3 with base
  // height 32 and offset 0 moves y up 64. Legacy option 261 uses the whole base height.
  if (newScale == oldScale) return;
  const double d = newScale - oldScale;
  if (SystemData.bLegacy261 != 0) {
    y -= d * nBaseHeight;
  } else {
    y -= d * (Rect.baseHeight - Rect.baseOffY);
  }
  OnMovedY();
}

void cCharaBase::SetBodyBoxCentered(bool bottomAligned, int w, int h) {
  // A 20×24 body centred with terrain offsets 4,4 gets offsets 16-4-10 = 2 and 16-4-12 = 0.
  const int ox = 16 - Rect.offX - (w >> 1);
  const int oy = bottomAligned ? 32 - Rect.offY - h : 16 - Rect.offY - (h >> 1);
  Body.SetBoth(ox, oy, w, h);
}

void cCharaBase::SetCenter(int cx, int cy) {
  SetCenterX(cx);
  SetCenterY(cy);
}

void cCharaBase::SnapToTarget(int cx, int cy, MoveCommandState& command) {
  // Both command speeds are zeroed, even by the one-axis snaps.
  SetCenter(cx, cy);
  command.vx = 0;
  command.vy = 0;
}

void cCharaBase::SetCenterX(int cx) {
  // Moves the whole box by the difference between the wanted centre and the current one.
  x += cx - Rect.CentreX();
  OnMovedX();
}

void cCharaBase::SnapToTargetX(int cx, MoveCommandState& command) {
  SetCenterX(cx);
  command.vx = 0;
  command.vy = 0;
}

void cCharaBase::SetCenterY(int cy) {
  y += cy - Rect.CentreY();
  OnMovedY();
}

void cCharaBase::SnapToTargetY(int cy, MoveCommandState& command) {
  SetCenterY(cy);
  command.vx = 0;
  command.vy = 0;
}
