/*
 * The base moving object of a stage: set-up at scale 1, scaling, placement and visibility against
 * the play scene's view, range tests, the per-axis clamp against scroll, area and map limits,
 * per-step motion, block contact, and aiming through the approach solver. Each method that reads
 * the scene reaches it through one global pointer, so the play scene must exist before they run. A
 * move along an axis limits the speed, adds it to the position, then clamps. The clamp recomputes
 * the far edge, the box and the cells, and tells the indexes when the object sits in one.
 */
#include "world/game_obj.h"

#include <cmath>

#include "data/stage_param.h"
#include "data/system_data.h"
#include "world/approach_solver.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

}  // namespace

// Every current size starts equal to its base size, which is scale 1. SetScale later multiplies
// from these base values, so scaling never compounds.
void cGameObj::Setup(int number, int operatorKind, int playerNo, int group, int graphic,
                     const AnimeStepTable* animes, int firstAnime, int offX, int offY, int w, int h, int picW,
                     int picH, int facing, int flight, int groupIndex) {
  nNumber = number;
  nOperator = operatorKind;
  nPlayerNo = playerNo;
  nGroup = group;
  nGraphic = graphic;
  nLifetime = kLifetimeUnlimited;
  // Without a table, the animation player is left as it was.
  if (animes != nullptr) {
    Anime.Share(*animes);
    Anime.Set(firstAnime, 1);
  }
  // The picture rectangle takes picW and picH, while the collision box takes w and h.
  Rect.offX = Rect.baseOffX = offX;
  Rect.offY = Rect.baseOffY = offY;
  Rect.width = Rect.baseWidth = picW;
  Rect.height = Rect.baseHeight = picH;
  nWidth = nBaseWidth = w;
  nHeight = nBaseHeight = h;
  vx = vy = ax = ay = 0;
  bPresent = bOnScreen = 0;
  nFacing = facing;
  nGroupIndex = static_cast<std::int16_t>(groupIndex);
  SetFlightKind(flight);
}

void cGameObj::SetFlightKind(int kind) {
  // The kind indexes both tables. Kind 0 has gravity and collides; 1 floats and passes blocks; 2
  // floats and collides; 3 floats and dies on a solid cell. A kind outside 0..3 leaves both fields
  // unchanged.
  static constexpr std::int32_t kNoGravity[] = {0, 1, 1, 1};
  static constexpr std::uint8_t kControl[] = {1, 0, 1, 2};
  if (kind < 0 || kind > 3) return;
  bNoGravity = kNoGravity[kind];
  nVControl = kControl[kind];
}

void cGameObj::SetScale(int newScale, int oldScale) {
  // With equal scales nothing is rescaled, and the centre and foot are not moved.
  if (newScale == oldScale) return;
  // The scale and the sizes both come from the project's records: a product past the range is
  // held at its end rather than wrapped to a small or negative size.
  nWidth = SaturatedMul(newScale, nBaseWidth);
  nHeight = SaturatedMul(newScale, nBaseHeight);
  Rect.offX = SaturatedMul(newScale, Rect.baseOffX);
  Rect.offY = SaturatedMul(newScale, Rect.baseOffY);
  Rect.width = SaturatedMul(newScale, Rect.baseWidth);
  Rect.height = SaturatedMul(newScale, Rect.baseHeight);
  // This runs after the sizes are set, and reads only nBaseWidth. The virtual hooks then adjust
  // the foot and the boxes.
  KeepCentreX(newScale, oldScale);
  KeepFootOnScale(newScale, oldScale);
  ScaleBoxes(newScale);
}

void cGameObj::KeepCentreX(int newScale, int oldScale) {
  // With a base width of 32 and a scale going from 1 to 2: x -= 1 * 16. The box, now 64 wide,
  // keeps the same centre, and ClampX(2) then holds it inside the map.
  x -= static_cast<double>(newScale - oldScale) * (nBaseWidth >> 1);
  ClampX(2);
}

int cGameObj::UpdateScreenRect() { return PlaceOnScreen(Scene().View()); }

bool cGameObj::IsOnScreen() const { return IsOnScreenIn(Scene().View()); }

bool cGameObj::IsOnScreenAxes(bool ignoreX, bool ignoreY) const {
  return IsOnScreenIn(Scene().View(), ignoreX, ignoreY);
}

bool cGameObj::IsInStage(bool wholeMap) const {
  const cScenePlay& s = Scene();
  // The far edges are compared strictly, so a box ending on the last map pixel counts as outside.
  if (wholeMap) return x >= 0 && right < s.ScrollX.nMapPixels && y >= 0 && bottom < s.ScrollY.nMapPixels;
  return x >= s.ScrollX.nAreaStart && right < s.ScrollX.nAreaEnd && y >= s.ScrollY.nAreaStart &&
         bottom < s.ScrollY.nAreaEnd;
}

