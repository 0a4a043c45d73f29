/*
 * Lays out volleys of shots and summons around a shooter or its target and creates an object at
 * each laid-out point. FireShots resolves the record's direction into a direction code and runs
 * one formation per volley. Between volleys it steps the speed, angle, range, life and offset held
 * in a shared ShotSpawn. RunFormation picks one of six layouts by the record's formation number;
 * each layout reads a Frame of screen rectangle plus view scroll and hands every point to
 * SpawnOne. SpawnOne either appends the point to the command's record list or makes a shot, block,
 * character or item. The summon entry points check the palette index first and then run one volley
 * at speed 1.
 */
#include "world/volley.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rand_range.h"
#include "core/small_types.h"
#include "core/trunc_to_int.h"
#include "data/command_tables.h"
#include "data/common_palette.h"
#include "data/ed_shot.h"
#include "data/per_copy.h"
#include "data/shot_param_tables.h"
#include "data/system_data.h"
#include "world/approach_solver.h"
#include "world/chara_base.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

// Every function here reaches the play scene through this global, so it must be set before any
// volley runs.
cScenePlay& Scene() { return *PlaySceneGlobal; }

constexpr double kDegToRad = 0.017453292519943278;
constexpr double kRadToDeg = 57.29577951308232;
// kC is cos 45°. It scales both components of a diagonal so that the diagonal's length matches the
// straight one.
constexpr double kC = 0.7071067811865476;

// The shooter's (or target's) screen rectangle and the scroll, as the layouts read them.
struct Frame {
  // L, T, R and B are the box's screen edges, and pw and ph its width and height. sx and sy are
  // the view's left and top, which the layouts add to screen positions.
  int L = 0, T = 0, R = 0, B = 0, pw = 0, ph = 0;
  int cx = 0, cy = 0;  // the box's centre
  int sx = 0, sy = 0;
};

Frame FrameOf(const cGameObj& o) {
  const cScenePlay& s = Scene();
  Frame f;
  f.L = o.Rect.left;
  f.T = o.Rect.top;
  f.pw = o.Rect.width;
  f.ph = o.Rect.height;
  f.R = o.Rect.FarX();
  f.B = o.Rect.FarY();
  f.cx = o.Rect.CentreX();
  f.cy = o.Rect.CentreY();
  f.sx = s.View().left;
  f.sy = s.View().top;
  return f;
}

struct Point {
  int x = 0, y = 0;
};

struct Point64 {
  std::int64_t x = 0, y = 0;
};

// Angles are in degrees with 0 moving left, 90 up, 180 right and 270 down. That is why both
// components are negated.
void VelocityAt(double angle, double v, ShotSpawn& p) {
  const double r = angle * kDegToRad;
  p.vx = -v * WorldCos(r);
  p.vy = -v * WorldSin(r);
}

// Codes 2 to 11 each get a fixed velocity: 3 right, 6 up, 7 down, 8 to 11 the four diagonals at
// v·kC per axis. Code 2 and any unknown code move left.
void AxisVelocity(int code, double v, ShotSpawn& p) {
  switch (code) {
    case 3: p.vx = v, p.vy = 0; break;
    case 6: p.vx = 0, p.vy = -v; break;
    case 7: p.vx = 0, p.vy = v; break;
    case 8: p.vx = -v * kC, p.vy = -v * kC; break;
    case 9: p.vx = -v * kC, p.vy = v * kC; break;
    case 10: p.vx = v * kC, p.vy = -v * kC; break;
    case 11: p.vx = v * kC, p.vy = v * kC; break;
    default: p.vx = -v, p.vy = 0; break;
  }
}

