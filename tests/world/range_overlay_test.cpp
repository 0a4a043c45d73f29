// The range display of distance conditions: which conditions are shown, where the lines of a
// range lie, the disc of the circle shape, and the shade's phase.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "data/ed_flow.h"
#include "gfx/dd_fill.h"
#include "gfx/gfx_test_support.h"
#include "support/world_fixture.h"

namespace {

constexpr int kField = 40;
// The walker's screen box: 30 x 24 at (200, 300), so its middle is (215, 312).
constexpr int kLeft = 200, kTop = 300, kWidth = 30, kHeight = 24;

const gfxtest::Mode kDD32{"DD32", 0, 32, 1};
const gfxtest::Mode kD3D32{"D3D32", 1, 32, 1};
const gfxtest::Mode kDD8{"DD8", 0, 8, 0};

// A distance condition of `dots` = 3 x 16 + 5 = 53, shown always in colour 0, also while its
// character is absent or hidden.
cEdCondition Range(int shape, int display = 1) {
  cEdCondition c;
  c.nKind = kCondDistance;
  c.nShape = static_cast<std::uint8_t>(shape);
  c.nValue = 3;
  c.nRightIndex = 5;
  c.nLeftSource = static_cast<std::uint8_t>(display);
  c.nRightSource = 1;
  c.nRightTarget = 1;
  return c;
}
constexpr int kDots = 53;

class RangeOverlayTest : public gfxtest::LibraryTest {
 protected:
  void TearDown() override {
    world_.reset();
    FromEditor = savedFromEditor_;
    LibraryTest::TearDown();
  }
  void Open(const gfxtest::Mode& mode) {
    ASSERT_TRUE(InitWithPalette(mode));
    world_.emplace(std::vector<std::string>{"H.......e.", "##########"});
    world_->Build();
    ASSERT_FALSE(Scene().CharaList.empty());
    walker_ = &Scene().CharaList.front();
    walker_->Rect.left = kLeft;
    walker_->Rect.top = kTop;
    walker_->Rect.width = kWidth;
    walker_->Rect.height = kHeight;
    walker_->bOnScreen = walker_->bPresent = 1;
    walker_->nFacing = 1;
    Clear();
  }
  cScenePlay& Scene() { return world_->Scene(); }
  void Clear() { DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField); }
  bool Marked(int x, int y) {
    if (!field_) field_ = gfxtest::ShownEntry(kField);
    return gfxtest::PixelOf(&SDBackBuffer, x, y) != *field_;
  }
  // The marked columns of a row, or rows of a column.
  std::set<int> MarkedColumns(int y) {
    std::set<int> out;
    for (int x = 0; x < 640; ++x)
      if (Marked(x, y)) out.insert(x);
    return out;
  }
  std::set<int> MarkedRows(int x) {
    std::set<int> out;
    for (int y = 0; y < 480; ++y)
      if (Marked(x, y)) out.insert(y);
    return out;
  }
  bool AnythingDrawn() { return !MarkedColumns(5).empty() || !MarkedRows(5).empty(); }

  std::optional<worldtest::WorldFixture> world_;
  cChara* walker_ = nullptr;
  std::optional<DWORD> field_;
  int savedFromEditor_ = FromEditor.load();
};

TEST_F(RangeOverlayTest, ARangeIsShownByItsDisplaySettingTheTestPlayAndItsCharactersState) {
  Open(kDD32);
  struct Case {
    const char* name;
    int display;
    int fromEditor;
    bool absent, hidden, whileAbsent, whileHidden;
    bool drawn;
  };
  const Case cases[] = {
      {"display 0", 0, 1, false, false, true, true, false},
      {"display 1 in a play", 1, 0, false, false, true, true, true},
      {"display 2 in a play", 2, 0, false, false, true, true, false},
      {"display 2 in a test play", 2, 1, false, false, true, true, true},
      {"display 3 (unknown)", 3, 1, false, false, true, true, false},
      {"absent, not shown while absent", 1, 0, true, false, false, true, false},
      {"absent, shown while absent", 1, 0, true, false, true, false, true},
      {"hidden, not shown while hidden", 1, 0, false, true, true, false, false},
      {"hidden, shown while hidden", 1, 0, false, true, false, true, true},
      {"present and shown, flags off", 1, 0, false, false, false, false, true},
  };
  for (const Case& k : cases) {
    Clear();
    FromEditor = k.fromEditor;
    walker_->bPresent = k.absent ? 0 : 1;
    walker_->nHide = k.hidden ? 1 : 0;
    cEdCondition c = Range(0, k.display);
    c.nRightSource = k.whileAbsent ? 1 : 0;
    c.nRightTarget = k.whileHidden ? 1 : 0;
    walker_->DrawRange(&SDBackBuffer, c, 0);
    EXPECT_EQ(AnythingDrawn(), k.drawn) << k.name;
  }
}

