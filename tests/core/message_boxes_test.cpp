/*
 * Checks the hand-off inside AppMessageBox. While MainHwnd is nonzero, a box asked for on another
 * thread goes through the main queue, and the main thread, serving that queue with MainWndProc,
 * draws it through the full-screen presenter. The asking thread then gets the presenter's answer.
 * A queue that has begun closing answers the box without drawing anything. With MainHwnd at zero,
 * the asking thread draws the box itself.
 */
#include "core/message_boxes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/main_window.h"
#include "platform/message_queue.h"

namespace {

// A box asked on another thread once the window takes requests: the main thread draws it.
class HandedBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::MainQueue().BindToCurrentThread();
    platform::MainQueue().SetHandler(MainWndProc);
    // The presenter records which thread drew the box and its text, then always answers Yes, so
    // any other answer in a test came from somewhere other than a drawn box.
    SetFullScreenBoxPresenter([this](std::string_view text, std::string_view, BoxButtons) -> std::optional<BoxAnswer> {
      shownOnMainThread = std::this_thread::get_id() == mainThread;
      shown = std::string(text);
      return BoxAnswer::Yes;
    });
    // A nonzero MainHwnd is what marks the window as taking requests.
    MainHwnd = 1;
  }
  void TearDown() override {
    MainHwnd = 0;
    SetFullScreenBoxPresenter(nullptr);
    platform::MainQueue().SetHandler(nullptr);
    platform::MainQueue().Reopen();
  }

  // Serves the main queue until the box's thread has its answer; `close` begins the close of
  // the program as soon as the request waits instead of serving it.
  void ServeUntilAnswered(std::atomic<bool>& answered, bool close) {
    platform::MessageQueue& queue = platform::MainQueue();
    while (!answered) {
      // The close begins only after the box request is already waiting, so that request meets a
      // closing queue.
      if (close && queue.Pending() != 0) queue.BeginClose();
      platform::QueuedMessage message;
      if (queue.Peek(message) == platform::PeekResult::Message) queue.Dispatch(message);
      else queue.WaitFor(1);
    }
  }

  const std::thread::id mainThread = std::this_thread::get_id();
  bool shownOnMainThread = false;
  std::string shown;
};

TEST_F(HandedBoxTest, TheMainThreadShowsItAndTheAskingThreadTakesItsAnswer) {
  std::atomic<bool> answered{false};
  BoxAnswer answer = BoxAnswer::No;
  std::thread game([&] {
    answer = AppMessageBox("ステージファイル a.stg4 が読み込めません！", kErrorCaption, BoxButtons::YesNo);
    answered = true;
  });
  ServeUntilAnswered(answered, false);
  game.join();
  EXPECT_EQ(answer, BoxAnswer::Yes);
  EXPECT_EQ(shown, "ステージファイル a.stg4 が読み込めません！");
  EXPECT_TRUE(shownOnMainThread);
}

TEST_F(HandedBoxTest, AClosingProgramAnswersAWaitingBoxAsClosed) {
  // The answer from a closed program depends on the buttons: No for YesNo, Ok for Ok.
  for (const auto& [buttons, closed] : {std::pair{BoxButtons::YesNo, BoxAnswer::No}, {BoxButtons::Ok, BoxAnswer::Ok}}) {
    platform::MainQueue().Reopen();
    std::atomic<bool> answered{false};
    BoxAnswer answer = BoxAnswer::Yes;
    std::thread game([&, buttons = buttons] {
      answer = AppMessageBox("text", "caption", buttons);
      answered = true;
    });
    ServeUntilAnswered(answered, true);
    game.join();
    EXPECT_EQ(answer, closed);
    EXPECT_TRUE(shown.empty()) << "a closing program draws no box";
  }
}

TEST_F(HandedBoxTest, BeforeTheWindowTakesRequestsTheAskingThreadShowsItItself) {
  // Cleared before the thread starts, so AppMessageBox takes the path that needs no served queue,
  // and the join returns without this test serving anything.
  MainHwnd = 0;
  BoxAnswer answer = BoxAnswer::No;
  std::thread game([&] { answer = AppMessageBox("text", "caption", BoxButtons::YesNo); });
  game.join();
  EXPECT_EQ(answer, BoxAnswer::Yes);
  EXPECT_FALSE(shownOnMainThread);
}

}  // namespace
