// Shots hitting characters on a real stage with the flow engine serving it: the order in which
// shots meet the character lists, and the items shots carry.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
