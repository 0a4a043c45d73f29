#pragma once

#include <string>
#include <string_view>

namespace platform {

// The desktop's clipboard text (UTF-8); empty without one. Headless, the process's own.
std::string ClipboardText();
// Puts text (UTF-8) on the desktop's clipboard; headless on one of the process's own, which
// ClipboardText then answers from.
void SetClipboardText(std::string_view utf8);

}  // namespace platform
