// The dialog on the screen: its picture over the game's frame, the keyboard and the mouse,
// and the modal run on the main thread.

#include <algorithm>
#include <cstdlib>

#include "core/message_pump.h"
#include "core/sjis.h"
#include "input/dialogs/dialog.h"
#include "input/dialogs/edit.h"
#include "input/dialogs/hook.h"
#include "input/dialogs/dialog_text.h"
#include "platform/input/input_script.h"
#include "platform/input/key_flags.h"
#include "platform/input/virtual_keys.h"
#include "platform/process/termination_signal.h"
#include "platform/text_codec.h"
#include "platform/video/frame_overlay.h"

namespace {

namespace vk = platform::vk;
using namespace dialog_colours;

// A round 12-pixel mark, sunken like the check box: shadow on the upper left, light on the
// lower right, a dot when set.
void DrawRadioMark(DialogCanvas& canvas, int x, int y, bool set, std::uint32_t ink) {
  // Walks the 12 by 12 cell and sorts each pixel by its squared distance from the centre at (5.5,
  // 5.5). Pixels past radius 6 are skipped, so the corners keep what lies under them. For example,
  // i = 0, j = 5 gives dx = -11, dy = -1 and d = 122: that pixel is inside, on the ring, and dx +
  // dy < 0 puts it in shadow.
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) {
      const int dx = 2 * i - 11, dy = 2 * j - 11;  // twice the offset from the centre
      const int d = dx * dx + dy * dy;
      // With doubled offsets, 144 is radius 6, 80 is about radius 4.5 (the ring's inner edge) and
      // 24 is about radius 2.4 (the dot).
      if (d > 144) continue;
      std::uint32_t colour = kWindow;
      if (d > 80) colour = dx + dy < 0 ? kShadow : kLight;
      if (set && d <= 24) colour = ink;
      canvas.Pixel(x + i, y + j, colour);
    }
  }
}

// The command id that Escape sends to WindowProc as a WM_COMMAND.
constexpr std::uint16_t kIdCancel = 2;

// Return, Space, the mouse and painting treat both kinds alike as push buttons.
bool IsPushButton(ItemKind kind) { return kind == ItemKind::Button || kind == ItemKind::DefaultButton; }

// The text of an edit field starts this far inside its frame.
constexpr int kEditInset = 3;

