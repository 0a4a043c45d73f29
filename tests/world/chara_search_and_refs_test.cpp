// Character searches, graphic references and references to removed characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/system_ini.h"
#include "data/database.h"
#include "gfx/dd_state.h"
#include "gfx/surface_records.h"
#include "support/bad_index_log.h"
#include "support/world_fixture.h"
#include "world/chara_search.h"
#include "world/graphic_ref.h"

namespace {

using worldtest::WorldFixture;

class SearchTest : public testing::Test {
 protected:
  SearchTest() : world({"H.e.e.e...", "##########"}) {
    world.Build();
    for (cChara& c : world.Scene().CharaList) {
      list.push_back(&c);
      c.UpdateScreenRect();
      c.bPresent = 1;
      c.bOnScreen = 1;
    }
  }
  WorldFixture world;
  cList<cCharaBase*> list;
};

TEST_F(SearchTest, FiltersAndComparisons) {
  CharaFilter f;
  EXPECT_EQ(FindChara(list, f)->nNumber, 1);
  f.skipSelf = true;
  f.selfNumber = 1;
  EXPECT_EQ(FindChara(list, f)->nNumber, 2);
  world.Chara(3)->Vars[4] = 12;
  f.byValue = true;
  f.valueIndex = 4;
  f.value = 6;
  f.comparison = 6;  // a multiple of 6; 0 is one too
  EXPECT_EQ(FindChara(list, f)->nNumber, 2);
  f.value = 0;
  EXPECT_EQ(FindChara(list, f)->nNumber, 2);
  f.comparison = 7;
  EXPECT_EQ(FindChara(list, f), nullptr);
  world.Chara(2)->bDead = 1;
  f = CharaFilter{};
  f.skipSelf = true;
  f.selfNumber = 1;
  EXPECT_EQ(FindChara(list, f)->nNumber, 3);
}

// The search names an ID as the flow's signed byte; a definition's ID of 128 and more is the
// same byte, so ID 200 is found by -56 and 100 by 100.
TEST_F(SearchTest, AnIdIsMatchedAsASignedByteOnBothSides) {
  world.Chara(2)->Def.nCharaId = 200;
  world.Chara(3)->Def.nCharaId = 100;
  CharaFilter f;
  f.byId = true;
  struct Case {
    int id;
    int found;
  };
  for (const Case& c : {Case{-56, 2}, Case{100, 3}, Case{200, 0}, Case{56, 0}}) {
    f.charaId = c.id;
    cCharaBase* found = FindChara(list, f);
    EXPECT_EQ(found == nullptr ? 0 : found->nNumber, c.found) << "ID " << c.id;
  }
}

TEST_F(SearchTest, NearestPrefersOnScreenAndTheEarlierOfEquals) {
  cChara& a = *world.Chara(1);
  cChara& b = *world.Chara(3);
  const double cx = (a.Rect.left + b.Rect.left) / 2.0 + (a.Rect.width >> 1);
  const double cy = a.Rect.top + (a.Rect.height >> 1);
  // Characters 1 and 3 stand at equal distances from the point between them.
  world.Chara(2)->bOnScreen = 0;
  EXPECT_EQ(FindNearestChara(cx, cy, list, 0, CharaFilter{})->nNumber, 1);
  EXPECT_EQ(FindNearestChara(cx, cy, list, 1, CharaFilter{})->nNumber, 2);
  a.bOnScreen = 0;
  b.bOnScreen = 0;
  EXPECT_EQ(FindNearestChara(cx, cy, list, 0, CharaFilter{})->nNumber, 2);  // only off screen
  EXPECT_EQ(FindNearestChara(cx, cy, list, 2, CharaFilter{}), nullptr);
}

// A character that is not present is passed over by the rules that ask for presence, however
// near it stands, but the on-screen rule asks only for the screen.
TEST_F(SearchTest, NearestPassesOverACharacterNotPresent) {
  cChara& nearest = *world.Chara(1);
  const double cx = nearest.Rect.CentreX();
  const double cy = nearest.Rect.CentreY();
  nearest.bPresent = 0;
  struct Row {
    int rule;
    int onScreenOfSecond;  // the next nearest, character 2; character 3 stays on screen
    int expected;          // 0: none
  };
  const Row rows[] = {
      {0, 1, 2}, {0, 0, 3}, {1, 1, 2}, {1, 0, 2}, {2, 1, 1}, {2, 0, 1},
  };
  for (const Row& row : rows) {
    world.Chara(2)->bOnScreen = row.onScreenOfSecond;
    const cCharaBase* found = FindNearestChara(cx, cy, list, row.rule, CharaFilter{});
    ASSERT_NE(found, nullptr) << "rule " << row.rule;
    EXPECT_EQ(found->nNumber, row.expected) << "rule " << row.rule << " on screen " << row.onScreenOfSecond;
  }
  // With the only on-screen character absent and every other off screen, rule 0 falls back to the
  // present ones off screen, never to the absent one.
  for (cChara& c : world.Scene().CharaList) c.bOnScreen = 0;
  nearest.bOnScreen = 1;
  EXPECT_EQ(FindNearestChara(cx, cy, list, 0, CharaFilter{})->nNumber, 2);
  EXPECT_EQ(FindNearestChara(cx, cy, list, 2, CharaFilter{})->nNumber, 1);
  // Off screen too, the absent one is still the nearest: the fall-back passes over it as well.
  nearest.bOnScreen = 0;
  EXPECT_EQ(FindNearestChara(cx, cy, list, 0, CharaFilter{})->nNumber, 2);
}

TEST(GraphicRefTest, CharacterSheetCells) {
  const int backend = DDBackend;
  const int stretch = SystemIni.DD_VideoStretch;
  DDBackend = 0;
  SystemIni.DD_VideoStretch = 1;  // the first pair
  GraphicRef ref;
  ref.Set(0, 1, 17, 3, 0, 0);
  EXPECT_EQ(ref.nRow, 6);  // bmp\Character2.bmp
  EXPECT_EQ(ref.nSrcX, 96);
  EXPECT_EQ(ref.nSrcY, 64);
  ref.Set(0, 1, 17, 23, 0, 0);
  EXPECT_EQ(ref.nRow, 7);  // its mirrored sheet
  EXPECT_EQ(ref.nSrcX, 96);
  ref.Set(1, 1, 17, 3, 1, 2);  // drawing a character facing right, two poses on
  EXPECT_EQ(ref.nRow, 7);
  EXPECT_EQ(ref.nSrcX, 160);
  ref.Set(0, 1, 15 * 8, 0, 0, 0);  // beyond the eight sheets: the first character
  EXPECT_EQ(ref.nRow, 4);
  EXPECT_EQ(ref.nSrcY, 0);
  {
    // A loaded sheet 10 poses wide: a pose past its edge draws the first character of the
    // first sheet, in the facing asked for.
    const int savedW = SurfaceRecords[6].nWidth;
    const int savedH = SurfaceRecords[6].nHeight;
    SurfaceRecords[6].nWidth = SurfaceRecords[7].nWidth = 320;
    SurfaceRecords[6].nHeight = SurfaceRecords[7].nHeight = 480;
    ref.Set(1, 1, 17, 9, 1, 0);
    EXPECT_EQ(ref.nRow, 7);
    EXPECT_EQ(ref.nSrcX, 288);
    ref.Set(1, 1, 17, 9, 1, 1);  // one pose on: outside
    EXPECT_EQ(ref.nRow, 5);
    EXPECT_EQ(ref.nSrcX, 0);
    EXPECT_EQ(ref.nSrcY, 0);
    ref.Set(0, 1, 17, 10, 0, 0);
    EXPECT_EQ(ref.nRow, 4);
    EXPECT_EQ(ref.nSrcX, 0);
    // Poses whose column lies past 32 bits of dots, which wrapped would come back onto the
    // sheet: outside as well, the first character in the facing asked for (a pose from 20 on is
    // the mirrored one).
    struct Far {
      int type, pose, extra, row;
    };
    for (const Far& f : {Far{0, (1 << 27) + 20, 0, 5}, Far{0, (1 << 27) + 21, 0, 5}, Far{1, 1 << 27, 1, 4}}) {
      ref.Set(f.type, 1, 17, f.pose, 0, f.extra);
      EXPECT_EQ(ref.nRow, f.row) << f.pose << "+" << f.extra;
      EXPECT_EQ(ref.nSrcX, 0) << f.pose << "+" << f.extra;
    }
    SurfaceRecords[6].nWidth = SurfaceRecords[7].nWidth = savedW;
    SurfaceRecords[6].nHeight = SurfaceRecords[7].nHeight = savedH;
  }
  SystemIni.DD_VideoStretch = 0;
  ref.Set(0, 1, 17, 3, 0, 0);
  EXPECT_EQ(ref.nRow, 24);  // the twin
  ref.Set(0, 0, 16, 0, 0, 0);
  EXPECT_EQ(ref.nSrcX, 32);
  EXPECT_EQ(ref.nSrcY, 32);
  DDBackend = backend;
  SystemIni.DD_VideoStretch = stretch;
}

TEST(GraphicRefTest, AnExceptionPictureTakesItsCellsFromItsOwnRecord) {
  const cVector<cEdBmpCharaExc> saved = Database.CharaBitmaps;
  // Record 0 is the default entry; picture p draws from record p and the surfaces built for it.
  Database.CharaBitmaps.assign(3, cEdBmpCharaExc{});
  Database.CharaBitmaps[1].bLargeCell = 1;
  Database.CharaBitmaps[1].nCellSize = 2;
  GraphicRef ref;
  ref.Set(0, 4, 1, 9, 0, 0);  // 64-dot cells, eight a row: cell 9 is the second of the second row
  EXPECT_EQ(ref.nSrcX, 64);
  EXPECT_EQ(ref.nSrcY, 64);
  EXPECT_EQ(ref.nMultiplier, 2);
  ref.Set(0, 4, 2, 9, 0, 0);  // record 2 keeps 32-dot cells, sixteen a row
  EXPECT_EQ(ref.nSrcX, 288);
  EXPECT_EQ(ref.nSrcY, 0);
  EXPECT_EQ(ref.nMultiplier, 1);
  {
    // A picture past the list is reported by the checked list; its cell comes from record 0.
    testsupport::BadIndexLog log;
    ref.Set(0, 4, 3, 9, 0, 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{testsupport::BadIndexLog::VectorLine(3, 3, sizeof(cEdBmpCharaExc))});
    EXPECT_EQ(log.Closes(), 1);
    EXPECT_EQ(ref.nSrcX, 288);
    EXPECT_EQ(ref.nMultiplier, 1);
  }
  // A cell whose row lies past 32 bits of dots stays past the sheet's end, where a wrapped row
  // would draw cell 9 again.
  ref.Set(0, 4, 1, (1 << 29) + 9, 0, 0);
  EXPECT_EQ(ref.nSrcX, 64);
  EXPECT_EQ(ref.nSrcY, INT32_MAX);
  Database.CharaBitmaps = saved;
}

TEST(RemovedTargetTest, ATargetRemovedMidFrameReadsAsNone) {
  WorldFixture world({"H.e.e.e...", "##########"});
  world.Build();
  cChara& registered = *world.Chara(1);
  cChara& stale = *world.Chara(3);
  registered.nTarget = 2;
  world.Chara(2)->TargetedBy.push_back(1);
  stale.nTarget = 2;  // a number nobody told the target about
  // The prey asks for its removal and sets the kill flag: the next character's pass removes
  // it through the hero's HP check, in the middle of the pass.
  world.flows.scripts[2] = [&world](cCharaBase& c, int) {
    c.bKillRequest = 1;
    world.Scene().nKillFlag = 1;
    return 0;
  };
  std::vector<bool> resolved;
  world.flows.scripts[3] = [&world, &resolved](cCharaBase& c, int) {
    resolved.push_back(world.Scene().FindCharaByNumber(c.nTarget) != nullptr);
    return 0;
  };
  world.Step(1);
  EXPECT_EQ(world.Chara(2), nullptr);
  EXPECT_EQ(registered.nTarget, -1);
  EXPECT_EQ(stale.nTarget, 2);
  EXPECT_EQ(resolved, std::vector<bool>{false});
}

}  // namespace
