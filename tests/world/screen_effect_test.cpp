// The screen effects over the finished frame, in the drawing library's modes: a shake swings
// between its amplitudes, a zoom of 640 leaves the picture as it was, frozen drawing keeps an
// effect's place, effects without steps end at once, and the iris closes and opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/database.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/render_target.h"
#include "gfx/gfx_test_support.h"
#include "gfx/surface_records.h"
#include "support/bad_index_log.h"
#include "support/effect_params_at_ends.h"
#include "support/world_fixture.h"
#include "world/effect_tables.h"

namespace {

using gfxtest::Mode;

class ScreenEffectTest : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(GetParam()));
    for (int row : {67, 68}) ASSERT_TRUE(DDCreateSurface(&SurfaceRecords[row], 640, 480, 1, 0, 0, 0, 0));
    savedEffects_ = Database.ScrEffects;
    world_.emplace(std::vector<std::string>{"      ", "  H   ", "######"});
    world_->Build();
  }
  void TearDown() override {
    world_.reset();
    Database.ScrEffects = savedEffects_;
    Database.CopyEffectsForBackwards();
    ScrEffectsForward.clear();
    ScrEffectsBackward.clear();
    for (int row : {67, 68}) DDReleaseSurface(&SurfaceRecords[row]);
    LibraryTest::TearDown();
  }
  // Effect 1 of the list, of a kind with its five parameters.
  static void UseEffect(int kind, std::vector<int> params) {
    Database.ScrEffects.assign(2, cEdScrEffect{});
    Database.ScrEffects[1].nKind = kind;
    for (std::size_t i = 0; i < params.size(); ++i) Database.ScrEffects[1].nParam[i] = params[i];
    Database.CopyEffectsForBackwards();
    BuildScrEffectTables();
  }
  // A picture with something in every corner, so that a move shows; drawn as the field is
  // while an effect runs, into the virtual back buffer.
  static void DrawPattern() {
    DDSetVirtualBackBuffer(1);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 36);
    DDFillRect(&SDBackBuffer, 10, 10, 100, 50, 200);
    DDFillRect(&SDBackBuffer, 500, 400, 120, 60, 90);
  }

  std::optional<worldtest::WorldFixture> world_;

 private:
  cVector<cEdScrEffect> savedEffects_;
};

TEST_P(ScreenEffectTest, AShakeSwingsBetweenItsAmplitudesAndEndsAfterItsSteps) {
  // Ten tenths, amplitude 8, 3 swings: 3 x 8 x 4 / 60 = 1.6 a frame.
  UseEffect(2, {10, 8, 3});
  cScenePlay& s = world_->Scene();
  s.StartScreenEffect(1, 0, 0);
  double highest = 0;
  double lowest = 0;
  int frames = 0;
  while (s.ScreenEffect.entry.nIndex != 0 && frames < 200) {
    DrawPattern();
    s.RunScreenEffect(false);
    highest = std::max(highest, s.EffectWork.offset);
    lowest = std::min(lowest, s.EffectWork.offset);
    ++frames;
  }
  EXPECT_EQ(highest, 8);
  EXPECT_EQ(lowest, -8);
  // Ten tenths run until the count, cut to whole tenths, passes 10: 66 frames and the one that
  // finds it over.
  EXPECT_EQ(frames, 67);
  // Frozen, the effect neither moves nor ends.
  s.StartScreenEffect(1, 0, 0);
  for (int i = 0; i < 100; ++i) s.RunScreenEffect(true);
  EXPECT_EQ(s.EffectWork.offset, 0);
  EXPECT_EQ(s.ScreenEffect.entry.nIndex, 1);
}

// A running effect reads its parameters from its record through the checked list: a record the
// list no longer reaches is reported, and the game ends in order.
TEST_P(ScreenEffectTest, AnEffectWhoseRecordIsPastTheListIsReported) {
  UseEffect(2, {10, 8, 3});
  cScenePlay& s = world_->Scene();
  s.StartScreenEffect(1, 0, 0);
  Database.ScrEffects.resize(1);
  DrawPattern();
  s.RunScreenEffect(false);
  EXPECT_TRUE(Has(ReportLog(), testsupport::BadIndexLog::VectorLine(1, 1, sizeof(cEdScrEffect)))) << ReportLog();
  EXPECT_GE(closeRequests_, 1);
}

TEST_P(ScreenEffectTest, AMosaicShowsItsLastBlockSizeForItsWholeStep) {
  UseEffect(13, {10, 1, 8});  // 7 / 60 a frame
  cScenePlay& s = world_->Scene();
  s.StartScreenEffect(1, 0, 0);
  int frames = 0;
  while (s.ScreenEffect.entry.nIndex != 0 && frames < 200) {
    DrawPattern();
    s.RunScreenEffect(false);
    ++frames;
  }
  EXPECT_EQ(frames, 69);  // the size passes 9 in the 69th frame
}

