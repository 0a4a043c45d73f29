// Volleys and formations with a recording spawn step, and the summons' refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "data/common_palette.h"
#include "data/system_data.h"
#include "support/world_fixture.h"
#include "world/volley.h"

namespace {

using worldtest::WorldFixture;

class VolleyTest : public testing::Test {
 protected:
  VolleyTest() : world({"..........", "..........", "H.......e.", "##########"}, 1) {
    rec.nScale = 1;
    rec.nCount = 1;
    rec.nSpeed = 50;  // 5 pixels per frame
    command.record = &points;
  }
  void Build() {
    world.Build();
    Walker().UpdateScreenRect();
  }
  cChara& Walker() { return *world.Chara(1); }
  // The angle of a recorded velocity in the shots' convention (0 flies left, 90 up).
  static double AngleOf(const ShotSpawn& p) {
    double a = std::atan2(-p.vy, -p.vx) * 180 / 3.141592653589793;
    if (a < -1e-9) a += 360;
    return a;
  }
  WorldFixture world;
  cEdShot rec;
  VolleyCommand command;
  std::vector<ShotSpawn> points;
};

TEST_F(VolleyTest, NoShotsPerRowMakesNothingInEveryFormation) {
  Build();
  rec.nCount = 0;
  rec.nFormTarget = 1;
  for (int f = 0; f < 6; ++f) {
    rec.nFormation = static_cast<std::uint8_t>(f);
    FireShots(Walker(), command, rec);
    EXPECT_TRUE(points.empty()) << "formation " << f;
  }
}

// Six formations and thirteen directions: a formation past them lays out nothing, and a
// direction past them is the shooter's forward one.
TEST_F(VolleyTest, NumbersPastTheFormationAndDirectionTablesLayNothingOrFaceForward) {
  Build();
  rec.nFormTarget = 1;
  for (const int f : {6, 255}) {
    rec.nFormation = static_cast<std::uint8_t>(f);
    FireShots(Walker(), command, rec);
    EXPECT_TRUE(points.empty()) << "formation " << f;
  }
  for (const int facing : {0, 1}) {
    for (const int direction : {13, 255}) {
      EXPECT_EQ(ResolveDirCode(direction, facing, 0), ResolveDirCode(0, facing, 0)) << direction << facing;
    }
  }
}

TEST_F(VolleyTest, SpreadFansAroundTheBaseDirection) {
  Build();
  rec.nFormation = 2;
  rec.nDirection = 2;  // left: base angle 0
  rec.nFormParam[0] = 30;
  const struct {
    int n;
    std::vector<double> angles;
  } cases[] = {{2, {345, 15}}, {3, {330, 0, 30}}, {1, {0}}};
  for (const auto& c : cases) {
    points.clear();
    rec.nCount = static_cast<std::uint8_t>(c.n);
    FireShots(Walker(), command, rec);
    ASSERT_EQ(points.size(), c.angles.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(AngleOf(points[i]), c.angles[i], 1e-9) << "n " << c.n << " shot " << i;
      EXPECT_NEAR(std::hypot(points[i].vx, points[i].vy), 5.0, 1e-12);
      EXPECT_EQ(points[i].x, points[0].x);  // one start point
    }
  }
}

TEST_F(VolleyTest, StraightALeftIsAColumnCentredOnTheShooterOneGapApart) {
  Build();
  rec.nFormation = 0;
  rec.nDirection = 2;
  rec.nCount = 2;
  rec.nFormParam[0] = 1;  // 16 pixels
  cChara& w = Walker();
  FireShots(w, command, rec);
  ASSERT_EQ(points.size(), 2u);
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  EXPECT_EQ(points[0].x, w.Rect.left + sx + 1 - 16);
  EXPECT_EQ(points[1].x, points[0].x);
  EXPECT_EQ(points[1].y - points[0].y, 16 + 16);
  // Centred: the middle of the pair's span is the shooter's vertical centre.
  const int top = points[0].y;
  const int bottom = points[1].y + 16;
  EXPECT_EQ((top + bottom) / 2, sy + w.Rect.top + (w.Rect.height >> 1));
  EXPECT_EQ(points[0].vx, -5.0);
  EXPECT_EQ(points[0].vy, 0.0);
}

// Straight B stands its column on the shooter's feet, rising one gap apart: beside the side it
// fires to, and for straight up or down beside the side the shooter faces.
TEST_F(VolleyTest, StraightBStandsItsColumnOnTheShootersFeet) {
  Build();
  rec.nFormation = 1;
  rec.nCount = 2;
  rec.nFormParam[0] = 1;  // 16 pixels
  cChara& w = Walker();
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  const int leftX = w.Rect.left + sx + 1 - 16;
  const int rightX = sx + w.Rect.left + w.Rect.width;
  const int feetY = sy + w.Rect.top + w.Rect.height - 1 - 16 + 1;
  const double c = 0.7071067811865476;
  struct Case {
    const char* name;
    int direction, facing, x;
    double vx, vy;
  };
  const Case cases[] = {
      {"left", 2, 1, leftX, -5, 0},
      {"right", 3, 0, rightX, 5, 0},
      {"up, facing right", 6, 1, rightX, 0, -5},
      {"down, facing left", 7, 0, leftX, 0, 5},
      {"down and right", 11, 0, rightX, 5 * c, 5 * c},
      {"up and left", 8, 1, leftX, -5 * c, -5 * c},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    points.clear();
    w.nFacing = t.facing;
    rec.nDirection = static_cast<std::uint8_t>(t.direction);
    FireShots(w, command, rec);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, t.x);
    EXPECT_EQ(points[1].x, t.x);
    EXPECT_EQ(points[0].y, feetY);
    EXPECT_EQ(points[1].y, feetY - 32);
    EXPECT_NEAR(points[0].vx, t.vx, 1e-12);
    EXPECT_NEAR(points[0].vy, t.vy, 1e-12);
  }
}

