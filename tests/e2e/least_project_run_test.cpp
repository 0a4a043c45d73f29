// A project that leaves every list it may leave empty or short at its least: no challenge
// stage (nor any challenge stage file), no world-map point, the database's effects, pictures,
// sounds and music down to their "none" entry, rankings kept with no kind ticked, every
// interface text blank, a stage of a hero and one character on a few blocks with no item,
// background or stage text, the character's held item the new placement's 0, and the same
// stage without a block. All of it is what the authoring tool may write, so the real program
// walks every menu and plays both stages with no "err" line, and every run ends in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "database_list_file.h"
#include "frame_log_lines.h"
#include "program_in_process.h"
#include "program_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using e2e::kRunLimitMs;
using e2e::ProgramRunTest;
using e2e::SaveList;
using testsupport::ReadFileBytes;

constexpr const char* kStage = "data\\stg4\\Least.stg4_000";
// The same stage without a block: the hero falls out of it.
constexpr const char* kGroundlessStage = "data\\stg4\\Groundless.stg4_000";

// A list of the database whose entry 0 is the kit's fixed "none" entry, left with that alone.
template <typename Record>
bool SaveNoneEntryOnly(cVector<Record>& list, int pathRow) {
  list.resize(1);
  return SaveList(list, pathRow);
}

// A placement that names no effect and runs no flow of its own, kept from the palette.
cEdChara Bare(cEdChara chara) {
  chara.inheritFlags.assign(cEdChara::kInheritGroups, 0);
  chara.flows.clear();
  chara.nStartEffect = 0;
  chara.nDeathEffect = 0;
  chara.nHitEffect = 0;
  return chara;
}

bool SaveLeastProject() {
  SystemData.nChallengeStages = 0;
  SystemData.bChallengeAllOpen = 0;
  SystemData.bSelectShowHigh = 1;
  SystemData.bSelectShowTotal = 1;
  for (cSysModeEntry& mode : SystemData.ModeRanking) {
    mode.bRanking = 1;
    mode.RankKinds.Fill(0);
  }
  for (std::string& text : SystemData.Texts) text.clear();
  SystemData.MenuMusic.Fill(0);
  if (SystemData.Save(ProjectPaths[kPathSystemData]) != 1) return false;
  WorldMap.Points.clear();
  if (WorldMap.Save(ProjectPaths[kPathWorldMap]) != 1) return false;
  if (!SaveNoneEntryOnly(Database.Effects, kPathEffectDb) || !SaveNoneEntryOnly(Database.CharaEffects, kPathCharaEffectDb) ||
      !SaveNoneEntryOnly(Database.ScrEffects, kPathScrEffectDb) || !SaveNoneEntryOnly(Database.Pictures, kPathPictureDb) ||
      !SaveNoneEntryOnly(Database.Sounds, kPathSoundDb) || !SaveNoneEntryOnly(Database.Bgms, kPathBgmDb)) {
    return false;
  }
  if (LoadStageThreaded("data\\stg4\\Meadow.stg4_000", 0, &StageStart) != 1) return false;
  Database.FillReadContext(ProjectDataContext());
  const int heroIndex = StageCur.FindHero();
  if (heroIndex < 0) return false;
  const cEdChara hero = Bare(StageCur.Charas[heroIndex]);
  // A computer-operated twin of the hero standing further on, its held item left at the 0 a new
  // placement has: the stage has no item placement for it to hold.
  cEdChara twin = hero;
  twin.nOperator = 1;
  twin.x = static_cast<std::int16_t>(hero.x + 8);
  twin.nHeldItem = 0;
  StageCur.Charas.clear();
  StageCur.Charas.push_back(hero);
  StageCur.Charas.push_back(twin);
  StageCur.Items.clear();
  StageCur.PalItems.resize(1);
  StageCur.Backgrounds.clear();
  StageCur.Strings.clear();
  StageCur.nBgm = 0;
  if (StageCur.Save(kStage) != 1) return false;
  StageCur.Blocks.clear();
  return StageCur.Save(kGroundlessStage) == 1;
}

class LeastProjectRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    bool saved = false;
    ASSERT_TRUE(e2e::WithProgramStarted(game_.path(), [&] { saved = SaveLeastProject(); }));
    ASSERT_TRUE(saved);
    // Nor has it any challenge stage file.
    int removed = 0;
    for (const char* folder : {"data", "default"}) {
      for (const fs::directory_entry& file : fs::directory_iterator(game_.path() / folder / "stg4")) {
        const std::string name = file.path().filename().string();
        if (name.size() > 1 && (name[0] == 'c' || name[0] == 'C') && std::isdigit(static_cast<unsigned char>(name[1]))) {
          removed += fs::remove(file.path()) ? 1 : 0;
        }
      }
    }
    ASSERT_GT(removed, 0);
  }

  // One run from the title by the scripts given, which end with Escape; it must end in order
  // and leave no "err" line. The report log is returned, followed by what the program wrote to
  // its error output (the message boxes' texts).
  std::string RunFromTitle(const std::string& name, const std::string& keys, const std::string& dialogs = "") {
    const fs::path errors = game_.path() / "stderr.txt";
    platform::ChildProcess program;
    Start(program, game_, ScriptedRun(game_, keys, dialogs), {}, errors);
    EXPECT_EQ(program.WaitForExit(kRunLimitMs), 0) << name << "\n" << ReportLog(game_);
    const std::string log = ReportLog(game_);
    for (const char* bad : {"err V[", "err L["}) EXPECT_EQ(log.find(bad), std::string::npos) << name << "\n" << log;
    return log + ReadFileBytes(errors);
  }
};

