#pragma once

#include <string_view>

namespace platform {

// True when an OpenGL implementation's renderer name says it draws on the processor (no GPU).
// Measured on the sample game's Meadow in a 640 x 480 window: SDL's OpenGL renderer over such
// an implementation costs 4.2-5 ms of CPU a frame, SDL's own software renderer writing straight
// into the window's shared-memory image 1.9 ms, so the window then takes the software one.
bool GlRendererDrawsInSoftware(std::string_view rendererName);

}  // namespace platform
