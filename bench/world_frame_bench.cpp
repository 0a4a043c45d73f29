// One play frame of a busy stage without drawing: 300 characters (30 of them block
// characters, in four groups) at hit level 10, moved by flows that only set speeds, through
// every pass of the sub-steps, with no shots or with 500 in four groups (a third of them
// erasable, some homing on the hero and some waving) kept topped up as they are erased. Naive:
// the object passes test every pair; indexed: they ask the spatial index for the objects near
// each box.

#include <benchmark/benchmark.h>

#include "platform/large_blocks.h"
#include "world/scene_play.h"
#include "world/shot_obj.h"
#include "world/volley.h"
#include "world/world_demo.h"

namespace {


void WorldFrame(benchmark::State& state) {
  DemoSpec spec;
  spec.width = 120;
  spec.height = 15;
  spec.walkers = 270;
  spec.blockCharas = 30;
  spec.groups = 4;
  spec.hitLevel = 10;
  cStageData stage;
  BuildDemoStage(stage, spec);
  cDemoFlowLink flows(false);
  SetFlowLink(&flows);
  {
    cScenePlay scene(stage);
    scene.bUseIndex = state.range(0) != 0;
    scene.SetupField(3);
    // Let the field settle first: characters land and spread.
    for (int i = 0; i < 60; ++i) scene.StepPlayFrame();
    std::uint32_t seed = 7;
    for (auto _ : state) {
      TopUpDemoShots(scene, seed, static_cast<int>(state.range(1)), false);
      if (scene.StepPlayFrame() != 0) {
        state.SkipWithError("the hero died");
        break;
      }
    }
    state.counters["characters"] = static_cast<double>(scene.CharaList.size());
    state.counters["shots"] = static_cast<double>(scene.ShotList.size());
  }
  SetFlowLink(nullptr);
}

// One frame of the busy stage, ordinary (0) or with one shot whose record is at its bounds (1):
// a still shot box of a million dots a side at scale 8, fired in the middle of the view, so that
// the box, centred on the screen, reaches four million dots past the map's left and top edges
// and covers the whole grid. Inside the view the shot is in play when its terrain test runs;
// the test walks only the cells of the grid, so the frame costs what an ordinary one does. A
// walk from the box's own corner crossed the square of those four million dots first: seconds
// for one frame.
void FrameWithAShotAtItsBounds(benchmark::State& state) {
  cStageData stage;
  BuildDemoStage(stage, BusyDemoSpec());
  stage.nCharaShotHitBox[0] = stage.nCharaShotHitBox[1] = 1 << 20;
  OnSettledStage(stage, [&state](cScenePlay& scene) {
    cEdShot rec;
    rec.nScale = 8;
    rec.bTakeGroup = 0;
    rec.nGroup = 4;
    rec.bThroughBlocks = 0;
    for (auto _ : state) {
      if (state.range(0) != 0) {
        state.PauseTiming();
        // The last frame's shot, if its terrain test left it, goes: each frame has one.
        while (!scene.ShotList.empty()) scene.RemoveShot(scene.ShotList.begin());
        ShotSpawn spawn;
        spawn.x = static_cast<int>(scene.ScrollX.dPos) + 256;
        spawn.y = static_cast<int>(scene.ScrollY.dPos) + 176;
        cShotObj shot;
        shot.Init(scene.nShotNumber++, scene.CharaList.front(), kMakeShot, rec, spawn);
        // A shot in the view is never out of its range; out of it, the shot would leave before
        // its terrain test and the row would measure nothing of it.
        if (!AddShotObj(scene, shot).IsOnScreenIn(scene.View())) {
          state.SkipWithError("the shot is out of the view");
          break;
        }
        state.ResumeTiming();
      }
      if (scene.StepPlayFrame() != 0) {
        state.SkipWithError("the hero died");
        break;
      }
    }
  });
}

// The firing frame as the first of a process meets it: every iteration starts a fresh scene on
// a stage settled outside the timing, with no memory kept from the scenes before.
void FirstFiring(benchmark::State& state, cStageData& stage, const cEdShot& rec) {
  for (auto _ : state) {
    state.PauseTiming();
    OnSettledStage(stage, [&state, &rec](cScenePlay& scene) {
      platform::ReleaseKeptLargeBlocks();
      state.ResumeTiming();
      FireShots(scene.CharaList.front(), VolleyCommand{}, rec);
      scene.StepPlayFrame();
      state.PauseTiming();
      state.counters["shots"] = static_cast<double>(scene.ShotList.size());
    });
    state.ResumeTiming();
  }
}

// One shot command fired at the hero by the first character of the busy stage, its shots still
// (speed 0, no range, no lifetime), so that every one that starts on the stage stays there;
// `erasable` (the third argument) makes them erasable, so the pair pass has them all to weigh.
// Mode 0: an ordinary frame of the stage. 1: the frame the command fires in (the shots are
// cleared again outside the timing). 2: a frame with the shots of one such command on the field.
// 3: a frame in which the command fires again, as a shot command fires every tenth of a second
// while its time lasts, the shots of earlier ones still on the field. 4: the firing frame of a
// fresh scene in a process that has kept no memory from earlier ones. 5: a frame with the shots
// of two such commands on the field.
void FrameWithAFiring(benchmark::State& state, cEdShot rec) {
  cStageData stage;
  BuildDemoStage(stage, BusyDemoSpec());
  OnSettledStage(stage, [&state, &rec, &stage](cScenePlay& scene) {
    rec.nScale = 1;
    rec.nFormTarget = 1;
    rec.bTakeGroup = 0;
    rec.nGroup = 4;
    rec.bThroughBlocks = 1;
    rec.bErasable = static_cast<std::uint8_t>(state.range(2));
    const VolleyCommand command;
    cCharaBase& shooter = scene.CharaList.front();
    const auto clear = [&scene] { scene.ClearShots(); };
    const int mode = static_cast<int>(state.range(0));
    if (mode == 4) {
      FirstFiring(state, stage, rec);
      return;
    }
    if (mode == 2 || mode == 5) FireShots(shooter, command, rec);
    if (mode == 5) FireShots(shooter, command, rec);
    for (auto _ : state) {
      if (mode == 1 || mode == 3) FireShots(shooter, command, rec);
      scene.StepPlayFrame();
      if (mode == 1) {
        state.PauseTiming();
        clear();
        state.ResumeTiming();
      }
    }
    state.counters["shots"] = static_cast<double>(scene.ShotList.size());
    state.counters["shotBytes"] = static_cast<double>(sizeof(cShotObj));
    clear();
  });
}

// The thunder formation near the kit's extremes: 127 shots a train, 50 trains and `volleys`
// further volleys (6,350 shots a volley; at the kit's 20 further volleys, 133,350 from one shot
// command).
void FrameWithAThunderAtTheKitsExtremes(benchmark::State& state) {
  cEdShot rec;
  rec.nCount = 127;
  rec.nFormation = 3;
  rec.nFormParam[1] = 50;
  rec.nVolleys = static_cast<std::uint8_t>(state.range(1));
  FrameWithAFiring(state, rec);
}

// The plain formation at the kit's extremes: 255 shots a row and 255 further volleys, 65,280
// shots from one command.
void FrameWithFullRowsAtTheKitsExtremes(benchmark::State& state) {
  cEdShot rec;
  rec.nCount = 255;
  rec.nVolleys = 255;
  FrameWithAFiring(state, rec);
}

}  // namespace