// The straight A layout along the axis of the code: the first point and the step.
void AxisLayout(int code, int n, int g, int w, int h, const Frame& f, Point& first, Point& step) {
  // For codes 2 and 3 the row stands beside the shooter and is centred on its centre. For example,
  // with n = 3 and h = g = 16, first.y is cy − 40 and the tops fall at −40, −8 and +24, so the row
  // spans −40 to +40.
  const int hw = w >> 1;
  const int hh = h >> 1;
  const int hg = g >> 1;
  const int hpw = f.pw >> 1;
  const int hph = f.ph >> 1;
  // m is the number of steps between the first and last shot.
  const double m = n - 1;
  // Each diagonal row starts at a corner point reached along the diagonal from the centre. It is
  // then pulled back by half the row's length, m·(hg + hw)·kC, so the row is centred on that
  // point.
  const auto diagX8 = [&] {
    return TruncToInt(TruncToInt(f.cx + f.sx + (1 - hpw - hw) * kC - hw) - kC * m * (hg + hw));
  };
  const auto diagX10 = [&] {
    return TruncToInt(TruncToInt(f.cx + f.sx + kC * (f.R + hw - f.cx + 1) - hw) - kC * m * (hg + hw));
  };
  const auto upperY = [&] { return TruncToInt(f.sy + f.cy - kC * (hph + hh) - hh); };
  const auto lowerY = [&] { return TruncToInt(f.sy + f.cy + kC * (f.B + hh - f.cy + 1) - hh); };
  switch (code) {
    case 3:
    case 2:
    default:
      // Code 3 starts just past the shooter's right edge. Every other code here ends the shot at
      // the shooter's left edge.
      first.x = code == 3 ? f.sx + f.R + 1 : f.L + f.sx + 1 - w;
      first.y = f.sy + f.cy - (n - 1) * hg - n * hh;
      step = {0, g + h};
      break;
    case 6:
    case 7:
      first.x = f.sx + f.cx - (n - 1) * hg - n * hw;
      first.y = code == 6 ? f.sy + f.T - h : f.sy + f.B + 1;
      step = {g + w, 0};
      break;
    case 8:
      first.x = diagX8();
      first.y = TruncToInt(m * (hh + hg) * kC + upperY());
      step = {g + w, -(g + h)};
      break;
    case 9:
      first.x = diagX8();
      first.y = TruncToInt(lowerY() - m * (hh + hg) * kC);
      step = {g + w, g + h};
      break;
    case 10:
      first.x = diagX10();
      first.y = TruncToInt(upperY() - m * (hh + hg) * kC);
      step = {g + w, g + h};
      break;
    case 11:
      first.x = diagX10();
      first.y = TruncToInt(m * (hh + hg) * kC + lowerY());
      step = {g + w, -(g + h)};
      break;
  }
}

// A point of size w × h turned by theta degrees about the shooter's centre.
Point TurnAboutCentre(double theta, int w, int h, const Frame& f) {
  const int hw = w >> 1;
  const int hh = h >> 1;
  const double r = (f.B + hh - f.cy + 1) * kC;
  const double t = kC * (hw + f.R - f.cx + 1);
  const double phi = (theta + 225) * kDegToRad;
  Point p;
  p.x = TruncToInt(f.cx + f.sx + r * WorldSin(phi) + t * WorldCos(phi) - hw);
  p.y = TruncToInt(f.cy + f.sy + t * WorldSin(phi) - r * WorldCos(phi) - hh);
  return p;
}

// Aims from the centre of a shot of the spawn's size placed at p.
int AimFromPoint(const Point& p, cCharaBase& shooter, const cEdShot& rec, ShotSpawn& spawn) {
  return AimAngle(SpanCentre(p.x, spawn.w), SpanCentre(p.y, spawn.h), shooter, rec, spawn);
}

// Aims from the shooter's centre moved by the volley's offset, before any shot position is known.
int AimFromShooter(cCharaBase& shooter, const cEdShot& rec, ShotSpawn& spawn, const Frame& f) {
  return AimAngle(f.cx + f.sx + spawn.offX, f.cy + f.sy + spawn.offY, shooter, rec, spawn);
}

// Every shot in the row shares the velocity already stored in spawn; only x and y change from shot
// to shot.
void SpawnRow(int n, Point first, Point step, cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec,
              ShotSpawn& spawn) {
  for (int k = 0; k < n; ++k) {
    spawn.x = first.x + k * step.x;
    spawn.y = first.y + k * step.y;
    SpawnOne(spawn, shooter, cmd, rec);
  }
}

