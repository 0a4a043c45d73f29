/*
 * Paints the full-screen scenery bitmaps: the title screen, the sky, hills, dusk and night
 * backdrops, and the world map's sea. Each public painter builds one screen-sized Canvas and lays
 * layers back to front, so later calls overwrite earlier pixels. The range and hill helpers fill
 * every column from a ridge line down to the bottom of the canvas, so the order of calls decides
 * which layer shows in front. Placement comes from Noise with fixed seeds, so every run paints the
 * same pixels.
 */
#include <cmath>
#include <numbers>

#include "make_sample_game/art_helpers.h"
#include "make_sample_game/art_sheets.h"
#include "make_sample_game/chara_pictures.h"
#include "make_sample_game/hero_art.h"
#include "make_sample_game/pixel_font.h"
#include "make_sample_game/sheet_layouts.h"
#include "make_sample_game/sprite_stamp.h"

namespace sample {

namespace {

// Every column loop and random x position here is reduced modulo W.
constexpr int W = layout::kScreenWidth;
constexpr int H = layout::kScreenHeight;

// A height profile that repeats every 640 dots, so the layers tile side by side.
double Ridge(int x, double base, std::initializer_list<std::pair<int, double>> waves, double phase) {
  double h = base;
  for (const auto& [cycles, amplitude] : waves) {
    // With whole cycle counts each term returns to its value after W columns. Multiplying phase by
    // cycles shifts every wave by the same phase·W/(2π) columns, so phase slides the profile
    // sideways without changing its shape. The result stays within base ± the sum of the
    // amplitudes.
    h += amplitude * std::sin(2.0 * std::numbers::pi * cycles * x / W + phase * cycles);
  }
  return h;
}

void Clouds(Canvas& c, int seed, int count, int top, int bottom) {
  for (int i = 0; i < count; ++i) {
    // One hash feeds three choices from separate bits: low bits give x, bits from 10 give y in
    // [top, bottom), bits from 20 give a size of 10 to 23. bottom must exceed top, as their
    // difference is a modulus.
    const std::uint32_t n = Noise(i, seed, 31);
    const int cx = static_cast<int>(n % W);
    const int cy = top + static_cast<int>((n >> 10) % static_cast<unsigned>(bottom - top));
    const int size = 10 + static_cast<int>((n >> 20) % 14);
    for (const int dx : {-W, 0, W}) {  // wrap round the edge
      // The flat sky-toned base goes down first, the grey puffs over it, and the last strip shades
      // the underside.
      c.FillEllipse(cx + dx, cy + 4, size * 2, size / 2 + 2, Shade(kSky, 12));
      c.FillEllipse(cx + dx - size, cy, size, size * 2 / 3, Shade(kGrey, 15));
      c.FillEllipse(cx + dx + size / 2, cy - size / 3, size + 2, size * 3 / 4, Shade(kGrey, 15));
      c.FillEllipse(cx + dx + size * 3 / 2, cy + 1, size * 2 / 3, size / 2, Shade(kGrey, 15));
      c.FillRect(cx + dx - size * 2 + 2, cy + size / 2 + 2, size * 4 - 4, 2, Shade(kSky, 13));
    }
  }
}

void Mountains(Canvas& c, int horizon, Ramp ramp, int level, double phase, bool snow) {
  for (int x = 0; x < W; ++x) {
    // The ridge top of this column, within 60 rows of horizon (38 + 16 + 6).
    const int top = static_cast<int>(Ridge(x, horizon, {{3, 38.0}, {7, 16.0}, {13, 6.0}}, phase));
    for (int y = top; y < H; ++y) {
      // In the first 30 rows below the ridge, three of every nine diagonals (x + depth) are one
      // shade lighter, giving slanted strata.
      int shade = level + ((x + (y - top)) % 9 < 3 && (y - top) < 30 ? 1 : 0);
      // Snow covers only the six top rows where the ridge rises more than 30 of its possible 60
      // rows above horizon, and it overrides the strata.
      if (snow && y - top < 6 && top < horizon - 30) shade = 14;
      c.Set(x, y, Shade(ramp, shade));
    }
  }
}

void Hills(Canvas& c, int horizon, double phase, int seed, bool trees) {
  for (int x = 0; x < W; ++x) {
    const int top = static_cast<int>(Ridge(x, horizon, {{2, 22.0}, {5, 10.0}}, phase));
    for (int y = top; y < H; ++y) {
      const int depth = y - top;
      // Grass darkens one step per 24 rows below the ridge: 50 rows down gives 9 - 2 = 7. The
      // three top rows form a bright rim at 12.
      int level = 9 - depth / 24;
      if (depth < 3) level = 12;
      // A sparse lattice of darker specks, kept off the rim.
      if (((x * 3 + y * 5) % 23 == 0) && depth > 6) level -= 2;
      c.Set(x, y, Shade(kGreen, level));
    }
  }
  if (!trees) return;
  for (int i = 0; i < 9; ++i) {
    const int x = static_cast<int>(Noise(i, seed, 3) % W);
    // Same waves and phase as the fill loop above, so each tree stands on the painted ridge, 4
    // rows into the grass; the two lists must change together.
    const int base = static_cast<int>(Ridge(x, horizon, {{2, 22.0}, {5, 10.0}}, phase)) + 4;
    for (const int dx : {-W, 0, W}) {
      c.FillRect(x + dx - 2, base - 14, 5, 16, Shade(kBrown, 5));
      c.FillEllipse(x + dx, base - 22, 12, 13, Shade(kForest, 6));
      c.FillEllipse(x + dx - 3, base - 26, 7, 7, Shade(kForest, 9));
      c.FillEllipse(x + dx - 5, base - 28, 3, 3, Shade(kForest, 12));
    }
  }
}

void Stars(Canvas& c, int seed, int count, int bottom) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t n = Noise(i, seed, 5);
    const int x = static_cast<int>(n % W);
    // Low bits pick x, bits from 12 pick y above bottom, which must be positive; bits from 28 make
    // about a third of the stars white.
    const int y = static_cast<int>((n >> 12) % static_cast<unsigned>(bottom));
    c.Set(x, y, (n >> 28) % 3 == 0 ? ink::kWhite : Shade(kSky, 12));
    // About one star in nine gets a four-pixel cross.
    if ((n >> 24) % 9 == 0) {
      c.Set(x - 1, y, Shade(kSky, 9));
      c.Set(x + 1, y, Shade(kSky, 9));
      c.Set(x, y - 1, Shade(kSky, 9));
      c.Set(x, y + 1, Shade(kSky, 9));
    }
  }
}

