/*
 * Runs a modal chooser that browses the game folder and returns CP932 paths relative to it, for
 * opening one or several files or for saving one. EnterFolder fills the listing and resets marks
 * and scrolling. Clicks and keys in HandleOwnEvent move the selection or marks, which Select,
 * ToggleMark and MarkRun copy into the name field. Confirm turns that field into results_, or
 * enters a folder when the name is one, and each result is rebuilt from the resolved host path by
 * DiskSpelling and refused past 259 bytes. DDGetOpenFileName and DDGetSaveFileName build the
 * request and run the chooser with palette entry 0 blackened.
 */
#include "input/dialogs/file_chooser.h"

#include <algorithm>

#include "core/format.h"
#include "core/message_boxes.h"
#include "core/report_log.h"
#include "core/sjis.h"
#include "core/system_ini.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "input/dialogs/dialog_text.h"
#include "platform/clock.h"
#include "platform/files/folder_tree.h"
#include "platform/files/path_resolver.h"
#include "platform/input/virtual_keys.h"
#include "platform/text_codec.h"

namespace {

namespace vk = platform::vk;
using namespace dialog_colours;

// Pixel height of one list row; clicks and painting both divide by it, so a 200-pixel list shows
// 14 rows.
constexpr int kRowHeight = 14;
// Longest CP932 result accepted, in bytes; it is also the name field's limit when only one name
// can be typed.
constexpr int kMaxResultBytes = 259;
// Two clicks on the same row closer together than this count as a double click and open it.
constexpr std::uint32_t kDoubleClickMs = 500;

// Button and label texts here are defaults: OnInitDialog relabels OK, Cancel and 1091 by language,
// and fills 1090 with the folder and 1089 with the filter name.
constexpr DialogItemTemplate kOpenItems[] = {
    {1120, ItemKind::List, "", 5, 18, 250, 118},
    {1152, ItemKind::Edit, "", 50, 142, 150, 12},
    {1, ItemKind::DefaultButton, "開く", 208, 141, 47, 14},
    {2, ItemKind::Button, "キャンセル", 208, 160, 47, 14},
    {1090, ItemKind::Static, "", 5, 5, 250, 10},
    {1091, ItemKind::Static, "ファイル名:", 5, 144, 44, 10},
    {1089, ItemKind::Static, "", 5, 162, 200, 10},
};
// Sized in dialog units, 260 by 180; the constructor centres it in the frame.
constexpr DialogTemplate kOpen{0, 260, 180, kOpenItems};

// Components of a CP932 path, split at backslashes that are not second bytes.
std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t width = SjisCharWidth(path, pos);
    // Only a one-byte character can be a separator, so a double-byte character whose second byte
    // is a backslash stays inside its part. Empty parts are dropped, so "save//a.dat/" gives
    // "save" and "a.dat", while "." and ".." are kept as parts.
    if (width == 1 && (path[pos] == '\\' || path[pos] == '/')) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.append(path.substr(pos, width));
    }
    pos += width;
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Joins with backslashes and no leading one; no parts give the empty string, which EnterFolder
// takes as the game folder's root.
std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "\\") + part;
  return joined;
}

// The path as the disk spells it, in CP932; none when a component has no CP932 form.
std::optional<std::string> DiskSpelling(const platform::ResolvedPath& resolved) {
  const std::string& root = platform::GameFolder().root();
  std::string relative = resolved.hostPath;
  // The names come from the host path, not from the text that was resolved: with root /g and host
  // path /g/Save/A.dat the result is Save\A.dat.
  if (relative.rfind(root, 0) == 0) relative.erase(0, root.size());
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The loop runs once past the last '/', so the final piece is taken too; empty pieces and "."
  // are skipped, and an empty rest gives the empty string.
  while (start <= relative.size()) {
    const std::size_t end = std::min(relative.find('/', start), relative.size());
    const std::string part = relative.substr(start, end - start);
    if (!part.empty() && part != ".") {
      const std::optional<std::string> name = ChooserName(part);
      if (!name) return std::nullopt;
      parts.push_back(*name);
    }
    start = end + 1;
  }
  return Join(parts);
}

}  // namespace

