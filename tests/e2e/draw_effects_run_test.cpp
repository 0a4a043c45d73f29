// Every draw effect of a character and every screen effect and the screen tint, seen in the
// real program's frames: a copy of Meadow whose hero runs each of them in turn from a flow of
// its own, shot in the middle of each, against a twin run whose effects are all "none". What
// differs between the twins is what the effect drew, and it must lie where the effect puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/record_base.h"
#include "core/record_file.h"
#include "data/command_tables.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "make_sample_game/sample_flows.h"
#include "database_list_file.h"
#include "lone_hero_stage.h"
#include "program_in_process.h"
#include "program_run_fixture.h"
#include "screen_modes.h"
#include "sheet_cells.h"
#include "platform/video/bmp_image.h"
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;
using e2e::Box;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using e2e::SaveList;
using e2e::ScreenMode;
using testsupport::TempFolder;
namespace flows = sample::flows;

constexpr const char* kStage = "data\\stg4\\Shows.stg4_000";

// Each effect runs two seconds with its value held (start = end), and the next starts half a
// second after it ends; the shot is taken in the middle of each.
constexpr int kEffectTenths = 20;
constexpr int kSpacingTenths = 25;
constexpr int kFirstTenths = 20;  // from the first frame of play to the first effect

struct EffectRecord {
  int kind;
  std::vector<int> params;
};

// Character effects, kinds 1 to 16, each with the value it holds (see the reach below), and
// the half-transparent blink once more with an interval of 40 frames: its toggle turns to 1 a
// third of the way into the effect and back two thirds in, so it stands at 1 in the middle.
const EffectRecord kCharaEffects[] = {
    {1, {kEffectTenths, 8, 8}},         {2, {kEffectTenths, 6, 6, 4}},        {3, {kEffectTenths, 6, 6, 4}},
    {4, {kEffectTenths, 6, 6, 2, 2}},   {5, {kEffectTenths, 6, 6, 2, 2}},     {6, {kEffectTenths, 9999}},
    {7, {kEffectTenths, 45, 45}},       {8, {kEffectTenths, 45, 45}},         {9, {kEffectTenths, 8, 8}},
    {10, {kEffectTenths, 10, 10, 2}},   {11, {kEffectTenths, 48, 48}},        {12, {kEffectTenths, 50, 50, 0, 0}},
    {13, {kEffectTenths, 4, 4, 40}},    {14, {kEffectTenths, 9999}},          {15, {kEffectTenths, 8, 8}},
    {16, {kEffectTenths, 4, 4}},        {14, {kEffectTenths, 40}},
};
constexpr int kHalfBlinkOut = 16;  // the second half-transparent blink, shot at its toggle's 1
constexpr int kCharaEffectCount = static_cast<int>(std::size(kCharaEffects));

// Screen effects, kinds 1 to 13.
const EffectRecord kScreenEffects[] = {
    {1, {kEffectTenths, 40, 0, 40, 0}},      {2, {kEffectTenths, 8, 4}},         {3, {kEffectTenths, 8, 4}},
    {4, {kEffectTenths, 16, 16, 15}},        {5, {kEffectTenths, 16, 16, 20}},   {6, {kEffectTenths, 16, 16, 4, 8}},
    {7, {kEffectTenths, 16, 16, 4, 10}},     {8, {kEffectTenths, 9999}},         {9, {kEffectTenths, 90, 90}},
    {10, {kEffectTenths, 100, 100, 8}},      {11, {kEffectTenths, 1280, 1280}},  {12, {kEffectTenths, 100, 100, 0, 0}},
    {13, {kEffectTenths, 8, 8}},
};
constexpr int kScreenEffectCount = static_cast<int>(std::size(kScreenEffects));

// The tint: half way to red, at once, held.
constexpr int kTintRed = 255;
constexpr int kTintStrength = 50;
// The picture's weight in the tint: 255 less the strength on the scale of 255, the subtraction
// made in the double and then held in the int (127 here, where the strength alone is 127.5).
constexpr int kTintAlpha = static_cast<int>(255 - kTintStrength * 2.5500000000000003);
static_assert(kTintAlpha == 127);

template <typename Record>
void PutEffects(cVector<Record>& list, const EffectRecord* records, int count, bool plain) {
  list.clear();
  list.push_back(Record());
  for (int i = 0; i < count; ++i) {
    Record record;
    record.strName = "effect " + std::to_string(i + 1);
    record.nKind = plain ? 0 : records[i].kind;
    for (std::size_t p = 0; p < records[i].params.size(); ++p) record.nParam[p] = records[i].params[p];
    list.push_back(record);
  }
}

