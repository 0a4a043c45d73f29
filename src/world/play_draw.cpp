// One frame of the play field: backgrounds, pictures, blocks, the objects in their layers, the
// range display, effects and messages, then the status bar and the time.
#include <cstdint>

#include "core/program_state.h"
#include "core/strings.h"
#include "core/trunc_to_int.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/game_fonts.h"
#include "gfx/palette_animation.h"
#include "gfx/render_target.h"
#include "gfx/sprite_batch.h"
#include "gfx/surface_records.h"
#include "gfx/text_box.h"
#include "world/chara_draw.h"
#include "world/scene_play.h"

namespace {

constexpr int kMarkSheetRow = play_rows::kMarkSheet;
constexpr int kTextDirectPlayCaption = 26;
constexpr int kTextEditorCaption = 25;
// At most this many rows and columns of one background are tiled.
constexpr int kMaxTiles = 1000;

DDSURFACEDATA* BackBuffer() { return &SDBackBuffer; }

// a mod m in [0, m), in 64 bits: a background's place, taken from a view far below zero, may
// pass 32 bits.
int Wrap(std::int64_t a, int m) {
  const auto r = static_cast<int>(a % m);
  return r < 0 ? r + m : r;
}

double WrapDouble(double a, double m) {
  if (a < 0.0) a += m;
  if (a >= m) a -= m;
  return a;
}

}  // namespace

void cScenePlay::Draw(int playFrame, int freeze, int showStatus, int showCaption) {
  if (DDInitialised == 0) return;
  const bool frozen = freeze != 0;
  RedrawLostSurfaces();
  if (ScreenEffect.entry.nIndex != 0) DDSetVirtualBackBuffer(1);
  StepBackgrounds();
  DrawBackgrounds(BackBuffer(), 0);
  if (playFrame == 0 && m_nState == kPlayPause && SystemData.bPauseHidesField != 0) {
    DrawBackgrounds(BackBuffer(), 1);
    Tint.Apply(frozen);
    return;
  }
  DrawPictures(BackBuffer(), 0, frozen);
  DrawBlockMap(BackBuffer(), 0);
  const bool layered = Stage.bLayered != 0;
  const int layers = layered ? 8 : 1;
  for (int layer = 0; layer < layers; ++layer) {
    if (!Player.empty() && (!layered || Hero().Def.nZ == layer)) DrawHero(frozen);
    DDBeginBatch(1);
    DDBatchAddLayer(&SurfaceRecords[kMarkSheetRow]);
    for (cItemObj& item : ItemList) {
      if ((layered && item.Def.nLayer != layer) || item.bPresent == 0) continue;
      item.UpdateScreenRect();
      item.Draw(BackBuffer(), !frozen);
    }
    DDFlushBatch();
    for (auto it = CharaList.begin(); it != CharaList.end();) {
      if (layered && it->Def.nZ != layer) {
        ++it;
        continue;
      }
      it = DrawChara(*it, frozen) == 1 ? RemoveChara(it) : std::next(it);
    }
    DDBeginBatch(0);
    for (cShotObj& shot : ShotList) {
      if ((layered && shot.Rec->nLayer != layer) || !shot.IsOnScreen()) continue;
      shot.UpdateScreenRect();
      shot.Draw(BackBuffer(), !frozen);
    }
    DDFlushBatch();
  }
  DrawBlockMap(BackBuffer(), 1);
  DrawBackgrounds(BackBuffer(), 1);
  DrawRangeOverlay(BackBuffer());
  if (!Player.empty()) Hero().DrawDarkness(BackBuffer(), Darkness);
  DrawPictures(BackBuffer(), 1, frozen);
  DDBeginBatch(0);
  for (auto it = EffectList.begin(); it != EffectList.end();) {
    it = it->Draw(BackBuffer(), !frozen) == 1 ? EffectList.erase(it) : std::next(it);
  }
  DDFlushBatch();
  for (auto it = MessageList.begin(); it != MessageList.end();) {
    it = it->Update(BackBuffer(), frozen) == 1 ? MessageList.erase(it) : std::next(it);
  }
  RunScreenEffect(frozen);
  DrawStatus(BackBuffer());
  DrawTime(BackBuffer(), showStatus);
  if (showCaption != 0) {
    int text = -1;
    if (DirectPlayFlag.load() != 0) {
      text = kTextDirectPlayCaption;
    } else if (FromEditor.load() != 0) {
      text = kTextEditorCaption;
    }
    if (text >= 0) DrawCaption(SystemData.Texts[text]);
  }
  AnimatePalette();
  Tint.Apply(frozen);
}

