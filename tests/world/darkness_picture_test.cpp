// The hero's darkness as the screen shows it, pixel for pixel against the picture it is the
// window of, worked out here from the picture's own terms: a darkness of 1280 + 2r by 960 + 2r
// dots with the light (a disc, or a square) at its centre, its 640 x 480 window taken over the
// hero and held inside it. Every kind, sights of no light, a small one, one that reaches past
// every corner and the largest there is, with the hero on the screen, above it, beside it and far off, in
// every screen mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/system_ini.h"
#include "data/system_data.h"
#include "flow/expression.h"
#include "flow/flow_actor_seam.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_present.h"
#include "gfx/dd_surface.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "platform/video/draw_device.h"
#include "support/world_fixture.h"
#include "world/scene_play.h"

namespace {

struct DarkMode {
  gfxtest::Mode mode;
  bool stretched;  // DirectDraw's video stretch, which moves pictures to other rows
  const char* name;
};
const DarkMode kDarkModes[] = {
    {gfxtest::kModes[0], false, "D3D32"}, {gfxtest::kModes[1], false, "D3D16"},
    {gfxtest::kModes[2], false, "DD8"},   {gfxtest::kModes[3], false, "DD16"},
    {gfxtest::kModes[4], false, "DD32"},  {gfxtest::kModes[3], true, "DD16Stretched"},
};
std::string DarkModeName(const testing::TestParamInfo<DarkMode>& info) { return info.param.name; }

constexpr DWORD kField = 200;  // the play field under the darkness, one colour
constexpr DWORD kDark = 16;

class DarknessPictureTest : public gfxtest::LibraryTest, public testing::WithParamInterface<DarkMode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    stretch_ = SystemIni.DD_VideoStretch;
    SystemIni.DD_VideoStretch = GetParam().stretched ? 1 : 0;
    ASSERT_TRUE(InitWithPalette(GetParam().mode));
  }
  void TearDown() override {
    DDReleaseSurface(&SurfaceRecords[65]);
    DDReleaseSurface(&SurfaceRecords[66]);
    SystemIni.DD_VideoStretch = stretch_;
    LibraryTest::TearDown();
  }

  // The field as the back buffer shows it.
  static DWORD Field() {
    DDFillRect(&SDBackBuffer, 0, 0, 8, 8, kField);
    return gfxtest::PixelOf(&SDBackBuffer, 4, 4);
  }
  // What the back buffer shows where a surface filled by `fill` is laid over the field with
  // the transparent colour.
  static DWORD Shown(void (*fill)(DDSURFACEDATA*)) {
    DDSURFACEDATA patch;
    EXPECT_TRUE(DDCreateSurface(&patch, 8, 8, 1, 0, 0, 0, 0));
    fill(&patch);
    DDFillRect(&SDBackBuffer, 0, 0, 8, 8, kField);
    DDBlt(&SDBackBuffer, 0, 0, 8, 8, &patch, 0, 0, DDBLT_KEYED);
    const DWORD shown = gfxtest::PixelOf(&SDBackBuffer, 4, 4);
    DDReleaseSurface(&patch);
    return shown;
  }

 private:
  int stretch_ = 0;
};

struct Place {
  const char* name;
  int left, top;
};
const Place kPlaces[] = {
    {"on the screen", 300, 220},      {"above the view", 290, -700},   {"beside the view", -900, 200},
    {"right of the view", 1500, 400}, {"far off", -3000000, 2000000},
};

// Whether screen pixel (x, y) falls in the light of the picture the window is taken from.
struct Picture {
  int kind, radius;
  bool LitAt(const cPlayer& hero, int x, int y) const {
    const std::int64_t r = radius, w = 1280 + 2 * r, h = 960 + 2 * r;
    const std::int64_t width = hero.Rect.width, height = hero.Rect.height;
    std::int64_t wx = w / 2 - width / 2 - hero.Rect.left;
    if (kind == 2 || kind == 4) wx += (hero.nFacing == 1 ? 1 : -1) * (width / 2 - r);
    wx = std::clamp<std::int64_t>(wx, 0, w - 640);
    const std::int64_t wy = std::clamp<std::int64_t>(h / 2 - height / 2 - hero.Rect.top, 0, h - 480);
    const std::int64_t dx = wx + x - w / 2, dy = wy + y - h / 2;  // from the light's centre
    if (dy < -r || dy >= r) return false;
    if (kind == 3 || kind == 4) return dx >= -r && dx < r;
    std::int64_t half = static_cast<std::int64_t>(std::floor(std::sqrt(static_cast<double>(r * r - dy * dy))));
    if (half == r) half = r - 1;
    return dx >= -half && dx < half;
  }
};

