// Characters against the block map: probes along the box's edges, wall, floor and ceiling
// snaps, and the screen edges of auto-scrolling stages.
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "data/system_data.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

constexpr int kNoCell = 0;
constexpr int kWeakest = INT_MIN;

// Kinds other than passable (0) and deadly-for-players (2) act as solid (1): larger kinds
// only win comparisons.
int Rule(int kind) { return kind == 0 ? 0 : kind == 2 ? 2 : 1; }

// Of the cells a probe offers, the one of the strongest hit kind; on a tie, the one nearest the
// probe's middle (a probe without a middle offers every cell at distance 0: the first wins).
class StrongestCell {
 public:
  void Offer(int cell, int kind, int distance = 0) {
    if (kind > bestKind_ || (kind == bestKind_ && distance < bestDistance_)) {
      best_ = cell;
      bestKind_ = kind;
      bestDistance_ = distance;
    }
  }
  int Cell() const { return best_; }
  int Kind() const { return bestKind_; }

 private:
  int best_ = kNoCell;
  int bestKind_ = kWeakest;
  int bestDistance_ = INT_MAX;
};

// The hit kind of a cell for a group. `asked` is set when appearance conditions had a say: a
// kind found without them holds until the map changes, so a caller may take it again.
inline int CellKind(cScenePlay& s, int cell, int group, int& asked) {
  const cBlockHit* c = s.BlockMap.FindHit(cell);
  if (c == nullptr) return 0;
  if (c->bConditional != 0) [[unlikely]] {
    asked = 1;
    return s.ConditionalHitKind(cell, group);
  }
  return c->KindFor(group);
}

// The cell an edge's probes pick and the kind it was picked by.
struct EdgePick {
  int cell = kNoCell;
  int kind = kWeakest;  // none when no probe was made
  int asked = 0;  // appearance conditions had a say in some probe
};

// A probe's place and its distance from the middle of its edge. The spacing comes from a
// record's box and the count from the scale, so both are reckoned in 64 bits and held to the
// range: a probe past the range lies past the map, where a wrapped one would land back on it.
inline int ProbeAt(int start, int i, std::int64_t spacing) { return SaturateToInt(start + i * spacing); }
inline int MiddleOf(int a, int b) { return static_cast<int>((std::int64_t{a} + b) >> 1); }
inline int DistanceBetween(int a, int b) { return SaturateToInt(std::abs(std::int64_t{a} - b)); }
inline int ProbeSpacing(std::int32_t size) { return SaturateToInt(std::int64_t{size} - 1); }

// Inlined into each test: returned from a call, the pick went through a store and a wider
// load of the stack that the processor cannot forward, a stall on every probe.
[[gnu::always_inline]] inline EdgePick PickEdge(cScenePlay& s, const cCharaBase& c, int x1, int y1, int x2, int y2) {
  EdgePick out;
  const int probes = c.Scale() + 1;
  if (probes <= 0) return out;
  StrongestCell pick;
  if (x1 == x2) {
    const int spacing = ProbeSpacing(c.nBaseHeight);
    for (int i = 0; i < probes; ++i) {
      const int cell = s.CellAt(x1, ProbeAt(y1, i, spacing));
      pick.Offer(cell, CellKind(s, cell, c.nGroup, out.asked));
    }
  } else if (y1 == y2) {
    const int middle = MiddleOf(x1, x2);
    const int spacing = ProbeSpacing(c.nBaseWidth);
    for (int i = 0; i < probes; ++i) {
      const int px = ProbeAt(x1, i, spacing);
      const int cell = s.CellAt(px, y1);
      pick.Offer(cell, CellKind(s, cell, c.nGroup, out.asked), DistanceBetween(px, middle));
    }
  } else {
    return out;
  }
  out.cell = pick.Cell();
  out.kind = pick.Kind();
  return out;
}

// The edge's pick as its last one when made from the same place of the same map by the same
// box and group, else the probes' pick, kept for the next test of that edge.
[[gnu::always_inline]] inline EdgePick PickRemembered(cScenePlay& s, cCharaBase& c, EdgeMemo::Edge edge,
                                                      int x1, int y1, int x2, int y2) {
  EdgeMemo& memo = c.EdgePicks[edge];
  // The spacing the probes take: down a column (a box one pixel wide included), the height's.
  const int spacing = ProbeSpacing(x1 == x2 ? c.nBaseHeight : c.nBaseWidth);
  const EdgeMemo::Key key{x1, y1, x2, y2, c.Scale() + 1, spacing, c.nGroup, s.BlockMap.Version()};
  if (memo.key == key) {
    EdgePick kept;
    kept.cell = memo.cell;
    kept.kind = memo.kind;
    return kept;
  }
  const EdgePick pick = PickEdge(s, c, x1, y1, x2, y2);
  if (pick.kind != kWeakest && pick.asked == 0) {
    memo.key = key;
    memo.cell = pick.cell;
    memo.kind = pick.kind;
  }
  return pick;
}

