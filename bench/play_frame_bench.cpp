// The play scene's whole frame on a busy stage: 200 x 100 blocks at hit level 10, 300
// characters (30 of them block characters) moved by flows that only set speeds, 500 shots kept
// topped up, the hero running so the view scrolls, and the field drawn at 640 x 480 in
// Direct3D 32 and DirectDraw 32 (every picture a blank sheet of its size). The goal is 2 ms
// for the frame on one core; PhysicsOnly and DrawOnly split it. SetUp is the stage set-up of
// the same stage (goal 20 ms). Every run counts the allocations a running frame makes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "data/surface_defs.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_init.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/surface_records.h"
#include "platform/video/video_settings.h"
#include "world/scene_play.h"
#include "world/world_demo.h"

namespace {

// The program's every allocation goes through the forms below; only those made while the
// frame itself runs are counted (not the set-up, the warm-up or the bench's own shot top-up).
std::atomic<bool> gCounting{false};
std::atomic<std::uint64_t> gAllocations{0};

void* Allocate(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAlignedOrThrow(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAlignedOrThrow(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Mode {
  const char* name;
  int backend;
  int bpp;
};
constexpr Mode kModes[] = {{"D3D32", 1, 32}, {"DD32", 0, 32}};

bool StartMode(const Mode& mode) {
  setenv("KESTREL_HEADLESS", "1", 0);
  platform::ResetVideoSettings();
  if (mode.backend == 0) platform::CurrentVideoSettings().desktopBitsPerPixel = mode.bpp;
  if (!DDInit(mode.backend, nullptr, 640, 480, mode.bpp, 0, 1, 1, 60, 0, nullptr, nullptr, 0)) return false;
  for (int n = 0; n < 256; ++n) {
    DDPalette[n] = PALETTEENTRY{static_cast<BYTE>(n), static_cast<BYTE>(255 - n), static_cast<BYTE>(n * 7), 0};
    DDPaletteSaved[n] = DDPalette[n];
  }
  // The play scene's sheets as blank pictures with a few colours in them.
  for (int row : surface_rows::kPlayScene) {
    const bool background = row >= kBackgroundFirstRow && row < kBackgroundFirstRow + kBackgroundRowCount;
    if (background) continue;
    DDSURFACEDATA* record = &SurfaceRecords[row];
    if (!DDCreateSurface(record, 640, 960, 1, 0, 0, 0, 0)) return false;
    DDFillRect(record, 0, 0, 640, 960, 40 + row);
    DDFillRect(record, 0, 0, 640, 16, 0);
  }
  return true;
}

void EndMode() {
  for (int row : surface_rows::kPlayScene) DDReleaseSurface(&SurfaceRecords[row]);
  DDUnInit();
}

// part: 0 the whole frame, 1 physics only, 2 drawing only.
void PlayFrame(benchmark::State& state, const Mode& mode, int part) {
  if (!StartMode(mode)) {
    state.SkipWithError("the drawing library did not start");
    return;
  }
  cStageData stage;
  BuildDemoStage(stage, BusyDemoSpec());
  OnSettledStage(stage, [&state, part](cScenePlay& scene) {
    std::uint32_t seed = 7;
    gAllocations = 0;
    // Counted here: the library's own iteration count reads 0 until the loop ends.
    long frame = 0;
    for (auto _ : state) {
      TopUpDemoShots(scene, seed, 500, false);
      // The view follows a run across the stage and back.
      scene.ScrollX.dPos = static_cast<double>(320 + (frame * 3) % 5000);
      scene.ScrollY.dPos = static_cast<double>(320 + (frame * 2) % 2500);
      ++frame;
      gCounting = true;
      const bool died = part != 2 && scene.StepPlayFrame() != 0;
      if (!died && part != 1) scene.Draw(1, 0, 1, 1);
      gCounting = false;
      if (died) {
        state.SkipWithError("the hero died");
        break;
      }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load()), benchmark::Counter::kAvgIterations);
    state.counters["characters"] = static_cast<double>(scene.CharaList.size());
    state.counters["shots"] = static_cast<double>(scene.ShotList.size());
  });
  EndMode();
}

// The drawing of a quiet stage whose hero carries darkness with a light of 70 half blocks, a
// disc (kind 1) or a square (kind 3): the view standing still, or moving under the hero every
// frame, which moves the light on the screen.
void DarkFrame(benchmark::State& state, const Mode& mode, int kind, bool moving) {
  if (!StartMode(mode)) {
    state.SkipWithError("the drawing library did not start");
    return;
  }
  cStageData stage;
  DemoSpec spec;
  spec.walkers = 0;
  spec.blockCharas = 0;
  BuildDemoStage(stage, spec);
  OnSettledStage(stage, [&state, kind, moving](cScenePlay& scene) {
    scene.Hero().Def.nDarkness = static_cast<std::uint8_t>(kind);
    scene.Hero().nSightDots = 70 * 16;
    scene.RebuildDarkness();
    const double start = scene.ScrollX.dPos;
    long frame = 0;
    for (auto _ : state) {
      if (moving) scene.ScrollX.dPos = start + static_cast<double>(frame % 64);
      ++frame;
      scene.Draw(1, 0, 1, 1);
    }
  });
  EndMode();
}

void SetUp(benchmark::State& state) {
  cStageData stage;
  BuildDemoStage(stage, BusyDemoSpec());
  cDemoFlowLink flows(false);
  SetFlowLink(&flows);
  for (auto _ : state) {
    cScenePlay scene(stage);
    scene.SetupField(3);
    benchmark::DoNotOptimize(scene.BlockMap.size());
  }
  SetFlowLink(nullptr);
}

const int kRegistered = [] {
  for (const Mode& mode : kModes) {
    for (int part = 0; part < 3; ++part) {
      static const char* const kParts[] = {"Frame", "PhysicsOnly", "DrawOnly"};
      benchmark::RegisterBenchmark((std::string(kParts[part]) + "/" + mode.name).c_str(),
                                   [mode, part](benchmark::State& state) { PlayFrame(state, mode, part); })
          ->Unit(benchmark::kMicrosecond);
    }
  }
  for (const Mode& mode : kModes) {
    for (const int kind : {1, 3}) {
      for (const bool moving : {false, true}) {
        const std::string name =
            std::string("DrawDark/kind") + std::to_string(kind) + (moving ? "/moving/" : "/still/") + mode.name;
        benchmark::RegisterBenchmark(name.c_str(), [mode, kind, moving](benchmark::State& state) {
          DarkFrame(state, mode, kind, moving);
        })->Unit(benchmark::kMicrosecond);
      }
    }
  }
  benchmark::RegisterBenchmark("SetUp/200x100", SetUp)->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