// The mirror byte turns the angle of every volley to 360 - angle for a shooter facing right.
TEST_F(VolleyTest, TheMirrorByteTurnsEachVolleysAngleForAShooterFacingRight) {
  Build();
  rec.nFormation = 4;  // one shot at the angle
  rec.nDirection = 2;  // base angle 0
  rec.nAngle = 30;
  rec.nVolleys = 1;
  rec.nAngleStep = 10;
  struct Case {
    int mirror, facing;
    double first, second;
  };
  const Case cases[] = {{0, 1, 30, 40}, {1, 0, 30, 40}, {1, 1, 330, 320}};
  for (const Case& t : cases) {
    points.clear();
    rec.bMirrorAngle = static_cast<std::uint8_t>(t.mirror);
    Walker().nFacing = t.facing;
    FireShots(Walker(), command, rec);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(AngleOf(points[0]), t.first, 1e-9) << t.mirror << t.facing;
    EXPECT_NEAR(AngleOf(points[1]), t.second, 1e-9) << t.mirror << t.facing;
  }
}

// Thunder comes in from the screen's edge toward the target, its rows one gap apart (none under
// the old 5-5-5 rule), each row a train of shots side by side across the course, the trains
// centred on the target.
TEST_F(VolleyTest, ThunderComesInFromTheEdgeInTrainsCentredOnTheTarget) {
  Build();
  rec.nFormation = 3;
  rec.nFormTarget = 1;  // the hero
  rec.nCount = 2;       // rows
  rec.nFormParam[0] = 1;  // a 16-pixel gap between rows
  rec.nFormParam[1] = 2;  // two shots a train
  rec.nFormParam[2] = 1;  // 16 pixels apart
  cPlayer& hero = world.Hero();
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  struct Case {
    const char* name;
    int direction, legacy555;
    int x, y;  // the first shot
    int rowX, rowY, trainX, trainY;
    double vx, vy;
  };
  const int centreX = sx + hero.Rect.left + (hero.Rect.width >> 1) - 8;
  const int centreY = sy + hero.Rect.top + (hero.Rect.height >> 1) - 8;
  const Case cases[] = {
      {"down from the top", 7, 0, centreX - 8, sy, 0, 32, 16, 0, 0, 5},
      {"down, old rule", 7, 1, centreX - 8, sy, 0, 16, 16, 0, 0, 5},
      {"right from the left edge", 3, 0, sx, centreY - 8, 32, 0, 0, 16, 5, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    points.clear();
    SystemData.bLegacy555 = t.legacy555;
    rec.nDirection = static_cast<std::uint8_t>(t.direction);
    FireShots(Walker(), command, rec);
    ASSERT_EQ(points.size(), 4u);
    for (int row = 0; row < 2; ++row) {
      for (int k = 0; k < 2; ++k) {
        const ShotSpawn& p = points[static_cast<std::size_t>(2 * row + k)];
        EXPECT_EQ(p.x, t.x + row * t.rowX + k * t.trainX) << row << k;
        EXPECT_EQ(p.y, t.y + row * t.rowY + k * t.trainY) << row << k;
        EXPECT_EQ(p.vx, t.vx);
        EXPECT_EQ(p.vy, t.vy);
      }
    }
  }
  SystemData.bLegacy555 = 0;
}

// Trains so many and so far apart that they reach past 32 bits on both sides of the target: each
// lies beyond the one before, the two in the middle straddle the target by half the spacing,
// and the outermost are held at the ends of the range on their own side, never wrapped round
// to the other, where the map's clamp would put them on the wrong edge.
TEST_F(VolleyTest, ThunderTrainsPastTheRangeStayInOrderOnTheirOwnSide) {
  Build();
  rec.nFormation = 3;
  rec.nFormTarget = 1;
  rec.nCount = 1;
  rec.nFormParam[1] = 30000;  // trains
  rec.nFormParam[2] = 30000;  // 480,000 dots apart
  const cPlayer& hero = world.Hero();
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  const int centreX = sx + hero.Rect.left + (hero.Rect.width >> 1) - 8;
  const int centreY = sy + hero.Rect.top + (hero.Rect.height >> 1) - 8;
  for (const int direction : {3, 7, 9, 10}) {
    SCOPED_TRACE(direction);
    points.clear();
    rec.nDirection = static_cast<std::uint8_t>(direction);
    FireShots(Walker(), command, rec);
    ASSERT_EQ(points.size(), 30000u);
    const bool across = direction == 3;  // trains stacked down the screen, else along it
    const auto along = [&](const ShotSpawn& p) { return across ? p.y : p.x; };
    for (std::size_t i = 1; i < points.size(); ++i) {
      ASSERT_LE(along(points[i - 1]), along(points[i])) << i;
      if (direction >= 9) {
        ASSERT_LE(points[i - 1].y, points[i].y) << i;
      }
    }
    EXPECT_EQ(along(points.front()), INT32_MIN);
    EXPECT_EQ(along(points.back()), INT32_MAX);
    if (direction < 8) {
      const int centre = across ? centreY : centreX;
      EXPECT_EQ(along(points[14999]), centre - 240000);
      EXPECT_EQ(along(points[15000]), centre + 240000);
    }
  }
}

TEST_F(VolleyTest, DirectionCodesFollowTheFacing) {
  const struct {
    int direction, facing, code;
  } cases[] = {{0, 1, 3}, {0, 0, 2}, {1, 1, 2}, {4, 1, 7}, {4, 0, 6}, {5, 1, 6}, {5, 0, 7}, {9, 0, 9}, {12, 1, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveDirCode(c.direction, c.facing, 0), c.code) << c.direction << "/" << c.facing;
  }
}

TEST_F(VolleyTest, ThunderAndSurroundWithoutATargetMakeNothing) {
  Build();
  rec.nCount = 3;
  rec.nFormTarget = 0;
  Walker().nTarget = -1;
  for (const int f : {3, 5}) {
    rec.nFormation = static_cast<std::uint8_t>(f);
    FireShots(Walker(), command, rec);
    EXPECT_TRUE(points.empty()) << f;
  }
}

TEST_F(VolleyTest, SurroundPutsPointsOnACircleFlyingInwards) {
  Build();
  rec.nFormation = 5;
  rec.nFormTarget = 1;  // the hero
  rec.nCount = 4;
  rec.nFormParam[0] = 2;  // radius 32
  rec.nDirection = 2;
  FireShots(Walker(), command, rec);
  ASSERT_EQ(points.size(), 4u);
  cPlayer& hero = world.Hero();
  const int cx = hero.Rect.left + (hero.Rect.width >> 1) + static_cast<int>(world.Scene().ScrollX.dPos) - 8;
  const int cy = hero.Rect.top + (hero.Rect.height >> 1) + static_cast<int>(world.Scene().ScrollY.dPos) - 8;
  // (int)(r cos u + 0.5) truncates towards zero: the negative side lands a pixel short.
  const int expected[4][2] = {{32, 0}, {0, 32}, {-31, 0}, {0, -31}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(points[k].x - cx, expected[k][0]) << k;
    EXPECT_EQ(points[k].y - cy, expected[k][1]) << k;
    // Inwards: the velocity points back to the centre.
    EXPECT_LE(points[k].vx * expected[k][0] + points[k].vy * expected[k][1], 0);
  }
}

TEST_F(VolleyTest, ADiagonalRowLiesOnTheHandComputedPoints) {
  Build();
  rec.nFormation = 0;
  rec.nDirection = 11;  // down-right
  rec.nCount = 2;
  rec.nFormParam[0] = 0;
  cChara& w = Walker();
  FireShots(w, command, rec);
  ASSERT_EQ(points.size(), 2u);
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  const int L = w.Rect.left, T = w.Rect.top, pw = w.Rect.width, ph = w.Rect.height;
  const int R = L + pw - 1, B = T + ph - 1;
  const double c = 0.7071067811865476;
  const int x = static_cast<int>(static_cast<int>(pw / 2 + sx + L + c * (R + 8 - pw / 2 - L + 1) - 8) - c * 1 * 8);
  const int y = static_cast<int>(1 * 8 * c + static_cast<int>(sy + T + ph / 2 + c * (B + 8 - T - ph / 2 + 1) - 8));
  EXPECT_EQ(points[0].x, x);
  EXPECT_EQ(points[0].y, y);
  EXPECT_EQ(points[1].x - points[0].x, 16);
  EXPECT_EQ(points[1].y - points[0].y, -16);
  EXPECT_NEAR(points[0].vx, 5 * c, 1e-12);
  EXPECT_NEAR(points[0].vy, 5 * c, 1e-12);
}

TEST_F(VolleyTest, ATurnedLayoutRotatesTheFirstPointAboutTheShooter) {
  Build();
  rec.nFormation = 0;
  rec.nDirection = 2;
  rec.nAngle = 90;  // left turned by 90: up
  rec.bRotate = 1;
  rec.nCount = 1;
  cChara& w = Walker();
  FireShots(w, command, rec);
  ASSERT_EQ(points.size(), 1u);
  const int sx = static_cast<int>(world.Scene().ScrollX.dPos);
  const int sy = static_cast<int>(world.Scene().ScrollY.dPos);
  const int L = w.Rect.left, T = w.Rect.top, pw = w.Rect.width, ph = w.Rect.height;
  const int R = L + pw - 1, B = T + ph - 1;
  const double c = 0.7071067811865476;
  const double r = (B + 8 - T - ph / 2 + 1) * c;
  const double t = c * (8 + R - L - pw / 2 + 1);
  const double phi = (90 + 225) * 0.017453292519943278;
  EXPECT_EQ(points[0].x, static_cast<int>(L + pw / 2 + sx + r * std::sin(phi) + t * std::cos(phi) - 8));
  EXPECT_EQ(points[0].y, static_cast<int>(T + ph / 2 + sy + t * std::sin(phi) - r * std::cos(phi) - 8));
  EXPECT_NEAR(points[0].vx, 0, 1e-12);
  EXPECT_NEAR(points[0].vy, -5, 1e-12);  // up
}

TEST_F(VolleyTest, VolleysStepSpeedAndAngle) {
  Build();
  rec.nFormation = 4;  // burst
  rec.nCount = 1;
  rec.nDirection = 2;
  rec.nVolleys = 2;
  rec.nSpeedStep = 10;
  rec.nAngleStep = 90;
  FireShots(Walker(), command, rec);
  ASSERT_EQ(points.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(points[i].volley, i);
    EXPECT_NEAR(std::hypot(points[i].vx, points[i].vy), 5.0 + i, 1e-12);
    EXPECT_NEAR(AngleOf(points[i]), 90.0 * i, 1e-9);
  }
}

// A record's counts past the editor's are fired as they are, up to the kit's extremes in one
// firing (127 a row in 50 trains over 21 volleys); a firing that would pass them stops at the
// volley that would.
TEST_F(VolleyTest, AFiringMakesEveryVolleyUpToTheKitsExtremes) {
  Build();
  struct Row {
    int formation, count, trains, volleys;
    std::size_t made;
    int lastVolley;
  };
  const Row rows[] = {
      {4, 200, 0, 30, 200 * 31, 30},
      {3, 127, 50, 20, 127 * 50 * 21, 20},
      {3, 255, 50, 255, 255 * 50 * 10, 9},
      {4, 255, 0, 255, 255 * 256, 255},
  };
  rec.nFormTarget = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "formation " << row.formation << ", " << row.count << " a row, "
                                    << row.trains << " trains, " << row.volleys << " volleys");
    points.clear();
    rec.nFormation = static_cast<std::uint8_t>(row.formation);
    rec.nCount = static_cast<std::uint8_t>(row.count);
    rec.nFormParam[1] = static_cast<std::int16_t>(row.trains);
    rec.nVolleys = static_cast<std::uint8_t>(row.volleys);
    FireShots(Walker(), command, rec);
    ASSERT_EQ(points.size(), row.made);
    EXPECT_EQ(points.back().volley, row.lastVolley);
  }
}

