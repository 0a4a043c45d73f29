// The rasteriser's fast painters against its general one: the same quads drawn both ways, on the
// baseline and the AVX2 path, must leave every pixel of the target (its alpha field included)
// the same. The cases are the ones a fast painter could get wrong: rectangles hanging over each
// edge of the target, off it, on fractional edges, partial texture rectangles, each 16- and
// 32-bit target, keyed and opaque texels, fills that blend and fills that do not.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/video/pixel_buffer.h"
#include "platform/video/quad_kernels.h"
#include "platform/video/quad_raster.h"
#include "support/kernel_paths.h"

namespace {

using platform::BlendFactor;
using platform::DTVERTEX;
using platform::PixelBuffer;
using platform::PixelFormat;
using platform::RasterState;
using platform::TextureArg;
using platform::TextureOp;

using FastPainterPaths = kerneltest::KernelPaths;
using kerneltest::PathName;

constexpr int kWidth = 67, kHeight = 23;
constexpr PixelFormat kTargets[] = {PixelFormat::Xrgb8888, PixelFormat::Argb8888, PixelFormat::Rgb565,
                                    PixelFormat::Argb1555, PixelFormat::Xrgb1555};

std::uint32_t UsedBits(PixelFormat format) {
  return BytesPerPixel(format) == 2 ? 0xFFFFu : format == PixelFormat::Xrgb8888 ? 0xFFFFFFu : 0xFFFFFFFFu;
}

std::string Hex(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

void Randomise(PixelBuffer& buffer, std::mt19937& random) {
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  for (int y = 0; y < buffer.height(); ++y)
    for (int x = 0; x < buffer.width(); ++x) buffer.SetPixel(x, y, any(random) & UsedBits(buffer.format()));
}

// A quad covering target pixels [x0, x1) x [y0, y1) (pixel corners at half pixels), sampling
// texture coordinates u0..u1, v0..v1.
struct Quad {
  float x0, y0, x1, y1;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};
std::vector<DTVERTEX> Strip(const Quad& q, std::uint32_t diffuse) {
  const float l = q.x0 - 0.5f, r = q.x1 - 0.5f, t = q.y0 - 0.5f, b = q.y1 - 0.5f;
  return {{l, t, 0, 1, diffuse, q.u0, q.v0},
          {l, b, 0, 1, diffuse, q.u0, q.v1},
          {r, t, 0, 1, diffuse, q.u1, q.v0},
          {r, b, 0, 1, diffuse, q.u1, q.v1}};
}

// Rectangles of the target: the whole of it, inside it, over each edge, over every edge,
// wholly off it, one pixel, and edges between pixel centres.
const Quad kRectangles[] = {
    {0, 0, kWidth, kHeight}, {5, 3, 40, 20},       {-9, 4, 30, 11},    {50, -6, kWidth + 13, 9},
    {2, 15, 19, kHeight + 7}, {-4, -4, kWidth + 4, kHeight + 4},       {kWidth + 1, 2, kWidth + 9, 8},
    {7, 7, 8, 8},            {3.3f, 1.7f, 41.6f, 17.2f},
};

// Draws the strips (of `stripVertices` each) into a copy of `start` once with the general
// painter only and once with the painters the state picks, and holds the two results to each
// other.
void ExpectSameBothWays(const PixelBuffer& start, const std::vector<DTVERTEX>& vertices, int stripVertices,
                        const PixelBuffer* texture, const RasterState& state, const std::string& what) {
  const int strips = static_cast<int>(vertices.size()) / stripVertices;
  PixelBuffer general = start, chosen = start;
  platform::paint::UseGeneralPaintersOnly(true);
  const bool drewGeneral = platform::RasterStrips(general, vertices.data(), strips, stripVertices, texture, state);
  platform::paint::UseGeneralPaintersOnly(false);
  ASSERT_TRUE(drewGeneral) << what;
  ASSERT_TRUE(platform::RasterStrips(chosen, vertices.data(), strips, stripVertices, texture, state)) << what;
  for (int y = 0; y < start.height(); ++y)
    for (int x = 0; x < start.width(); ++x)
      ASSERT_EQ(chosen.PixelAt(x, y), general.PixelAt(x, y)) << what << " at " << x << "," << y;
}

platform::paint::Mode ModeFor(const RasterState& state, std::uint32_t diffuse, bool textured) {
  std::vector<std::uint32_t> texels, colors;
  platform::paint::Painter painter(texels, colors);
  painter.stage = state.stage;
  painter.blend = state.blend.enabled && state.blend.source == BlendFactor::SrcAlpha;
  painter.diffuse = diffuse;
  painter.factor = state.textureFactor;
  return platform::paint::ChooseMode(state, diffuse, textured, painter);
}

RasterState Blending(bool on) {
  RasterState state;
  if (on) state.blend = {true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha};
  return state;
}

// The drawing library's rectangle fill: the texture factor selected for colour and alpha, with
// whatever texture was left set, or none.
TEST_P(FastPainterPaths, FillsWriteWhatTheGeneralPainterWrites) {
  struct Fill {
    bool blend;
    std::uint32_t factor;
    bool fast;  // whether the state takes the fill painter at all
  };
  const Fill fills[] = {{true, 0xFF3C7A19u, true},   // opaque, as the backgrounds' fills are
                        {false, 0x00A0B0C0u, true},  // stored as it is, alpha field 0
                        {false, 0x80FFFFFFu, true},  // ...and alpha 0x80 (1 in a one-bit field)
                        {true, 0x80204060u, false},  // a blend with the target below
                        {true, 0x00112233u, false}};
  std::mt19937 random(38);
  PixelBuffer argbTexture, keyedTexture;
  ASSERT_TRUE(argbTexture.Allocate(16, 16, PixelFormat::Argb8888));
  ASSERT_TRUE(keyedTexture.Allocate(16, 16, PixelFormat::Argb1555));
  Randomise(argbTexture, random);
  Randomise(keyedTexture, random);
  const PixelBuffer* textures[] = {nullptr, &argbTexture, &keyedTexture};
  for (PixelFormat target : kTargets) {
    PixelBuffer start;
    ASSERT_TRUE(start.Allocate(kWidth, kHeight, target));
    for (const Fill& fill : fills) {
      RasterState state = Blending(fill.blend);
      state.textureFactor = fill.factor;
      state.stage.colorOp = state.stage.alphaOp = TextureOp::SelectArg2;
      state.stage.colorArg2 = state.stage.alphaArg2 = TextureArg::TFactor;
      for (const PixelBuffer* texture : textures) {
        EXPECT_EQ(ModeFor(state, 0xFFFFFFFFu, texture != nullptr) == platform::paint::Mode::Fill, fill.fast);
        for (const Quad& rect : kRectangles) {
          Randomise(start, random);
          const std::string what =
              std::string(platform::FormatInfo(target).name) + " factor " + Hex(fill.factor) +
              (fill.blend ? " blended" : "") + " texture " +
              (texture != nullptr ? platform::FormatInfo(texture->format()).name : "none") + " rect " +
              std::to_string(rect.x0) + "," + std::to_string(rect.y0);
          ASSERT_NO_FATAL_FAILURE(ExpectSameBothWays(start, Strip(rect, 0xFFFFFFFFu), 4, texture, state, what));
        }
        // One triangle of a quad: the painter of spans the rasteriser finds edge by edge.
        Randomise(start, random);
        std::vector<DTVERTEX> triangle = Strip({-3, 2, 50, kHeight + 2}, 0xFFFFFFFFu);
        triangle.pop_back();
        ASSERT_NO_FATAL_FAILURE(ExpectSameBothWays(start, triangle, 3, texture, state, "triangle"));
      }
    }
    // No texture and the stage passing the diffuse colour through: the untextured quad.
    RasterState untextured = Blending(true);
    untextured.stage.colorOp = untextured.stage.alphaOp = TextureOp::Disable;
    Randomise(start, random);
    ASSERT_NO_FATAL_FAILURE(
        ExpectSameBothWays(start, Strip({4, 4, 60, 20}, 0xFF8040C0u), 4, nullptr, untextured, "diffuse"));
  }
}

// A background layer: a picture drawn 1:1 and untinted in tiles across the target, keyed
// (transparent texels, and at 32 bits some in between) or opaque, blending as the drawing
// library always does or with blending off. Pictures 16, 32 and 64 wide too: the fast
// painters write rows of those widths by whole sixteens.
TEST_P(FastPainterPaths, OneToOneLayersWriteWhatTheGeneralPainterWrites) {
  struct Layer {
    PixelFormat texture, target;
  };
  const Layer layers[] = {{PixelFormat::Argb8888, PixelFormat::Xrgb8888},
                          {PixelFormat::Argb8888, PixelFormat::Argb8888},
                          {PixelFormat::Argb1555, PixelFormat::Rgb565},
                          {PixelFormat::Argb1555, PixelFormat::Argb1555}};
  constexpr int kPictureHeight = 16;
  std::mt19937 random(380);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  for (const int pictureWidth : {40, 16, 32, 64}) {
    for (const Layer& layer : layers) {
      for (bool keyed : {true, false}) {
        PixelBuffer picture;
        ASSERT_TRUE(picture.Allocate(pictureWidth, kPictureHeight, layer.texture));
        for (int y = 0; y < kPictureHeight; ++y) {
          for (int x = 0; x < pictureWidth; ++x) {
            const std::uint32_t v = any(random);
            const bool shown = !keyed || v % 3 != 0;
            std::uint32_t texel;
            if (layer.texture == PixelFormat::Argb8888) {
              const std::uint32_t alpha = !shown ? 0 : keyed && v % 17 == 1 ? (v >> 24 | 1) : 0xFF;
              texel = (v & 0xFFFFFF) | alpha << 24;
            } else {
              texel = (v & 0x7FFF) | (shown ? 0x8000 : 0);
            }
            picture.SetPixel(x, y, texel);
          }
        }
        for (bool blend : {true, false}) {
          const RasterState state = Blending(blend);
          EXPECT_NE(ModeFor(state, 0xFFFFFFFFu, true), platform::paint::Mode::General);
          PixelBuffer start;
          ASSERT_TRUE(start.Allocate(kWidth, kHeight, layer.target));
          // Tiles of the picture from each offset a scrolled layer starts at, so that the first
          // row and column of tiles are partial pictures and the last hang over the edges.
          for (int offset : {0, 1, 13, 39}) {
            Randomise(start, random);
            std::vector<DTVERTEX> tiles;
            const int sx = offset % pictureWidth, sy = offset % kPictureHeight;
            for (int y = 0, ty = sy; y < kHeight; y += kPictureHeight - ty, ty = 0) {
              for (int x = 0, tx = sx; x < kWidth; x += pictureWidth - tx, tx = 0) {
                const Quad q{float(x), float(y), float(x + pictureWidth - tx), float(y + kPictureHeight - ty),
                             float(tx) / pictureWidth, float(ty) / kPictureHeight, 1.0f, 1.0f};
                const std::vector<DTVERTEX> quad = Strip(q, 0xFFFFFFFFu);
                tiles.insert(tiles.end(), quad.begin(), quad.end());
              }
            }
            const std::string what = std::string(platform::FormatInfo(layer.target).name) +
                                     (keyed ? " keyed" : " opaque") + (blend ? " blended" : "") + " width " +
                                     std::to_string(pictureWidth) + " offset " + std::to_string(offset);
            ASSERT_NO_FATAL_FAILURE(ExpectSameBothWays(start, tiles, 4, &picture, state, what));
          }
        }
      }
    }
  }
}

// Every A1R5G5B5 texel value, drawn 1:1 onto each 16-bit target: the fast painters convert
// sixteen at a time, so every green value must meet every lane.
TEST_P(FastPainterPaths, EverySixteenBitTexelIsDrawnAsTheGeneralPainterDrawsIt) {
  PixelBuffer picture;
  ASSERT_TRUE(picture.Allocate(256, 256, PixelFormat::Argb1555));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) picture.SetPixel(x, y, static_cast<std::uint32_t>(y * 256 + (x * 7 + y) % 256));
  std::mt19937 random(16);
  for (PixelFormat target : {PixelFormat::Rgb565, PixelFormat::Argb1555}) {
    PixelBuffer start;
    ASSERT_TRUE(start.Allocate(256, 256, target));
    Randomise(start, random);
    ASSERT_NO_FATAL_FAILURE(ExpectSameBothWays(start, Strip({0, 0, 256, 256, 0, 0, 1, 1}, 0xFFFFFFFFu), 4, &picture,
                                               Blending(true), platform::FormatInfo(target).name));
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, FastPainterPaths, testing::Bool(), PathName);

}  // namespace