void cScenePlay::DrawHero(bool freeze) {
  cPlayer& hero = Hero();
  hero.UpdateScreenRect();
  if (hero.bDead != 0) {
    // Only the play frame's drawing resolves the death: the menus and displays that follow it
    // draw the dead hero frozen and must not take a life every frame.
    if (DeathDisplayStep(hero, BackBuffer(), freeze, SceneMgr.FrameRate) == 1 && !freeze) ResolveHeroDeath();
    return;
  }
  DrawCharaPicture(hero, BackBuffer(), freeze);
  hero.DrawHitBoxes(BackBuffer());
  DrawHpGauge(hero, BackBuffer());
  DrawSpGauge(hero, BackBuffer());
}

int cScenePlay::DrawChara(cChara& c, bool freeze) {
  if (c.bDead != 0) {
    c.UpdateScreenRect();
    return DeathDisplayStep(c, BackBuffer(), freeze, SceneMgr.FrameRate) == 1 ? 1 : 0;
  }
  if (c.bOnScreen == 0) {
    if (c.bTakesPart != 0) {
      c.UpdateScreenRect();
      c.CurrentAnimeValue(false);
      StepCharaEffect(c, false);
    }
    return 0;
  }
  c.UpdateScreenRect();
  if (c.nHide != 0) {
    c.CurrentAnimeValue(false);
    StepCharaEffect(c, false);
  } else {
    DrawCharaPicture(c, BackBuffer(), freeze);
  }
  DrawHpGauge(c, BackBuffer());
  DrawSpGauge(c, BackBuffer());
  if (c.nHide == 0) DrawHeldItemIcon(c, BackBuffer());
  return 0;
}

// How many of the stage's background records are stepped and drawn: those with a slot. Walking
// every record and taking surface row 55 + i for record i would let a ninth record
// scroll and tile the shot cells, the darkness or the work surfaces, and one past the
// sixteenth a row beyond the table. The authoring tool keeps eight slots, so more records come
// only from a hand-made or damaged file; those past the eighth are passed over, a plain fill
// among them too, so that a record's place means one slot wherever it is read.
int cScenePlay::BackgroundSlotsInUse() const {
  return std::min(static_cast<int>(Stage.Backgrounds.size()), kBackgroundRowCount);
}

void cScenePlay::DrawCaption(const std::string& text) {
  GameFonts[1].Draw(BackBuffer(), CentredLabel(text, 320).left, 456, text.c_str(), 1);
}

void cScenePlay::StepBackgrounds() {
  const int count = BackgroundSlotsInUse();
  for (int i = 0; i < count; ++i) {
    cEdBackground& b = Stage.Backgrounds[i];
    const DDSURFACEDATA& surface = SurfaceRecords[kBackgroundFirstRow + i];
    if (b.bSelfScrollX != 0 && surface.nWidth > 0) {
      b.dSelfScrollPosX = WrapDouble(b.dSelfScrollPosX - b.dScrollX, surface.nWidth);
    }
    if (b.bSelfScrollY != 0 && surface.nHeight > 0) {
      b.dSelfScrollPosY = WrapDouble(b.dSelfScrollPosY - b.dScrollY, surface.nHeight);
    }
  }
}

