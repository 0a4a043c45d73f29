/*
 * Shows message boxes from any thread. Each box is echoed to stderr first. Then, if the main
 * window takes requests and the caller is another thread, the box is packed into a HandedBox and
 * sent to the main window, and ServeHandedMessageBox shows it on the main thread. Showing tries
 * the full-screen presenter, then the window presenter, and falls back to the platform's box.
 */
#include "core/message_boxes.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "core/close_request.h"
#include "core/game_requests.h"
#include "core/main_window.h"
#include "core/report_log.h"
#include "core/sjis.h"
#include "platform/message_queue.h"
#include "platform/text_codec.h"

namespace {

// Guards both presenters, which can be set from any thread while boxes are shown.
std::mutex g_presenterMutex;
FullScreenBoxPresenter g_presenter;
FullScreenBoxPresenter g_windowPresenter;

// A terminal user reads every box there too, in the terminal's own encoding.
void EchoToStderr(std::string_view text, std::string_view caption) {
  const std::string line = "[" + platform::Cp932ToUtf8Lossy(caption) + "] " + platform::Cp932ToUtf8Lossy(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Cuts on a character boundary, so a double-byte character is never split in half.
std::string CutBoxText(std::string text) {
  text.resize(SjisCutLength(text, kLogLineLimit));
  return text;
}

}  // namespace

void SetFullScreenBoxPresenter(FullScreenBoxPresenter presenter) {
  std::lock_guard lock(g_presenterMutex);
  g_presenter = std::move(presenter);
}

void SetWindowBoxPresenter(FullScreenBoxPresenter presenter) {
  std::lock_guard lock(g_presenterMutex);
  g_windowPresenter = std::move(presenter);
}

namespace {

// Views into the asking thread's strings: they stay valid only because that thread waits for the
// answer.
struct HandedBox {
  std::string_view text;
  std::string_view caption;
  BoxButtons buttons;
  BoxIcon icon;
};

// A box with only OK answers OK, and any other answers No.
BoxAnswer ClosedAnswer(BoxButtons buttons) { return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No; }

// The main window takes requests from the moment the drawing library has it until it is
// destroyed; before that the main thread is still starting up and serves nothing.
bool HandToMainThread() { return MainHwnd.load() != 0 && !platform::MainQueue().OnOwnerThread(); }

// The presenters are copied under the lock and called after it is released, so a presenter may
// block or set a presenter without deadlocking.
BoxAnswer ShowHere(std::string_view text, std::string_view caption, BoxButtons buttons, BoxIcon icon) {
  FullScreenBoxPresenter presenters[2];
  {
    std::lock_guard lock(g_presenterMutex);
    presenters[0] = g_presenter;
    presenters[1] = g_windowPresenter;
  }
  for (const FullScreenBoxPresenter& presenter : presenters) {
    if (!presenter) continue;
    if (std::optional<BoxAnswer> answer = presenter(text, caption, buttons)) return *answer;
  }
  return platform::ShowMessageBox(text, caption, buttons, icon);
}

}  // namespace

BoxAnswer AppMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons, BoxIcon icon) {
  EchoToStderr(text, caption);
  if (!HandToMainThread()) return ShowHere(text, caption, buttons, icon);
  HandedBox box{text, caption, buttons, icon};
  // The box's address travels in lParam.
  const std::intptr_t answer = SendToMainWindow(kRequestMessageBox, 0, reinterpret_cast<std::intptr_t>(&box));
  // The served answer was shifted up by one, so 0 means no box was shown: for example, YesNo is
  // then read as No.
  return answer == 0 ? ClosedAnswer(buttons) : static_cast<BoxAnswer>(answer - 1);
}

// A missing box returns 0, which the sender reads as closed.
std::intptr_t ServeHandedMessageBox(const platform::Message& message) {
  const auto* box = reinterpret_cast<const HandedBox*>(message.lParam);
  if (box == nullptr) return 0;
  return static_cast<std::intptr_t>(ShowHere(box->text, box->caption, box->buttons, box->icon)) + 1;
}

// Skips the full-screen presenter.
BoxAnswer WindowMessageBox(std::string_view text, std::string_view caption, BoxButtons buttons, BoxIcon icon) {
  FullScreenBoxPresenter presenter;
  {
    std::lock_guard lock(g_presenterMutex);
    presenter = g_windowPresenter;
  }
  if (presenter) {
    if (std::optional<BoxAnswer> answer = presenter(text, caption, buttons)) return *answer;
  }
  return platform::ShowMessageBox(text, caption, buttons, icon);
}

BoxAnswer ErrorBox(std::string_view text) {
  return AppMessageBox(text, kErrorCaption, BoxButtons::Ok, BoxIcon::Error);
}

BoxAnswer ErrorBoxF(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = CutBoxText(VFormat(format, args));
  va_end(args);
  return ErrorBox(text);
}

BoxAnswer DebugBoxF(const char* format, ...) {
  // Formats nothing while the log is off.
  if (!ErrLogEnabled()) return BoxAnswer::Ok;
  va_list args;
  va_start(args, format);
  const std::string text = CutBoxText(VFormat(format, args));
  va_end(args);
  return ErrorBox(text);
}

// Returns at once: the close arrives through the message loop.
void OutOfMemoryExit() {
  ErrorBox("メモリが不足しています！");
  PostCloseRequest();
}
