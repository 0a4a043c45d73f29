/*
 * Keeps one process-wide dialog script behind a mutex: a queue of answer lines that dialogs take
 * from the front. The script is loaded from the file named by KESTREL_DIALOG_SCRIPT on the first
 * query, unless SetDialogScript sets text first. Either way, Fill trims the lines and drops blank
 * lines and # lines. NextDialogScriptLine pops a line, while NextDialogScriptLineIsFor only looks
 * at the first word of the front one.
 */
#include "input/dialogs/dialog_script.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/report_log.h"

namespace {

constexpr std::streamsize kMaxScriptBytes = 1 << 20;

struct Script {
  bool loaded = false;
  bool active = false;
  std::deque<std::string> lines;
};

std::mutex g_mutex;
Script g_script;

void Fill(Script& script, const std::string& text) {
  // Any filled script is active, even with no lines, so the dialogs answer from it and find it
  // exhausted.
  script.active = true;
  script.lines.clear();
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t first = line.find_first_not_of(" \t");
    // Leading spaces and tabs are cut; trailing ones stay.
    if (first == std::string::npos || line[first] == '#') continue;
    script.lines.push_back(line.substr(first));
  }
}

void LoadFromEnvironment(Script& script) {
  // Runs once: loaded is set before the file is read, so a failed read is not retried.
  if (script.loaded) return;
  script.loaded = true;
  const char* path = std::getenv("KESTREL_DIALOG_SCRIPT");
  // If the variable is unset or empty, the script stays inactive.
  if (path == nullptr || path[0] == '\0') return;
  std::ifstream file(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(kMaxScriptBytes) + 1, '\0');
  file.read(text.data(), kMaxScriptBytes + 1);
  // One byte past the cap is read to detect an over-size file. A file that fails to open reads
  // nothing without setting badbit, so it, like an over-size file, becomes an active script with
  // no lines.
  if (file.bad() || file.gcount() > kMaxScriptBytes) {
    Log("KESTREL_DIALOG_SCRIPT: the file cannot be read or is bigger than 1 MB; every dialog takes its default");
    text.clear();
  } else {
    text.resize(static_cast<std::size_t>(file.gcount()));
  }
  Fill(script, text);
}

}  // namespace

void SetDialogScript(std::optional<std::string> text) {
  std::lock_guard lock(g_mutex);
  // An empty optional leaves loaded false, so the next query reads the environment again.
  g_script = Script{};
  if (text.has_value()) {
    g_script.loaded = true;
    Fill(g_script, *text);
  }
}

bool DialogScriptActive() {
  std::lock_guard lock(g_mutex);
  LoadFromEnvironment(g_script);
  return g_script.active;
}

std::optional<std::string> NextDialogScriptLine() {
  std::lock_guard lock(g_mutex);
  LoadFromEnvironment(g_script);
  if (g_script.lines.empty()) return std::nullopt;
  std::string line = std::move(g_script.lines.front());
  g_script.lines.pop_front();
  return line;
}

bool NextDialogScriptLineIsFor(std::string_view name) {
  std::lock_guard lock(g_mutex);
  LoadFromEnvironment(g_script);
  if (g_script.lines.empty()) return false;
  const std::string_view line = g_script.lines.front();
  // The first word runs to the first space or tab, or is the whole line if there is none.
  return line.substr(0, line.find_first_of(" \t")) == name;
}