cFileChooser::cFileChooser(const FileChooserRequest& request) : cDialog(kOpen, nullptr), request_(request) {
  title = request.title;
  SetOrigin((kFrameWidth - WindowWidth()) / 2, (kFrameHeight - WindowHeight()) / 2);
  // Only a save offers a name at once; an open starts with an empty field.
  name_ = request.save ? request.proposedName : std::string();
  // The single edit is the name field, bound to name_.
  edits_.resize(1);
  // A list of several quoted names may be longer than one path.
  binding_.Set(kName, &name_, request.several && !request.save ? 4095 : kMaxResultBytes, 0);
}

void cFileChooser::OnInitDialog() {
  cDialog::OnInitDialog();
  for (cEdit& edit : edits_) {
    // Each edit reads and writes name_ through binding_, as the constructor set it up.
    edit.AttachBinding(this, binding_);
    Register(&edit);
  }
  // The bar's page is the number of rows in view; EnterFolder sets its range for each folder.
  bar_.Attach(this, ScrollSetup{kList, 0, 0, VisibleRows()});
  Register(&bar_);
  const bool english = SystemIni.English != 0;
  if (DialogItem* item = Item(kOk)) item->text = request_.save ? (english ? "Save" : "保存") : (english ? "Open" : "開く");
  if (DialogItem* item = Item(kCancel)) item->text = english ? "Cancel" : "キャンセル";
  if (DialogItem* item = Item(1091)) item->text = english ? "File name:" : "ファイル名:";
  if (DialogItem* item = Item(1089)) item->text = request_.filterName;
  // The initial folder when it exists, else the game folder.
  if (!EnterFolder(Join(Components(request_.initialFolder)))) EnterFolder("");
  // Both start in the name field, as the desktop's choosers do: typing names the file at once,
  // and Return takes the name offered.
  SetFocus(kName);
}

// Returns false and leaves the view untouched when the folder does not resolve, is not a folder,
// or has a name with no CP932 form; the empty string is the game folder's root and always returns
// true.
bool cFileChooser::EnterFolder(const std::string& cp932Folder) {
  std::string host = platform::GameFolder().root();
  if (!cp932Folder.empty()) {
    const platform::ResolvedPath resolved = platform::GameFolder().Resolve(cp932Folder);
    if (!resolved.ok() || !platform::IsFolder(resolved.hostPath)) return false;
    const std::optional<std::string> spelled = DiskSpelling(resolved);
    if (!spelled) return false;
    host = resolved.hostPath;
    folder_ = *spelled;
  } else {
    folder_.clear();
  }
  // The third argument leaves out the ".." row at the root.
  entries_ = ListChooserFolder(host, request_.filterPattern, folder_.empty());
  selected_ = entries_.empty() ? -1 : 0;
  // Marks and a first click belong to the rows of the folder left.
  marked_.clear();
  anchor_ = -1;
  lastClickRow_ = -1;
  // An empty folder gives the range 0 to -1.
  bar_.SetRange(0, static_cast<int>(entries_.size()) - 1, VisibleRows());
  bar_.SetPosition(0);
  if (DialogItem* item = Item(1090)) item->text = folder_.empty() ? "." : folder_;
  MarkDirty();
  return true;
}

// At least one row, so paging always moves and a list with no rectangle still counts as one row.
int cFileChooser::VisibleRows() const { return std::max(ListRect().height / kRowHeight, 1); }

DialogRect cFileChooser::ListRect() const {
  const DialogItem* item = Item(kList);
  return item != nullptr ? ItemRect(*item) : DialogRect{};
}

// Out-of-range indexes are clamped, so Up at row 0 or Page Down past the end land on the first or
// last row.
void cFileChooser::Select(int index) {
  if (entries_.empty()) return;
  selected_ = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
  const int rows = VisibleRows();
  // Scrolls only as far as needed: with 10 rows at position 0, selecting 12 moves the position to
  // 3, showing rows 3 to 12.
  if (selected_ < bar_.Position()) bar_.SetPosition(selected_);
  if (selected_ >= bar_.Position() + rows) bar_.SetPosition(selected_ - rows + 1);
  const ChooserEntry& entry = entries_[static_cast<std::size_t>(selected_)];
  marked_.clear();
  anchor_ = selected_;
  // A plain selection drops the other marks and marks just this row if it is a file. A folder row
  // is selected but not marked, and it leaves the name field as it was.
  if (!entry.folder) marked_.push_back(selected_);
  if (!entry.folder && !edits_.empty()) {
    name_ = entry.name;
    edits_[0].ToWindow();
  }
  MarkDirty();
}

