// The loaded-project fixture loads the sample game as the start-up does and leaves nothing of it
// behind.
#include "support/loaded_project.h"

#include <gtest/gtest.h>

#include "core/record_version.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "sample_game_folder.h"
#include "support/project_state.h"

namespace {

TEST(LoadedProjectTest, LoadsTheProjectAsTheStartUpDoesAndPutsTheStateBack) {
  const apptest::SampleGameFolder game;
  const testsupport::ScopedProjectState outer;
  // Zeroing these globals first means that any nonzero value inside the block can only come from
  // the fixture's load, and zero after the block shows that the fixture restored this state.
  CurrentVersion = 0;
  StripCRFlag = 0;
  ProjectDataContext() = DataReadContext();
  Database = cDatabase();
  {
    // The inner braces end the fixture's life before the checks below, so those checks see the
    // state its destruction leaves.
    const testsupport::LoadedProject project(game.path());
    ASSERT_TRUE(project.ok());
    EXPECT_EQ(CurrentVersion, kRecordVersion);
    EXPECT_EQ(StripCRFlag, 1) << "text fields lose their carriage returns as the program reads them";
    EXPECT_GT(ProjectDataContext().database.sounds, 0);
    EXPECT_EQ(ProjectDataContext().database.sounds, static_cast<std::int32_t>(Database.Sounds.size()));
  }
  EXPECT_EQ(CurrentVersion, 0);
  EXPECT_EQ(StripCRFlag, 0);
  EXPECT_EQ(ProjectDataContext().database.sounds, 0);
  // The sword-type count must also go back to zero.
  EXPECT_EQ(ProjectDataContext().SwordTypeCount(), 0);
}

}  // namespace
