/*
 * Keeps the sample game's project files as first read and rewrites them from each input's patches.
 * TheProject reads every file once, on first use, and keeps its first bytes, its bytes now on disk
 * and the start-up files' bytes. UseProjectPatches builds each input's files from the first bytes,
 * writes only those that differ from disk, and restarts the program when a start-up file changed
 * or the last start-up failed.
 */
#include "project_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "core/host_path.h"
#include "core/scene_manager.h"
#include "data/project_paths.h"
#include "input/key_config.h"
#include "make_sample_game/reach_stage.h"
#include "make_sample_game/sample_names.h"
#include "platform/files/path_resolver.h"
#include "started_game.h"

namespace fuzzgame {

namespace {

constexpr std::array<const char*, kStageFileCount> kStages = {sample::kStageMeadow, sample::kStageDusk,
                                                               sample::kStageCastle, sample::kStageCastleKeep,
                                                               sample::kStageChallenge2, sample::kStageReach};
constexpr std::size_t kDatabaseFiles = 10;

// The file's host path, its bytes as first read, and the bytes last written there.
struct ProjectFile {
  std::string host;
  std::string pristine;
  std::string onDisk;
};

struct Project {
  std::array<ProjectFile, kProjectFileCount> files;
  // The start-up's files as the last start-up read them, and whether it went through.
  std::array<std::string, kFirstStageFile> started;
  // Starts true, so the first call restarts only if a start-up file differs from its first bytes.
  bool startedOk = true;
};

std::string GamePath(std::size_t file) {
  // The database paths sit at every second entry from kPathAnimeSetDb, so file 3 is entry
  // kPathAnimeSetDb + 6.
  if (file < kDatabaseFiles) return ProjectPaths[kPathAnimeSetDb + 2 * file];
  if (file == kDatabaseFiles) return ProjectPaths[kPathSystemData];
  if (file == kDatabaseFiles + 1) return ProjectPaths[kPathWorldMap];
  if (file == kDatabaseFiles + 2) return ProjectPaths[kPathCommonPalette];
  return std::string(kStages[file - kFirstStageFile]) + sample::kStageRevision;
}

Project& TheProject() {
  static Project project = [] {
    Project p;
    for (std::size_t i = 0; i < kProjectFileCount; ++i) {
      ProjectFile& file = p.files[i];
      file.host = HostPathForRead(GamePath(i));
      std::ifstream in(file.host, std::ios::binary);
      file.pristine.assign(std::istreambuf_iterator<char>(in), {});
      file.onDisk = file.pristine;
      // The start-up files as they stood before any patch count as what the last start-up read.
      if (i < kFirstStageFile) p.started[i] = file.pristine;
    }
    return p;
  }();
  return project;
}

// Casts through uint8_t so bytes above 0x7F give 128 to 255, not negative values.
std::size_t Byte(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

}  // namespace

std::string StageFile(std::size_t stage) { return GamePath(kFirstStageFile + stage % kStageFileCount); }

bool UseProjectPatches(std::string_view patches) {
  Project& project = TheProject();
  std::array<std::string, kProjectFileCount> wanted;
  for (std::size_t i = 0; i < kProjectFileCount; ++i) wanted[i] = project.files[i].pristine;
  // A header shorter than five bytes ends the patches; a short tail gives fewer new bytes than its
  // count.
  while (patches.size() >= 5) {
    std::string& file = wanted[Byte(patches, 0) % kProjectFileCount];
    const std::size_t offset = Byte(patches, 1) | Byte(patches, 2) << 8 | Byte(patches, 3) << 16;
    const std::size_t count = Byte(patches, 4);
    patches.remove_prefix(5);
    const std::string_view bytes = patches.substr(0, count);
    patches.remove_prefix(bytes.size());
    // An empty or missing file takes no patch, which also keeps the modulo below from dividing by
    // zero.
    if (file.empty()) continue;
    const std::size_t at = offset % file.size();
    // With size 100, offset 261 and count 50, the copy starts at 61 and writes only 39 bytes.
    std::copy_n(bytes.begin(), std::min(bytes.size(), file.size() - at), file.begin() + static_cast<std::ptrdiff_t>(at));
  }
  bool restart = !project.startedOk;
  for (std::size_t i = 0; i < kProjectFileCount; ++i) {
    ProjectFile& file = project.files[i];
    // Comparing with onDisk rewrites only changed files, including those an earlier input patched
    // and this one leaves alone.
    if (wanted[i] != file.onDisk) {
      std::ofstream(file.host, std::ios::binary | std::ios::trunc)
          .write(wanted[i].data(), static_cast<std::streamsize>(wanted[i].size()));
      file.onDisk = wanted[i];
    }
    if (i < kFirstStageFile && wanted[i] != project.started[i]) restart = true;
  }
  platform::GameFolder().Forget();
  if (!restart) return true;
  // Recorded before the restart, so a failed start-up on these files still counts as having read
  // them.
  for (std::size_t i = 0; i < kFirstStageFile; ++i) project.started[i] = wanted[i];
  project.startedOk = RestartProgram();
  return project.startedOk;
}

}  // namespace fuzzgame