TEST_P(ScreenEffectTest, AZoomOf640ShowsThePictureUnscaled) {
  UseEffect(11, {10, 640, 640});
  cScenePlay& s = world_->Scene();
  DrawPattern();
  const std::vector<std::uint32_t> before = gfxtest::ReadPixels(&SDBackBuffer);
  s.StartScreenEffect(1, 0, 0);
  s.RunScreenEffect(true);
  EXPECT_EQ(gfxtest::ReadPixels(&SDBackBuffer), before);
}

TEST_P(ScreenEffectTest, EffectsWithoutStepsOrBlocksEndAtOnce) {
  struct Case {
    int kind;
    std::vector<int> params;
  };
  const Case cases[] = {{2, {0, 8, 3}}, {8, {10, 0}}, {13, {10, 0, 0}}, {9, {0, 0, 90}}};
  cScenePlay& s = world_->Scene();
  for (const Case& c : cases) {
    UseEffect(c.kind, c.params);
    s.StartScreenEffect(1, 0, 1);  // repeating: would never end by itself
    DrawPattern();
    s.RunScreenEffect(false);
    EXPECT_EQ(s.ScreenEffect.entry.nIndex, 0) << c.kind;
  }
}

// A wave or spotlight whose coarseness a later file keeps at 0 draws no band: the field stays
// blank, the field colour, for the whole effect; a record of no kind draws nothing of its own and
// runs on, its number kept, until another effect takes its place.
TEST_P(ScreenEffectTest, ACoarsenessOfZeroBlanksTheFieldAndNoKindRunsOn) {
  cScenePlay& s = world_->Scene();
  for (const int kind : {6, 7, 10}) {
    UseEffect(kind, kind == 10 ? std::vector<int>{10, 640, 0, 0} : std::vector<int>{10, 16, 16, 4, 0});
    s.StartScreenEffect(1, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
      DrawPattern();
      s.RunScreenEffect(false);
      const std::vector<std::uint32_t> pixels = gfxtest::ReadPixels(&SDBackBuffer);
      DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 16);
      EXPECT_EQ(pixels, gfxtest::ReadPixels(&SDBackBuffer)) << "kind " << kind << ", frame " << frame;
    }
    EXPECT_EQ(s.ScreenEffect.entry.nIndex, 1) << kind;
  }
  // Ten times its run time of a tenth, and still running.
  UseEffect(0, {1, 0, 0});
  s.StartScreenEffect(1, 0, 0);
  for (int frame = 0; frame < 60; ++frame) {
    DrawPattern();
    s.RunScreenEffect(false);
  }
  EXPECT_EQ(s.ScreenEffect.entry.nIndex, 1);
}

// A slide's first frame shows the picture at its first point (here 100 dots to the right), not
// where it stands before the slide, whichever way it runs.
TEST_P(ScreenEffectTest, ASlideShowsItsFirstFrameAtItsFirstPoint) {
  UseEffect(1, {10, 100, 0, 300, 0});
  cScenePlay& s = world_->Scene();
  for (const int mode : {0, 1}) {
    const int first = mode == 0 ? 100 : 300;
    DrawPattern();
    const std::vector<std::uint32_t> before = gfxtest::ReadPixels(&SDBackBuffer);
    s.StartScreenEffect(1, mode, 0);
    s.RunScreenEffect(false);
    const std::vector<std::uint32_t> after = gfxtest::ReadPixels(&SDBackBuffer);
    const auto at = [](const std::vector<std::uint32_t>& px, int x, int y) {
      return px[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)];
    };
    EXPECT_EQ(at(after, 20 + first, 20), at(before, 20, 20)) << mode;
    EXPECT_NE(at(after, 20, 20), at(before, 20, 20)) << mode;
  }
}

