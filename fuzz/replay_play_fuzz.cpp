// Plays arbitrary bytes as a replay file chosen at the title's replay entry, in the program
// started on the sample game: the file is read as the main window reads the chosen file (the
// stage as the attempt began, the recorded input, the progress), and the play scene sets the
// stage up from the file again and plays the recorded words into it for up to 40 frames. Of
// the replay banner's 80 frames, which only draw its word, the last two are shown. Whatever the
// bytes, there must be no crash, hang or undefined behaviour; boxes are the program's answer to
// a file that does not read and to the stage's own code errors, and play goes on after them. The
// one close request allowed is a checked access's, to a number in the carried stage past its
// list, as that stage would get anywhere.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scene_manager.h"
#include "started_game.h"

namespace {

constexpr const char* kReplayPath = "user_data\\rpl4\\fuzz.rpl4_750";
// The set-up with the fade's first frame; then its last, the banner's last two and the play.
constexpr int kFrames = 1 + 3 + 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzgame::AcceptCheckedAccessCloses();
  fuzzgame::BackToTitle();
  fuzzgame::WriteUserFile(kReplayPath, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fuzzgame::ChooseReplayFile(kReplayPath)) return 0;
  fuzzgame::OnGameThread([] {
    if (!fuzzgame::EnterPlayScene()) return;
    fuzzgame::StepFrames({}, kFrames - 1, [] { return SceneMgr.CurrentScene == kScenePlay; });
  });
  return 0;
}
