// The box blur's kernels on job layouts beyond the screen modes' own, on the baseline and the
// AVX2 path, against the job's rule applied pixel by pixel: layouts the small-window lanes must
// turn away (a last channel too wide to share its lane with the count, 32-bit channels read
// from other places than bytes) still average exactly, and those they take give the same pixels.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gfx/blur_kernels.h"
#include "support/kernel_paths.h"

namespace {

using BlurKernels = kerneltest::KernelPaths;

constexpr int kWidth = 45, kHeight = 21;

struct Layout {
  const char* name;
  int bytes;
  int readShift[3];
  std::uint32_t readMask[3];
  int writeShift[3];
  std::uint32_t keep, extra, absentMask, absentValue;
};

// The rule for target pixel (i, j) of the job's rectangle, or the old pixel where none is drawn.
std::uint32_t Reference(const BlurJob& job, const std::vector<std::uint32_t>& source, std::uint32_t old, int i, int j) {
  const auto present = [&](int a, int b) {
    if (a < 0 || b < 0 || a >= job.w || b >= job.h) return false;
    if (a < job.sourceColumns[0] || a >= job.sourceColumns[1] || b < job.sourceRows[0] || b >= job.sourceRows[1])
      return false;
    const std::uint32_t p = source[static_cast<std::size_t>(b * kWidth + a)];
    return (p & job.absentMask) != job.absentValue;
  };
  if (job.keyed && !present(i, j)) return old;
  std::uint64_t sum[3] = {0, 0, 0}, count = 0;
  for (int b = j - job.ry; b < j + job.ry; ++b) {
    for (int a = i - job.rx; a < i + job.rx; ++a) {
      if (!present(a, b)) continue;
      const std::uint32_t p = source[static_cast<std::size_t>(b * kWidth + a)];
      for (int k = 0; k < 3; ++k) sum[k] += (p >> job.readShift[k]) & job.readMask[k];
      ++count;
    }
  }
  if (count == 0) return old;
  std::uint32_t made = (old & job.keep) | job.extra;
  for (int k = 0; k < 3; ++k) {
    const auto c = static_cast<std::uint32_t>(sum[k] / count) & job.writeMask[k];
    made |= (k == 1 ? c * job.greenScale : c) << job.writeShift[k];
  }
  return job.bytes == 2 ? made & 0xFFFFu : made;
}

TEST_P(BlurKernels, EveryLayoutAveragesByTheRule) {
  const Layout layouts[] = {
      {"565 keyed", 2, {11, 5, 0}, {31, 63, 31}, {11, 5, 0}, 0, 0, 0xFFFF, 0x1234},
      // Eight bits of blue would sum past the count's place in its lane.
      {"4-4-8", 2, {12, 8, 0}, {15, 15, 255}, {12, 8, 0}, 0, 0, 0xFFFF, 0x0F0F},
      {"bytes, alpha kept", 4, {16, 8, 0}, {255, 255, 255}, {16, 8, 0}, 0xFF000000u, 0, 0xFF000000u, 0},
      {"bytes, alpha set", 4, {16, 8, 0}, {255, 255, 255}, {16, 8, 0}, 0, 0xFF000000u, 0xFFFFFFFFu, 0x00123456},
      // Seven-bit channels read from between the bytes and written as bytes.
      {"7-bit channels", 4, {17, 9, 0}, {127, 127, 127}, {16, 8, 0}, 0xFF000000u, 0, 0xFFFFFFFFu, 0x00123456},
  };
  struct Window {
    int rx, ry;
    bool keyed;
  };
  const Window windows[] = {{2, 2, true}, {1, 4, false}, {4, 1, true}, {3, 3, true}};
  std::mt19937 random(7);
  for (const Layout& layout : layouts) {
    const std::uint32_t pixelMask = layout.bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
    for (const Window& window : windows) {
      std::vector<std::uint32_t> source(kWidth * kHeight), target(kWidth * kHeight);
      for (std::uint32_t& p : source) p = random() % 4 == 0 ? layout.absentValue : random() & pixelMask;
      for (std::uint32_t& p : target) p = random() & pixelMask;
      // Pixels at every channel's maximum in one corner, where the sums run highest.
      for (int b = 0; b < 6; ++b) {
        for (int a = 0; a < 20; ++a) source[static_cast<std::size_t>(b * kWidth + a)] = pixelMask;
      }
      std::vector<std::uint16_t> source16(source.begin(), source.end()), target16(target.begin(), target.end());
      BlurJob job;
      job.bytes = layout.bytes;
      job.source = layout.bytes == 2 ? reinterpret_cast<const std::uint8_t*>(source16.data())
                                     : reinterpret_cast<const std::uint8_t*>(source.data());
      job.target = layout.bytes == 2 ? reinterpret_cast<std::uint8_t*>(target16.data())
                                     : reinterpret_cast<std::uint8_t*>(target.data());
      job.sourcePitch = job.targetPitch = kWidth;
      job.w = kWidth;
      job.h = kHeight;
      // Source and target each cut short on some side.
      job.sourceRows[0] = 1, job.sourceRows[1] = kHeight;
      job.sourceColumns[0] = 0, job.sourceColumns[1] = kWidth - 3;
      job.targetRows[0] = 0, job.targetRows[1] = kHeight - 2;
      job.targetColumns[0] = 2, job.targetColumns[1] = kWidth;
      job.rx = window.rx;
      job.ry = window.ry;
      job.keyed = window.keyed;
      job.absentMask = window.keyed ? layout.absentMask : 0;
      job.absentValue = window.keyed ? layout.absentValue : 1;
      for (int k = 0; k < 3; ++k) {
        job.readShift[k] = layout.readShift[k];
        job.readMask[k] = layout.readMask[k];
        job.writeShift[k] = layout.writeShift[k];
        job.writeMask[k] = layout.readMask[k];
      }
      job.keep = layout.keep;
      job.extra = layout.extra;
      const std::vector<std::uint32_t> before = target;
      ASSERT_TRUE(RunBlur(job));
      if (layout.bytes == 2) target.assign(target16.begin(), target16.end());
      for (int j = 0; j < kHeight; ++j) {
        for (int i = 0; i < kWidth; ++i) {
          const std::size_t at = static_cast<std::size_t>(j * kWidth + i);
          const bool inside = i >= job.targetColumns[0] && i < job.targetColumns[1] && j >= job.targetRows[0] &&
                              j < job.targetRows[1];
          const std::uint32_t expected = inside ? Reference(job, source, before[at], i, j) : before[at];
          ASSERT_EQ(target[at], expected) << layout.name << ", window " << window.rx << "x" << window.ry << " at "
                                          << i << "," << j;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, BlurKernels, testing::Bool(), kerneltest::PathName);

}  // namespace
