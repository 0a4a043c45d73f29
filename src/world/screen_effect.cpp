// The running screen effect over the finished field: slides, shakes, interlaces, waves, blinks,
// rotation, spotlight, zoom, iris and mosaic.
#include <algorithm>
#include <cmath>

#include "core/trunc_to_int.h"
#include "data/database.h"
#include "data/surface_defs.h"
#include "gfx/blur_mosaic.h"
#include "gfx/circle_lens.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/render_target.h"
#include "gfx/rotate_blit.h"
#include "gfx/screen_effects.h"
#include "gfx/surface_records.h"
#include "world/scene_play.h"

namespace {

constexpr int kWorkRow = play_rows::kWork;
constexpr int kSecondWorkRow = play_rows::kSecondWork;

enum ScrEffectKind : int {
  kNone = 0,
  kSlide = 1,
  kShakeX = 2,
  kShakeY = 3,
  kInterlaceX = 4,
  kInterlaceY = 5,
  kWaveX = 6,
  kWaveY = 7,
  kBlink = 8,
  kRotate = 9,
  kSpotlight = 10,
  kZoom = 11,
  kIris = 12,
  kMosaic = 13,
};

DDSURFACEDATA* Back() { return &SDBackBuffer; }

// The record's five parameters as the running direction reads them: the backwards run swaps
// its start and end. The record is read through the checked list: an effect number past it is
// reported and the game ends in order.
struct Params {
  int n = 0, a = 0, b = 0, c = 0, d = 0;
};

Params ParamsOf(const cScrEffectRun& run) {
  const cEdScrEffect& r = Database.ScrEffects[run.entry.nIndex];
  Params p{r.nParam[0], r.nParam[1], r.nParam[2], r.nParam[3], r.nParam[4]};
  if (run.nDirection == 1) {
    if (r.nKind == kSlide) {
      std::swap(p.a, p.c);
      std::swap(p.b, p.d);
    } else if (r.nKind != kShakeX && r.nKind != kShakeY && r.nKind != kBlink) {
      std::swap(p.a, p.b);
    }
  }
  return p;
}

// The finished frame into the work surface and the back buffer cleared, for a handler to
// draw the copy back transformed.
DDSURFACEDATA* TakeFrame(int row, bool clear = true) {
  DDSURFACEDATA* work = &SurfaceRecords[row];
  DDBlt(work, 0, 0, 640, 480, Back(), 0, 0, DDBLT_OPAQUE);
  if (clear) DDFillRect(Back(), 0, 0, 640, 480, kFieldColour);
  return work;
}

// What the handlers keep, as a run of the effect begins it: a slide at the first point of its
// direction, everything else at rest. A run that starts again (repeated, or turned back) begins
// it afresh too, so a slide never shows a frame at the place the last run left it.
cScenePlay::ScrEffectWork FirstWork(const cScrEffectRun& run) {
  cScenePlay::ScrEffectWork w;
  w.dx = run.entry.nPointX;
  w.dy = run.entry.nPointY;
  return w;
}

}  // namespace

void cScenePlay::StartScreenEffect(int index, int mode, int repeat) {
  ScreenEffect.Start(index, mode, repeat);
  EffectWork = FirstWork(ScreenEffect);
  if (ScreenEffect.entry.nIndex == 0 && lpDTCon != nullptr && lpDTCon->bVirtualBackBuffer) DDSetVirtualBackBuffer(0);
}

void cScenePlay::RunScreenEffect(bool freeze) {
  if (ScreenEffect.entry.nIndex == 0) return;
  if (RunScreenEffectKind(freeze)) {
    ScreenEffect.entry.nIndex = 0;
    DDSetVirtualBackBuffer(0);
  }
}