// Three cases follow. With no angle and no aim, it uses the axis layout and axis velocity. Without
// rotation, it keeps the axis layout but turns the velocity. With rotation, the row itself is
// turned about the shooter's centre.
void StraightA(cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec, ShotSpawn& spawn) {
  const Frame f = FrameOf(shooter);
  const int n = rec.nCount;
  // nFormParam[0] counts 16-dot units of gap between shots.
  const int g = rec.nFormParam[0] * 16;
  const int w = spawn.w;
  const int h = spawn.h;
  Point first;
  Point step;
  if (spawn.angle == 0 && rec.bAim == 0) {
    AxisLayout(spawn.dirCode, n, g, w, h, f, first, step);
    first.x += spawn.offX;
    first.y += spawn.offY;
    AxisVelocity(spawn.dirCode, spawn.speed, spawn);
  } else if (rec.bRotate == 0) {
    AxisLayout(spawn.dirCode, n, g, w, h, f, first, step);
    first.x += spawn.offX;
    first.y += spawn.offY;
    const double base = rec.bAim != 0 ? AimFromPoint(first, shooter, rec, spawn) : BaseAngle(spawn.dirCode);
    VelocityAt(base + spawn.angle, spawn.speed, spawn);
  } else {
    double theta = (rec.bAim != 0 ? AimFromShooter(shooter, rec, spawn, f) : BaseAngle(spawn.dirCode)) + spawn.angle;
    first = TurnAboutCentre(theta, w, h, f);
    if (rec.bAim != 0) {
      const Point shifted{first.x + spawn.offX, first.y + spawn.offY};
      // The aim is taken again from the turned, offset point so the shots head from where they
      // start. The layout keeps the first theta.
      theta = AimFromPoint(shifted, shooter, rec, spawn) + spawn.angle;
    }
    const double d = WorldSin(theta * kDegToRad);
    const double e = WorldCos(theta * kDegToRad);
    const double m = n - 1;
    const int hg = g >> 1;
    // In both branches the step is perpendicular to the velocity (−e, −d), for square shots. The
    // first point is pulled back by half the row's length so the row is centred on the turned
    // point.
    if ((d >= 0) == (e >= 0)) {
      first.x = TruncToInt(first.x - d * (hg + (w >> 1)) * m);
      step.x = TruncToInt(d * (g + w));
      first.y = TruncToInt(first.y + e * (hg + (h >> 1)) * m);
      step.y = TruncToInt(e * -(g + h));
    } else {
      first.x = TruncToInt(first.x + d * (hg + (w >> 1)) * m);
      step.x = TruncToInt(d * -(g + w));
      first.y = TruncToInt(first.y - e * (hg + (h >> 1)) * m);
      step.y = TruncToInt(e * (g + h));
    }
    first.x += spawn.offX;
    first.y += spawn.offY;
    spawn.vx = -spawn.speed * e;
    spawn.vy = -spawn.speed * d;
  }
  SpawnRow(n, first, step, shooter, cmd, rec, spawn);
}

// Builds a column standing on the shooter's bottom edge and rising by h + g per shot. It stands on
// the right side for rightward codes, on the facing side for up and down, and on the left
// otherwise.
void StraightB(cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec, ShotSpawn& spawn) {
  const Frame f = FrameOf(shooter);
  const int g = rec.nFormParam[0] * 16;
  const int w = spawn.w;
  const int h = spawn.h;
  const int code = spawn.dirCode;
  const int leftX = f.L + f.sx + 1 - w;
  const int rightX = f.sx + f.R + 1;
  Point first;
  if (code == 3 || code == 10 || code == 11) {
    first.x = rightX;
  } else if (code == 6 || code == 7) {
    first.x = shooter.nFacing == 1 ? rightX : leftX;
  } else {
    first.x = leftX;
  }
  first.y = f.sy + f.B - h + 1;
  first.x += spawn.offX;
  first.y += spawn.offY;
  if (spawn.angle != 0 || rec.bAim != 0) {
    const double base = rec.bAim != 0 ? AimFromPoint(first, shooter, rec, spawn) : BaseAngle(code);
    VelocityAt(base + spawn.angle, spawn.speed, spawn);
  } else {
    AxisVelocity(code, spawn.speed, spawn);
  }
  SpawnRow(rec.nCount, first, Point{0, -(g + h)}, shooter, cmd, rec, spawn);
}

