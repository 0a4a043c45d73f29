// Block characters as moving platforms and walls for the other characters.
#include <algorithm>
#include <deque>
#include <vector>

#include "core/report_log.h"

#include "world/scene_play.h"

namespace {

// A target offered by a platform: the position and the platform it came from.
struct Offer {
  // set stays false until the first offer, and value, the speeds and platform mean nothing before
  // it, so every reader tests set first.
  bool set = false;
  double value = 0;
  double platformVx = 0, platformVy = 0;
  int platform = -1;

  // The first offer is kept whatever `better` says, because callers compare against value while it
  // still holds 0. For example, an up target of -5 is taken even though -5 > 0 is false, and a
  // later 40 replaces it.
  void TakeIf(bool better, double v, const cChara& p) {
    if (set && !better) return;
    set = true;
    value = v;
    platformVx = p.vx;
    platformVy = p.vy;
    platform = p.nNumber;
  }
};

// Does segment (x1, y1)-(x2, y2) (an edge of the mover) meet the box?
bool Touches(const WorldBox& box, double x1, double y1, double x2, double y2) {
  // Both axes use closed ranges, so a segment lying exactly on a box edge counts as touching. The
  // segment is expected with x1 <= x2 and y1 <= y2.
  return box.left <= x2 && box.right >= x1 && box.top <= y2 && box.bottom >= y1;
}

// This is the overlap width, counted inclusively from whichever edge of p lies inside a. For a
// 0..31 and p 20..60 it gives 31-20+1 = 12. For a 40..71 and p 20..60 it gives 60-40+1 = 21.
double DepthX(const WorldBox& a, const WorldBox& p) {
  return (a.left < p.left && p.left <= a.right) ? a.right - p.left + 1 : p.right - a.left + 1;
}

double DepthY(const WorldBox& a, const WorldBox& p) {
  return (a.top < p.top && p.top <= a.bottom) ? a.bottom - p.top + 1 : p.bottom - a.top + 1;
}

}  // namespace

namespace {

// The platforms that may meet a box, copied: the walks below may ask again inside (a push-out
// or a trial move while a landing walk is open). Each open walk holds a list of its own, lent
// by depth from lists that keep their capacity, so that a running frame allocates nothing.
class NearList {
 public:
  // clear() keeps the capacity from earlier frames, so refilling allocates only when a walk meets
  // more platforms than ever before at this depth.
  NearList(cScenePlay& s, const WorldBox& box) : list_(Borrow()) {
    list_.clear();
    for (cCharaBase* c : s.PlatformsNear(box)) list_.push_back(static_cast<const cChara*>(c));
  }
  // Lists come back in the reverse order of lending, which scoped locals give. The counter then
  // falls back, so the next walk at this depth reuses the same vector.
  ~NearList() { --Open(); }
  // A copy would decrement the open count twice.
  NearList(const NearList&) = delete;
  NearList& operator=(const NearList&) = delete;

  auto begin() const { return list_.cbegin(); }
  auto end() const { return list_.cend(); }

 private:
  // A deque: lists lent to the walks still open stay where they are while a deeper one is added.
  static std::deque<std::vector<const cChara*>>& Lists() {
    thread_local std::deque<std::vector<const cChara*>> lists;
    return lists;
  }
  static std::size_t& Open() {
    thread_local std::size_t open = 0;
    return open;
  }
  static std::vector<const cChara*>& Borrow() {
    std::deque<std::vector<const cChara*>>& lists = Lists();
    // depth is the number of walks open on this thread. The deque grows only when a walk nests
    // deeper than any before it.
    const std::size_t depth = Open()++;
    if (depth == lists.size()) lists.emplace_back();
    return lists[depth];
  }

