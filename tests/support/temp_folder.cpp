/*
 * Makes a randomly named folder under the system temporary folder for a test and writes, reads and
 * makes files below it by UTF-8 relative names. On destruction it removes the folder unless
 * KeepFolder registered that folder or one inside it. Kept folders sit in one process-wide list
 * behind a mutex. ScopedCurrentFolder swaps the process's current folder and puts the previous one
 * back.
 */
#include "support/temp_folder.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace fs = std::filesystem;

namespace {

fs::path HostPath(std::string_view relative) {
  // Going through u8string makes the bytes read as UTF-8 rather than in the host's narrow
  // encoding.
  return fs::path(std::u8string(relative.begin(), relative.end()));
}

struct KeptFolders {
  std::mutex mutex;
  std::vector<fs::path> folders;
};
KeptFolders& Kept() {
  // A function-local static, built on first use by whichever caller asks first.
  static KeptFolders kept;
  return kept;
}

// True when a folder to keep is `folder` itself or inside it.
bool HoldsKeptFolder(const fs::path& folder) {
  KeptFolders& kept = Kept();
  std::lock_guard lock(kept.mutex);
  for (const fs::path& path : kept.folders) {
    // Kept /tmp/k-1/core against /tmp/k-1 gives "core", so the folder is held; against /tmp/k-2 it
    // gives "../k-1/core", not held. The folder itself gives "." and is held.
    const fs::path inside = path.lexically_normal().lexically_relative(folder.lexically_normal());
    if (!inside.empty() && *inside.begin() != "..") return true;
  }
  return false;
}

}  // namespace

TempFolder::TempFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  // create_directory returns false on a name that already exists, so a clash only moves on to the
  // next of up to 100 random names.
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("kestrel-test-" + std::to_string(random()));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

void KeepFolder(const fs::path& folder) {
  KeptFolders& kept = Kept();
  std::lock_guard lock(kept.mutex);
  kept.folders.push_back(folder);
}

TempFolder::~TempFolder() {
  // A kept folder is left whole, with everything else in it.
  if (HoldsKeptFolder(path_)) return;
  std::error_code error;
  fs::remove_all(path_, error);
}

fs::path TempFolder::Write(std::string_view relative, std::string_view bytes) const {
  const fs::path target = path_ / HostPath(relative);
  // create_directories throws on failure, but a failed open or write only leaves a missing or
  // short file.
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return target;
}

fs::path TempFolder::MakeFolder(std::string_view relative) const {
  const fs::path target = path_ / HostPath(relative);
  fs::create_directories(target);
  return target;
}

std::string TempFolder::Read(std::string_view relative) const { return ReadFileBytes(path_ / HostPath(relative)); }

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScopedCurrentFolder::ScopedCurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
  fs::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() {
  std::error_code error;
  fs::current_path(previous_, error);
}

}  // namespace testsupport
