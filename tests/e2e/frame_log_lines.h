#pragma once

// The lines KESTREL_FRAME_LOG writes, read back: one per frame of the play scene.
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct LogLine {
  int frame = 0;
  int state = 0;  // after the frame
  int score = 0;
  int lives = 0;
  int time = 0;
  std::string digest;
};

inline std::vector<LogLine> ParseLog(const std::string& text) {
  std::vector<LogLine> lines;
  std::istringstream in(text);
  LogLine line;
  while (in >> line.frame >> line.state >> line.score >> line.lives >> line.time >> line.digest) lines.push_back(line);
  return lines;
}

// The states in the order the scene went through them, repeats merged.
inline std::vector<int> StateRuns(const std::vector<LogLine>& lines) {
  std::vector<int> runs;
  for (const LogLine& line : lines) {
    if (runs.empty() || runs.back() != line.state) runs.push_back(line.state);
  }
  return runs;
}

inline std::vector<int> StateRuns(const std::string& log) { return StateRuns(ParseLog(log)); }

}  // namespace e2e
