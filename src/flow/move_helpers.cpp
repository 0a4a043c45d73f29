// The movement commands' shared helpers: directions, angles, target points and how a velocity
// reaches the character.
#include "flow/move_helpers.h"

#include <cmath>
#include <cstdlib>

#include "core/trunc_to_int.h"
#include "core/world_math.h"
#include "data/command_tables.h"
#include "data/ed_move.h"
#include "data/per_copy.h"
#include "flow/flow_actor_seam.h"
#include "flow/flow_cursor.h"
#include "flow/flow_world_seam.h"
#include "flow/key_conditions.h"

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;
// Velocities smaller than this count as standing still when a facing is chosen.
constexpr double kStill = 1e-8;
// View size in dots, used by OffScreenVelocity for its edge tests.
constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

bool FacingRight(const cFlowActor& chara) { return chara.Facing() == 1; }
bool FixedFacing(const cFlowActor& chara) { return chara.StatusFlag(2) != 0; }

// A turn the movement asks for, unless the facing is fixed; the command then keeps the turn it
// holds.
void Request(MoveVelocity& v, const cFlowActor& chara, std::uint32_t request) {
  if (FixedFacing(chara)) return;
  v.request = request;
  v.requested = true;
}

// The same for the movements by direction and angle, whose turn starts from none: under a fixed
// facing they hand the command no turn at all, so that a facing freed while they run turns
// nobody by what an earlier run asked for.
void RequestAfresh(MoveVelocity& v, const cFlowActor& chara, std::uint32_t request) {
  v.requested = true;
  v.request = FixedFacing(chara) ? kFaceAsIs : request;
}

struct Wishes {
  bool left = false, right = false, up = false, down = false;
};

// A diagonal code sets two flags, and a code that is no direction sets none.
Wishes WishesOf(int code) {
  Wishes w;
  w.left = code == kDirLeft || code == kDirUpLeft || code == kDirDownLeft;
  w.right = code == kDirRight || code == kDirUpRight || code == kDirDownRight;
  w.up = code == kDirUp || code == kDirUpLeft || code == kDirUpRight;
  w.down = code == kDirDown || code == kDirDownLeft || code == kDirDownRight;
  return w;
}

// The facing-relative modes; others are codes already.
int DirByFacing(const cFlowActor& chara, int mode) {
  const bool right = FacingRight(chara);
  switch (mode) {
    // Modes 0 and 1 are forward and backward along the facing. Mode 4 is down when facing right
    // and up when facing left, and mode 5 is the reverse.
    case 0: return right ? kDirRight : kDirLeft;
    case 1: return right ? kDirLeft : kDirRight;
    case 4: return right ? kDirDown : kDirUp;
    case 5: return right ? kDirUp : kDirDown;
    default: return mode;
  }
}

// For example, 120 at 2 sub-steps gives 120 / 2 / 60 = 1 per sub-step.
double PerSecondToPerStep(double value, int subSteps) { return value / subSteps / 60.0; }

// Only values of 360 and above are reduced: 370 becomes 10 and 360 becomes 0, while a negative
// angle passes through unchanged.
std::int32_t WrapBelow360(std::int64_t angle) {
  if (angle >= 360) angle %= 360;
  return static_cast<std::int32_t>(angle);
}

}  // namespace

// Mode 12 reads the direction from input: the first pressed direction key now, or else the running
// flow's nFirstKey (0 when no flow runs). That key is mapped with the facing through
// DirCodeFromChoice. A grounded character has diagonals folded to plain left or right, so it never
// gets an up or down part.
int ResolveMoveDir(cFlowActor& chara, int mode, bool keyNow, bool flying) {
  if (mode != 12) return DirByFacing(chara, mode);
  int key = 0;
  if (keyNow) {
    key = FirstPressedKey(PlayerInputs[0]);
  } else if (const cFlow* flow = CurrentFlow().flow) {
    key = flow->nFirstKey;
  }
  int code = DirCodeFromChoice(key, FacingRight(chara) ? 1 : 0);
  if (!flying) {
    if (code == kDirUpLeft || code == kDirDownLeft) code = kDirLeft;
    if (code == kDirUpRight || code == kDirDownRight) code = kDirRight;
  }
  return code;
}