// Fires every shot from one point, fanned nFormParam[0] degrees apart and centred on the aimed or
// base angle.
void Spread(cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec, ShotSpawn& spawn) {
  const Frame f = FrameOf(shooter);
  const int n = rec.nCount;
  const int w = spawn.w;
  const int h = spawn.h;
  const int code = spawn.dirCode;
  Point p;
  switch (code) {
    case 3: p = {f.sx + f.R + 1, f.sy + f.cy - (h >> 1)}; break;
    case 6: p = {f.sx + f.cx - (w >> 1), f.sy + f.T - h}; break;
    case 7: p = {f.sx + f.cx - (w >> 1), f.sy + f.B + 1}; break;
    case 8:
    case 9:
    case 10:
    case 11: {
      Point step;
      AxisLayout(code, 1, 0, w, h, f, p, step);
      break;
    }
    default: p = {f.sx + f.L - w + 1, f.sy + f.cy - (h >> 1)}; break;
  }
  p.x += spawn.offX;
  p.y += spawn.offY;
  // With rotation, the start point is moved round the shooter to the turned direction, then offset
  // again.
  if ((spawn.angle != 0 || rec.bAim != 0) && rec.bRotate != 0) {
    const double theta =
        (rec.bAim != 0 ? AimFromShooter(shooter, rec, spawn, f) : BaseAngle(code)) + spawn.angle;
    p = TurnAboutCentre(theta, w, h, f);
    p.x += spawn.offX;
    p.y += spawn.offY;
  }
  const double c0 = rec.bAim != 0 ? AimFromPoint(p, shooter, rec, spawn) : BaseAngle(code);
  const double p0 = rec.nFormParam[0];
  // The fan starts half its width before the centre angle. With p0 = 10, three shots go at −10, 0
  // and +10, and four at −15, −5, +5 and +15.
  double angle = c0 + spawn.angle - p0 * ((n & 1) != 0 ? (n / 2) : (n / 2) - 0.5);
  spawn.x = p.x;
  spawn.y = p.y;
  const double speed = spawn.speed;
  for (int k = 0; k < n; ++k) {
    VelocityAt(angle, speed, spawn);
    SpawnOne(spawn, shooter, cmd, rec);
    angle += p0;
  }
}

// The character formations 3 and 5 lay out around; null when the shooter has no target.
cCharaBase* FormationTarget(cCharaBase& shooter, const cEdShot& rec) {
  cScenePlay& s = Scene();
  cCharaBase* t = nullptr;
  switch (rec.nFormTarget) {
    case 1: t = &s.Hero(); break;
    case 2: t = &shooter; break;
    default: t = shooter.nTarget >= 0 ? s.FindCharaByNumber(shooter.nTarget) : nullptr; break;
  }
  if (t != nullptr) t->UpdateScreenRect();
  return t;
}

// Shots enter from the screen edge behind their direction of travel, lined up on the target's
// centre. There are n rows spaced w + q along the travel line, each holding k trains d apart
// across it. When bLegacy555 is set, q is 0 and rows touch.
void Thunder(cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec, ShotSpawn& spawn) {
  cCharaBase* target = FormationTarget(shooter, rec);
  if (target == nullptr) return;
  const Frame f = FrameOf(*target);
  const int n = rec.nCount;
  const int g = rec.nFormParam[0] * 16;
  const int k = rec.nFormParam[1];
  const int d = rec.nFormParam[2] * 16;
  const int q = SystemData.bLegacy555 == 0 ? g : 0;
  // A train's place across the line is reckoned in 64 bits and held to the range only when it
  // is given to the shot: thousands of trains thousands of dots apart reach past 32 bits, and a
  // wrapped place came round to the other side of the screen, where the map's clamp held it to
  // the wrong edge.
  const std::int64_t spreadF = std::int64_t{(k - 1) / 2} * d + ((k % 2) == 0 ? rec.nFormParam[2] * 8 : 0);
  const int w = spawn.w;
  const int h = spawn.h;
  const int code = spawn.dirCode;
  const double v = spawn.speed;
  const int cx = f.cx;
  const int cy = f.cy;
  Point64 p;
  Point row;
  Point train;
  switch (code) {
    case 3:
    case 2:
    default:
      p = {code == 3 ? f.sx : f.sx + 640 - w, f.sy + f.cy - (h >> 1)};
      row = {code == 3 ? w + q : -(w + q), 0};
      spawn.vx = code == 3 ? v : -v;
      spawn.vy = 0;
      train = {0, d};
      if (k >= 2) p.y -= spreadF;
      break;
    case 6:
    case 7:
      p = {f.sx + f.cx - (w >> 1), code == 6 ? f.sy + 480 - h : f.sy};
      row = {0, code == 6 ? -(h + q) : h + q};
      spawn.vx = 0;
      spawn.vy = code == 6 ? -v : v;
      train = {d, 0};
      if (k >= 2) p.x -= spreadF;
      break;
    case 8:
    case 9:
    case 10:
    case 11: {
      // G, H, K and E are the target centre's distances to the right, bottom, top and left of a
      // 640 × 480 screen. Each diagonal starts where the line through the centre meets the nearer
      // screen edge behind its travel.
      const int G = 640 - cx;
      const int H = 480 - cy;
      const int K = cy;
      const int E = cx;
      if (code == 8) {
        p = G < H ? Point64{f.sx + 640 - w, f.sy + cy + G - h} : Point64{f.sx + cx + H - w, f.sy + 480 - h};
      } else if (code == 9) {
        p = G < K ? Point64{f.sx + 640 - w, f.sy + cy - G} : Point64{f.sx + cx + K - w, f.sy};
      } else if (code == 10) {
        p = E < H ? Point64{f.sx, f.sy + cy + E - h} : Point64{f.sx + E - H, f.sy + 480 - h};
      } else {
        p = E < K ? Point64{f.sx, f.sy + cy - E} : Point64{f.sx + E - K, f.sy};
      }
      const int signX = code == 8 || code == 9 ? -1 : 1;
      const int signY = code == 8 || code == 10 ? -1 : 1;
      // The row step and the velocity share the diagonal's signs. For example, code 8 steps left
      // and up.
      row = {TruncToInt(signX * (w + q) * kC), TruncToInt(signY * (h + q) * kC)};
      spawn.vx = signX * v * kC;
      spawn.vy = signY * v * kC;
      const int dc = TruncToInt(d * kC);
      const auto fc = static_cast<std::int64_t>(kC * static_cast<double>(spreadF));
      // Trains spread across the travel line: along (+, −) for codes 8 and 11, and along (+, +)
      // for codes 9 and 10. The start is pulled back by fc on both axes.
      if (code == 8 || code == 11) {
        train = {dc, TruncToInt(-d * kC)};
        p.x -= fc;
        p.y += fc;
      } else {
        train = {dc, dc};
        p.x -= fc;
        p.y -= fc;
      }
      break;
    }
  }
  p.x += spawn.offX;
  p.y += spawn.offY;
  // An added angle turns only the velocity; the layout keeps its axis.
  if (spawn.angle != 0) VelocityAt(BaseAngle(code) + spawn.angle, v, spawn);
  for (int i = 0; i < n; ++i) {
    for (int t = 0; t < k; ++t) {
      // Positions are summed in 64 bits and held to int range only when handed to the shot.
      spawn.x = SaturateToInt(p.x + std::int64_t{t} * train.x);
      spawn.y = SaturateToInt(p.y + std::int64_t{t} * train.y);
      SpawnOne(spawn, shooter, cmd, rec);
    }
    p.x += row.x;
    p.y += row.y;
  }
}