// An effect that repeats starts every run as it started its first: the slide at its first
// point, the shake from the middle, the wave at phase 0, the blink at the start of its period.
TEST_P(ScreenEffectTest, ARepeatedEffectBeginsEachRunAsItBeganTheFirst) {
  struct Case {
    const char* name;
    int kind;
    std::vector<int> params;
  };
  const Case cases[] = {
      {"slide", 1, {2, 100, 0, 300, 0}},
      {"shake", 2, {2, 8, 1}},
      {"wave", 6, {2, 0, 64, 4, 8}},
      {"blink", 8, {2, 5}},
  };
  cScenePlay& s = world_->Scene();
  using State = std::vector<double>;
  for (const Case& c : cases) {
    UseEffect(c.kind, c.params);
    s.StartScreenEffect(1, 0, 1);
    std::vector<State> seen;  // what each frame was drawn from
    int restart = -1;
    for (int frame = 0; frame < 80 && s.ScreenEffect.entry.nIndex != 0; ++frame) {
      const cScenePlay::ScrEffectWork& w = s.EffectWork;
      seen.push_back({w.offset, static_cast<double>(w.direction), static_cast<double>(w.dx),
                      static_cast<double>(w.dy), static_cast<double>(w.phase), static_cast<double>(w.counter),
                      static_cast<double>(w.blinkOff)});
      DrawPattern();
      s.RunScreenEffect(false);
      if (restart < 0 && s.ScreenEffect.nFrame == 0) restart = frame + 1;
    }
    ASSERT_GT(restart, 0) << c.name;
    ASSERT_GE(static_cast<int>(seen.size()), 2 * restart) << c.name;
    EXPECT_EQ(State(seen[restart].begin(), seen[restart].end()), seen[0]) << c.name;
    const std::vector<State> first(seen.begin(), seen.begin() + restart);
    const std::vector<State> second(seen.begin() + restart, seen.begin() + 2 * restart);
    EXPECT_EQ(second, first) << c.name;
  }
}

// The field is drawn into the virtual back buffer while an effect runs; it is switched off when
// an effect ends, when effect 0 is started, and when the effect's kind is none the list knows.
TEST_P(ScreenEffectTest, TheVirtualBackBufferIsSwitchedOffWhenNoEffectRuns) {
  if (lpDTCon == nullptr) GTEST_SKIP() << "only the Direct3D backend draws through it";
  struct Case {
    const char* name;
    int kind;
    std::vector<int> params;
    int start;  // the effect started
    bool run;
    bool stillOn;
  };
  const Case cases[] = {
      {"a running shake keeps it", 2, {10, 8, 3}, 1, true, true},
      {"an effect that ends switches it off", 2, {0, 8, 3}, 1, true, false},
      {"effect 0 started switches it off", 2, {10, 8, 3}, 0, false, false},
      {"a kind beyond the list switches it off", 99, {10, 8, 3}, 1, true, false},
  };
  cScenePlay& s = world_->Scene();
  for (const Case& c : cases) {
    UseEffect(c.kind, c.params);
    DrawPattern();
    s.StartScreenEffect(c.start, 0, 0);
    if (c.run) s.RunScreenEffect(false);
    EXPECT_EQ(lpDTCon->bVirtualBackBuffer != 0, c.stillOn) << c.name;
    s.StartScreenEffect(0, 0, 0);
  }
}

// The iris is a lens about a point by the hero that covers the whole screen: at depth 0 every
// pixel shows the one at its centre; deeper, the picture comes back round a centre that stays.
TEST_P(ScreenEffectTest, TheIrisLensClosesOnThePixelByTheHeroAndOpensAgain) {
  cScenePlay& s = world_->Scene();
  const cPlayer& hero = world_->Hero();
  DrawPattern();
  const std::vector<std::uint32_t> before = gfxtest::ReadPixels(&SDBackBuffer);
  const int cx = hero.Rect.left + hero.Rect.width / 2 + 40;
  const int cy = hero.Rect.top + hero.Rect.height / 2 - 20;
  const std::uint32_t centre = before[static_cast<std::size_t>(cy) * 640 + static_cast<std::size_t>(cx)];
  UseEffect(12, {10, 0, 0, 40, -20});
  s.StartScreenEffect(1, 0, 0);
  s.RunScreenEffect(true);
  const std::vector<std::uint32_t> closed = gfxtest::ReadPixels(&SDBackBuffer);
  EXPECT_EQ(std::count(closed.begin(), closed.end(), centre), static_cast<std::ptrdiff_t>(closed.size()));

  UseEffect(12, {10, 300, 300, 40, -20});
  DrawPattern();
  s.StartScreenEffect(1, 0, 0);
  s.RunScreenEffect(true);
  const std::vector<std::uint32_t> open = gfxtest::ReadPixels(&SDBackBuffer);
  EXPECT_NE(open, before);
  EXPECT_NE(std::count(open.begin(), open.end(), centre), static_cast<std::ptrdiff_t>(open.size()));
  EXPECT_EQ(open[static_cast<std::size_t>(cy) * 640 + static_cast<std::size_t>(cx)], centre);
}

// An iris too deep for its lens to be drawn (the sphere's radius no wider than its depth) leaves
// the field blank, the colour every kind clears to, not the frame as it was; just short of that
// depth the lens still shows the picture.
TEST_P(ScreenEffectTest, AnIrisTooDeepForItsLensLeavesTheFieldBlank) {
  cScenePlay& s = world_->Scene();
  const auto blank = [&](int depth) {
    UseEffect(12, {10, depth, depth, 0, 0});
    DrawPattern();
    s.StartScreenEffect(1, 0, 0);
    s.RunScreenEffect(true);
    const std::vector<std::uint32_t> pixels = gfxtest::ReadPixels(&SDBackBuffer);
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, 16);
    return pixels == gfxtest::ReadPixels(&SDBackBuffer);
  };
  EXPECT_TRUE(blank(2000000));
  EXPECT_TRUE(blank(INT32_MAX));
  EXPECT_FALSE(blank(1000));
}