TEST_F(VolleyTest, SummonsRefuseBadIndicesAndPlayerOperatedCharacters) {
  Build();
  const cVector<cEdChara> saved = CommonPalette.Charas;
  cEdChara player = worldtest::WalkerTemplate();
  player.nOperator = 0;
  CommonPalette.Charas = cVector<cEdChara>{cEdChara{}, player};
  rec.nSummonPalette = 0;
  rec.nSummonIndex = 1;
  command.kind = kMakeChara;
  SummonChara(Walker(), command, rec);
  EXPECT_TRUE(points.empty());
  rec.nSummonIndex = 7;
  SummonChara(Walker(), command, rec);
  SummonItem(Walker(), command, rec);
  SummonBlock(Walker(), command, rec);
  EXPECT_TRUE(points.empty());
  CommonPalette.Charas[1].nOperator = 1;
  CommonPalette.Charas[1].nGiant = 2;
  rec.nSummonIndex = 1;
  SummonChara(Walker(), command, rec);
  ASSERT_EQ(points.size(), 1u);
  // The point is laid out for the summoned character's own size, at a speed of one.
  EXPECT_EQ(points[0].w, 64);
  EXPECT_EQ(points[0].h, 64);
  EXPECT_EQ(std::hypot(points[0].vx, points[0].vy), 1.0);
  CommonPalette.Charas = saved;
}