// Fires n shots from the shooter's centre, 360 / n degrees apart, starting at the base angle plus
// the spawn's angle. For example, four shots from angle 0 go at 0, 90, 180 and 270. A count of
// zero fires nothing.
void Burst(cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec, ShotSpawn& spawn) {
  const Frame f = FrameOf(shooter);
  const int n = rec.nCount;
  if (n == 0) return;
  spawn.x = f.cx + f.sx - (spawn.w >> 1) + spawn.offX;
  spawn.y = f.cy + f.sy - (spawn.h >> 1) + spawn.offY;
  double angle = BaseAngle(spawn.dirCode) + spawn.angle;
  const double speed = spawn.speed;
  for (int k = 0; k < n; ++k) {
    VelocityAt(angle, speed, spawn);
    SpawnOne(spawn, shooter, cmd, rec);
    angle += 360.0 / n;
  }
}

// Places n shots on a circle of radius nFormParam[0] · 16 dots about the target's centre. Each
// shot moves toward the centre, since its velocity is the negative of its offset direction. The +
// 0.5 rounds the offset.
void Surround(cCharaBase& shooter, const VolleyCommand& cmd, const cEdShot& rec, ShotSpawn& spawn) {
  cCharaBase* target = FormationTarget(shooter, rec);
  const int n = rec.nCount;
  if (target == nullptr || n == 0) return;
  const Frame f = FrameOf(*target);
  const int cx = f.cx + f.sx - (spawn.w >> 1) + spawn.offX;
  const int cy = f.cy + f.sy - (spawn.h >> 1) + spawn.offY;
  const double r = rec.nFormParam[0] * 16.0;
  const double speed = spawn.speed;
  for (int k = 0; k < n; ++k) {
    const double u = (BaseAngle(spawn.dirCode) + spawn.angle + k * 360.0 / n) * kDegToRad;
    spawn.x = TruncToInt(r * WorldCos(u) + 0.5) + cx;
    spawn.y = TruncToInt(r * WorldSin(u) + 0.5) + cy;
    spawn.vx = -speed * WorldCos(u);
    spawn.vy = -speed * WorldSin(u);
    SpawnOne(spawn, shooter, cmd, rec);
  }
}

