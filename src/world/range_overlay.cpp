// The debug display of the characters' distance conditions: where each range ends, drawn over
// the field in the colours of the animated palette band.
#include "core/program_state.h"
#include "data/ed_condition.h"
#include "gfx/dd_fill.h"
#include "gfx/fill_batch.h"
#include "gfx/palette_animation.h"
#include "gfx/pixel_draw.h"
#include "world/band_colours.h"
#include "world/motion_helpers.h"
#include "world/scene_play.h"

namespace {

constexpr int kPhaseCount = 32;

enum RangeDisplay : std::uint8_t { kRangeHidden = 0, kRangeShown = 1, kRangeInTestPlay = 2 };

bool Shows(const cCharaBase& chara, const cEdCondition& c) {
  switch (c.RangeDisplay()) {
    case kRangeShown: break;
    case kRangeInTestPlay:
      if (FromEditor.load() == 0) return false;
      break;
    default: return false;
  }
  if (!c.RangeWhileAbsent() && chara.bPresent == 0) return false;
  if (!c.RangeWhileHidden() && chara.nHide != 0) return false;
  return true;
}

// The phase picks the shade of the colour's group.
int RangeColour(const cEdCondition& c, int phase) {
  const int base = BandBaseColour(c.RangeColour());
  return PaletteBandCycles() ? base : base + phase / 8;
}

}  // namespace

void cCharaBase::DrawRange(DDSURFACEDATA* target, const cEdCondition& c, int phase) {
  if (!Shows(*this, c)) return;
  const auto colour = static_cast<DWORD>(RangeColour(c, phase));
  if (DistanceSpan span; DistanceSpanOf(c, nFacing, span)) {
    int lo = 0;
    int hi = 0;
    if (span.vertical) {
      MakeRange(lo, hi, Rect.top, Rect.height, span.back, span.front, span.wholeSpan ? 1 : 0);
      DDFillRect(target, 0, lo, 640, 1, colour);
      DDFillRect(target, 0, hi, 640, 1, colour);
    } else {
      MakeRange(lo, hi, Rect.left, Rect.width, span.back, span.front, span.wholeSpan ? 1 : 0);
      DDFillRect(target, lo, 0, 1, 480, colour);
      DDFillRect(target, hi, 0, 1, 480, colour);
    }
  } else if (static_cast<std::int8_t>(c.nShape) == kDistanceCircle) {
    // The kit's Direct3D backend draws a circle of radius above 64 at radius 64 on a scratch
    // surface and stretches it, so its edge is blocky; the fill draws every radius exactly, in
    // both backends alike, and a debug display needs no scratch surface kept for it.
    DDFillCircle(target, Rect.CentreX(), Rect.CentreY(), c.RangeDots(), colour);
  }
}

void cScenePlay::DrawRangeOverlay(DDSURFACEDATA* target) {
  if (!PaletteBandCycles()) nRangePhase = (nRangePhase + 1) % kPhaseCount;
  // Each pass is one batch of fills: a frame's ranges are a few dozen lines.
  const auto pass = [&](auto drawConditions) {
    DDBeginFillBatch();
    for (const cList<cCharaBase*>& group : CharaGroups) {
      for (cCharaBase* chara : group) {
        if (chara != nullptr && chara->bDead == 0 && chara->bOnScreen != 0) drawConditions(*chara);
      }
    }
    DDFlushFillBatch();
  };
  const auto drawList = [&](cCharaBase& chara, const cVector<cEdCondition>& conditions) {
    for (const cEdCondition& c : conditions) {
      if (c.nKind == kCondDistance) chara.DrawRange(target, c, nRangePhase);
    }
  };
  pass([&](cCharaBase& chara) {
    if (chara.Def.bCondOnce == 0 || chara.bCondLatch == 0) drawList(chara, chara.Def.conditions);
  });
  pass([&](cCharaBase& chara) {
    const cVector<cEdFlow>& flows = chara.Def.flows;
    const cVector<cFlow>& running = chara.Flows.Flows;
    for (int f = 0; f < static_cast<int>(flows.size()); ++f) {
      const bool latched = f < static_cast<int>(running.size()) && running[f].bCondLatched != 0;
      if (flows[f].bLatch == 0 || !latched) drawList(chara, flows[f].conditions);
    }
  });
}