TEST_F(VolleyTest, BlockModeTwoChangesACellSharedByItsPointsOnceAndToggles) {
  Build();
  const cVector<cEdBlock> saved = CommonPalette.Blocks;
  cEdBlock brick;
  brick.nPicture = 5;
  brick.nHitKind = 1;
  CommonPalette.Blocks = cVector<cEdBlock>{cEdBlock{}, brick};
  command.record = nullptr;
  command.kind = kMakeBlock;
  rec.nSummonPalette = 0;
  rec.nSummonIndex = 1;
  rec.nFormation = 2;  // a spread: every point starts at one place
  rec.nCount = 3;
  rec.nBlockMode = 2;
  cScenePlay& s = world.Scene();
  SummonBlock(Walker(), command, rec);
  ASSERT_EQ(s.ChangedCells.size(), 1u);
  const int cell = s.ChangedCells[0];
  EXPECT_EQ(s.BlockMap.Block(cell).nPicture, 5);  // placed once, not toggled back by the other points
  SummonBlock(Walker(), command, rec);  // each summon starts a fresh record: the block goes
  EXPECT_EQ(s.ChangedCells.size(), 1u);
  EXPECT_EQ(s.BlockMap.Block(cell).nPicture, 0);
  rec.nBlockMode = 0;
  s.ChangedCells.clear();
  SummonBlock(Walker(), command, rec);
  EXPECT_TRUE(s.ChangedCells.empty());
  EXPECT_EQ(s.BlockMap.Block(cell).nPicture, 5);
  CommonPalette.Blocks = saved;
}

