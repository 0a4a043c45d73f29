// The real program on copies of the sample game that each lack one of its files, or hold it cut
// to half its length: started on a stage named on the command line, on the title, and on a new
// game's world map, every run ends in order, with the start-up's or the loader's own words where
// the file cannot be done without, and plays on where it can: the stage is played, the title
// shown, and a new game's world map shown in the title's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/surface_defs.h"
#include "program_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;

// The files are dealt out over this many tests, which the suite runs side by side.
constexpr int kShares = 24;

// The folders the sample game's maker fills; the start copies default\ to data\.
constexpr const char* kGameFolders[] = {"default", "bmp", "se", "bgm"};

enum class Way { Stage, Title, WorldMap };
enum class Damage { Missing, Halved };

const char* Name(Way way) {
  switch (way) {
    case Way::Stage: return "the stage on the command line";
    case Way::Title: return "the title";
    case Way::WorldMap: return "a new game's world map";
  }
  return "";
}

// A game path as the program names it: backslashes, the copied data folder in place of default.
std::string GamePath(const fs::path& relative) {
  std::string path = relative.generic_string();
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.rfind("default\\", 0) == 0) path = "data\\" + path.substr(8);
  return path;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every file of the game, as paths relative to its folder, in one order for every test.
std::vector<fs::path> GameFiles(const fs::path& game) {
  std::vector<fs::path> files;
  for (const char* folder : kGameFolders) {
    if (!fs::exists(game / folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game / folder)) {
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), game));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The bitmaps a way loads through the surface table that it cannot do without: the start-up's,
// the title's, then the world map's or the play scene's.
std::set<std::string> RequiredBitmaps(Way way) {
  std::vector<int> rows(surface_rows::kStartup.begin(), surface_rows::kStartup.end());
  if (way == Way::Stage) {
    rows.insert(rows.end(), surface_rows::kPlayScene.begin(), surface_rows::kPlayScene.end());
  } else {
    rows.insert(rows.end(), surface_rows::kTitle.begin(), surface_rows::kTitle.end());
    if (way == Way::WorldMap) rows.insert(rows.end(), surface_rows::kWorldMap.begin(), surface_rows::kWorldMap.end());
  }
  std::set<std::string> bitmaps;
  for (int row : rows) {
    const SurfaceDef& def = SurfaceDefs[row];
    if (def.optional == 0 && std::string(def.fileName) != "E") bitmaps.insert(Lower(def.fileName));
  }
  return bitmaps;
}

// What the report log must say when the file is missing, or empty when there are no words for it
// (the file is not needed on the way, or its loss is only written to the error log).
std::string ExpectedWords(const std::string& path, Way way) {
  const std::string lower = Lower(path);
  if (lower.rfind("data\\database\\", 0) == 0) return "データベースの読み込みに失敗";
  if (lower == "data\\system.dat") return path + " の読み込みに失敗";
  if (lower == "data\\worldmap.dat" || lower == "data\\commonpalette.cplt4") return path + " のロードに失敗！";
  if (way == Way::Stage && lower == "data\\stg4\\meadow.stg4_000") return "「data\\stg4\\Meadow.stg4」の読み込みに失敗しました！";
  if (RequiredBitmaps(way).count(lower) != 0) return path + " の読み込みに失敗！";
  // Meadow shows its sign from its first frame: a picture that cannot be read ends the program.
  if (way == Way::Stage && lower.rfind("bmp\\pict\\", 0) == 0) return path + " 読み込み失敗！";
  return {};
}

// Whether the way gets where it leads without the file: everything but the files it cannot do
// without has a fallback (an optional bitmap left empty, a silent sound or piece of music) or is
// not read on the way.
bool GoesWithout(const std::string& path, Way way) {
  return ExpectedWords(path, way).empty() && Lower(path) != "bmp\\plt\\palette.bmp";
}

// The screens the title and the world-map runs save on their way: a program that ended before a
// step never takes its shot.
struct Shots {
  fs::path title;
  fs::path map;
};

