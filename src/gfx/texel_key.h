#pragma once

#include <cstdint>

// Under Direct3D a keyed texture's pixel is absent, and nothing is drawn of it, when its shown
// bits are all clear. At 16 bits these are bits 15 and 13 together, as the layouts of the two
// 16-bit texture formats have always been told apart here; at 32 bits the alpha byte.
inline constexpr std::uint32_t kShownBits16 = 0xA000;

constexpr bool TexelAbsent16(std::uint32_t p) { return (p & kShownBits16) == 0; }
