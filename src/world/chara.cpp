/*
 * Sets up, places and steps a stage character other than the hero. Init resets the shared state,
 * sizes the terrain box from the stage data, then builds the body and attack boxes relative to
 * that box before applying the placement's scale. ScaleBoxes and the two UpdateBox methods keep
 * those boxes following scale and position. Each sub-step, Act clears the per-step flags and runs
 * the character's flows. StepX and StepY add knock-back or inertia to the speed, move with
 * clamping, and translate the move results for the caller.
 */
#include "world/chara.h"

#include "data/system_data.h"
#include "world/flow_link.h"
#include "world/scene_play.h"
#include "core/world_math.h"
#include "world/world_sound.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

// A step's move has clamped the box to the map (mode 2) and told the indexes where it is; the
// clamp that follows a move repeats that unchanged unless the box is still outside the map by
// the clamp's own tests, which only a box longer than the map can be.
bool ClampMovesAgain(double pos, double far, const cScrollAxis& axis) { return pos < 0 || far >= axis.nMapPixels; }

}  // namespace

// A block character's boxes ignore scale and always cover the whole 32-pixel picture; any other
// character rescales both boxes from their base sizes.
void cChara::ScaleBoxes(int scale) {
  if (IsBlockChara()) {
    Body.offX = Body.offY = Attack.offX = Attack.offY = 0;
    Body.width = Attack.width = nWidth;
    Body.height = Attack.height = nHeight;
    return;
  }
  for (HitBox* box : {&Body, &Attack}) box->ScaleFromBase(scale);
}

// Truncates the position so both boxes sit on whole pixels: x = 10.7 places them from left 10.
void cChara::UpdateBoxX() {
  const int left = TruncToInt(x);
  for (HitBox* box : {&Body, &Attack}) box->PlaceX(left);
}

void cChara::UpdateBoxY() {
  const int top = TruncToInt(y);
  for (HitBox* box : {&Body, &Attack}) box->PlaceY(top);
}

void cChara::Init(int number, cEdChara& placement, const cItemObj* heldItem, double startX, double startY,
                  int groupIndex) {
  const cStageData& st = Scene().Stage;
  nNumber = number;
  // A scale of 0 is taken as 1 and written back into the placement itself, so SetScale below never
  // receives 0.
  if (placement.nGiant == 0) placement.nGiant = 1;
  ResetForStage(&placement, startX, startY, groupIndex);
  int w = 32;
  int h = 32;
  int offX = 0;
  int offY = 0;
  if (!IsBlockChara()) {
    // The stage keeps a walking and a flying terrain box as width-height pairs: index 0 picks the
    // walkers' pair, 1 the fliers'.
    const int flying = Def.nFlight != 0 ? 1 : 0;
    w = st.nCharaTerrainBox[flying * 2];
    h = st.nCharaTerrainBox[flying * 2 + 1];
    // The terrain box is centred across the cell and either bottom-aligned or centred down it. A
    // 24×28 box gets offsets 4,4 when bottom-aligned, or 4,2 when centred.
    offX = (32 - w) >> 1;
    offY = st.bCharaTerrainAlign[flying] != 0 ? 32 - h : (32 - h) >> 1;
  }
  Setup(number, Def.nOperator, Def.nPlayer, Def.nGroup, Def.nPicture, nullptr, 0, offX, offY, w, h, 32, 32,
        Def.nFacing, Def.nFlight, groupIndex);
  x = startX;
  y = startY;
  if (IsBlockChara()) {
    Body.SetBoth(0, 0, 32, 32);
    Attack.SetBoth(0, 0, 32, 32);
  } else {
    const int flying = Def.nFlight != 0 ? 1 : 0;
    // Body box kind 0 takes the stage's walking or flying body size, 1 and 2 the two shot box
    // sizes, and 3 the whole cell; any other kind leaves an empty box.
    switch (Def.nBodyBox) {
      case 0: {
        const std::int32_t* box = flying != 0 ? st.nCharaBodyFly : st.nCharaBodyWalk;
        SetBodyBoxCentered(st.bCharaBodyAlign[flying] != 0, box[0], box[1]);
        break;
      }
      case 1: SetBodyBoxCentered(false, st.nCharaShotBox[0], st.nCharaShotBox[1]); break;
      case 2: SetBodyBoxCentered(false, st.nCharaShotHitBox[0], st.nCharaShotHitBox[1]); break;
      case 3: SetBodyBoxCentered(false, 32, 32); break;
      default: Body = HitBox{}; break;
    }
    const int aw = st.nCharaShotBox[0];
    const int ah = st.nCharaShotBox[1];
    // Centred on the cell, then made relative to the terrain box: a 16-wide shot box with offX 4
    // gets offset 16-8-4 = 4.
    Attack.SetBoth(16 - (aw >> 1) - Rect.offX, 16 - (ah >> 1) - Rect.offY, aw, ah);
  }
  // The far edges follow the start position before the scale is applied.
  SetRightFromX();
  SetBottomFromY();
  SetScale(placement.nGiant, 1);
  nIconCounter = 0;
  if (heldItem != nullptr) {
    HeldItem = *heldItem;
  } else {
    HeldItem = cItemObj{};
    // Graphic 0 means no held item: GetHeldItem returns null for it.
    HeldItem.nGraphic = 0;
  }
  // Activity range 1 ignores the vertical screen test, 2 ignores the horizontal one, and 3 ignores
  // both.
  bIgnoreX = Def.nActivityRange == 2 || Def.nActivityRange == 3;
  bIgnoreY = Def.nActivityRange == 1 || Def.nActivityRange == 3;
  bActivated = 0;
  Anime.Set(Def.nFlight == 0 ? 1 : 0, 1);
  FlowLink().InstallFlows(*this);
}

