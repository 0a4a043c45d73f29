/*
 * Decides from an OpenGL renderer name whether that implementation rasterizes on the processor.
 */
#include "platform/video/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

bool GlRendererDrawsInSoftware(std::string_view rendererName) {
  std::string lower(rendererName);
  // Casting to unsigned char keeps tolower defined for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::string_view kSoftware[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  // Matching is by substring, so a longer name such as "Gallium on LLVMpipe" still counts as
  // software.
  return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

}  // namespace platform
