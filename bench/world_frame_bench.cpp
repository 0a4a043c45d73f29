// One play frame of a busy stage without drawing: 300 characters (30 of them block
// characters, in four groups) at hit level 10, moved by flows that only set speeds, through
// every pass of the sub-steps, with no shots or with 500 in four groups (a third of them
// erasable, some homing on the hero and some waving) kept topped up as they are erased. Naive:
// the object passes test every pair; indexed: they ask the spatial index for the objects near
// each box.

#include <benchmark/benchmark.h>

#include "world/scene_play.h"
#include "world/shot_obj.h"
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
  cDemoFlowLink flows(false);
  SetFlowLink(&flows);
  {
    cScenePlay scene(stage);
    scene.SetupField(3);
    for (int i = 0; i < 60; ++i) scene.StepPlayFrame();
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
  }
  SetFlowLink(nullptr);
}

}  // namespace

BENCHMARK(FrameWithAShotAtItsBounds)->Arg(0)->Arg(1)->ArgNames({"bound"})->Unit(benchmark::kMicrosecond);

// With no shots the frame is the characters' passes alone.
BENCHMARK(WorldFrame)
    ->ArgsProduct({{0, 1}, {0, 500}})
    ->ArgNames({"indexed", "shots"})
    ->Unit(benchmark::kMicrosecond);
