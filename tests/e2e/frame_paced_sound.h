#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace e2e {

// The program's own mixer, with everything the start-up loaded into it (sound slots, music
// players), heard frame by frame instead of against the clock: the null device's thread is
// stopped, and each call of Frame mixes one frame's share of a second. What a frame asked to
// play starts at that frame's first sample, so a sound is found at its frame on any machine.
class FramePacedSound {
 public:
  static constexpr int kRate = 44100;
  explicit FramePacedSound(int framesPerSecond = 60);

  // Mixes the frame just run, once the music thread has done what the frame asked of it.
  void Frame();
  // Left-channel samples so far, one frame's share per frame.
  const std::vector<float>& Samples() const { return left_; }
  std::size_t SamplesPerFrame() const { return perFrame_; }
  // Root mean square of frames [from, to).
  double Rms(std::size_t fromFrame, std::size_t toFrame) const;

 private:
  std::size_t perFrame_;
  std::vector<float> left_;
};

// Samples of a mono 16-bit WAVE file, as floats; empty when it does not read.
std::vector<float> WaveFileSamples(const std::string& bytes);

struct SoundMatch {
  double correlation = 0.0;
  std::size_t at = 0;  // in samples of the capture
};

// Where the template (a 22050 Hz sound file's samples) sits best in a 44100 Hz capture, by
// normalised correlation; both are taken at 11025 Hz, enough for the sample game's tones.
SoundMatch FindSound(const std::vector<float>& capture, const std::vector<float>& sound);

// How well a sound file's samples are heard starting within a frame of the mix, or the frame
// before or after, and the frame where they match best.
struct Heard {
  double correlation = 0.0;
  long frame = -1;
};
Heard HeardAt(const FramePacedSound& mix, int frame, const std::vector<float>& sound);

// One frame of the game loop of a program started in this process, without the pacing's wait
// and the present: what the frame asks to play is mixed by the next FramePacedSound::Frame.
void RunGameFrame();

}  // namespace e2e