// Rows [y, y + h) pass from one colour to the other through the ordered dither: the join of two
// bands of a sky painted from different ramps.
void DitherSeam(Canvas& c, int y, int h, std::uint8_t upper, std::uint8_t lower) {
  for (int row = 0; row < h; ++row) {
    // frac climbs from 0 towards 16 down the seam; with h = 16 it equals the row. A pixel turns to
    // lower where frac beats its threshold, so lower takes more of each row further down.
    const int frac = 16 * row / h;
    for (int x = 0; x < W; ++x) c.Set(x, y + row, frac > DitherThreshold(x, y + row) ? lower : upper);
  }
}

// Sprite rows for the title bird, one character per pixel, keyed through the legend built in
// PaintTitle.
constexpr const char* kKestrel[] = {
    "..........................", "oo......................oo", ".oWWo................oWWo.",
    "..oWWWo............oWWWo..", "...oWWWWoo..ooo..ooWWWWo...", "....oWwWWWooBBBooWWWwWo....",
    ".....oWwwWWBBeBBWWwwWo.....", "......ooWwwBBBBBBwwoo......", "........oowBBBBBBoo.......",
    "..........oBBBBBBo.......", "...........oBttBo.........", "............oooo..........",
};

}  // namespace

Canvas PaintTitle() {
  Canvas c(W, H);
  Gradient(c, 0, 0, W, H, kSky, 5, 15);
  // Sun: an outer disc, a brighter inner disc, and a highlight up and left of centre.
  c.FillEllipse(500, 150, 36, 36, Shade(kGold, 12));
  c.FillEllipse(500, 150, 30, 30, Shade(kGold, 14));
  c.FillEllipse(492, 142, 12, 12, Shade(kGold, 15));
  Clouds(c, 7, 7, 30, 220);
  Mountains(c, 300, kBlue, 8, 0.7, true);
  Hills(c, 350, 1.9, 11, true);
  // A grassy cliff on the left where the hero stands looking out.
  for (int x = 0; x < 150; ++x) {
    // The cliff top is flat to x = 110, then drops with the square of the distance: at x = 149 it
    // lies 39 * 39 / 12 = 126 rows lower, at 518, so the edge rounds away.
    const int top = 392 + (x > 110 ? (x - 110) * (x - 110) / 12 : 0);
    // Earth darkens one step per 20 rows, with a darker speck on one diagonal in eleven.
    for (int y = top; y < H; ++y) c.Set(x, y, Shade(kBrown, 7 - (y - top) / 20 + ((x + y) % 11 == 0 ? -2 : 0)));
    // Eight grass rows fade from 10 to 7, one step every two rows.
    for (int y = top; y < top + 8 && y < H; ++y) c.Set(x, y, Shade(kGreen, 10 - (y - top) / 2));
  }
  Stamp(c, HeroPoseRows(charapic::kPoseCheer), HeroLegend(), 44, 328, 4, true);
  // The kestrel over the hills, wings spread.
  const Legend bird{{'o', ink::kOutline}, {'W', Shade(kBrown, 8)}, {'w', Shade(kOrange, 10)},
                    {'B', Shade(kOrange, 9)}, {'e', ink::kOutline}, {'t', Shade(kGold, 12)}};
  Stamp(c, kKestrel, bird, 420, 200, 3);
  // The name, in two lines of gold letters with a deep shadow.
  TextStyle shadow;
  shadow.scale = 9;
  shadow.face = ink::kShadow;
  TextStyle name;
  name.scale = 9;
  name.face = Shade(kGold, 14);
  name.faceLow = Shade(kOrange, 9);
  name.outline = ink::kOutline;
  name.outlineWidth = 3;
  // Each line is drawn twice: the shadow offset down and right (6 dots here, 4 for the second
  // line), then the face over it.
  DrawTextCentred(c, 326, 46, "KESTREL", shadow);
  DrawTextCentred(c, 320, 40, "KESTREL", name);
  shadow.scale = name.scale = 6;
  name.outlineWidth = 2;
  name.face = ink::kWhite;
  name.faceLow = Shade(kSky, 11);
  DrawTextCentred(c, 324, 126, "QUEST", shadow);
  DrawTextCentred(c, 320, 122, "QUEST", name);
  // A dark bar with a one-dot gold line inside it, inset two dots at each end.
  c.FillRect(150, 178, 340, 3, ink::kOutline);
  c.FillRect(152, 179, 336, 1, Shade(kGold, 13));
  return c;
}