void cChara::SetCell(int column, int row) {
  x = CellPlaceX(column);
  y = CellPlaceY(row);
  const int s = Scale();
  if (s != 1) {
    // A scaled character is re-centred and moved up so its foot stays where scale 1 put it, before
    // the clamps run.
    KeepCentreX(s, 1);
    KeepFootOnScale(s, 1);
  }
  OnMovedX();
  OnMovedY();
}

int cChara::StepX() {
  if (dImpX != 0) {
    vx = dImpX;
  } else if (ax != 0) {
    Decelerate(ax, bDecelAx);
    vx += ax;
  }
  // Result 3 is reported as 4; every other result passes through unchanged.
  const int r = MoveX(2);
  if (ClampMovesAgain(x, right, Scene().ScrollX)) OnMovedX();
  return r == 3 ? 4 : r;
}

int cChara::StepY() {
  ApplyImpactY();
  // Inertia applies only to a flier with no vertical knock-back in force; a walker's vertical
  // speed is left to gravity and jumps.
  if (dImpY == 0 && Flies() && ay != 0) {
    Decelerate(ay, bDecelAy);
    vy += ay;
  }
  const int r = MoveY(2);
  if (ClampMovesAgain(y, bottom, Scene().ScrollY)) OnMovedY();
  // For a flier, results 3 and 6 become 8; for a walker, 5 and 6 become 7. Any other result, such
  // as a walker's 3, is returned as it is.
  if (Flies() && (r == 3 || r == 6)) return 8;
  if (!Flies() && (r == 5 || r == 6)) return 7;
  return r;
}

int cChara::Act(int dyingOnly) {
  cScenePlay& s = Scene();
  s.pCurChara = this;
  s.nKillFlag = 0;
  // With scroll-following on, the step starts at the auto-scroll speed; a walker takes only the
  // horizontal part.
  if (SystemData.bLegacy214 == 0 && bFollowScroll != 0) {
    vx = s.ScrollX.CountedAutoSpeed();
    if (Flies()) vy = s.ScrollY.CountedAutoSpeed();
  } else {
    vx = 0;
    if (Flies()) vy = 0;
  }
  bHeldStill = 0;
  bDecelAx = bDecelAy = 1;
  nStepValue = 0;
  bAnimeChosen = 0;
  if (nSqueezeGrace > 0) --nSqueezeGrace;
  // A nonzero flow result ends the step at once, leaving the scene's current pointers set.
  if (FlowLink().RunFlowFrameStep(*this, dyingOnly) != 0) return 1;
  s.pCurChara = nullptr;
  s.pCurFlow = nullptr;
  s.pCurCommand = nullptr;
  // With no speed and no motion chosen by a flow, the character shows its resting motion.
  if (bAnimeChosen == 0 && vx == 0 && vy == 0) Anime.Change(RestingMotion(), 1);
  return nHp <= 0 ? 1 : 0;
}

void cChara::JumpStep(JumpCommandState& command) {
  // With legacy option 749 set, the jump restarts whenever the character is free to jump, and this
  // step never ends the command itself. Otherwise a started jump only waits for the landing.
  const bool again = SystemData.bLegacy749 != 0;
  const auto endTest = [this, &command] {
    if (StandsOnSomething()) {
      bJumpLock = 0;
      bKnockBack = 0;
      command.nFramesLeft = 0;
    }
  };
  if (!again && command.bStarted != 0) {
    endTest();
    return;
  }
  if (bFalling == 0 && bJumpLock == 0 && bKnockBack == 0 && nNoGround == 0) {
    command.bStarted = 1;
    WorldSound().PlayUserSE(command.nSound);
    vy = command.dJumpSpeed;
    bInJump = 1;
    bAscending = 1;
    bRiding = 0;
    return;
  }
  if (again) return;
  // A command that could not start within twice a frame's sub-steps gives up, clearing the locks
  // so a later jump can start.
  if (command.nRunCount >= 2 * Scene().Units.subSteps) {
    command.bStarted = 1;
    bJumpLock = 0;
    bKnockBack = 0;
    command.nFramesLeft = 0;
    return;
  }
  endTest();
}
