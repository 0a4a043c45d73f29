/*
 * Mixes the program's sound one frame at a time into a capture of the left channel, and finds
 * sound files within that capture. The constructor stops the shared audio device's own thread, so
 * the mix advances only when Frame is called. Each Frame waits for the music thread to go idle,
 * then renders exactly one frame's share of samples. Rms, HeardAt and FindSound read the capture
 * by frame index, and RunGameFrame runs the scene between calls to Frame.
 */
#include "frame_paced_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "core/scene.h"
#include "core/scene_manager.h"
#include "platform/sound/audio_output.h"
#include "sound/music_thread.h"
#include "sound/wave_file.h"

namespace e2e {

FramePacedSound::FramePacedSound(int framesPerSecond)
    : perFrame_(static_cast<std::size_t>(kRate / (framesPerSecond > 0 ? framesPerSecond : 60))) {
  platform::SharedAudio().Stop();
}

void FramePacedSound::Frame() {
  WaitForMusicIdle();
  std::vector<std::int16_t> stereo(perFrame_ * 2);
  platform::SharedAudio().Mixer().Render(stereo.data(), static_cast<int>(perFrame_));
  // Keeps only the left samples of the interleaved stereo buffer, scaled by 1/32768.
  for (std::size_t i = 0; i < perFrame_; ++i) left_.push_back(stereo[i * 2] / 32768.0f);
}

double FramePacedSound::Rms(std::size_t fromFrame, std::size_t toFrame) const {
  const std::size_t from = fromFrame * perFrame_;
  // Clamping to the capture gives frames past its end a shorter or empty range, and an empty range
  // returns 0.0.
  const std::size_t to = std::min(toFrame * perFrame_, left_.size());
  if (to <= from) return 0.0;
  double energy = 0.0;
  for (std::size_t i = from; i < to; ++i) energy += static_cast<double>(left_[i]) * left_[i];
  return std::sqrt(energy / static_cast<double>(to - from));
}

std::vector<float> WaveFileSamples(const std::string& bytes) {
  WaveData wave;
  if (!ReadWaveBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &wave)) return {};
  std::vector<float> samples;
  for (std::size_t i = 0; i + 1 < wave.samples.size(); i += 2) {
    // Two bytes make one little-endian sample; an odd trailing byte is dropped.
    samples.push_back(static_cast<std::int16_t>(wave.samples[i] | wave.samples[i + 1] << 8) / 32768.0f);
  }
  return samples;
}

SoundMatch FindSound(const std::vector<float>& capture, const std::vector<float>& sound) {
  std::vector<float> x;
  // Every fourth capture sample and every second sound sample bring both down to 11025 Hz.
  for (std::size_t i = 0; i < capture.size(); i += 4) x.push_back(capture[i]);
  std::vector<float> t;
  for (std::size_t i = 0; i < sound.size(); i += 2) t.push_back(sound[i]);
  double energy = 0.0;
  for (float s : t) energy += static_cast<double>(s) * s;
  SoundMatch best;
  if (x.size() < t.size() || energy == 0.0) return best;
  for (std::size_t lag = 0; lag + t.size() <= x.size(); ++lag) {
    float dot = 0.0f;
    float seg = 0.0f;
    for (std::size_t k = 0; k < t.size(); ++k) {
      dot += x[lag + k] * t[k];
      seg += x[lag + k] * x[lag + k];
    }
    const double c = seg > 0.0f ? dot / std::sqrt(static_cast<double>(seg) * energy) : 0.0;
    // The lag counts downsampled samples, so lag 10 is capture sample 40.
    if (c > best.correlation) best = {c, lag * 4};
  }
  return best;
}

Heard HeardAt(const FramePacedSound& mix, int frame, const std::vector<float>& sound) {
  const std::vector<float>& all = mix.Samples();
  const std::size_t per = mix.SamplesPerFrame();
  // The window starts one frame early: frame 5 at 735 a frame starts at sample 2940.
  const std::size_t from = std::min(all.size(), static_cast<std::size_t>(std::max(frame - 1, 0)) * per);
  // The window spans three frames plus the sound's length at 44100 Hz, twice its 22050 Hz sample
  // count.
  const std::size_t to = std::min(all.size(), from + 3 * per + sound.size() * 2);
  const std::vector<float> window(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(to));
  const SoundMatch match = FindSound(window, sound);
  return {match.correlation, static_cast<long>((from + match.at) / per)};
}

void RunGameFrame() {
  SceneMgr.UpdateInput();
  SceneMgr.ChangeScene(SceneMgr.CurrentScene);
  if (cScene* scene = SceneMgr.Scene(SceneMgr.CurrentScene)) scene->Run();
}

}  // namespace e2e
