/*
 * Implements the edit field. The text it shows lives in the owning dialog's item, reached through
 * Show and Shown, while the field keeps the selection, the composition and the last text its
 * limits accepted. Typing, paste and the delete keys all become a Replace of the selection, which
 * calls OnChange. OnChange passes the new text to EditOnChange with the binding's limits and shows
 * the result, so a refused change puts back the last accepted text and the caret. ToWindow and
 * FromWindow copy between the bound string and the item, and caret keys change only the selection.
 */
#include "input/dialogs/edit.h"

#include <algorithm>

#include "core/sjis.h"
#include "input/dialogs/dialog.h"
#include "platform/clipboard.h"
#include "platform/input/virtual_keys.h"
#include "platform/text_codec.h"

namespace {

namespace vk = platform::vk;

// Start of the character before `pos`, stepping over a line break as one.
int PreviousStart(const std::string& text, int pos) {
  // A double-byte character's second byte can look like a character start, so the start of the
  // character before pos is found by walking forward from 0.
  if (pos >= 2 && text.compare(static_cast<std::size_t>(pos - 2), 2, "\r\n") == 0) return pos - 2;
  int start = 0;
  for (int at = 0; at < pos;) {
    start = at;
    at += static_cast<int>(SjisCharWidth(text, static_cast<std::size_t>(at)));
  }
  return start;
}

int NextEnd(const std::string& text, int pos) {
  // At or past the end, pos comes back unchanged.
  if (pos >= static_cast<int>(text.size())) return pos;
  if (text.compare(static_cast<std::size_t>(pos), 2, "\r\n") == 0) return pos + 2;
  return pos + static_cast<int>(SjisCharWidth(text, static_cast<std::size_t>(pos)));
}

// UTF-8 characters one by one.
std::size_t Utf8Width(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A byte that starts no UTF-8 sequence counts as a one-byte character.
  return 1;
}

// The CP932 form of each character in turn; one the code page lacks (an emoji) is left out:
// the game could not keep it.
template <typename Each>
void ForEachCharacter(std::string_view utf8, Each each) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    // A sequence cut short at the end of the text is clipped to the bytes that remain.
    const std::size_t width = std::min(Utf8Width(static_cast<unsigned char>(utf8[pos])), utf8.size() - pos);
    std::string character;
    if (platform::Utf8ToCp932(utf8.substr(pos, width), character) && !character.empty()) each(character);
    pos += width;
  }
}

}  // namespace

void EditBinding::Set(std::uint16_t itemId, std::string* target, int max, int count) {
  id = itemId;
  text = target;
  // charsPerLine is 0 when not counting characters; AttachBinding later raises it to 1024, and
  // lines starts at one.
  size = max + 1;
  charsPerLine = count != 0 ? max : 0;
  lines = 1;
  countChars = count;
}

const std::string& cEdit::Shown() const {
  static const std::string kEmpty;
  const DialogItem* item = owner_ != nullptr ? owner_->Item(id_) : nullptr;
  return item != nullptr ? item->text : kEmpty;
}

void cEdit::Show(const std::string& text) {
  if (owner_ == nullptr) return;
  if (DialogItem* item = owner_->Item(id_)) item->text = text;
}

void cEdit::AttachBinding(cDialog* owner, const EditBinding& binding) {
  bindingMode = 2;
  Attach(owner, binding.id);
  binding_ = binding;
  // A zero limit takes a default: 4096 bytes, 1024 characters a line, 32 lines.
  if (binding_.size == 0) binding_.size = 4096;
  if (binding_.charsPerLine == 0) binding_.charsPerLine = 1024;
  if (binding_.lines == 0) binding_.lines = 32;
  // lastAccepted_ holds the bound text before the first OnChange. That call runs with
  // initialising_ set, so EditOnChange is told it is the initial call and the selection is left
  // alone.
  const std::string bound = binding_.text != nullptr ? *binding_.text : std::string();
  Show(bound);
  lastAccepted_ = bound;
  initialising_ = true;
  OnChange();
  initialising_ = false;
}

void cEdit::ToWindow() {
  if (binding_.text == nullptr) return;
  Show(*binding_.text);
  lastAccepted_ = *binding_.text;
  // The selection goes back to its default.
  selection_ = EditSelection{};
}

