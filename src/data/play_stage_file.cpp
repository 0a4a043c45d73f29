/*
 * Starts play of one stage file: the path, cut to 259 characters, is kept in StageFilePath, the
 * progress is reset and the stage loaded, and only then is the progress set to stage 1, part 1,
 * keyed by the relative path.
 */
#include "data/play_stage_file.h"

#include "core/path_helpers.h"
#include "core/program_state.h"
#include "core/scene_manager.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "data/stage_loader.h"

std::string StageFilePath;

namespace {

constexpr std::size_t kMaxPath = 259;

}  // namespace

int PlayStageFile(const std::string& path, int newest) {
  StageFilePath = path.substr(0, kMaxPath);
  cSaveData& save = SaveDataCur;
  save.Reset();
  // A failed load returns 0 with the progress left as reset.
  if (LoadStageThreaded(StageFilePath, newest, &StageStart) == 0) return 0;
  save.m_nStage = 1;
  save.m_nPart = 1;
  // A stage named at start-up is played with lives without end.
  save.SetStartLives(kPlayFree, DirectPlayFlag.load() != 0);
  std::string key = StageFilePath;
  PathMakeRelative(key);
  save.SetStageName(key.c_str());
  return 1;
}
