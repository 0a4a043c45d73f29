// The extra-life sign as a player meets it, in every drawing mode: free play of Meadow from the
// title, cleared with more than 500 points; the sign rises over the hero at the clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video/bmp_image.h"
#include "platform/video/frame.h"
#include "program_run_fixture.h"
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;

// Some thousands of frames: a sanitizer build on a busy machine takes minutes. The bound of a
// failure, not an expectation.

struct Mode {
  const char* name;
  const char* ini;
  int tolerance;  // how far a channel of a shown colour may stray from the sheet's
};

// Full screen, so that the depth is the one asked for; at 16 bits a channel keeps 5 or 6 bits,
// and a picture that goes through a 16-bit texture as well may lose two steps of them.
const Mode kModes[] = {
    {"D3D32", "Direct3D=1\nWindowMode=0\nBpp=32\n", 0}, {"D3D16", "Direct3D=1\nWindowMode=0\nBpp=16\n", 16},
    {"DD32", "Direct3D=0\nWindowMode=0\nBpp=32\n", 0},  {"DD16", "Direct3D=0\nWindowMode=0\nBpp=16\n", 16},
    {"DD8", "Direct3D=0\nWindowMode=0\nBpp=8\n", 4},  // the screen palette rounds a channel by a step
};

// Hops to the goal orb with a fireball after each, as the free-play run does; the shot is taken
// `signFrame` frames after the title's first, while the clear's extra life is shown.
std::string FreePlayScript(const fs::path& shot, int signFrame) {
  std::ostringstream s;
  int frame = 0;
  bool shotTaken = false;
  const auto wait = [&](int frames) {
    if (!shotTaken && frame + frames >= signFrame) {
      if (signFrame > frame) s << "wait " << signFrame - frame << "\n";
      s << "shot " << shot.string() << "\n";
      frames -= signFrame - frame;
      frame = signFrame;
      shotTaken = true;
    }
    if (frames > 0) s << "wait " << frames << "\n";
    frame += frames;
  };
  wait(60);
  for (int i = 0; i < 3; ++i) {
    s << "press Down\n";
    wait(2);
  }
  s << "press Z\n";
  wait(200);
  s << "down Right\n";
  for (int i = 0; i < 60; ++i) {
    s << "down Z\n";
    wait(20);
    s << "up Z\npress X\n";
    wait(7);
  }
  s << "up Right\ndown Left\n";
  wait(90);
  s << "up Left\n";
  wait(150);
  s << "press Escape\nwait 100000\n";
  return s.str();
}

std::uint32_t Rgb(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || -d > tolerance) return false;
  }
  return true;
}

bool Keyed(const platform::BmpImage& sheet, int x, int y) { return sheet.Row(y)[x] == 0; }

// Whether some 32 x 32 cell of the character sheet, as it is or mirrored, shows at (left, top):
// nearly all of its inked pixels in their colours (a few may lie under a shot or a coin).
bool CharacterAt(const platform::Frame& shot, const platform::BmpImage& sheet, int left, int top, int tolerance) {
  if (left < 0 || top < 0 || left + 32 > shot.width || top + 32 > shot.height) return false;
  for (int cy = 0; cy + 32 <= sheet.height; cy += 32) {
    for (int cx = 0; cx + 32 <= sheet.width; cx += 32) {
      for (bool mirrored : {false, true}) {
        int inked = 0, shown = 0;
        for (int y = 0; y < 32; ++y) {
          for (int x = 0; x < 32; ++x) {
            const int sx = cx + (mirrored ? 31 - x : x);
            if (Keyed(sheet, sx, cy + y)) continue;
            ++inked;
            shown += Near(Rgb(shot.At(left + x, top + y)), sheet.ColorAt(sx, cy + y), tolerance);
          }
        }
        if (inked >= 40 && shown * 10 >= inked * 9) return true;
      }
    }
  }
  return false;
}

// The extra-life sign: every inked pixel of its 16 x 16 cell.
std::vector<std::pair<int, int>> FindSigns(const platform::Frame& shot, const platform::BmpImage& sheet, int tolerance) {
  std::vector<std::pair<int, int>> found;
  for (int top = 0; top + 16 <= shot.height; ++top) {
    for (int left = 0; left + 16 <= shot.width; ++left) {
      bool all = true;
      for (int y = 0; y < 16 && all; ++y) {
        for (int x = 0; x < 16 && all; ++x) {
          if (!Keyed(sheet, 48 + x, y)) all = Near(Rgb(shot.At(left + x, top + y)), sheet.ColorAt(48 + x, y), tolerance);
        }
      }
      if (all) found.emplace_back(left, top);
    }
  }
  return found;
}

using GaugeRunTest = ProgramRunTest;

// The sign is the accessory sheet's 16 x 16 cell at (48, 0), every inked pixel in its colour,
// once on the screen, centred over the hero's picture and above it by its rise of at most 7.
TEST_F(GaugeRunTest, TheExtraLifeSignRisesOverTheHeroInEveryMode) {
  constexpr int kSignFrame = 841;  // the clear's eleventh frame, the extra life shown since its first
  e2e::FolderRun runs[std::size(kModes)];
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    StartFreePlay(runs[i], kModes[i].ini, FreePlayScript(runs[i].game.path() / "sign.png", kSignFrame),
                  "data\\stg4\\Meadow.stg4_000");
  }
  for (std::size_t i = 0; i < std::size(kModes); ++i) {
    const Mode& mode = kModes[i];
    SCOPED_TRACE(mode.name);
    ASSERT_EQ(runs[i].program.WaitForExit(kRunLimitMs), 0);
    platform::BmpImage accessory, characters;
    ASSERT_EQ(platform::LoadBmpFile((runs[i].game.path() / "bmp" / "Accessory.bmp").string(), accessory),
              platform::BmpError::None);
    ASSERT_EQ(platform::LoadBmpFile((runs[i].game.path() / "bmp" / "Character1.bmp").string(), characters),
              platform::BmpError::None);
    platform::Frame shot;
    ASSERT_TRUE(testsupport::ReadPng(runs[i].game.path() / "sign.png", shot));
    const std::vector<std::pair<int, int>> signs = FindSigns(shot, accessory, mode.tolerance);
    ASSERT_EQ(signs.size(), 1u);
    const auto [x, y] = signs.front();
    bool overHero = false;
    for (int rise = 0; rise < 8 && !overHero; ++rise) {
      overHero = CharacterAt(shot, characters, x + 8 - 16, y + 16 + rise, mode.tolerance);
    }
    EXPECT_TRUE(overHero) << "sign at " << x << ", " << y;
  }
}

}  // namespace
