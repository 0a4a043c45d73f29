// The hero's flight modes, its boxes and their display, its screen rectangle and darkness.
#include <algorithm>
#include <cstdint>

#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/frame_blit.h"
#include "gfx/palette_animation.h"
#include "world/band_colours.h"
#include "world/darkness_window.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

void Centre(HitBox& box, int w, int h, int picOffX, int picOffY, bool bottomAligned) {
  const int ox = 16 - picOffX - w / 2;
  const int oy = bottomAligned ? 32 - picOffY - h : 16 - picOffY - h / 2;
  box.SetBoth(ox, oy, w, h);
}

}  // namespace

void cPlayer::SetFlightMode(int mode, int scaleToo) {
  const cStageData& st = Scene().Stage;
  const int wasFlying = bNoGravity;
  Def.nFlight = static_cast<std::uint8_t>(mode);
  SetFlightKind(mode);
  if (bNoGravity != wasFlying) nSqueezeGrace = 2;
  if (wasFlying != 0 && bNoGravity == 0) {
    vx = vy = 0;
    ax = ay = 0;
  }
  const int flying = bNoGravity != 0 ? 1 : 0;
  const int w = st.nHeroTerrainBox[flying * 2];
  const int h = st.nHeroTerrainBox[flying * 2 + 1];
  nWidth = nBaseWidth = w;
  nHeight = nBaseHeight = h;
  Rect.offX = Rect.baseOffX = (32 - w) >> 1;
  Rect.offY = Rect.baseOffY = st.bHeroTerrainAlign[flying] != 0 ? 32 - h : (32 - h) >> 1;
  Rect.width = Rect.baseWidth = 32;
  Rect.height = Rect.baseHeight = 32;
  const std::int32_t* body = flying != 0 ? st.nHeroBodyFly : st.nHeroBodyWalk;
  switch (Def.nBodyBox) {
    case 1: Centre(Body, st.nHeroShotBox[0], st.nHeroShotBox[1], Rect.offX, Rect.offY, false); break;
    case 2: Centre(Body, st.nHeroShotHitBox[0], st.nHeroShotHitBox[1], Rect.offX, Rect.offY, false); break;
    case 3: Centre(Body, 32, 32, Rect.offX, Rect.offY, false); break;
    default: Centre(Body, body[0], body[1], Rect.offX, Rect.offY, st.bHeroBodyAlign[flying] != 0); break;
  }
  Centre(Attack, st.nHeroShotBox[0], st.nHeroShotBox[1], Rect.offX, Rect.offY, false);
  Centre(ItemBox, st.nHeroItemBox[0], st.nHeroItemBox[1], Rect.offX, Rect.offY, false);
  if (scaleToo != 0) {
    const int k = std::max<int>(1, Def.nGiant);
    nWidth = SaturatedMul(nWidth, k);
    nHeight = SaturatedMul(nHeight, k);
    Rect.offX = SaturatedMul(Rect.offX, k);
    Rect.offY = SaturatedMul(Rect.offY, k);
    Rect.width = SaturatedMul(Rect.width, k);
    Rect.height = SaturatedMul(Rect.height, k);
    // The boxes were just set at scale 1.
    ScaleBoxes(k);
  }
  SetRightFromX();
  SetBottomFromY();
  BuildHitBoxList();
}

void cPlayer::ScaleBoxes(int scale) {
  for (HitBox* box : {&Body, &Attack, &ItemBox}) box->ScaleFromBase(scale);
}

void cPlayer::BuildHitBoxList() {
  const cStageData& st = Scene().Stage;
  const auto colour = [&](int box) { return BandBaseColour(st.nHeroBoxColor[box]); };
  HitBoxes.clear();
  // Display modes and colours are kept in the order size, body, attack, item.
  HitBoxes.push_back({0, st.nHeroBoxShow[0], colour(0), 0, 0, nWidth, nHeight, 0});
  HitBoxes.push_back({2, st.nHeroBoxShow[3], colour(3), 0, 0, ItemBox.width, ItemBox.height, 0});
  HitBoxes.push_back({1, st.nHeroBoxShow[1], colour(1), 0, 0, Body.width, Body.height, 0});
  HitBoxes.push_back({3, st.nHeroBoxShow[2], colour(2), 0, 0, Attack.width, Attack.height, 0});
  // Largest first, so a smaller box is drawn over a larger one. The sizes come from the stage
  // file: their areas are compared in 64 bits, where a huge box still sorts as the largest.
  const auto area = [](const HitBoxListEntry& e) { return std::int64_t{e.nWidth} * e.nHeight; };
  std::stable_sort(HitBoxes.begin(), HitBoxes.end(),
                   [&](const HitBoxListEntry& a, const HitBoxListEntry& b) { return area(a) > area(b); });
}

