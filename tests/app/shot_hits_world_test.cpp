// Shots hitting characters on a real stage with the flow engine serving it: the order in which
// shots meet the character lists, and the items shots carry.
#include <gtest/gtest.h>

#include <string>

#include "data/command_tables.h"
#include "data/data_read_context.h"
#include "data/ed_item.h"
#include "support/engine_world.h"
#include "world/player.h"
#include "world/shot_obj.h"

namespace {

using testsupport::EngineWorld;

// A shot of group 5 laid over `box` (it does not move: it is tested where it was put).
cShotObj& ShotOver(cScenePlay& scene, cCharaBase& shooter, const cEdShot& rec, const WorldBox& box) {
  ShotSpawn p;
  p.x = static_cast<int>(box.left);
  p.y = static_cast<int>(box.top);
  cShotObj made;
  made.Init(scene.nShotNumber++, shooter, kMakeShot, rec, p);
  cShotObj& shot = AddShotObj(scene, made);
  shot.Box.left = box.left;
  shot.Box.top = box.top;
  shot.Box.right = box.right;
  shot.Box.bottom = box.bottom;
  return shot;
}

cEdShot PiercingShot() {
  cEdShot rec;
  rec.bTakeGroup = 0;
  rec.nGroup = 5;
  rec.bThroughBlocks = 1;
  rec.nPower = 1;
  rec.bPierceChara = 1;
  return rec;
}

// The hero (group 0, 2 HP, no invincibility after a hit) and a walker (group 1, 1 HP, worth
// 500) in one place under two piercing shots of power 1: both shots meet the hero's list
// before either meets the walker's, so the second kills the hero and the walker is never hit.
TEST(ShotHitsWorldTest, EveryShotOfAListMeetsOneCharacterListBeforeTheNext) {
  for (const bool index : {false, true}) {
    EngineWorld w({"..........", "..........", "H.....e...", "##########"});
    w.world.charas['H'].nMaxHp = 2;
    w.world.charas['e'].nMaxHp = 1;
    w.world.charas['e'].nScore = 500;
    w.world.stage.nHeroInvincibleTime = 0;
    w.world.Build();
    cScenePlay& scene = w.world.Scene();
    scene.bUseIndex = index;
    cPlayer& hero = w.world.Hero();
    cChara& walker = *w.world.Chara(1);
    walker.x = hero.x;
    walker.y = hero.y;
    walker.OnMovedX();
    walker.OnMovedY();
    ASSERT_EQ(hero.nHp, 2);
    const WorldBox over = hero.AttackBox();
    ASSERT_TRUE(walker.AttackBox().Overlaps(over));
    const int score = scene.nScore;
    const cEdShot rec = PiercingShot();
    ShotOver(scene, walker, rec, over);
    ShotOver(scene, walker, rec, over);

    EXPECT_EQ(scene.CheckGroupHits(), 2) << "index " << index;
    EXPECT_LE(hero.nHp, 0) << "index " << index;
    EXPECT_EQ(walker.nHp, 1) << "index " << index;
    EXPECT_EQ(walker.bDead, 0) << "index " << index;
    EXPECT_EQ(scene.nScore, score) << "index " << index;
  }
}

// Entry 1 of the stage's item palette: a loop of three over one code command that counts in
// stage variable 3.
cEdItem CountingItem() {
  cEdCommand loop = testsupport::Worker(24, {3, 1});
  loop.nSet = kItemCommandSet;
  cEdCommand count = testsupport::Worker(22, {});
  count.nSet = kItemCommandSet;
  count.strText = "S3 = S3 + 1";
  cEdItem item;
  item.nPicture = 1;
  item.commands.push_back(loop);
  item.commands.push_back(count);
  return item;
}

// The item a shot carries is set up as a block event's item is: its loops are unrolled, so
// both ways of taking it count to 3.
TEST(ShotHitsWorldTest, AnItemCarriedByAShotRunsItsLoopsAsABlockEventsItemDoes) {
  for (const bool byShot : {true, false}) {
    EngineWorld w({"..........", "..........", "H.....e...", "##########"});
    w.world.stage.PalItems.assign(1, cEdItem());
    w.world.stage.PalItems.push_back(CountingItem());
    w.world.Build();
    cScenePlay& scene = w.world.Scene();
    cPlayer& hero = w.world.Hero();
    // The stage loader shows the played stage's palette to the palette references.
    const PaletteLists savedView = ProjectDataContext().stagePalette;
    ProjectDataContext().stagePalette = scene.Stage.PaletteView();
    if (byShot) {
      cEdShot rec = PiercingShot();
      rec.nPower = 0;
      rec.nItemSource = 2;
      rec.nItemIndex = 1;
      ShotOver(scene, *w.world.Chara(1), rec, hero.AttackBox());
      EXPECT_EQ(scene.CheckGroupHits(), 0);
    } else {
      w.world.Step(2);
      ASSERT_GE(hero.nFootCell, 0);
      cEdBlock ground = scene.BlockMap.Block(hero.nFootCell);
      ground.nItemSource = 2;
      ground.nItemIndex = 1;
      scene.BlockMap.Put(hero.nFootCell, ground);
      for (int frame = 0; frame < 10 && scene.StageVars[3] == 0; ++frame) w.world.Step(1);
    }
    EXPECT_EQ(scene.StageVars[3], 3) << (byShot ? "by a shot" : "by a block event");
    ProjectDataContext().stagePalette = savedView;
  }
}

}  // namespace
