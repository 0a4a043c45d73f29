// The same stage, seed and flows give the same field, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_random.h"
#include "support/temp_folder.h"
#include "world/frame_log.h"
#include "world/scene_play.h"
#include "world/world_demo.h"
#include "world/world_digest.h"

namespace {

struct Trace {
  std::vector<std::uint64_t> digests;
  std::vector<std::pair<int, int>> triggers;  // (object number, trigger) in firing order
  int result = 0;
  int endFrame = 0;
  std::int64_t mostResting = 0;
  std::uint64_t listsFromCells = 0, listsWalked = 0;
};

class RecordingDemoLink : public cDemoFlowLink {
 public:
  RecordingDemoLink(bool chaos, bool actors, Trace& trace) : cDemoFlowLink(chaos, actors), trace_(trace) {}
  void FireTrigger(cCharaBase& chara, int trigger) override {
    trace_.triggers.emplace_back(chara.nNumber, trigger);
    // Every few touches by a shot, the touched character lays a still, harmful shot of another
    // group over itself in the middle of the hit pass.
    if (shootOnTouch && trigger == 7 && ++touches % 5 == 0) {
      cScenePlay& scene = *PlaySceneGlobal;
      cEdShot rec;
      rec.bTakeGroup = 0;
      rec.nGroup = static_cast<std::uint8_t>(4 + touches / 5 % 4);
      rec.bThroughBlocks = 1;
      rec.nPower = 1;
      ShotSpawn p;
      p.x = static_cast<int>(chara.x);
      p.y = static_cast<int>(chara.y);
      MakeShotObj(scene, scene.nShotNumber, chara, kMakeShot, rec, p);
      ++scene.nShotNumber;
    }
    // Every few other touches the touched character grows to twice its size or back, or takes
    // to the air or lands, as the status command does: its boxes change in the middle of the
    // hit pass, where the shots after it read them.
    if (reshapeOnTouch && trigger == 7 && ++reshapes % 3 == 0) {
      if (reshapes % 2 == 0) {
        chara.SetStatusFlag(5, chara.Scale() == 1 ? 2 : 1);
      } else {
        chara.SetStatusFlag(3, chara.bNoGravity == 0 ? 1 : 0);
      }
    }
    // Every few other touches two thirds of one group's still shots go, or the touched
    // character steps a block along: shots leave the rest index, while the field holds still,
    // and a character moves, while the hit pass holds what it gathered.
    if (removeOnTouch && trigger == 7 && ++removals % 2 == 0) {
      if (removals % 4 == 0) {
        cScenePlay& scene = *PlaySceneGlobal;
        cShotGroupList& group = scene.ShotGroups[4 + removals / 4 % 4];
        int still = 0;
        for (cShotObj* shot : group) {
          if (shot != nullptr && shot->bRemoved == 0 && shot->CanRest() && ++still % 3 != 0) scene.RemoveShot(shot);
        }
      } else {
        chara.SetCellX(chara.nCellL + (removals % 8 == 2 ? 1 : -1));
      }
    }
  }
  bool shootOnTouch = false;
  bool reshapeOnTouch = false;
  bool removeOnTouch = false;