  std::vector<const cChara*>& list_;
};

// Copying is deleted and no move constructor is declared, so this return relies on C++17's
// guaranteed elision. The caller's object is the very one that borrowed the list.
NearList Near(cScenePlay& s, const WorldBox& box) { return NearList(s, box); }

// The box is ordered from two corners given in any order. For example, (10,5) and (3,8) give left
// 3, top 5, right 10, bottom 8.
WorldBox Span(double x0, double y0, double x1, double y1) {
  return WorldBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

}  // namespace

// Comparing numbers keeps a mover from counting itself as its own platform.
bool cScenePlay::IsPlatform(const cChara& p, const cGameObj& mover) const {
  return p.IsBlockChara() && p.bPresent != 0 && p.bDead == 0 && p.nNumber != mover.nNumber;
}

bool cScenePlay::OverlapsSolidChara(const cGameObj& o) { return OverlapsOtherSolidChara(o, o.nNumber); }

bool cScenePlay::OverlapsOtherSolidChara(const cGameObj& o, int excluded) {
  // An object with no gravity and nVControl 0 returns false before any search.
  if (o.bNoGravity != 0 && o.nVControl == 0) return false;
  const WorldBox box{o.x, o.y, o.right, o.bottom};
  for (const cChara* q : Near(*this, box)) {
    const cChara& p = *q;
    // excluded leaves one platform out, as TrialBlocked does with the platform offering a head
    // bump.
    if (!IsPlatform(p, o) || p.nNumber == excluded) continue;
    if (box.Overlaps(p.Box())) return true;
  }
  return false;
}

// vertical chooses between testing the top and bottom edges or the left and right edges. Only
// platforms that overlap the box now offer a target.
void cScenePlay::PushFromSolidCharas(cCharaBase& c, bool vertical) {
  Offer up, down, left, rightOffer;
  for (const cChara* q : Near(*this, c.Box())) {
    const cChara& p = *q;
    if (!IsPlatform(p, c) || !c.Box().Overlaps(p.Box())) continue;
    const WorldBox pb = p.Box();
    if (vertical) {
      // The top edge is inset one pixel at each end, so a platform meeting only the top corner
      // column is not taken.
      if (Touches(pb, c.x + 1, c.y, c.right - 1, c.y)) {
        c.bContactU = 1;
        // up keeps the greatest bottom+1 and down the smallest top-height, so the deepest push
        // wins.
        up.TakeIf(pb.bottom + 1 > up.value, pb.bottom + 1, p);
      }
      if (Touches(pb, c.x, c.bottom, c.right, c.bottom)) {
        c.bContactD = 1;
        down.TakeIf(pb.top - c.nHeight < down.value, pb.top - c.nHeight, p);
      }
    } else {
      if (Touches(pb, c.x, c.y + 1, c.x, c.bottom - 1)) {
        c.bContactL = 1;
        left.TakeIf(pb.right + 1 > left.value, pb.right + 1, p);
      }
      if (Touches(pb, c.right, c.y, c.right, c.bottom)) {
        c.bContactR = 1;
        rightOffer.TakeIf(pb.left - c.nWidth < rightOffer.value, pb.left - c.nWidth, p);
      }
    }
  }
  // Up is applied before down, so when both are found the down target stands.
  if (vertical) {
    if (up.set) {
      c.y = up.value;
      c.OnMovedY();
    }
    if (down.set) {
      c.y = down.value;
      c.OnMovedY();
    }
    return;
  }
  for (const Offer* o : {&left, &rightOffer}) {
    if (!o->set) continue;
    c.x = o->value;
    // Side contact with the platform being ridden does not set bLandedOnBlock. As with up and
    // down, right is applied after left and wins.
    if (!(c.bRiding != 0 && o->platform == c.nRidden)) c.bLandedOnBlock = 1;
    c.OnMovedX();
  }
}

bool cScenePlay::IsSqueezed(const cCharaBase& c, const WorldBox& before) {
  if (c.Flies() && c.nVControl == 0) return false;
  // These are the four corners now, with the bottom ones one pixel up. The next table holds the
  // same corners of the box before the move.
  const double now[4][2] = {{c.x, c.y}, {c.right, c.y}, {c.x, c.bottom - 1}, {c.right, c.bottom - 1}};
  const double then[4][2] = {{before.left, before.top},
                             {before.right, before.top},
                             {before.left, before.bottom - 1},
                             {before.right, before.bottom - 1}};
  for (int i = 0; i < 4; ++i) {
    bool covered = false;
    // The search box spans the corner's place now and before, so a platform that was at either
    // point is found.
    for (const cChara* q : Near(*this, Span(now[i][0], now[i][1], then[i][0], then[i][1]))) {
      const cChara& p = *q;
      if (!IsPlatform(p, c)) continue;
      const WorldBox pb = p.Box();
      if (pb.Contains(now[i][0], now[i][1]) || pb.Contains(then[i][0], then[i][1])) {
        covered = true;
        break;
      }
    }
    // One uncovered corner means no squeeze, and the remaining corners are not tested.
    if (!covered) return false;
  }
  return true;
}

namespace {

// The stage character of that number, or none (the hero is never a platform).
cChara* StageChara(cScenePlay& s, int number) {
  // A negative number returns none without a lookup.
  cCharaBase* found = number >= 0 ? s.FindCharaByNumber(number) : nullptr;
  return found != nullptr && found->bHeroFlag == 0 ? static_cast<cChara*>(found) : nullptr;
}

}  // namespace

bool cScenePlay::StillOnRidden(const cCharaBase& c) {
  const cChara* p = StageChara(*this, c.nRidden);
  // The ridden platform must still qualify and meet the strip from the mover's bottom edge to 5
  // pixels below it.
  return p != nullptr && IsPlatform(*p, c) && Touches(p->Box(), c.x, c.bottom, c.right, c.bottom + 5);
}

cChara* cScenePlay::FindPlatformBelow(const cCharaBase& c) {
  for (const cChara* q : Near(*this, WorldBox{c.x, c.bottom, c.right, c.bottom + 5})) {
    // The first qualifying platform in near-list order wins. const_cast is needed because the list
    // holds const pointers.
    if (IsPlatform(*q, c) && Touches(q->Box(), c.x, c.bottom, c.right, c.bottom + 5)) return const_cast<cChara*>(q);
  }
  return nullptr;
}

void cScenePlay::CarryByRidden(cCharaBase& c) {
  cChara* platform = StageChara(*this, c.nRidden);
  if (platform == nullptr) return;
  // vx gains the platform's move since RiddenBox was stored. For example, a stored left of 100 and
  // a platform x of 103 add 3.
  c.vx += platform->x - c.RiddenBox.left;
  // vy is replaced, not added to, and only for a flying or falling platform.
  if (platform->Flies() || platform->bFalling != 0) c.vy = platform->y - c.RiddenBox.top;
  if (c.IsPlayerOperated()) platform->FireTrigger(16);
  platform->FireTrigger(17);
}

namespace {

// The moved box for a trial move: the same columns, the top at newY, rows recomputed.
bool TrialBlocked(cScenePlay& s, cCharaBase& c, double newY, int excludedPlatform) {
  // The copy slices out the cGameObj part, so the trial moves nothing real.
  cGameObj trial = static_cast<const cGameObj&>(c);
  trial.y = newY;
  trial.SetBottomFromY();
  trial.RecomputeCellsY();
  if (trial.TouchesBlock()) return true;
  // Terrain is tested first. With excludedPlatform -1 only terrain can block.
  return excludedPlatform >= 0 && s.OverlapsOtherSolidChara(trial, excludedPlatform);
}

void PutBelow(cCharaBase& c, const cChara& p) {
  c.ay = 0;
  // The mover is placed one pixel under p, takes p's vertical speed, and is marked as rising in a
  // jump.
  c.bInJump = c.bAscending = c.bJumpLock = 1;
  c.vy = p.vy;
  c.y = p.bottom + 1;
  c.OnMovedY();
}

}  // namespace

int cScenePlay::ResolveTerrain(cCharaBase& c) {
  // Returns 2 when the mover is jammed, otherwise 0.
  if (c.Flies() && c.nVControl == 0) return 0;
  const WorldBox start = c.Box();
  bool anyOverlap = false;

  if (c.Flies()) {
    Offer up, down, left, rightOffer;
    for (const cChara* q : Near(*this, c.Box())) {
      const cChara& p = *q;
      if (!IsPlatform(p, c) || !c.Box().Overlaps(p.Box())) continue;
      anyOverlap = true;
      const WorldBox pb = p.Box();
      const double dx = DepthX(c.Box(), pb);
      const double dy = DepthY(c.Box(), pb);
      // Each platform pushes along the axis where the overlap is thinner.
      if (dx > dy) {
        if (Touches(pb, c.x + 1, c.y, c.right - 1, c.y)) {
          c.bContactU = 1;
          up.TakeIf(pb.bottom + 1 > up.value, pb.bottom + 1, p);
        }
        if (Touches(pb, c.x + 1, c.bottom, c.right - 1, c.bottom)) {
          c.bContactD = 1;
          down.TakeIf(pb.top - c.nHeight < down.value, pb.top - c.nHeight, p);
        }
      } else {
        if (Touches(pb, c.x, c.y + 1, c.x, c.bottom - 1)) {
          c.bContactL = 1;
          left.TakeIf(pb.right + 1 > left.value, pb.right + 1, p);
        }
        if (Touches(pb, c.right, c.y + 1, c.right, c.bottom - 1)) {
          c.bContactR = 1;
          rightOffer.TakeIf(pb.left - c.nWidth < rightOffer.value, pb.left - c.nWidth, p);
        }
      }
    }
    if (anyOverlap) c.FireTrigger(5);
    // nVControl 2 only reports contact and moves nothing.
    if (c.nVControl == 2) return up.set || down.set || left.set || rightOffer.set ? 2 : 0;
    if (left.set) {
      // When the platform's speed and the mover's do not meet these tests, the side snap is
      // dropped and the contact flag cleared. A push-out on the other axis is used instead.
      if (left.platformVx < 0 && c.vx >= 0) {
        c.bContactL = 0;
        PushFromSolidCharas(c, true);
      } else {
        c.ax = 0;
        c.x = left.value;
        c.bLandedOnBlock = 1;
        c.OnMovedX();
      }
    }
    if (rightOffer.set) {
      if (rightOffer.platformVx > 0 && c.vx <= 0) {
        c.bContactR = 0;
        PushFromSolidCharas(c, true);
      } else {
        c.ax = 0;
        c.x = rightOffer.value;
        c.bLandedOnBlock = 1;
        c.OnMovedX();
      }
    }
    if (up.set) {
      if (up.platformVy < 0 && c.vy >= 0) {
        c.bContactU = 0;
        PushFromSolidCharas(c, false);
      } else {
        c.ay = 0;
        c.y = up.value;
        c.OnMovedY();
      }
    }
    if (down.set) {
      if (down.platformVy > 0 && c.vy <= 0) {
        c.bContactD = 0;
        PushFromSolidCharas(c, false);
        // Here the function returns at once, without the snap to the top.
        return 0;
      }
      c.ay = 0;
      c.y = down.value;
      c.OnMovedY();
    }
    return 0;
  }

  // Walking characters.
  const int h = c.nHeight;
  const int w = c.nWidth;
  const double b = Units.dSubSteps;
  // h/2 divides whole numbers, so h 31 gives a top half of 15.
  const WorldBox upper{c.x, c.y, c.right, c.y + (h / 2)};
  const WorldBox foot{c.x + 1, c.bottom - (h / 3), c.right - 1, c.bottom};
  const WorldBox saved = c.Saved;
  // p uses the previous frame's columns with the current rows. It is compared with platforms'
  // saved boxes to tell from which side they met.
  const WorldBox p{saved.left, c.y, saved.right, c.bottom};
  Offer head, land, left, rightOffer;
  // This snapshot lets the squeeze shortcut below tell whether nested calls changed the field.
  const std::uint64_t fieldAtWalk = nFieldChanges;
  bool anyNear = false;
  for (const cChara* q : Near(*this, c.Box())) {
    // Set by any near character, platform or not, since it feeds the shortcut below.
    anyNear = true;
    const cChara& x = *q;
    if (!IsPlatform(x, c)) continue;
    const WorldBox xb = x.Box();
    if (!c.Box().Overlaps(xb)) continue;
    anyOverlap = true;
    const WorldBox xs = x.Saved;
    const auto offerLanding = [&] {
      const double target = xb.top - h;
      // The highest platform top wins. nRidden and RiddenBox are updated together with it, so they
      // name that platform.
      if (!land.set || target < land.value) {
        land.TakeIf(true, target, x);
        c.nRidden = x.nNumber;
        c.RiddenBox = xb;
      }
    };
    const auto offerSide = [&](bool leftEdge) {
      if (leftEdge) {
        c.bContactL = 1;
        // Side targets keep half-pixel margins. A platform right edge of 99 gives x 100.5, and a
        // left edge of 200 with w 32 gives 167.5.
        left.TakeIf(xb.right + 1.5 > left.value, xb.right + 1.5, x);
      } else {
        c.bContactR = 1;
        rightOffer.TakeIf(xb.left - w - 0.5 < rightOffer.value, xb.left - w - 0.5, x);
      }
    };
    if (upper.Overlaps(xb)) {
      const double dx = DepthX(upper, xb);
      const double dy = DepthY(upper, xb);
      // This is a landing despite overlap in the top half. It needs a fall faster than 2/b (0.5
      // with b 4) and the mover above the platform's saved box before.
      if (c.vy > 2 / b && p.Overlaps(xs) && saved.top < xs.top) {
        ErrLogf("D Hit");
        if (x.vy < 0) c.bContactD = 1;
        offerLanding();
      } else if ((dx - dy > 0.4 / b && c.bottom > xb.bottom) ||
                 (p.Overlaps(xs) && saved.top > xs.top && !saved.Overlaps(xb))) {
        // A head bump is taken when the overlap is wider than tall by more than 0.4/b with the
        // mover's bottom below the platform's. It is also taken when the mover was below the
        // platform before and its saved box misses the platform now.
        if (x.vy > 0) c.bContactU = 1;
        head.TakeIf(xb.bottom + 1 > head.value, xb.bottom + 1, x);
        if (c.bRiding != 0 && c.vy < 0) c.bContactD = 1;
      } else {
        const double half = c.y + (h / 2);
        const bool leftTouch = Touches(xb, c.x, c.y, c.x, half);
        const bool rightTouch = Touches(xb, c.right, c.y, c.right, half);
        // Only one side is offered per platform. The side the mover heads toward is checked first.
        if (c.vx < 0) {
          if (leftTouch) {
            offerSide(true);
          } else if (rightTouch) {
            offerSide(false);
          }
        } else if (rightTouch) {
          offerSide(false);
        } else if (leftTouch) {
          offerSide(true);
        }
      }
    } else {
      const double dx = DepthX(c.Box(), xb);
      const double dy = DepthY(c.Box(), xb);
      // The overlap is taller than wide, so both sides may be offered. Otherwise only the foot can
      // land.
      if (dy > dx) {
        if (Touches(xb, c.right, c.y, c.right, c.bottom)) offerSide(false);
        if (Touches(xb, c.x, c.y, c.x, c.bottom)) offerSide(true);
      } else if (foot.Overlaps(xb)) {
        if (x.vy < 0) c.bContactD = 1;
        offerLanding();
      }
    }
  }

  // The search uses the top half of the box as it was at the call's start, before any snap, and
  // returns the first overlapping platform.
  const auto firstOverHead = [&]() -> const cChara* {
    const WorldBox startUpper{start.left, start.top, start.right, start.top + (h / 2)};
    for (const cChara* x : Near(*this, startUpper)) {
      if (IsPlatform(*x, c) && startUpper.Overlaps(x->Box())) return x;
    }
    return nullptr;
  };
  bool landed = false;
  if (head.set && !land.set) {
    // A rising platform's bump is refused when the new position would hit terrain or another
    // platform.
    const bool refused = head.platformVy < 0 && TrialBlocked(*this, c, head.value, head.platform);
    if (!refused) {
      c.y = head.value;
      c.bInJump = c.bAscending = c.bJumpLock = 1;
      c.ay = 0;
      c.vy = head.platformVy;
      c.OnMovedY();
      CheckFloorThenCeiling(c);
    }
  }
  // With walls on both sides and nothing above or below, the mover stays put and only slips under
  // a platform over its head.
  if (left.set && rightOffer.set && !land.set && !head.set) {
    if (const cChara* above = firstOverHead()) PutBelow(c, *above);
    c.bContactL = c.bContactR = 0;
  } else {
    if (land.set && !(left.set && rightOffer.set)) {
      // When a descending platform's landing spot is in terrain, riding stops and no landing
      // happens.
      if (land.platformVy > 0 && TrialBlocked(*this, c, land.value, -1)) {
        c.bRiding = 0;
      } else {
        c.ay = 0;
        // The triggers fire only on the frame riding begins.
        if (c.bRiding == 0) {
          c.bRiding = 1;
          if (cCharaBase* platform = FindCharaByNumber(land.platform)) {
            if (c.IsPlayerOperated()) platform->FireTrigger(16);
            platform->FireTrigger(17);
          }
        }
        c.y = land.value;
        c.OnMovedY();
        c.vy = 0;
        c.nNoGround = 0;
        c.bInJump = c.bAscending = c.bFalling = c.bKnockBack = 0;
        if (!c.IsPlayerOperated()) {
          c.bJumpLock = 0;
        } else if (c.bHeroFlag != 0) {
          static_cast<cPlayer&>(c).bJumpCut = 0;
        }
        landed = true;
      }
    }
    for (const Offer* o : {&left, &rightOffer}) {
      if (!o->set) continue;
      c.ax = 0;
      if (!(o->platform == c.nRidden && c.bRiding != 0)) c.bLandedOnBlock = 1;
      c.x = o->value;
      c.OnMovedX();
    }
    // In this branch both sides are set only together with a head bump. The side snaps above are
    // undone by returning to the start column.
    if (left.set && rightOffer.set && !land.set) {
      c.x = start.left;
      c.OnMovedX();
      if (const cChara* above = firstOverHead()) {
        PutBelow(c, *above);
        if (above->vy > 0) c.bContactU = 1;
      }
      c.bContactL = c.bContactR = 0;
    }
  }

  // Trigger 5 fires on any platform overlap or while riding, and trigger 6 while riding.
  if (anyOverlap) {
    c.FireTrigger(5);
    if (c.bRiding != 0) c.FireTrigger(6);
  } else if (c.bRiding != 0) {
    c.FireTrigger(5);
    c.FireTrigger(6);
  }
  // The squeeze test answers no at its first corner, the box's top left now and before, unless
  // a platform near that point covers it. When the walk found no platform near the whole box
  // and neither the box's corner nor the field has changed since, none is near the point.
  const bool cornerStayed = c.x == start.left && c.y == start.top;
  const bool nothingNear = !anyNear && cornerStayed && nFieldChanges == fieldAtWalk;
  if ((c.bContactL != 0 && c.bContactR != 0) || (c.bContactU != 0 && c.bContactD != 0) ||
      (!nothingNear && IsSqueezed(c, start))) {
    return 2;
  }
  const auto pushOut = [&c](int flag, double dx, double dy) {
    if (flag == 0) return;
    // Each direction moves at most 15 steps of 0.1 (1.5 pixels), stopping as soon as no terrain is
    // touched.
    for (int i = 0; i < 15 && c.TouchesBlock(); ++i) {
      c.x += dx;
      c.y += dy;
      if (dx != 0) c.OnMovedX();
      if (dy != 0) c.OnMovedY();
    }
  };
  pushOut(c.bContactL, -0.1, 0);
  pushOut(c.bContactR, 0.1, 0);
  pushOut(c.bContactU, 0, -0.1);
  pushOut(c.bContactD, 0, 0.1);
  // When riding without a landing this call, the mover keeps its platform or takes one below it,
  // refreshing RiddenBox so CarryByRidden measures from the current box.
  if (c.bRiding != 0 && !landed) {
    if (c.dImpY < 0) {
      c.LeaveRide(1);
    } else {
      cChara* platform = nullptr;
      if (StillOnRidden(c)) {
        platform = StageChara(*this, c.nRidden);
      } else {
        platform = FindPlatformBelow(c);
      }
      if (platform != nullptr) {
        c.nNoGround = 0;
        c.bKnockBack = 0;
        c.nRidden = platform->nNumber;
        c.RiddenBox = platform->Box();
      } else {
        c.LeaveRide(1);
      }
    }
  }
  return 0;
}
