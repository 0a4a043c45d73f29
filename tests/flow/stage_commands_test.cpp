// The commands that stop or end the stage: the stage clear and where it leads, the game wait,
// the music, and the modal runs of effects and pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/command_tables.h"
#include "data/database.h"
#include "data/save_data.h"
#include "data/world_map.h"
#include "fake_actor.h"
#include "flow/effect_command.h"
#include "flow/picture_command.h"
#include "flow/stage_commands.h"

namespace {

// Builds a command as the handlers read it: the kind is narrowed to one byte, the parameters are
// copied into the command's own list and the text is moved in, so each case gets a fresh command
// whose text the handler may rewrite.
cEdCommand Command(int kind, std::vector<std::int32_t> params, std::string text = {}) {
  cEdCommand c;
  c.nKind = static_cast<std::uint8_t>(kind);
  c.params.assign(params.begin(), params.end());
  c.strText = std::move(text);
  return c;
}

class StageCommandsTest : public testing::Test {
 protected:
  // Resets the current save data and sets what the clear reads: part 2, so the next-part case
  // expects 3, and a 20 by 15 map, so a cell column of 25 is held at 19.
  StageCommandsTest() {
    SaveDataCur.Reset();
    SaveDataCur.m_nPart = 2;
    WorldMap.nWidth = 20;
    WorldMap.nHeight = 15;
  }
  ~StageCommandsTest() override { WorldMap = savedMap_; }

  flowtest::FakeWorld world;
  flowtest::FakeActor self;