 private:
  Trace& trace_;
  int touches = 0;
  int reshapes = 0;
  int removals = 0;
};

struct PlayOptions {
  bool indexed = true;
  int shots = 0;
  int stillEvery = 0;  // every this many shots one stands and one stops at its range's end
  std::int32_t onScreenHitsOnly = 0;
  std::int32_t autoScrollX = 0;  // tenths of a dot a frame
  bool shootOnTouch = false;  // see RecordingDemoLink
  bool reshapeOnTouch = false;  // see RecordingDemoLink
  bool removeOnTouch = false;  // see RecordingDemoLink
};

Trace Play(const DemoSpec& spec, std::uint32_t seed, int frames, const PlayOptions& options);

Trace Play(const DemoSpec& spec, std::uint32_t seed, int frames, bool indexed = true, int shots = 0) {
  PlayOptions options;
  options.indexed = indexed;
  options.shots = shots;
  return Play(spec, seed, frames, options);
}

Trace Play(const DemoSpec& spec, std::uint32_t seed, int frames, const PlayOptions& options) {
  const bool indexed = options.indexed;
  const int shots = options.shots;
  cStageData stage;
  BuildDemoStage(stage, spec);
  stage.bOnScreenHitsOnly = options.onScreenHitsOnly;
  if (options.autoScrollX != 0) {
    stage.nScrollModeX = 1;
    stage.nAutoScrollX = options.autoScrollX;
  }
  Trace run;
  RecordingDemoLink flows(spec.chaos, shots > 0, run);
  flows.shootOnTouch = options.shootOnTouch;
  flows.reshapeOnTouch = options.reshapeOnTouch;
  flows.removeOnTouch = options.removeOnTouch;
  SetFlowLink(&flows);
  {
    cScenePlay scene(stage);
    scene.bUseIndex = indexed;
    scene.SetupField(seed);
    std::uint32_t shotSeed = seed;
    for (int f = 0; f < frames; ++f) {
      TopUpDemoShots(scene, shotSeed, shots, true, options.stillEvery);
      run.result = scene.StepPlayFrame();
      run.mostResting = std::max(run.mostResting, scene.ShotRest.RestingCount());
      run.digests.push_back(WorldDigest(scene));
      run.endFrame = f + 1;
      if (run.result != 0) break;
    }
    run.listsFromCells = scene.ShotPass.listsFromCells;
    run.listsWalked = scene.ShotPass.listsWalked;
  }
  SetFlowLink(nullptr);
  SeedGameRandom(1);
  return run;
}

std::uint64_t Combine(const std::vector<std::uint64_t>& digests) {
  std::uint64_t h = 0;
  for (std::uint64_t d : digests) h = h * 0x9E3779B97F4A7C15ull + d;
  return h;
}

TEST(DeterminismTest, SixHundredScriptedFramesMatchTheGoldenTrace) {
  DemoSpec spec;
  const Trace run = Play(spec, 7, 600);
  ASSERT_EQ(run.endFrame, 600) << "the hero should survive the scripted run";
  struct Checkpoint {
    int frame;
    std::uint64_t digest;
  };
  // Pinned from the release build; the sanitizer build must give the same. Any change to the
  // physics, the pass order or the digest moves them: look at the run in the preview tool
  // before pinning new ones.
  const Checkpoint golden[] = {
      {1, 0x11c39b3f5f75302aull},
      {100, 0x2bc0e0dfc22794d9ull},
      {300, 0x70d4a9f4f17d33fbull},
      {600, 0x3ad7cee8cc05da36ull},
  };
  const std::uint64_t goldenTrace = 0x9cac00b7418a849full;
  for (const Checkpoint& c : golden) {
    EXPECT_EQ(run.digests[c.frame - 1], c.digest) << "frame " << c.frame << " got 0x" << std::hex
                                                  << run.digests[c.frame - 1];
  }
  EXPECT_EQ(Combine(run.digests), goldenTrace) << std::hex << "trace 0x" << Combine(run.digests);
}

TEST(DeterminismTest, SeededChaoticStagesRepeatExactly) {
  for (std::uint32_t layout = 1; layout <= 4; ++layout) {
    DemoSpec spec;
    spec.chaos = true;
    spec.walkers = 40;
    spec.hitLevel = 2 + static_cast<int>(layout);
    spec.layoutSeed = layout;
    const Trace a = Play(spec, layout * 11, 300);
    const Trace b = Play(spec, layout * 11, 300);
    EXPECT_EQ(a.digests, b.digests) << "layout " << layout;
    EXPECT_EQ(a.result, b.result);
    // A different seed takes a different course.
    const Trace c = Play(spec, layout * 11 + 1, 300);
    EXPECT_NE(a.digests.back(), c.digests.back()) << "layout " << layout;
  }
}

// A narrow stage crowded enough that every pass has work mid-frame.
DemoSpec SmallChaoticSpec(std::uint32_t layout, int hitLevel) {
  DemoSpec spec;
  spec.chaos = true;
  spec.walkers = 60;
  spec.blockCharas = 8;
  spec.width = 40;
  spec.hitLevel = hitLevel;
  spec.layoutSeed = layout;
  return spec;
}

TEST(DeterminismTest, TheIndexedPassesVisitWhatTheNaiveOnesVisit) {
  // Flows summon, warp and kill in the middle of the passes; every trigger, in order, and
  // every frame's digest must agree.
  for (std::uint32_t layout = 1; layout <= 6; ++layout) {
    const DemoSpec spec = SmallChaoticSpec(layout, 1 + static_cast<int>(layout) % 4);
    const Trace naive = Play(spec, layout, 300, false);
    const Trace indexed = Play(spec, layout, 300, true);
    EXPECT_EQ(naive.digests, indexed.digests) << "layout " << layout;
    EXPECT_EQ(naive.triggers, indexed.triggers) << "layout " << layout;
    EXPECT_GT(naive.triggers.size(), 1000u);
  }
}

TEST(DeterminismTest, TheIndexedShotPassesVisitWhatTheNaiveOnesVisit) {
  // Shots of four groups kept topped up while walkers fire volleys and flows summon, warp and
  // kill: hurting, pushing, erasing each other and defeating characters mid-pass.
  for (std::uint32_t layout = 1; layout <= 3; ++layout) {
    const DemoSpec spec = SmallChaoticSpec(layout, 1 + static_cast<int>(layout));
    const Trace naive = Play(spec, layout, 200, false, 150);
    const Trace indexed = Play(spec, layout, 200, true, 150);
    EXPECT_EQ(naive.digests, indexed.digests) << "layout " << layout;
    EXPECT_EQ(naive.triggers, indexed.triggers) << "layout " << layout;
    // Shot touches (7) and hurts (1) both happened.
    const auto count = [&](int trigger) {
      return std::count_if(naive.triggers.begin(), naive.triggers.end(),
                           [&](const auto& t) { return t.second == trigger; });
    };
    EXPECT_GT(count(7), 100) << "layout " << layout;
    EXPECT_GT(count(1), 20) << "layout " << layout;
  }
}

TEST(DeterminismTest, ShotsAtRestPlayAsTheShotsEverySubStepWalks) {
  // Half the shots stand or stop at their range's end and rest; the indexed passes leave them
  // out of the moving shots' sub-steps and find them from their cells, the walked passes step
  // and ask every shot. Stages that keep hits to the screen read the resting shots' flags, an
  // automatic scroll moves the view under them every sub-step, and touched characters make
  // shots in the middle of the hit pass; on the second layout they also change size and
  // flight there, and on the third still shots go and the character moves there.
  std::uint64_t fromCells = 0;
  std::uint64_t walked = 0;
  for (std::uint32_t layout = 1; layout <= 3; ++layout) {
    for (const std::int32_t onScreen : {0, 1}) {
      for (const std::int32_t scroll : {0, 25}) {
        SCOPED_TRACE("layout " + std::to_string(layout) + ", on-screen hits " + std::to_string(onScreen) +
                     ", scroll " + std::to_string(scroll));
        DemoSpec spec = SmallChaoticSpec(layout, 1 + static_cast<int>(layout));
        spec.width = 120;
        PlayOptions options;
        options.shots = 300;
        options.stillEvery = 2;
        options.onScreenHitsOnly = onScreen;
        options.autoScrollX = scroll;
        options.shootOnTouch = true;
        options.reshapeOnTouch = layout == 2;
        options.removeOnTouch = layout == 3;
        options.indexed = false;
        const Trace naive = Play(spec, layout, 200, options);
        options.indexed = true;
        const Trace indexed = Play(spec, layout, 200, options);
        EXPECT_EQ(naive.digests, indexed.digests);
        EXPECT_EQ(naive.triggers, indexed.triggers);
        EXPECT_EQ(naive.mostResting, 0);
        EXPECT_GT(indexed.mostResting, 50);
        EXPECT_GT(indexed.endFrame, 100);
        fromCells += indexed.listsFromCells;
        walked += indexed.listsWalked;
      }
    }
  }
  // Both ways of finding a list's shots near characters were taken.
  EXPECT_GT(fromCells, 100u);
  EXPECT_GT(walked, 100u);
}

TEST(FrameLogTest, AppendsTheFramesDigestWhenAsked) {
  testsupport::TempFolder folder;
  const std::string path = (folder.path() / "frames.txt").string();
  SaveDataCur.Reset();
  DemoSpec spec;
  cStageData stage;
  BuildDemoStage(stage, spec);
  cDemoFlowLink flows(false);
  SetFlowLink(&flows);
  {
    cScenePlay scene(stage);
    scene.SetupField(7);
    unsetenv("KESTREL_FRAME_LOG");
    AppendFrameLog(scene);  // not asked: nothing
    setenv("KESTREL_FRAME_LOG", path.c_str(), 1);
    for (int f = 0; f < 3; ++f) {
      scene.StepPlayFrame();
      AppendFrameLog(scene);
    }
    unsetenv("KESTREL_FRAME_LOG");
  }
  SetFlowLink(nullptr);
  SeedGameRandom(1);
  const std::string log = folder.Read("frames.txt");
  // Frame, state, score, lives and time left come first; the digest ends the line.
  const std::string first = log.substr(0, log.find('\n'));
  EXPECT_EQ(first.substr(0, 9), "0 -1 0 0 ") << first;
  EXPECT_EQ(first.substr(first.size() - 17), " 11c39b3f5f75302a") << first;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

}  // namespace
