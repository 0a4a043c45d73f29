/*
 * Implements POSIX file steps: whole-file replacement through a temporary name, bounded whole-file
 * reads, plain and no-replace renames, and removal of temporaries whose writing process has died.
 * Every write goes through WriteAll, whose byte budget SetWriteFaultAfter sets so tests can make a
 * write fail partway. TemporaryName and TemporaryWriter share one name form, and
 * RemoveStaleTemporaries relies on it to find each leftover's writer.
 */
#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/files/folder_listing.h"

namespace platform {
namespace {

// SIZE_MAX: no fault.
std::atomic<std::size_t> g_faultAfter{static_cast<std::size_t>(-1)};

// Loops until every byte is written, retrying on EINTR and after short writes; a zero-byte write
// counts as failure. Each call starts from the full budget: with a budget of 10 and 25 bytes, it
// writes 10 and then returns false.
bool WriteAll(int fd, std::string_view bytes) {
  std::size_t budget = g_faultAfter.load();
  std::size_t written = 0;
  while (written < bytes.size()) {
    std::size_t chunk = bytes.size() - written;
    if (budget != static_cast<std::size_t>(-1)) {
      if (budget == 0) return false;
      if (chunk > budget) chunk = budget;
    }
    const ssize_t rc = ::write(fd, bytes.data() + written, chunk);
    if (rc < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (rc == 0) return false;
    written += static_cast<std::size_t>(rc);
    if (budget != static_cast<std::size_t>(-1)) budget -= static_cast<std::size_t>(rc);
  }
  return true;
}

constexpr std::string_view kTemporaryMark = ".tmp";

// "<target>.tmp<pid>_<counter>_<random>": the writer's process id lets a later start tell a
// leftover from a file another running instance is writing.
std::string TemporaryName(const std::string& hostPath) {
  // The counter keeps names made in the same process apart; 16 random bits are added on top.
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  return hostPath + std::string(kTemporaryMark) + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(seed() & 0xFFFF);
}

// The writer's process id when the name is a temporary of TemporaryName's form, else 0.
pid_t TemporaryWriter(std::string_view name) {
  // rfind takes the last mark, so a target whose own name contains .tmp still parses; a mark at 0
  // has no target name before it.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + kTemporaryMark.size());
  int underscores = 0;
  for (const char c : rest) {
    if (c == '_') {
      ++underscores;
    } else if (c < '0' || c > '9') {
      return 0;
    }
  }
  // The rest must be digits with exactly two underscores and begin with a digit; 1234_0_517 gives
  // 1234. An empty rest fails the count before front is read.
  if (underscores != 2 || rest.front() == '_') return 0;
  long pid = 0;
  for (const char c : rest.substr(0, rest.find('_'))) {
    pid = pid * 10 + (c - '0');
    // The cap keeps the value inside pid_t; a longer number is not taken as a temporary.
    if (pid > 0x3FFFFFFF) return 0;
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 only checks; EPERM means the process exists but belongs to someone else.
bool ProcessRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// The rename is only lasting once the folder's entry is on the disk too.
void SyncFolderOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  // A path without a slash is in the current folder, and one whose only slash comes first is in
  // the root.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool ReplaceFileContents(const std::string& hostPath, std::string_view bytes) {
  if (hostPath.empty()) return false;
  const std::string temporary = TemporaryName(hostPath);
  // O_EXCL fails rather than open a file that already has this name.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // The close result counts too; once any step has failed, ok stays false.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temporary.c_str(), hostPath.c_str()) == 0;
  // On failure the temporary is removed and the target is left as it was.
  if (!ok) ::unlink(temporary.c_str());
  if (ok) SyncFolderOf(hostPath);
  return ok;
}

bool ReadFileContents(const std::string& hostPath, std::size_t maxBytes, std::string& out) {
  out.clear();
  if (hostPath.empty()) return false;
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // Only a regular file no larger than maxBytes is read, into a buffer sized once from fstat.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= maxBytes;
  if (ok) {
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (ok && done < out.size()) {
      const ssize_t rc = ::read(fd, out.data() + done, out.size() - done);
      if (rc < 0 && errno == EINTR) continue;
      if (rc <= 0) {
        out.resize(done);  // the file shrank while it was read: take what was there
        break;
      }
      done += static_cast<std::size_t>(rc);
    }
  }
  ::close(fd);
  // On failure the caller gets an empty string.
  if (!ok) out.clear();
  return ok;
}

bool RenameFile(const std::string& fromHostPath, const std::string& toHostPath) {
  return !fromHostPath.empty() && !toHostPath.empty() && ::rename(fromHostPath.c_str(), toHostPath.c_str()) == 0;
}

RenameResult RenameFileNoReplace(const std::string& fromHostPath, const std::string& toHostPath) {
  if (fromHostPath.empty() || toHostPath.empty()) return RenameResult::kFailed;
  if (::renameat2(AT_FDCWD, fromHostPath.c_str(), AT_FDCWD, toHostPath.c_str(), RENAME_NOREPLACE) == 0) {
    return RenameResult::kDone;
  }
  if (errno == EEXIST) return RenameResult::kTargetExists;
  // Only EINVAL or ENOSYS, the answers of a file system or kernel without the flag, lead to the
  // link fallback; any other error fails.
  if (errno != EINVAL && errno != ENOSYS) return RenameResult::kFailed;
  // A file system without the no-replace rename: a hard link cannot replace either.
  if (::link(fromHostPath.c_str(), toHostPath.c_str()) != 0) {
    return errno == EEXIST ? RenameResult::kTargetExists : RenameResult::kFailed;
  }
  ::unlink(fromHostPath.c_str());
  return RenameResult::kDone;
}

std::vector<std::string> RemoveStaleTemporaries(const std::string& folderHostPath) {
  std::vector<std::string> removed;
  for (const FolderEntry& entry : ListFolder(folderHostPath)) {
    if (entry.folder) continue;
    const pid_t writer = TemporaryWriter(entry.name);
    // Skips names not in temporary form, this process's own, and those whose writer is still
    // running.
    if (writer <= 0 || writer == ::getpid() || ProcessRunning(writer)) continue;
    if (::unlink((folderHostPath + "/" + entry.name).c_str()) == 0) removed.push_back(entry.name);
  }
  return removed;
}

void SetWriteFaultAfter(std::optional<std::size_t> bytes) {
  g_faultAfter.store(bytes ? *bytes : static_cast<std::size_t>(-1));
}

}  // namespace platform
