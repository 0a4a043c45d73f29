#pragma once

#include <string>

#include "platform/process/child_process.h"

namespace testsupport {

// What a test says of a child that crashed: the signal, the folder kept for it, where its core
// file is (or why there is none in the folder: a core pattern that pipes cores elsewhere, a
// limit of 0) and its report log.
std::string CrashReport(const platform::ChildProcess::Crash& crash);

// The observer every test program installs: the crashed child's folder is kept
// (KeepFolder) and the running test fails with the report above.
void KeepAndReportCrash(const platform::ChildProcess::Crash& crash);

}  // namespace testsupport