// A linear search over marked_, which ToggleMark and MarkRun keep in ascending order.
bool cFileChooser::Marked(int index) const { return std::find(marked_.begin(), marked_.end(), index) != marked_.end(); }

// Control-click or Control+Space flips one file's mark and makes its row the anchor for Shift.
// Inserting at upper_bound keeps marked_ ascending, so the names appear in list order.
void cFileChooser::ToggleMark(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  selected_ = index;
  anchor_ = index;
  if (!entries_[static_cast<std::size_t>(index)].folder) {
    const auto found = std::find(marked_.begin(), marked_.end(), index);
    if (found != marked_.end()) marked_.erase(found);
    else marked_.insert(std::upper_bound(marked_.begin(), marked_.end(), index), index);
  }
  ShowMarkedNames();
}

// Shift-click or Shift+arrow marks every file from the anchor to index inclusive, replacing
// earlier marks, and leaves the anchor where it was so repeated Shift moves re-span from one row.
// With anchor 2 and index 5, the files among rows 2 to 5 are marked.
void cFileChooser::MarkRun(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  if (anchor_ < 0) anchor_ = index;
  selected_ = index;
  marked_.clear();
  for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) {
    if (!entries_[static_cast<std::size_t>(i)].folder) marked_.push_back(i);
  }
  ShowMarkedNames();
}

// One mark shows the bare name; several show each name quoted and separated by spaces, as "a.dat"
// "b.dat", the form QuotedNames reads back; no marks empty the field.
void cFileChooser::ShowMarkedNames() {
  if (marked_.size() == 1) {
    name_ = entries_[static_cast<std::size_t>(marked_[0])].name;
  } else {
    name_.clear();
    for (int index : marked_) name_ += (name_.empty() ? "\"" : " \"") + entries_[static_cast<std::size_t>(index)].name + "\"";
  }
  if (!edits_.empty()) edits_[0].ToWindow();
  MarkDirty();
}

// Each quoted name must be a file of the folder in view; all are chosen, or none.
bool cFileChooser::ConfirmSeveral(const std::vector<std::string>& names) {
  std::vector<std::string> chosen;
  for (const std::string& name : names) {
    // A name with a separator in it fails the whole list.
    if (Components(name).size() != 1) return false;
    const std::string path = folder_.empty() ? name : folder_ + "\\" + name;
    const platform::ResolvedPath resolved = platform::GameFolder().Resolve(path);
    if (!resolved.ok() || !platform::IsFile(resolved.hostPath)) return false;
    const std::optional<std::string> spelled = DiskSpelling(resolved);
    if (!spelled || spelled->size() > kMaxResultBytes) return false;
    chosen.push_back(*spelled);
  }
  // results_ is replaced only after every name has passed, so one failure leaves the earlier
  // answer; result_ is the first name in the order typed.
  results_ = chosen;
  result_ = results_.front();
  return true;
}

void cFileChooser::Activate() {
  if (selected_ < 0) return;
  // A copy, not a reference: EnterFolder below replaces entries_, which would leave a reference
  // into it dangling.
  const ChooserEntry entry = entries_[static_cast<std::size_t>(selected_)];
  if (!entry.folder) {
    if (Confirm()) End(1);
    return;
  }
  if (entry.name == "..") {
    std::vector<std::string> parts = Components(folder_);
    // ".." drops the last component, so from save\old it enters save.
    if (!parts.empty()) parts.pop_back();
    EnterFolder(Join(parts));
  } else {
    // Descending from save into old enters save\old; if entering fails, the current listing stays.
    EnterFolder(folder_.empty() ? entry.name : folder_ + "\\" + entry.name);
  }
}

