#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/process/process_identity.h"

namespace platform {

// Another program started by this one and watched to its end: what the whole-program tests
// and the single-instance tests need. A child still running when the object goes is ended
// by force and collected.
class ChildProcess {
 public:
  // A child that a crash signal ended (one whose default is a core dump: a segmentation
  // fault, an abort, ...), as seen when its end is collected.
  struct Crash {
    int pid = 0;
    int signal = 0;
    bool coreDumped = false;  // the system says it wrote a core, wherever its pattern puts it
    std::string program;
    std::filesystem::path folder;  // the child's working folder
  };
  // Told of every crash of any child, on the thread that collects its end. nullptr: nobody.
  using CrashObserver = void (*)(const Crash& crash);
  static void SetCrashObserver(CrashObserver observer);

  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program in `folder` with this process's environment, changed by `environment`
  // (an empty value removes the variable). With `errorOutput`, the child's stderr goes to that
  // file instead of this process's. The child may write a core file as large as the hard
  // limit allows, so that a crash leaves its stack behind. False when the program could not
  // be started (nothing then runs).
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment, const std::filesystem::path& folder,
             const std::filesystem::path& errorOutput = {});

  ProcessIdentity Identity() const { return identity_; }
  // The termination request (the child then ends in order) or the forced end.
  bool RequestTermination();
  bool Kill();
  // The exit code once the child has ended, waiting at most limitMs; a child ended by a
  // signal gives 128 + the signal number.
  std::optional<int> WaitForExit(std::uint32_t limitMs);
  bool Running();

 private:
  void Collected(int status);

  ProcessIdentity identity_;
  std::optional<int> exitCode_;
  std::string program_;
  std::filesystem::path folder_;
};

}  // namespace platform
