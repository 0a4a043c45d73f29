/*
 * Builds the failure text for a crashed child process. The text gives the signal and its strsignal
 * name, the kept folder, where a core file is or why there is none, and the report log if one
 * exists. CoreText looks for core.<pid>, then a plain core file. Failing both, it reads the kernel
 * core_pattern to tell a piped pattern ('|') from an absolute path ('/'), and otherwise falls back
 * on crash.coreDumped. KeepAndReportCrash keeps the folder before failing the running test.
 */
#include "support/crash_report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "support/temp_folder.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

std::string CorePattern() {
  std::string pattern = ReadFileBytes("/proc/sys/kernel/core_pattern");
  while (!pattern.empty() && (pattern.back() == '\n' || pattern.back() == ' ')) pattern.pop_back();
  return pattern;
}

// Where the core is, or why the folder has none.
std::string CoreText(const platform::ChildProcess::Crash& crash) {
  for (const fs::path& name : {fs::path("core." + std::to_string(crash.pid)), fs::path("core")}) {
    // The error_code overload returns false, not throwing, for a missing or unreadable folder.
    std::error_code error;
    if (fs::is_regular_file(crash.folder / name, error)) {
      return "its core file: " + (crash.folder / name).string() + " (gdb " + crash.program + " " +
             (crash.folder / name).string() + ")";
    }
  }
  const std::string pattern = CorePattern();
  // An empty pattern skips both prefix checks and leaves only the coreDumped flag to choose the
  // text.
  if (!pattern.empty() && pattern.front() == '|') {
    return "no core file in it: this machine pipes core dumps to \"" + pattern + "\"" +
           (crash.coreDumped ? ", which took this one (coredumpctl may list it)" : "");
  }
  if (!pattern.empty() && pattern.front() == '/') {
    return "no core file in it: this machine writes core files by the pattern \"" + pattern + "\"";
  }
  return crash.coreDumped ? "no core file in it, though the system says one was written"
                          : "no core file: none was written (a hard core limit of 0, or the program lowered "
                            "its own, as AddressSanitizer does)";
}

}  // namespace

std::string CrashReport(const platform::ChildProcess::Crash& crash) {
  std::string text = crash.program + " (pid " + std::to_string(crash.pid) + ") died of signal " +
                     std::to_string(crash.signal) + " (" + strsignal(crash.signal) + "); its folder is kept: " +
                     crash.folder.string() + "; " + CoreText(crash);
  std::error_code error;
  if (fs::is_regular_file(crash.folder / "Report_Game.txt", error)) {
    text += "; its report log: " + (crash.folder / "Report_Game.txt").string();
  }
  return text;
}

void KeepAndReportCrash(const platform::ChildProcess::Crash& crash) {
  // The folder is kept before the failure is recorded, since the report names paths inside it.
  KeepFolder(crash.folder);
  ADD_FAILURE() << CrashReport(crash);
}

}  // namespace testsupport
