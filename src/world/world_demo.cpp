/*
 * Builds a walled demo stage from a DemoSpec and moves its characters with a scripted flow link in
 * place of project flows. BuildDemoStage places the floor, side walls, ledges and characters using
 * its own seeded generator, so the layout never draws on RandRange, which walkers call in every
 * flow step. cDemoFlowLink is installed with SetFlowLink, and RunFlowFrameStep reads the current
 * scene through PlaySceneGlobal to set each character's speeds, optionally adding chaos and
 * volleys. OnSettledStage and PlayDemoFrames keep the link installed for the whole life of a local
 * scene and uninstall it only after that scene is destroyed. TopUpDemoShots keeps the scene's shot
 * list at a given size.
 */
#include "world/world_demo.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "world/volley.h"

#include "core/rand_range.h"
#include "world/scene_play.h"
#include "core/world_math.h"

namespace {

// The layout's own sequence, apart from the game's generator.
class LayoutRandom {
 public:
  explicit LayoutRandom(std::uint32_t seed) : state_(seed) {}
  int Next(int n) {
    // A 32-bit linear congruential step; unsigned arithmetic wraps modulo 2^32, so the sequence
    // depends only on the seed.
    state_ = state_ * 1103515245u + 12345u;
    // The low bits of this generator cycle quickly, so the result is taken from bit 16 up. An n of
    // 0 or less yields 0 instead of dividing by zero; for example, a stage 8 blocks wide asks for
    // Next(0) for its ledge column.
    return n > 0 ? static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(n)) : 0;
  }

 private:
  std::uint32_t state_;
};

cEdBlock Solid(int x, int y) {
  cEdBlock b;
  b.nPicture = 1;
  b.nHitKind = 1;
  b.x = static_cast<std::int16_t>(x);
  b.y = static_cast<std::int16_t>(y);
  return b;
}

}  // namespace

DemoSpec BusyDemoSpec() {
  DemoSpec spec;
  spec.width = 200;
  spec.height = 100;
  spec.walkers = 270;
  spec.blockCharas = 30;
  spec.groups = 4;
  spec.hitLevel = 10;
  return spec;
}

void BuildDemoStage(cStageData& st, const DemoSpec& spec) {
  LayoutRandom random(spec.layoutSeed);
  st.Reset();
  st.nWidth = spec.width;
  st.nHeight = spec.height;
  // Blocks are 32 pixels square, so the busy spec's 200 x 100 cells make a 6400 x 3200 pixel map.
  st.nMapPixelWidth = spec.width * 32;
  st.nMapPixelHeight = spec.height * 32;
  st.nHitLevel = spec.hitLevel;
  st.bOnScreenHitsOnly = 0;
  st.SetHitLevel(spec.hitLevel);
  // Floor along the last row. The wall loop below also covers the two bottom corner cells, so each
  // of those cells gets a second block.
  for (int x = 0; x < spec.width; ++x) st.Blocks.push_back(Solid(x, spec.height - 1));
  for (int y = 0; y < spec.height; ++y) {
    st.Blocks.push_back(Solid(0, y));
    st.Blocks.push_back(Solid(spec.width - 1, y));
  }
  // Ledges of three to six blocks.
  for (int i = 0; i < spec.width / 6; ++i) {
    // x runs from 2 to width - 7 and a ledge is at most 6 blocks long, so its last block lands at
    // width - 2, just inside the right wall. y runs from 3 to height - 4, above the floor.
    const int x = 2 + random.Next(spec.width - 8);
    const int y = 3 + random.Next(spec.height - 6);
    const int len = 3 + random.Next(4);
    for (int k = 0; k < len; ++k) st.Blocks.push_back(Solid(x + k, y));
  }
  // The hero is added first, at column 2 just above the floor, with a very large maximum HP. Its
  // operator and group are both 0, unlike every character added after it.
  cEdChara hero;
  hero.nHeldItem = kNoHeldItem;
  hero.nPicture = 1;
  hero.nOperator = 0;
  hero.nGroup = 0;
  hero.nMaxHp = 1000000;
  hero.nPower = 1;
  hero.x = 2;
  hero.y = static_cast<std::int16_t>(spec.height - 2);
  st.Charas.push_back(hero);
  // The first spec.walkers characters walk; the remaining spec.blockCharas become block characters
  // with flight 2.
  for (int i = 0; i < spec.walkers + spec.blockCharas; ++i) {
    cEdChara c;
    c.nHeldItem = kNoHeldItem;
    // Pictures cycle from 2 to 11 and groups from 1 to spec.groups, with max guarding against a
    // group count of 0. With 4 groups, i = 5 gets group 2, power 3, impact 1 and facing 1.
    c.nPicture = static_cast<std::uint16_t>(2 + i % 10);
    c.nOperator = 1;
    c.nGroup = static_cast<std::uint8_t>(1 + i % std::max(spec.groups, 1));
    c.nMaxHp = 50;
    c.nPower = 1 + i % 3;
    c.nImpact = static_cast<std::int8_t>(i % 4);
    c.nFacing = static_cast<std::uint8_t>(i % 2);
    c.nActivityRange = 3;  // acts everywhere
    if (i >= spec.walkers) {
      c.bBlockChara = 1;
      c.nFlight = 2;
    }
    // Cells are drawn without regard to the ledges: x from 3 to width - 4, y from 1 to height - 4.
    c.x = static_cast<std::int16_t>(3 + random.Next(spec.width - 6));
    c.y = static_cast<std::int16_t>(1 + random.Next(spec.height - 4));
    st.Charas.push_back(c);
  }
}