// A record that mirrors angles reflects them for a shooter facing 1, e.g. 30 becomes 330. Then a
// fresh random offset from RandRange(−nSpread, nSpread) is added.
int MirroredAngle(int angle, const cEdShot& rec, const cCharaBase& shooter) {
  if (rec.bMirrorAngle != 0 && shooter.nFacing == 1) angle = 360 - angle;
  if (rec.nSpread != 0) angle += RandRange(-rec.nSpread, rec.nSpread);
  return angle;
}

}  // namespace

// Maps a record direction to a direction code. 0, 1, 4 and 5 depend on facing, 2, 3, 6, 7 and 8 to
// 11 are fixed, and 12 follows the first key, falling back to forward when DirCodeFromChoice gives
// 0.
int ResolveDirCode(int direction, int facing, int firstKey) {
  const bool right = facing == 1;
  switch (direction) {
    case 0: return right ? 3 : 2;
    case 1: return right ? 2 : 3;
    case 2: return 2;
    case 3: return 3;
    case 4: return right ? 7 : 6;
    case 5: return right ? 6 : 7;
    case 6: return 6;
    case 7: return 7;
    case 8:
    case 9:
    case 10:
    case 11: return direction;
    case 12: {
      const int code = DirCodeFromChoice(firstKey, right ? 1 : 0);
      return code != 0 ? code : (right ? 3 : 2);
    }
    // A table of thirteen directions read unchecked would run past its end for a
    // direction above 12 (a damaged shot record); such a record shoots forwards, as 0 does.
    default: return right ? 3 : 2;
  }
}

// Gives each code's angle in VelocityAt's convention. Code 2 and any unknown code get 0, which is
// left.
int BaseAngle(int code) {
  switch (code) {
    case 3: return 180;
    case 6: return 90;
    case 7: return 270;
    case 8: return 45;
    case 9: return 315;
    case 10: return 135;
    case 11: return 225;
    default: return 0;
  }
}

void RunFormation(cCharaBase& shooter, const VolleyCommand& command, const cEdShot& record, ShotSpawn& spawn) {
  switch (record.nFormation) {
    case 0: StraightA(shooter, command, record, spawn); break;
    case 1: StraightB(shooter, command, record, spawn); break;
    case 2: Spread(shooter, command, record, spawn); break;
    case kThunderFormation: Thunder(shooter, command, record, spawn); break;
    case 4: Burst(shooter, command, record, spawn); break;
    case 5: Surround(shooter, command, record, spawn); break;
    // A table of six formation handlers called unchecked would run past its end
    // for a number above 5 (a damaged shot record): such a volley lays out nothing.
    default: break;
  }
}

// The most objects one firing makes: the kit's extremes, its most shots a row in its most trains
// over its most volleys. A record's counts may reach past them (255 a row, 256 volleys), which in
// one frame would make millions of shots; the firing stops at the first volley that would pass this.
std::int64_t MostShotsAFiring() {
  return std::int64_t{kKitMostShotsARow} * FormationParamRow(kThunderFormation, 1).maximum * (kKitMostVolleys + 1);
}

// The objects one volley of the record lays out.
std::int64_t ShotsAVolley(const cEdShot& record) {
  const std::int64_t row = record.nCount;
  // Thunder lays nCount rows of nFormParam[1] trains, with a negative train count taken as 0. A
  // formation number past the known kinds lays out nothing, as in RunFormation.
  if (record.nFormation == kThunderFormation) return row * std::max(0, static_cast<int>(record.nFormParam[1]));
  return record.nFormation < kFormationKinds ? row : 0;
}

