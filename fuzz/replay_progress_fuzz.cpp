// Reads arbitrary bytes as the progress inside a replay file: the record a replay carries after
// its stage and its input (a whole progress record, read with the replay's own version). Whatever
// the bytes, the read must end without a crash, a hang, a large allocation, a close request or a
// box; a replay that did read must write back to bytes that read to the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "replay_parts.h"
#include "small_project.h"
#include "user_file_watch.h"

namespace {

// The version, a plain stage and an empty input: what comes before the progress.
const std::string& ReplayBeforeProgress() {
  static const std::string bytes = [] {
    auto stage = std::make_unique<cStageData>();
    auto start = std::make_unique<cStageData>();
    cReplay replay;
    return WithStagePalette(*stage, [&] {
      RecordWriter out;
      out.WriteI32(CurrentVersion);
      stage->WriteSnapshot(out, *start);
      replay.Write(out);
      return out.Bytes();
    });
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
  if (!plain.Read(ReplayBeforeProgress() + progress.Bytes())) std::abort();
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