// Pixels of the back buffer that differ from the picture: lit ones must show `light`, the
// others `dark`.
int PixelsOffThePicture(const Picture& picture, const cPlayer& hero, DWORD light, DWORD dark) {
  const std::vector<std::uint32_t> shown = gfxtest::ReadPixels(&SDBackBuffer);
  int off = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      off += shown[static_cast<std::size_t>(y * 640 + x)] != (picture.LitAt(hero, x, y) ? light : dark);
  return off;
}

// Builds the world with its hero carrying darkness of the kind, its light `sight` half blocks.
void BuildInDarkness(worldtest::WorldFixture& world, int kind, int sight) {
  world.charas['H'].nDarkness = static_cast<std::uint8_t>(kind);
  world.charas['H'].nSight = static_cast<std::uint8_t>(sight);
  world.Build();
}

// Puts the hero's picture at (left, top) on the screen.
void PutOnScreen(cPlayer& hero, int left, int top) {
  hero.UpdateScreenRect();
  hero.Rect.left = left;
  hero.Rect.top = top;
  hero.Rect.SetRightFromLeft();
  hero.Rect.SetBottomFromTop();
}

TEST_P(DarknessPictureTest, TheScreenShowsThePicturesWindowWhereverTheHeroStands) {
  const DWORD dark = Shown([](DDSURFACEDATA* s) { DDFillRect(s, 0, 0, 8, 8, kDark); });
  const DWORD field = Field();
  ASSERT_NE(dark, field);
  for (const int kind : {1, 2, 3, 4}) {
    for (const int sight : {0, 4, 50, 70, 127}) {
      worldtest::WorldFixture world({"    ", " H  ", "####"});
      BuildInDarkness(world, kind, sight);
      cPlayer& hero = world.Hero();
      const Picture picture{kind, sight * 16};
      for (const Place& place : kPlaces) {
        for (const int facing : {1, 0}) {
          if (facing == 0 && (kind == 1 || kind == 3)) continue;  // the same picture either way
          hero.nFacing = facing;
          PutOnScreen(hero, place.left, place.top);
          DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
          hero.DrawDarkness(&SDBackBuffer, world.Scene().Darkness);
          EXPECT_EQ(PixelsOffThePicture(picture, hero, field, dark), 0)
              << "kind " << kind << ", sight " << sight << ", hero " << place.name
              << (facing == 1 ? ", facing right" : ", facing left");
        }
      }
    }
  }
}

// A project with a fixed transparent colour lights the disc with that colour, the square with
// colour 0, as the hero walks from the screen to above it.
TEST_P(DarknessPictureTest, AFixedTransparentColourLightsTheDisc) {
  if (GetParam().mode.bpp == 8) GTEST_SKIP() << "a fixed transparent colour is refused in 8 bits";
  const DWORD dark = Shown([](DDSURFACEDATA* s) { DDFillRect(s, 0, 0, 8, 8, kDark); });
  const DWORD disc = Shown([](DDSURFACEDATA* s) {
    DDFillRect(s, 0, 0, 8, 8, kDark);
    DDFillRectRGB(s, 0, 0, 8, 8, 0xFFFF00FF);
  });
  const DWORD square = Shown([](DDSURFACEDATA* s) { DDFillRect(s, 0, 0, 8, 8, 0); });
  for (const int kind : {1, 4}) {
    worldtest::WorldFixture world({"    ", " H  ", "####"});
    SystemData.bFixedKeyColor = 1;
    SystemData.cKeyRed = 0xFF;  // colour 0 of the palette, the transparent one
    SystemData.cKeyGreen = 0x00;
    SystemData.cKeyBlue = 0xFF;
    BuildInDarkness(world, kind, 70);
    cPlayer& hero = world.Hero();
    for (const int top : {220, -700}) {
      PutOnScreen(hero, 300, top);
      DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
      hero.DrawDarkness(&SDBackBuffer, world.Scene().Darkness);
      EXPECT_EQ(PixelsOffThePicture(Picture{kind, 70 * 16}, hero, kind == 1 ? disc : square, dark), 0)
          << "kind " << kind << ", top " << top;
    }
  }
}

