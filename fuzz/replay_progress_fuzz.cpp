// Reads arbitrary bytes as the progress inside a replay file: the record a replay carries after
// its stage and its input, here those of a real replay of version 750. Whatever
// the bytes, the read must end without a crash, a hang, a large allocation, a close request or a
// box; a replay that did read must write back to bytes that read to the same.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <memory>
#include <string>

#include "replay_parts.h"
#include "small_project.h"
#include "user_file_watch.h"

namespace {

// The version, the stage and the input of the Meadow replay among the replay target's seeds: what
// comes before the progress. The build names the seed folder, so the target runs from any folder.
const std::string& ReplayBeforeProgress() {
  static const std::string bytes = [] {
    const std::filesystem::path seed =
        std::filesystem::path(KESTREL_FUZZ_SEEDS) / "replay_read_fuzz" / "meadow_00.rpl4_750";
    std::ifstream file(seed, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::unique_ptr<RecordReader> in = RecordBytesReader(whole, "seed", RecordOrigin::kUser);
    if (!in) {
      std::fprintf(stderr, "%s cannot be read\n", seed.c_str());
      std::abort();
    }
    in->SetContext(&SmallProjectContext());
    auto stage = std::make_unique<cStageData>();
    cReplay replay;
    if (!stage->Read(*in) || !replay.Read(*in)) {
      std::fprintf(stderr, "%s: %s\n", seed.c_str(), in->Error().c_str());
      std::abort();
    }
    return whole.substr(0, in->Position());
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  WatchUserFileReads();
  InitSmallProjectFuzzing();
  // The plain replay must read whole with the progress it was written with, or nothing is tested.
  ReplayParts plain;
  RecordWriter progress;
  plain.progress.Write(progress);
  std::unique_ptr<RecordReader> in =
      RecordBytesReader(ReplayBeforeProgress() + progress.Bytes(), "plain replay", RecordOrigin::kUser);
  in->SetContext(&SmallProjectContext());
  if (!plain.replay.ReadFrom(*in, plain.stage, plain.start, plain.progress)) {
    std::fprintf(stderr, "the plain replay does not read: %s at byte %zu\n", in->Error().c_str(), in->Position());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto parts = std::make_unique<ReplayParts>();
  if (!parts->Read(ReplayBeforeProgress() + std::string(reinterpret_cast<const char*>(data), size))) return 0;
  const std::string written = parts->Write();
  auto back = std::make_unique<ReplayParts>();
  if (!back->Read(written) || back->Write() != written) std::abort();
  return 0;
}