cEdCommand ScreenEffect(int index) {
  cEdCommand command = flows::RunCharaEffect(index);
  command.nKind = kCmdRunScrEffect;
  return command;
}

// The change-screen-colour command toward red at `strength` percent, at once, held.
cEdCommand Tint(int strength) {
  cEdCommand tint = flows::FlashScreen(kTintRed, 0, 0, strength, 0);
  tint.params = {kTintRed, 0, 0, strength, 0, 0, 0, 0};
  return tint;
}

// Meadow with its hero alone (nothing comes near it while it stands), the hero running a flow
// of its own: `lists` puts the database's effect lists in place first (the stage's commands are
// checked against them as it is written), `commands` fills the flow; stage and lists saved.
template <typename Lists, typename Commands>
void SaveHeroFlowStage(const fs::path& game, Lists lists, Commands commands) {
  bool saved = false;
  ASSERT_TRUE(e2e::WithProgramStarted(game, [&] {
    if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return;
    lists();
    Database.FillReadContext(ProjectDataContext());
    cEdFlow flow;
    flow.nTrigger = kTriggerAlways;
    commands(flow.commands);
    if (!e2e::LeaveHeroAlone(flow)) return;
    saved = StageCur.Save(kStage) == 1 && SaveList(Database.CharaEffects, kPathCharaEffectDb) &&
            SaveList(Database.ScrEffects, kPathScrEffectDb);
  }));
  ASSERT_TRUE(saved);
}

// The hero running every character effect, then every screen effect, then the tint; the
// database's effect lists made to match, or, for the plain twin, every effect "none" and the
// tint of no strength.
void SaveShowsStage(const fs::path& game, bool plain) {
  SaveHeroFlowStage(
      game,
      [&] {
        PutEffects(Database.CharaEffects, kCharaEffects, kCharaEffectCount, plain);
        PutEffects(Database.ScrEffects, kScreenEffects, kScreenEffectCount, plain);
      },
      [&](cVector<cEdCommand>& commands) {
        commands.push_back(flows::Wait(kFirstTenths));
        for (int i = 1; i <= kCharaEffectCount; ++i) {
          commands.push_back(flows::RunCharaEffect(i));
          commands.push_back(flows::Wait(kSpacingTenths));
        }
        for (int i = 1; i <= kScreenEffectCount; ++i) {
          commands.push_back(ScreenEffect(i));
          commands.push_back(flows::Wait(kSpacingTenths));
        }
        commands.push_back(Tint(plain ? 0 : kTintStrength));
        commands.push_back(flows::Wait(9999));
      });
}

// The frame of the script (counted from the program's start) in the middle of effect n,
// counting the character effects from 0 and the screen effects after them; the tint after all.
constexpr int kFirstPlayFrame = 180;
int ShotFrame(int n) {
  return kFirstPlayFrame + (kFirstTenths + n * kSpacingTenths) * 6 + kEffectTenths * 3;
}

std::string ShotName(int n) { return "effect" + std::to_string(n) + ".png"; }

std::string Script(const fs::path& folder) {
  std::ostringstream s;
  int at = 0;
  const int total = kCharaEffectCount + kScreenEffectCount + 1;
  for (int n = 0; n < total; ++n) {
    const int frame = ShotFrame(n);
    s << "wait " << frame - at << "\nshot " << (folder / ShotName(n)).string() << "\n";
    at = frame;
  }
  s << "wait 2\npress Escape\nwait 100000\n";
  return s.str();
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// Where two frames differ.
struct Difference {
  Box box;
  int count = 0;
};

Difference Compare(const platform::Frame& a, const platform::Frame& b, int top = 0, int bottom = 480) {
  Difference d;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < 640; ++x) {
      if ((a.At(x, y) & 0xFFFFFF) != (b.At(x, y) & 0xFFFFFF)) {
        d.box.Add(x, y);
        ++d.count;
      }
    }
  }
  return d;
}

class DrawEffectsRunTest : public ProgramRunTest, public testing::WithParamInterface<ScreenMode> {
 protected:
  using Run = e2e::FolderRun;

