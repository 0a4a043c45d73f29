// The movement and facing commands. Velocities are in dots per sub-step; a character that does
// not fly never gets a vertical velocity from them.
#include "flow/move_commands.h"

#include <climits>
#include <cmath>

#include "core/trunc_to_int.h"
#include "core/world_math.h"
#include "data/ed_command.h"
#include "data/ed_move.h"
#include "data/hit_level.h"
#include "data/system_data.h"
#include "flow/command_workers.h"
#include "flow/flow_actor_seam.h"
#include "flow/flow_world_seam.h"
#include "flow/move_helpers.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The facing request is overwritten only when the velocity carries one, so otherwise the command
// keeps the turn it already holds.
void Store(cFlowCmd& command, const MoveVelocity& v) {
  command.dVX = v.vx;
  command.dVY = v.vy;
  if (v.requested) command.nFacing = v.request;
}

// Rebuilds the velocity from the command's stored fields, so later sub-steps reapply what the
// first aim chose. ApplyMove reads only the two speeds and the request.
MoveVelocity Held(const cFlowCmd& command) {
  MoveVelocity v;
  v.vx = command.dVX;
  v.vy = command.dVY;
  v.request = command.nFacing;
  return v;
}

// The charge's aim turned by the command's angle, in whole degrees.
void RotateCharge(cFlowActor& chara, cFlowCmd& command) {
  const double degrees = 180.0 / kPi;
  double a = 0;
  // With bLegacy728 clear, a left move (dVX negative, dVY 0) gives atan2 of 180, plus 180 makes
  // 360, and with nAngle 0 the negated cosine of 1 yields -dSpeed, so angle 0 keeps the aim. The
  // angle is cut to whole degrees before nAngle is added.
  if (SystemData.bLegacy728 != 0) {
    a = std::trunc(WorldAtan2(command.dVX, command.dVY) * degrees + 90) + command.nAngle;
    command.dVX = WorldCos(a / degrees) * command.dSpeed;
  } else {
    a = std::trunc(WorldAtan2(command.dVY, command.dVX) * degrees + 180) + command.nAngle;
    command.dVX = -WorldCos(a / degrees) * command.dSpeed;
  }
  // Only a flying character gets the rotated vertical speed; a grounded one keeps its dVY.
  if (chara.Flying()) command.dVY = -WorldSin(a / degrees) * command.dSpeed;
}

// The first step of a movement that aims once: its angle and, when it aims at a point, its
// target offset. False on later steps.
bool BeginAim(cFlowActor& chara, cFlowCmd& command, const cEdMove& move, bool withTarget) {
  // bStarted is set before aiming, so every later sub-step skips the aim and reuses the stored
  // velocity.
  if (command.bStarted != 0) return false;
  command.bStarted = 1;
  SetMoveAngle(chara, command, move);
  if (withTarget) SetMoveTarget(chara, command, move);
  return true;
}

}  // namespace

int TenthOfSecond(const cFlowActor& chara) { return static_cast<int>(TenthsToSubSteps(1, chara.SubSteps())); }

void CountUp(cFlowCmd& command) {
  // A count wrapped negative would upset the nCounter % nParam test in CmdMoveHoming and the wrap
  // in CmdTurn.
  if (command.nCounter < INT32_MAX) ++command.nCounter;
}

// On the first sub-step the velocity is chosen once: by direction and angle for spec mode 0, or
// toward a point for mode 1. Any other mode stores nothing. Each later sub-step reapplies the
// stored velocity. It reverses that velocity when status flag 2 is set, the move asks for
// reversal, and the facing differs from the one recorded at the end of the previous step.
void CmdMoveStraight(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  const cEdMove& move = *def.pMove;
  const bool flying = chara.Flying();
  if (BeginAim(chara, command, move, move.nSpecMode == 1)) {
    if (move.nSpecMode == 0) {
      Store(command, command.nAngle != 0 ? VelocityByAngle(chara, command.dSpeed, command.cMoveDir, command.nAngle)
                                         : VelocityByDir(chara, command.dSpeed, command.cMoveDir));
    } else if (move.nSpecMode == 1) {
      Store(command, VelocityToward(chara, command, move, command.dSpeed));
    }
    // Cleared at aim time and again on every later step, because the aim (VelocityToward in
    // particular) can produce a vertical speed.
    if (!flying) command.dVY = 0;
  } else {
    if (!flying) command.dVY = 0;
    if (move.bReverseOnTurn != 0 && chara.StatusFlag(2) != 0 && chara.Facing() != command.nLastFacing) {
      command.dVX = -command.dVX;
      command.dVY = -command.dVY;
    }
  }
  ApplyMove(chara, Held(command), command, move, false);
  // Recorded after ApplyMove, which may turn the character, so the next comparison starts from the
  // facing this step ended with.
  command.nLastFacing = chara.Facing();
}

