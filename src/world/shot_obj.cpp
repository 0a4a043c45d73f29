#include "world/shot_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "data/database.h"
#include "data/per_copy.h"
#include "data/system_data.h"
#include "world/approach_solver.h"
#include "world/chara_search.h"
#include "world/motion_helpers.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

constexpr double kRadToDegWave = 57.29577951308239;
constexpr double kDegToRadWave = 0.017453292519943278;
constexpr double kTwoPi = 6.283185307179586;

bool SignFlipped(double before, double after) { return (before > 0 && after < 0) || (before < 0 && after > 0); }

}  // namespace

const AnimeStepTable& ShotAnimes() {
  static const AnimeStepTable table = [] {
    AnimeStepTable t(2);
    t[0] = cVector<AnimeStep>{{0, 1, 0}, {kAnimeStay, 0, 0}};
    t[1] = cVector<AnimeStep>{{0, 4, 0}, {1, 4, 0}, {kAnimeLoop, 0, 0}};
    return t;
  }();
  return table;
}

cShotObj::cShotObj() = default;

void cShotObj::ScaleBoxes(int scale) { Box.ScaleFromBase(scale); }

void cShotObj::KeepFootOnScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  y -= static_cast<double>(newScale - oldScale) * (nBaseHeight >> 1);
  ClampY(2);
}

void cShotObj::UpdateBoxX() {
  Box.PlaceX(TruncToInt(x));
}

void cShotObj::UpdateBoxY() {
  Box.PlaceY(TruncToInt(y));
}

bool cShotObj::HasHit(int number) const { return HitList.Holds(number); }

bool cShotObj::CanRest() const {
  // The sub-step writes the carried speed (+0 for a shot that is not carried) and then adds
  // the base velocity: a zero of either sign leaves +0.
  const auto plusZero = [](double v) { return v == 0 && !std::signbit(v); };
  if (IsSword() || bNoGravity == 0 || bFollowScroll != 0 || bAccelerating != 0) return false;
  if (bTrajDone == 0 && nTrajectory >= 1 && nTrajectory <= 9) return false;
  if (!plusZero(vx) || !plusZero(vy) || dBaseVx != 0 || dBaseVy != 0 || ax != 0 || ay != 0) return false;
  if (Rec->bLifeLimited != 0) return false;
  if (Rec->bRangeLimited == 0) return true;
  if (nRangeTimer > 0 || Rec->nRangeEnd == 0) return false;
  // A shot told to stop where its range ended is stopped again every sub-step: what that
  // writes must already be what it writes.
  return Rec->nRangeEnd != 1 || (nTrajectory == 0 && plusZero(dBaseVx) && plusZero(dBaseVy) && plusZero(dAccel) &&
                                 plusZero(ax) && plusZero(ay));
}

void cShotObj::AimAcceleration(double dirX, double dirY) {
  const double b = Scene().Units.dSubSteps;
  ax = ay = 0;
  if (dirX != 0 && dirY != 0) {
    const double len = std::sqrt(dirX * dirX + dirY * dirY);
    ax = PerSecondToPerStep(dirX / len * dAccel, b);
    ay = PerSecondToPerStep(dirY / len * dAccel, b);
  } else if (dirX != 0) {
    ax = dirX > 0 ? PerSecondToPerStep(dAccel, b) : -PerSecondToPerStep(dAccel, b);
  } else if (dirY != 0) {
    ay = dirY > 0 ? PerSecondToPerStep(dAccel, b) : -PerSecondToPerStep(dAccel, b);
  }
}

void cShotObj::StopAccelerating() {
  bAccelerating = 0;
  dAccel = ax = ay = 0;
}