bool cFileChooser::Confirm() {
  // Pulls the typed text into name_ first, so the check sees what is in the field rather than what
  // a click last put there.
  ControlsFromWindow();
  std::string name = name_;
  if (name.empty()) return false;
  if (request_.several && !request_.save) {
    // In a several-file open, text made only of quoted names is a list: more than one name goes to
    // ConfirmSeveral, a single one is unquoted and checked as a plain name, and other text is
    // taken as it stands.
    if (const std::optional<std::vector<std::string>> names = QuotedNames(name)) {
      if (names->size() > 1) return ConfirmSeveral(*names);
      name = names->front();
    }
  }
  if (request_.save) name = WithDefaultExtension(name, request_.defaultExtension);
  // A name with a folder in it is taken from the game folder, as every result is.
  const bool withFolder = Components(name).size() > 1;
  // A bare name is looked up in the folder in view and a name with a folder in it from the root:
  // in folder save, a.dat means save\a.dat, but data\a.dat stays data\a.dat.
  const std::string path = withFolder || folder_.empty() ? Join(Components(name)) : folder_ + "\\" + name;
  platform::ResolvedPath resolved = platform::GameFolder().Resolve(path);
  // Typing a folder's name enters that folder and clears the field instead of ending the chooser.
  if (resolved.ok() && platform::IsFolder(resolved.hostPath)) {
    name_.clear();
    if (!edits_.empty()) edits_[0].ToWindow();
    EnterFolder(path);
    return false;
  }
  const bool exists = resolved.ok() && platform::IsFile(resolved.hostPath);
  if (!request_.save && !exists) return false;
  // A new save name only has to be creatable; an open needs an existing file.
  if (request_.save && !exists) resolved = platform::GameFolder().ResolveForCreate(path);
  if (!resolved.ok()) return false;
  const std::optional<std::string> spelled = DiskSpelling(resolved);
  if (!spelled || spelled->size() > kMaxResultBytes) return false;
  // Saving over an existing file asks first, and any answer but Yes keeps the chooser open.
  if (request_.save && exists) {
    const std::string question =
        SystemIni.English != 0 ? Format("%s already exists.\nReplace it?", spelled->c_str())
                               : Format("「%s」は既に存在します。\n上書きしますか？", spelled->c_str());
    if (AppMessageBox(question, title, BoxButtons::YesNo, BoxIcon::Warning) != BoxAnswer::Yes) return false;
  }
  result_ = *spelled;
  results_.assign(1, result_);
  return true;
}

void cFileChooser::OnCommand(std::uintptr_t wParam, std::intptr_t lParam) {
  cDialog::OnCommand(wParam, lParam);
  // Only the low 16 bits of wParam carry the control id.
  switch (wParam & 0xFFFF) {
    case kOk:
      // OK with the list focused and an empty field acts on the selected row, as Return does;
      // otherwise the field decides.
      if (FocusedId() == kList && name_.empty()) Activate();
      else if (Confirm()) End(1);
      break;
    // Cancel ends with 0, which RunChooser reports as no choice.
    case kCancel: End(0); break;
    default: break;
  }
}