std::string Keys(Way way, const Shots& shots) {
  std::ostringstream s;
  switch (way) {
    // The fade-in and the two banners take some 190 frames; play goes on after them.
    case Way::Stage: s << "wait 240\n"; break;
    case Way::Title: s << "wait 30\nshot " << shots.title.string() << "\nwait 1\n"; break;
    // New Game from the title, and the map's first frames.
    case Way::WorldMap:
      s << "wait 60\nshot " << shots.title.string() << "\nwait 1\npress Z\nwait 2\nwait 60\nshot "
        << shots.map.string() << "\nwait 1\n";
      break;
  }
  s << "press Escape\nwait 100000\n";
  return s.str();
}


class GameFileLossRunTest : public ProgramRunTest, public testing::WithParamInterface<int> {
 protected:
  void Run(const fs::path& file, Damage damage, Way way) {
    const std::string path = GamePath(file);
    const std::string what = std::string(damage == Damage::Missing ? "without " : "with half of ") + path + ", " +
                             Name(way);
    SCOPED_TRACE(what);
    TempFolder copy;
    fs::copy(game_.path(), copy.path(), fs::copy_options::recursive);
    const fs::path target = copy.path() / file;
    if (damage == Damage::Missing) {
      fs::remove(target);
    } else {
      fs::resize_file(target, fs::file_size(target) / 2);
    }
    const Shots shots{copy.path() / "title.png", copy.path() / "map.png"};
    const std::map<std::string, std::string> environment = ScriptedRun(copy, Keys(way, shots), "");
    platform::ChildProcess program;
    Start(program, copy, environment, way == Way::Stage ? std::vector<std::string>{"data\\stg4\\Meadow.stg4"}
                                                         : std::vector<std::string>{});
    const std::optional<int> exit = program.WaitForExit(kRunLimitMs);
    const std::string log = ReportLog(copy);
    const std::string tail = log.substr(log.size() > 1500 ? log.size() - 1500 : 0);
    ASSERT_TRUE(exit.has_value()) << what << ": no end in " << kRunLimitMs << " ms\n" << tail;
    EXPECT_EQ(*exit, 0) << what << (*exit > 128 ? ": ended by a signal\n" : ":\n") << tail;
    if (damage == Damage::Missing) {
      const std::string words = ExpectedWords(path, way);
      if (!words.empty()) {
        EXPECT_NE(log.find(words), std::string::npos) << what << ": not said\n" << tail;
      }
    }
    if (way == Way::Stage && GoesWithout(path, way)) {
      const std::string frames = ReadFileBytes(copy.path() / "frames.txt");
      EXPECT_TRUE(ReachedPlay(frames)) << what << ": the stage was not played\n" << tail;
    }
    if (way != Way::Stage && GoesWithout(path, Way::Title)) {
      EXPECT_TRUE(fs::exists(shots.title)) << what << ": the title was not shown\n" << tail;
    }
    if (way == Way::WorldMap && GoesWithout(path, way)) {
      const std::string map = ReadFileBytes(shots.map);
      EXPECT_FALSE(map.empty()) << what << ": the program had ended before the map\n" << tail;
      EXPECT_NE(map, ReadFileBytes(shots.title)) << what << ": the title stayed\n" << tail;
    }
  }

  // Whether a line of the play scene's frame log is in state 2, play.
  static bool ReachedPlay(const std::string& frames) {
    std::istringstream lines(frames);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      int frame = 0;
      int state = -1;
      if (fields >> frame >> state && state == 2) return true;
    }
    return false;
  }
};

TEST_P(GameFileLossRunTest, EveryRunWithoutTheFileOrWithHalfOfItEndsInOrder) {
  const std::vector<fs::path> files = GameFiles(game_.path());
  ASSERT_FALSE(files.empty());
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < files.size(); i += kShares) {
    for (const Way way : {Way::Stage, Way::Title, Way::WorldMap}) Run(files[i], Damage::Missing, way);
    // Cut short, a file is read as far as it goes; the stage's start meets the most of them:
    // the start-up's files and the play scene's bitmaps, sounds and music.
    Run(files[i], Damage::Halved, Way::Stage);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, GameFileLossRunTest, testing::Range(0, kShares));

}  // namespace