// The character boundary of `shown` nearest to `dx` pixels from the text's start.
int CaretNearest(const cDialogText& text, std::string_view shown, int dx) {
  // Starts at the text's start and walks forward one character at a time, measuring each prefix.
  // The strict comparison keeps the earlier boundary on a tie. With the 6-pixel boxes, dx = 8
  // gives distances 2 and 4 after one and two characters, so 1 is returned. dx = 9 ties at 3 and
  // also returns 1, and a negative dx returns 0.
  int best = 0;
  int bestDistance = std::abs(dx);
  for (std::size_t pos = 0; pos < shown.size();) {
    pos += SjisCharWidth(shown, pos);
    const int distance = std::abs(text.Measure(shown.substr(0, pos)) - dx);
    if (distance < bestDistance) {
      best = static_cast<int>(pos);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

// Positions come from the template in dialog units. The result is in pixels on the frame, offset
// by posX_/posY_ and frameLeft_/frameTop_. Painting, hit tests and the text-entry area all use it.
DialogRect cDialog::ItemRect(const DialogItem& item) const {
  const DialogItemTemplate& row = *item.source;
  return DialogRect{posX_ + frameLeft_ + DialogUnitsToPixelsX(row.x), posY_ + frameTop_ + DialogUnitsToPixelsY(row.y),
                    DialogUnitsToPixelsX(row.width), DialogUnitsToPixelsY(row.height)};
}

// Gives 0 when focus_ is -1 or out of range. Callers pass the id to Control to find the focused
// edit.
std::uint16_t cDialog::FocusedId() const {
  return focus_ >= 0 && focus_ < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(focus_)].source->id
                                                                  : 0;
}

// Disabled items never take focus. Statics, group boxes and any other kind are passed over by Tab
// and the arrows.
bool cDialog::Focusable(const DialogItem& item) const {
  if (!item.enabled) return false;
  switch (item.source->kind) {
    case ItemKind::Button:
    case ItemKind::DefaultButton:
    case ItemKind::CheckBox:
    case ItemKind::Edit:
    case ItemKind::List: return true;
    case ItemKind::Radio: return item.checked;  // the group is one stop, at its set button
    default: return false;
  }
}

// Steps round the item list in the direction of `step`, wrapping, until it reaches a focusable
// item. It tries count items, so the current item can be chosen again. If no item is focusable,
// focus and dirty_ stay as they were.
void cDialog::MoveFocus(int step) {
  const int count = static_cast<int>(items_.size());
  if (count == 0) return;
  // With no focus, a forward step lands on index 0 and a backward one on the last item: with count
  // 5 and step -1, (0 - 1 + 5) % 5 = 4.
  int index = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
  for (int tries = 0; tries < count; ++tries) {
    index = (index + step + count) % count;
    if (Focusable(items_[static_cast<std::size_t>(index)])) {
      focus_ = index;
      dirty_ = true;
      return;
    }
  }
}

// Runs only while a radio has the focus. It walks in item order, wrapping and skipping anything
// that is not an enabled radio, then gives that radio the focus and clicks it, as a mouse release
// does. With no other enabled radio, the walk comes back to the focused one and clicks it again.
void cDialog::MoveRadio(int step) {
  const int count = static_cast<int>(items_.size());
  int index = focus_;
  for (int tries = 0; tries < count; ++tries) {
    index = (index + step + count) % count;
    const DialogItem& item = items_[static_cast<std::size_t>(index)];
    if (item.source->kind != ItemKind::Radio || !item.enabled) continue;
    focus_ = index;
    Click(item.source->id);
    dirty_ = true;
    return;
  }
}

// Edits and lists have nothing to press, yet the dialog is still marked for a repaint.
void cDialog::PressFocused() {
  if (focus_ < 0) return;
  const DialogItem& item = items_[static_cast<std::size_t>(focus_)];
  const ItemKind kind = item.source->kind;
  if (IsPushButton(kind) || kind == ItemKind::CheckBox || kind == ItemKind::Radio) Click(item.source->id);
  dirty_ = true;
}

// Mouse hit test: returns the first enabled push button, check box or radio whose pixel rectangle
// holds the point, or -1. Edit fields are found by FocusEditAt instead.
int cDialog::ItemAt(int x, int y) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const ItemKind kind = items_[i].source->kind;
    const bool clickable = IsPushButton(kind) || kind == ItemKind::CheckBox || kind == ItemKind::Radio;
    if (clickable && items_[i].enabled && ItemRect(items_[i]).Contains(x, y)) return static_cast<int>(i);
  }
  return -1;
}

// Gives the focus to the enabled edit under the point and puts its caret at the character boundary
// nearest the click. The distance is measured from the text start, kEditInset pixels inside the
// frame. Returns false, leaving the focus alone, when the point is on no such field.
bool cDialog::FocusEditAt(int x, int y) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DialogItem& item = items_[i];
    // Kind 3 is the kind cEdit passes to its base, so only edit controls are found here.
    auto* edit = static_cast<cEdit*>(Control(item.source->id, 3));
    const DialogRect r = ItemRect(item);
    if (item.source->kind != ItemKind::Edit || !item.enabled || edit == nullptr || !r.Contains(x, y)) continue;
    focus_ = static_cast<int>(i);
    edit->PlaceCaret(CaretNearest(DialogText(), item.text, x - r.x - kEditInset));
    dirty_ = true;
    return true;
  }
  return false;
}

// Linear search: the first control matching both the id and the kind wins, and nullptr means none
// matched.
cCtrl* cDialog::Control(std::uint16_t id, int kind) const {
  for (cCtrl* control : controls_) {
    if (control->Id() == id && control->Kind() == kind) return control;
  }
  return nullptr;
}

