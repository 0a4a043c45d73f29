// The rotation's row walk on the baseline and the AVX2 path against the walk written pixel by
// pixel: each step's source pixel found from the 1024ths of its position, keyed pixels left out,
// 16-bit pixels moved into the back buffer's layout.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "gfx/rotate_kernels.h"
#include "support/kernel_paths.h"

namespace {

using RotatePaths = kerneltest::KernelPaths;

constexpr int kWidth = 61, kHeight = 37;

// A walk at a random angle from a random place, as long as it stays inside the source; its rows
// reach the source's last only when `lastRow` is set.
struct WalkCase {
  RotateWalk walk;
  int n = 0;
};

WalkCase RandomWalk(std::mt19937& random, bool lastRow, bool mirrored) {
  const int bottom = lastRow ? kHeight : kHeight - 1;
  for (;;) {
    const double angle = static_cast<double>(random() % 3600) / 10.0 * 3.14159265358979 / 180.0;
    WalkCase w;
    w.walk.da = static_cast<long long>(std::trunc(std::cos(angle) * 1024.0));
    w.walk.dc = static_cast<long long>(std::trunc(std::sin(angle) * 1024.0));
    w.walk.a = static_cast<long long>(random() % (kWidth * 1024));
    w.walk.c = static_cast<long long>(random() % (bottom * 1024));
    w.walk.mirrored = mirrored;
    w.walk.origin = mirrored ? kWidth - 1 : 0;
    w.walk.pitch = kWidth;
    w.walk.roomAfter = !lastRow;
    long long a = w.walk.a, c = w.walk.c;
    while (a >= 0 && a < kWidth * 1024 && c >= 0 && c < bottom * 1024) {
      ++w.n;
      a += w.walk.da;
      c += w.walk.dc;
    }
    // Long enough for the vector steps and a tail, and through the last row when asked.
    const bool reached = !lastRow || (w.walk.c >> 10) == kHeight - 1 || (c - w.walk.dc) >> 10 == kHeight - 1;
    if (w.n >= 11 && reached) return w;
  }
}

long long IndexAt(const RotateWalk& w, int k) {
  const long long a = w.a + k * w.da, c = w.c + k * w.dc;
  return w.origin + (c >> 10) * w.pitch + (w.mirrored ? -(a >> 10) : a >> 10);
}

// The 5-5-5 texture layout into the 5-6-5 back buffer.
constexpr cBackPixel16 kToBack{10, 5, 0, 31, 31, 31, 11, 5, 0};

template <typename Pixel, typename Draw, typename Shown>
void CheckWalks(std::uint32_t seed, Pixel key, Draw draw, Shown shown) {
  std::mt19937 random(seed);
  std::vector<Pixel> source(kWidth * kHeight);
  for (Pixel& p : source) p = random() % 4 == 0 ? key : static_cast<Pixel>(random());
  for (int round = 0; round < 60; ++round) {
    const bool keyed = round % 2 == 0, lastRow = round % 3 == 0, mirrored = round % 5 < 2;
    const WalkCase w = RandomWalk(random, lastRow, mirrored);
    std::vector<Pixel> before(static_cast<std::size_t>(w.n));
    for (Pixel& p : before) p = static_cast<Pixel>(random());
    std::vector<Pixel> out = before;
    draw(out.data(), w.n, source.data(), w.walk, key, keyed);
    for (int k = 0; k < w.n; ++k) {
      const Pixel s = source[static_cast<std::size_t>(IndexAt(w.walk, k))];
      const Pixel expected = keyed && s == key ? before[static_cast<std::size_t>(k)] : shown(s);
      ASSERT_EQ(out[static_cast<std::size_t>(k)], expected)
          << "round " << round << " step " << k << " of " << w.n << (keyed ? " keyed" : "")
          << (mirrored ? " mirrored" : "") << (lastRow ? " to the last row" : "");
    }
  }
}

TEST_P(RotatePaths, EachStepStoresTheSourcePixelItsPositionFinds) {
  CheckWalks<DWORD>(
      21, 0x00FF00FFu,
      [](DWORD* o, int n, const DWORD* s, const RotateWalk& w, DWORD key, bool keyed) {
        RotateRow32(o, n, s, w, key, keyed);
      },
      [](DWORD p) { return p; });
  CheckWalks<BYTE>(
      22, BYTE{0},
      [](BYTE* o, int n, const BYTE* s, const RotateWalk& w, BYTE key, bool keyed) {
        RotateRow8(o, n, s, w, key, keyed);
      },
      [](BYTE p) { return p; });
  CheckWalks<WORD>(
      23, WORD{0x7C1F},
      [](WORD* o, int n, const WORD* s, const RotateWalk& w, WORD key, bool keyed) {
        RotateRow16(o, n, s, w, key, keyed, nullptr);
      },
      [](WORD p) { return p; });
  CheckWalks<WORD>(
      24, WORD{0x7C1F},
      [](WORD* o, int n, const WORD* s, const RotateWalk& w, WORD key, bool keyed) {
        RotateRow16(o, n, s, w, key, keyed, &kToBack);
      },
      [](WORD p) { return static_cast<WORD>(kToBack(p)); });
}

INSTANTIATE_TEST_SUITE_P(Paths, RotatePaths, testing::Bool(), kerneltest::PathName);

}  // namespace
