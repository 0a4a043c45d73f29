// The world preview started on a copy of the sample game, as a developer starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/process/child_process.h"
#include "sample_game_fixture.h"
#include "support/hang_limits.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

constexpr std::uint32_t kPreviewLimitMs = testsupport::HangLimitMs(300000);  // only a hang reaches it

// The preview's exit code and what it said on stderr, for a few headless frames of Meadow.
std::optional<int> Preview(const TempFolder& game, std::string& said) {
  platform::ChildProcess preview;
  const fs::path errors = game.path() / "preview_errors.txt";
  if (!preview.Start(KESTREL_WORLD_PREVIEW, {game.path().string(), "Meadow.stg4_000", "5", "headless"}, {},
                     game.path(), errors)) {
    return std::nullopt;
  }
  const std::optional<int> code = preview.WaitForExit(kPreviewLimitMs);
  said = ReadFileBytes(errors);
  return code;
}

// The stage is read after the start-up's own project steps, System.dat among them, as the
// program reads it: a game whose System.dat is gone is refused as the program refuses it,
// instead of playing a stage read without the project's switches.
TEST(WorldPreview, ReadsTheStageAfterTheStartUpsProjectStepsSystemDatAmongThem) {
  TempFolder game;
  fs::copy(sampletest::SampleGame::Folder() / "default", game.path() / "default", fs::copy_options::recursive);
  std::string said;
  EXPECT_EQ(Preview(game, said), 0) << said;
  fs::remove(game.path() / "default" / "System.dat");
  EXPECT_EQ(Preview(game, said), 1);
  EXPECT_NE(said.find("the project cannot be read"), std::string::npos) << said;
}

}  // namespace
