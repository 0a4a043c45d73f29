#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// The previews' own game folder under the system's temporary folder, named after the process
// and removed with everything in it on every way out of main, a failure's included.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()))) {}
  ~ScratchFolder() {
    std::error_code ignored;
    // The preview works inside the folder: it cannot be removed from within.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
