/*
 * Carries the game side's requests to the main window: a sender clears its done flag, sends, then
 * polls the flag until the main thread's handler sets it. Without a handler, each request is
 * finished at once, unserved.
 */
#include "core/game_requests.h"

#include "platform/message_queue.h"
#include "platform/worker_thread.h"

std::atomic<int> NameDialogDone{0};
std::atomic<int> FileDialogDone{0};
std::atomic<int> FileDialogResult{0};

namespace {

std::atomic<GameRequestHandler> g_handler{nullptr};

std::intptr_t FinishUnserved(const platform::Message& message) {
  switch (message.message) {
    case kRequestNameDialog:
      NameDialogDone = 1;
      break;
    case kRequestOpenStage:
    case kRequestOpenReplay:
    case kRequestSaveReplay:
      // The result goes to 0 before the done flag, so a sender that sees the flag reads a
      // cancelled file request.
      FileDialogResult = 0;
      FileDialogDone = 1;
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

bool IsGameRequest(std::uint32_t message) {
  // 1025 to 1030 form one range, and 1124 and 1126 stand alone, so 1100 is no request.
  return (message >= kRequestNameDialog && message <= kRequestMusic) || message == kRequestRecoverDevice ||
         message == kRequestMessageBox;
}

void SetGameRequestHandler(GameRequestHandler handler) { g_handler.store(handler); }

std::intptr_t HandleGameRequest(const platform::Message& message) {
  const GameRequestHandler handler = g_handler.load();
  return handler != nullptr ? handler(message) : FinishUnserved(message);
}

std::intptr_t SendToMainWindow(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  return platform::MainQueue().Send(platform::Message{message, wParam, lParam});
}

bool WaitForDoneFlag(const std::atomic<int>& flag) {
  while (flag.load() == 0) {
    // Once the close has begun no request is served any more: the flag will never come.
    if (platform::MainQueue().Closing() || !platform::SleepOrStop(1)) return false;
  }
  return true;
}

int RequestFileDialog(std::uint32_t message, std::uintptr_t wParam) {
  // Cleared before the send, so a flag left set by an earlier request is not read as the end of
  // this one.
  FileDialogDone = 0;
  SendToMainWindow(message, wParam);
  if (!WaitForDoneFlag(FileDialogDone)) return 0;
  return FileDialogResult.load();
}

bool RequestNameDialog() {
  NameDialogDone = 0;
  SendToMainWindow(kRequestNameDialog);
  return WaitForDoneFlag(NameDialogDone);
}