void cEdit::FromWindow() {
  if (binding_.text == nullptr) return;
  // When counting characters, a double-byte character counts once, so up to 2 * size - 1 bytes are
  // kept. For example, Set(id, s, 10, 1) allows 21 bytes and Set(id, s, 10, 0) allows 11, cut with
  // SjisCutLength.
  const std::size_t limit = static_cast<std::size_t>(binding_.countChars != 0 ? 2 * binding_.size - 1 : binding_.size);
  const std::string& shown = Shown();
  *binding_.text = shown.substr(0, SjisCutLength(shown, limit));
}

void cEdit::OnChange() {
  // busy_ makes a nested call return at once.
  if (busy_) return;
  busy_ = true;
  const EditChangeInput input{Shown(), selection_, lastAccepted_, backspace_, initialising_};
  const EditChangeResult result =
      EditOnChange(input, EditLimits{binding_.charsPerLine, binding_.lines, binding_.countChars != 0});
  Show(result.text);
  // During initialisation the caret stays where it was; otherwise it takes the one EditOnChange
  // chose.
  if (!initialising_) selection_ = result.selection;
  lastAccepted_ = result.text;
  // restored marks a change that EditOnChange refused; Replace reads it right after this call.
  refused_ = result.restored;
  busy_ = false;
}

void cEdit::Replace(const std::string& text, bool backspace) {
  std::string shown = Shown();
  const EditSelection before = selection_;
  const int size = static_cast<int>(shown.size());
  // The selection is ordered and clamped to the text. For "abc" with selection {2, 1}, typing X
  // gives "aXc" with the caret at 2.
  const int start = std::clamp(std::min(selection_.start, selection_.end), 0, size);
  const int end = std::clamp(std::max(selection_.start, selection_.end), 0, size);
  shown.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
  Show(shown);
  const int caret = start + static_cast<int>(text.size());
  selection_ = EditSelection{caret, caret};
  // The backspace flag is set for this one OnChange only.
  backspace_ = backspace;
  OnChange();
  backspace_ = false;
  // A refused change puts the caret back where it was, with the text.
  if (refused_) selection_ = before;
}

void cEdit::OnText(std::string_view utf8) {
  ForEachCharacter(utf8, [this](const std::string& character) {
    // Line breaks are dropped, and each remaining character is its own change, so the limits apply
    // to each one.
    if (character != "\n" && character != "\r") Replace(character, false);
  });
}

void cEdit::Paste(std::string_view utf8) {
  std::string text;
  // Only the text before the first CR or LF is taken; when no character survives, nothing changes.
  ForEachCharacter(utf8.substr(0, utf8.find_first_of("\r\n")),
                   [&text](const std::string& character) { text += character; });
  if (!text.empty()) Replace(text, false);
}

void cEdit::SelectAll() { selection_ = EditSelection{0, static_cast<int>(Shown().size())}; }

void cEdit::PlaceCaret(int offset) {
  // Offsets outside the text are clamped to its ends.
  const int caret = std::clamp(offset, 0, static_cast<int>(Shown().size()));
  selection_ = EditSelection{caret, caret};
}

void cEdit::OnKeyDown(int key, std::intptr_t /*lParam*/, bool control) {
  if (Composing()) return;  // the keys belong to the input method meanwhile
  const std::string& shown = Shown();
  const int size = static_cast<int>(shown.size());
  // The caret is the selection's end. With no selection, Backspace and Delete first widen it by
  // one character, counting CR LF as one, then replace it with nothing.
  const int caret = std::clamp(selection_.end, 0, size);
  const bool empty = selection_.start == selection_.end;
  switch (key) {
    case vk::kBack:
      if (empty) selection_.start = PreviousStart(shown, caret);
      Replace("", true);
      break;
    case vk::kDelete:
      if (empty) selection_.end = NextEnd(shown, caret);
      Replace("", false);
      break;
    // Left and Right collapse a selection to its nearer edge; with no selection, they move one
    // character.
    case vk::kLeft: selection_.start = selection_.end = empty ? PreviousStart(shown, caret) : std::min(selection_.start, selection_.end); break;
    case vk::kRight: selection_.start = selection_.end = empty ? NextEnd(shown, caret) : std::max(selection_.start, selection_.end); break;
    case vk::kHome: selection_ = EditSelection{0, 0}; break;
    case vk::kEnd: selection_ = EditSelection{size, size}; break;
    // Ctrl+A selects all and Ctrl+V pastes the clipboard; without Ctrl, these letters do nothing
    // here.
    case 'A':
      if (control) SelectAll();
      break;
    case 'V':
      if (control) Paste(platform::ClipboardText());
      break;
    default: break;
  }
}