// Characters in their dying phase get no speeds. Every speed is divided by the scene's sub-step
// count b; with b = 4, for example, the hero gets 1.5 / 4 = 0.375.
int cDemoFlowLink::RunFlowFrameStep(cCharaBase& c, int dyingOnly) {
  if (dyingOnly != 0) return 0;
  cScenePlay& s = *PlaySceneGlobal;
  const double b = s.Units.dSubSteps;
  if (c.bHeroFlag != 0) {
    c.vx = 1.5 / b;
    if (c.nNoGround == 0 && c.bFalling == 0 && s.nFrame % 90 == 0) c.vy = c.JumpSpeed(4);
    return 0;
  }
  if (c.Def.bBlockChara != 0) {
    // Sway on a slow wave, each with its own phase.
    const double phase = (s.nSubStepTotal + 37 * c.nNumber) * 0.01;
    c.vx = WorldCos(phase) * 0.8 / b;
    c.vy = WorldSin(phase * 0.7) * 0.5 / b;
    return 0;
  }
  if (RandRange(0, 99) < 2) c.nFacing ^= 1;
  // Turn at a wall, once per wall.
  if (c.nWallSide >= 0) c.nFacing = c.nWallSide == 0 ? 1 : 0;
  c.nWallSide = -1;
  c.vx = (c.nFacing == 1 ? 1.0 : -1.0) / b;
  if (c.nNoGround == 0 && c.bFalling == 0 && RandRange(0, 299) == 0) c.vy = c.JumpSpeed(3);
  // Both extras are off unless the link was built with them. OnSettledStage leaves both off, and
  // PlayDemoFrames turns on chaos only.
  if (chaos_) Chaos(c);
  if (actors_) Fire(c);
  return 0;
}

void cDemoFlowLink::Fire(cCharaBase& c) {
  const cScenePlay& s = *PlaySceneGlobal;
  // Only characters numbered 1 mod 4 fire, only on sub-step 1, only while on screen, and each on
  // its own 90-frame beat. Character 5, for example, fires when (frame + 35) % 90 == 0, that is at
  // frames 55, 145 and so on.
  if (c.nNumber % 4 != 1 || s.nSubStep != 1 || (s.nFrame + 7 * c.nNumber) % 90 != 0 || c.bOnScreen == 0) return;
  // The kind rotates with each beat. For character 5, frame 55 gives (0 + 5) % 3 = 2, a wave, and
  // frame 145 gives (1 + 5) % 3 = 0, a spread.
  DemoVolley(c, (s.nFrame / 90 + c.nNumber) % 3, 0);
}

void DemoVolley(cCharaBase& c, int kind, int picture) {
  cScenePlay& s = *PlaySceneGlobal;
  cEdShot rec;
  rec.nScale = 1;
  rec.bTakeGroup = 1;
  rec.nSpeed = 30;
  rec.bLifeLimited = 1;
  rec.nLife = 40;
  rec.nDirection = 0;
  rec.nPicture = static_cast<std::int16_t>(picture);
  // The shooter's target is switched to the hero, and it stays that way after the volley.
  c.nTarget = s.Hero().nNumber;
  switch (kind) {
    case 0:  // an aimed spread of three
      rec.nFormation = 2;
      rec.nCount = 3;
      rec.nFormParam[0] = 15;
      rec.bAim = 1;
      break;
    case 1:  // a homing orb
      rec.nCount = 1;
      rec.nSpeed = 20;
      rec.nTrajectory = 4;
      rec.nTrajParam[1] = 999;
      break;
    default:  // a wave
      rec.nCount = 1;
      rec.nTrajectory = 8;
      rec.nTrajParam[0] = 2;
      rec.nTrajParam[1] = 20;
      break;
  }
  VolleyCommand command;
  FireShots(c, command, rec);
}

