// The menus with a drawing library read the project's menu entries and texts, and the option's
// registration mode, through the checked lists: a number a damaged System.dat or Option.dat
// leaves past a list is reported as the menu is built, and the game ends in order.
#include <gtest/gtest.h>

#include <string>

#include "core/record_version.h"
#include "data/option_data.h"
#include "data/save_data.h"
#include "data/system_data.h"
#include "gfx/gfx_test_support.h"
#include "input/menu_cursor.h"
#include "menus/scene_option.h"
#include "menus/scene_stage_select.h"
#include "menus/scene_title.h"
#include "support/bad_index_log.h"

namespace {

using testsupport::BadIndexLog;

class MenuListsTest : public gfxtest::LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(gfxtest::Mode{"DD32", 0, 32, 1}));
    savedSystem_ = SystemData;
    savedOptions_ = OptionData;
    CurrentVersion = kRecordVersion;
    SystemData.MenuMusic.assign(4, 0);
    SaveDataCur.Reset();
  }
  void TearDown() override {
    SystemData = savedSystem_;
    OptionData = savedOptions_;
    SaveDataCur.Reset();
    MenuCursor.Reset();
    LibraryTest::TearDown();
  }
  // Whether the report log holds the checked list's line (the test folder has no bitmaps, whose
  // failed loads write lines of their own).
  bool Reported(int index, std::size_t size, std::size_t elementSize) const {
    return Has(ReportLog(), BadIndexLog::VectorLine(index, size, elementSize));
  }

 private:
  cSystemData savedSystem_;
  cOptionData savedOptions_;
};

// A title menu without entries still shows a row for entry 0, whose label the empty list lacks.
TEST_F(MenuListsTest, ATitleMenuWithoutEntriesIsReportedForTheRowItShows) {
  SystemData.TitleMenu.clear();
  cSceneTitle title;
  title.Run();
  EXPECT_TRUE(Reported(0, 0, sizeof(cSysNamedEntry))) << ReportLog();
}

// Option.dat keeps the registration mode as stored: one past the project's four mode names is
// reported when the options show it.
TEST_F(MenuListsTest, ARegistrationModePastTheModeNamesIsReportedByTheOptions) {
  SystemData.EntryModeNames.resize(4);
  for (const int mode : {3, 4}) {
    OptionData.m_nRankMode = mode;
    cSceneOption options;
    options.Run();
    EXPECT_EQ(Reported(mode, 4, sizeof(std::string)), mode == 4) << ReportLog();
  }
}

// The stage select's total and best-score heading are texts 4 and 3, past a list of three.
TEST_F(MenuListsTest, TheStageSelectsTextsPastAShortListAreReported) {
  SystemData.Texts.resize(3);
  SystemData.nChallengeStages = 3;
  SystemData.bChallengeAllOpen = 1;
  SystemData.bSelectShowTotal = 1;
  SystemData.bSelectShowHigh = 1;
  SystemData.ModeRanking.assign(4, cSysModeEntry{});
  SaveDataCur.m_Challenge.assign(3, cData2Int{});
  SaveDataCur.m_nClearSum = 10;
  cSceneStageSelect select;
  select.Run();
  EXPECT_TRUE(Reported(4, 3, sizeof(std::string))) << ReportLog();
  EXPECT_TRUE(Reported(3, 3, sizeof(std::string))) << ReportLog();
}

}  // namespace