  // The stage `save` writes into the game, played in `mode` by the keys of `script`.
  template <typename Save>
  void Launch(Run& run, const std::string& mode, Save save, const std::string& script) {
    MakeGame(run.game);
    save(run.game.path());
    run.game.Write("System.ini", mode + "ShowFps=0\nExit\n");
    run.game.Write("keys.txt", script);
    ASSERT_TRUE(run.program.Start(KESTREL_EXECUTABLE, {kStage}, FolderRunEnvironment(run), run.game.path(),
                                  run.game.path() / "stderr.txt"));
  }

  void StartShows(Run& run, bool plain, const std::string& mode) {
    Launch(run, mode, [&](const fs::path& game) { SaveShowsStage(game, plain); }, Script(run.game.path()));
  }

  static platform::Frame Shot(const Run& run, const std::string& name) {
    platform::Frame frame;
    EXPECT_TRUE(testsupport::ReadPng(run.game.path() / name, frame)) << name;
    if (frame.width != 640 || frame.height != 480) frame = platform::Frame{640, 480, std::vector<std::uint32_t>(640 * 480)};
    return frame;
  }
  static platform::Frame Shot(const Run& run, int n) { return Shot(run, ShotName(n)); }
};


// The hero stands on its placement all along: its 32 x 32 cell's top left on the screen.
constexpr int kHeroLeft = 64, kHeroTop = 352, kCell = 32;

// How far past the hero's cell each character effect may draw, across and down, and whether it
// must: a split, an enlargement reach out; the rest stay on the cell or within their sway.
struct Reach {
  int x, y;
  bool outside;
};
const Reach kReaches[kCharaEffectCount] = {
    {8, 8, true},   {6, 0, false}, {0, 6, false}, {7, 0, false}, {0, 7, false}, {0, 0, false},
    {7, 7, false},  {7, 7, false}, {0, 0, false}, {0, 0, false}, {8, 8, true},  {6, 6, false},
    {0, 0, false},  {0, 0, false}, {0, 0, false}, {4, 4, false}, {0, 0, false},
};

bool Same(std::uint32_t a, std::uint32_t b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The share of the points (x, y) with y from `top` where `shown` holds the plain frame's pixel
// at `from`(x, y) (points whose source lies off the screen left out).
template <typename From>
double ShareMoved(const platform::Frame& shown, const platform::Frame& plain, int top, From from) {
  long same = 0, all = 0;
  for (int y = top; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const auto [sx, sy] = from(x, y);
      if (sx < 0 || sx >= 640 || sy < 0 || sy >= 480) continue;
      ++all;
      same += Same(shown.At(x, y), plain.At(sx, sy));
    }
  }
  return all == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(all);
}

// The field below the time display: the status bar and the time are drawn after the screen
// effect, over it.
constexpr int kFieldTop = 60;
// The caption of a stage played from the command line, drawn after the effect too.
constexpr int kCaptionTop = 456;

// The largest value of a channel's field on the screen (a 16-bit screen is 5-6-5); the
// screenshot widens a field f to f x 255 / maximum, truncated.
int FieldMaximum(const ScreenMode& mode, int shift) { return mode.depth != 16 ? 255 : shift == 8 ? 63 : 31; }

// The colour the mosaic gives the 8 x 8 block of the hero's cell at (left, top), read from the
// plain frame, or none where it leaves the block alone. Direct3D and the 8-bit screen take the
// block's top-left pixel where the hero has one there; DirectDraw at 16 and 32 bits averages
// the hero's pixels in the block, each channel on the 0..255 scale (as the screenshot widens a
// field), the average truncated and brought back to the field truncated.
template <typename Opaque>
std::optional<std::uint32_t> MosaicBlock(const ScreenMode& mode, const platform::Frame& plain, int left, int top,
                                         Opaque opaque) {
  if (mode.direct3D || mode.depth == 8) {
    if (!opaque(left, top)) return std::nullopt;
    return plain.At(left, top);
  }
  int sum[3] = {}, count = 0;
  for (int y = top; y < top + 8; ++y) {
    for (int x = left; x < left + 8; ++x) {
      if (!opaque(x, y)) continue;
      ++count;
      for (int c = 0; c < 3; ++c) sum[c] += Channel(plain.At(x, y), 16 - 8 * c);
    }
  }
  if (count == 0) return std::nullopt;
  std::uint32_t colour = 0;
  for (int c = 0; c < 3; ++c) {
    const int maximum = FieldMaximum(mode, 16 - 8 * c);
    colour |= static_cast<std::uint32_t>(sum[c] / count * maximum / 255 * 255 / maximum) << (16 - 8 * c);
  }
  return colour;
}