// The probes down the box's side at x and along its row at y, each coordinate truncated once.
[[gnu::always_inline]] inline EdgePick PickSide(cScenePlay& s, cCharaBase& c, EdgeMemo::Edge edge, double x) {
  const int column = TruncToInt(x);
  return PickRemembered(s, c, edge, column, TruncToInt(c.y), column, TruncToInt(c.bottom));
}

[[gnu::always_inline]] inline EdgePick PickRow(cScenePlay& s, cCharaBase& c, EdgeMemo::Edge edge, double y) {
  const int row = TruncToInt(y);
  return PickRemembered(s, c, edge, TruncToInt(c.x), row, TruncToInt(c.right), row);
}

// The kind of the picked cell, as asking the map again would give it: conditions are asked
// again wherever they were asked, so a once-only latch sees every question it always saw.
[[gnu::always_inline]] inline int KindOfPick(cScenePlay& s, const EdgePick& pick, int group) {
  if (pick.kind == kWeakest || pick.asked != 0) return s.HitKind(pick.cell, group);
  return pick.kind;
}

bool WalksOrDies(const cCharaBase& c) { return !c.Flies() || c.nVControl == 2; }
bool PassesBlocks(const cCharaBase& c) { return c.Flies() && c.nVControl == 0; }

}  // namespace

// Kept out of line, so that the probes' loops stay small.
[[gnu::noinline]] int cScenePlay::ConditionalHitKind(int cell, int group) {
  return CheckCellConditions(cell) ? BlockMap.FindHit(cell)->KindFor(group) : 0;
}

int cScenePlay::PickEdgeCell(const cCharaBase& c, int x1, int y1, int x2, int y2) {
  return PickEdge(*this, c, x1, y1, x2, y2).cell;
}

int cScenePlay::PickFootCell(const cCharaBase& c) {
  int s = c.Scale();
  // A scale of 0 or less (no character is drawn that way, but a damaged record can say so)
  // probes as the plain size: it would leave a single probe, and the spacing between probes
  // would divide by zero.
  if (s <= 0) s = 1;
  const int count = (s % 2 != 0) ? s + 2 : s + 1;
  const int step = c.nWidth / (count - 1);
  const int left = TruncToInt(c.x);
  const int rightEdge = TruncToInt(c.right);
  const int row = TruncToInt(c.bottom);
  const int middle = MiddleOf(left, rightEdge);
  StrongestCell pick;
  for (int i = 0; i < count; ++i) {
    const int px = i == count - 1 ? rightEdge : ProbeAt(left, i, step);
    const int cell = CellAt(px, row);
    pick.Offer(cell, HitKind(cell, c.nGroup), DistanceBetween(px, middle));
  }
  return pick.Cell();
}

int cScenePlay::PickCornerCell(int l, int t, int r, int b, int group) {
  const int corners[4] = {CellIndex(l, t), CellIndex(r, t), CellIndex(l, b), CellIndex(r, b)};
  StrongestCell pick;
  for (int cell : corners) pick.Offer(cell, HitKind(cell, group));
  return pick.Cell();
}

int cScenePlay::HitLeftWall(cCharaBase& c) {
  const EdgePick pick = PickSide(*this, c, EdgeMemo::kLeft, c.x);
  const int kind = Rule(KindOfPick(*this, pick, c.nGroup));
  if (kind == 2 && c.IsPlayerOperated()) return 2;
  if (kind != 1 && kind != 2) return 0;
  if (c.Flies() && c.nVControl == 2) return 2;
  c.bContactL = 1;
  c.ax = 0;
  c.x += 32 - (TruncToInt(c.x) & 31);
  c.OnMovedX();
  c.nWallSide = 0;
  c.bWallHit = 1;
  c.FireTrigger(9);
  c.FireTrigger(10);
  c.FireTrigger(11);
  return 0;
}

int cScenePlay::HitRightWall(cCharaBase& c) {
  const EdgePick pick = PickSide(*this, c, EdgeMemo::kRight, c.right);
  const int kind = Rule(KindOfPick(*this, pick, c.nGroup));
  if (kind == 2 && c.IsPlayerOperated()) return 2;
  if (kind != 1 && kind != 2) return 0;
  if (c.Flies() && c.nVControl == 2) return 2;
  c.bContactR = 1;
  c.ax = 0;
  c.x -= (TruncToInt(c.right) & 31) + 1;
  c.OnMovedX();
  c.nWallSide = 1;
  c.bWallHit = 1;
  c.FireTrigger(9);
  c.FireTrigger(10);
  c.FireTrigger(12);
  return 0;
}

int cScenePlay::CollideBlocksX(cCharaBase& c) {
  if (PassesBlocks(c)) return 0;
  const bool rightFirst = WalksOrDies(c) ? c.vx > 0 : true;
  const int first = rightFirst ? HitRightWall(c) : HitLeftWall(c);
  if (first == 2) return 2;
  return rightFirst ? HitLeftWall(c) : HitRightWall(c);
}