void cShotObj::Init(int number, const cCharaBase& shooter, int kind, const cEdShot& record, const ShotSpawn& spawn) {
  cScenePlay& s = Scene();
  ShotValues values = record;
  if (values.nScale == 0) values.nScale = 1;
  if (values.bTakeGroup != 0) values.nGroup = static_cast<std::uint8_t>(shooter.Def.nGroup);
  // The shots of one command are fired with one set of values: each shares the copy the shot
  // before it made.
  if (!(*s.LastShotValues == values)) s.LastShotValues = cSharedShotValues(values);
  Rec = s.LastShotValues;
  nTrajectory = values.nTrajectory;
  const int facing = spawn.vx > 0 ? 1 : spawn.vx < 0 ? 0 : shooter.nFacing;
  int w = 16;
  int h = 16;
  int firstAnime = 1;
  if (kind == kMakeSword) {
    cEdSwordType& type = Database.SwordTypes[nTrajectory];
    const cEdSwordPart& part = type.Parts[0];
    w = part.nRectWidth;
    h = part.nRectHeight;
    bIsShot = 0;
    firstAnime = 0;
  } else {
    bIsShot = 1;
  }
  nOwner = shooter.nNumber;
  Setup(number, shooter.nOperator, shooter.nPlayerNo, record.nGroup, Rec->nPicture, &ShotAnimes(), firstAnime, 0, 0, w, h,
        16, 16, facing, 1, spawn.volley);
  if (Rec->bTakeGroup != 0) nGroup = Rec->nGroup;
  if (kind == kMakeSword) {
    Box.SetBoth(0, 0, w, h);
  } else {
    const std::int32_t* size = shooter.IsPlayerOperated() ? s.Stage.nHeroShotHitBox : s.Stage.nCharaShotHitBox;
    Box.SetBoth(8 - size[0] / 2, 8 - size[1] / 2, size[0], size[1]);
  }
  SetScale(Rec->nScale, 1);
  x = spawn.x;
  ClampToMap();
  y = spawn.y;
  ClampY(2);
  const double b = s.Units.dSubSteps;
  dBaseVx = spawn.vx / b;
  dBaseVy = spawn.vy / b;
  if (Rec->bAccelerate != 0) {
    bAccelerating = 1;
    dAccel = static_cast<double>(PerCopy(Rec->nAccel, Rec->nAccelStep, spawn.volley)) * 0.1 / b;
    AimAcceleration(spawn.vx, spawn.vy);
  } else {
    StopAccelerating();
  }
  vx = vy = 0;
  bFollowScroll = Rec->bFollowScroll;
  if (Rec->bLifeLimited != 0) nLifeTimer = TruncToInt(spawn.life * b * 6);
  if (Rec->bRangeLimited != 0) {
    double distance = spawn.range * 16.0 - nWidth;
    if (distance < 0) distance = 0;
    const double v = std::fabs(spawn.speed / b);
    if (distance > 0 && v > 0) {
      nRangeTimer = TruncToInt(distance / v);
    } else if (TruncToInt(b * v) > nWidth) {
      nRangeTimer = TruncToInt(nWidth / v);
    } else {
      nRangeTimer = TruncToInt(b);
    }
    if (nRangeTimer < b) {
      // The whole range fits in one frame: it is covered in exactly b sub-steps.
      // Dividing by |vx| + |vy| unchecked, a shot launched without speed (a
      // zero speed pair in a hand-made or damaged record) would get a velocity of 0 / 0, and
      // that NaN would run on through its position, its hits and the replay's checksum. Such a
      // shot keeps the base velocity it was launched with, which is none.
      const double sum = std::fabs(spawn.vx) + std::fabs(spawn.vy);
      if (sum != 0) {
        dBaseVx = distance / b * spawn.vx / sum;
        dBaseVy = distance / b * spawn.vy / sum;
      }
      nRangeTimer = TruncToInt(b);
    }
  }
  nStepCount = nPart = nChangeTime = nHomingEnd = bTrajDone = 0;
  nTarget = shooter.nTarget;
}

void cShotObj::CarriedSpeed() {
  const cScenePlay& s = Scene();
  const bool flying = bNoGravity != 0;
  if (SystemData.bLegacy214 == 0 && bFollowScroll != 0) {
    vx = s.ScrollX.CountedAutoSpeed();
    if (flying) vy = s.ScrollY.CountedAutoSpeed();
  } else {
    vx = 0;
    if (flying) vy = 0;
  }
}

int cShotObj::Update() {
  if (IsSword()) return SwordStep();
  CarriedSpeed();
  RunTrajectory();
  const bool flying = bNoGravity != 0;
  if (bAccelerating != 0) {
    dBaseVx += ax;
    if (flying) {
      dBaseVy += ay;
    } else {
      vy += ay;
    }
  }
  vx += dBaseVx;
  if (flying) vy += dBaseVy;
  if (Rec->bLifeLimited != 0) {
    if (nLifeTimer <= 0) return 1;
    --nLifeTimer;
  }
  if (vx != 0) nFacing = vx > 0 ? 1 : 0;
  if (Rec->bRangeLimited != 0) {
    // The sub-step that counts the last unit still moves: the range ends at the next one.
    if (nRangeTimer > 0) {
      --nRangeTimer;
    } else {
      if (Rec->nRangeEnd == 0) return 1;
      if (Rec->nRangeEnd == 1) {
        // A shot told to stop stands where its range ends: an acceleration left running would
        // slide it on by itself, however its base velocity was cleared.
        dBaseVx = dBaseVy = 0;
        StopAccelerating();
        nTrajectory = 0;
        CarriedSpeed();
      }
    }
  }
  return 0;
}

