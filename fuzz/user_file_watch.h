#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/close_request.h"
#include "platform/diagnostics.h"

// A file another player hands over never ends the program nor stops it with a box: the user-file
// targets fail at once (with the stack that did it) when a read asks the main window to close or
// shows a box, which the headless run reports as a diagnostic.
inline void WatchUserFileReads() {
  setenv("KESTREL_HEADLESS", "1", 1);
  SetCloseRequestSink([] {
    std::fputs("a user file's read asked the program to close\n", stderr);
    std::abort();
  });
  platform::SetDiagnosticSink([](std::string_view text) {
    std::fprintf(stderr, "a user file's read showed a box: %.*s\n", static_cast<int>(text.size()), text.data());
    std::abort();
  });
}

// In a target that starts the program, where boxes are its answer to the author's own files:
// a read of the player's file showing one fails the target, as in the read-only targets.
class UserFileReadBoxesFail {
 public:
  UserFileReadBoxesFail() {
    platform::SetDiagnosticSink([](std::string_view text) {
      std::fprintf(stderr, "a user file's read showed a box: %.*s\n", static_cast<int>(text.size()), text.data());
      std::abort();
    });
  }
  ~UserFileReadBoxesFail() { platform::SetDiagnosticSink(nullptr); }
  UserFileReadBoxesFail(const UserFileReadBoxesFail&) = delete;
  UserFileReadBoxesFail& operator=(const UserFileReadBoxesFail&) = delete;
};
