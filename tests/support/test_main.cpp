#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/message_queue.h"
#include "platform/process/child_process.h"
#include "support/crash_report.h"

namespace {

// The test process's main thread plays the program's main thread: it owns the main queue from
// the start and again at every test, whatever thread touched the queue first (a modal display
// thread, say) and whatever an earlier test left queued in it. Otherwise a send from this thread
// would wait for an owner that never serves it.
class MainQueueOnMainThread : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    platform::MessageQueue& queue = platform::MainQueue();
    queue.Reopen();
    queue.BindToCurrentThread();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Tests never wait on a display or a user, however they are started.
  setenv("KESTREL_HEADLESS", "1", 1);
  platform::MainQueue().BindToCurrentThread();
  // A program a test started that crashes leaves its folder and core, and the test says where.
  platform::ChildProcess::SetCrashObserver(&testsupport::KeepAndReportCrash);
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new MainQueueOnMainThread);
  return RUN_ALL_TESTS();
}