TEST_F(RangeOverlayTest, TheOverlayShowsLivingCharactersOnScreenAndSkipsLatchedLists) {
  Open(kDD32);
  struct Case {
    const char* name;
    bool inFlow;  // else among the appearance conditions
    bool once, latched, dead, offScreen;
    int kind;
    bool drawn;
  };
  const Case cases[] = {
      {"appearance condition", false, false, false, false, false, kCondDistance, true},
      {"appearance, once-only and latched", false, true, true, false, false, kCondDistance, false},
      {"appearance, once-only, not yet latched", false, true, false, false, false, kCondDistance, true},
      {"appearance, latched but not once-only", false, false, true, false, false, kCondDistance, true},
      {"flow condition", true, false, false, false, false, kCondDistance, true},
      {"flow, once-only and latched", true, true, true, false, false, kCondDistance, false},
      {"flow, once-only, not yet latched", true, true, false, false, false, kCondDistance, true},
      {"flow, latched but not once-only", true, false, true, false, false, kCondDistance, true},
      {"a dead character", false, false, false, true, false, kCondDistance, false},
      {"off screen", true, false, false, false, true, kCondDistance, false},
      {"not a distance condition", true, false, false, false, false, kCondStatus3, false},
  };
  for (const Case& k : cases) {
    Clear();
    walker_->Def.conditions.clear();
    walker_->Def.flows.clear();
    walker_->Flows.Flows.clear();
    walker_->bCondLatch = 0;
    walker_->Def.bCondOnce = 0;
    cEdCondition c = Range(0);
    c.nKind = static_cast<std::uint8_t>(k.kind);
    if (k.inFlow) {
      cEdFlow flow;
      flow.bLatch = k.once ? 1 : 0;
      flow.conditions.push_back(c);
      walker_->Def.flows.push_back(cEdFlow{});  // a flow without conditions before it
      walker_->Def.flows.push_back(flow);
      walker_->Flows.Flows.resize(2);
      walker_->Flows.Flows[1].bCondLatched = k.latched ? 1 : 0;
    } else {
      walker_->Def.conditions.push_back(c);
      walker_->Def.bCondOnce = k.once ? 1 : 0;
      walker_->bCondLatch = k.latched ? 1 : 0;
    }
    walker_->bDead = k.dead ? 1 : 0;
    walker_->bOnScreen = k.offScreen ? 0 : 1;
    Scene().DrawRangeOverlay(&SDBackBuffer);
    EXPECT_EQ(AnythingDrawn(), k.drawn) << k.name;
  }
}

// A horizontal range is two full-height lines, a vertical one two full-width lines, at the ends
// of the range the condition is evaluated with: its back end at the box's near edge minus the
// size, its front end one past the box plus the size, or the box's middle on the side it does
// not reach.
TEST_F(RangeOverlayTest, TheLinesLieAtTheEndsOfTheRangeByShapeAndFacing) {
  Open(kDD32);
  constexpr int kMidX = kLeft + kWidth / 2, kMidY = kTop + kHeight / 2;
  struct Case {
    const char* name;
    int shape;
    int facing;  // 1 right
    std::set<int> ends;
  };
  const Case cases[] = {
      {"both sides", 0, 1, {kLeft - kDots, kLeft + kWidth + kDots}},
      {"both sides facing left", 0, 0, {kLeft - kDots, kLeft + kWidth + kDots}},
      {"ahead facing right", 1, 1, {kMidX, kLeft + kWidth + kDots}},
      {"ahead facing left", 1, 0, {kLeft - kDots, kMidX}},
      {"behind facing right", 2, 1, {kLeft - kDots, kMidX}},
      {"behind facing left", 2, 0, {kMidX, kLeft + kWidth + kDots}},
      {"vertical", 3, 1, {kTop - kDots, kTop + kHeight + kDots}},
      {"vertical ahead facing right", 4, 1, {kMidY, kTop + kHeight + kDots}},
      {"vertical ahead facing left", 4, 0, {kTop - kDots, kMidY}},
      {"vertical behind facing left", 5, 0, {kMidY, kTop + kHeight + kDots}},
      {"unknown shape", 7, 1, {}},
  };
  for (const Case& k : cases) {
    Clear();
    walker_->nFacing = k.facing;
    walker_->DrawRange(&SDBackBuffer, Range(k.shape), 0);
    const bool vertical = k.shape >= 3 && k.shape <= 5;
    EXPECT_EQ(vertical ? MarkedRows(5) : MarkedColumns(5), k.ends) << k.name;
    EXPECT_EQ(vertical ? MarkedRows(634) : MarkedColumns(474), k.ends) << k.name << ": the far side";
  }
  // A damaged size puts both ends far off the screen rather than overflowing back onto it.
  Clear();
  cEdCondition far = Range(0);
  far.nValue = INT32_MAX;
  walker_->DrawRange(&SDBackBuffer, far, 0);
  EXPECT_FALSE(AnythingDrawn());
}