int AimAngle(double x, double y, cCharaBase& shooter, const cEdShot& record, ShotSpawn& spawn) {
  cScenePlay& s = Scene();
  // With no target, the shot goes straight ahead: 180 (right) for facing 1, else 0 (left).
  cCharaBase* target = shooter.nTarget >= 0 ? s.FindCharaByNumber(shooter.nTarget) : nullptr;
  if (target == nullptr) return shooter.nFacing == 1 ? 180 : 0;
  target->UpdateScreenRect();
  const double scrollX = s.ScrollX.CountedAutoSpeed();
  const double scrollY = s.ScrollY.CountedAutoSpeed();
  const double tcx = target->Rect.CentreX();
  const double tcy = target->Rect.CentreY();
  // This takes the direct aim at the target's centre. Adding 180 turns atan2's angle into
  // VelocityAt's convention, e.g. a target straight to the right gives 0 + 180 = 180, and the +
  // 0.5 rounds.
  if ((scrollX == 0 && scrollY == 0) || record.bFollowScroll != 0 || target->bFollowScroll == 0) {
    const double tx = tcx + s.View().left;
    const double ty = tcy + s.View().top;
    return TruncToInt(WorldAtan2(ty - y, tx - x) * kRadToDeg + 180 + 0.5);
  }
  // A target carried by the scroll and a shot that is not: aim where they will meet.
  const double b = s.Units.dSubSteps;
  ApproachInput in;
  in.fx = x - s.ScrollX.dPos;
  in.fy = y - s.ScrollY.dPos;
  in.tx = tcx;
  in.ty = tcy;
  // The solver works per sub-step: the volley's speed in tenths, times 0.1, divided by the
  // sub-step count.
  in.v = static_cast<double>(PerCopy(record.nSpeed, record.nSpeedStep, spawn.volley)) * 0.1 / b;
  in.hasTarget = true;
  in.moverFollows = false;
  in.targetFollows = true;
  in.allFollow = SystemData.bLegacy214 != 0;
  in.scrollX = scrollX;
  in.scrollY = scrollY;
  const ApproachResult r = SolveApproach(in);
  // The solver's velocity sets both the angle and a new spawn speed, scaled back up by the
  // sub-step count. Its angle is truncated, not rounded.
  spawn.speed = std::sqrt(r.vx * r.vx + r.vy * r.vy) * b;
  return TruncToInt(WorldAtan2(r.vy, r.vx) * kRadToDeg + 180);
}

void FireShots(cCharaBase& shooter, const VolleyCommand& command, const cEdShot& record) {
  cScenePlay& s = Scene();
  ShotSpawn spawn;
  // Shots are 16 dots square per unit of nScale.
  spawn.w = spawn.h = 16 * record.nScale;
  spawn.dirCode = ResolveDirCode(record.nDirection, shooter.nFacing, command.firstKey);
  // Only characters not operated by a player have their screen rect refreshed here.
  if (!shooter.IsPlayerOperated()) shooter.UpdateScreenRect();
  if (cCharaBase* t = shooter.nTarget >= 0 ? s.FindCharaByNumber(shooter.nTarget) : nullptr) {
    if (!t->IsPlayerOperated()) t->UpdateScreenRect();
  }
  int angle = MirroredAngle(record.nAngle, record, shooter);
  double v = record.nSpeed * 0.1;
  int range = record.nRange;
  int life = record.nLife;
  const std::int64_t perVolley = ShotsAVolley(record);
  const std::int64_t most = MostShotsAFiring();
  // Fires nVolleys + 1 volleys and stops before any volley that would take the total past the cap.
  // For example, with 10 shots a volley and a cap of 100, volleys 0 to 9 fire.
  for (int i = 0; i <= record.nVolleys; ++i) {
    if ((i + 1) * perVolley > most) break;
    spawn.volley = i;
    spawn.speed = v;
    spawn.angle = angle;
    spawn.range = range;
    spawn.life = life;
    spawn.offX = TruncToInt(record.VolleyOffsetX(i, shooter.nFacing));
    spawn.offY = TruncToInt(record.VolleyOffsetY(i, shooter.nFacing));
    RunFormation(shooter, command, record, spawn);
    // The next volley's values are stepped here. Speed grows by nSpeedStep tenths, range and life
    // by their steps, and the angle comes from PerCopy with mirroring and a new spread.
    v += record.nSpeedStep * 0.1;
    angle = MirroredAngle(SaturateToInt(PerCopy(record.nAngle, record.nAngleStep, i + 1)), record, shooter);
    range += record.nRangeStep;
    life += record.nLifeStep;
  }
}

namespace {

// Palette 0 is the common palette; any other value means the stage's own palette.
const cVector<cEdChara>& CharaPalette(int which) {
  return which == 0 ? CommonPalette.Charas : Scene().Stage.PalCharas;
}
const cVector<cEdItem>& ItemPalette(int which) { return which == 0 ? CommonPalette.Items : Scene().Stage.PalItems; }
const cVector<cEdBlock>& BlockPalette(int which) {
  return which == 0 ? CommonPalette.Blocks : Scene().Stage.PalBlocks;
}

// A summon is one volley at speed 1, sized for its object and offset by volley 0's offset.
void RunSummon(cCharaBase& summoner, const VolleyCommand& command, const cEdShot& record, int size) {
  ShotSpawn spawn;
  spawn.volley = 0;
  spawn.speed = 1.0;
  spawn.w = spawn.h = size;
  spawn.dirCode = ResolveDirCode(record.nDirection, summoner.nFacing, command.firstKey);
  spawn.offX = TruncToInt(record.VolleyOffsetX(0, summoner.nFacing));
  spawn.offY = TruncToInt(record.VolleyOffsetY(0, summoner.nFacing));
  summoner.UpdateScreenRect();
  RunFormation(summoner, command, record, spawn);
}

}  // namespace

