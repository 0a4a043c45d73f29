// The maker run inside another program (a test that starts the game it made) leaves that
// program's project state as it found it: a start-up after it fills what it has to fill itself.
#include <gtest/gtest.h>

#include "core/record_version.h"
#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "make_sample_game/sample_game.h"
#include "support/project_state.h"
#include "support/temp_folder.h"

namespace {

TEST(SampleGameMaker, LeavesTheDatabaseReadContextAndCommonPaletteAsItFoundThem) {
  const testsupport::ScopedProjectState outer;
  Database = cDatabase();
  ProjectDataContext() = DataReadContext();
  CommonPalette = cCommonPalette();
  CurrentVersion = 0;
  const testsupport::TempFolder folder;
  const sample::MakeResult made = sample::MakeSampleGame(folder.path());
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_EQ(Database.Sounds.size(), cDatabase().Sounds.size());
  EXPECT_EQ(Database.SwordTypes.size(), cDatabase().SwordTypes.size());
  EXPECT_EQ(ProjectDataContext().database.sounds, 0);
  EXPECT_EQ(ProjectDataContext().database.animeSets, 0);
  EXPECT_EQ(ProjectDataContext().SwordTypeCount(), 0);
  EXPECT_EQ(ProjectDataContext().commonPalette.charas, nullptr);
  EXPECT_EQ(CommonPalette.Charas.size(), cCommonPalette().Charas.size());
  EXPECT_EQ(CurrentVersion, 0);
}

}  // namespace