void cDemoFlowLink::Chaos(cCharaBase& c) {
  cScenePlay& s = *PlaySceneGlobal;
  const int roll = RandRange(0, 999);
  // One roll of 0 to 999 picks the action: 0-1 summons, 2-3 warps, 4-5 kills, and anything higher
  // does nothing. With 400 or more characters, a roll of 0 or 1 falls through to the warp.
  if (roll < 2 && s.CharaList.size() < 400) {
    // Summon a copy of this walker beside it; it is visited when the pass reaches it. The
    // placement makes one character for each of its copies, or none outside the stage, so only
    // those it added are grouped.
    const std::size_t before = s.CharaList.size();
    s.SpawnCharas((TruncToInt(c.x) >> 5) - 10, (TruncToInt(c.y) >> 5) - 11, c.Def);
    const auto added = static_cast<std::ptrdiff_t>(s.CharaList.size() - before);
    // std::prev steps back over exactly the added characters; if none were added, the loop does
    // nothing.
    for (auto it = std::prev(s.CharaList.end(), added); it != s.CharaList.end(); ++it) s.AddToGroup(*it);
  } else if (roll < 4) {
    // Warp a character chosen by number, possibly one the pass has not reached.
    if (cCharaBase* other = s.FindCharaByNumber(RandRange(1, s.nCharaNumber))) {
      // x lands between 320 and nAreaEnd - 80 pixels, and y between 320 and 384.
      other->x = 320 + RandRange(0, s.ScrollX.nAreaEnd - 400);
      other->y = 320 + RandRange(0, 64);
      other->OnMovedX();
      other->OnMovedY();
    }
  } else if (roll < 6) {
    // Kill one by number, to be taken out by the HP check of the next character's pass.
    if (cCharaBase* other = s.FindCharaByNumber(RandRange(1, s.nCharaNumber)); other != nullptr && other != &c) {
      if (RandRange(0, 1) == 0) {
        other->nHp = 0;
      } else {
        other->bKillRequest = 1;
      }
      s.nKillFlag = 1;
    }
  }
}

void TopUpDemoShots(cScenePlay& scene, std::uint32_t& seed, int shots, bool harmful, int stillEvery) {
  if (scene.CharaList.empty()) return;
  const cCharaBase& shooter = scene.CharaList.front();
  const int mapW = scene.ScrollX.nMapPixels;
  const int mapH = scene.ScrollY.nMapPixels;
  // Adds one shot per pass until ShotList holds `shots`. seed is advanced on each pass and handed
  // back, so later calls continue the same sequence.
  while (static_cast<int>(scene.ShotList.size()) < shots) {
    seed = seed * 1103515245u + 12345u;
    // The running shot number n decides every property. For example, n = 15 gives group 7,
    // erasable at level 0, trajectory 4, and, when harmful, no piercing, power 0 and impact 2.
    const int n = scene.nShotNumber;
    cEdShot rec;
    rec.nScale = 1;
    rec.bTakeGroup = 0;
    rec.nGroup = static_cast<std::uint8_t>(4 + n % 4);
    rec.bThroughBlocks = 1;
    rec.bPierceChara = !harmful || n % 2 == 0 ? 1 : 0;
    rec.bPierceBlockChara = 1;
    if (harmful) {
      rec.nPower = n % 5 == 0 ? 0 : 1;
      rec.nImpact = n % 3 == 0 ? 2 : 0;
    }
    rec.bErasable = n % 3 == 0 ? 1 : 0;
    rec.nEraseLevel = static_cast<std::uint8_t>(n % 5);
    rec.nSpeed = 5;
    if (n % 7 == 1) {
      rec.nTrajectory = 4;
      rec.nTrajParam[1] = 999;
    } else if (n % 7 == 2) {
      rec.nTrajectory = 8;
      rec.nTrajParam[0] = 2;
      rec.nTrajParam[1] = 20;
    }
    ShotSpawn p;
    // Separate bit ranges of seed give x and y, at least 40 pixels in from every map edge, and
    // velocities from -0.5 to 0.5 on each axis in steps of 0.1.
    p.x = 40 + static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(mapW - 80));
    p.y = 40 + static_cast<int>((seed >> 4) % static_cast<std::uint32_t>(mapH - 80));
    p.vx = (static_cast<int>(seed % 11) - 5) * 0.1;
    p.vy = (static_cast<int>((seed >> 16) % 11) - 5) * 0.1;
    // With stillEvery = 3, shot 6 stands still, and shot 7 gets a range of 2 and a speed equal to
    // the length of its velocity. With stillEvery = 1, every shot stands still.
    if (stillEvery > 0 && n % stillEvery == 0) {
      p.vx = p.vy = 0;
    } else if (stillEvery > 0 && n % stillEvery == 1) {
      rec.bRangeLimited = 1;
      rec.nRangeEnd = 1;
      p.range = 2;
      p.speed = std::hypot(p.vx, p.vy);
    }
    MakeShotObj(scene, n, shooter, kMakeShot, rec, p);
    ++scene.nShotNumber;
  }
}

void OnSettledStage(cStageData& stage, const std::function<void(cScenePlay&)>& run) {
  // The scene uses this local link, so the scene lives in the inner block and is destroyed before
  // the link is uninstalled.
  cDemoFlowLink flows(false);
  SetFlowLink(&flows);
  {
    cScenePlay scene(stage);
    scene.SetupField(3);
    for (int i = 0; i < 60; ++i) scene.StepPlayFrame();
    run(scene);
  }
  SetFlowLink(nullptr);
}

void PlayDemoFrames(cStageData& stage, std::uint32_t seed, int frames) {
  cDemoFlowLink flows(true);
  SetFlowLink(&flows);
  {
    cScenePlay scene(stage);
    scene.SetupField(seed);
    for (int frame = 0; frame < frames; ++frame) {
      if (scene.StepPlayFrame() != 0) break;
    }
  }
  SetFlowLink(nullptr);
}