bool cFileChooser::HandleOwnEvent(const platform::DialogEvent& event) {
  using Kind = platform::DialogEvent::Kind;
  const DialogRect list = ListRect();
  // Any left press inside the list is consumed here, even one below the last row.
  if (event.kind == Kind::MouseDown && event.virtualKey == vk::kLeftButton && list.Contains(event.x, event.y)) {
    SetFocus(kList);
    // The rightmost 14 pixels act as the bar only while the entries overflow the rows; PaintExtra
    // draws the bar in the same strip.
    const int scrollX = list.x + list.width - 14;
    if (static_cast<int>(entries_.size()) > VisibleRows() && event.x >= scrollX) {
      // On the bar: a page towards the pointer.
      const int thumbMiddle = list.y + list.height * bar_.Position() / std::max(static_cast<int>(entries_.size()), 1);
      bar_.Scroll(event.y < thumbMiddle ? kScrollPageUp : kScrollPageDown);
      return true;
    }
    // The 2-pixel inset matches the painted rows; because integer division truncates towards zero,
    // a press in that inset still counts as the first row in view.
    const int row = bar_.Position() + (event.y - list.y - 2) / kRowHeight;
    const std::uint32_t now = platform::TimeMs();
    // Computed before the last click is overwritten: a double click needs the same row within 500
    // ms.
    const bool twice = row == lastClickRow_ && now - lastClickMs_ < kDoubleClickMs;
    lastClickRow_ = row;
    lastClickMs_ = now;
    // With several files allowed, Shift spans from the anchor and Control toggles; either one
    // forgets the last click, so it cannot start a double click.
    if (row >= 0 && row < static_cast<int>(entries_.size()) && request_.several && (event.control || event.shift)) {
      if (event.shift) MarkRun(row);
      else ToggleMark(row);
      lastClickRow_ = -1;
    } else if (row >= 0 && row < static_cast<int>(entries_.size())) {
      Select(row);
      if (twice) {
        // Forgetting the row stops a third click from opening it again.
        lastClickRow_ = -1;
        Activate();
      }
    }
    return true;
  }
  // Keys are handled only while the list has focus; returning false leaves them to the dialog.
  if (event.kind != Kind::KeyDown || FocusedId() != kList) return false;
  const int rows = VisibleRows();
  // Shift+Up or Shift+Down moves one row and re-spans the marks from the anchor.
  if (request_.several && event.shift && (event.virtualKey == vk::kUp || event.virtualKey == vk::kDown)) {
    MarkRun(std::clamp(selected_ + (event.virtualKey == vk::kUp ? -1 : 1), 0, static_cast<int>(entries_.size()) - 1));
    return true;
  }
  if (request_.several && event.control && event.virtualKey == vk::kSpace) {
    ToggleMark(selected_);
    return true;
  }
  switch (event.virtualKey) {
    case vk::kUp: Select(selected_ - 1); return true;
    case vk::kDown: Select(selected_ + 1); return true;
    // Page Up and Page Down move by the rows in view, and Select clamps them at the ends.
    case vk::kPrior: Select(selected_ - rows); return true;
    case vk::kNext: Select(selected_ + rows); return true;
    case vk::kHome: Select(0); return true;
    case vk::kEnd: Select(static_cast<int>(entries_.size()) - 1); return true;
    case vk::kReturn: Activate(); return true;
    // Backspace climbs one folder; at the root it does nothing but is still consumed.
    case vk::kBack:
      if (!folder_.empty()) {
        std::vector<std::string> parts = Components(folder_);
        parts.pop_back();
        EnterFolder(Join(parts));
      }
      return true;
    default: return false;
  }
}

void cFileChooser::PaintExtra(DialogCanvas& canvas) const {
  const cDialogText& text = DialogText();
  const DialogRect list = ListRect();
  canvas.Fill(list, kWindow);
  canvas.Bevel(list, false);
  const int rows = VisibleRows();
  const bool scrolls = static_cast<int>(entries_.size()) > rows;
  // Rows keep 2 pixels clear on each side, and 12 more for the bar when it shows.
  const int width = list.width - 4 - (scrolls ? 12 : 0);
  const int top = bar_.Position();
  for (int row = 0; row < rows && top + row < static_cast<int>(entries_.size()); ++row) {
    const ChooserEntry& entry = entries_[static_cast<std::size_t>(top + row)];
    const int y = list.y + 2 + row * kRowHeight;
    const bool chosen = top + row == selected_ || Marked(top + row);
    // The selected row and every marked row are filled, in the selection colour while the list has
    // focus and in the shadow colour otherwise.
    if (chosen) canvas.Fill(DialogRect{list.x + 2, y, width, kRowHeight}, FocusedId() == kList ? kSelection : kShadow);
    // Folders are drawn in brackets so they stand apart from files.
    const std::string shown = entry.folder ? "[" + entry.name + "]" : entry.name;
    text.Draw(canvas, list.x + 4, y + 1, shown, chosen ? kCaptionText : kText);
  }
  if (scrolls) {
    // The bar: its thumb shows the part of the list in view.
    const DialogRect bar{list.x + list.width - 14, list.y + 2, 12, list.height - 4};
    canvas.Fill(bar, kFace);
    const int count = static_cast<int>(entries_.size());
    // The thumb's height is its share of the rows in view, at least 8 pixels, and it travels over
    // the rest: in a 100-pixel bar with 40 entries and 10 rows the thumb is 25 pixels, and at
    // position 15 it sits 75 * 15 / 30 = 37 pixels down.
    const int thumbHeight = std::max(bar.height * rows / count, 8);
    const int thumbY = bar.y + (bar.height - thumbHeight) * top / std::max(count - rows, 1);
    const DialogRect thumb{bar.x, thumbY, bar.width, thumbHeight};
    canvas.Fill(thumb, kFace);
    canvas.Bevel(thumb, true);
  }
}