void Press(std::ostringstream& s, const char* key, int times = 1) {
  for (int i = 0; i < times; ++i) s << "press " << key << "\nwait 4\n";
}

// The title's rows from the top: New Game, Continue, Challenge, Free, Replay, Options.
std::string FromTitleRow(int row, const std::string& then) {
  std::ostringstream s;
  s << "wait 60\n";
  Press(s, "Down", row);
  Press(s, "Z");
  s << "wait 60\n" << then << "wait 10\npress Escape\nwait 100000\n";
  return s.str();
}

// The challenge list of a project without challenge stages shows no row: moving, both ranking
// buttons and decide (which tries stage 1, a file the project does not have, and says so) leave
// the program running, and button 2 goes back to the title.
TEST_F(LeastProjectRunTest, TheChallengeListOfAProjectWithoutChallengeStagesIsEmptyAndGoesBack) {
  std::ostringstream list;
  Press(list, "Down", 2);
  Press(list, "Up");
  Press(list, "C");
  Press(list, "V");
  Press(list, "Z");
  list << "wait 10\n";
  Press(list, "X");
  list << "wait 60\n";
  const std::string log = RunFromTitle("challenge", FromTitleRow(2, list.str()));
  EXPECT_NE(log.find("c01-1."), std::string::npos) << "decide tried no stage file\n" << log;
}

TEST_F(LeastProjectRunTest, EveryMenuAndTheStagePlayWithoutAnErrLine) {
  // New Game: the map without points, its ranking buttons, its menu, a save into slot 1.
  std::ostringstream map;
  for (const char* key : {"Right", "Up", "Left", "Down"}) Press(map, key);
  Press(map, "C");
  Press(map, "V");
  Press(map, "X");
  map << "wait 60\n";
  // Save, slot 1, Yes to the question (its texts blank), the slot list left.
  for (const char* key : {"Z", "Z", "Up", "Z", "X"}) Press(map, key);
  RunFromTitle("new game", FromTitleRow(0, map.str()));
  ASSERT_TRUE(fs::exists(game_.path() / "user_data" / "story" / "Story01.dat")) << ReportLog(game_);

  // Continue from slot 1 onto the map, and its menu.
  std::ostringstream slot;
  Press(slot, "Z");
  slot << "wait 60\n";
  Press(slot, "X");
  slot << "wait 60\n";
  RunFromTitle("continue", FromTitleRow(1, slot.str()));

  // The stage played from the file chooser, then left through the pause menu.
  std::ostringstream play;
  play << "wait 300\n";
  Press(play, "Right", 10);
  Press(play, "Space");
  Press(play, "Up");
  Press(play, "Z");
  play << "wait 60\n";
  const std::string log = RunFromTitle("free play", FromTitleRow(3, play.str()), std::string("open ") + kStage + "\n");
  EXPECT_NE(log.find("holds item 0 of 0; it holds none"), std::string::npos) << log;
  const std::vector<e2e::LogLine> frames = e2e::ParseLog(ReadFileBytes(game_.path() / "frames.txt"));
  EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const e2e::LogLine& l) { return l.state == 2; }))
      << "the stage was never played";

  // The stage without a block: the hero falls out of the field and its lives run out.
  fs::remove(game_.path() / "frames.txt");
  std::ostringstream fall;
  fall << "wait 1500\n";
  RunFromTitle("groundless", FromTitleRow(3, fall.str()), std::string("open ") + kGroundlessStage + "\n");
  const std::vector<e2e::LogLine> fell = e2e::ParseLog(ReadFileBytes(game_.path() / "frames.txt"));
  ASSERT_FALSE(fell.empty());
  EXPECT_LT(fell.back().lives, fell.front().lives) << "no life was lost";

  // The replay chooser cancelled.
  RunFromTitle("replay", FromTitleRow(4, ""), "cancel\n");

  // Every value of the options edited and taken back, the name's dialog cancelled, and the
  // last row back to the title, which alone writes Option.dat.
  const fs::path optionFile = game_.path() / "user_data" / "Option.dat";
  ASSERT_FALSE(fs::exists(optionFile));
  std::ostringstream options;
  for (int row = 0; row < 4; ++row) {
    Press(options, "Z");
    Press(options, "Up");
    Press(options, "X");
    Press(options, "Down");
  }
  Press(options, "Z");
  options << "wait 10\n";
  Press(options, "Down");
  Press(options, "Z");
  options << "wait 60\n";
  RunFromTitle("options", FromTitleRow(5, options.str()), "cancel\n");
  EXPECT_TRUE(fs::exists(optionFile)) << "the options were never left by their last row";
}

}  // namespace
