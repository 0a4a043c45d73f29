#include "platform/video/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

// The names OpenGL implementations give themselves: those that draw on the processor, and
// those of real graphics hardware, which keep the OpenGL renderer.
TEST(RendererChoice, OnlyARendererWithoutAGpuIsLeftForTheSoftwareOne) {
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::GlRendererDrawsInSoftware(c.name), c.software) << c.name;
}

}  // namespace
