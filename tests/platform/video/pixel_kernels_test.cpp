// The pixel kernels against plain per-pixel references, on the baseline and the AVX2 path: rows
// of random pixels, every width up to a few vector lengths and every start alignment.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/video/format_tables.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/render_device.h"
#include "platform/video/video_settings.h"
#include "support/kernel_paths.h"

namespace {

using platform::PixelBuffer;
using platform::PixelFormat;
using platform::PixelRect;

using kerneltest::KernelPaths;
using kerneltest::PathName;

// Pixels drawn from few values, so that the key is common, in runs and alone.
void Scatter(PixelBuffer& buffer, std::mt19937& random, std::uint32_t key) {
  const std::uint32_t mask = buffer.bytesPerPixel() == 4 ? 0xFFFFFFFFu : (1u << (8 * buffer.bytesPerPixel())) - 1;
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  for (int y = 0; y < buffer.height(); ++y) {
    for (int x = 0; x < buffer.width(); ++x) {
      const std::uint32_t roll = any(random);
      // A quarter key, a quarter one bit off it, the rest anything.
      std::uint32_t v = roll % 4 == 0 ? key : roll % 4 == 1 ? key ^ (1u << (roll >> 8) % (8 * buffer.bytesPerPixel()))
                                                            : any(random);
      buffer.SetPixel(x, y, v & mask);
    }
  }
}

const PixelFormat kKeyedFormats[] = {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Rgb888,
                                     PixelFormat::Xrgb8888};

std::uint32_t KeyOf(PixelFormat format) {
  return format == PixelFormat::Indexed8 ? 0x5Au : format == PixelFormat::Rgb565 ? 0xF81Fu : 0x00FF00FFu;
}

// Copies `from` of the source to (x, y) of the target with the key left out, and checks every
// pixel of the target against the per-pixel rule.
void ExpectKeyedCopy(PixelBuffer& target, int x, int y, const PixelBuffer& source, const PixelRect& from,
                     std::uint32_t key, const std::string& what) {
  PixelBuffer expected = target;
  for (int row = 0; row < from.Height(); ++row) {
    for (int i = 0; i < from.Width(); ++i) {
      const std::uint32_t v = source.PixelAt(from.left + i, from.top + row);
      if (v != key) expected.SetPixel(x + i, y + row, v);
    }
  }
  platform::CopyPixelsKeyed(target, x, y, source, from, key);
  for (int row = 0; row < target.height(); ++row)
    for (int column = 0; column < target.width(); ++column)
      ASSERT_EQ(target.PixelAt(column, row), expected.PixelAt(column, row))
          << platform::FormatInfo(target.format()).name << " " << what << " at " << column << "," << row;
}

TEST_P(KernelPaths, KeyedCopiesLeaveOutExactlyTheKeyAtEveryWidthAndAlignment) {
  std::mt19937 random(1234);
  for (PixelFormat format : kKeyedFormats) {
    PixelBuffer source, target;
    ASSERT_TRUE(source.Allocate(120, 3, format));
    ASSERT_TRUE(target.Allocate(120, 3, format));
    const std::uint32_t key = KeyOf(format);
    for (int width = 1; width <= 70; ++width) {
      for (int from = 0; from < 34; from += width % 3 == 0 ? 1 : 5) {
        const int to = (from * 7 + width) % (120 - width);
        if (from + width > 120) continue;
        Scatter(source, random, key);
        Scatter(target, random, key);
        ASSERT_NO_FATAL_FAILURE(ExpectKeyedCopy(target, to, 0, source, PixelRect{from, 0, from + width, 3}, key,
                                                "width " + std::to_string(width) + " from " + std::to_string(from) +
                                                    " to " + std::to_string(to)));
      }
    }
  }
}

// Tile-shaped rectangles of every height up to a few rows past a multiple of four, between
// buffers of different pitches: rows that go several to a turn of the loop must each keep to
// their own row of the source and of the target. Some rows have the key at their first and
// last pixel, where a vector starts and ends.
TEST_P(KernelPaths, KeyedRectanglesOfEveryHeightCopyEachRowToItsOwnRow) {
  std::mt19937 random(77);
  for (PixelFormat format : kKeyedFormats) {
    const int bytes = platform::BytesPerPixel(format);
    const std::uint32_t key = KeyOf(format);
    PixelBuffer source, target;
    ASSERT_TRUE(source.Allocate(200 / bytes, 12, format));
    ASSERT_TRUE(target.Allocate(328 / bytes, 14, format));
    // One vector a row exactly, a pixel short of and past it, two and a half vectors.
    for (int width : {32 / bytes, 32 / bytes - 1, 32 / bytes + 1, 80 / bytes}) {
      for (int height = 1; height <= 10; ++height) {
        Scatter(source, random, key);
        Scatter(target, random, key);
        for (int row = 0; row < source.height(); row += 2) {
          source.SetPixel(3, row, key);
          source.SetPixel(3 + width - 1, row, key);
        }
        const int x = (height * 5) % (target.width() - width), y = height % 3;
        ASSERT_NO_FATAL_FAILURE(ExpectKeyedCopy(target, x, y, source, PixelRect{3, 1, 3 + width, 1 + height}, key,
                                                std::to_string(width) + " x " + std::to_string(height)));
      }
    }
  }
}

// The per-pixel rule of a keyed or alpha texel drawn 1:1 with source-alpha blending.
std::uint32_t Blended(std::uint32_t texel, std::uint32_t old, PixelFormat texture, PixelFormat target) {
  const std::uint32_t colour = platform::UnpackArgb(texel, texture);
  const std::uint32_t a = colour >> 24;
  if (a == 0) return old;
  if (a == 255) return platform::PackArgbNearest(colour, target);
  const std::uint32_t below = platform::UnpackArgb(old, target);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= ((colour >> shift & 0xFF) * a + (below >> shift & 0xFF) * (255 - a) + 127) / 255 << shift;
  }
  return platform::PackArgbNearest(out, target);
}

