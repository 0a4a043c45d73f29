#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The left side of a capture the null sound device wrote (44100 Hz 16-bit stereo WAVE, its
// samples from byte 44 on), as floats of full scale 1.
std::vector<float> CapturedLeft(const std::string& waveBytes);

}  // namespace testsupport