int cShotObj::Distance(int halfBlocks) const {
  if (dTrajSpeed == 0) return 0;
  return TruncToInt(halfBlocks * 16 / dTrajSpeed);
}

cCharaBase* cShotObj::Aimed(int kind, int groupParam) {
  cScenePlay& s = Scene();
  switch (kind) {
    case 1:
    case 4:
      return &s.Hero();
    case 2:
    case 5:
    case 7: {
      UpdateScreenRect();
      return FindNearestFromCentre(*this, s.CharaGroups[groupParam], s.Stage.bOnScreenHitsOnly != 0);
    }
    case 3:
    case 6: {
      cCharaBase* t = nTarget >= 0 ? s.FindCharaByNumber(nTarget) : nullptr;
      return t != nullptr && t->bDead == 0 ? t : nullptr;
    }
    default:
      return nullptr;
  }
}

void cShotObj::Solve(const cCharaBase& aimed, double& outVx, double& outVy) {
  cScenePlay& s = Scene();
  // Both rectangles are refreshed first, so an aim never starts from a stale point.
  UpdateScreenRect();
  const_cast<cCharaBase&>(aimed).UpdateScreenRect();
  ApproachInput in;
  in.fx = Rect.CentreX();
  in.fy = Rect.CentreY();
  in.tx = aimed.Rect.CentreX();
  in.ty = aimed.Rect.CentreY();
  in.v = dTrajSpeed;
  in.hasTarget = true;
  in.moverFollows = bFollowScroll != 0;
  in.targetFollows = aimed.bFollowScroll != 0;
  in.allFollow = SystemData.bLegacy214 != 0;
  in.scrollX = s.ScrollX.CountedAutoSpeed();
  in.scrollY = s.ScrollY.CountedAutoSpeed();
  // A give-up still aims: the solver's velocities so far are the best course it has.
  const ApproachResult r = SolveApproach(in);
  outVx = r.vx;
  outVy = r.vy;
}

void cShotObj::RunTrajectory() {
  if (bTrajDone != 0) return;
  const int kind = nTrajectory;
  // A table of ten trajectory handlers called unchecked would let a kind past 9, which only
  // a damaged shot record holds, jump beyond it. Such a shot flies straight,
  // as kind 0 does.
  if (kind <= 0 || kind > 9) return;
  const double b = Scene().Units.dSubSteps;
  if (nStepCount == 0) dTrajSpeed = static_cast<double>(PerCopy(Rec->nSpeed, Rec->nSpeedStep, nGroupIndex)) * 0.1 / b;
  const std::int16_t* q = Rec->nTrajParam;
  if (kind <= 3) {
    nChangeTime = q[0] != 0 ? Distance(q[0]) : 0;
    if (nStepCount == nChangeTime) {
      if (cCharaBase* aimed = Aimed(kind, q[1])) {
        Solve(*aimed, dBaseVx, dBaseVy);
        if (bAccelerating != 0) AimAcceleration(dBaseVx, dBaseVy);
      }
      bTrajDone = 1;
    }
  } else if (kind <= 7) {
    if (q[0] != 0) nChangeTime = Distance(q[0]);
    if (q[1] != 0) nHomingEnd = Distance(q[1]);
    if (nStepCount >= nHomingEnd) {
      bTrajDone = 1;
    } else if (nStepCount >= nChangeTime) {
      if (cCharaBase* aimed = Aimed(kind, q[2])) {
        double nvx = 0;
        double nvy = 0;
        Solve(*aimed, nvx, nvy);
        if (bAccelerating == 0 || nStepCount == nChangeTime) {
          dBaseVx = nvx;
          dBaseVy = nvy;
        } else {
          AimAcceleration(nvx, nvy);
        }
      }
    }
  } else if (kind == 8) {
    if (nStepCount == 0) {
      dWaveAmplitude = q[0] * 16.0;
      nStepCount = 1;
      dWaveZero = 0;
      const double a = nFacing == 1 ? q[2] : q[2] + 180.0;
      // The start angle is divided by the wave speed. Unchecked, speed 0 would give an
      // infinite or NaN phase, and the wave velocity, which multiplies by the speed, turns into
      // NaN and carries the shot off the field's arithmetic; a still wave has no phase to
      // start from, so it starts from 0 and adds nothing.
      dWavePhase = q[1] != 0 ? b * (a / q[1]) : 0.0;
      const double h = WaveVelocity(dWaveAmplitude, q[1], dWavePhase, 1, 0, b);
      double theta = WorldAtan2(dBaseVy, dBaseVx);
      if (theta < 0) theta += kTwoPi;
      theta = (theta * kRadToDegWave - 90) * kDegToRadWave;
      dWaveNx = WorldCos(theta);
      dWaveNy = WorldSin(theta);
      dBaseVx += h * dWaveNx;
      dBaseVy += h * dWaveNy;
      if (bAccelerating != 0) AimAcceleration(dBaseVx, dBaseVy);
      return;
    }
    const double g = WaveVelocityY(dWaveAmplitude, q[1], dWavePhase, 1, 0, b);
    const double oldX = dBaseVx;
    const double oldY = dBaseVy;
    dBaseVx += g * dWaveNx;
    dBaseVy += g * dWaveNy;
    if (SignFlipped(oldX, dBaseVx)) dBaseVx = 0;
    if (SignFlipped(oldY, dBaseVy)) dBaseVy = 0;
    if (bAccelerating != 0) AimAcceleration(dBaseVx, dBaseVy);
  } else {
    nChangeTime = Distance(q[0]);
    if (nStepCount >= nChangeTime) {
      vy = dBaseVy;
      bNoGravity = 0;
      bTrajDone = 1;
    }
  }
  ++nStepCount;
}