TEST_F(VolleyTest, FiredShotsFlyAndAHomingShotJoinsItsTargetsList) {
  Build();
  command.record = nullptr;
  rec.nFormation = 2;
  rec.nCount = 3;
  rec.nFormParam[0] = 20;
  rec.nDirection = 0;
  rec.nTrajectory = 6;
  rec.nTrajParam[1] = 999;
  cChara& w = Walker();
  w.nTarget = 0;
  FireShots(w, command, rec);
  ASSERT_EQ(world.Scene().ShotList.size(), 3u);
  EXPECT_EQ(world.Hero().HomingShots.size(), 3u);
  const int group = world.Scene().ShotList.front().Rec->nGroup;
  EXPECT_EQ(world.Scene().ShotGroups[group].size(), 3u);
  world.Step(1);
  EXPECT_EQ(world.Scene().ShotGroups[group].size(), world.Scene().ShotList.size());
  // A shot that stopped at its range's end flies on as kind 0, and still leaves its target's
  // list when it goes.
  cShotObj& stopped = world.Scene().ShotList.front();
  stopped.nTrajectory = 0;
  const int number = stopped.nNumber;
  world.Scene().RemoveShot(&stopped);
  EXPECT_FALSE(world.Hero().HomingShots.Contains(number));
}

// A shot keeps the values of the record it was fired with: the record changed afterwards, as an
// arrange command changes a command's record, or gone, as a stage's records go when it starts
// again, reaches no shot in play.
TEST_F(VolleyTest, AFiredShotKeepsItsRecordsValuesWhenTheRecordChangesOrGoes) {
  Build();
  command.record = nullptr;
  auto fired = std::make_unique<cEdShot>(rec);
  fired->nDirection = 2;  // left, towards the hero across the open row
  fired->nScale = 0;
  fired->bTakeGroup = 0;
  fired->nGroup = 3;
  fired->nPower = 7;
  fired->nPicture = 5;
  fired->bPierceChara = 1;  // it starts against its shooter
  FireShots(Walker(), command, *fired);
  ASSERT_EQ(world.Scene().ShotList.size(), 1u);
  const cShotObj& shot = world.Scene().ShotList.front();
  fired->nScale = 4;
  fired->nGroup = 6;
  fired->nPower = 99;
  fired->nPicture = 9;
  fired->bThroughBlocks = 1;
  fired->bPierceChara = 0;
  fired.reset();
  const double startX = shot.x;
  ASSERT_EQ(world.Step(2), 0);
  ASSERT_EQ(world.Scene().ShotList.size(), 1u);
  EXPECT_EQ(shot.Rec->nScale, 1);
  EXPECT_EQ(shot.Rec->nGroup, 3);
  EXPECT_EQ(shot.Rec->nPower, 7);
  EXPECT_EQ(shot.Rec->nPicture, 5);
  EXPECT_EQ(shot.Rec->bThroughBlocks, 0);
  EXPECT_EQ(shot.Rec->bPierceChara, 1);
  EXPECT_DOUBLE_EQ(shot.x, startX - 10);
  EXPECT_EQ(world.Scene().ShotGroups[3].size(), 1u);
}