// Ground-only walk; a flying character gets nothing. While knocked back on either axis it walks
// along its facing and asks for no turn; otherwise GroundTurnVelocity decides. ApplyMove is told
// to ignore fixed facing, so its turns still happen.
void CmdMoveTurnBack(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  if (chara.Flying()) return;
  if (chara.KnockBack(0) != 0 || chara.KnockBack(1) != 0) {
    command.dVX = (chara.Facing() == 1 ? 1 : -1) * command.dSpeed;
    command.dVY = 0;
    command.nFacing = kFaceAsIs;
  } else {
    Store(command, GroundTurnVelocity(chara, command));
  }
  ApplyMove(chara, Held(command), command, *def.pMove, true);
}

// Both phases start at nAngleFrom, and the velocity is rebuilt from zero each sub-step. nParam 0
// does nothing and requests no turn.
void CmdMoveCircle(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  if (command.nParam == 0) return;
  const cEdMove& move = *def.pMove;
  if (command.bStarted == 0) {
    command.bStarted = 1;
    command.dPhase1 = command.dPhase2 = command.nAngleFrom;
  }
  const bool right = chara.Facing() == 1;
  const int mode = command.cMoveDir;
  // Mode 0 is always clockwise, mode 2 only when facing left, mode 3 only when facing right, and
  // any other mode never. Clockwise hands WaveStep 270 for the vertical wave instead of 90.
  const bool clockwise = mode == 0 || (mode == 2 && !right) || (mode == 3 && right);
  command.dVX = 0;
  command.dVY = 0;
  const double step = chara.SubSteps() * command.dSpeed;
  if (move.bNoMoveX == 0) command.dVX -= chara.WaveStep(command.nParam, command.dPhase1, step, 0) * command.dSpeed;
  if (move.bNoMoveY == 0 && chara.Flying()) {
    command.dVY -= chara.WaveStep(command.nParam, command.dPhase2, step, clockwise ? 270 : 90) * command.dSpeed;
  }
  MoveVelocity v = Held(command);
  v.request = kFaceAsIs;
  ApplyMove(chara, v, command, move, false);
}

// The aim happens once, on the first sub-step: flyers approach the target's aim point on both
// axes, and grounded characters get only an X speed (0 when X is locked). A nonzero angle then
// rotates that aim. With no target both speeds are zeroed and nothing is applied. Later steps
// reuse the stored velocity, grounded ones with dVY cleared.
void CmdMoveCharge(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  const cEdMove& move = *def.pMove;
  const bool flying = chara.Flying();
  if (BeginAim(chara, command, move, true)) {
    cFlowActor* target = chara.Target();
    if (target == nullptr) {
      command.dVX = 0;
      command.dVY = 0;
      return;
    }
    if (target->Vanished()) return;
    double px = 0;
    double py = 0;
    target->AimPoint(command, px, py);
    if (flying) {
      ApproachPoint(chara, command, move, px, py);
    } else {
      command.dVX = move.bNoMoveX != 0 ? 0 : chara.ApproachVX(command, px);
    }
    if (command.nAngle != 0) RotateCharge(chara, command);
  } else if (!flying) {
    command.dVY = 0;
  }
  ApplyMove(chara, Held(command), command, move, false);
}

