// A program a test starts that crashes leaves its folder behind, with its core file where the
// system writes one there, and the test's failure says where: the next crash leaves a stack.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "program_run_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

TEST(CrashedRunTest, KeepsItsFolderWithItsCoreAndTheFailureSaysWhere) {
  fs::path kept;
  int pid = 0;
  testing::TestPartResultArray failures;
  {
    TempFolder game;
    game.Write("Report_Game.txt", "the run's own log\n");
    kept = game.path();
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "kill -SEGV $$"}, {}, game.path()));
    pid = child.Identity().pid;
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    child.WaitForExit(e2e::kExitLimitMs);
  }
  ASSERT_EQ(failures.size(), 1);
  const std::string message = failures.GetTestPartResult(0).message();
  EXPECT_NE(message.find("died of signal 11 (Segmentation fault); its folder is kept: " + kept.string()),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("its report log: " + (kept / "Report_Game.txt").string()), std::string::npos) << message;
  EXPECT_EQ(testsupport::ReadFileBytes(kept / "Report_Game.txt"), "the run's own log\n");
  // A core written beside the process is named; where this machine writes one there and the
  // limit allows it, there is one.
  for (const fs::path& core : {kept / "core", kept / ("core." + std::to_string(pid))}) {
    if (fs::exists(core)) {
      EXPECT_NE(message.find("its core file: " + core.string()), std::string::npos) << message;
    }
  }
  const std::string pattern = testsupport::ReadFileBytes("/proc/sys/kernel/core_pattern");
  rlimit limit{};
  getrlimit(RLIMIT_CORE, &limit);
  if (pattern == "core\n" && limit.rlim_max != 0) {
    EXPECT_TRUE(fs::exists(kept / "core") || fs::exists(kept / ("core." + std::to_string(pid)))) << message;
  }
  fs::remove_all(kept);
}

}  // namespace
