/*
 * Start-up and shutdown are kept as ordered tables of named steps. RunStartupSteps walks a prefix
 * of the start-up table and stops at the first step that returns false. RunProjectSteps runs only
 * five chosen steps, in the table's order. InitGame runs the table with a fresh context holding
 * the command line and show command. UnInitGame calls every shutdown row that has a function and
 * never stops early.
 */
#include "app/init_game.h"

#include <algorithm>
#include <array>

#include "app/startup_steps.h"

namespace {

// The whole start-up in its order. Each subsystem fills its own rows as it arrives.
constexpr std::array<StartupStep, 32> kStartupSteps = {{
    {"timer, random seed and record version", startup::TimerSeedAndVersion},
    {"data folder", startup::DataFolder},
    {"user and project folders", startup::Folders},
    {"database", startup::DatabaseFiles},
    {"effect copies and frame tables", startup::EffectCopiesAndFrameTables},
    {"system data", startup::SystemDataFile},
    {"System.ini", startup::SystemIniFile},
    {"drawing backend choice", startup::BackendChoice},
    {"command-line stage", startup::CommandLineStage},
    {"scene manager pace", startup::SceneManagerPace},
    {"key repeat", startup::KeyRepeat},
    {"screen mode", startup::ScreenMode},
    {"main window and title", startup::MainWindowTitle},
    {"video stretch", startup::VideoStretch},
    {"drawing library", startup::DrawingLibrary},
    {"texture failure text and surface pairs", startup::TextureTextAndSurfacePairs},
    {"window placement", startup::WindowPlacement},
    {"show window", startup::ShowWindow},
    {"video report", startup::VideoReport},
    {"palette and transparent colour", startup::PaletteAndTransparentColour},
    {"no-flip flag", startup::NoFlipFlag},
    {"start-up surfaces", startup::StartupSurfaces},
    {"fonts and digit sheets", startup::FontsAndDigitSheets},
    {"key configuration", startup::KeyConfiguration},
    {"options", startup::Options},
    {"8-bit palette", startup::EightBitPalette},
    {"music", startup::Music},
    {"sound table", startup::SoundTable},
    {"sound device", startup::SoundDevice},
    {"sound effects", startup::SoundEffects},
    {"world map and common palette", startup::WorldMapAndCommonPalette},
    {"stage from the command line", startup::StageFromCommandLine},
}};

// The release of what the start-up acquired, in its order.
constexpr std::array<ShutdownStep, 7> kShutdownSteps = {{
    {"font cache report", shutdown::FontCacheReport},
    {"timer period", nullptr},
    {"sound and music", shutdown::SoundAndMusic},
    {"scenes", shutdown::Scenes},
    {"fonts and digit sheets", shutdown::Fonts},
    {"drawing library", shutdown::DrawingLibrary},
    {"keyboard hooks", shutdown::KeyboardHooks},
}};

}  // namespace

// Both spans view the constexpr tables, which live for the whole program.
std::span<const StartupStep> StartupSteps() { return kStartupSteps; }
std::span<const ShutdownStep> ShutdownSteps() { return kShutdownSteps; }

bool RunStartupSteps(StartupContext& context, std::size_t count) {
  // A count above the table's 32 rows is cut to 32; a count of 10 runs the rows up to the scene
  // manager pace.
  const std::size_t last = std::min(count, kStartupSteps.size());
  for (std::size_t i = 0; i < last; ++i) {
    // A row without a function counts as passed.
    if (kStartupSteps[i].run != nullptr && !kStartupSteps[i].run(context)) return false;
  }
  return true;
}

bool RunProjectSteps(StartupContext& context) {
  // Steps are matched by function pointer, and their order comes from kStartupSteps, not from this
  // array, so the world map step still runs after the system data.
  static constexpr std::array<bool (*)(StartupContext&), 5> kProjectSteps = {
      startup::TimerSeedAndVersion, startup::DatabaseFiles, startup::EffectCopiesAndFrameTables,
      startup::SystemDataFile, startup::WorldMapAndCommonPalette};
  for (const StartupStep& step : kStartupSteps) {
    if (std::find(kProjectSteps.begin(), kProjectSteps.end(), step.run) == kProjectSteps.end()) continue;
    // The first failing step ends the run, and the later chosen steps are skipped.
    if (!step.run(context)) return false;
  }
  return true;
}

// The show command placed in the context can be changed by the window placement step before
// ShowWindow reads it.
bool InitGame(const std::string& commandLine, int showCommand) {
  StartupContext context{commandLine, showCommand};
  return RunStartupSteps(context);
}

void UnInitGame() {
  // Steps return nothing, so a failure cannot stop the rest; the timer period row has no function
  // and is skipped.
  for (const ShutdownStep& step : kShutdownSteps) {
    if (step.run != nullptr) step.run();
  }
}
