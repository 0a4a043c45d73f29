// The whole program on the sample game, run as a player runs it but headless and paced at 60
// frames a second: the CPU time a frame of the still title and of Meadow left alone costs every
// thread of the process together (drawing, pacing, sound mixing, wake-ups), beside a memcpy of
// the frame's bytes timed in the same run.
//
// Each measurement is two runs of the executable, one of `kShortFrames` frames and one of as
// many more as the argument says, each ended by a scripted Escape at its own frame; their
// difference leaves out the start-up and the shut-down. The figures are per frame:
// cpu_ms (all threads), core_pct (that over the 16.7 ms a frame lasts) and x_memcpy (over a
// memcpy of 640 x 480 x 4 bytes).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>  // the clocks: <chrono> itself holds a character the build's charset cannot
#include <vector>

#include "make_sample_game/sample_game.h"
#include "platform/process/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShortFrames = 60;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr std::uint32_t kRunLimitMs = 600000;

// The sample game made once under the temporary folder, with a runtime folder of its own so
// that no other instance is found.
const fs::path& SampleGame() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "kestrel-program-XXXXXX").string();
    const fs::path made = mkdtemp(pattern.data());
    sample::MakeSampleGame(made);
    fs::create_directories(made / "runtime");
    std::ofstream(made / "System.ini", std::ios::binary) << "Direct3D=1\nWindowMode=1\nShowFps=0\nExit\n";
    return made;
  }();
  return folder;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The CPU seconds of one run of `frames` frames, or a negative number when it did not end in order.
double RunCpuSeconds(const std::vector<std::string>& arguments, int frames) {
  const fs::path script = SampleGame() / "keys.txt";
  std::ofstream(script, std::ios::binary) << "wait " << frames << "\npress Escape\nwait 100000\n";
  const std::map<std::string, std::string> environment = {{"XDG_RUNTIME_DIR", (SampleGame() / "runtime").string()},
                                                          {"KESTREL_HEADLESS", "1"},
                                                          {"KESTREL_UNPACED", ""},
                                                          {"KESTREL_INPUT_SCRIPT", script.string()}};
  const double before = ChildrenCpuSeconds();
  // Another build of the program (an older one, to compare) may be named instead of this one's.
  const char* named = std::getenv("KESTREL_BENCH_PROGRAM");
  const std::string executable = named != nullptr && *named != '\0' ? named : KESTREL_EXECUTABLE;
  platform::ChildProcess program;
  if (!program.Start(executable, arguments, environment, SampleGame(), SampleGame() / "stderr.txt")) return -1;
  if (program.WaitForExit(kRunLimitMs) != 0) return -1;
  return ChildrenCpuSeconds() - before;
}

// Seconds per memcpy of a frame's bytes, the fastest of a few rounds (the machine's own speed).
double MemcpySeconds() {
  constexpr std::size_t kBytes = 640 * 480 * 4;
  constexpr int kCopies = 200;
  std::vector<std::uint8_t> from(kBytes, 1), to(kBytes);
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
      from[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
      std::memcpy(to.data(), from.data(), kBytes);
      benchmark::DoNotOptimize(to.data());
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kCopies);
  }
  return best;
}

void BM_ProgramFrames(benchmark::State& state, std::vector<std::string> arguments) {
  const int frames = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const double memcpyBefore = MemcpySeconds();
    const double shortRun = RunCpuSeconds(arguments, kShortFrames);
    const double longRun = RunCpuSeconds(arguments, kShortFrames + frames);
    const double memcpyAfter = MemcpySeconds();
    if (shortRun < 0 || longRun < 0) {
      state.SkipWithError("the program did not end in order");
      break;
    }
    const double perFrame = (longRun - shortRun) / frames;
    const double memcpy = (memcpyBefore + memcpyAfter) / 2;
    state.SetIterationTime(perFrame);
    state.counters["cpu_ms"] = perFrame * 1e3;
    state.counters["core_pct"] = perFrame * 1e3 / kFrameMs * 100;
    state.counters["x_memcpy"] = perFrame / memcpy;
    state.counters["memcpy_us"] = memcpy * 1e6;
  }
}
BENCHMARK_CAPTURE(BM_ProgramFrames, Title, std::vector<std::string>{})
    ->Arg(600)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProgramFrames, Meadow, std::vector<std::string>{"data\\stg4\\Meadow.stg4"})
    ->Arg(600)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
