// A character as the movement, jump, shot, sword and summon commands see it: its velocities and flags,
// the block map under its feet, and the world's aiming and actions.
#include <algorithm>

#include "core/trunc_to_int.h"
#include "data/ed_command.h"
#include "world/chara_base.h"
#include "world/motion_helpers.h"
#include "world/scene_play.h"
#include "world/shot_obj.h"
#include "world/volley.h"

namespace {

// Packs the command's speed, target offset, velocities and facing into the mover's state;
// AimPoint, Approach and ApproachVX all read through it, and only Approach writes the velocities
// and facing back.
MoveCommandState MoveState(const cFlowCmd& command, bool stopOnArrival) {
  MoveCommandState s;
  s.speed = command.dSpeed;
  s.targetOffsetX = command.nTargetX;
  s.targetOffsetY = command.nTargetY;
  s.bStopAtTarget = stopOnArrival ? 1 : 0;
  s.vx = command.dVX;
  s.vy = command.dVY;
  s.direction = static_cast<std::int32_t>(command.nFacing);
  return s;
}

}  // namespace

void cCharaBase::ShowMoving() {
  bAnimeChosen = 1;
  Anime.Change(Flies() ? 3 : 1, 1);
}

// False when not riding, with no scene, when the ridden character is not found or is the hero;
// otherwise the shift is how far the ridden one's x has moved from RiddenBox.left, e.g. x 100
// against left 96 gives 4.
bool cCharaBase::RiddenShift(double& shift) {
  if (bRiding == 0 || PlaySceneGlobal == nullptr) return false;
  const cCharaBase* ridden = nRidden >= 0 ? PlaySceneGlobal->FindCharaByNumber(nRidden) : nullptr;
  if (ridden == nullptr || ridden->bHeroFlag != 0) return false;
  shift = ridden->x - RiddenBox.left;
  return true;
}

// Blocks are 32 dots, so a bottom of 63.5 reads row (63.5 + 1.1 = 64.6, truncated 64) >> 5 = 2,
// the row just below the feet; each index is clamped into the map, and a map of zero blocks reads
// index 0.
void cCharaBase::SolidUnderFeet(bool& leftSolid, bool& rightSolid) {
  leftSolid = rightSolid = false;
  if (PlaySceneGlobal == nullptr) return;
  cScenePlay& s = *PlaySceneGlobal;
  const auto clampTo = [](int v, int blocks) { return std::clamp(v, 0, std::max(blocks - 1, 0)); };
  const int row = clampTo(TruncToInt(bottom + 1.1) >> 5, s.ScrollY.nMapBlocks);
  const int l = clampTo(TruncToInt(x) >> 5, s.ScrollX.nMapBlocks);
  const int r = clampTo(TruncToInt(right) >> 5, s.ScrollX.nMapBlocks);
  // The left foot is tested at x, the right at the right edge, each against the character's own
  // group.
  leftSolid = s.HitKind(s.CellIndex(l, row), nGroup) != 0;
  rightSolid = s.HitKind(s.CellIndex(r, row), nGroup) != 0;
}

FlowScreenRect cCharaBase::ScreenRect() {
  FlowScreenRect r;
  r.left = Rect.left;
  r.top = Rect.top;
  r.right = Rect.right;
  r.bottom = Rect.bottom;
  r.width = Rect.width;
  r.height = Rect.height;
  return r;
}

void cCharaBase::AimPoint(const cFlowCmd& command, double& px, double& py) {
  MoveTargetPoint(px, py, MoveState(command, false));
}

// Axes 3 moves on both axes, 1 only horizontally, and any other value only vertically.
void cCharaBase::Approach(cFlowCmd& command, int axes, bool stopOnArrival, double px, double py) {
  MoveCommandState s = MoveState(command, stopOnArrival);
  if (axes == 3) {
    ApproachXY(s, nTarget, px, py);
  } else if (axes == 1) {
    ApproachX(s, nTarget, px);
  } else {
    ApproachY(s, nTarget, py);
  }
  // The new velocities and facing are written back so that the command's next step continues from
  // them.
  command.dVX = s.vx;
  command.dVY = s.vy;
  command.nFacing = static_cast<std::uint32_t>(s.direction);
}

double cCharaBase::ApproachVX(const cFlowCmd& command, double px) {
  return SolveApproachX(MoveState(command, false), nTarget, px);
}

double cCharaBase::WaveStep(double amplitude, double& phase, double phaseStep, double startAngle) {
  return WaveVelocity(amplitude, 1, phase, phaseStep, startAngle, SubSteps());
}

// The state is rebuilt from the command on every step; only the started flag and the speed are
// kept back in it.
void cCharaBase::StepJump(cFlowCmd& command, const cEdCommand& def) {
  JumpCommandState s;
  // Through the checked list: a jump command short of its five parameters is reported.
  for (int i = 0; i < 5; ++i) s.nParam[i] = def.params[i];
  s.nKind = s.nParam[0];
  // A jump's budget is its 16-bit apex time in sub-steps, well inside 32 bits.
  s.nApexSteps = static_cast<std::int32_t>(command.nBudget);
  s.bStarted = command.bStarted;
  s.nRunCount = command.nCounter;
  s.dJumpSpeed = command.dSpeed;
  s.nSound = def.nSound;
  JumpStep(s);
  command.bStarted = s.bStarted;
  command.dSpeed = s.dJumpSpeed;
  // The jump ended (it landed, or never left the ground): the command ends with this step.
  if (s.nFramesLeft == 0) command.nLeft = 1;
}

void cCharaBase::Fire(const cEdShot& record, int firstKey) {
  VolleyCommand command;
  command.kind = kMakeShot;
  command.firstKey = firstKey;
  FireShots(*this, command, record);
}

void cCharaBase::Summon(int kind, const cEdShot& record, int firstKey) {
  VolleyCommand command;
  command.kind = kind;
  command.firstKey = firstKey;
  // Any other kind summons nothing.
  switch (kind) {
    case kMakeBlock: SummonBlock(*this, command, record); break;
    case kMakeChara: SummonChara(*this, command, record); break;
    case kMakeItem: SummonItem(*this, command, record); break;
    default: break;
  }
}

// Without a play scene no sword is made.
void cCharaBase::MakeSword(const cEdShot& record, std::int32_t width, std::int32_t height) {
  if (PlaySceneGlobal == nullptr) return;
  cScenePlay& s = *PlaySceneGlobal;
  ShotSpawn spawn;
  spawn.w = width;
  spawn.h = height;
  cShotObj& added = MakeShotObj(s, s.nShotNumber, *this, kMakeSword, record, spawn);
  // Moved on after the make, so the next shot or sword takes a fresh number.
  ++s.nShotNumber;
  added.nTarget = -1;
}