int cShotObj::MoveX() {
  if (ax != 0) vx += ax;
  if (vx != 0) {
    const double limit = Scene().Units.dSpeedLimitPerStep;
    if (vx > limit) vx = limit;
    if (vx < -limit) vx = -limit;
    x += vx;
    ClampToMap();
  }
  return 0;
}

int cShotObj::MoveY() {
  if (ay != 0) vy += ay;
  if (vy != 0) {
    const cScenePlay& s = Scene();
    const double limit = s.Units.dSpeedLimitPerStep;
    if (vy > limit) vy = limit;
    if (vy < -limit) vy = -limit;
    y += vy;
    // The map clamp runs twice, as the move and then the shot's own clamp always did; the
    // second changes something only for a shot taller than the map.
    ClampToMapY(s.ScrollY.nMapPixels);
    if (nHeight > s.ScrollY.nMapPixels) ClampToMapY(s.ScrollY.nMapPixels);
  }
  return 0;
}

void cShotObj::ClampToMap() {
  // Two tests, the second not an else of the first: a shot wider than the map ends at the map's
  // width less its own, left of 0, where the general clamp (ClampSpanToMap) would keep it at 0.
  const int mapWidth = Scene().ScrollX.nMapPixels;
  if (x < 0) x = 0;
  if (SpanLast(x, nWidth) >= mapWidth) x = mapWidth - nWidth;
  SetRightFromX();
  cShotObj::UpdateBoxX();
  RecomputeCellsX();
}

void cShotObj::ClampToMapY(int mapHeight) {
  // The general vertical clamp in its map mode, whose outcome code a shot never reads.
  ClampSpanToMap(y, nHeight, mapHeight);
  SetBottomFromY();
  cShotObj::UpdateBoxY();
  RecomputeCellsY();
  if (Slots.Any()) NotifyObjectMoved(*this);
}

bool cShotObj::TouchesTerrain() const {
  if (Rec->bThroughBlocks != 0) return false;
  cScenePlay& s = Scene();
  const int left = TruncToInt(Box.left);
  const int top = TruncToInt(Box.top);
  const auto hits = [&](int px, int py) { return s.HitKind(s.CellAt(px, py), nGroup) != 0; };
  if (Box.width > 32) {
    // The points of the box on a 32-dot grid counted from its own edge (every 32 dots while
    // inside the box), then its last dot, even where that is a grid point already: a cell whose
    // block has appearance conditions asks them once per point, and a random operand draws
    // each time, so the count per cell is part of what a replay plays back. Only the cells of
    // the block grid can hit and a record's box may reach far past it on either side, so the
    // walk starts at the first point on the grid and stops after the last one: a box as long
    // as the range, or one centred far off the map, costs what the grid's part of it does.
    const auto axisPoints = [](int start, int size, std::int64_t gridEnd, auto&& visit) {
      if (size <= 0) return false;
      const std::int64_t s0 = start;
      const std::int64_t lastDot = s0 + size - 1;
      if (s0 < gridEnd && lastDot >= 0) {
        const std::int64_t firstK = s0 >= 0 ? 0 : (-s0 + 31) / 32;
        const std::int64_t lastK = std::min<std::int64_t>((size - 1) / 32, (gridEnd - 1 - s0) / 32);
        for (std::int64_t k = firstK; k <= lastK; ++k) {
          if (visit(static_cast<int>(s0 + 32 * k))) return true;
        }
      }
      return lastDot >= 0 && lastDot < gridEnd && visit(static_cast<int>(lastDot));
    };
    return axisPoints(left, Box.width, std::int64_t{s.ScrollX.nStride} * 32, [&](int px) {
      return axisPoints(top, Box.height, std::int64_t{s.ScrollY.nStride} * 32, [&](int py) { return hits(px, py); });
    });
  }
  const int r = SpanLast(left, Box.width);
  const int b = SpanLast(top, Box.height);
  return hits(left, top) || hits(left, b) || hits(r, top) || hits(r, b);
}

