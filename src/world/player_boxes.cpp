// The hero's flight modes, its boxes and their display, its screen rectangle and darkness.
#include <algorithm>
#include <cstdint>

#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/frame_blit.h"
#include "gfx/palette_animation.h"
#include "world/band_colours.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

constexpr int kMaxLightRadius = 800;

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

// The sight held to 0..800 dots. No light is smaller than none. A disc of 800 dots round any
// point of the 640 x 480 screen reaches all its corners, so a centred light or a square one ahead
// of the hero shows no more past that; a forward disc would only curve less near the hero's
// back edge. The bound keeps the darkness picture, two screens and the light's width on each
// side, at 2,880 x 2,560 dots: at the largest sight, 2,032 dots, it would take 5,344 x 5,024,
// a texture of 8,192 on a side where textures are sized in powers of two.
int cPlayer::LightRadius() const { return std::clamp(nSightDots, 0, kMaxLightRadius); }

void cPlayer::DrawDarkness(DDSURFACEDATA* target, DDSURFACEDATA* darkness) {
  if (Def.nDarkness == 0 || darkness == nullptr) return;
  const int W = darkness->nWidth;
  const int H = darkness->nHeight;
  int h = W / 2 - Rect.CentreX();
  if (Def.nDarkness == 2 || Def.nDarkness == 4) h += FacingSign() * (Rect.width / 2 - LightRadius());
  h = std::clamp(h, 0, std::max(0, W - 640));
  const int v = std::clamp(H / 2 - Rect.CentreY(), 0, std::max(0, H - 480));
  DDBlt(target, 0, 0, 640, 480, darkness, h, v, DDBLT_KEYED);
}
