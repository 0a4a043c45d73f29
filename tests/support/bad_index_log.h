#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "core/report_log.h"
#include "support/close_capture.h"
#include "support/temp_folder.h"

namespace testsupport {

// While the object lives the report log goes to a file of its own and close requests are
// counted: what a checked sequence's bad index leaves behind, for a test to read.
class BadIndexLog {
 public:
  BadIndexLog() : path_((folder_.path() / "Report_Game.txt").string()) { EXPECT_TRUE(LogInit(path_)); }
  ~BadIndexLog() { LogInit("/dev/null"); }
  BadIndexLog(const BadIndexLog&) = delete;
  BadIndexLog& operator=(const BadIndexLog&) = delete;

  std::vector<std::string> Lines() const {
    std::istringstream in(ReadFileBytes(path_));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int Closes() const { return closes_.Count(); }

  // The line a checked vector writes for a bad index.
  static std::string VectorLine(int index, std::size_t size, std::size_t elementSize) {
    return "err V[" + std::to_string(index) + "] ( " + std::to_string(size) + " , " + std::to_string(elementSize) +
           " )";
  }

 private:
  TempFolder folder_;
  std::string path_;
  CloseRequestCapture closes_;
};

}  // namespace testsupport
