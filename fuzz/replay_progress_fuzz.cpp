// Reads arbitrary bytes as the progress inside a replay file: the record a replay carries after
// its stage and its input, here those of a replay of version 750 the program recorded in the
// sample game's Meadow. Whatever the bytes, the read must end without a crash, a hang, a large allocation, a
// close request or a box; a replay that did read must write back to bytes that read to the same.
//
// Then the replay is played, in the program started on the sample game, as the title's replay
// entry plays a chosen file: the play scene sets the stage up from the file (the progress then
// stands for the live one: lives, scores, variables, the next start, the hero status it carries)
// and plays the recorded words into it. A progress whose next start puts the hero at the goal
// clears the stage at once, so a seed reaches the stage-clear command and the clear's totals.
// Whatever the bytes, there must be no crash, hang, undefined behaviour, slow frame or close
// request.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "core/scene_manager.h"
#include "replay_parts.h"
#include "started_game.h"
#include "user_file_watch.h"

namespace {

constexpr const char* kReplayPath = "user_data\\rpl4\\fuzz.rpl4_750";
// The set-up with the fade's first frame; then its last, the banner's last two and the play.
constexpr int kFrames = 1 + 3 + 40;

// The version, the stage and the input of the replay the program recorded, among the played
// replay target's seeds: what comes before the progress. The build names the seed folder, so the target runs from any folder.
const std::string& ReplayBeforeProgress() {
  static const std::string bytes = [] {
    const std::filesystem::path seed =
        std::filesystem::path(KESTREL_FUZZ_SEEDS) / "replay_play_fuzz" / "meadow_recorded.rpl4_750";
    std::ifstream file(seed, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::unique_ptr<RecordReader> in = RecordBytesReader(whole, "seed", RecordOrigin::kUser);
    if (!in) {
      std::fprintf(stderr, "%s cannot be read\n", seed.c_str());
      std::abort();
    }
    in->SetContext(&ProjectDataContext());
    auto stage = std::make_unique<cStageData>();
    cReplay replay;
    if (!stage->Read(*in) || !replay.Read(*in)) {
      std::fprintf(stderr, "%s: %s\n", seed.c_str(), in->Error().c_str());
      std::abort();
    }
    // The plain replay must read whole with the progress it was written with, or nothing is
    // tested.
    ReplayParts plain;
    plain.context = &ProjectDataContext();
    RecordWriter progress;
    plain.progress.Write(progress);
    if (!plain.Read(whole.substr(0, in->Position()) + progress.Bytes())) {
      std::fprintf(stderr, "the plain replay does not read\n");
      std::abort();
    }
    return whole.substr(0, in->Position());
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::BackToTitle();
  const std::string file = ReplayBeforeProgress() + std::string(reinterpret_cast<const char*>(data), size);
  {
    const UserFileReadBoxesFail boxes;
    auto parts = std::make_unique<ReplayParts>();
    parts->context = &ProjectDataContext();
    if (!parts->Read(file)) return 0;
    const std::string written = parts->Write();
    auto back = std::make_unique<ReplayParts>();
    back->context = &ProjectDataContext();
    if (!back->Read(written) || back->Write() != written) std::abort();
  }
  fuzzgame::WriteUserFile(kReplayPath, file);
  if (!fuzzgame::ChooseReplayFile(kReplayPath)) return 0;
  fuzzgame::OnGameThread([] {
    if (!fuzzgame::EnterPlayScene()) return;
    fuzzgame::StepFrames({}, kFrames - 1, [] { return SceneMgr.CurrentScene == kScenePlay; });
  });
  return 0;
}
