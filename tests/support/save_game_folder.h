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
// three lives at each level, records laid out as the start-up sets them (the current version,
// carriage returns stripped from text); the record layout, the system data, the live save and
// the slot summaries are put back as they were when the case ends.
class SaveGameFolderTest : public testing::Test {
 protected:
  SaveGameFolderTest()
      : here_(game_.path()),
        version_(CurrentVersion),
        stripCR_(StripCRFlag),
        system_(SystemData),
        live_(SaveDataCur),
        infos_(SaveSlotInfos) {
    platform::GameFolder().Forget();
    CurrentVersion = kRecordVersion;
    StripCRFlag = 1;
    SystemData.nChallengeStages = 2;
    SystemData.StartLives.assign(4, 3);
    SystemData.InfiniteLives.assign(4, 0);
  }
  ~SaveGameFolderTest() override {
    CurrentVersion = version_;
    StripCRFlag = stripCR_;
    SystemData = system_;
    SaveDataCur = live_;
    SaveSlotInfos = infos_;
    platform::GameFolder().Forget();
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(game_.path() / relative); }

  TempFolder game_;

 private:
  ScopedCurrentFolder here_;
  std::int32_t version_;
  std::int32_t stripCR_;
  cSystemData system_;
  cSaveData live_;
  cVector<cSaveSlotInfo> infos_;
};

}  // namespace testsupport