void SetMoveAngle(cFlowActor& chara, cFlowCmd& command, const cEdMove& move) {
  // Mirroring applies only to a character placed with facing 1; 30 then becomes 330, and 0 becomes
  // 360, which WrapBelow360 turns into 0.
  std::int64_t angle = PerCopy(move.nAngle, move.nAngleStep, chara.Clone());
  if (move.bMirrorAngle != 0 && chara.PlacedFacing() == 1) angle = 360 - angle;
  command.nAngle = WrapBelow360(angle);
}

void SetMoveTarget(cFlowActor& chara, cFlowCmd& command, const cEdMove& move) {
  // Each whole unit counts 32 dots, so unit 2 plus 5 dots gives 69.
  command.nTargetX = move.nTargetX * 32 + move.nTargetXDots;
  command.nTargetY = move.nTargetY * 32 + move.nTargetYDots;
  if (chara.PlacedFacing() != 1) return;
  if (move.bMirrorX != 0) command.nTargetX = -command.nTargetX;
  if (move.bMirrorY != 0) command.nTargetY = -command.nTargetY;
}

// A plain direction gets the full speed. A diagonal gets speed / sqrt 2 on each axis, so the
// combined speed is the same: speed 4 gives about 2.83 per axis. Only flyers get the vertical
// part.
MoveVelocity VelocityByDir(cFlowActor& chara, double speed, int mode) {
  MoveVelocity v;
  const bool flying = chara.Flying();
  const double diagonal = speed / std::sqrt(2.0);
  const int code = ResolveMoveDir(chara, mode, false, flying);
  const Wishes w = WishesOf(code);
  const bool isDiagonal = (w.left || w.right) && (w.up || w.down);
  const double step = isDiagonal ? diagonal : speed;
  if (w.left) v.vx = -step;
  if (w.right) v.vx = step;
  if (flying && w.up) v.vy = -step;
  if (flying && w.down) v.vy = step;
  // Every direction writes its request, none included: a run that asks for nothing must not
  // hand on the turn the command's previous run asked for.
  RequestAfresh(v, chara, w.left ? kFaceLeft : w.right ? kFaceRight : kFaceAsIs);
  return v;
}

// Angle 0 points left, with vx = -cos and vy = -sin, and negative Y is up as in VelocityByDir.
// kDirRight (base 180) with angle 0 gives vx = +speed, and kDirUp (base 90) gives vy = -speed.
MoveVelocity VelocityByAngle(cFlowActor& chara, double speed, int mode, int angle) {
  struct Base {
    int code, degrees;
    std::uint32_t request;
  };
  static constexpr Base kBases[] = {
      {kDirLeft, 0, kFaceLeft},       {kDirRight, 180, kFaceRight},    {kDirUp, 90, kFaceAsIs},
      {kDirDown, 270, kFaceAsIs},     {kDirUpLeft, 45, kFaceLeft},     {kDirDownLeft, 315, kFaceLeft},
      {kDirUpRight, 135, kFaceRight}, {kDirDownRight, 225, kFaceRight},
  };
  MoveVelocity v;
  const bool flying = chara.Flying();
  const int code = ResolveMoveDir(chara, mode, false, flying);
  int base = 0;
  std::uint32_t request = kFaceAsIs;  // no direction: angle 0 and no turn, as for a direction alone
  for (const Base& b : kBases) {
    if (b.code != code) continue;
    base = b.degrees;
    request = b.request;
  }
  // The request follows the base direction and not the added angle, so left turned by 180 still
  // asks to face left while moving right.
  RequestAfresh(v, chara, request);
  const double a = (static_cast<double>(base) + angle) * kDegToRad;
  v.vx = -WorldCos(a) * speed;
  if (flying) v.vy = -WorldSin(a) * speed;
  return v;
}