// The shots of one firing hold one copy of their values, and a firing with other values makes
// its own without touching the first's. The trajectory is each shot's own: the volley whose range
// ends first stops and flies straight, the later volley fired with it keeps its trajectory.
TEST_F(VolleyTest, TheShotsOfAFiringShareTheirValuesAndKeepTheirOwnTrajectory) {
  Build();
  command.record = nullptr;
  rec.nDirection = 2;  // left, along the open row
  rec.nVolleys = 1;
  rec.nTrajectory = 9;
  rec.nTrajParam[0] = 999;  // it would fall only far beyond both ranges
  rec.bRangeLimited = 1;
  rec.nRangeEnd = 1;  // stop
  rec.nRange = 2;
  rec.nRangeStep = 8;
  rec.nPower = 3;
  FireShots(Walker(), command, rec);
  cScenePlay& s = world.Scene();
  ASSERT_EQ(s.ShotList.size(), 2u);
  const cShotObj& early = s.ShotList.front();
  const cShotObj& late = *std::next(s.ShotList.begin());
  EXPECT_TRUE(early.Rec.SharesWith(late.Rec));
  rec.nPower = 4;
  rec.nVolleys = 0;
  FireShots(Walker(), command, rec);
  ASSERT_EQ(s.ShotList.size(), 3u);
  const cShotObj& other = s.ShotList.back();
  EXPECT_FALSE(other.Rec.SharesWith(early.Rec));
  EXPECT_EQ(other.Rec->nPower, 4);
  EXPECT_EQ(early.Rec->nPower, 3);
  ASSERT_EQ(world.Step(10), 0);
  ASSERT_EQ(s.ShotList.size(), 3u);
  EXPECT_EQ(early.nTrajectory, 0);
  EXPECT_EQ(early.dBaseVx, 0);
  EXPECT_EQ(late.nTrajectory, 9);
  EXPECT_NE(late.dBaseVx, 0);
  EXPECT_EQ(late.Rec->nTrajectory, 9);
  EXPECT_EQ(early.Rec->nTrajectory, 9);
}