// A summon naming an entry past its palette summons nothing and is not reported: that is the
// summon's own rule for the index, looked at before any checked read of the palette.
void SummonChara(cCharaBase& summoner, const VolleyCommand& command, const cEdShot& record) {
  const cVector<cEdChara>& palette = CharaPalette(record.nSummonPalette);
  if (record.nSummonIndex < 0 || record.nSummonIndex >= static_cast<int>(palette.size())) return;
  const cEdChara& def = palette.at(static_cast<std::size_t>(record.nSummonIndex));
  // Only character templates whose nOperator is 1 are summoned. Their size is 32 dots per nGiant.
  if (def.nOperator != 1) return;
  RunSummon(summoner, command, record, 32 * def.nGiant);
}

void SummonItem(cCharaBase& summoner, const VolleyCommand& command, const cEdShot& record) {
  const cVector<cEdItem>& palette = ItemPalette(record.nSummonPalette);
  if (record.nSummonIndex < 0 || record.nSummonIndex >= static_cast<int>(palette.size())) return;
  RunSummon(summoner, command, record, 32 * palette.at(static_cast<std::size_t>(record.nSummonIndex)).nScale);
}

void SummonBlock(cCharaBase& summoner, const VolleyCommand& command, const cEdShot& record) {
  const cVector<cEdBlock>& palette = BlockPalette(record.nSummonPalette);
  if (record.nSummonIndex < 0 || record.nSummonIndex >= static_cast<int>(palette.size())) return;
  // Mode 2 toggles each cell at most once per summon. ChangeBlock skips cells already in
  // ChangedCells, so the list starts empty here.
  if (record.nBlockMode == 2) Scene().ChangedCells.clear();
  RunSummon(summoner, command, record, 32);
}

void SpawnOne(const ShotSpawn& point, cCharaBase& shooter, const VolleyCommand& command, const cEdShot& record) {
  // With a record list set, points are only collected and nothing is made.
  if (command.record != nullptr) {
    command.record->push_back(point);
    return;
  }
  cScenePlay& s = Scene();
  switch (command.kind) {
    case kMakeShot: {
      cShotObj& added = MakeShotObj(s, s.nShotNumber, shooter, kMakeShot, record, point);
      ++s.nShotNumber;
      // Trajectories 3 and 6 keep their target and add the shot's number to the target's
      // HomingShots once. All other trajectories drop the target.
      if (record.nTrajectory == 3 || record.nTrajectory == 6) {
        if (cCharaBase* t = added.nTarget >= 0 ? s.FindCharaByNumber(added.nTarget) : nullptr) {
          if (!t->HomingShots.Contains(added.nNumber)) t->HomingShots.push_back(added.nNumber);
        }
      } else {
        added.nTarget = -1;
      }
      break;
    }
    case kMakeBlock: {
      // The palette index is read here without a check. It relies on SummonBlock, SummonChara or
      // SummonItem having checked it before the formation ran.
      const cEdBlock& def = BlockPalette(record.nSummonPalette)[record.nSummonIndex];
      s.ChangeBlock(point.x, point.y, shooter.nFacing, record, def);
      break;
    }
    case kMakeChara: {
      int facing = shooter.nFacing;
      // bSummonFaceAway summons the character facing opposite the shooter.
      if (record.bSummonFaceAway != 0) facing = facing == 1 ? 0 : 1;
      cEdChara def = CharaPalette(record.nSummonPalette)[record.nSummonIndex];
      int group = def.nGroup;
      // nSummonGroup 1 takes the shooter's group, 2 the record's group, and any other value keeps
      // the template's group.
      if (record.nSummonGroup == 1) group = shooter.Def.nGroup;
      if (record.nSummonGroup == 2) group = record.nGroup;
      s.SpawnCharaByCommand(def, point.x, point.y, facing, group, record);
      break;
    }
    case kMakeItem: {
      const cEdItem& def = ItemPalette(record.nSummonPalette)[record.nSummonIndex];
      s.SpawnItemByCommand(def, point.x, point.y, record);
      break;
    }
    default:
      break;
  }
}