// A channel of the tinted screen, from the plain one and the tint's colour, and how far the
// shown one may lie from it. Direct3D mixes the picture toward the colour, rounded to the
// screen's field: half a field step, and one more for the widening (the mix itself rounded adds
// a half). DirectDraw tints only the 8-bit palette, mixing in 256ths; at 16 and 32 bits the
// tint shows nothing.
struct TintedChannel {
  double value;
  double allowed;
};
TintedChannel Tinted(const ScreenMode& mode, int picture, int colour, int maximum) {
  if (mode.direct3D) return {(picture * kTintAlpha + colour * (255.0 - kTintAlpha)) / 255.0, 1.5 + 127.5 / maximum};
  if (mode.depth == 8) return {static_cast<double>((picture * kTintAlpha + colour * (256 - kTintAlpha)) >> 8), 0.0};
  return {static_cast<double>(picture), 0.0};
}

TEST_P(DrawEffectsRunTest, EveryCharacterEffectDrawsOnItsCharacterAndEveryScreenEffectOnTheField) {
  Run shown;
  Run plain;
  StartShows(shown, false, GetParam().ini);
  StartShows(plain, true, GetParam().ini);
  ASSERT_EQ(shown.program.WaitForExit(kRunLimitMs), 0) << ReportLog(shown.game);
  ASSERT_EQ(plain.program.WaitForExit(kRunLimitMs), 0) << ReportLog(plain.game);

  // The hidden hero (kind 6) shows what lies under it: where the plain frame differs, the
  // hero's picture is opaque.
  const platform::Frame under = Shot(shown, 5);
  const auto opaque = [&](const platform::Frame& plainFrame, int x, int y) {
    return !Same(plainFrame.At(x, y), under.At(x, y));
  };
  // How far the cell of a frame is from the plain hero's, the plain hero turned round or not.
  const auto distance = [](const platform::Frame& a, const platform::Frame& b, bool turned) {
    long sum = 0;
    for (int y = kHeroTop; y < kHeroTop + kCell; ++y) {
      for (int x = kHeroLeft; x < kHeroLeft + kCell; ++x) {
        const std::uint32_t p = a.At(x, y);
        const std::uint32_t q = b.At(turned ? 2 * kHeroLeft + kCell - 1 - x : x, y);
        for (int shift : {0, 8, 16}) sum += std::abs(Channel(p, shift) - Channel(q, shift));
      }
    }
    return sum;
  };
  for (int n = 0; n < kCharaEffectCount; ++n) {
    SCOPED_TRACE("character effect " + std::to_string(n) + ", kind " + std::to_string(kCharaEffects[n].kind));
    const platform::Frame a = Shot(shown, n);
    const platform::Frame b = Shot(plain, n);
    const Difference d = Compare(a, b);
    ASSERT_GT(d.count, 100) << "the effect shows";
    const Reach r = kReaches[n];
    EXPECT_GE(d.box.left, kHeroLeft - r.x) << d.box;
    EXPECT_LE(d.box.right, kHeroLeft + kCell - 1 + r.x) << d.box;
    EXPECT_GE(d.box.top, kHeroTop - r.y) << d.box;
    EXPECT_LE(d.box.bottom, kHeroTop + kCell - 1 + r.y) << d.box;
    if (r.outside) {
      EXPECT_TRUE(d.box.left < kHeroLeft && d.box.top < kHeroTop && d.box.right >= kHeroLeft + kCell &&
                  d.box.bottom >= kHeroTop + kCell)
          << d.box;
    }
    if (kCharaEffects[n].kind == 10) {
      // The disc of radius 10 about the picture's centre (stepped by its bands of two rows) is
      // the picture itself, facing the way the character faces.
      int inside = 0;
      for (int y = kHeroTop; y < kHeroTop + kCell; ++y) {
        for (int x = kHeroLeft; x < kHeroLeft + kCell; ++x) {
          const int dx = x - (kHeroLeft + kCell / 2), dy = y - (kHeroTop + kCell / 2);
          if (dx * dx + dy * dy < 8 * 8) inside += !Same(a.At(x, y), b.At(x, y));
        }
      }
      EXPECT_EQ(inside, 0);
    }
    if (kCharaEffects[n].kind == 15) {
      // Blocks of 8 x 8 from the cell's top left, each of one colour, or left alone: what lies
      // under the hero shows there.
      int coloured = 0, wrong = 0;
      for (int by = kHeroTop; by < kHeroTop + kCell; by += 8) {
        for (int bx = kHeroLeft; bx < kHeroLeft + kCell; bx += 8) {
          const std::optional<std::uint32_t> colour =
              MosaicBlock(GetParam(), b, bx, by, [&](int x, int y) { return opaque(b, x, y); });
          coloured += colour.has_value();
          for (int y = by; y < by + 8; ++y) {
            for (int x = bx; x < bx + 8; ++x) wrong += !Same(a.At(x, y), colour ? *colour : under.At(x, y));
          }
        }
      }
      EXPECT_GE(coloured, 6);
      EXPECT_EQ(wrong, 0);
    }
    if (n == kHalfBlinkOut) {
      // At its toggle's 1 the half-transparent blink draws nothing: what lies under the hero
      // shows, as it does under the plain blink at its toggle's 0.
      int drawn = 0;
      for (int y = kHeroTop; y < kHeroTop + kCell; ++y) {
        for (int x = kHeroLeft; x < kHeroLeft + kCell; ++x) drawn += !Same(a.At(x, y), under.At(x, y));
      }
      EXPECT_EQ(drawn, 0);
    }
    if (kCharaEffects[n].kind == 16) {
      // Blurred, the hero still faces the way it faced.
      EXPECT_LT(distance(a, b, false), distance(a, b, true));
    }
  }

  // Screen effects: the status bar's own pixels lie over every one of them unchanged.
  platform::BmpImage bar;
  ASSERT_EQ(platform::LoadBmpFile((shown.game.path() / "bmp" / "StatusWindow.bmp").string(), bar), platform::BmpError::None);
  const std::uint32_t barKey = bar.ColorAt(0, 0) & 0xFFFFFF;
  for (int n = kCharaEffectCount; n < kCharaEffectCount + kScreenEffectCount; ++n) {
    const int kind = kScreenEffects[n - kCharaEffectCount].kind;
    SCOPED_TRACE("screen effect kind " + std::to_string(kind));
    const platform::Frame a = Shot(shown, n);
    const platform::Frame b = Shot(plain, n);
    int barChanged = 0, barInk = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 640; ++x) {
        if ((bar.ColorAt(x, y) & 0xFFFFFF) == barKey) continue;
        ++barInk;
        barChanged += !Same(a.At(x, y), b.At(x, y));
      }
    }
    EXPECT_GT(barInk, 1000);
    EXPECT_EQ(barChanged, 0) << "the status bar is drawn over the effect";
    const Difference field = Compare(a, b, kFieldTop);
    EXPECT_GT(field.count, 20000) << "the effect shows over the field";
    const auto shifted = [&](int dx, int dy) {
      return ShareMoved(a, b, kFieldTop, [&](int x, int y) { return std::pair{x - dx, y - dy}; });
    };
    switch (kind) {
      case 1:  // moved 40 to the right
        EXPECT_GT(shifted(40, 0), 0.99);
        break;
      case 2:
      case 3: {  // shaken somewhere within 8 along its axis
        double best = 0;
        for (int s = -8; s <= 8; ++s) {
          if (s != 0) best = std::max(best, kind == 2 ? shifted(s, 0) : shifted(0, s));
        }
        EXPECT_GT(best, 0.99);
        break;
      }
      case 10: {  // the spotlight: the field round the hero as it was, black beyond
        const int cx = kHeroLeft + kCell / 2, cy = kHeroTop + kCell / 2;
        int litChanged = 0, darkLit = 0;
        for (int y = kFieldTop; y < kCaptionTop; ++y) {
          for (int x = 0; x < 640; ++x) {
            const int r2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (r2 < 90 * 90) litChanged += !Same(a.At(x, y), b.At(x, y));
            if (r2 > 110 * 110) darkLit += !Same(a.At(x, y), a.At(639, kFieldTop));
          }
        }
        EXPECT_EQ(litChanged, 0);
        EXPECT_EQ(darkLit, 0);
        break;
      }
      case 11:  // twice as large: the quarter of the screen round the hero, kept inside it
        EXPECT_GT(ShareMoved(a, b, kFieldTop, [](int x, int y) { return std::pair{x / 2, 240 + y / 2}; }), 0.95);
        break;
      case 13: {  // blocks of 8 x 8 of one colour each
        int blocks = 0, even = 0;
        for (int by = 64; by + 8 <= 480; by += 8) {
          for (int bx = 0; bx + 8 <= 640; bx += 8) {
            bool one = true;
            for (int y = by; y < by + 8 && one; ++y) {
              for (int x = bx; x < bx + 8 && one; ++x) one = Same(a.At(x, y), a.At(bx, by));
            }
            ++blocks;
            even += one;
          }
        }
        EXPECT_GT(even, blocks * 95 / 100);
        break;
      }
      default:
        break;
    }
  }

  // The tint: every pixel, the status bar's too, as the mode tints it.
  const int n = kCharaEffectCount + kScreenEffectCount;
  const platform::Frame a = Shot(shown, n);
  const platform::Frame b = Shot(plain, n);
  int astray = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      for (const auto& [shift, colour] : {std::pair{16, kTintRed}, std::pair{8, 0}, std::pair{0, 0}}) {
        const TintedChannel want = Tinted(GetParam(), Channel(b.At(x, y), shift), colour, FieldMaximum(GetParam(), shift));
        astray += std::abs(Channel(a.At(x, y), shift) - want.value) > want.allowed;
      }
    }
  }
  EXPECT_EQ(astray, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawEffectsRunTest,
                         testing::Values(e2e::kDirect3DWindow, e2e::kDirect3D16, e2e::kDirectDraw8, e2e::kDirectDraw16,
                                         e2e::kDirectDraw32, e2e::kDirectDraw16Stretched),
                         e2e::ScreenModeName);