// The firing frame at the kit's 20 further volleys, and the others at the first few; the
// firing frames once more with erasable shots.
BENCHMARK(FrameWithAThunderAtTheKitsExtremes)
    ->ArgsProduct({{0, 1, 2}, {0, 2}, {0}})
    ->Args({1, 20, 0})
    ->Args({2, 15, 0})
    ->Args({5, 16, 0})
    ->Args({1, 2, 1})
    ->Args({1, 20, 1})
    ->ArgNames({"mode", "volleys", "erasable"})
    ->Unit(benchmark::kMillisecond);
// The first firing of a process: a fresh scene for each, so a few.
BENCHMARK(FrameWithAThunderAtTheKitsExtremes)
    ->Args({4, 20, 0})
    ->ArgNames({"mode", "volleys", "erasable"})
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
// Three firings only: each adds its shots for good.
BENCHMARK(FrameWithAThunderAtTheKitsExtremes)
    ->Args({3, 2, 0})
    ->ArgNames({"mode", "volleys", "erasable"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithFullRowsAtTheKitsExtremes)
    ->ArgsProduct({{1}, {255}, {0, 1}})
    ->ArgNames({"mode", "volleys", "erasable"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(FrameWithAShotAtItsBounds)->Arg(0)->Arg(1)->ArgNames({"bound"})->Unit(benchmark::kMicrosecond);

// With no shots the frame is the characters' passes alone.
BENCHMARK(WorldFrame)
    ->ArgsProduct({{0, 1}, {0, 500}})
    ->ArgNames({"indexed", "shots"})
    ->Unit(benchmark::kMicrosecond);