 private:
  // Members are initialised before the constructor's body runs, so this copy holds the map from
  // before the width and height were set, and the destructor puts it back for the next test.
  cWorldMap savedMap_ = WorldMap;
};

TEST_F(StageCommandsTest, TheStageClearNamesWhereItLeadsAndEndsTheStage) {
  struct Case {
    int mode, part;
    std::string text;
    int next;
    std::string file;
    std::string textAfter;
  };
  // Each case gives the mode, the part parameter and the text, then the next stage, next file and
  // command text expected; in mode 2 the text after the file name's last dot is dropped, so
  // cave.stg4 becomes cave., and a name whose only dot is in a folder gets a dot added.
  const Case cases[] = {
      {0, 9, "", 3, "", ""},                              // the next part
      {1, 9, "", 9, "", ""},                              // a part by number
      {3, 9, "", 0, "", ""},                              // the world's end
      {2, 9, "data\\stg4\\cave.stg4", 2, "data\\stg4\\cave.", "data\\stg4\\cave."},
      {2, 9, "data\\stg4\\cave.", 2, "data\\stg4\\cave.", "data\\stg4\\cave."},  // a second run agrees
      {2, 9, "v1.2\\abc", 2, "v1.2\\abc.", "v1.2\\abc."},  // a folder's dot is no extension
  };
  for (const Case& c : cases) {
    cEdCommand clear = Command(kCmdStageClear, {c.mode, c.part, 0, 0, 0, 0, 0, 0, 0}, c.text);
    EXPECT_EQ(CmdStageClear(self, clear), 1) << c.mode;
    EXPECT_EQ(world.nextStage, c.next) << c.mode;
    EXPECT_EQ(world.nextFile, c.file) << c.mode;
    // The cut name is written back into the command itself, which is why the second file case,
    // given that name, must give the same result.
    EXPECT_EQ(clear.strText, c.textAfter) << c.mode;
  }
}

TEST_F(StageCommandsTest, TheStageClearSetsTheMapCellAndTheNextStart) {
  flowtest::FakeActor hero;
  hero.facingNow = 0;
  world.hero = &hero;
  self.facingNow = 1;
  // The map cell is given as X 25 and Y 4 and the next start as 7 and 8; the map direction is set
  // to 3 first so that the 0 expected shows the clear wrote it.
  cEdCommand clear = Command(kCmdStageClear, {0, 0, 1, 25, 4, 1, 7, 8, 2});
  SaveDataCur.m_nMapDir = 3;
  CmdStageClear(self, clear);
  EXPECT_EQ(SaveDataCur.m_nMapX, 19);  // no further than the map's last column
  EXPECT_EQ(SaveDataCur.m_nMapY, 4);
  EXPECT_EQ(SaveDataCur.m_nMapDir, 0);
  EXPECT_EQ(SaveDataCur.m_bNextStart, 1);
  EXPECT_EQ(SaveDataCur.m_nNextX, 7);
  EXPECT_EQ(SaveDataCur.m_nNextY, 8);
  EXPECT_EQ(SaveDataCur.m_nNextDir, 0);  // "as at the clear": the hero faced left, the door right
  // A clear whose parameters are all zero turns the next start off again, so the flag set by the
  // clear above does not carry over.
  cEdCommand plain = Command(kCmdStageClear, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  CmdStageClear(self, plain);
  EXPECT_EQ(SaveDataCur.m_bNextStart, 0);
}

TEST_F(StageCommandsTest, TheGameWaitHoldsTheGameForItsTenthsAndTheMusicCommandAsks) {
  // 15 tenths become 90 frames, six per tenth, and the wait goes through four modal steps in this
  // order: made, set, run and erased.
  cEdCommand wait = Command(kCmdGameWait, {15});
  CmdGameWait(self, wait);
  EXPECT_EQ(world.modal, (std::vector<std::string>{"wait 90", "set 0 0 90 0", "run", "erase wait"}));
  // While the program is quitting the wait adds no step, so the list keeps the four from the first
  // run.
  world.quitting = true;
  CmdGameWait(self, wait);
  EXPECT_EQ(world.modal.size(), 4u) << "a closing program waits no more";
  world.quitting = false;
  world.modal.clear();
  // 400000000 tenths times 6 is 2400000000 frames, past 2147483647, so the wait is held at that
  // value.
  cEdCommand longWait = Command(kCmdGameWait, {400000000});
  CmdGameWait(self, longWait);
  EXPECT_EQ(world.modal, (std::vector<std::string>{"wait 2147483647", "set 0 0 2147483647 0", "run", "erase wait"}))
      << "more frames than 32 bits hold: the longest wait";
  cEdCommand music = Command(kCmdPlayBgm, {4, 1});
  CmdBgm(self, music);
  EXPECT_EQ(world.music, (std::vector<std::pair<int, int>>{{4, 1}}));
}

TEST_F(StageCommandsTest, AModalEffectHoldsTheGameForAllItsFrames) {
  const cVector<cEdEffect> saved = Database.Effects;
  cEdEffect burst;
  burst.nCellWidth = burst.nCellHeight = 32;
  burst.Frames.resize(3);
  burst.Frames[0].nDuration = 2;
  burst.Frames[1].nDuration = 3;
  burst.Frames[2].nDuration = 1;
  // Index 0 is an empty effect, so the command's first parameter, 1, picks the burst.
  Database.Effects = {cEdEffect{}, burst};
  cEdCommand effect = Command(kCmdRunEffect, {1, 0, 0, 0, 0, 0, 100, 1});
  CmdEffect(self, effect);
  // The frame durations 2, 3 and 1 add to 6, and the hold expected is 36 frames, six times that.
  EXPECT_EQ(world.modal, (std::vector<std::string>{"set 2 0 36 0", "run"}));
  ASSERT_EQ(world.effects.size(), 1u) << "the effect stays to play out";
  // Durations far below zero hold the game for no time at all, never for a count their frames
  // wrap around to.
  Database.Effects[1].Frames[0].nDuration = INT32_MIN;
  // INT32_MIN plus -536870912 is -2684354560, which 32-bit addition would wrap to 1610612736; the
  // hold expected is INT32_MIN instead.
  Database.Effects[1].Frames[1].nDuration = -536870912;
  Database.Effects[1].Frames[2].nDuration = 0;
  world.modal.clear();
  CmdEffect(self, effect);
  EXPECT_EQ(world.modal, (std::vector<std::string>{"set 2 0 -2147483648 0", "run"}));
  Database.Effects = saved;
}

TEST_F(StageCommandsTest, AModalPictureHoldsTheGameByItsModeAndGoesAfterwards) {
  const cVector<cEdPicture> saved = Database.Pictures;
  cEdPicture sign;
  sign.strFile = "pic\\sign.bmp";
  Database.Pictures = {cEdPicture{}, sign};
  struct Case {
    int mode;
    std::vector<std::string> modal;
  };
  const Case cases[] = {
      {0, {"set 3 1 0 0", "run"}},   // until the advance key
      {2, {"set 3 0 12 0", "run"}},  // two tenths
      {1, {"run"}},                  // the state left as it was
  };
  for (const Case& c : cases) {
    world.modal.clear();
    world.pictures.clear();
    // The picture index 1 comes first, the case's mode at index 8 and 2 tenths at index 9, which
    // mode 2 turns into a hold of 12 frames.
    std::vector<std::int32_t> params(15, 0);
    params[0] = 1;
    params[7] = 100;
    params[8] = c.mode;
    params[9] = 2;
    params[10] = 1;
    cEdCommand picture = Command(kCmdShowPicture, params);
    CmdPicture(self, picture);
    EXPECT_EQ(world.modal, c.modal) << c.mode;
    // Unlike the effect, the picture is gone once its modal run ends, in every mode.
    EXPECT_TRUE(world.pictures.empty()) << c.mode;
  }
  Database.Pictures = saved;
}

}  // namespace