Canvas PaintBackSky() {
  Canvas c(W, H);
  Gradient(c, 0, 0, W, H, kSky, 6, 14);
  Clouds(c, 3, 8, 30, 240);
  Mountains(c, 330, kSky, 5, 0.3, true);
  return c;
}

Canvas PaintBackHills() {
  Canvas c(W, H);  // transparent above the hills
  Hills(c, 360, 0.5, 21, true);
  return c;
}

Canvas PaintBackDusk() {
  Canvas c(W, H);
  // The evening sky: purple above, through pink, into the orange of the sunset, each change of
  // ramp dithered so that the sky shows no hard line.
  Gradient(c, 0, 0, W, 184, kPurple, 5, 10);
  // Seam colours match their neighbours: purple 10 ends the top gradient, pink 9 joins the two
  // seams, orange 8 starts the next gradient. Changing one end means changing the other.
  DitherSeam(c, 184, 16, Shade(kPurple, 10), Shade(kPink, 9));
  DitherSeam(c, 200, 16, Shade(kPink, 9), Shade(kOrange, 8));
  Gradient(c, 0, 216, W, 144, kOrange, 8, 13);
  // Below 360 the orange runs back from 13 to 10, so the brightest rows lie just below the sun's
  // centre.
  Gradient(c, 0, 360, W, 120, kOrange, 13, 10);
  c.FillEllipse(320, 330, 60, 60, Shade(kGold, 14));
  c.FillEllipse(320, 330, 50, 50, Shade(kGold, 15));
  // Four bars 14 rows apart, each one row thicker than the last (3 to 6), cross the lower sun.
  for (int band = 0; band < 4; ++band) c.FillRect(0, 300 + band * 14, W, 3 + band, Shade(kOrange, 11));
  // The far range comes first at the lighter level; the nearer one sits lower and darker. Neither
  // has snow.
  Mountains(c, 340, kPurple, 4, 2.1, false);
  Mountains(c, 400, kPurple, 2, 0.9, false);
  return c;
}

Canvas PaintBackNight() {
  Canvas c(W, H);
  Gradient(c, 0, 0, W, H, kBlue, 1, 5);
  Stars(c, 9, 160, 330);
  c.FillEllipse(140, 90, 30, 30, Shade(kGold, 15));
  // A disc in the sky's top shade, offset up and right, bites into the gold one to leave a
  // crescent.
  c.FillEllipse(152, 82, 26, 26, Shade(kBlue, 1));
  Mountains(c, 350, kPurple, 2, 1.3, false);
  // A castle on the ridge, lit windows.
  c.FillRect(380, 210, 160, 150, Shade(kPurple, 1));
  for (int k = 0; k < 9; ++k) c.FillRect(380 + k * 18, 198, 10, 12, Shade(kPurple, 1));
  c.FillRect(420, 150, 36, 70, Shade(kPurple, 1));
  c.FillRect(480, 130, 30, 90, Shade(kPurple, 1));
  c.Line(495, 100, 495, 130, Shade(kPurple, 1));
  c.FillRect(496, 100, 14, 8, Shade(kRed, 6));
  // Six windows 24 apart, every other one 30 rows lower.
  for (int k = 0; k < 6; ++k) c.FillRect(392 + k * 24, 250 + (k % 2) * 30, 6, 10, Shade(kGold, 12));
  c.FillRect(434, 170, 6, 10, Shade(kGold, 12));
  return c;
}

Canvas PaintWorldBack() {
  // The sea round the islands of the world map.
  Canvas c(W, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      int level = 6;
      // Each 8-row band shifts the pattern 13 columns so the crests stagger; it repeats every 32
      // columns.
      const int wave = (x + (y / 8) * 13) % 32;
      // Only a band's first two rows carry a crest: 6 columns at level 9, then 4 at level 8 below
      // them.
      if (y % 8 == 0 && wave < 6) level = 9;
      else if (y % 8 == 1 && wave < 4) level = 8;
      c.Set(x, y, Shade(kSky, level));
    }
  }
  return c;
}

}  // namespace sample
