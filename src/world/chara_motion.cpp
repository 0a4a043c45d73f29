// The character's physics helpers: jumps, grid placement, gravity, landing, HP and SP,
// knock-back.
#include <algorithm>
#include <cmath>

#include "world/chara_base.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

const HitLevelUnits& Units() { return PlaySceneGlobal->Units; }
constexpr double kTolerance = 1e-8;

// Values within 1e-8 of zero count as having no sign, so a tiny leftover never counts as opposing.
// Opposite(0.5, -1e-9) is false.
bool Opposite(double a, double b) {
  return (a > kTolerance && b < -kTolerance) || (a < -kTolerance && b > kTolerance);
}

}  // namespace

double cCharaBase::JumpSpeed(int halfBlocks) const {
  // The count is read as a signed byte before it becomes dots: 3 half blocks give 48 dots, and 200
  // reads as -56.
  return JumpSpeedFromDots(static_cast<std::int8_t>(halfBlocks) * 16);
}

double cCharaBase::JumpSpeedFromDots(double dots) const {
  double v = ::JumpSpeedFromDots(dots, Units().dGravityPerStep);
  // Player-operated characters get a factor that falls as the gravity setting rises: setting 2
  // gives 0.94.
  if (IsPlayerOperated()) v *= 0.99 - 0.025 * PlaySceneGlobal->dGravitySetting;
  return v;
}

int cCharaBase::JumpApexTime(int halfBlocks) const {
  return ApexTenths(JumpSpeed(halfBlocks), Units().dGravityPerStep, Units().subSteps);
}

double cCharaBase::CellPlaceX(int column) const {
  return static_cast<double>(PlaySceneGlobal->ScrollX.CellDots(column) + Rect.baseOffX) + 0.5;
}

double cCharaBase::CellPlaceY(int row) const {
  return static_cast<double>(PlaySceneGlobal->ScrollY.CellDots(row) + Rect.baseOffY);
}

void cCharaBase::SetCellX(int column) {
  x = CellPlaceX(column);
  const int s = Scale();
  // This widens the character by (scale - 1) base widths and shifts it left by half of that,
  // keeping it centred on the cell. At scale 3 with base width 32, x moves 32 dots left.
  x -= static_cast<double>(s - 1) * (nBaseWidth >> 1);
  ClampX(2);
  OnMovedX();
}

void cCharaBase::SetCellY(int row) {
  y = CellPlaceY(row);
  KeepFootOnScale(Scale(), 1);
  OnMovedY();
}

void cCharaBase::SetCell(int column, int row) {
  SetCellX(column);
  SetCellY(row);
}

void cCharaBase::ApplyGravity() {
  // No gravity is added while an upward impact is still in force.
  if (bNoGravity != 0 || bRiding != 0 || bHeldStill != 0 || dImpY < 0) return;
  vy += Units().dGravityPerStep;
}

void cCharaBase::SavePosition() { Saved = Box(); }

void cCharaBase::RestorePosition() {
  x = Saved.left;
  y = Saved.top;
  right = Saved.right;
  bottom = Saved.bottom;
  if (Slots.Any()) NotifyObjectMoved(*this);
}

void cCharaBase::Land() {
  vy = 0;
  ay = 0;
  bContactD = 1;
  nNoGround = 0;
  bFalling = 0;
  bInJump = 0;
  bAscending = 0;
  bKnockBack = 0;
  if (!IsPlayerOperated()) bJumpLock = 0;
  // The character rises by bottom's offset into its 32-dot row plus one. A bottom at 70 moves up
  // 7, to 63, the last dot of the row above.
  y -= (TruncToInt(bottom) & 31) + 1;
  OnMovedY();
  FireTrigger(9);
  FireTrigger(13);
  FireTrigger(15);
}

void cCharaBase::HitCeiling() {
  bAscending = 1;
  bInJump = 1;
  bContactU = 1;
  bJumpLock = 1;
  vy = 0;
  ay = 0;
  // This moves y down to the next 32-dot boundary: y 45 goes to 64. A y already on a boundary,
  // such as 64, still moves a whole row, to 96.
  y += 32 - (TruncToInt(y) & 31);
  OnMovedY();
  FireTrigger(9);
  FireTrigger(13);
  FireTrigger(14);
}

void cCharaBase::LeaveRide(int noteLanding) {
  bRiding = 0;
  // Vertical speed survives leaving the ride only while a vertical impact is in force.
  if (dImpY == 0) vy = 0;
  if (noteLanding != 0) bLandedOnBlock = 1;
}