bool cGameObj::IsOutOfRange(const cStageParam& p) const {
  // An object seen on screen at the start of the sub-step is never out of range.
  if (bOnScreen != 0) return false;
  const cScenePlay& s = Scene();
  const double sx = s.ScrollX.dPos;
  const double sy = s.ScrollY.dPos;
  // The margins are a stage file's numbers of blocks: their dots are taken as doubles, where a
  // wrapped product would put a far margin on the other side of the screen.
  if (p.bLeft != 0 && TruncToInt(sx - p.nMarginLeft * 32.0) >= right) return true;
  if (p.bRight != 0 && TruncToInt(sx + p.nMarginRight * 32.0 + 640) <= x) return true;
  if (p.bBottom != 0 && TruncToInt(p.nMarginBottom * 32.0 + sy + 480) <= y) return true;
  if (p.bTop != 0 && TruncToInt(sy - p.nMarginTop * 32.0) >= bottom) return true;
  // Past the margin tests, a box touching or crossing the map's outer edge also counts as out of
  // range.
  return x <= 0 || right >= s.ScrollX.nMapPixels - 1 || y <= 0 || bottom >= s.ScrollY.nMapPixels - 1;
}

namespace {

// One axis of the clamp. Codes: near and far are the results of leaving the scroll limits on
// the low and high side, area and areaFar those of the margin, mapFar the map's far end.
struct ClampCodes {
  int scrollLow, scrollHigh, areaLow, areaHigh, mapHigh;
};

// Inlined: every step of every character clamps both axes.
[[gnu::always_inline]] inline int ClampAxis(double& pos, int size, const cScrollAxis& axis, int mode,
                                            const ClampCodes& codes) {
  // far is the last pixel the span covers.
  const double far = pos + size - 1;
  switch (mode) {
    // Mode 0 holds the span inside the scroll clamp limits and reports nothing.
    case 0:
      if (pos < axis.nClampStart) {
        pos = axis.nClampStart;
      } else if (far >= axis.nClampEnd) {
        pos = static_cast<double>(axis.nClampEnd) - size;
      }
      return 0;
    // Mode 1 enforces the area limits, and only reports leaving the scroll limits.
    case 1:
      if (pos < axis.nAreaStart) {
        pos = axis.nAreaStart;
        return 0;
      }
      if (far >= axis.nAreaEnd) {
        pos = axis.nAreaEnd - size;
        return 0;
      }
      if (pos < axis.nClampStart) return codes.scrollLow;
      if (far >= axis.nClampEnd) return codes.scrollHigh;
      return 0;
    case 2:
      // Mode 2 enforces only the map. The low map side always reports 3; the area and scroll
      // limits are reported in that order.
      if (const int side = ClampSpanToMap(pos, size, axis.nMapPixels); side != 0) return side < 0 ? 3 : codes.mapHigh;
      if (pos < axis.nAreaStart) return codes.areaLow;
      if (far >= axis.nAreaEnd) return codes.areaHigh;
      if (pos < axis.nClampStart) return codes.scrollLow;
      if (far >= axis.nClampEnd) return codes.scrollHigh;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

namespace {

[[gnu::always_inline]] inline void CellsOf(double low, double high, std::int32_t& lowCell, std::int32_t& highCell) {
  // Cells are 32 pixels. Example: x = 70 and right = 101 give cells 2 and 3.
  lowCell = TruncToInt(low) >> 5;
  highCell = TruncToInt(high) >> 5;
}

}  // namespace

void cGameObj::RecomputeCellsX() { CellsOf(x, right, nCellL, nCellR); }

void cGameObj::RecomputeCellsY() { CellsOf(y, bottom, nCellT, nCellB); }

int cGameObj::ClampX(int mode) {
  // On X every code is 1..3, whichever side was left.
  const int code = ClampAxis(x, nWidth, Scene().ScrollX, mode, ClampCodes{1, 1, 2, 2, 3});
  SetRightFromX();
  UpdateBoxX();
  CellsOf(x, right, nCellL, nCellR);
  // Only an object already in an index is announced.
  if (Slots.Any()) NotifyObjectMoved(*this);
  return code;
}

int cGameObj::ClampY(int mode) {
  // On Y the low and high sides differ: scroll 1/4, area 2/5, map end 6; the map top gives 3.
  const int code = ClampAxis(y, nHeight, Scene().ScrollY, mode, ClampCodes{1, 4, 2, 5, 6});
  SetBottomFromY();
  UpdateBoxY();
  CellsOf(y, bottom, nCellT, nCellB);
  if (Slots.Any()) NotifyObjectMoved(*this);
  return code;
}

namespace {

void LimitSpeed(double& v, double limit) {
  if (v > limit) v = limit;
  if (v < -limit) v = -limit;
}

}  // namespace

int cGameObj::MoveX(int mode) {
  LimitSpeed(vx, Scene().Units.dSpeedLimitPerStep);
  x += vx;
  const int code = ClampX(mode);
  // Codes outside 1..3 are dropped to 0.
  return code >= 1 && code <= 3 ? code : 0;
}

int cGameObj::MoveY(int mode) {
  LimitSpeed(vy, Scene().Units.dSpeedLimitPerStep);
  y += vy;
  const int code = ClampY(mode);
  // Codes outside 1..6 are dropped to 0.
  return code >= 1 && code <= 6 ? code : 0;
}

void cGameObj::ApplyObjGravity() {
  if (bNoGravity == 0) vy += Scene().Units.dGravityPerStep;
}

void cGameObj::Decelerate(double& speed, int enabled) const {
  if (enabled == 0 || speed == 0) return;
  if (speed > 0) {
    speed -= dDecel;
    if (speed < 0) speed = 0;
  } else {
    speed += dDecel;
    if (speed > 0) speed = 0;
  }
}

bool cGameObj::TouchesBlock() const {
  cScenePlay& s = Scene();
  // Only the cells under the box's four corners are tested, against the object's group.
  const int corners[4][2] = {{nCellL, nCellT}, {nCellL, nCellB}, {nCellR, nCellT}, {nCellR, nCellB}};
  for (const auto& c : corners) {
    if (s.HitKind(s.CellIndex(c[0], c[1]), nGroup) != 0) return true;
  }
  return false;
}

void cGameObj::MoveTargetPoint(double& px, double& py, const MoveCommandState& command) const {
  const double cx = Rect.CentreX() + command.targetOffsetX;
  const double cy = Rect.CentreY() + command.targetOffsetY;
  // With bNoMoveY, only px is set; with bNoMoveX, only py. The other coordinate keeps the caller's
  // value, and bNoMoveY wins when both are set.
  if (command.bNoMoveY != 0) {
    px = cx;
  } else if (command.bNoMoveX != 0) {
    py = cy;
  } else {
    px = cx;
    py = cy;
  }
}

namespace {

ApproachInput MakeApproach(const cGameObj& mover, const MoveCommandState& command, int target, double tx,
                           double ty) {
  cScenePlay& s = Scene();
  ApproachInput in;
  in.fx = mover.Rect.CentreX();
  in.fy = mover.Rect.CentreY();
  in.tx = tx;
  in.ty = ty;
  in.v = command.speed;
  // A target of -1, or a number no character has, means there is no target.
  const cCharaBase* aimed = target >= 0 ? s.FindCharaByNumber(target) : nullptr;
  in.hasTarget = aimed != nullptr;
  in.targetFollows = aimed != nullptr && aimed->bFollowScroll != 0;
  in.moverFollows = mover.bFollowScroll != 0;
  in.straight = command.bStraight != 0;
  in.stopAtTarget = command.bStopAtTarget != 0;
  in.allFollow = SystemData.bLegacy214 != 0;
  in.scrollX = s.ScrollX.CountedAutoSpeed();
  in.scrollY = s.ScrollY.CountedAutoSpeed();
  return in;
}

}  // namespace

void cGameObj::ApproachXY(MoveCommandState& command, int target, double tx, double ty) {
  const ApproachResult r = SolveApproach(MakeApproach(*this, command, target, tx, ty));
  command.vx = r.vx;
  command.vy = r.vy;
  // When the solver gives up, the previous direction is kept.
  if (!r.gaveUp) command.direction = r.direction;
  // On arrival the object snaps to the target truncated to whole pixels.
  if (r.arrived) SnapToTarget(TruncToInt(tx), TruncToInt(ty), command);
}

void cGameObj::ApproachX(MoveCommandState& command, int target, double tx) {
  const ApproachResult r = ::SolveApproachX(MakeApproach(*this, command, target, tx, 0));
  command.vx = r.vx;
  command.vy = 0;
  // Unlike ApproachXY, the direction is taken even if the solver gave up.
  command.direction = r.direction;
  if (r.arrived) SnapToTargetX(TruncToInt(tx), command);
}

double cGameObj::SolveApproachX(const MoveCommandState& command, int target, double tx) const {
  // This builds the same input as ApproachX, but changes nothing.
  return ::SolveApproachX(MakeApproach(*this, command, target, tx, 0)).vx;
}

void cGameObj::ApproachY(MoveCommandState& command, int target, double ty) {
  const ApproachResult r = SolveApproachY(MakeApproach(*this, command, target, 0, ty));
  command.vx = 0;
  command.vy = r.vy;
  // The direction is left untouched.
  if (r.arrived) SnapToTargetY(TruncToInt(ty), command);
}

bool CheckRange(const RangeTest& r, bool switchOn) {
  int lo = 0;
  int hi = 0;
  MakeRange(lo, hi, r.ownPos, r.ownSize, r.back, r.front, r.wholeSpan);
  // The two spans overlap when each end reaches past the other's by at least depth pixels.
  bool loSide = lo <= r.otherEnd - r.depth;
  // When the other's box height plus depth + 1 reaches its picture height, and the switch is off,
  // the low side drops the depth.
  if (r.useOtherHeight != 0 && r.other != nullptr && !switchOn &&
      TruncToInt(r.other->bottom - r.other->y) + r.depth + 1 >= r.other->Rect.height) {
    loSide = lo <= r.otherEnd;
  }
  return loSide && r.otherStart + r.depth <= hi;
}
