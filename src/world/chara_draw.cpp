/*
 * Draws a character's picture, overlay mark, death display, gauges and small icons, and steps its
 * effects. A draw first fetches the animation frame, which also steps the animations unless
 * paused. It then refreshes the screen rectangle and applies any pins before the effects and blits
 * run. A finished effect is reset to an empty run. Mark and mini-icon tiles are numbered down
 * columns of 15, and each gauge counts its own lifetime down one per drawn frame.
 */
#include "world/chara_draw.h"

#include <cmath>

#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/core_blit.h"
#include "gfx/surface_records.h"
#include "data/ed_block.h"
#include "world/chara.h"
#include "world/chara_base.h"
#include "world/chara_effect_draw.h"
#include "core/world_math.h"
#include "world/graphic_ref.h"
#include "world/overlay_surfaces.h"

namespace {

// Last argument of the picture and icon blits; the gauge blits pass 0 instead.
constexpr int kColourKey = 1;

}  // namespace

void StepCharaEffect(cCharaBase& c, bool paused) {
  // Kind 0 means no running effect. Stepping with no target and no picture keeps the effect's time
  // running while nothing is drawn.
  if (c.Effect.entry.nKind == 0) return;
  const CharaPictureSource none;
  if (RunCharaEffect(c, nullptr, none, paused, false)) c.Effect = cCharaEffectRun{};
}

void DrawCharaPicture(cCharaBase& c, DDSURFACEDATA* target, bool paused) {
  // Fetched before the hide test so the animations keep stepping while hidden.
  const int frame = c.CurrentAnimeValue(paused);
  if (c.nHide != 0 || c.Def.bTransparent != 0) {
    StepCharaEffect(c, paused);
    return;
  }
  c.UpdateScreenRect();
  // A pinned axis replaces the computed screen position with a fixed one.
  if (c.bPinX != 0) {
    c.Rect.left = c.nPinLeft;
    c.Rect.SetRightFromLeft();
  }
  if (c.bPinY != 0) {
    c.Rect.top = c.nPinTop;
    c.Rect.SetBottomFromTop();
  }
  const CharaPictureSource source = MakePictureSource(c, frame);
  if (RunCharaEffectWithState(c, target, source, paused)) c.Effect = cCharaEffectRun{};
  const int k = c.Def.nGiant;
  const int left = c.Rect.left;
  const int top = c.Rect.top;
  if (c.Def.bOverlay == 1) {
    const int tile = c.Def.nOverlayTile;
    const OverlaySurfaces rows = SelectOverlaySurfaces();
    DDSURFACEDATA* sheet = SurfaceRow(rows.markRow);
    // Tile 17 lies in column 1, row 2, at source 32,64.
    const int sx = (tile / 15) * 32;
    const int sy = (tile % 15) * 32;
    // A scaled character stretches the 32-pixel mark over its whole screen rectangle.
    if (k > 1) {
      DDBltStretch(target, left, top, c.Rect.width, c.Rect.height, sheet, sx, sy, 32, 32, kColourKey);
    } else {
      DDBlt(target, left, top, 32, 32, sheet, sx, sy, kColourKey);
    }
  }
}

int DeathDisplayStep(cCharaBase& c, DDSURFACEDATA* target, bool paused, int frameRate) {
  c.UpdateScreenRect();
  const CharaPictureSource source = MakePictureSource(c, 0);
  // A stage character is done when its effect ends or when it has none. The hero first waits out
  // its effect, then is done after more than frameRate unpaused frames.
  if (!c.IsPlayerOperated()) {
    if (c.Effect.entry.nKind == 0) return 1;
    if (RunCharaEffectWithState(c, target, source, paused)) {
      c.Effect = cCharaEffectRun{};
      return 1;
    }
    return 0;
  }
  if (c.Effect.entry.nKind != 0) {
    if (RunCharaEffectWithState(c, target, source, paused)) c.Effect = cCharaEffectRun{};
    return 0;
  }
  if (!paused) ++c.nDeathDisplay;
  return c.nDeathDisplay > frameRate ? 1 : 0;
}