// The disc of the circle shape around the box's middle; under Direct3D one larger than 64 is
// stretched from the scratch, within a stretched texel of the exact edge.
TEST_F(RangeOverlayTest, TheCircleShapeIsADiscAroundTheBoxsMiddle) {
  struct Case {
    const gfxtest::Mode* mode;
    int value;  // x 16 + 5
    int slack;
  };
  for (const Case& k : {Case{&kDD32, 2, 0}, Case{&kD3D32, 6, 2}}) {
    SCOPED_TRACE(k.mode->name);
    Open(*k.mode);
    cEdCondition c = Range(6);
    c.nValue = k.value;
    const int r = k.value * 16 + 5;
    walker_->DrawRange(&SDBackBuffer, c, 0);
    const int cx = kLeft + kWidth / 2, cy = kTop + kHeight / 2;
    EXPECT_TRUE(Marked(cx, cy));
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      EXPECT_TRUE(Marked(cx + dx * (r - k.slack), cy + dy * (r - k.slack))) << dx << ", " << dy;
      EXPECT_FALSE(Marked(cx + dx * (r + 1 + k.slack), cy + dy * (r + 1 + k.slack))) << dx << ", " << dy;
    }
    // The corner of the square round the disc is outside it.
    EXPECT_FALSE(Marked(cx + r - 2, cy + r - 2));
    world_.reset();
    field_.reset();
    DDUnInit();
    DDInitialised = 0;
  }
}

// Each call steps the phase through 0-31; every eighth step the lines take the next shade of
// their colour's group. With the 8-bit palette band cycling, the band itself pulses: the phase
// stands still and adds nothing.
TEST_F(RangeOverlayTest, ThePhaseStepsTheShadeUnlessTheEightBitPaletteBandCycles) {
  struct Case {
    const gfxtest::Mode* mode;
    int paletteCycle;
    bool steps;
  };
  for (const Case& k : {Case{&kD3D32, 1, true}, Case{&kDD8, 0, true}, Case{&kDD8, 1, false}}) {
    SCOPED_TRACE(std::string(k.mode->name) + (k.paletteCycle != 0 ? " cycling" : ""));
    Open(*k.mode);
    SystemData.bPaletteCycle = k.paletteCycle;
    cEdCondition c = Range(0);
    c.nLeftScope = 2;  // the group from 216
    walker_->Def.conditions.push_back(c);
    Scene().nRangePhase = 20;
    for (int call = 1; call <= 40; ++call) {
      Clear();
      Scene().DrawRangeOverlay(&SDBackBuffer);
      const int phase = k.steps ? (20 + call) % 32 : 20;
      ASSERT_EQ(Scene().nRangePhase, phase) << call;
      const int colour = k.steps ? 216 + phase / 8 : 216;
      ASSERT_EQ(gfxtest::PixelOf(&SDBackBuffer, kLeft - kDots, 100), gfxtest::ShownEntry(colour)) << call;
    }
    // A colour number beyond the eight takes the first group.
    walker_->Def.conditions[0].nLeftScope = 9;
    Clear();
    Scene().DrawRangeOverlay(&SDBackBuffer);
    const int phase = Scene().nRangePhase;
    EXPECT_EQ(gfxtest::PixelOf(&SDBackBuffer, kLeft - kDots, 100), gfxtest::ShownEntry(k.steps ? 208 + phase / 8 : 208));
    world_.reset();
    field_.reset();
    DDUnInit();
    DDInitialised = 0;
  }
}

}  // namespace
