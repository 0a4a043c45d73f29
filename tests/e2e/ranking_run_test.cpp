// The clear display's totals and ranking hint, the ranking display after an entry, and the
// world-map menu with its slot list, seen in the real program's frames along a story clear of
// Meadow, in Direct3D and in 8-bit DirectDraw: each where the program puts it.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/video/frame.h"
#include "program_run_fixture.h"
#include "screen_modes.h"
#include "sheet_cells.h"

namespace {

namespace fs = std::filesystem;
using namespace e2e;



std::string Script(const fs::path& folder) {
  const auto shot = [&](const char* name) { return "shot " + (folder / (std::string(name) + ".png")).string() + "\n"; };
  std::ostringstream s;
  e2e::NewGameToMeadow(s);
  s << "wait 10\n";
  Press(s, "Up");
  Press(s, "Z");
  // The spread, then hops to the orb; the clear display once its totals are in.
  s << "wait 200\ndown Down\nwait 2\nup Down\npress X\nwait 10\ndown Right\n";
  for (int i = 0; i < 23; ++i) s << "down Z\nwait 20\nup Z\npress X\nwait 7\n";
  s << "up Right\nwait 100\n" << shot("totals") << "wait 1\n";
  // F3, the name from the dialog, the ranking display; then the clear display again.
  s << "press F3\nwait 60\n" << shot("ranking") << "wait 1\npress Z\nwait 30\n" << shot("registered");
  s << "wait 1\npress Z\nwait 120\n";
  // The map's menu, then its save row's slot list.
  Press(s, "X");
  s << "wait 60\n" << shot("menu") << "wait 1\n";
  Press(s, "Z");
  s << "wait 10\n" << shot("slots") << "wait 1\npress Escape\nwait 100000\n";
  return s.str();
}

// Whether row y shows one colour from x `left` to x `right` (exclusive); that colour or nothing.
std::optional<std::uint32_t> Line(const platform::Frame& frame, int y, int left, int right) {
  const std::uint32_t colour = frame.At(left, y) & 0xFFFFFF;
  for (int x = left; x < right; ++x) {
    if ((frame.At(x, y) & 0xFFFFFF) != colour) return std::nullopt;
  }
  return colour;
}

class RankingRunTest : public ProgramRunTest, public testing::WithParamInterface<ScreenMode> {};

TEST_P(RankingRunTest, TheTotalsTheHintTheRankingPanelTheMapMenuAndTheSlotsLieWhereTheyBelong) {
  game_.Write("System.ini", std::string(GetParam().ini) + "ShowFps=0\nExit\n");
  game_.Write("keys.txt", Script(game_.path()));
  game_.Write("dialogs.txt", "name ABC\n");
  platform::ChildProcess program;
  Start(program, game_,
        {{"KESTREL_UNPACED", "1"},
         {"KESTREL_SEED", "5"},
         {"KESTREL_INPUT_SCRIPT", (game_.path() / "keys.txt").string()},
         {"KESTREL_DIALOG_SCRIPT", (game_.path() / "dialogs.txt").string()}});
  ASSERT_EQ(program.WaitForExit(kRunLimitMs), 0) << ReportLog(game_);
  const platform::BmpImage accessory = Sheet(game_.path(), "Accessory.bmp");
  const Cell mark{16, 48, 16, 16}, cursor{64, 0, 16, 16};

  // The totals box at (336, 224): every kind the sample keeps placed this first clear, so each
  // of its five rows carries the place mark at the box's left edge.
  const platform::Frame totals = Shot(game_.path(), "totals"), registered = Shot(game_.path(), "registered");
  std::vector<Place> rows;
  for (int kind = 0; kind < 5; ++kind) rows.push_back({336, 224 + 16 * kind});
  EXPECT_EQ(FoundAll(totals, accessory, mark), rows);
  EXPECT_EQ(FoundAll(registered, accessory, mark), rows);

  // The F3 hint is all that goes once the clear is registered: one line at y 456, centred on 320.
  Box hint;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if ((totals.At(x, y) & 0xFFFFFF) != (registered.At(x, y) & 0xFFFFFF)) hint.Add(x, y);
  EXPECT_GE(hint.top, 456);
  EXPECT_LT(hint.bottom, 456 + 16);
  EXPECT_GT(hint.right - hint.left, 100);
  EXPECT_LE(std::abs(hint.left + hint.right + 1 - 640), 16) << hint.left << " - " << hint.right;

  // The ranking display: the panel at (184, 64), the new entry's mark on its first row.
  EXPECT_EQ(FoundAll(Shot(game_.path(), "ranking"), accessory, mark), (std::vector<Place>{{184, 64 + 16}}));

  // The map's menu: its frame and cursor at (264, 192).
  EXPECT_EQ(FoundAll(Shot(game_.path(), "menu"), accessory, cursor), (std::vector<Place>{{264, 192}}));

  // The slot list at (152, 160): the cursor on its first row, ten rows 320 wide parted by lines
  // of one colour at the foot of each row but the last.
  const platform::Frame slots = Shot(game_.path(), "slots");
  EXPECT_EQ(FoundAll(slots, accessory, cursor), (std::vector<Place>{{152, 160}}));
  const std::optional<std::uint32_t> line = Line(slots, 160 + 15, 153, 471);
  ASSERT_TRUE(line.has_value());
  for (int row = 0; row < 9; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(Line(slots, 160 + 16 * row + 15, 153, 471), line);
    EXPECT_NE(Line(slots, 160 + 16 * row + 7, 153, 471), line);
  }
  EXPECT_NE(Line(slots, 160 + 16 * 9 + 15, 153, 471), line) << "no line under the last row";
}

INSTANTIATE_TEST_SUITE_P(Modes, RankingRunTest, testing::Values(kDirect3DWindow, kDirectDraw8), ScreenModeName);

}  // namespace