// Builds the vector from the character's screen centre, shifted into stage coordinates by the
// scroll positions, to a point picked by nCoordMode, on the enabled axes only. Mode 0 uses the
// placed position plus the offset. Mode 1 uses the offset itself as the vector. Mode 2 uses scroll
// cell 0's centre plus the offset. Mode 3 uses the offset plus 16 from the view origin.
MoveVelocity VelocityToward(cFlowActor& chara, cFlowCmd& command, const cEdMove& move, double speed) {
  const FlowScreenRect rect = chara.ScreenRect();
  FlowScrollAxis axes[2];
  // Without a world, both scroll axes keep their default values.
  if (cFlowWorld* world = FlowWorld()) {
    axes[0] = world->ScrollAxis(0);
    axes[1] = world->ScrollAxis(1);
  }
  const double centre[2] = {rect.CentreX() + axes[0].position, rect.CentreY() + axes[1].position};
  const double offset[2] = {static_cast<double>(command.nTargetX), static_cast<double>(command.nTargetY)};
  double placed[2] = {0, 0};
  chara.PlacedPosition(placed[0], placed[1]);
  const bool enabled[2] = {move.bAxisX != 0, move.bAxisY != 0};
  const bool locked[2] = {move.bNoMoveX != 0, move.bNoMoveY != 0};
  double d[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    if (!enabled[i]) continue;
    switch (move.nCoordMode) {
      case 0: d[i] = placed[i] + offset[i] - centre[i]; break;
      case 1: d[i] = offset[i]; break;
      case 2: d[i] = static_cast<double>(axes[i].CellCentreDots(0)) + offset[i] - centre[i]; break;
      case 3: d[i] = offset[i] + 16 + axes[i].position - centre[i]; break;
      default: break;
    }
  }
  MoveVelocity v;
  const double length = std::sqrt(d[0] * d[0] + d[1] * d[1]);
  // The length counts both axes even when one is locked: for d = (3, 4) at speed 10, vx is 6 and
  // vy is 8, and with Y locked only vx = 6 remains. A zero length leaves both speeds at 0.
  if (length != 0) {
    if (!locked[0]) v.vx = d[0] / length * speed;
    if (!locked[1]) v.vy = d[1] / length * speed;
  }
  Request(v, chara, v.vx < -kStill ? kFaceLeft : v.vx > kStill ? kFaceRight : kFaceAsIs);
  if (move.bTimeToTarget != 0 && speed != 0) {
    // Sub-steps left to arrive, truncated: length 100 at speed 4 gives 25. With stop-at-target,
    // any length below |speed|, such as 3 at speed 4, gives 0 and halts the enabled, unlocked
    // axes.
    command.nLeft = TruncToInt64(length / std::fabs(speed));
    if (move.bStopAtTarget != 0 && command.nLeft <= 0) {
      if (enabled[0] && !locked[0]) {
        v.vx = 0;
        // Standing at the point asks for no turn, fixed facing or not: the command drops the
        // turn it held, which a facing freed later would otherwise still make.
        v.request = kFaceAsIs;
        v.requested = true;
      }
      if (enabled[1] && !locked[1]) v.vy = 0;
    }
  }
  return v;
}

// Turns the character only when facing is not fixed (or is overridden) and the move does not keep
// facing. With inertia, each axis gains the per-second value converted to a per-sub-step value and
// is clamped to plus or minus dSpeedMax. Without inertia, the values add straight onto this step's
// speed.
void ApplyMove(cFlowActor& chara, const MoveVelocity& v, const cFlowCmd& command, const cEdMove& move,
               bool ignoreFixedFacing) {
  const bool fixed = FixedFacing(chara) && !ignoreFixedFacing;
  if (!fixed && move.bKeepFacing == 0) {
    if (v.request == kFaceLeft) chara.Turn(0);
    if (v.request == kFaceRight) chara.Turn(1);
  }
  const double value[2] = {v.vx, v.vy};
  if (move.bInertia != 0) {
    const int b = chara.SubSteps();
    for (int axis = 0; axis < 2; ++axis) {
      double& inertia = chara.Inertia(axis);
      const double accel = PerSecondToPerStep(value[axis], b);
      // Only an opposing push is scaled by dTurnFactor: inertia 1 and value -60 at 2 sub-steps
      // adds -0.5 times the factor. Zero on either side counts as the same direction and clears
      // the turning state.
      if ((inertia < 0 && value[axis] > 0) || (inertia > 0 && value[axis] < 0)) {
        inertia += accel * move.dTurnFactor;
      } else {
        inertia += accel;
        chara.SetTurning(axis, false);
      }
      if (inertia > command.dSpeedMax) inertia = command.dSpeedMax;
      if (inertia < -command.dSpeedMax) inertia = -command.dSpeedMax;
    }
  } else {
    chara.Speed(0) += value[0];
    chara.Speed(1) += value[1];
  }
  // bKeepMotion leaves the character's current animation state as it is.
  if (move.bKeepMotion == 0) chara.ShowMoving();
}

