/*
 * Shows message boxes as dialogs drawn in the game window. MessageBoxLayout splits the text into
 * lines, measures them with the dialog text, and builds a centred template of static lines above
 * one or two buttons. cMessageBoxDialog runs that template modally and maps the button pressed to
 * a BoxAnswer. InstallWindowMessageBoxes registers a presenter that uses it only on the main
 * queue's thread with the window in place, and otherwise declines.
 */
#include "input/dialogs/message_box_dialog.h"

#include <algorithm>

#include "core/main_window.h"
#include "core/message_boxes.h"
#include "input/dialogs/dialog_script.h"
#include "input/dialogs/dialog_text.h"
#include "platform/backend_choice.h"
#include "platform/message_queue.h"
#include "platform/window/window.h"

namespace {

// Frame pixels to dialog units, rounding up so that nothing is cut.
int UnitsX(int pixels) { return (pixels * 3 + 4) / 5; }
// A dialog unit is taken as 5/3 pixels across and 3/2 pixels down, each rounded up: UnitsX(16) is
// 10 and UnitsY(23) is 16, which come back as at least 16 and 24 pixels.
int UnitsY(int pixels) { return (pixels * 2 + 2) / 3; }

constexpr int kMargin = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kGap = 8;

}  // namespace

MessageBoxLayout::MessageBoxLayout(std::string_view text, platform::BoxButtons buttons) {
  std::size_t start = 0;
  // Splits at '\n' and drops a '\r' before it; text ending in a newline gets an empty last line,
  // and empty text gets one empty line.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  const cDialogText& writer = DialogText();
  int textWidth = 0;
  for (const std::string& line : lines) textWidth = std::max(textWidth, writer.Measure(line));
  const int lineHeight = writer.Height() + 2;
  const int buttonCount = buttons == platform::BoxButtons::Ok ? 1 : 2;
  const int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kGap;
  // The box fits in the frame beside its own edges; longer lines are cut by the frame.
  const int width = std::clamp(std::max(textWidth, buttonsWidth) + 2 * kMargin, 160, 620);
  // Two lines with a 12-pixel text height (14 with spacing) give 16 + 28 + 16 + 23 + 16 = 99
  // pixels; the width is the wider of text and buttons plus both margins, held between 160 and
  // 620.
  const int height = std::min(kMargin + static_cast<int>(lines.size()) * lineHeight + kMargin + kButtonHeight + kMargin,
                              440);
  // Items point into lines, so they are made only after lines is complete; growing it later could
  // move the strings.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    items.push_back(DialogItemTemplate{0xFFFF, ItemKind::Static, lines[i].c_str(), UnitsX(kMargin),
                                       UnitsY(kMargin + static_cast<int>(i) * lineHeight), UnitsX(width - 2 * kMargin),
                                       UnitsY(lineHeight)});
  }
  const int buttonY = height - kMargin - kButtonHeight;
  // The buttons are centred as a row and sit one margin above the bottom.
  int buttonX = (width - buttonsWidth) / 2;
  const auto addButton = [&](std::uint16_t id, ItemKind kind, const char* label) {
    items.push_back(DialogItemTemplate{id, kind, label, UnitsX(buttonX), UnitsY(buttonY), UnitsX(kButtonWidth),
                                       UnitsY(kButtonHeight)});
    buttonX += kButtonWidth + kGap;
  };
  if (buttons == platform::BoxButtons::Ok) {
    addButton(cMessageBoxDialog::kOk, ItemKind::DefaultButton, "OK");
  } else {
    addButton(cMessageBoxDialog::kYes, ItemKind::DefaultButton, "はい");
    addButton(cMessageBoxDialog::kNo, ItemKind::Button, "いいえ");
  }
  // The template holds items, so it is built last.
  dialogTemplate = DialogTemplate{0, UnitsX(width), UnitsY(height), items};
}

// MessageBoxLayout must be complete before cDialog is handed its dialogTemplate.
cMessageBoxDialog::cMessageBoxDialog(std::string_view text, std::string_view caption, platform::BoxButtons buttons)
    : MessageBoxLayout(text, buttons), cDialog(dialogTemplate, nullptr), buttons_(buttons) {
  title = std::string(caption);
  // Centred in the frame.
  SetOrigin((kFrameWidth - WindowWidth()) / 2, (kFrameHeight - WindowHeight()) / 2);
}

platform::BoxAnswer cMessageBoxDialog::Ask() {
  const int result = DoModal(0);
  if (result == kYes) return platform::BoxAnswer::Yes;
  if (result == kNo) return platform::BoxAnswer::No;
  // Any other end, such as Escape, answers Ok for an OK box and No for a Yes/No box.
  return buttons_ == platform::BoxButtons::Ok ? platform::BoxAnswer::Ok : platform::BoxAnswer::No;
}

void cMessageBoxDialog::OnCommand(std::uintptr_t wParam, std::intptr_t lParam) {
  cDialog::OnCommand(wParam, lParam);
  const int id = static_cast<int>(wParam & 0xFFFF);
  // Escape (2) answers an OK box; a Yes/No box wants one of its answers.
  if (id == kOk || id == kYes || id == kNo) End(id);
  if (id == 2 && buttons_ == platform::BoxButtons::Ok) End(kOk);
}

// "box yes", "box no" or "box ok".
bool cMessageBoxDialog::RunScriptLine(const std::vector<std::string>& words) {
  // A word meant for the other kind of box fails the line.
  if (words.size() != 1) return false;
  const bool ok = buttons_ == platform::BoxButtons::Ok;
  if (words[0] == "ok" && ok) Click(kOk);
  else if (words[0] == "yes" && !ok) Click(kYes);
  else if (words[0] == "no" && !ok) Click(kNo);
  else return false;
  return true;
}

void InstallWindowMessageBoxes() {
  SetWindowBoxPresenter([](std::string_view text, std::string_view caption,
                           platform::BoxButtons buttons) -> std::optional<platform::BoxAnswer> {
    // Headless, a box is drawn in the window only for a dialog script's box line; the others
    // keep their scripted answers. Before the window the box is the platform's.
    if (platform::WindowBackend() == platform::Backend::Null && !NextDialogScriptLineIsFor("box")) return std::nullopt;
    // Only the main queue's owner thread runs the modal dialog.
    if (!platform::MainQueue().OnOwnerThread() || !MainWindow.Window().Exists()) return std::nullopt;
    // The window is shown first so the box can be seen even when the window was hidden.
    MainWindow.Window().Show(platform::SW_SHOWNORMAL);
    cMessageBoxDialog box(text, caption, buttons);
    return box.Ask();
  });
}
