#pragma once

// Drawing modes a whole-program run can start in, as System.ini lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace e2e {

struct ScreenMode {
  const char* name;
  const char* ini;
};

inline constexpr ScreenMode kDirect3DWindow{"D3DWindow", "Direct3D=1\nWindowMode=1\n"};
// Full screen, so that the depth is the one asked for.
inline constexpr ScreenMode kDirectDraw8{"DD8", "Direct3D=0\nWindowMode=0\nBpp=8\n"};

inline void PrintTo(const ScreenMode& mode, std::ostream* out) { *out << mode.name; }
inline std::string ScreenModeName(const testing::TestParamInfo<ScreenMode>& info) { return info.param.name; }

}  // namespace e2e