bool cScenePlay::RunScreenEffectKind(bool freeze) {
  cScrEffectRun& run = ScreenEffect;
  ScrEffectWork& w = EffectWork;
  const Params p = ParamsOf(run);
  const double progress = run.entry.dValue;
  const int kind = run.entry.nKind;
  const auto advance = [&] {
    if (freeze) return false;
    const bool ended = run.Step();
    if (!ended && run.nFrame == 0) w = FirstWork(run);  // the step began the run again
    return ended;
  };
  // A kind the list does not know is no effect.
  if (kind <= kNone || kind > kMosaic) {
    if (lpDTCon != nullptr && lpDTCon->bVirtualBackBuffer) DDSetVirtualBackBuffer(0);
    return false;
  }
  // Without steps the effect has nothing to run (a repeat would restart it every frame).
  if (p.n <= 0) return true;
  if (kind == kBlink) {
    if (w.blinkOff == 0) {
      DrawBackgrounds(Back(), 0);
      DrawBackgrounds(Back(), 1);
    }
    if (freeze) return false;
    if (p.a > 0 && ++w.counter >= p.a) {
      w.counter = 0;
      w.blinkOff ^= 1;
    }
    // A period of 0 would never flip: the effect ends rather than blink forever.
    return p.a <= 0 || advance();
  }
  if (kind == kShakeX || kind == kShakeY) {
    DDSURFACEDATA* work = TakeFrame(kWorkRow, false);
    const int offset = TruncToInt(w.offset);
    if (kind == kShakeX) {
      if (offset > 0) DDFillRect(Back(), 0, 0, TruncToInt(w.offset + 1), 480, kFieldColour);
      if (offset < 0) DDFillRect(Back(), TruncToInt(640 + w.offset), 0, TruncToInt(1 - w.offset), 480, kFieldColour);
    } else {
      if (offset > 0) DDFillRect(Back(), 0, 0, 640, TruncToInt(w.offset + 1), kFieldColour);
      if (offset < 0) DDFillRect(Back(), 0, TruncToInt(480 + w.offset), 640, TruncToInt(1 - w.offset), kFieldColour);
    }
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBlt(Back(), kind == kShakeX ? offset : 0, kind == kShakeY ? offset : 0, 640, 480, work, 0, 0, DDBLT_OPAQUE);
    DDResetAlphaOp();
    if (freeze) return false;
    // An amplitude of 0 has no swing to make.
    if (p.a <= 0) return true;
    const double v = static_cast<double>(p.b) * p.a * 4 / (static_cast<double>(p.n) * 6);
    if (w.direction == 0) {
      w.offset += v;
      if (w.offset >= p.a) {
        w.offset = p.a;
        w.direction = 1;
      }
    } else {
      w.offset -= v;
      if (w.offset <= -p.a) {
        w.offset = -p.a;
        w.direction = 0;
      }
    }
    return advance();
  }
  if (kind == kZoom) {
    DDSURFACEDATA* work = TakeFrame(kWorkRow);
    const double z = progress * 0.0015625;
    if (z >= 1.0) {
      const int ww = TruncToInt(640 / z);
      const int wh = TruncToInt(480 / z);
      const cPlayer& hero = Hero();
      const int cx = hero.Rect.CentreX();
      const int cy = hero.Rect.CentreY();
      const int sx = std::clamp(cx - ww / 2, 0, std::max(0, 640 - ww));
      const int sy = std::clamp(cy - wh / 2, 0, std::max(0, 480 - wh));
      DDBltStretch(Back(), 0, 0, 640, 480, work, sx, sy, ww, wh, DDBLT_OPAQUE);
    } else if (z > 0.0) {
      const int ww = TruncToInt(640 * z);
      const int wh = TruncToInt(480 * z);
      DDBltStretch(Back(), (640 - ww) / 2, (480 - wh) / 2, ww, wh, work, 0, 0, 640, 480, DDBLT_OPAQUE);
    }
    return advance();
  }
  const bool second = kind == kRotate || kind == kIris || kind == kMosaic;
  DDSURFACEDATA* work = TakeFrame(second ? kSecondWorkRow : kWorkRow);
  DDSetAlphaOp(D3DTOP_DISABLE);
  switch (kind) {
    case kSlide: {
      DDBlt(Back(), w.dx, w.dy, 640, 480, work, 0, 0, DDBLT_OPAQUE);
      if (p.n > 0) {
        // The distances in doubles: the database's points may lie at opposite ends of the range.
        w.dx = TruncToInt((static_cast<double>(p.c) - p.a) / p.n * progress + p.a);
        w.dy = TruncToInt((static_cast<double>(p.d) - p.b) / p.n * progress + p.b);
      }
      break;
    }
    // Divisions below 1 are taken as 1: unchecked, 0 would divide the screen by 0 and end the
    // program. A wave band or spotlight coarseness below 1 goes on to blits that draw nothing
    // for it, leaving the field blank for the whole effect, as a file that keeps 0 there asks.
    case kInterlaceX:
    case kInterlaceY: {
      const bool vertical = kind == kInterlaceY;
      const int divisions = std::max(p.c, 1);
      const int band = static_cast<int>(((vertical ? 640 : 480) + std::int64_t{divisions} - 1) / divisions);
      DDInterlaceBlt(Back(), 0, 0, 640, 480, band, TruncToInt(progress), work, 0, 0, DDBLT_OPAQUE, vertical ? 1 : 0);
      break;
    }
    case kWaveX:
    case kWaveY:
      DDWaveBlt(Back(), 0, 0, 640, 480, p.c, progress, w.phase, p.d, work, 0, 0, DDBLT_OPAQUE,
                kind == kWaveY ? 1 : 0);
      if (!freeze && ++w.phase >= 360) w.phase = 0;
      break;
    case kRotate:
      DDBltRotate(Back(), 320, 240, 640, 480, 320, 240, TruncToInt(progress), work, 0, 0, DDBLT_OPAQUE);
      break;
    case kSpotlight: {
      const cPlayer& hero = Hero();
      const int cx = hero.Rect.CentreX();
      const int cy = hero.Rect.CentreY();
      DDBltCircle(Back(), cx, cy, std::max(cx, 640 - cx), std::max(cy, 480 - cy), TruncToInt(progress), p.c,
                  work, cx, cy, DDBLT_OPAQUE);
      break;
    }
    case kIris: {
      // A lens about a point near the hero, wide enough to reach every corner of the screen,
      // its depth the progress.
      const cPlayer& hero = Hero();
      // The database's offsets may be any number: the centre is reckoned in 64 bits, where a
      // wrapped one would lie on the other side of the screen, and one further off than the
      // bound below shows as one at the bound, so that the lens's squared distances stay
      // within their 64 bits.
      constexpr std::int64_t kFar = std::int64_t{1} << 24;
      const auto centre = [](std::int64_t place, int screen) {
        return static_cast<int>(std::clamp<std::int64_t>(place, -kFar, screen + kFar));
      };
      const int cx = centre(std::int64_t{hero.Rect.CentreX()} + p.c, 640);
      const int cy = centre(std::int64_t{hero.Rect.CentreY()} + p.d, 480);
      const int farthest = std::max(std::max(cx, 640 - cx), std::max(cy, 480 - cy));
      const int radius = TruncToInt(1.4142135623730951 * farthest);
      // A depth at which the lens cannot be drawn (its sphere no wider than its depth: from
      // about 102,000 on for an iris at the screen's middle, later the farther the centre lies
      // from it) leaves the field blank, as every kind leaves what it does not draw;
      // the lens just short of it shows the picture nearly unbent, so the frame jumps to blank.
      DDBltLens(Back(), cx, cy, radius, TruncToInt(progress), work, cx, cy, DDBLT_OPAQUE, 0);
      break;
    }
    case kMosaic:
      // Blocks of no size end the effect.
      if (TruncToInt(progress) <= 0) {
        DDBlt(Back(), 0, 0, 640, 480, work, 0, 0, DDBLT_OPAQUE);
        DDResetAlphaOp();
        return true;
      }
      DDMosaicBlt(Back(), 0, 0, 640, 480, TruncToInt(progress), work, 0, 0, DDBLT_OPAQUE);
      break;
    default:
      break;
  }
  DDResetAlphaOp();
  return advance();
}