// "open PATH" / "save NAME": the name typed into the field (UTF-8), then OK; "cancel".
bool cFileChooser::RunScriptLine(const std::vector<std::string>& words) {
  // A lone "cancel" clicks Cancel; any other words are joined with single spaces into one name.
  if (words.size() == 1 && words[0] == "cancel") {
    Click(kCancel);
    return true;
  }
  std::string typed;
  for (std::size_t i = 0; i < words.size(); ++i) typed += (i == 0 ? "" : " ") + words[i];
  std::string cp932;
  // A line with no words, or one with no CP932 form, fails without clicking.
  if (typed.empty() || !platform::Utf8ToCp932(typed, cp932)) return false;
  name_ = cp932;
  if (!edits_.empty()) edits_[0].ToWindow();
  Click(kOk);
  // True only when OK ended the chooser; a name that Confirm refuses leaves the chooser open and
  // fails the line.
  return ended();
}

namespace {

// In 8-bit DirectDraw palette entry 0 is the game's transparent colour, often a loud one: while
// a chooser is up it is black, and afterwards the saved colour comes back, chosen or not.
class ChooserPaletteEntry {
 public:
  // The shared pointer keeps the palette alive until the destructor restores the entry; without
  // DirectDraw at 8 bits it stays null and both ends do nothing.
  ChooserPaletteEntry() : palette_(DDCtx != nullptr && DDBpp == 8 ? lpDDPalette : nullptr) {
    if (palette_ == nullptr) return;
    const platform::PaletteEntry black{0, 0, 0, 0};
    palette_->SetEntries(0, 1, &black);
  }
  ~ChooserPaletteEntry() {
    if (palette_ == nullptr) return;
    // Restores the saved palette copy's entry, not the colour seen at construction.
    const PALETTEENTRY& saved = DDPaletteSaved[0];
    const platform::PaletteEntry entry{saved.peRed, saved.peGreen, saved.peBlue, saved.peFlags};
    palette_->SetEntries(0, 1, &entry);
  }
  // Not copyable, so the entry is restored exactly once.
  ChooserPaletteEntry(const ChooserPaletteEntry&) = delete;
  ChooserPaletteEntry& operator=(const ChooserPaletteEntry&) = delete;

 private:
  std::shared_ptr<platform::DrawPalette> palette_;
};

// The chooser's answer: 1 when it ended with a choice.
int RunChooser(cFileChooser& chooser) {
  // Lives across DoModal, so entry 0 stays black for the whole run and is restored on any return.
  const ChooserPaletteEntry blackened;
  // Only an end with 1 counts as a choice; Cancel's 0 and any other code give 0.
  return chooser.DoModal(0) == 1 ? 1 : 0;
}

}  // namespace

int DDGetOpenFileName(std::string& path, const FileChooserRequest& request, cVector<std::string>* list) {
  // Cleared first, so a cancelled chooser leaves path empty.
  path.clear();
  cFileChooser chooser(request);
  if (RunChooser(chooser) != 1) return 0;
  const std::vector<std::string>& chosen = chooser.Results();
  // A single result, even in a several-file open, comes back as path and, when a list is given, as
  // its only entry.
  if (!request.several || chosen.size() <= 1) {
    path = chooser.Result();
    if (list != nullptr) list->push_back(path);
    return 1;
  }
  // As the several-file answer names them: the folder first, then each file in it.
  path = chooser.Folder();
  if (list != nullptr) {
    for (const std::string& file : chosen) list->push_back(file);
  }
  return 1;
}

int DDGetSaveFileName(std::string& path, const FileChooserRequest& request, bool keep) {
  FileChooserRequest asked = request;
  asked.save = true;
  // keep offers the caller's current path as the proposed name; otherwise the field starts empty.
  asked.proposedName = keep ? path : std::string();
  cFileChooser chooser(asked);
  if (RunChooser(chooser) != 1) return 0;
  // path is written only after a choice, so a cancel leaves it as it was given.
  path = chooser.Result();
  return 1;
}
