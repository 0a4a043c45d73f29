#pragma once

#include <filesystem>

#include "support/project_state.h"
#include "support/temp_folder.h"

namespace testsupport {

// While it lives: the game folder is the current one and its project is loaded by the
// start-up's own steps (record layout, database and its run tables, read context, system data,
// world map, common palette, arrange limits) with the flow engine joined to the play scene;
// afterwards the project state is what it was before.
class LoadedProject {
 public:
  explicit LoadedProject(const std::filesystem::path& game);
  ~LoadedProject();
  LoadedProject(const LoadedProject&) = delete;
  LoadedProject& operator=(const LoadedProject&) = delete;
  bool ok() const { return ok_; }

 private:
  ScopedProjectState saved_;
  ScopedCurrentFolder here_;
  TempFolder log_;
  bool ok_ = false;
};

}  // namespace testsupport