// A slide from and to the picture's own place: the field stays where it lies, drawn through the
// virtual back buffer for as long as the slide runs.
const EffectRecord kStillSlide[] = {{1, {200, 0, 0, 0, 0}}};

// After two seconds a screen effect starts (the still slide, or, for the twin, an effect
// "none", which leaves the frame drawn straight onto the back buffer), and the tint with it.
void SaveTintStage(const fs::path& game, bool underEffect) {
  SaveHeroFlowStage(
      game, [&] { PutEffects(Database.ScrEffects, kStillSlide, 1, !underEffect); },
      [&](cVector<cEdCommand>& commands) {
        commands.push_back(flows::Wait(kFirstTenths));
        commands.push_back(ScreenEffect(1));
        commands.push_back(Tint(kTintStrength));
        commands.push_back(flows::Wait(9999));
      });
}

// The tint is laid over a screen effect's frame as a texture of its colour, and mixed into the
// back buffer in place without one: the same tint command must look the same either way, the
// picture mixed toward the colour, never multiplied by it (which leaves only the picture's red).
using TintRunTest = DrawEffectsRunTest;

TEST_P(TintRunTest, OneTintLooksTheSameWithAndWithoutAScreenEffectRunning) {
  // Under a screen effect a 16-bit frame is drawn into a texture whose green has a bit fewer
  // than the screen's: the two agree to a step of a five-bit channel there.
  const int step = GetParam().depth == 16 ? 8 : 0;
  const int frame = kFirstPlayFrame + kFirstTenths * 6 + 60;
  Run effect;
  Run plain;
  for (Run* run : {&effect, &plain}) {
    const std::string keys = "wait " + std::to_string(frame) + "\nshot " + (run->game.path() / "tint.png").string() +
                             "\nwait 2\npress Escape\nwait 100000\n";
    Launch(*run, GetParam().ini, [&](const fs::path& game) { SaveTintStage(game, run == &effect); }, keys);
  }
  ASSERT_EQ(effect.program.WaitForExit(kRunLimitMs), 0) << ReportLog(effect.game);
  ASSERT_EQ(plain.program.WaitForExit(kRunLimitMs), 0) << ReportLog(plain.game);
  const platform::Frame a = Shot(effect, "tint.png");
  const platform::Frame b = Shot(plain, "tint.png");
  int astray = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      for (int shift : {16, 8, 0}) astray += std::abs(Channel(a.At(x, y), shift) - Channel(b.At(x, y), shift)) > step;
    }
  }
  EXPECT_EQ(astray, 0);
  // Half way to red: every pixel at least half red, the black ground too, and the sky keeps
  // half its blue.
  for (const platform::Frame* f : {&a, &b}) {
    int dark = 0, blue = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        dark += Channel(f->At(x, y), 16) < kTintRed * (255 - kTintAlpha) / 255 - step;
        blue += Channel(f->At(x, y), 0) >= 64;
      }
    }
    EXPECT_EQ(dark, 0);
    EXPECT_GT(blue, 640 * 480 / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TintRunTest,
                         testing::Values(e2e::kDirect3DWindow, e2e::kDirect3D16), e2e::ScreenModeName);

}  // namespace
