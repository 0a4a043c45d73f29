#include "platform/sound/library_messages.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The library's handler type: file, line, function, error number, then a printf format.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void IgnoreLibraryError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibraryMessages() {
  // SDL opens the library itself at run time, so it is looked up the same way rather than
  // linked; a system without it has nothing to quieten. The handle is kept for the process, so
  // the handler stays in place while SDL holds the library.
  static const bool done = [] {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    const auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(IgnoreLibraryError);
    return setHandler != nullptr;
  }();
  (void)done;
}

}  // namespace platform