bool cCharaBase::StandsOnSomething() const {
  if (bRiding != 0) return true;
  // A negative foot cell means there is no cell under the feet.
  return nFootCell >= 0 && PlaySceneGlobal->HitKind(nFootCell, nGroup) != 0;
}

namespace {

// HP and SP stay within 32 bits whatever the amount: the sum is formed in 64.
std::int32_t AddClamped(std::int32_t value, std::int64_t amount, std::int32_t maximum) {
  std::int64_t v = static_cast<std::int64_t>(value) + amount;
  // A maximum below zero is treated as 0, so the result is then 0.
  v = std::clamp<std::int64_t>(v, 0, std::max(maximum, 0));
  return static_cast<std::int32_t>(v);
}

}  // namespace

int cCharaBase::AddHp(std::int64_t amount, int force, int gauge) {
  // Unless forced, an invincible character ignores damage and zero amounts.
  if (force == 0 && amount <= 0 && Def.nInvincible != 0) return 0;
  // A gain is cut to the room left, so the gauge shows the real change: 90 of 100 plus 50 becomes
  // plus 10.
  if (amount > 0) amount = std::min<std::int64_t>(amount, static_cast<std::int64_t>(Def.nMaxHp) - nHp);
  nHp = AddClamped(nHp, amount, Def.nMaxHp);
  // At zero the method returns 1 and starts no gauge.
  if (nHp <= 0) {
    nHp = 0;
    return 1;
  }
  if (gauge != 0) HpGauge.Start(SaturateToInt(amount), nHp, Def.nMaxHp);
  return 0;
}

int cCharaBase::AddSp(std::int64_t amount, int gauge) {
  if (amount > 0) amount = std::min<std::int64_t>(amount, static_cast<std::int64_t>(Def.nMaxSp) - nSp);
  nSp = AddClamped(nSp, amount, Def.nMaxSp);
  if (gauge != 0) SpGauge.Start(SaturateToInt(amount), nSp, Def.nMaxSp);
  // It reports 1 whenever the character has no SP to hold.
  return Def.nMaxSp <= 0 ? 1 : 0;
}

void cCharaBase::ApplyImpact(int strength, double dx, double dy) {
  // Strength is read as a signed byte. Resistance moves it toward zero, never past it, and the
  // result is capped at 20 either way: strength 15 with resist 5 gives 10, and -3 with resist 5
  // gives 0.
  const int s = static_cast<std::int8_t>(strength);
  if (s == 0) return;
  const int resist = Def.nImpactResist;
  int t = 0;
  if (s < 0) {
    t = std::clamp(s + resist, -20, 0);
  } else {
    t = std::clamp(s - resist, 0, 20);
  }
  ImpactVelocity(dImpX, dImpY, t, dx, dy, Units().dSubSteps);
  // Acceleration and speed pointing against the new impact are dropped.
  if (ax != 0 && Opposite(ax, dImpX)) ax = 0;
  if (ay != 0 && Opposite(ay, dImpY)) ay = 0;
  if (Opposite(vy, dImpY)) vy = 0;
  bKnockBack = 1;
}

void cCharaBase::ImpactFromChara(const cCharaBase& attacker) {
  double dy = attacker.vy;
  // A non-flying attacker's vertical speed counts only once it reaches subSteps8 steps of gravity;
  // slower or rising, it pushes only sideways.
  if (attacker.Def.nFlight == 0 && attacker.vy < Units().subSteps8 * Units().dGravityPerStep) dy = 0;
  ApplyImpact(attacker.Def.nImpact, attacker.vx, dy);
}

void cCharaBase::ApplyImpactY() {
  if (dImpY != 0) {
    if (Flies()) {
      vy += dImpY;
    } else if (dImpY > 0 && StandsOnSomething()) {
      // A downward impact ends as soon as the character stands on something.
      dImpY = 0;
    } else {
      // The previous step's impact share is swapped for this step's, so the impact is not added
      // again every step.
      vy = dImpY + (vy - dPrevImpY);
    }
  }
  dPrevImpY = dImpY;
}

namespace {

// The value moves toward zero by step and stops at zero rather than crossing it.
void Decay(double& v, double step) {
  if (v > 0) {
    v -= step;
    if (v < 0) v = 0;
  } else if (v < 0) {
    v += step;
    if (v > 0) v = 0;
  }
}

}  // namespace

// Each call removes 1 / dSubSteps: with 4 sub-steps, 0.25 per call.
void cCharaBase::DecayImpactX() { Decay(dImpX, 1.0 / Units().dSubSteps); }

void cCharaBase::DecayImpactY() { Decay(dImpY, 1.0 / Units().dSubSteps); }