// Takes the last item with the id and does not check that it is focusable. An unknown id leaves
// the focus unchanged, but a repaint is still requested.
void cDialog::SetFocus(std::uint16_t id) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].source->id == id) focus_ = static_cast<int>(i);
  }
  dirty_ = true;
}

// batchComposition_ starts true when the focused edit is composing, and a Composition event turns
// it on for the rest of the batch. cHook::Route receives it for every key in the batch. Events
// after the one that ends the dialog are dropped.
void cDialog::HandleBatch(const std::vector<platform::DialogEvent>& events) {
  const auto* edit = static_cast<const cEdit*>(Control(FocusedId(), 3));
  batchComposition_ = edit != nullptr && edit->Composing();
  for (const platform::DialogEvent& event : events) {
    HandleEvent(event);
    if (ended_) break;
  }
  batchComposition_ = false;
}

void cDialog::HandleEvent(const platform::DialogEvent& event) {
  using Kind = platform::DialogEvent::Kind;
  // HandleOwnEvent sees each event first; an event it takes goes no further and only requests a
  // repaint.
  if (HandleOwnEvent(event)) {
    dirty_ = true;
    return;
  }
  auto* edit = static_cast<cEdit*>(Control(FocusedId(), 3));
  switch (event.kind) {
    // Text and composition go to the focused edit. With no focused edit they are dropped, but the
    // dialog still repaints.
    case Kind::Text:
      if (edit != nullptr) edit->OnText(event.text);
      dirty_ = true;
      return;
    case Kind::Composition:
      batchComposition_ = true;
      if (edit != nullptr) edit->OnComposition(event.text);
      dirty_ = true;
      return;
    default: break;
  }
  if (event.kind == Kind::KeyDown) {
    // InputMethod swallows the key, Edit hands it to the field together with Ctrl's state, and
    // Dialog falls through to the navigation keys below.
    switch (cHook::Route(event.virtualKey, edit != nullptr, edit != nullptr && edit->Composing(), batchComposition_)) {
      case KeyRoute::InputMethod: return;
      case KeyRoute::Edit:
        edit->OnKeyDown(event.virtualKey, 0, event.control);
        dirty_ = true;
        return;
      case KeyRoute::Dialog: break;
    }
  }
  switch (event.kind) {
    case Kind::KeyDown: {
      // On a radio, the arrows move the set button among the radios instead of moving the focus.
      const bool onRadio = focus_ >= 0 && items_[static_cast<std::size_t>(focus_)].source->kind == ItemKind::Radio;
      switch (event.virtualKey) {
        case vk::kTab:
          // Holding Shift steps backwards.
          MoveFocus(platform::IsKeyDown(vk::kShift) ? -1 : 1);
          // As on the desktop, a field reached by Tab has its text selected, to be typed over.
          if (auto* reached = static_cast<cEdit*>(Control(FocusedId(), 3))) reached->SelectAll();
          break;
        case vk::kLeft:
        case vk::kUp: onRadio ? MoveRadio(-1) : MoveFocus(-1); break;
        case vk::kRight:
        case vk::kDown: onRadio ? MoveRadio(1) : MoveFocus(1); break;
        case vk::kSpace:
          // Auto-repeat is ignored for Space, Return and Escape, so holding one of these keys
          // presses only once.
          if (!event.repeat) PressFocused();
          break;
        // Return presses the focused push button. Otherwise it clicks the first enabled default
        // button in item order, and with none it does nothing.
        case vk::kReturn: {
          if (event.repeat) break;
          if (focus_ >= 0 && IsPushButton(items_[static_cast<std::size_t>(focus_)].source->kind)) {
            PressFocused();
            break;
          }
          for (const DialogItem& item : items_) {
            if (item.source->kind == ItemKind::DefaultButton && item.enabled) {
              Click(item.source->id);
              break;
            }
          }
          break;
        }
        case vk::kEscape:
          // Escape reaches WindowProc as a WM_COMMAND with id kIdCancel, not through Click.
          if (!event.repeat) WindowProc(wm::WM_COMMAND, kIdCancel, 0);
          break;
        default: break;
      }
      break;
    }
    // Every mouse event passes its position to the frame, whichever button it involves.
    case Kind::MouseMove: SetFramePointer(event.x, event.y); break;
    case Kind::MouseDown:
      SetFramePointer(event.x, event.y);
      // Only the left button presses. pressed_ holds the pressed item until release, and Paint
      // draws that item sunken.
      if (event.virtualKey != vk::kLeftButton) break;
      pressed_ = ItemAt(event.x, event.y);
      if (pressed_ >= 0) {
        const DialogItem& item = items_[static_cast<std::size_t>(pressed_)];
        // An unset radio is not focusable, so it takes the focus only on release, together with
        // its click.
        if (item.source->kind != ItemKind::Radio || item.checked) focus_ = pressed_;
      } else {
        // A press away from every clickable item may still put the focus and caret in an edit
        // field.
        FocusEditAt(event.x, event.y);
      }
      dirty_ = true;
      break;
    case Kind::MouseUp:
      SetFramePointer(event.x, event.y);
      if (event.virtualKey != vk::kLeftButton || pressed_ < 0) break;
      // The click happens only when the button is released over the item it went down on; moving
      // off first cancels it.
      if (ItemAt(event.x, event.y) == pressed_) {
        const DialogItem& item = items_[static_cast<std::size_t>(pressed_)];
        const std::uint16_t id = item.source->id;
        if (item.source->kind == ItemKind::Radio) focus_ = pressed_;
        // pressed_ is cleared before Click, so anything Click does sees no button held.
        pressed_ = -1;
        Click(id);
      }
      pressed_ = -1;
      dirty_ = true;
      break;
    case Kind::Close: Close(); break;
    default: break;
  }
}