// A device whose back buffer has the target format, blending by source alpha, with a texture
// of the given format set.
struct QuadBench {
  std::unique_ptr<platform::RenderDevice> device;
  std::shared_ptr<platform::RenderSurface> back;
  std::shared_ptr<platform::Texture> texture;

  void Open(PixelFormat target, int width, int height, PixelFormat texels, int textureWidth, int textureHeight) {
    platform::ResetVideoSettings();
    platform::PresentParams params;
    params.backBufferWidth = width;
    params.backBufferHeight = height;
    params.backBufferFormat = target;
    std::unique_ptr<platform::RenderSystem> system = platform::RenderSystem::Create();
    ASSERT_EQ(system->CreateDevice(true, params, device), platform::VideoResult::Ok);
    device->SetBlendState({true, platform::BlendFactor::SrcAlpha, platform::BlendFactor::InvSrcAlpha});
    device->GetBackBuffer(back);
    ASSERT_EQ(device->CreateTexture(textureWidth, textureHeight, texels, platform::TextureUsage::None,
                                    platform::MemoryPool::Managed, texture),
              platform::VideoResult::Ok);
    device->SetTexture(texture);
  }
  PixelBuffer& Texels() { return texture->Level()->Pixels(); }
  // Texels (from, 0) on, `width` x `rows`, drawn 1:1 at (to, 0).
  platform::VideoResult Draw(int from, int to, int width, int rows) {
    const float l = to - 0.5f, r = to + width - 0.5f, t = -0.5f, b = rows - 0.5f;
    const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    const float u0 = from / tw, u1 = (from + width) / tw, v1 = rows / th;
    const platform::DTVERTEX quad[4] = {{l, t, 0, 1, 0xFFFFFFFF, u0, 0},
                                        {l, b, 0, 1, 0xFFFFFFFF, u0, v1},
                                        {r, t, 0, 1, 0xFFFFFFFF, u1, 0},
                                        {r, b, 0, 1, 0xFFFFFFFF, u1, v1}};
    return device->DrawStrip(quad, 2);
  }
  // Every pixel of the back buffer against `before` with the texels drawn at (to, 0).
  void Expect(const PixelBuffer& before, int from, int to, int width, int rows, const std::string& what) {
    const PixelBuffer& pixels = back->Pixels();
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) {
        const bool inside = x >= to && x < to + width && y < rows;
        const std::uint32_t expected = inside ? Blended(Texels().PixelAt(from + x - to, y), before.PixelAt(x, y),
                                                        Texels().format(), pixels.format())
                                              : before.PixelAt(x, y);
        ASSERT_EQ(pixels.PixelAt(x, y), expected) << what << " at " << x << "," << y;
      }
    }
  }
};

std::uint32_t UsedBits(PixelFormat format) {
  return format == PixelFormat::Argb8888 ? 0xFFFFFFFFu : format == PixelFormat::Xrgb8888 ? 0xFFFFFFu : 0xFFFFu;
}