// With no target the step does nothing at all, not even clearing step moves. The target offset is
// fixed on the first call.
void CmdMoveHoming(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  cFlowActor* target = chara.Target();
  if (target == nullptr) return;
  const cEdMove& move = *def.pMove;
  if (command.bStarted == 0) {
    command.bStarted = 1;
    SetMoveTarget(chara, command, move);
  }
  if (target->Vanished()) return;
  chara.ClearStepMoves();
  const bool flying = chara.Flying();
  // A grounded character locked in X has no axis left to move along.
  if (!flying && move.bNoMoveX != 0) return;
  FlowTrailPoint p;
  target->AimPoint(command, p.x, p.y);
  const bool stop = move.bStopAtTarget != 0;
  const auto approach = [&](const FlowTrailPoint& q) {
    if (flying) {
      ApproachPoint(chara, command, move, q.x, q.y);
    } else {
      // Axes value 1 is X only, the same mask ApproachPoint gives when Y is locked.
      chara.Approach(command, 1, stop, q.x, 0);
    }
  };
  if (!flying) command.dVY = 0;
  if (command.nParam == 0) {
    approach(p);
  } else if (command.nCounter == 0) {
    // Heads for where the target was nParam sub-steps ago, aiming again that often.
    command.lTrail.clear();
    command.lTrail.push_back(p);
    approach(p);
  } else if (command.nCounter % command.nParam == 0) {
    if (!command.lTrail.empty()) approach(command.lTrail.front());
    command.lTrail.push_back(p);
    command.lTrail.pop_front();
  }
  // Cleared both before and after approaching, so a grounded character never leaves this step with
  // a vertical speed.
  if (!flying) command.dVY = 0;
  ApplyMove(chara, Held(command), command, move, false);
  CountUp(command);
}

void CmdMoveAvoidOffscreen(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  const cEdMove& move = *def.pMove;
  Store(command, OffScreenVelocity(chara, command, move));
  if (!chara.Flying()) command.dVY = 0;
  ApplyMove(chara, Held(command), command, move, false);
  CountUp(command);
}

// Zeroes speed, inertia and knock-back on both axes; the command and its definition are not read.
void CmdStopMoving(cFlowActor& chara, cFlowCmd&, cEdCommand&) {
  for (int axis = 0; axis < 2; ++axis) {
    chara.Speed(axis) = 0;
    chara.Inertia(axis) = 0;
    chara.KnockBack(axis) = 0;
  }
  chara.ClearStepMoves();
  chara.HoldStill();
}

void CmdTurn(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  // Acts only while status flag 2 is set, the flag the movement helpers read as fixed facing.
  if (chara.StatusFlag(2) == 0) return;
  const int mode = CommandParam(def, 0);
  // A turn sounds wherever the character is, as a jump does: the active-only byte quiets only
  // what a character sends out (shots, swords, summons, the sound command).
  if (command.nCounter == 0) PlayCommandSoundAlways(def);
  // Without a target to face the command waits, its count held, so its sound comes again at
  // the next sub-step.
  cFlowActor* target = chara.Target();
  if ((mode == 2 || mode == 3) && target == nullptr) return;
  switch (mode) {
    // Turn(0) faces left and Turn(1) faces right, as ApplyMove maps its requests.
    case 0: chara.Turn(0); break;
    case 1: chara.Turn(1); break;
    case 2:
    case 3: {
      double ownX = 0, ownY = 0, aimX = 0, aimY = 0;
      chara.BoxCentre(ownX, ownY);
      target->BoxCentre(aimX, aimY);
      // Box centres decide: mode 2 faces toward the target and mode 3 away. Equal X counts as the
      // target being on the left.
      const int towards = aimX > ownX ? 1 : 0;
      chara.Turn(mode == 2 ? towards : 1 - towards);
      break;
    }
    case 4:
    case 5: {
      // Mode 4 faces the side of the last block and mode 5 the other side. Any side value other
      // than 0 or 1 leaves the facing alone.
      const int side = chara.LastBlockSide();
      if (side == 0 || side == 1) chara.Turn(mode == 4 ? side : 1 - side);
      break;
    }
    default: break;
  }
  CountUp(command);
  // With 6 sub-steps per tenth, the count goes 0 to 6 and resets, so the sound played at count 0
  // repeats every sixth sub-step while the command runs.
  if (command.nCounter >= TenthOfSecond(chara)) command.nCounter = 0;
}
