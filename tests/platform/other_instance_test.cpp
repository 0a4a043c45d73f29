#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/process/child_process.h"
#include "platform/process/copy_data.h"
#include "platform/process/instance_lock.h"
#include "platform/process/other_process.h"
#include "platform/process/window_registry.h"
#include "support/hang_limits.h"
#include "support/temp_folder.h"

namespace {

using platform::EndProcessResult;
using platform::InstanceLock;
using testsupport::kHangLimitMs;

// Every test gets a runtime folder of its own, so no lock or window of a real run is seen.
class OtherInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) saved_ = runtime;
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  // A child that stops on the termination request, or one that ignores it.
  void StartChild(platform::ChildProcess& child, bool ignoresTermination) {
    const std::string script = ignoresTermination ? "trap '' TERM; exec sleep 30" : "exec sleep 30";
    ASSERT_TRUE(child.Start("/bin/sh", {"-c", script}, {}, runtime_.path()));
    // Until sh has made its exec the identity is the shell's; wait for the sleep itself.
    const bool started = testsupport::Eventually([&] {
      if (std::optional<platform::ProcessIdentity> live = platform::LiveProcess(child.Identity().pid)) {
        std::string comm = testsupport::ReadFileBytes("/proc/" + std::to_string(live->pid) + "/comm");
        if (comm.rfind("sleep", 0) == 0) {
          identity_ = *live;
          return true;
        }
      }
      return false;
    });
    if (!started) FAIL() << "the child did not start";
  }

  testsupport::TempFolder runtime_;
  std::optional<std::string> saved_;
  platform::ProcessIdentity identity_;
};

TEST_F(OtherInstanceTest, TheFirstHolderIsAloneAndEveryLaterOneSeesThatAnotherExists) {
  InstanceLock first;
  InstanceLock second;
  InstanceLock third;
  EXPECT_EQ(first.Open("ゲーム"), InstanceLock::Result::First);
  EXPECT_EQ(second.Open("ゲーム"), InstanceLock::Result::AlreadyExists);
  // The second keeps its share: with the first gone, a third start still finds it.
  first.Close();
  EXPECT_EQ(third.Open("ゲーム"), InstanceLock::Result::AlreadyExists);
  second.Close();
  third.Close();
  EXPECT_EQ(first.Open("ゲーム"), InstanceLock::Result::First);
  EXPECT_EQ(second.Open("別の名前"), InstanceLock::Result::First);
}

TEST_F(OtherInstanceTest, AWindowIsFoundByClassAndTitleWhileItIsRegistered) {
  {
    platform::WindowRegistration window;
    ASSERT_TRUE(window.Register("Kestrel4", ""));
    const std::optional<platform::RegisteredWindow> found = platform::FindRegisteredWindow("Kestrel4");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->process, platform::CurrentProcess());
    EXPECT_FALSE(platform::FindRegisteredWindow("Kestrel4", std::string_view("タイトル")).has_value());
    ASSERT_TRUE(window.SetTitle("タイトル"));
    EXPECT_TRUE(platform::FindRegisteredWindow("Kestrel4", std::string_view("タイトル")).has_value());
    EXPECT_FALSE(platform::FindRegisteredWindow("Kestrel4_Editor").has_value());
  }
  EXPECT_FALSE(platform::FindRegisteredWindow("Kestrel4").has_value());
}

TEST_F(OtherInstanceTest, AnotherProcessIsAskedToEndFirstAndForcedOnlyWhenItDoesNotListen) {
  // The signal the child died of tells which way it ended. A listening child is given an
  // orderly limit no busy machine reaches; the deaf one is forced only after its limit.
  struct Case {
    bool ignoresTermination;
    std::uint32_t orderlyLimitMs;
    int exitCode;
  };
  for (const Case c : {Case{false, kHangLimitMs, 128 + 15}, Case{true, 2000, 128 + 9}}) {
    platform::ChildProcess child;
    StartChild(child, c.ignoresTermination);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::EndOtherProcess(identity_, c.orderlyLimitMs, kHangLimitMs), EndProcessResult::Ended);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(child.WaitForExit(kHangLimitMs), c.exitCode);
    if (c.ignoresTermination) {
      EXPECT_GE(took, std::chrono::milliseconds(c.orderlyLimitMs - 1));
    }
  }
}

TEST_F(OtherInstanceTest, AProcessThatMerelyHasTheSameIdIsNeverSignalled) {
  platform::ChildProcess child;
  StartChild(child, false);
  platform::ProcessIdentity earlier = identity_;
  earlier.startTime -= 1;  // the id as an earlier process had it
  EXPECT_EQ(platform::EndOtherProcess(earlier, 300, 300), EndProcessResult::Ended);
  EXPECT_TRUE(platform::StillRunning(identity_));
  EXPECT_FALSE(child.WaitForExit(50).has_value());
}

TEST_F(OtherInstanceTest, ANoticeReachesTheWindowOfThatClassAndTitleAndWaitsForItsAnswer) {
  platform::CopyDataReceiver tool;
  ASSERT_TRUE(tool.Open("Kestrel4_Editor", "ケストレル4"));
  const platform::CopyDataNotice sent{1234, 1, -5};
  bool delivered = false;
  std::thread sender([&] { delivered = platform::SendCopyData("Kestrel4_Editor", "ケストレル4", sent, kHangLimitMs); });
  std::optional<platform::ReceivedNotice> received = tool.Receive(kHangLimitMs);
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ(received->notice(), sent);
  received->Answer(1);
  sender.join();
  EXPECT_TRUE(delivered);

  EXPECT_FALSE(platform::SendCopyData("Kestrel4_Editor", "other title", sent, 2000));
  EXPECT_FALSE(platform::SendCopyData("Kestrel4_Tool", "ケストレル4", sent, 2000));
}

TEST_F(OtherInstanceTest, ANoticeNobodyAnswersGivesUpAfterTheLimit) {
  platform::CopyDataReceiver tool;
  ASSERT_TRUE(tool.Open("Kestrel4_Editor", "ケストレル4"));
  std::optional<platform::ReceivedNotice> held;
  std::thread receiver([&] { held = tool.Receive(kHangLimitMs); });
  // The notice is answered only when `held` goes, after the send: a send that did not give up
  // by its own limit would never return.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(platform::SendCopyData("Kestrel4_Editor", "ケストレル4", platform::CopyDataNotice{1, 0, 1}, 100));
  // The wait for the answer is polled in whole milliseconds, so it may end up to one short.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(99));
  receiver.join();
  EXPECT_TRUE(held.has_value());
}

}  // namespace