int cShotObj::SwordStep() {
  cScenePlay& s = Scene();
  cCharaBase* owner = s.FindCharaByNumber(nOwner);
  // A defeated owner lying in its death display swings no more: the sword ends with the
  // defeat, not with the removal that follows it.
  if (owner == nullptr || owner->bDead != 0) return 1;
  owner->UpdateScreenRect();
  nFacing = owner->nFacing;
  cEdSwordType& type = Database.SwordTypes[nTrajectory];
  const cEdSwordPart& part = type.Parts[nPart];
  const int k = Rec->nScale;
  if (nStepCount == 0) {
    Rect.baseWidth = nBaseWidth = Box.baseWidth = part.nRectWidth;
    Rect.baseHeight = nBaseHeight = Box.baseHeight = part.nRectHeight;
    Rect.width = nWidth = Box.width = SaturatedMul(k, part.nRectWidth);
    Rect.height = nHeight = Box.height = SaturatedMul(k, part.nRectHeight);
  }
  const ObjRect& o = owner->Rect;
  const int sx = s.View().left;
  const int sy = s.View().top;
  const int w = nWidth;
  const int h = nHeight;
  const bool right = owner->nFacing == 1;
  switch (part.nAttach) {
    case 1:
      nFacing = right ? 0 : 1;
      x = right ? o.left + sx - w : sx + o.right + 1;
      y = o.CentreY() + sy - (h >> 1);
      break;
    case 2:
      x = o.CentreX() + sx - (w >> 1);
      y = o.top + sy - h;
      break;
    case 3:
      x = o.CentreX() + sx - (w >> 1);
      y = sy + o.bottom + 1;
      break;
    default:
      x = right ? sx + o.right + 1 : o.left + sx - w;
      y = o.CentreY() + sy - (h >> 1);
      break;
  }
  if (right) {
    x += (part.bMirrorX != 0 ? -1.0 : 1.0) * k * part.nOffsetX;
    y += (part.bMirrorY != 0 ? -1.0 : 1.0) * k * part.nOffsetY;
  } else {
    x += static_cast<double>(k) * part.nOffsetX;
    y += static_cast<double>(k) * part.nOffsetY;
  }
  ClampToMap();
  ClampY(2);
  ++nStepCount;
  // In 64 bits: a part's tenths from the file times the sub-steps of a tenth passes 32 bits
  // long before the part would end, and a wrapped product ended it at once.
  if (std::int64_t{part.nDuration} * s.Units.subSteps6 >= nStepCount) return 0;
  nStepCount = 0;
  ++nPart;
  return nPart >= static_cast<int>(type.Parts.size()) ? 1 : 0;
}

// A shot whose group lies past the eight lists (a damaged record) is reported and joins none,
// as a character does: in group 0's list it would be hit and erased as a member of a group it
// does not name until the scene closes.
namespace {
cShotObj& LinkLastShot(cScenePlay& scene) {
  cShotObj& added = scene.ShotList.back();
  added.ListNode = std::prev(scene.ShotList.end());
  added.pGroupList = scene.ShotGroups.AtOrReport(added.Rec->nGroup);
  if (added.pGroupList != nullptr) {
    added.GroupNode = added.pGroupList->insert(added.pGroupList->end(), &added);
    if (added.Rec->bErasable != 0) ++scene.nErasableShots;
  }
  // A copy joins as a new shot: it moves until a sub-step of its own finds it can rest.
  added.nJoin = ++scene.nShotJoins;
  scene.ShotRest.AddMoving(added, scene.RestListOf(added));
  return added;
}
}  // namespace

cShotObj& AddShotObj(cScenePlay& scene, const cShotObj& shot) {
  scene.ShotList.emplace_back(shot);
  return LinkLastShot(scene);
}

cShotObj& MakeShotObj(cScenePlay& scene, int number, const cCharaBase& shooter, int kind, const cEdShot& record,
                      const ShotSpawn& spawn) {
  scene.ShotList.emplace_back().Init(number, shooter, kind, record, spawn);
  return LinkLastShot(scene);
}
