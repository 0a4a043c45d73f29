#pragma once

namespace platform {

// Keeps the system sound library from printing its own errors to the terminal when a device
// cannot open: the program already says so once in the report log, with the reason SDL gives.
void QuietSoundLibraryMessages();

}  // namespace platform