// Walks along the facing. A wall hit reverses both the walk and the request and clears the hit, so
// each hit turns it only once. Otherwise, solid ground under only one foot requests facing that
// side.
MoveVelocity GroundTurnVelocity(cFlowActor& chara, const cFlowCmd& command) {
  MoveVelocity v;
  v.requested = true;
  v.vx = (FacingRight(chara) ? 1 : -1) * command.dSpeed;
  if (chara.WallHit()) {
    v.request = FacingRight(chara) ? kFaceLeft : kFaceRight;
    v.vx = -v.vx;
    double shift = 0;
    if (chara.RiddenShift(shift)) {
      // A platform moving the way it now walks would carry it back into the wall.
      const bool along = (shift > 0 && v.vx > 0) || (shift < 0 && v.vx < 0);
      // Walking right at 2 on a platform shifting 1 right gives 2 + 2 = 4. With a shift of -1 it
      // gives 2 - 1 = 1.
      v.vx += along ? 2 * shift : shift;
    }
    chara.ClearWallHit();
    return v;
  }
  bool left = false;
  bool right = false;
  chara.SolidUnderFeet(left, right);
  if (left && !right) v.request = kFaceLeft;
  if (right && !left) v.request = kFaceRight;
  return v;
}

void ApproachPoint(cFlowActor& chara, cFlowCmd& command, const cEdMove& move, double px, double py) {
  // Mask 1 is X only when Y is locked and 2 is Y only when X is locked; if both are locked, the Y
  // lock wins and X alone moves.
  const int axes = move.bNoMoveY != 0 ? 1 : move.bNoMoveX != 0 ? 2 : 3;
  chara.Approach(command, axes, move.bStopAtTarget != 0, px, py);
}

// When the view does not auto-scroll, or its scroll sits at an edge, the character moves only when
// its rectangle is within 32 dots of the far side in the asked direction or beyond it (moving left
// needs a left edge past 608). Otherwise, per axis, speed is added to or taken from the scroll
// speed so it keeps pace with the view.
MoveVelocity OffScreenVelocity(cFlowActor& chara, const cFlowCmd& command, const cEdMove& move) {
  MoveVelocity v;
  v.request = command.nFacing;
  v.requested = true;
  const Wishes w = WishesOf(DirByFacing(chara, move.nDirection));
  const FlowScreenRect r = chara.ScreenRect();
  FlowScrollAxis h;
  FlowScrollAxis vert;
  if (cFlowWorld* world = FlowWorld()) {
    h = world->ScrollAxis(0);
    vert = world->ScrollAxis(1);
  }
  const double speed = command.dSpeed;
  if (h.autoSpeed == 0 || h.atEdge) {
    if (w.left && r.left > kScreenW - 32) v.vx = -speed;
    if (w.right && r.right < 32) v.vx = speed;
    if (w.up && r.top > kScreenH - 32) v.vy = -speed;
    if (w.down && r.bottom < 32) v.vy = speed;
    return v;
  }
  const auto axis = [speed](const FlowScrollAxis& a, bool back, bool front, int farEdge, int nearEnd, int view,
                            double& out) {
    const double s = a.autoSpeed;
    // With scroll speed 2, reach is 3, so moving back on a 640 view starts once the far edge
    // passes 605. It happens only while the scroll can still move that way.
    const double reach = std::fabs(s + 1);
    const double last = static_cast<double>(a.stageDots) - view;
    if (back && farEdge > view - 32 - reach && a.position > 0 && a.position + s <= last) out = s - speed;
    if (front && nearEnd < reach + 32 && a.position + s > 0 && a.position < last) out = s + speed;
  };
  axis(h, w.left, w.right, r.left, r.right, kScreenW, v.vx);
  axis(vert, w.up, w.down, r.top, r.bottom, kScreenH, v.vy);
  return v;
}
