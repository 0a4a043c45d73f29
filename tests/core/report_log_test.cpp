/*
 * Tests the report log against a real file in a temporary folder: SetUp opens the log with LogInit
 * and routes every diagnostic box into boxes_, and each case reads the file back whole to compare
 * bytes. TearDown unhooks the diagnostic and close request sinks, switches the error log off and
 * points the report log at /dev/null. The cases cover emptying on init, one line per call, no
 * second formatting pass, cutting mirrored text, a file that cannot be opened, the switchable
 * error log with its close request, and many concurrent writers.
 */
#include "core/report_log.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "platform/diagnostics.h"
#include "support/temp_folder.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;

// Splits on '\n' with getline, so a trailing newline adds no empty last entry: "a\nb\n" gives two
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ReportLogTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (folder_.path() / "Report_Game.txt").string();
    ASSERT_TRUE(LogInit(path_));
    // Captures each diagnostic text instead of showing a box; the tests compare boxes_ with the
    // expected "[caption] text" strings.
    platform::SetDiagnosticSink([this](std::string_view text) { boxes_.emplace_back(text); });
  }
  void TearDown() override {
    platform::SetDiagnosticSink(nullptr);
    SetCloseRequestSink(nullptr);
    ErrLogInit(false, "EC_Game.txt");
    // Sends later log lines to /dev/null rather than into folder_, which the fixture owns.
    LogInit("/dev/null");
  }
  std::string Contents() const { return ReadFileBytes(path_); }

  TempFolder folder_;
  std::string path_;
  std::vector<std::string> boxes_;
};

TEST_F(ReportLogTest, InitEmptiesTheFileAndEachCallAddsOneLine) {
  ASSERT_TRUE(Log("App : ver %s", "750"));
  ASSERT_TRUE(Log("second"));
  EXPECT_EQ(Contents(), "App : ver 750\nsecond\n");
  ASSERT_TRUE(LogInit(path_));
  EXPECT_EQ(Contents(), "");
}

TEST_F(ReportLogTest, FormattedTextsAreNeverFormattedAgain) {
  // The argument texts hold conversion specifiers; the expected file shows them written as given,
  // so a formatted result is never passed through the format step again.
  ASSERT_TRUE(LogMirror("%s", "stage%d%s.stg4"));
  ASSERT_TRUE(LogError("%s", "100%s done"));
  EXPECT_EQ(Contents(), "stage%d%s.stg4\n100%s done\n");
  ASSERT_EQ(boxes_.size(), 1u);
  // Only LogError shows a box, its text prefixed with the bracketed error caption; LogMirror added
  // none.
  EXPECT_EQ(boxes_[0], std::string("[") + kErrorCaption + "] 100%s done");
}

TEST_F(ReportLogTest, MirroredTextsAreCutOnACharacterBoundary) {
  // 1022 ASCII bytes then a double-byte character: the character would end past 1023.
  const std::string text = std::string(1022, 'a') + "ソ" + "tail";
  ASSERT_TRUE(LogMirror("%s", text.c_str()));
  // The double-byte character and everything after it are dropped, leaving exactly 1022 bytes and
  // no split lead byte.
  EXPECT_EQ(Contents(), std::string(1022, 'a') + "\n");
}

// A read-only game folder: the lines are lost, the error is still told.
TEST_F(ReportLogTest, ACallThatCannotOpenItsFileReportsFailureAndAnErrorIsStillShown) {
  // The missing subfolder makes every open fail, so LogInit, Log and LogMirror each return false
  // and write nothing.
  ASSERT_FALSE(LogInit(folder_.path().string() + "/missing/Report_Game.txt"));
  EXPECT_FALSE(Log("lost"));
  EXPECT_FALSE(LogMirror("lost"));
  EXPECT_TRUE(boxes_.empty());
  // LogError still reports the failed write with false, yet the box is shown.
  EXPECT_FALSE(LogError("データベースの読み込みに失敗…"));
  EXPECT_EQ(boxes_, std::vector<std::string>{std::string("[") + kErrorCaption + "] データベースの読み込みに失敗…"});
}

TEST_F(ReportLogTest, TheErrorLogStaysSilentWhenSwitchedOffButTheCloseRequestStillGoes) {
  int closeRequests = 0;
  SetCloseRequestSink([&] { ++closeRequests; });
  const std::string errorPath = (folder_.path() / "EC_Game.txt").string();
  // Switched off, ErrLogf returns false and writes nothing, but ErrLogfClose still posts one close
  // request.
  ErrLogInit(false, errorPath);
  EXPECT_FALSE(ErrLogf("x %d", 1));
  ErrLogfClose("scene failed: %s", "x");
  EXPECT_EQ(closeRequests, 1);
  EXPECT_TRUE(ReadFileBytes(errorPath).empty());

  ErrLogInit(true, errorPath);
  EXPECT_TRUE(ErrLogf("first %d", 1));
  EXPECT_TRUE(ErrLog("second"));
  ErrLogfClose("third");
  EXPECT_EQ(closeRequests, 2);
  // Switched on, each of the three calls appends one line and ErrLogfClose posts a second close
  // request.
  EXPECT_EQ(ReadFileBytes(errorPath), "first 1\nsecond\nthird\n");
}

TEST_F(ReportLogTest, LinesFromManyThreadsAreNeverLostOrTorn) {
  constexpr int kThreads = 8;
  constexpr int kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Each line carries 100 'x', so any write that mixed two lines would change the text.
      for (int i = 0; i < kLines; ++i) Log("thread %d line %d %s", t, i, std::string(100, 'x').c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();

  const std::vector<std::string> lines = Lines(Contents());
  // 8 threads x 300 lines = 2400 lines expected.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  std::set<std::string> unique(lines.begin(), lines.end());
  // A set as large as the list means no duplicates; with the exact count and every expected line
  // present, no line is lost or torn.
  EXPECT_EQ(unique.size(), lines.size());
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kLines; ++i) {
      const std::string expected = "thread " + std::to_string(t) + " line " + std::to_string(i) + " " + std::string(100, 'x');
      EXPECT_TRUE(unique.count(expected)) << expected;
    }
  }
}

}  // namespace
