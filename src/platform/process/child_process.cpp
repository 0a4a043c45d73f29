/*
 * Starts another program with fork and execve and follows it to its end. Start builds the
 * environment and argument arrays before the fork, because the child may then make only
 * async-signal-safe calls. A close-on-exec pipe tells the parent how the exec went: a written
 * errno means it failed, an empty read means the pipe closed with the exec. WaitForExit polls
 * waitpid until the child is collected, and Collected stores the exit code and tells the
 * process-wide crash observer when a core-dump signal ended the child. The destructor kills and
 * collects a child not yet collected.
 */
#include "platform/process/child_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Atomic so it may be set and read from any thread; null means nobody is told.
std::atomic<ChildProcess::CrashObserver> g_crashObserver{nullptr};

// The signals whose default action ends a process with a core dump.
bool IsCrashSignal(int signal) {
  switch (signal) {
    case SIGQUIT:
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS:
    case SIGXCPU:
    case SIGXFSZ: return true;
    default: return false;
  }
}

// The child's side of the fork. The parent's other threads may have held any lock when it
// forked, so only async-signal-safe calls are made here. The core limit is raised to the hard
// limit, which the shell's default of 0 leaves unused. Whatever fails is told to the parent
// through `report` (errno), which otherwise closes at the exec.
[[noreturn]] void ExecChild(const char* folder, int errorFd, int report, const char* program, char* const* argv,
                            char* const* envp) {
  // A failing chdir or dup2 skips the exec and falls through to the report; with errorFd -1,
  // stderr stays the parent's.
  if (::chdir(folder) == 0 && (errorFd < 0 || ::dup2(errorFd, STDERR_FILENO) >= 0)) {
    rlimit core{};
    if (::getrlimit(RLIMIT_CORE, &core) == 0) {
      // Raising the soft limit up to the hard limit needs no privilege; a failure is ignored.
      core.rlim_cur = core.rlim_max;
      ::setrlimit(RLIMIT_CORE, &core);
    }
    ::execve(program, argv, envp);
  }
  // errno is saved before write can change it, and _exit keeps the forked copy of the parent's
  // atexit handlers and stdio buffers from running.
  const int error = errno;
  [[maybe_unused]] const ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

void ChildProcess::SetCrashObserver(CrashObserver observer) { g_crashObserver.store(observer); }

ChildProcess::~ChildProcess() {
  // No exit code with a pid means not yet collected; the wait collects the killed child if it ends
  // within five seconds.
  if (identity_.pid > 0 && !exitCode_) {
    Kill();
    WaitForExit(5000);
  }
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment, const std::filesystem::path& folder,
                         const std::filesystem::path& errorOutput) {
  std::map<std::string, std::string> variables;
  // Entries without '=' are skipped; a name that appears twice keeps its last value.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals != nullptr) variables[std::string(*entry, static_cast<std::size_t>(equals - *entry))] = equals + 1;
  }
  for (const auto& [name, value] : environment) {
    // Example: {"HOME", ""} removes HOME from the child's environment, so a variable set to the
    // empty string cannot be passed.
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> environmentTexts;
  // The strings are not changed after their pointers are taken, so envp and argv stay valid
  // through the fork and exec.
  for (const auto& [name, value] : variables) environmentTexts.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& text : environmentTexts) envp.push_back(text.data());
  envp.push_back(nullptr);

  // argv[0] is the program as given; execve searches no PATH, and a relative program is resolved
  // in the new folder because chdir comes first.
  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : argumentTexts) argv.push_back(text.data());
  argv.push_back(nullptr);

  // A relative name is the child's: in its folder.
  int errorFd = -1;
  if (!errorOutput.empty()) {
    // With O_CLOEXEC the child keeps this file only through dup2 onto stderr, whose copy does not
    // carry the flag.
    errorFd = ::open((folder / errorOutput).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errorFd < 0) return false;
  }
  int report[2];
  // Both ends close at a successful exec, so the parent's read then sees end of file.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    if (errorFd >= 0) ::close(errorFd);
    return false;
  }
  const pid_t pid = ::fork();
  // A failed fork gives -1: no child runs, the pipe and file are closed and false is returned
  // below.
  if (pid == 0) ExecChild(folder.c_str(), errorFd, report[1], program.c_str(), argv.data(), envp.data());
  ::close(report[1]);
  if (errorFd >= 0) ::close(errorFd);
  // With the parent's write end closed, got is 0 after a successful exec and the size of an int
  // when the child reported errno.
  int childError = 0;
  ssize_t got = -1;
  if (pid > 0) {
    do {
      got = ::read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
  }
  ::close(report[0]);
  if (pid < 0) return false;
  // The exec failed and the child exits 127; it is waited for so it does not stay a zombie.
  if (got > 0) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
  }
  exitCode_.reset();
  program_ = program;
  folder_ = folder;
  // The exec has happened (the report pipe closed with it); the identity is taken as soon as
  // the process shows.
  identity_ = ProcessIdentity{pid, 0};
  // Up to 100 tries a millisecond apart; if the process never shows, the identity keeps only the
  // pid with 0.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (std::optional<ProcessIdentity> live = LiveProcess(pid)) {
      identity_ = *live;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Both refuse once the exit is collected, since the pid may by then name another process.
bool ChildProcess::RequestTermination() { return identity_.pid > 0 && !exitCode_ && ::kill(identity_.pid, SIGTERM) == 0; }

bool ChildProcess::Kill() { return identity_.pid > 0 && !exitCode_ && ::kill(identity_.pid, SIGKILL) == 0; }

void ChildProcess::Collected(int status) {
  // Example: a child ended by SIGKILL (9) gives 137; one that called exit(3) gives 3.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (!WIFSIGNALED(status) || !IsCrashSignal(WTERMSIG(status))) return;
  if (const CrashObserver observer = g_crashObserver.load()) {
    observer(Crash{identity_.pid, WTERMSIG(status), WCOREDUMP(status) != 0, program_, folder_});
  }
}

std::optional<int> ChildProcess::WaitForExit(std::uint32_t limitMs) {
  if (exitCode_ || identity_.pid <= 0) return exitCode_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  for (;;) {
    int status = 0;
    // WNOHANG with a 2 ms sleep keeps the limit without blocking; an error other than EINTR, such
    // as ECHILD, gives nullopt.
    const pid_t done = ::waitpid(identity_.pid, &status, WNOHANG);
    if (done == identity_.pid) {
      Collected(status);
      return exitCode_;
    }
    if (done < 0 && errno != EINTR) return std::nullopt;
    // A limit of 0 checks once, as Running uses it.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Collecting the end here also records the exit code and may tell the crash observer.
bool ChildProcess::Running() { return identity_.pid > 0 && !WaitForExit(0); }

}  // namespace platform
