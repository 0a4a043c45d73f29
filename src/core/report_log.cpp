/*
 * Keeps two line logs, the report log and the error log. Each call opens the file, writes one line
 * and closes it under a single mutex, so no handle stays open between calls. LogInit truncates the
 * report file and clears the LogOnce keys. The error log truncates itself on its first line of the
 * run, then appends. The mirror variants cut the text to kLogLineLimit and write to both logs.
 * LogError then shows a box outside the lock, and ErrLogfClose posts a close request after its
 * line.
 */
#include "core/report_log.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "core/sjis.h"

namespace {

struct LogFile {
  std::string hostPath;
  // Chooses between truncating ("w") and appending ("a") for the error log's next line.
  bool writtenThisRun = false;
};

std::mutex g_mutex;  // one lock for both logs: a line is opened, written and closed under it
LogFile g_report;
LogFile g_error;
bool g_errorEnabled = false;
std::set<std::string, std::less<>> g_keysLogged;  // LogOnce's, since the report log was emptied

bool AppendLine(const std::string& hostPath, const char* mode, std::string_view text) {
  if (hostPath.empty()) return false;
  std::FILE* file = std::fopen(hostPath.c_str(), mode);
  if (file == nullptr) return false;
  // Counts as written only when every byte and the newline went out and fclose succeeds, since
  // buffered data is flushed there.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fputc('\n', file) != EOF;
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

std::string CutToLineLimit(std::string text) {
  text.resize(SjisCutLength(text, kLogLineLimit));
  return text;
}

bool ErrLogLocked(std::string_view text) {
  if (!g_errorEnabled) return false;
  const char* mode = g_error.writtenThisRun ? "a" : "w";
  // Set before the write, so even a failed first write makes later lines append.
  g_error.writtenThisRun = true;
  return AppendLine(g_error.hostPath, mode, text);
}

bool MirrorLocked(const std::string& text) {
  // If the report line fails, the error log is not tried; the error log's own result never changes
  // the return value.
  if (!AppendLine(g_report.hostPath, "a", text)) return false;
  ErrLogLocked(text);
  return true;
}

}  // namespace

bool LogInit(std::string_view hostPath) {
  std::lock_guard lock(g_mutex);
  g_report.hostPath = hostPath;
  g_keysLogged.clear();
  // The keys are cleared even for an empty path, so LogOnce starts fresh after every init.
  if (g_report.hostPath.empty()) return false;
  std::FILE* file = std::fopen(g_report.hostPath.c_str(), "w");
  if (file == nullptr) {
    // A cleared path makes every later append return false at once.
    g_report.hostPath.clear();
    return false;
  }
  return std::fclose(file) == 0;
}

bool LogText(std::string_view text) {
  std::lock_guard lock(g_mutex);
  return AppendLine(g_report.hostPath, "a", text);
}

bool LogOnce(std::string_view key, std::string_view text) {
  std::lock_guard lock(g_mutex);
  // The key is recorded before the write, so a failed write still suppresses later lines with that
  // key.
  if (!g_keysLogged.emplace(key).second) return false;
  return AppendLine(g_report.hostPath, "a", text);
}

bool Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = VFormat(format, args);
  va_end(args);
  // Formatted outside the lock; LogText takes the lock itself.
  return LogText(text);
}

bool LogMirror(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = CutToLineLimit(VFormat(format, args));
  va_end(args);
  std::lock_guard lock(g_mutex);
  return MirrorLocked(text);
}

bool LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = CutToLineLimit(VFormat(format, args));
  va_end(args);
  bool written = false;
  {
    std::lock_guard lock(g_mutex);
    written = MirrorLocked(text);
  }
  // The box waits for the user: the log is closed and unlocked by now. A log that cannot be
  // written (a read-only game folder) is all the more reason to say it.
  ErrorBox(text);
  return written;
}

void ErrLogInit(bool enable, std::string_view hostPath) {
  std::lock_guard lock(g_mutex);
  g_errorEnabled = enable;
  // Disabling also clears the path, so a later enable must pass it again.
  g_error.hostPath = enable ? std::string(hostPath) : std::string();
  g_error.writtenThisRun = false;
}

bool ErrLogEnabled() {
  std::lock_guard lock(g_mutex);
  return g_errorEnabled;
}

bool ErrLog(std::string_view text) {
  std::lock_guard lock(g_mutex);
  return ErrLogLocked(text);
}

bool ErrLogStr(std::string_view text) { return ErrLog(text); }

bool ErrLogf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = VFormat(format, args);
  va_end(args);
  return ErrLog(text);
}

void ErrLogfClose(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = VFormat(format, args);
  va_end(args);
  ErrLog(text);
  // The close request is posted even when the error log is off or its write failed.
  PostCloseRequest();
}