// The light in the darkness as the screen shows it, the hero near the screen's bottom left
// corner, facing either way: kind 1 centred on the hero, kinds 2 (a disc) and 4 (a square) ahead
// of it from its back edge, at a sight whose light falls short of the far corner (40 half
// blocks) and at sights past it (60, 127), which light the hero all the same.
TEST_P(DarknessPictureTest, TheLightStandsWhereTheHeroIsWhateverTheSight) {
  for (const int kind : {1, 2, 4}) {
    for (const int sight : {40, 60, 127}) {
      worldtest::WorldFixture world({"    ", " H  ", "####"});
      BuildInDarkness(world, kind, sight);
      cPlayer& hero = world.Hero();
      PutOnScreen(hero, 16, 400);
      const int left = hero.Rect.left;
      const int back = left + hero.Rect.width;  // the first column past the hero facing left
      const int cx = hero.Rect.CentreX();
      const int cy = hero.Rect.CentreY();
      for (const int facing : {1, 0}) {
        SCOPED_TRACE("kind " + std::to_string(kind) + ", sight " + std::to_string(sight) +
                     (facing == 1 ? ", facing right" : ", facing left"));
        hero.nFacing = facing;
        DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
        const DWORD field = gfxtest::PixelOf(&SDBackBuffer, 0, 0);
        hero.DrawDarkness(&SDBackBuffer, world.Scene().Darkness);
        const auto lit = [&](int x, int y) { return gfxtest::PixelOf(&SDBackBuffer, x, y) == field; };
        EXPECT_TRUE(lit(cx, cy)) << "the hero in the dark";
        if (kind == 1) {
          // 640 dots of light fall short of the far corner, 736 dots away; 960 reach it.
          EXPECT_EQ(lit(639, 0), sight != 40);
          continue;
        }
        if (facing == 1) {
          EXPECT_FALSE(lit(left - 2, cy)) << "light behind the hero";
          EXPECT_TRUE(lit(left + 2, cy)) << "the hero's back edge in the dark";
          EXPECT_TRUE(lit(639, cy));
        } else {
          EXPECT_FALSE(lit(back + 1, cy)) << "light behind the hero";
          EXPECT_TRUE(lit(back - 3, cy)) << "the hero's back edge in the dark";
          EXPECT_TRUE(lit(0, cy));
        }
        // The square lights the whole height ahead; the disc leaves the corner behind the hero's
        // back, the far side of a circle through its back edge, in the dark.
        const int aheadTop = facing == 1 ? left + 4 : back - 5;
        EXPECT_EQ(lit(aheadTop, 0), kind == 4);
      }
    }
  }
}

// The sight changed by a status operation or by code: the darkness shows the new light at once,
// where the hero stands, in place of the one drawn before.
TEST_P(DarknessPictureTest, AChangeOfSightShowsTheNewLight) {
  const DWORD dark = Shown([](DDSURFACEDATA* s) { DDFillRect(s, 0, 0, 8, 8, kDark); });
  const DWORD field = Field();
  struct Change {
    const char* how;
    void (*apply)(cPlayer& hero);
  };
  const Change changes[] = {
      {"status", [](cPlayer& hero) {
         hero.Def.nSight = 8;  // what the status operation writes before it reports the change
         hero.StatusChanged(kStatusSight);
       }},
      {"code", [](cPlayer& hero) { ASSERT_EQ(ExecCode("my.sight = 8", hero), 1); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.how);
    worldtest::WorldFixture world({"    ", " H  ", "####"});
    BuildInDarkness(world, 2, 4);  // a light of 64 dots
    cPlayer& hero = world.Hero();
    PutOnScreen(hero, 300, 220);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
    hero.DrawDarkness(&SDBackBuffer, world.Scene().Darkness);
    ASSERT_EQ(PixelsOffThePicture(Picture{2, 64}, hero, field, dark), 0);
    change.apply(hero);
    EXPECT_EQ(hero.nSightDots, 128);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
    hero.DrawDarkness(&SDBackBuffer, world.Scene().Darkness);
    EXPECT_EQ(PixelsOffThePicture(Picture{2, 128}, hero, field, dark), 0);
  }
}

// The darkness is drawn into a surface of its own and kept while the light stands still: a
// surface loss or a device reset hands it back blank, and the field draws it again before it
// lays it over the screen.
TEST_P(DarknessPictureTest, TheFieldDrawsALostDarknessAgain) {
  worldtest::WorldFixture world({"    ", " H  ", "####"});
  BuildInDarkness(world, 1, 4);
  DDSURFACEDATA* darkness = &SurfaceRecords[65];
  world.Scene().Draw(0, 1, 0, 1);
  const std::vector<std::uint32_t> drawn = gfxtest::ReadPixels(darkness);
  ASSERT_NE(std::count(drawn.begin(), drawn.end(), drawn.front()), static_cast<std::ptrdiff_t>(drawn.size()))
      << "no light drawn";
  if (lpDevice != nullptr) {
    lpDevice->MarkLost();
    lpDevice->AllowReset();
    ASSERT_EQ(DDRestoreSurface(), 1);
  } else {
    platform::LoseDrawSurfaces();
    ASSERT_TRUE(DDRestore());
  }
  ASSERT_EQ(darkness->bLost, 1);
  ASSERT_NE(gfxtest::ReadPixels(darkness), drawn);
  world.Scene().Draw(0, 1, 0, 1);
  EXPECT_EQ(gfxtest::ReadPixels(darkness), drawn);
  EXPECT_EQ(darkness->bLost, 0);
  EXPECT_EQ(SurfaceRecords[66].bLost, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DarknessPictureTest, testing::ValuesIn(kDarkModes), DarkModeName);

}  // namespace
