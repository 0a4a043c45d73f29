/*
 * Proposes a free replay file name in the replay folder and opens the save chooser with it, or
 * asks the main window for the load chooser. The extension carries the record version, so the
 * chooser filters to files of that version.
 */
#include "menus/replay_dialog.h"

#include "core/game_requests.h"
#include "core/host_path.h"
#include "core/path_helpers.h"
#include "core/record_version.h"
#include "core/system_ini.h"
#include "data/project_paths.h"
#include "gfx/pixel_draw.h"
#include "input/dialogs/file_chooser.h"

namespace {

std::string ReplayFolderPrefix() { return std::string(kReplayFolder) + '\\'; }
constexpr int kLastDigit = 8;

std::string ReplayExtension() { return "rpl4_" + std::to_string(kRecordVersion); }

}  // namespace

std::string ProposeReplayName(const std::string& stageKey) {
  if (stageKey.empty()) return "";
  std::string name;
  PathChangeExt(name, stageKey, ReplayExtension().c_str());
  PathStripDir(name);
  const std::string base = ReplayFolderPrefix() + name;
  std::string candidate;
  // Tries numbers i, j from 0,0 through 8,8 (81 names) and returns the first name that does not
  // exist, stripped of its folder. When all exist, the last one tried is returned.
  for (int i = 0; i <= kLastDigit; ++i) {
    for (int j = 0; j <= kLastDigit; ++j) {
      PathInsertNumber(candidate, base, i, j);
      if (!GamePathExists(candidate)) {
        PathStripDir(candidate);
        return candidate;
      }
    }
  }
  PathStripDir(candidate);
  return candidate;
}

bool ReplaySaveDialog(std::string& path, const std::string& stageKey) {
  const std::string extension = ReplayExtension();
  FileChooserRequest request;
  request.title = SystemIni.English != 0 ? "Save replay file" : "リプレイファイルの保存";
  request.initialFolder = ReplayFolderPrefix();
  request.filterName = "ReplayFile ( *." + extension + " )";
  request.filterPattern = "*." + extension;
  request.defaultExtension = extension;
  path = ProposeReplayName(stageKey);
  // Dialog box mode is on only while the chooser is open.
  DDSetDialogBoxMode(1);
  const int chosen = DDGetSaveFileName(path, request, true);
  DDSetDialogBoxMode(0);
  return chosen == 1;
}

bool RequestReplayLoad() { return RequestFileDialog(kRequestOpenReplay) != 0; }
