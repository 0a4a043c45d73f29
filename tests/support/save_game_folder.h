#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/record_version.h"
#include "data/save_data.h"
#include "data/save_slots.h"
#include "data/system_data.h"
#include "platform/files/path_resolver.h"
#include "support/temp_folder.h"

namespace testsupport {

// A game folder in a temporary folder, made current, with a game of two challenge stages and
// three lives at each level; the system data, the live save and the slot summaries are put
// back as they were when the case ends.
class SaveGameFolderTest : public testing::Test {
 protected:
  SaveGameFolderTest() : here_(game_.path()), system_(SystemData), live_(SaveDataCur), infos_(SaveSlotInfos) {
    platform::GameFolder().Forget();
    CurrentVersion = kRecordVersion;
    SystemData.nChallengeStages = 2;
    SystemData.StartLives.assign(4, 3);
    SystemData.InfiniteLives.assign(4, 0);
  }
  ~SaveGameFolderTest() override {
    SystemData = system_;
    SaveDataCur = live_;
    SaveSlotInfos = infos_;
    platform::GameFolder().Forget();
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(game_.path() / relative); }

  TempFolder game_;

 private:
  ScopedCurrentFolder here_;
  cSystemData system_;
  cSaveData live_;
  cVector<cSaveSlotInfo> infos_;
};

}  // namespace testsupport
