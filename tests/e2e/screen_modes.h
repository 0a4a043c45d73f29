#pragma once

// Drawing modes a whole-program run can start in, as System.ini lines, with the backend and the
// depth each draws in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace e2e {

struct ScreenMode {
  const char* name;
  const char* ini;
  bool direct3D;
  int depth;  // bits a pixel of the screen
};

// The window takes the desktop's depth, which is 32 bits headless.
inline constexpr ScreenMode kDirect3DWindow{"D3DWindow", "Direct3D=1\nWindowMode=1\n", true, 32};
// Full screen, so that the depth is the one asked for.
inline constexpr ScreenMode kDirect3D16{"D3D16", "Direct3D=1\nWindowMode=0\nBpp=16\n", true, 16};
inline constexpr ScreenMode kDirectDraw8{"DD8", "Direct3D=0\nWindowMode=0\nBpp=8\n", false, 8};
inline constexpr ScreenMode kDirectDraw16{"DD16", "Direct3D=0\nWindowMode=0\nBpp=16\n", false, 16};
inline constexpr ScreenMode kDirectDraw32{"DD32", "Direct3D=0\nWindowMode=0\nBpp=32\n", false, 32};
// The first pair of sheets, stretched by the drawing, in place of the twins.
inline constexpr ScreenMode kDirectDraw16Stretched{"DD16Stretched",
                                                   "Direct3D=0\nWindowMode=0\nBpp=16\nDD_VideoStretch=1\n", false, 16};

inline void PrintTo(const ScreenMode& mode, std::ostream* out) { *out << mode.name; }
inline std::string ScreenModeName(const testing::TestParamInfo<ScreenMode>& info) { return info.param.name; }

}  // namespace e2e
