#include "platform/process/child_process.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/crash_report.h"
#include "support/temp_folder.h"

namespace {

using platform::ChildProcess;
using testsupport::TempFolder;

constexpr std::uint32_t kLimitMs = 30000;

std::vector<ChildProcess::Crash>* g_crashes = nullptr;
void Record(const ChildProcess::Crash& crash) { g_crashes->push_back(crash); }

class ChildProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    g_crashes = &crashes_;
    ChildProcess::SetCrashObserver(&Record);
  }
  void TearDown() override { ChildProcess::SetCrashObserver(&testsupport::KeepAndReportCrash); }

  std::vector<ChildProcess::Crash> crashes_;
  TempFolder folder_;
};

// A shell's usual soft limit of 0 would leave a crash without its core: the child gets the
// hard limit.
TEST_F(ChildProcessTest, TheChildMayWriteACoreAsLargeAsTheHardLimitAllows) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &own), 0);
  // This process's soft limit at 0 while the child starts, as a login shell's usually is.
  rlimit none = own;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &none), 0);
  ChildProcess child;
  const bool started =
      child.Start("/bin/sh", {"-c", "exec /bin/cat /proc/self/limits > limits.txt"}, {}, folder_.path());
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &own), 0);
  ASSERT_TRUE(started);
  ASSERT_EQ(child.WaitForExit(kLimitMs), 0);
  std::istringstream limits(folder_.Read("limits.txt"));
  std::string line;
  std::string soft;
  std::string hard;
  while (std::getline(limits, line)) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    std::istringstream fields(line.substr(std::string("Max core file size").size()));
    fields >> soft >> hard;
  }
  EXPECT_EQ(hard, own.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(own.rlim_max));
  EXPECT_EQ(soft, hard);
}

// Only a crash is told: not an exit, however it fails, nor a signal that asks a process to end.
TEST_F(ChildProcessTest, ACrashIsToldWithItsSignalAndFolderAndOtherEndsAreNot) {
  struct Case {
    const char* command;
    int exitCode;
    bool crash;
  };
  const Case cases[] = {
      {"kill -SEGV $$", 128 + SIGSEGV, true},
      {"kill -ABRT $$", 128 + SIGABRT, true},
      {"kill -TERM $$", 128 + SIGTERM, false},
      {"kill -KILL $$", 128 + SIGKILL, false},
      {"exit 3", 3, false},
  };
  for (const Case& c : cases) {
    crashes_.clear();
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", c.command}, {}, folder_.path())) << c.command;
    EXPECT_EQ(child.WaitForExit(kLimitMs), c.exitCode) << c.command;
    // Once only, however often the end is asked for again.
    EXPECT_EQ(child.WaitForExit(0), c.exitCode) << c.command;
    ASSERT_EQ(crashes_.size(), c.crash ? 1u : 0u) << c.command;
    if (!c.crash) continue;
    EXPECT_EQ(crashes_[0].signal, c.exitCode - 128);
    EXPECT_EQ(crashes_[0].pid, child.Identity().pid);
    EXPECT_EQ(crashes_[0].folder, folder_.path());
    EXPECT_EQ(crashes_[0].program, "/bin/sh");
  }
}

// A crash the test never collected itself is told when the object goes.
TEST_F(ChildProcessTest, ACrashFoundAtTheObjectsEndIsTold) {
  {
    ChildProcess child;
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", "kill -SEGV $$"}, {}, folder_.path()));
    // Ended, not yet collected: the object's end finds the crash rather than forcing one.
    for (int i = 0; i < 30000 && platform::StillRunning(child.Identity()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ASSERT_EQ(crashes_.size(), 1u);
  EXPECT_EQ(crashes_[0].signal, SIGSEGV);
}

TEST_F(ChildProcessTest, AProgramOrFolderThatIsNotThereStartsNothing) {
  ChildProcess missing;
  EXPECT_FALSE(missing.Start((folder_.path() / "no_such_program").string(), {}, {}, folder_.path()));
  EXPECT_FALSE(missing.Running());
  ChildProcess nowhere;
  EXPECT_FALSE(nowhere.Start("/bin/true", {}, {}, folder_.path() / "no_such_folder"));
  ChildProcess unwritable;
  EXPECT_FALSE(unwritable.Start("/bin/true", {}, {}, folder_.path(), folder_.path() / "no_such_folder" / "err.txt"));
}

TEST_F(ChildProcessTest, ARelativeErrorFileIsInTheChildsFolder) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "echo said >&2"}, {}, folder_.path(), "stderr.txt"));
  ASSERT_EQ(child.WaitForExit(kLimitMs), 0);
  EXPECT_EQ(folder_.Read("stderr.txt"), "said\n");
}

}  // namespace