// Draws the whole dialog afresh each time: a cleared canvas, the raised window face, and a caption
// strip when the style has every kStyleCaption bit. Then each item is drawn by kind at its
// ItemRect, and PaintExtra draws last, on top.
void cDialog::Paint(DialogCanvas& canvas) const {
  const cDialogText& text = DialogText();
  const int textHeight = text.Height();
  canvas.Clear();
  const DialogRect window = WindowRect();
  canvas.Fill(window, kFace);
  canvas.Bevel(window, true);
  if ((style_ & kStyleCaption) == kStyleCaption) {
    const DialogRect caption{window.x + kDialogFrame, window.y + kDialogFrame, window.width - 2 * kDialogFrame,
                             kCaptionHeight - 1};
    canvas.Fill(caption, kCaption);
    // The title sits 4 pixels in and is centred vertically in the strip.
    text.Draw(canvas, caption.x + 4, caption.y + (caption.height - textHeight) / 2, title, kCaptionText);
  }

  for (std::size_t i = 0; i < items_.size(); ++i) {
    const DialogItem& item = items_[i];
    const DialogRect r = ItemRect(item);
    const std::uint32_t ink = item.enabled ? kText : kGreyText;
    const bool focused = static_cast<int>(i) == focus_;
    // The top edge at which text is centred in the item: a height of 14 with 12-pixel text gives
    // r.y + 1.
    const int middle = r.y + (r.height - textHeight) / 2;
    switch (item.source->kind) {
      case ItemKind::Button:
      case ItemKind::DefaultButton: {
        const bool down = static_cast<int>(i) == pressed_;
        DialogRect face = r;
        // A default or focused button gets an outer outline, with its bevel one pixel inside. A
        // pressed one is sunken, and its label moves one pixel right and down.
        if (item.source->kind == ItemKind::DefaultButton || focused) {
          canvas.Outline(r, kText);
          face = DialogRect{r.x + 1, r.y + 1, r.width - 2, r.height - 2};
        }
        canvas.Bevel(face, !down);
        const int width = text.Measure(item.text);
        const int shift = down ? 1 : 0;
        text.Draw(canvas, r.x + (r.width - width) / 2 + shift, middle + shift, item.text, ink);
        // Focus also draws an inner outline 4 pixels in, with Outline's third argument set.
        if (focused) canvas.Outline(DialogRect{r.x + 4, r.y + 4, r.width - 8, r.height - 8}, kText, true);
        break;
      }
      case ItemKind::GroupBox: {
        // The frame starts half a text height down, so the title straddles its top edge. The light
        // outline, one pixel down and right of the shadow, makes the etched line. The face filled
        // behind the title, 2 pixels either side of it, breaks the line there.
        const DialogRect frame{r.x, r.y + textHeight / 2, r.width, r.height - textHeight / 2};
        canvas.Outline(frame, kShadow);
        canvas.Outline(DialogRect{frame.x + 1, frame.y + 1, frame.width, frame.height}, kLight);
        const int width = text.Measure(item.text);
        canvas.Fill(DialogRect{r.x + 6, r.y, width + 4, textHeight}, kFace);
        text.Draw(canvas, r.x + 8, r.y, item.text, ink);
        break;
      }
      case ItemKind::Radio:
      case ItemKind::CheckBox: {
        // The 12-pixel mark is centred vertically. The label starts 16 pixels in and is squeezed
        // into the width that remains.
        const DialogRect box{r.x, r.y + (r.height - 12) / 2, 12, 12};
        if (item.source->kind == ItemKind::Radio) {
          DrawRadioMark(canvas, box.x, box.y, item.checked, ink);
        } else {
          canvas.Fill(box, kWindow);
          canvas.Bevel(box, false);
        }
        if (item.checked && item.source->kind == ItemKind::CheckBox) {
          // The tick is three 3-pixel columns stepping down from (3, 5) inside the box, then four
          // stepping up from (6, 6) to (9, 3).
          for (int k = 0; k < 3; ++k) canvas.Fill(DialogRect{box.x + 3 + k, box.y + 5 + k, 1, 3}, ink);
          for (int k = 0; k < 4; ++k) canvas.Fill(DialogRect{box.x + 6 + k, box.y + 6 - k, 1, 3}, ink);
        }
        text.DrawWithin(canvas, r.x + 16, middle, r.width - 16, item.text, ink);
        if (focused) {
          // The focus outline fits the label as drawn: the label's width, but no more than the
          // space after the mark.
          const int width = std::min(text.Measure(item.text), std::max(0, r.width - 16));
          canvas.Outline(DialogRect{r.x + 14, middle - 1, width + 4, textHeight + 2}, kText, true);
        }
        break;
      }
      // Statics are drawn from the top of their rectangle, not centred, and squeezed into its
      // width.
      case ItemKind::Static: text.DrawWithin(canvas, r.x, r.y, r.width, item.text, ink); break;
      case ItemKind::Edit: {
        canvas.Fill(r, kWindow);
        canvas.Bevel(r, false);
        const auto* edit = static_cast<const cEdit*>(Control(item.source->id, 3));
        const EditSelection selection = edit != nullptr ? edit->Selection() : EditSelection{};
        const int size = static_cast<int>(item.text.size());
        // The selection may run either way and may lie past the text, so it is ordered and clamped
        // to byte offsets. The text is then drawn in three pieces: before, inside and after the
        // selection. For "abcd" with boxes and selection {3, 1}, from is 1 and to is 3, so the
        // highlight starts 6 pixels after the inset and is 12 pixels wide.
        const int from = std::clamp(std::min(selection.start, selection.end), 0, size);
        const int to = std::clamp(std::max(selection.start, selection.end), 0, size);
        const int x0 = r.x + kEditInset;
        const std::string_view shown = item.text;
        const int selX = x0 + text.Measure(shown.substr(0, static_cast<std::size_t>(from)));
        const int selW = text.Measure(shown.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
        // The highlight and its text colour appear only while the field has the focus; unfocused,
        // the selected text looks like the rest.
        if (focused && selW > 0) canvas.Fill(DialogRect{selX, middle, selW, textHeight}, kSelection);
        text.Draw(canvas, x0, middle, shown.substr(0, static_cast<std::size_t>(from)), ink);
        text.Draw(canvas, selX, middle, shown.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
                  focused ? kCaptionText : ink);
        int x = selX + selW;
        // The composition sits at the caret, underlined, until it is committed.
        if (edit != nullptr && edit->Composing()) {
          std::string composition;
          // The item text is CP932, so the UTF-8 composition is converted before it is measured
          // and drawn. The text after it moves right by its width, and the underline is one pixel
          // just below the text line.
          platform::Utf8ToCp932(edit->Composition(), composition);
          const int width = text.Measure(composition);
          text.Draw(canvas, x, middle, composition, ink);
          canvas.Fill(DialogRect{x, middle + textHeight, width, 1}, ink);
          x += width;
        }
        // The one-pixel caret shows only for an empty selection in the focused field, after any
        // composition.
        if (focused && selW == 0) canvas.Fill(DialogRect{x, middle, 1, textHeight}, ink);
        text.Draw(canvas, x, middle, shown.substr(static_cast<std::size_t>(to)), ink);
        break;
      }
      default: break;
    }
  }
  PaintExtra(canvas);
}

// The canvas is kept per thread and reused from one paint to the next. The finished pixels become
// the overlay drawn over the game's frame.
void cDialog::Paint() const {
  thread_local DialogCanvas canvas;
  Paint(canvas);
  platform::SetFrameOverlay(canvas.Pixels());
}

void cDialog::RunOnScreen() {
  // A box asked from inside another dialog hands the keys back to it when it closes.
  const bool outer = platform::DialogCaptureActive();
  // The picture of any dialog already on screen is kept, so it can be put back when this one ends.
  std::vector<std::uint32_t> outerPicture;
  const bool outerShown = platform::CopyFrameOverlay(outerPicture);
  platform::SetDialogCapture(true);
  // Setting dirty_ makes the first pass paint.
  dirty_ = true;
  // This start value differs from the 0 that FocusedId gives with no focus, so the first pass
  // settles text entry even then.
  std::uint16_t textEntryFor = 0xFFFE;
  while (!ended_) {
    // Painting happens only after something has changed.
    if (dirty_) {
      Paint();
      dirty_ = false;
    }
    // When ServeNestedPass returns false, the dialog ends with 0.
    if (!ServeNestedPass()) {
      End(0);
      break;
    }
    // A termination request answers the dialog as closed, and every dialog after it until
    // the main loop takes the request and closes the program: a start-up that stops on the
    // answer says why in a box that must not wait for anybody either.
    if (platform::TerminationRequested()) {
      Close();
      break;
    }
    // The input script is stepped once per pass, before the pass takes its dialog events.
    platform::StepInputScript(false);
    HandleBatch(platform::TakeDialogEvents());
    // Text entry, with its composition window at the caret, only while an edit has the focus.
    const std::uint16_t focused = FocusedId();
    // Text entry restarts only when the focus moves to another id. Item is looked up only for an
    // edit control, and the area passed is that field's rectangle on the frame.
    if (focused != textEntryFor) {
      const DialogItem* item = Control(focused, 3) != nullptr ? Item(focused) : nullptr;
      if (item != nullptr) {
        const DialogRect r = ItemRect(*item);
        platform::StartTextEntry(r.x, r.y, r.width, r.height);
      } else {
        platform::StopTextEntry();
      }
      textEntryFor = focused;
    }
  }
  // Leaving puts things back as they were: text entry off, the outer dialog's picture or no
  // overlay, and the capture state found on entry.
  platform::StopTextEntry();
  if (outerShown) platform::SetFrameOverlay(std::move(outerPicture));
  else platform::ClearFrameOverlay();
  platform::SetDialogCapture(outer);
}
