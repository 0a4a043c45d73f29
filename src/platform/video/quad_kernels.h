#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/video/format_tables.h"
#include "platform/video/pixel_buffer.h"
#include "platform/video/quad_raster.h"

// The rasteriser's per-pixel loops: painters that draw a span (or a rectangle of spans) of one
// quad or triangle once quad_raster.cpp has clipped it and found its texels. A painter is chosen
// once for a state, a diffuse colour and a pair of formats, so the spans hold neither a format
// switch nor a test of the texture stage. The fast painters run on the AVX2 or the baseline path
// (platform::Avx2Kernels) with the same pixels as the general one.
namespace platform::paint {

// The conversion tables the pixel loads and stores read.
struct Tables {
  Tables();
  const std::uint32_t* rgb565;
  const std::uint32_t* xrgb1555;
  const std::uint32_t* argb1555;
  const ComponentPackTable* pack;
  // Texel alpha times the constant alpha, for scaled-alpha spans: written by ChooseMode when it
  // picks them, read by nothing else.
  std::uint8_t alphaScale[256];
};

// Fill: the texture stage's output is one colour whatever the texel (no texture, or arguments
// that are all constants), and it is stored unblended, so every pixel gets one target value.
enum class Mode { IdentityBlend, IdentityReplace, ScaledAlphaBlend, Fill, General };

struct Painter;
// target: first pixel; source: first texel (contiguous) or the texture's first byte (offsets).
using PaintFn = void (*)(Painter&, std::uint8_t* target, int count, const std::uint8_t* source,
                         const std::int32_t* offsets);
// Rows of contiguous texels one under the other, drawn in one call: the 1:1 quad.
struct PaintRect {
  std::uint8_t* target;
  std::ptrdiff_t targetPitch;
  const std::uint8_t* source;
  std::ptrdiff_t sourcePitch;
  int count;
  int rows;
};
using PaintRectFn = void (*)(const PaintRect&);

struct Painter {
  Painter(std::vector<std::uint32_t>& texelRow, std::vector<std::uint32_t>& colorRow)
      : texels(texelRow), colors(colorRow) {}

  Tables tables;
  StageState stage;
  bool blend = false;
  std::uint32_t diffuse = 0xFFFFFFFF;
  std::uint32_t factor = 0xFFFFFFFF;
  // Scratch rows of the general path, kept by the thread between draws.
  std::vector<std::uint32_t>& texels;
  std::vector<std::uint32_t>& colors;
  PaintFn contiguous = nullptr;
  PaintFn gathered = nullptr;
  PaintRectFn rect = nullptr;  // the fast painters only
  // Mode::Fill: the painters read no texel, so the rasteriser need not find any, and write
  // `fillPixel` (the target format's value, in its low bytes).
  bool fills = false;
  std::uint32_t fillPixel = 0;
};

// How the texture stage reduces for this state, diffuse colour and texture (or none), the
// painter's `stage`, `blend`, `diffuse` and `factor` set.
Mode ChooseMode(const RasterState& state, std::uint32_t diffuse, bool textured, Painter& p);
// Sets the painter's span (and, for the fast painters, rectangle) functions for the texture's
// format (null: none), the target format and the mode.
void SelectPainters(const PixelBuffer* texture, PixelFormat target, Mode mode, Painter& p);

// With `on`, draws prepared from then on take the general painter whatever their state: for
// tests that hold the fast painters to the general one's pixels.
void UseGeneralPaintersOnly(bool on);

}  // namespace platform::paint