TEST_P(KernelPaths, TexturedQuadsDrawnOneToOneFollowThePerPixelRule) {
  struct Case {
    PixelFormat texture, target;
  };
  const Case cases[] = {{PixelFormat::Argb8888, PixelFormat::Xrgb8888},
                        {PixelFormat::Argb8888, PixelFormat::Argb8888},
                        {PixelFormat::Argb1555, PixelFormat::Rgb565},
                        {PixelFormat::Argb1555, PixelFormat::Argb1555}};
  std::mt19937 random(99);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  for (const Case& c : cases) {
    QuadBench bench;
    ASSERT_NO_FATAL_FAILURE(bench.Open(c.target, 100, 2, c.texture, 128, 2));
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 128; ++x) {
        std::uint32_t v = any(random);
        // Mostly transparent or opaque, as sprites are; some texels in between at 32 bits.
        if (c.texture == PixelFormat::Argb8888) v = (v & 0xFFFFFF) | (v % 5 == 0 ? v >> 24 << 24 : v % 2 ? 0xFF000000u : 0);
        bench.Texels().SetPixel(x, y, v & UsedBits(c.texture));
      }
    }
    ASSERT_EQ(bench.device->BeginScene(), platform::VideoResult::Ok);
    for (int width = 1; width <= 70; ++width) {
      const int from = (width * 5) % (128 - width);
      const int to = (width * 3) % (100 - width);
      PixelBuffer& pixels = bench.back->Pixels();
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 100; ++x) pixels.SetPixel(x, y, any(random) & UsedBits(c.target));
      const PixelBuffer before = pixels;
      ASSERT_EQ(bench.Draw(from, to, width, 2), platform::VideoResult::Ok);
      ASSERT_NO_FATAL_FAILURE(
          bench.Expect(before, from, to, width, 2, std::string(platform::FormatInfo(c.target).name) + " width " +
                                                       std::to_string(width)));
    }
    bench.device->EndScene();
  }
  platform::ResetVideoSettings();
}

// Keyed 32-bit texels with one texel in between, on one row of a taller rectangle: the blend
// of that texel must not depend on which row holds it, nor on the row's other texels.
TEST_P(KernelPaths, ATexelInBetweenIsBlendedOnWhicheverRowOfTheRectangleItLies) {
  constexpr int kWidth = 21, kRows = 5;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  for (PixelFormat target : {PixelFormat::Xrgb8888, PixelFormat::Argb8888}) {
    for (int row = -1; row < kRows; ++row) {
      for (int column : {0, 7, 8, 20}) {
        QuadBench bench;
        ASSERT_NO_FATAL_FAILURE(bench.Open(target, 32, kRows + 1, PixelFormat::Argb8888, 32, 8));
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 32; ++x) bench.Texels().SetPixel(x, y, (any(random) & 0xFFFFFF) | (x % 3 ? 0xFF000000u : 0));
        if (row >= 0) bench.Texels().SetPixel(column, row, 0x80336699u);
        PixelBuffer& pixels = bench.back->Pixels();
        for (int y = 0; y < pixels.height(); ++y)
          for (int x = 0; x < pixels.width(); ++x) pixels.SetPixel(x, y, any(random) & UsedBits(target));
        const PixelBuffer before = pixels;
        ASSERT_EQ(bench.device->BeginScene(), platform::VideoResult::Ok);
        ASSERT_EQ(bench.Draw(0, 3, kWidth, kRows), platform::VideoResult::Ok);
        bench.device->EndScene();
        ASSERT_NO_FATAL_FAILURE(bench.Expect(before, 0, 3, kWidth, kRows,
                                             std::string(platform::FormatInfo(target).name) + " row " +
                                                 std::to_string(row) + " column " + std::to_string(column)));
      }
    }
  }
  platform::ResetVideoSettings();
}

// Every 16-bit value of each format, converted from every start within a vector and in rows of
// odd lengths, is the colour UnpackArgb gives, opaque.
TEST_P(KernelPaths, SixteenBitRowsConvertToTheColoursOfTheirFields) {
  std::vector<std::uint16_t> values(65536 + 64);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint16_t>(i * 40503u);
  std::vector<std::uint32_t> out(values.size());
  for (PixelFormat format : {PixelFormat::Rgb565, PixelFormat::Xrgb1555, PixelFormat::Argb1555}) {
    for (int start = 0; start < 17; ++start) {
      const int count = 65536 + (start * 7) % 31;
      std::fill(out.begin(), out.end(), 0x12345678u);
      platform::ConvertRowToXrgb(reinterpret_cast<const std::uint8_t*>(values.data() + start), format, count, nullptr,
                                 out.data());
      for (int i = 0; i < count; ++i) {
        ASSERT_EQ(out[static_cast<std::size_t>(i)],
                  0xFF000000u | platform::UnpackArgb(values[static_cast<std::size_t>(start + i)], format))
            << platform::FormatInfo(format).name << " start " << start << " pixel " << i;
      }
      ASSERT_EQ(out[static_cast<std::size_t>(count)], 0x12345678u) << "written past the row";
    }
  }
}

TEST_P(KernelPaths, IndexedRowsTakeTheirPaletteColoursOpaque) {
  std::uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<std::uint32_t>(i) * 0x010305u;
  std::vector<std::uint8_t> indices(300);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i * 97 + 5);
  std::vector<std::uint32_t> out(indices.size() + 1);
  for (int start = 0; start < 33; ++start) {
    const int count = 257 - start;
    out.back() = 7;
    platform::ConvertRowToXrgb(indices.data() + start, PixelFormat::Indexed8, count, palette, out.data());
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(out[static_cast<std::size_t>(i)], 0xFF000000u | palette[indices[static_cast<std::size_t>(start + i)]])
          << start << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, KernelPaths, testing::Bool(), PathName);

}  // namespace