namespace {

// The gauges come from the status bar's sheet: the first two rows of each of its bands.
constexpr int kGaugeSheetRow = play_rows::kAccessory;

void DrawGauge(cCharaBase& c, DDSURFACEDATA* target, GaugeAnim& g, bool low, int sourceX, int y) {
  if (g.nFrames <= 0 || c.bDead != 0) return;
  DDSURFACEDATA* sheet = SurfaceRow(kGaugeSheetRow);
  // A sheet taller than 208 pixels holds the bars from row 208, 2 pixels apart; a shorter sheet
  // holds them from row 128, 16 apart.
  const bool tall = sheet != nullptr && sheet->nHeight > 208;
  const int r = tall ? 208 : 128;
  const int step = tall ? 2 : 16;
  const int x = c.Rect.CentreX() - 25;
  if (target != nullptr) {
    DDBlt(target, x, y, 50, 2, sheet, sourceX, r, 0);
    DDBlt(target, x, y, g.nBar, 2, sheet, sourceX, r + (low ? 2 : 1) * step, 0);
  }
  const int change = TruncToInt(std::fabs(g.dChange));
  if (change > 0 && target != nullptr) {
    // A gain highlights the bar's last change pixels and a loss the pixels just past its end: bar
    // 30 with change -5 highlights pixels 30 to 35.
    if (g.dChange >= 0) {
      DDBlt(target, x + g.nBar - change, y, change, 2, sheet, sourceX, r + 4 * step, 0);
    } else {
      DDBlt(target, x + g.nBar, y, change, 2, sheet, sourceX, r + 3 * step, 0);
    }
  }
  --g.nFrames;
  // The highlight shrinks by its per-frame step until fewer than 60 frames remain, then
  // disappears.
  if (g.nFrames < 60) {
    g.dChange = 0;
  } else {
    g.dChange -= g.dChangePerFrame;
  }
}

}  // namespace

void DrawHpGauge(cCharaBase& c, DDSURFACEDATA* target) {
  // The HP gauge sits 3 pixels above the picture. The SP gauge below sits 7 above and draws from
  // sheet column 64.
  DrawGauge(c, target, c.HpGauge, SystemData.IsStatusLow(2, c.nHp, c.Def.nMaxHp) != 0, 0, c.Rect.top - 3);
}

void DrawSpGauge(cCharaBase& c, DDSURFACEDATA* target) {
  DrawGauge(c, target, c.SpGauge, SystemData.IsStatusLow(3, c.nSp, c.Def.nMaxSp) != 0, 64, c.Rect.top - 7);
}

void DrawBlockIcon(const cEdBlock& block, DDSURFACEDATA* target, int x, int y) {
  GraphicRef ref;
  ref.Set(0, block.nGraphicKind, block.nPicture, block.nPose, 0, 0);
  DDBlt(target, x, y, 32, 32, ref.Surface(), ref.nSrcX, ref.nSrcY, kColourKey);
  if (block.bOverlay == 1) {
    const int tile = block.nOverlayTile;
    DDBlt(target, x, y, 32, 32, SurfaceRow(play_rows::kMarkSheet), (tile / 15) * 32, (tile % 15) * 32, kColourKey);
  }
}

void DrawMiniIcon(DDSURFACEDATA* target, int x, int y, int kind, int picture, int pose) {
  constexpr int kMiniItemRow = 42;
  constexpr int kTwin = 18;
  if (kind == 2) {
    // Kind 2 draws from the mini item sheet: 16-pixel cells in columns of 15, the columns 32
    // pixels apart.
    DDBlt(target, x, y, 16, 16, SurfaceRow(kMiniItemRow), (picture / 15) * 32, (picture % 15) * 16, kColourKey);
    return;
  }
  GraphicRef ref;
  ref.Set(0, kind, picture, pose, 0, 0);
  DDSURFACEDATA* sheet = kind == 1 && UsesFirstPair() ? SurfaceRow(ref.nRow + kTwin) : ref.Surface();
  DDBltStretch(target, x, y, 16, 16, sheet, ref.nSrcX, ref.nSrcY, 32, 32, kColourKey);
}

bool DrawHeldItemIcon(cChara& c, DDSURFACEDATA* target) {
  const cItemObj* item = c.GetHeldItem();
  if (item == nullptr || c.bOnScreen == 0 || item->Def.bInvisible != 0) return false;
  // The counter cycles through 0 to 95, so the icon blinks on for the last 32 counts of each
  // cycle.
  if (++c.nIconCounter >= 96) c.nIconCounter = 0;
  if (c.nIconCounter < 64) return false;
  // The icon is drawn at half size, so a quarter of the item's width centres it and half its
  // height raises it above the picture.
  const int x = c.Rect.CentreX() - (item->Rect.width >> 2);
  const int y = c.Rect.top - (item->Rect.height >> 1);
  DrawMiniIcon(target, x, y, item->Def.nGraphicKind, item->Def.nPicture, 0);
  return true;
}
