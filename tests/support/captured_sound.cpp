/*
 * Reads a captured 16-bit stereo WAVE's left channel: from byte 44, each 4-byte frame's first two
 * bytes form a little-endian signed sample scaled by 1/32768.
 */
#include "support/captured_sound.h"

#include <cstddef>
#include <cstdint>

namespace testsupport {

std::vector<float> CapturedLeft(const std::string& waveBytes) {
  std::vector<float> left;
  for (std::size_t at = 44; at + 4 <= waveBytes.size(); at += 4) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(waveBytes[at]) |
                                                  static_cast<std::uint8_t>(waveBytes[at + 1]) << 8);
    left.push_back(sample / 32768.0f);
  }
  return left;
}

}  // namespace testsupport