void cScenePlay::DrawBackgrounds(DDSURFACEDATA* target, int layer) {
  bool anyVisible = false;
  for (const cEdBackground& b : Stage.Backgrounds) anyVisible = anyVisible || b.bVisible != 0;
  if (layer == 0 && !anyVisible) {
    DDFillRect(target, 0, 0, 640, 480, kFieldColour);
    return;
  }
  int drawn = 0;
  // The backgrounds are placed from the map's first cell, inside the margin.
  const std::int64_t marginX = ScrollX.CellDots(0);
  const std::int64_t marginY = ScrollY.CellDots(0);
  const int count = BackgroundSlotsInUse();
  for (int i = 0; i < count; ++i) {
    const cEdBackground& b = Stage.Backgrounds[i];
    if (b.bVisible == 0 || b.nDrawKey != layer) continue;
    if (b.bFill != 0) {
      DDFillRect(target, 0, 0, 640, 480, static_cast<DWORD>(b.nFillColor));
      ++drawn;
      continue;
    }
    DDSURFACEDATA* picture = &SurfaceRecords[kBackgroundFirstRow + i];
    const int w = picture->nWidth;
    const int h = picture->nHeight;
    if (w <= 0 || h <= 0) continue;
    // The picture's place is kept whole until the wrap brings it onto the picture: a view far
    // below zero less the margin, or times the picture's rate, passes 32 bits, and a wrapped or
    // clamped place would start the picture at another column.
    const std::int64_t ox = b.bSelfScrollX != 0
                                ? TruncToInt64(ScrollX.dPos + b.dSelfScrollPosX - marginX)
                                : TruncToInt64((std::int64_t{TruncToInt(ScrollX.dPos + 0.5)} - marginX) * b.dScrollX);
    const std::int64_t oy = b.bSelfScrollY != 0
                                ? TruncToInt64(ScrollY.dPos + b.dSelfScrollPosY - marginY)
                                : TruncToInt64((std::int64_t{View().top} - marginY) * b.dScrollY);
    const int flags = drawn == 0 && layer == 0 ? DDBLT_OPAQUE : DDBLT_KEYED;
    DDBeginBatch(0);
    const int sy0 = Wrap(oy, h);
    const int sx0 = Wrap(ox, w);
    int rows = 0;
    for (int y = 0, sy = sy0; y < 480 && rows < kMaxTiles; ++rows) {
      const int rowHeight = h - sy;
      int columns = 0;
      for (int x = 0, sx = sx0; x < 640 && columns < kMaxTiles; ++columns) {
        const int columnWidth = w - sx;
        DDBlt(target, x, y, columnWidth, rowHeight, picture, sx, sy, flags);
        x += columnWidth;
        sx = 0;
      }
      y += rowHeight;
      sy = 0;
    }
    DDFlushBatch();
    ++drawn;
  }
  if (layer == 0 && drawn == 0) DDFillRect(target, 0, 0, 640, 480, kFieldColour);
}

void cScenePlay::DrawBlockMap(DDSURFACEDATA* target, int layer) {
  const int x = View().left;
  const int y = View().top;
  DDBeginBatch(1);
  DDBatchAddLayer(&SurfaceRecords[kMarkSheetRow]);
  const int firstRow = y >> 5;
  const int firstColumn = x >> 5;
  for (int r = 0; r < 16; ++r) {
    const int row = firstRow + r;
    if (row < 0 || row >= ScrollY.nStride) continue;
    for (int c = 0; c < 21; ++c) {
      const int column = firstColumn + c;
      if (column < 0 || column >= ScrollX.nStride) continue;
      const int index = CellIndex(column, row);
      const cEdBlock& cell = BlockMap.Block(index);
      if (cell.nPicture == 0 || cell.nLayer != layer || cell.bInvisible != 0) continue;
      if (!CheckCellConditions(index)) continue;
      DrawBlockIcon(cell, target, 32 * c - (x & 31), 32 * r - (y & 31));
    }
  }
  DDFlushBatch();
}

void cScenePlay::DrawPictures(DDSURFACEDATA* target, int layer, bool freeze) {
  int place = 0;
  for (auto it = PictureList.begin(); it != PictureList.end();) {
    if (it->nLayer != layer) {
      ++it;
      ++place;
      continue;
    }
    // The surface at the picture's place, through the checked list: the two lists are kept the
    // same length, so a picture without a surface is reported, drawn from the list's empty
    // default record.
    if (it->Draw(target, &PictureSurfaces[place], freeze) == 1) {
      ++it;
      RemovePicture(place);
      continue;
    }
    ++it;
    ++place;
  }
}