void cPlayer::DrawHitBoxes(DDSURFACEDATA* target) {
  for (HitBoxListEntry& e : HitBoxes) {
    if (e.nMode == 0) continue;
    const HitBox* box = e.nKind == 1 ? &Body : e.nKind == 2 ? &ItemBox : e.nKind == 3 ? &Attack : nullptr;
    // A box's offsets count from the hero's position, which lies the picture offsets inside
    // the screen rectangle: counted from the rectangle's corner alone, every box would show
    // that far up and to the left of where it hits, and the display is there to show that.
    e.nLeft = Rect.left + Rect.offX + (box != nullptr ? box->offX : 0);
    e.nTop = Rect.top + Rect.offY + (box != nullptr ? box->offY : 0);
    const int c = PaletteBandCycles() ? e.nColour : e.nColour + e.nCycle / 8;
    if (target != nullptr) {
      if (e.nMode == 1) {
        DDFrameRect(target, e.nLeft, e.nTop, e.nWidth, e.nHeight, 1, c);
      } else {
        DDFillRect(target, e.nLeft, e.nTop, e.nWidth, e.nHeight, static_cast<DWORD>(c));
      }
    }
    if (++e.nCycle >= 32) e.nCycle = 0;
  }
}

int cPlayer::UpdateScreenRect() {
  const cScenePlay& s = Scene();
  // Under auto-scroll both are cut to whole pixels first, so the hero does not shimmer against
  // a camera that moves by fractions.
  // The offset may be a scaled one at the end of the range: the place is reckoned in 64 bits
  // and held to it.
  const auto axis = [](double pos, const cScrollAxis& a, int off) {
    if (a.nAutoOn != 0) return SaturateToInt(std::int64_t{TruncToInt(pos)} - TruncToInt(a.dPos) - off);
    return SaturateToInt(std::int64_t{TruncToInt(pos - a.dPos)} - off);
  };
  Rect.left = axis(x, s.ScrollX, Rect.offX);
  Rect.top = axis(y, s.ScrollY, Rect.offY);
  Rect.SetRightFromLeft();
  Rect.SetBottomFromTop();
  return Rect.top;
}

// No light is smaller than none. The largest, 2,032 dots at sight 127, is drawn whole: only the
// screen's window of the darkness is kept.
int cPlayer::LightRadius() const { return std::max(nSightDots, 0); }

// The window of the darkness picture, a screen and the light's radius wider than the screen on
// each side with the light at its centre, taken over the hero and held inside the picture; the
// light's centre lands where the picture's centre falls in the window. In 64 bits: the hero's
// screen place may be anywhere in the range.
void cPlayer::DrawDarkness(DDSURFACEDATA* target, DarknessWindow& darkness) {
  if (Def.nDarkness == 0) return;
  const std::int64_t r = darkness.Shape().radius;
  constexpr int kScreenW = DarknessWindow::kWidth;
  constexpr int kScreenH = DarknessWindow::kHeight;
  const std::int64_t halfW = kScreenW + r;  // half the picture's (1280 + 2r) x (960 + 2r)
  const std::int64_t halfH = kScreenH + r;
  std::int64_t h = halfW - Rect.width / 2 - std::int64_t{Rect.left};
  if (Def.nDarkness == 2 || Def.nDarkness == 4) h += FacingSign() * (Rect.width / 2 - r);
  h = std::clamp<std::int64_t>(h, 0, 2 * halfW - kScreenW);
  const std::int64_t v = std::clamp<std::int64_t>(halfH - Rect.height / 2 - std::int64_t{Rect.top}, 0, 2 * halfH - kScreenH);
  darkness.Show(target, static_cast<int>(halfW - h), static_cast<int>(halfH - v));
}