// A slide whose points lie further apart than the range reaches moves from its first point
// towards its second, never the other way, as a wrapped distance would.
TEST_P(ScreenEffectTest, ASlideBetweenPointsAtTheRangesEndsMovesTowardsItsSecondPoint) {
  cScenePlay& s = world_->Scene();
  // The box of colour 200 spans (10, 10) to (109, 59); the probe lies in it once it moved from
  // the first point (-100 or -50 dots) towards a second point at the far end of the range.
  const struct {
    std::vector<int> params;
    int probeX, probeY;
  } cases[] = {
      {{INT32_MAX, -100, 0, INT32_MAX, 0}, 5, 20},
      {{INT32_MAX, 0, -50, 0, INT32_MAX}, 20, 5},
  };
  for (const auto& c : cases) {
    UseEffect(1, c.params);
    s.StartScreenEffect(1, 0, 0);
    std::uint32_t box = 0;
    for (int frame = 0; frame < 61; ++frame) {
      DrawPattern();
      box = gfxtest::ReadPixels(&SDBackBuffer)[20 * 640 + 20];
      s.RunScreenEffect(false);
    }
    const std::vector<std::uint32_t> after = gfxtest::ReadPixels(&SDBackBuffer);
    EXPECT_EQ(after[static_cast<std::size_t>(c.probeY) * 640 + static_cast<std::size_t>(c.probeX)], box)
        << c.params[1] << " " << c.params[2];
  }
}

// An interlace of more divisions than the screen has lines draws bands of one line, shifted: the
// band's size is reckoned without wrapping, which would give bands of no size and the picture
// drawn whole, unshifted.
TEST_P(ScreenEffectTest, AnInterlaceOfTheMostDivisionsDrawsBandsOfOneLine) {
  cScenePlay& s = world_->Scene();
  for (const int kind : {4, 5}) {
    const auto frame = [&](int divisions) {
      UseEffect(kind, {10, 5, 5, divisions, 0});  // the shift stays at 5
      DrawPattern();
      s.StartScreenEffect(1, 0, 0);
      s.RunScreenEffect(false);
      return gfxtest::ReadPixels(&SDBackBuffer);
    };
    DrawPattern();
    const std::vector<std::uint32_t> unshifted = gfxtest::ReadPixels(&SDBackBuffer);
    const std::vector<std::uint32_t> lines = frame(640);  // one line a band either way
    EXPECT_NE(lines, unshifted) << kind;
    EXPECT_EQ(frame(INT32_MAX), lines) << kind;
  }
}

// Every screen-effect kind with its parameters at the ends of their 32-bit range, run and
// stepped for a few frames: run by the checker build, which stops at the first sum or product
// that passes 32 bits on the way to a blit.
TEST_P(ScreenEffectTest, EveryKindRunsWithItsParametersAtTheEndsOfTheRange) {
  cScenePlay& s = world_->Scene();
  for (int kind = 1; kind <= 13; ++kind) {
    for (const std::vector<int>& params : worldtest::EffectParamsAtTheEnds()) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " parameter 2 " << params[1]);
      UseEffect(kind, params);
      s.StartScreenEffect(1, 0, 0);
      for (int frame = 0; frame < 3 && s.ScreenEffect.entry.nIndex != 0; ++frame) {
        DrawPattern();
        s.RunScreenEffect(false);
      }
      s.StartScreenEffect(0, 0, 0);
    }
  }
}

// An iris whose centre lies beyond the range from the hero is a lens about a far point, as one
// a million dots away is; a wrapped centre would lie on the other side and give no lens at all.
TEST_P(ScreenEffectTest, AnIrisCentredBeyondTheRangeIsALensAboutAFarPoint) {
  cScenePlay& s = world_->Scene();
  const auto frame = [&](int c, int d) {
    UseEffect(12, {10, 0, 0, c, d});
    DrawPattern();
    s.StartScreenEffect(1, 0, 0);
    s.RunScreenEffect(true);
    return gfxtest::ReadPixels(&SDBackBuffer);
  };
  const struct {
    int c, d, nearC, nearD;
  } cases[] = {
      {INT32_MAX, 0, 1000000, 0},
      {INT32_MIN, 0, -1000000, 0},
      {0, INT32_MAX, 0, 1000000},
      {INT32_MIN, INT32_MIN, -1000000, -1000000},
  };
  for (const auto& k : cases) EXPECT_EQ(frame(k.c, k.d), frame(k.nearC, k.nearD)) << k.c << " " << k.d;
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenEffectTest, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

}  // namespace
