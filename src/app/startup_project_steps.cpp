// The start-up's project steps: the folders, the project's own files and the settings.

#include "app/startup_steps.h"
#include "app/system_ini_keys.h"
#include "core/boot_settings.h"
#include "core/game_random.h"
#include "core/host_path.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "core/record_version.h"
#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/system_ini.h"
#include "core/user_files.h"
#include "data/check_data_folder.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/system_data.h"
#include "flow/arrange.h"
#include "input/dialogs/boot_dialog.h"
#include "platform/clock.h"
#include "platform/files/folder_tree.h"
#include "platform/text_codec.h"
#include "world/effect_tables.h"

namespace startup {

bool TimerSeedAndVersion(StartupContext& /*context*/) {
  // The millisecond clock needs no timer period here: its sleeps are already that fine.
  SeedGameRandom(platform::TimeMs());
  CurrentVersion = 750;
  StripCRFlag = 1;
  InitArrangeLimits();
  return true;
}

bool DataFolder(StartupContext& /*context*/) {
  if (CheckDataFolder() != 0) return true;
  LogError("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
  return false;
}

bool Folders(StartupContext& /*context*/) {
  // Every folder the program and the authoring tool write into; failures are fine (an
  // existing folder, or one the first write will report).
  static constexpr const char* kFolders[] = {
      "data", "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4",
      "bmp", "bmp\\back", "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword",
      "bmp\\convert", "bmp\\plt", "bmp\\hbt", "wave", "bgm"};
  for (const std::string_view folder : kUserDataFolders) platform::MakeFolder(HostPathForWrite(folder));
  for (const char* folder : kFolders) platform::MakeFolder(HostPathForWrite(folder));
  RemoveLeftoverSaveTemporaries(kUserDataFolders);
  return true;
}

bool DatabaseFiles(StartupContext& /*context*/) {
  if (Database.Load() == 0) {
    LogError("データベースの読み込みに失敗…");
    return false;
  }
  // Every definition and command read from here on checks its database numbers against
  // these counts; without them each reference would be reset to none.
  Database.FillReadContext(ProjectDataContext());
  return true;
}

bool EffectCopiesAndFrameTables(StartupContext& /*context*/) {
  Database.CopyEffectsForBackwards();
  BuildAnimeFrameTables(AnimeStepTables);
  BuildEffectFrameTables(EffectStepTables);
  BuildCharaEffectTables();
  BuildScrEffectTables();
  return true;
}

bool SystemDataFile(StartupContext& /*context*/) {
  if (SystemData.Load(ProjectPaths[kPathSystemData]) != 0) {
    // Test-play-only flows survive a test play, and every read in a project that keeps them.
    DataReadContext& context = ProjectDataContext();
    context.FromEditor = FromEditor.load();
    context.bKeepTestFlows = SystemData.bKeepTestFlows;
    // The first-start question and the start-up dialog come before the window is set up, and
    // a window manager shows the window from the first of them on: named for the game then.
    MainWindow.Window().SetTitle(SystemData.strTitle);
    return true;
  }
  LogError("%s の読み込みに失敗…", ProjectPaths[kPathSystemData]);
  return false;
}

bool SystemIniFile(StartupContext& /*context*/) {
  // A broken file falls back to the defaults the project's key rows give.
  const SystemIniKeys keys = SystemIniKeyRows(SystemData.IniKeys);
  SetSystemIniDefaults(SystemIni, keys);
  if (LoadSystemIni("System.ini", SystemIni, keys) == 0) {
    LogError("System.ini の読み込みに失敗しました！");
    SetSystemIniDefaults(SystemIni, keys);
  }
  return true;
}

bool BackendChoice(StartupContext& context) {
  // A negative setting names no backend; the set-up would start DirectDraw for it while the
  // checks that tell the two apart took it for neither, so it is DirectDraw throughout.
  if (SystemIni.Direct3D < 0) SystemIni.Direct3D = 0;
  if (SystemIni.Direct3D < 2) return true;
  BootSettings.Load(ProjectPaths[kPathBootSettings], RecordOrigin::kUser);
  if (BootSettings.doNotAsk == 0) {
    // Asked in the game's own window, which shows for it.
    MainWindow.Window().Show(context.showCommand);
    cBootDialog dialog(BootSettings, ProjectPaths[kPathBootSettings]);
    if (dialog.DoModal(0) == 0) return false;  // stopped: the program ends without a word
  }
  SystemIni.Direct3D = BootSettings.choice == 1 ? 1 : 0;
  return true;
}

bool CommandLineStage(StartupContext& context) {
  // A path handed over in quotes (as a shell or a file manager may pass one) is taken without
  // one surrounding pair.
  std::string& line = context.commandLine;
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
  if (line.empty()) return true;
  // The stage is a project path, and its name keys the rankings: both in the game's code page.
  const std::optional<std::string> stage = platform::HostTextToCp932(line);
  if (!stage || stage->size() > kMaxFreeStage) {
    // No such stage can be opened: a name the code page cannot hold would be another file once
    // converted, and no stage path is that long, as a cut one would name another file. The
    // System.ini stage was not what the command line asked for either.
    const std::string named = stage ? *stage : platform::Utf8ToCp932Lossy(line);
    LogMirror("「%s」の読み込みに失敗しました！", named.c_str());
    SystemIni.FreeStage.clear();
    return true;
  }
  SystemIni.FreeStage = *stage;
  return true;
}

bool SceneManagerPace(StartupContext& /*context*/) {
  SceneMgr.FrameRate = 60;
  SceneMgr.FadeSpeed = 10;
  return true;
}

}  // namespace startup