// A target the auto-scroll carries, aimed at by a shot the scroll does not carry: the aim leads
// the target to where the two meet, and the shot's speed becomes the solver's. Worked by hand:
// the hero 100 dots straight below drifts right at 1 a step; at 2 a step the shot matches the
// drift and keeps sqrt(3) downwards, 60 degrees below the horizontal (angle 240: 180 flies right,
// 270 down). Aimed straight at the hero, the angle would be 270.
TEST_F(VolleyTest, AnAimAtATargetTheScrollCarriesLeadsItToWhereTheyMeet) {
  Build();
  cScenePlay& s = world.Scene();
  const double b = s.Units.dSubSteps;
  s.ScrollX.nAutoOn = 1;
  s.ScrollX.bAtEdge = 0;
  s.ScrollX.dAutoSpeed = 1;
  cPlayer& hero = world.Hero();
  hero.bFollowScroll = 1;
  hero.UpdateScreenRect();
  cChara& w = Walker();
  w.nTarget = hero.nNumber;
  rec.bFollowScroll = 0;
  rec.nSpeed = static_cast<std::int16_t>(20 * b);
  const double x = hero.Rect.CentreX() + s.ScrollX.dPos;
  const double y = hero.Rect.CentreY() - 100 + s.ScrollY.dPos;
  ShotSpawn spawn;
  spawn.speed = 5;
  EXPECT_NEAR(AimAngle(x, y, w, rec, spawn), 240, 1);
  EXPECT_NEAR(spawn.speed, 2 * b, 1e-9);
  // At 3 a step the shot keeps sqrt(8) downwards, 70.53 degrees below the horizontal: the
  // solved angle is cut to its whole degrees, not rounded.
  rec.nSpeed = static_cast<std::int16_t>(30 * b);
  EXPECT_EQ(AimAngle(x, y, w, rec, spawn), 250);
  EXPECT_NEAR(spawn.speed, 3 * b, 1e-9);
  // The shot carried by the scroll as well aims straight and keeps its speed.
  rec.bFollowScroll = 1;
  spawn.speed = 5;
  EXPECT_EQ(AimAngle(x, y, w, rec, spawn), 270);
  EXPECT_EQ(spawn.speed, 5);
}

}  // namespace