int cScenePlay::CheckWalls(cCharaBase& c) {
  if (PassesBlocks(c)) return 0;
  if (HitRightWall(c) == 2) return 2;
  return HitLeftWall(c);
}

namespace {

bool Lands(const cCharaBase& c) { return SystemData.bLegacy677 != 0 || c.Flies() || c.vy >= 0; }

[[gnu::always_inline]] inline EdgePick PickFloor(cScenePlay& s, cCharaBase& c) {
  return PickRow(s, c, EdgeMemo::kFloor, c.bottom);
}

// The floor test on the cells the floor probes picked.
[[gnu::always_inline]] inline int HitFloorAt(cScenePlay& s, cCharaBase& c, const EdgePick& pick) {
  c.nFootCell = pick.cell;
  const int kind = Rule(KindOfPick(s, pick, c.nGroup));
  if (kind == 0) {
    c.nFootCell = -1;
    ++c.nNoGround;
    if (c.nNoGround >= s.Units.subSteps8) {
      if (!c.IsPlayerOperated()) {
        c.bFalling = 1;
      } else if (c.bRiding == 0) {
        if (c.bHeroFlag != 0) static_cast<cPlayer&>(c).bJumpReady = 1;
        c.bFalling = 1;
      }
    }
    return 0;
  }
  if (kind == 2) {
    c.nLandCell = c.nFootCell;
    if (c.IsPlayerOperated()) return 2;
    if (c.Flies() && c.nVControl == 2) return 2;
    if (Lands(c)) c.Land();
    return 0;
  }
  if (c.Flies() && c.nVControl == 2) return 2;
  if (!Lands(c)) return 0;
  if (c.IsPlayerOperated()) c.nFootCell = s.PickFootCell(c);
  c.nLandCell = c.nFootCell;
  c.Land();
  return 0;
}

}  // namespace

int cScenePlay::HitFloor(cCharaBase& c) { return HitFloorAt(*this, c, PickFloor(*this, c)); }

int cScenePlay::HitCeilingBlock(cCharaBase& c) {
  const EdgePick pick = PickRow(*this, c, EdgeMemo::kCeiling, c.y);
  const int kind = Rule(KindOfPick(*this, pick, c.nGroup));
  if (kind == 2 && c.IsPlayerOperated()) return 2;
  if (kind != 1 && kind != 2) return 0;
  if (c.Flies() && c.nVControl == 2) return 2;
  c.HitCeiling();
  return 0;
}

int cScenePlay::CollideBlocksY(cCharaBase& c) {
  c.nFootCell = -1;
  if (PassesBlocks(c)) return 0;
  const bool floorFirst = WalksOrDies(c) ? c.vy > 0 : true;
  const int first = floorFirst ? HitFloor(c) : HitCeilingBlock(c);
  if (first == 2) return 2;
  return floorFirst ? HitCeilingBlock(c) : HitFloor(c);
}

int cScenePlay::CheckFloorThenCeiling(cCharaBase& c) {
  if (PassesBlocks(c)) return 0;
  const EdgePick floor = PickFloor(*this, c);
  const int kind = Rule(KindOfPick(*this, floor, c.nGroup));
  if (kind != 0) {
    c.nFootCell = floor.cell;
    // Nothing the probes read has changed: the pick stands, unless conditions are to be asked.
    const int r = floor.asked != 0 ? HitFloor(c) : HitFloorAt(*this, c, floor);
    if (r == 2) return 2;
  }
  return HitCeilingBlock(c);
}

void cScenePlay::ClampToScreenX(cCharaBase& c) {
  if (ScrollX.nAutoOn == 0 && !c.Flies()) return;
  c.UpdateScreenRect();
  if (c.Rect.left + c.Rect.offX < 0) {
    c.bContactL = 1;
    c.x = ScrollX.dPos;
    c.OnMovedX();
  } else if (c.Rect.right - c.Rect.offX + 1 >= 640) {
    c.bContactR = 1;
    c.x = ScrollX.dPos + 640 - c.nWidth - 1;
    c.OnMovedX();
  }
}

int cScenePlay::ClampToScreenY(cCharaBase& c) {
  if (ScrollY.nAutoOn == 0 && !c.Flies()) return 0;
  c.UpdateScreenRect();
  if (c.Rect.top + c.Rect.offY < 0) {
    c.bContactU = 1;
    c.y = ScrollY.dPos;
    c.OnMovedY();
  } else if (c.Rect.bottom - c.Rect.offY + 1 >= 480) {
    c.bContactD = 1;
    c.y = ScrollY.dPos + 480 - c.nHeight - 1;
    c.OnMovedY();
    if (!c.Flies()) return 2;
  }
  return 0;
}

bool cScenePlay::IsBlocked(cCharaBase& c) {
  if (PassesBlocks(c)) return false;
  const int cell = PickCornerCell(c.nCellL, c.nCellT, c.nCellR, c.nCellB, c.nGroup);
  return HitKind(cell, c.nGroup) != 0 || OverlapsSolidChara(c);
}
