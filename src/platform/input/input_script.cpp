/*
 * Drives the program from a text script named by an environment variable. Each non-blank line
 * whose first word does not start with # is one command: it presses keys, sets or unplugs pads,
 * clicks, types text, takes window shots, loses the draw devices or waits frames. Parse turns the
 * whole text into commands up front and fails on the first bad line, so a script is taken whole or
 * not at all. StepInputScript loads and parses once, then calls Step each frame. Step first
 * releases what press and click held down, then runs commands until a wait holds the rest back for
 * its count of frames.
 */
#include "platform/input/input_script.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#include "platform/diagnostics.h"
#include "platform/input/dialog_events.h"
#include "platform/input/joystick.h"
#include "platform/input/key_flags.h"
#include "platform/input/virtual_keys.h"
#include "platform/message_queue.h"
#include "platform/video/device_loss.h"
#include "platform/video/draw_device.h"
#include "platform/video/frame_mailbox.h"
#include "platform/video/frame_overlay.h"

namespace platform {
namespace {

// A script is a few hundred lines; a bigger file is not a script.
constexpr std::streamsize kMaxScriptBytes = 4 << 20;
// A frame that draws waits at most ten seconds for a pending shot.
constexpr std::uint32_t kShotWaitMs = 10000;
// Largest wait count, in frames.
constexpr long kMaxWait = 10'000'000;

// strtol with base 0 takes decimal, 0x hexadecimal and leading-0 octal; the whole word must be the
// number, and it must lie in [low, high].
bool ParseNumber(const std::string& word, long low, long high, long& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 0);
  return *end == '\0' && value >= low && value <= high;
}

using Kind = InputScript::Command::Kind;

struct Verb {
  const char* name;
  Kind kind;
};
// ParseLine matches a line's first word exactly against these names.
constexpr Verb kVerbs[] = {{"down", Kind::Down},     {"up", Kind::Up},           {"press", Kind::Press},
                           {"wait", Kind::Wait},     {"pad", Kind::Pad},         {"unplug", Kind::Unplug},
                           {"click", Kind::Click},   {"text", Kind::Text},       {"compose", Kind::Compose},
                           {"shot", Kind::Shot},     {"lose", Kind::Lose}};

// What follows the command word, as written.
std::string Rest(const std::string& line, const std::string& verb) {
  // Starts after the command word, keeps the spacing inside the text, and trims blanks and a
  // trailing carriage return.
  const std::size_t start = line.find(verb) + verb.size();
  const std::size_t first = line.find_first_not_of(" \t", start);
  if (first == std::string::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

// The reason a line is wrong, or empty when it is right.
std::string ParseLine(const std::string& line, const std::vector<std::string>& words, InputScript::Command& command) {
  const Verb* verb = nullptr;
  for (const Verb& row : kVerbs) {
    if (words[0] == row.name) verb = &row;
  }
  if (verb == nullptr) return "unknown command \"" + words[0] + "\"";
  command.kind = verb->kind;
  const std::size_t arguments = words.size() - 1;
  long value = 0;
  switch (verb->kind) {
    case Kind::Down:
    case Kind::Up:
    case Kind::Press:
      if (arguments == 0) return "no key named";
      for (std::size_t i = 1; i < words.size(); ++i) {
        // A name VirtualKeyFromName does not know gives 0 and fails the line.
        const int key = VirtualKeyFromName(words[i].c_str());
        if (key == 0) return "unknown key \"" + words[i] + "\"";
        command.values.push_back(key);
      }
      return {};
    case Kind::Wait:
      if (arguments != 1 || !ParseNumber(words[1], 1, kMaxWait, value)) return "wait takes a count of 1 or more";
      command.values.push_back(static_cast<int>(value));
      return {};
    case Kind::Pad: {
      if (arguments != 4) return "pad takes an id, x, y and the button bits";
      // Upper bounds of id, x, y and the button bits, in order; ids count from 0 up to below
      // kMaxJoysticks.
      static constexpr long kHigh[] = {kMaxJoysticks - 1, 65535, 65535, 0x7FFFFFFF};
      for (std::size_t i = 0; i < 4; ++i) {
        if (!ParseNumber(words[i + 1], 0, kHigh[i], value)) return "pad value out of range: " + words[i + 1];
        command.values.push_back(static_cast<int>(value));
      }
      return {};
    }
    case Kind::Unplug:
      if (arguments != 1 || !ParseNumber(words[1], 0, kMaxJoysticks - 1, value)) return "unplug takes a pad id";
      command.values.push_back(static_cast<int>(value));
      return {};
    case Kind::Click: {
      if (arguments != 2) return "click takes x and y";
      // A click must land inside the 640 by 480 picture.
      static constexpr long kHigh[] = {639, 479};
      for (std::size_t i = 0; i < 2; ++i) {
        if (!ParseNumber(words[i + 1], 0, kHigh[i], value)) return "click point outside the picture: " + words[i + 1];
        command.values.push_back(static_cast<int>(value));
      }
      return {};
    }
    case Kind::Text:
    case Kind::Compose:
      command.text = Rest(line, words[0]);
      // compose may be empty; text may not.
      if (verb->kind == Kind::Text && command.text.empty()) return "text takes the text typed";
      return {};
    case Kind::Shot:
      command.text = Rest(line, words[0]);
      if (command.text.empty()) return "shot takes a file name";
      return {};
    case Kind::Lose:
      if (arguments != 0) return "lose takes nothing";
      return {};
  }
  return {};
}

}  // namespace

// A true answer makes StepInputScript keep frames for shots.
bool InputScript::TakesShots() const {
  for (const Command& command : commands_) {
    if (command.kind == Kind::Shot) return true;
  }
  return false;
}

bool InputScript::Parse(std::string_view text, std::string& error) {
  std::vector<Command> commands;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream wordStream(line);
    // Splits the line on whitespace; the words check the command, while Rest reads free text from
    // the raw line.
    std::vector<std::string> words{std::istream_iterator<std::string>(wordStream), {}};
    // Skipped lines are still counted, so an error names the file's own line number.
    if (words.empty() || words[0][0] == '#') continue;
    Command command{Kind::Wait, {}, {}};
    const std::string reason = ParseLine(line, words, command);
    if (!reason.empty()) {
      error = "input script line " + std::to_string(number) + ": " + reason;
      return false;
    }
    commands.push_back(std::move(command));
  }
  // The script is replaced only on success, and it restarts at the first command with no wait
  // running.
  commands_ = std::move(commands);
  next_ = 0;
  waiting_ = 0;
  return true;
}

namespace {

// g_closeKeyPosted turns true once the script has posted Escape as a window key; g_scriptInUse
// tells whether a script parsed and runs.
std::atomic<bool> g_closeKeyPosted{false};
std::atomic<bool> g_scriptInUse{false};

void SetKey(int key, bool down) {
  // Events go out only when the key's state actually changes; the flag is set either way.
  const bool changed = IsKeyDown(key) != down;
  SetKeyDown(key, down);
  if (!changed) return;
  // Without a dialog a key going down is also the window's key message, as a real one is.
  if (!DialogCaptureActive()) {
    if (!down) return;
    MainQueue().Post(Message{WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0});
    if (key == vk::kEscape) g_closeKeyPosted = true;
    return;
  }
  DialogEvent event(down ? DialogEvent::Kind::KeyDown : DialogEvent::Kind::KeyUp);
  event.virtualKey = key;
  event.control = IsKeyDown(vk::kControl);
  event.shift = IsKeyDown(vk::kShift);
  PushDialogEvent(std::move(event));
}

// The game itself takes no mouse input: only an open dialog hears the button.
void PushButton(bool down, int x, int y) {
  SetKeyDown(vk::kLeftButton, down);
  if (!DialogCaptureActive()) return;
  DialogEvent event(down ? DialogEvent::Kind::MouseDown : DialogEvent::Kind::MouseUp);
  event.virtualKey = vk::kLeftButton;
  event.x = x;
  event.y = y;
  event.control = IsKeyDown(vk::kControl);
  event.shift = IsKeyDown(vk::kShift);
  PushDialogEvent(std::move(event));
}

void PushText(DialogEvent::Kind kind, const std::string& text) {
  DialogEvent event(kind);
  event.text = text;
  PushDialogEvent(std::move(event));
}

}  // namespace

void InputScript::Step(bool drawsFrames) {
  // Keys from a press and the button from a click go back up on the next step, so each stays down
  // for one frame.
  for (int key : released_) SetKey(key, false);
  released_.clear();
  if (!clickUp_.empty()) PushButton(false, clickUp_[0], clickUp_[1]);
  clickUp_.clear();
  // A running wait counts down once per step, and commands resume on the step where it reaches 0:
  // wait 3 met on step 1 skips steps 2 and 3 and resumes on step 4.
  if (waiting_ > 0 && --waiting_ > 0) return;
  while (next_ < commands_.size()) {
    const Command& command = commands_[next_++];
    const std::vector<int>& v = command.values;
    switch (command.kind) {
      case Kind::Down:
        for (int key : v) SetKey(key, true);
        break;
      case Kind::Up:
        for (int key : v) SetKey(key, false);
        break;
      case Kind::Press:
        for (int key : v) SetKey(key, true);
        released_.insert(released_.end(), v.begin(), v.end());
        break;
      case Kind::Pad:
        // ParseLine range-checked these values, so the casts keep them.
        PublishPad(v[0], JoyReading{static_cast<std::uint32_t>(v[1]), static_cast<std::uint32_t>(v[2]),
                                    static_cast<std::uint32_t>(v[3])});
        break;
      case Kind::Unplug: UnplugPad(v[0]); break;
      case Kind::Click:
        PushButton(true, v[0], v[1]);
        // Keeps the point for the button release on the next step.
        clickUp_ = v;
        break;
      case Kind::Text: PushText(DialogEvent::Kind::Text, command.text); break;
      case Kind::Compose: PushText(DialogEvent::Kind::Composition, command.text); break;
      case Kind::Shot: RequestWindowShot(command.text, drawsFrames); break;
      case Kind::Lose:
        LoseDrawSurfaces();
        LoseRenderDevices();
        break;
      case Kind::Wait:
        // This step is the first of the wait.
        waiting_ = v[0];
        return;
    }
  }
}

void StepInputScript(bool drawsFrames) {
  static std::once_flag loaded;
  static InputScript script;
  static bool usable = false;
  // Runs once on the first call; with no variable, or an empty one, no script runs and nothing is
  // reported.
  std::call_once(loaded, [] {
    const char* path = std::getenv("KESTREL_INPUT_SCRIPT");
    if (path == nullptr || path[0] == '\0') return;
    std::ifstream file(path, std::ios::binary);
    // Reads one byte past the limit so that a file bigger than the limit can be told apart from
    // one exactly at it.
    std::string text(static_cast<std::size_t>(kMaxScriptBytes) + 1, '\0');
    file.read(text.data(), kMaxScriptBytes + 1);
    if (!file.bad() && file.gcount() <= kMaxScriptBytes && file.gcount() > 0) {
      text.resize(static_cast<std::size_t>(file.gcount()));
    } else {
      ReportDiagnostic("KESTREL_INPUT_SCRIPT: cannot read the file, or it is empty or bigger than 4 MB");
      return;
    }
    std::string error;
    usable = script.Parse(text, error);
    g_scriptInUse = usable;
    // Frames are kept for shots only when the script takes any.
    if (usable && script.TakesShots()) PresentedFrames().SetUse(FrameMailbox::kShots, true);
    if (!usable) ReportDiagnostic("KESTREL_INPUT_SCRIPT: " + error);
  });
  // A script that failed to load stays off for the rest of the run.
  if (!usable) return;
  // Bounded: a window that shows nothing never holds the script up for long.
  if (drawsFrames) WaitWindowShotTaken(kShotWaitMs);
  script.Step(drawsFrames);
}

bool InputScriptInUse() { return g_scriptInUse.load(); }

bool InputScriptClosedWindow() { return g_closeKeyPosted.load(); }

}  // namespace platform
