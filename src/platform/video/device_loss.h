#pragma once

namespace platform {

// Every live render device is lost, and may be reset at once: another program took the screen
// and gave it back (the input script's "lose" under the Direct3D-style backend).
void LoseRenderDevices();

}  // namespace platform
