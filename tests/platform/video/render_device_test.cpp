/*
 * Tests a software render device only through its public calls. SetUp opens a 32 x 8 device with
 * source-over alpha blending. Each test then draws quads built by Quad, reads the back buffer
 * through At, and compares the pixels with values recomputed from Texel or from stated arithmetic.
 * Video settings and the presented-frame mailbox are global. SetUp therefore resets both before
 * opening, and TearDown destroys the device before resetting the settings again. Helpers that use
 * ASSERT return only from themselves on failure, so a test carries on past a failed Draw or Open.
 */
#include "platform/video/render_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/video/device_loss.h"
#include "platform/video/frame_mailbox.h"
#include "platform/video/texture_loader.h"
#include "platform/video/video_settings.h"

namespace {

using platform::BlendFactor;
using platform::DTVERTEX;
using platform::MemoryPool;
using platform::PixelFormat;
using platform::RenderDevice;
using platform::RenderSurface;
using platform::StageState;
using platform::TextureArg;
using platform::TextureOp;
using platform::TextureUsage;
using platform::VideoResult;

// Corners of a quad over target pixels x..x+w-1, y..y+h-1, texture edges as given (texels).
void Quad(DTVERTEX* v, int x, int y, int w, int h, float u0, float v0, float u1, float v1, float tw, float th,
          std::uint32_t diffuse = 0xFFFFFFFF) {
  // The half-pixel shift puts each edge between pixel centres, so the quad covers exactly pixels
  // x..x+w-1. For example, x = 2 and w = 4 give l = 1.5 and r = 5.5, which cover centres 2, 3, 4
  // and 5.
  const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
  // Corners go in strip order (top-left, bottom-left, top-right, bottom-right), so the two
  // triangles of DrawStrip share the bottom-left to top-right diagonal. Dividing by tw and th
  // turns texel edges into the 0..1 range.
  v[0] = {l, t, 0, 1, diffuse, u0 / tw, v0 / th};
  v[1] = {l, b, 0, 1, diffuse, u0 / tw, v1 / th};
  v[2] = {r, t, 0, 1, diffuse, u1 / tw, v0 / th};
  v[3] = {r, b, 0, 1, diffuse, u1 / tw, v1 / th};
}

class RenderDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Tests change these shared values, such as videoMemoryBytes or the posted-frame count, so
    // each test must start from the defaults.
    platform::ResetVideoSettings();
    platform::PresentedFrames().Reset();
    Open(PixelFormat::Xrgb8888);
  }
  void TearDown() override {
    // The device goes first so it is torn down before the settings it was opened under are reset.
    device_.reset();
    platform::ResetVideoSettings();
  }
  void Open(PixelFormat backBuffer) {
    // Open is also called inside tests to switch the back-buffer format, so any earlier device is
    // released first.
    device_.reset();
    platform::PresentParams params;
    params.backBufferWidth = 32;
    params.backBufferHeight = 8;
    params.backBufferFormat = backBuffer;
    std::unique_ptr<platform::RenderSystem> system = platform::RenderSystem::Create();
    ASSERT_EQ(system->CreateDevice(true, params, device_), VideoResult::Ok);
    // Every test relies on this blend: a texel or colour with alpha 0 leaves the target unchanged.
    // That is why the transparent texel at (1, 0) shows the background in the expectations.
    device_->SetBlendState({true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha});
    // back_ holds a shared reference to the back buffer, which At reads. The loss tests must drop
    // it before Reset can succeed.
    device_->GetBackBuffer(back_);
  }
  // A 4 x 2 ARGB texture: opaque colours with one transparent texel at (1, 0).
  std::shared_ptr<platform::Texture> Pattern() {
    std::shared_ptr<platform::Texture> texture;
    EXPECT_EQ(device_->CreateTexture(4, 2, PixelFormat::Argb8888, TextureUsage::None, MemoryPool::Managed, texture),
              VideoResult::Ok);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) texture->Level()->Pixels().SetPixel(x, y, Texel(x, y));
    return texture;
  }
  static std::uint32_t Texel(int x, int y) {
    // Red is 0x10 * (x + 1) and blue is 0x40 * (y + 1), with green 0 and alpha FF. For example,
    // (0, 0) gives 0xFF100040 and (3, 1) gives 0xFF400080. Only (1, 0) has alpha 0.
    return x == 1 && y == 0 ? 0x00ABCDEF
                            : 0xFF000000u | static_cast<std::uint32_t>(0x10 * (x + 1)) << 16 |
                                  static_cast<std::uint32_t>(0x40 * (y + 1));
  }
  void Draw(const DTVERTEX* quad) {
    ASSERT_EQ(device_->BeginScene(), VideoResult::Ok);
    // Two triangles from the four corners of one strip.
    ASSERT_EQ(device_->DrawStrip(quad, 2), VideoResult::Ok);
    ASSERT_EQ(device_->EndScene(), VideoResult::Ok);
  }
  // Returns the raw stored value in the target's format: 0x00RRGGBB for Xrgb8888, as the
  // expectations show, and the packed 16-bit value for Rgb565.
  std::uint32_t At(int x, int y) const { return back_->Pixels().PixelAt(x, y); }

  std::unique_ptr<RenderDevice> device_;
  std::shared_ptr<RenderSurface> back_;
};

TEST_F(RenderDeviceTest, OneToOneAndMirroredQuadsCopyTexelsExactly) {
  device_->SetTexture(Pattern());
  const std::uint32_t background = 0x00555555;
  // A null rectangle list with a count of 0 clears the whole target.
  device_->Clear(nullptr, 0, background);
  DTVERTEX quad[4];
  Quad(quad, 2, 3, 4, 2, 0, 0, 4, 2, 4, 2);
  Draw(quad);
  // With u running from 4 down to 0, pixel 9 + x samples texel 3 - x.
  Quad(quad, 9, 3, 4, 2, 4, 0, 0, 2, 4, 2);  // mirrored: right edge first
  Draw(quad);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      // A transparent texel leaves the background under the blend. An opaque one is copied with
      // its alpha byte dropped.
      const std::uint32_t straight = Texel(x, y) >> 24 == 0 ? background : Texel(x, y) & 0xFFFFFF;
      const std::uint32_t mirrored = Texel(3 - x, y) >> 24 == 0 ? background : Texel(3 - x, y) & 0xFFFFFF;
      EXPECT_EQ(At(2 + x, 3 + y), straight) << x << "," << y;
      EXPECT_EQ(At(9 + x, 3 + y), mirrored) << x << "," << y;
    }
  }
  // Nothing outside the quads.
  EXPECT_EQ(At(1, 3), background);
  // Pixel 6 is the first one right of the first quad, which covers 2..5.
  EXPECT_EQ(At(6, 3), background);
  // Row 5 lies just below rows 3 and 4.
  EXPECT_EQ(At(2, 5), background);
}

TEST_F(RenderDeviceTest, OneToOneQuadsCutByTheTargetOrWrappingTheTextureDrawAsTheGeneralAxesDo) {
  // Each quad is drawn as given (whole-number edges) and nudged by less than the edge snap,
  // which leaves it to the general axis set-up: the two must leave the same pixels.
  struct Case {
    int x, y, w, h;
    float u0, v0;
  };
  // The cases cross the left, right (30 + 4 > 32), top and bottom edges, cover the whole target,
  // and start the texture range at 2, at v 1 or at -1, so the sampled range runs past the 4 x 2
  // texture.
  const Case cases[] = {
      {-2, 1, 4, 2, 0, 0},  {30, 1, 4, 2, 0, 0}, {3, -1, 4, 2, 0, 0}, {3, 7, 4, 2, 0, 0},
      {-3, -1, 40, 10, 0, 0}, {5, 2, 4, 2, 2, 0},  {5, 2, 4, 2, 0, 1},  {5, 2, 3, 2, -1, 0},
  };
  device_->SetTexture(Pattern());
  for (const Case& c : cases) {
    // drawn[0] holds the pass at whole-number edges and drawn[1] the nudged pass, each as the full
    // target read row by row.
    std::vector<std::uint32_t> drawn[2];
    for (int nudged = 0; nudged < 2; ++nudged) {
      // Each pass clears first so both start from the same background.
      device_->Clear(nullptr, 0, 0x00555555);
      DTVERTEX quad[4];
      Quad(quad, c.x, c.y, c.w, c.h, c.u0, c.v0, c.u0 + c.w, c.v0 + c.h, 4, 2);
      if (nudged != 0) {
        // 1/4096 of a pixel moves the edges off whole numbers without moving any pixel centre
        // across an edge.
        for (DTVERTEX& corner : quad) corner.x += 1.0f / 4096;
      }
      Draw(quad);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) drawn[nudged].push_back(At(x, y));
    }
    EXPECT_EQ(drawn[0], drawn[1]) << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.u0 << "," << c.v0;
  }
}

TEST_F(RenderDeviceTest, StretchedQuadsSampleLikeStretchedBlits) {
  device_->SetTexture(Pattern());
  DTVERTEX quad[4];
  // An 8 x 4 quad over the 4 x 2 texture gives each texel a 2 x 2 block, so pixel (x, y) should
  // show texel (x / 2, y / 2).
  Quad(quad, 0, 0, 8, 4, 0, 0, 4, 2, 4, 2);
  Draw(quad);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The target was not cleared in this test, so pixels under the transparent texel have no
      // known value and are skipped.
      if (Texel(x / 2, y / 2) >> 24 != 0) {
        EXPECT_EQ(At(x, y), Texel(x / 2, y / 2) & 0xFFFFFF) << x << "," << y;
      }
    }
  }
}

TEST_F(RenderDeviceTest, BlendingMixesByAlphaAndTheStageCombinesItsArguments) {
  device_->Clear(nullptr, 0, 0x00204060);
  DTVERTEX quad[4];
  StageState stage;
  stage.colorOp = stage.alphaOp = TextureOp::SelectArg2;
  // With no texture bound, colour and alpha both come from the texture factor alone.
  stage.colorArg2 = stage.alphaArg2 = TextureArg::TFactor;
  device_->SetStageState(stage);
  device_->SetTextureFactor(0x80FFFFFF);
  Quad(quad, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1);
  // Red works out to (32640 + 4064 + 127) / 255 = 144 = 0x90. Green 0x40 gives 160 = 0xA0 and blue
  // 0x60 gives 176 = 0xB0.
  Draw(quad);
  // (255 * 128 + 0x20 * 127 + 127) / 255 and likewise.
  EXPECT_EQ(At(0, 0), 0x0090A0B0u);

  struct Case {
    TextureOp op;
    std::uint32_t expected;
  };
  // Texel 0xFF100040 (pattern at 0, 0), diffuse 0xFF808080.
  const Case cases[] = {
      {TextureOp::Modulate, 0x00080020},  // (16 * 128 + 127) / 255 = 8, (64 * 128 + 127) / 255 = 32
      {TextureOp::Add, 0x009080C0},        {TextureOp::Subtract, 0x00000000}, {TextureOp::SelectArg1, 0x00100040},
      {TextureOp::SelectArg2, 0x00808080}, {TextureOp::Disable, 0x00808080},
  };
  device_->SetTexture(Pattern());
  for (const Case& c : cases) {
    StageState s;
    s.colorOp = c.op;
    s.colorArg1 = TextureArg::Texture;
    s.colorArg2 = TextureArg::Diffuse;
    // Alpha takes the texel's FF, so the result replaces the cleared colour fully. Add gives
    // 0x10+0x80, 0x00+0x80 and 0x40+0x80, while Subtract's negative channels end at 0.
    s.alphaOp = TextureOp::SelectArg1;
    device_->SetStageState(s);
    // A 1 x 1 quad over texel (0, 0) only: u covers 0..1 of 4 and v covers 0..1 of 2.
    Quad(quad, 0, 0, 1, 1, 0, 0, 1, 1, 4, 2, 0xFF808080);
    Draw(quad);
    EXPECT_EQ(At(0, 0), c.expected) << static_cast<int>(c.op);
  }
  StageState s;
  // The factor's alpha weighs arg1 against arg2, so weight 0 leaves arg2's colour.
  s.colorOp = TextureOp::BlendFactorAlpha;
  s.colorArg1 = TextureArg::Texture;
  s.colorArg2 = TextureArg::TFactor;
  device_->SetStageState(s);
  device_->SetTextureFactor(0x00FFFFFF);  // weight 0: the factor's colour alone
  // Reuses the last quad from the loop.
  Draw(quad);
  EXPECT_EQ(At(0, 0), 0x00FFFFFFu);
}

TEST_F(RenderDeviceTest, ConstantAlphaQuadsMatchTheGeneralCombiner) {
  // Diffuse white with alpha: the texture stage's fast path must give what the slow one gives.
  device_->SetTexture(Pattern());
  DTVERTEX quad[4];
  // The alphas probe both ends and the midpoint, where rounding of the fast path could differ from
  // the slow one.
  for (std::uint32_t alpha : {0u, 1u, 127u, 128u, 254u, 255u}) {
    device_->Clear(nullptr, 0, 0x00C08040);
    StageState modulate;
    modulate.colorOp = modulate.alphaOp = TextureOp::Modulate;
    modulate.colorArg2 = modulate.alphaArg2 = TextureArg::Diffuse;
    device_->SetStageState(modulate);
    // Diffuse is white with the given alpha, so Modulate keeps the texel colour and scales its
    // alpha.
    Quad(quad, 0, 0, 4, 2, 0, 0, 4, 2, 4, 2, alpha << 24 | 0xFFFFFF);
    Draw(quad);
    // Pixel (0, 1) shows texel (0, 1), 0xFF100080, an opaque one.
    const std::uint32_t fast = At(0, 1);
    device_->Clear(nullptr, 0, 0x00C08040);
    modulate.colorOp = TextureOp::Add;  // texel + black diffuse colour: the same colour, slow path
    device_->SetStageState(modulate);
    // Diffuse keeps the same alpha but a black colour, so Add gives the texel colour while alpha
    // is still modulated.
    Quad(quad, 0, 0, 4, 2, 0, 0, 4, 2, 4, 2, alpha << 24);
    device_->SetTextureFactor(0);
    Draw(quad);
    EXPECT_EQ(At(0, 1), fast) << alpha;
  }
}

TEST_F(RenderDeviceTest, RotatedQuadsCoverEveryPixelOnceAcrossTheirDiagonal) {
  // A half-transparent quad split along its diagonal must blend every pixel exactly once.
  device_->Clear(nullptr, 0, 0);
  StageState stage;
  stage.colorOp = stage.alphaOp = TextureOp::SelectArg2;
  stage.colorArg2 = stage.alphaArg2 = TextureArg::Diffuse;
  device_->SetStageState(stage);
  // The same square as a quad turned a quarter: corners in another order than the library's.
  const float l = 1.5f, t = 0.5f, r = 5.5f, b = 4.5f;
  // This order splits the square along the top-left to bottom-right diagonal, the opposite one
  // from Quad's.
  const DTVERTEX quad[4] = {{r, t, 0, 1, 0x80FF0000, 0, 0},
                            {l, t, 0, 1, 0x80FF0000, 0, 0},
                            {r, b, 0, 1, 0x80FF0000, 0, 0},
                            {l, b, 0, 1, 0x80FF0000, 0, 0}};
  Draw(quad);
  int covered = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (At(x, y) == 0) continue;
      ++covered;
      // Half-alpha red over black gives (32640 + 127) / 255 = 128 = 0x80. A pixel blended twice
      // would read 0xC0, and a missed one stays 0 and lowers the count.
      EXPECT_EQ(At(x, y), 0x00800000u) << x << "," << y;
    }
  }
  EXPECT_EQ(covered, 16);
}

// A quad whose edges lie billions of dots away (a blit asked near the ends of an int arrives as
// such floats) draws what of it lies on the target, and nothing when none does.
TEST_F(RenderDeviceTest, QuadsReachingBillionsOfDotsAwayDrawTheirPartOnTheTarget) {
  struct Case {
    float l, t, r, b;
    int left, top, right, bottom;  // the pixels expected drawn; none when right is 0
  };
  // 3e9 lies beyond the range of a 32-bit int.
  constexpr float kFar = 3e9f;
  // The first case covers pixels 20..31 (cut at 32) on rows 2..3. The last two lie entirely right
  // or entirely left of the target.
  const Case cases[] = {
      {19.5f, 1.5f, kFar, 3.5f, 20, 2, 32, 4},   {-kFar, 1.5f, 9.5f, 3.5f, 0, 2, 10, 4},
      {3.5f, 4.5f, 6.5f, kFar, 4, 5, 7, 8},      {-kFar, -kFar, kFar, kFar, 0, 0, 32, 8},
      {2147483616.0f, 1.5f, kFar, 3.5f, 0, 0, 0, 0}, {-kFar, 1.5f, -2147483616.0f, 3.5f, 0, 0, 0, 0},
  };
  StageState stage;
  stage.colorOp = stage.alphaOp = TextureOp::SelectArg2;
  stage.colorArg2 = stage.alphaArg2 = TextureArg::Diffuse;
  device_->SetStageState(stage);
  for (const Case& c : cases) {
    device_->Clear(nullptr, 0, 0);
    const DTVERTEX quad[4] = {{c.l, c.t, 0, 1, 0xFF00FF00, 0, 0},
                              {c.l, c.b, 0, 1, 0xFF00FF00, 0, 0},
                              {c.r, c.t, 0, 1, 0xFF00FF00, 0, 0},
                              {c.r, c.b, 0, 1, 0xFF00FF00, 0, 0}};
    Draw(quad);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 32; ++x) {
        // The expected rectangle is half-open, so a case whose right is 0 expects every pixel to
        // stay black.
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        EXPECT_EQ(At(x, y), inside ? 0x0000FF00u : 0u) << c.l << "," << c.t << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(RenderDeviceTest, SixteenBitTargetsStoreByTheComponentConversion) {
  Open(PixelFormat::Rgb565);
  // Full red and blue pack to 31 << 11 | 31 = 0xF81F.
  device_->Clear(nullptr, 0, 0xFFFF00FF);
  EXPECT_EQ(At(0, 0), 0xF81Fu);
  // The checked pixels show these as left, top, right and bottom, with right and bottom exclusive
  // and clipped to the target. The first covers x up to 1 on row 0. The second covers 14..31 on
  // rows 6..7.
  const platform::PixelRect rects[2] = {{-4, -4, 2, 1}, {14, 6, 40, 40}};
  device_->Clear(rects, 2, 0xFF000000);
  EXPECT_EQ(At(1, 0), 0u);
  EXPECT_EQ(At(2, 0), 0xF81Fu);
  EXPECT_EQ(At(15, 7), 0u);
  EXPECT_EQ(At(13, 7), 0xF81Fu);
  EXPECT_EQ(At(16, 7), 0u);

  std::shared_ptr<platform::Texture> texture;
  ASSERT_EQ(device_->CreateTexture(2, 1, PixelFormat::Argb1555, TextureUsage::None, MemoryPool::Managed, texture),
            VideoResult::Ok);
  texture->Level()->Pixels().SetPixel(0, 0, 0x7FFF);  // white, alpha bit clear: transparent
  texture->Level()->Pixels().SetPixel(1, 0, 0x83E0);  // green, opaque
  device_->SetTexture(texture);
  DTVERTEX quad[4];
  Quad(quad, 4, 4, 2, 1, 0, 0, 2, 1, 2, 1);
  Draw(quad);
  // The transparent texel leaves the magenta from the first clear.
  EXPECT_EQ(At(4, 4), 0xF81Fu);
  EXPECT_EQ(At(5, 4), 0x07E0u);  // 31 of 31 green widened to 255, then 63 of 63
}

TEST_F(RenderDeviceTest, SixteenBitTexelsDrawnOneToOneKeepTheirValues) {
  // Every 5-bit value on each channel, drawn by the keyed fast path and by the general
  // combiner (texel plus black), into targets of the texture's format and of 5-6-5.
  std::shared_ptr<platform::Texture> texture;
  // Row c holds one channel: red for row 0, green for row 1 and blue for row 2. Pixel i holds
  // value i, with the alpha bit set.
  ASSERT_EQ(device_->CreateTexture(32, 3, PixelFormat::Argb1555, TextureUsage::None, MemoryPool::Managed, texture),
            VideoResult::Ok);
  for (int i = 0; i < 32; ++i)
    for (int c = 0; c < 3; ++c)
      texture->Level()->Pixels().SetPixel(i, c, 0x8000u | static_cast<std::uint32_t>(i) << (10 - 5 * c));
  for (PixelFormat target : {PixelFormat::Argb1555, PixelFormat::Rgb565}) {
    // The target format changes each round, and the device is reopened for it.
    Open(target);
    device_->SetTexture(texture);
    DTVERTEX quad[4];
    Quad(quad, 0, 0, 32, 3, 0, 0, 32, 3, 32, 3);
    // The first copy, with the default stage, goes on rows 0..2. The second, Add with black
    // diffuse, goes on rows 4..6.
    Draw(quad);
    StageState add;
    add.colorOp = TextureOp::Add;
    add.colorArg2 = TextureArg::Diffuse;
    device_->SetStageState(add);
    Quad(quad, 0, 4, 32, 3, 0, 0, 32, 3, 32, 3, 0xFF000000);
    Draw(quad);
    for (int i = 0; i < 32; ++i) {
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t texel = texture->Level()->Pixels().PixelAt(i, c);
        // A target in the texture's format must hold the texel bits unchanged. Rgb565 must hold
        // the nearest packing of the unpacked colour.
        const std::uint32_t expected =
            target == PixelFormat::Argb1555
                ? texel
                : platform::PackArgbNearest(platform::UnpackArgb(texel, PixelFormat::Argb1555), target);
        EXPECT_EQ(At(i, c), expected) << platform::FormatInfo(target).name << " " << i << "," << c;
        EXPECT_EQ(At(i, 4 + c), expected) << platform::FormatInfo(target).name << " " << i << "," << c;
      }
    }
    // Widened and narrowed again, a 5-bit green is the same step of 6 bits.
    if (target == PixelFormat::Rgb565) {
      // A 5-bit green of 16 must come back as the 6-bit step 32 in bits 5..10.
      EXPECT_EQ(At(16, 1), 32u << 5);
    }
  }
}

TEST_F(RenderDeviceTest, DrawsWithTheSameStatesFollowEachTextureAndTargetFormatInTurn) {
  // Consecutive draws that set the same states again keep their set-up; a texture or target of
  // another format in between must still be drawn by its own conversion.
  std::shared_ptr<platform::Texture> keyed;
  ASSERT_EQ(device_->CreateTexture(4, 2, PixelFormat::Argb1555, TextureUsage::None, MemoryPool::Managed, keyed),
            VideoResult::Ok);
  // Red 0, green 18, blue 7, opaque.
  keyed->Level()->Pixels().SetPixel(0, 0, 0x8000u | 18u << 5 | 7u);  // green 18 widens to 37 of 63
  std::shared_ptr<platform::Texture> target;
  // An Rgb565 render target in the default pool, drawn into in the third step of each round.
  ASSERT_EQ(device_->CreateTexture(8, 8, PixelFormat::Rgb565, TextureUsage::RenderTarget, MemoryPool::Default, target),
            VideoResult::Ok);
  const std::uint32_t argb1555Texel = platform::UnpackArgb(0x8000u | 18u << 5 | 7u, PixelFormat::Argb1555);
  DTVERTEX quad[4];
  Quad(quad, 0, 0, 1, 1, 0, 0, 1, 1, 4, 2);
  // Round 1 repeats exactly the states of round 0, which exercises the reuse of an earlier set-up.
  for (int round = 0; round < 2; ++round) {
    // Round 0 ends with the texture level as the target, so each round restores the back buffer
    // first.
    device_->SetRenderTarget(back_);
    device_->SetStageState(StageState{});
    device_->SetTexture(Pattern());
    Draw(quad);
    EXPECT_EQ(At(0, 0), Texel(0, 0) & 0xFFFFFFu);
    device_->SetStageState(StageState{});
    device_->SetTexture(keyed);
    Draw(quad);
    EXPECT_EQ(At(0, 0), argb1555Texel & 0xFFFFFFu);
    std::shared_ptr<RenderSurface> level = target->Level();
    device_->SetRenderTarget(level);
    Draw(quad);
    EXPECT_EQ(level->Pixels().PixelAt(0, 0), platform::PackArgbNearest(argb1555Texel, PixelFormat::Rgb565));
    // Bits 5..10 of 5-6-5 hold green.
    EXPECT_EQ(level->Pixels().PixelAt(0, 0) >> 5 & 63u, 37u);
  }
}

// A run of quads drawn with one call must leave what drawing them one by one leaves: quads whose
// colour changes part-way (each needs its own painter), a stretched one among 1:1 ones, and
// indices that do not count up (the quads then come from where the indices point).
TEST_F(RenderDeviceTest, IndexedQuadsDrawnTogetherMatchTheQuadsDrawnOneByOne) {
  device_->SetTexture(Pattern());
  // Texture times diffuse for both colour and alpha, so the half-alpha colours blend with the
  // background.
  device_->SetStageState(StageState{TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse,
                                    TextureOp::Modulate, TextureArg::Texture, TextureArg::Diffuse});
  constexpr int kQuads = 5;
  std::shared_ptr<platform::VertexBuffer> vertices;
  ASSERT_EQ(device_->CreateVertexBuffer(4 * kQuads, MemoryPool::Managed, vertices), VideoResult::Ok);
  DTVERTEX* v = nullptr;
  ASSERT_EQ(vertices->Lock(0, 4 * kQuads, v), VideoResult::Ok);
  const std::uint32_t colours[kQuads] = {0xFFFFFFFF, 0xFFFFFFFF, 0x80FF8040, 0x80FF8040, 0xFFFFFFFF};
  // Quad j sits at x = 6j, on row j % 2. The colour changes at quad 2 and changes back at quad 4.
  for (int j = 0; j < kQuads; ++j) Quad(v + 4 * j, 6 * j, j % 2, 4, 2, 0, 0, 4, 2, 4, 2, colours[j]);
  // Vertices 12..15 belong to quad 3, which is replaced here by a 7 x 5 quad at (17, 1).
  Quad(v + 12, 17, 1, 7, 5, 0, 0, 4, 2, 4, 2, colours[3]);  // stretched
  vertices->Unlock();
  device_->SetStreamSource(vertices);
  struct Case {
    const char* name;
    bool countUp;
  };
  for (const Case& c : {Case{"counting up", true}, Case{"last quad first", false}}) {
    std::shared_ptr<platform::IndexBuffer> indices;
    ASSERT_EQ(device_->CreateIndexBuffer(4 * kQuads, MemoryPool::Managed, indices), VideoResult::Ok);
    std::uint16_t* index = nullptr;
    ASSERT_EQ(indices->Lock(index), VideoResult::Ok);
    for (int i = 0; i < 4 * kQuads; ++i) {
      const int quad = c.countUp ? i / 4 : kQuads - 1 - i / 4;
      // Index i points at corner i % 4 of its quad. In the descending case, quad 4's corners come
      // first.
      index[i] = static_cast<std::uint16_t>(4 * quad + i % 4);
    }
    indices->Unlock();
    device_->SetIndices(indices);
    ASSERT_EQ(device_->BeginScene(), VideoResult::Ok);
    device_->Clear(nullptr, 0, 0x00204060);
    // Each quad is drawn by its own call from index 4j, as the reference.
    for (int j = 0; j < kQuads; ++j) ASSERT_EQ(device_->DrawIndexedPrimitive(0, 4 * j, 4, 4 * j, 2), VideoResult::Ok);
    // A copy of the reference pixels, taken before the clear below overwrites the target.
    const platform::PixelBuffer oneByOne = back_->Pixels();
    device_->Clear(nullptr, 0, 0x00204060);
    ASSERT_EQ(device_->DrawIndexedQuads(0, 0, kQuads), VideoResult::Ok);
    ASSERT_EQ(device_->EndScene(), VideoResult::Ok);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(At(x, y), oneByOne.PixelAt(x, y)) << c.name << " at " << x << "," << y;
    // Starting at index 4 with five quads asks for more than the 20 indices and must be refused.
    EXPECT_EQ(device_->DrawIndexedQuads(0, 4, kQuads), VideoResult::InvalidCall) << c.name << ": past the indices";
  }
}

TEST_F(RenderDeviceTest, LostDevicesDropWorkAndResetOnceDefaultPoolObjectsAreGone) {
  std::shared_ptr<platform::Texture> target;
  // A default-pool render target, which must be released before Reset succeeds.
  ASSERT_EQ(
      device_->CreateTexture(8, 8, PixelFormat::Argb8888, TextureUsage::RenderTarget, MemoryPool::Default, target),
      VideoResult::Ok);
  ASSERT_EQ(device_->Present(), VideoResult::Ok);
  device_->MarkLost();
  EXPECT_EQ(device_->Present(), VideoResult::DeviceLost);
  // While lost, the clear is dropped and the never-drawn back buffer still reads 0.
  device_->Clear(nullptr, 0, 0xFFFFFFFF);
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(device_->TestCooperativeLevel(), VideoResult::DeviceLost);
  // Reset is refused as lost until AllowReset.
  EXPECT_EQ(device_->Reset(device_->Params()), VideoResult::DeviceLost);
  device_->AllowReset();
  EXPECT_EQ(device_->TestCooperativeLevel(), VideoResult::DeviceNotReset);
  EXPECT_EQ(device_->Reset(device_->Params()), VideoResult::InvalidCall);  // the render target is still held
  target.reset();
  EXPECT_EQ(device_->Reset(device_->Params()), VideoResult::InvalidCall);  // and so is the old back buffer
  back_.reset();
  ASSERT_EQ(device_->Reset(device_->Params()), VideoResult::Ok);
  EXPECT_EQ(device_->TestCooperativeLevel(), VideoResult::Ok);
  EXPECT_EQ(device_->Present(), VideoResult::Ok);
  // Only the presents on the two Ok lines are posted, not the one refused while lost.
  EXPECT_EQ(platform::PresentedFrames().PostedCount(), 2u);
}

// A loss from outside the drawing (the input script's) reaches every live device: it is lost at
// once, and may be reset as soon as the program asks.
TEST_F(RenderDeviceTest, ALossFromOutsideLosesEveryLiveDeviceReadyToBeReset) {
  platform::LoseRenderDevices();
  EXPECT_EQ(device_->Present(), VideoResult::DeviceLost);
  // No AllowReset is needed here: the outside loss is reported ready for a reset at once.
  EXPECT_EQ(device_->TestCooperativeLevel(), VideoResult::DeviceNotReset);
  // As in the previous test, the held back buffer would block Reset.
  back_.reset();
  ASSERT_EQ(device_->Reset(device_->Params()), VideoResult::Ok);
  EXPECT_EQ(device_->Present(), VideoResult::Ok);
}

// The device hands a spare buffer out again once nobody else holds it: it must come back as a
// new buffer would, and a buffer still held must never be handed out twice.
TEST_F(RenderDeviceTest, BuffersAskedForAgainAreFreshAndOnesStillHeldAreLeftAlone) {
  const auto fill = [](platform::VertexBuffer& buffer, float x) {
    DTVERTEX* v = nullptr;
    ASSERT_EQ(buffer.Lock(0, buffer.VertexCount(), v), VideoResult::Ok);
    // Only x, diffuse and rhw are written, which is enough to tell a renewed buffer from a reused
    // one.
    for (int i = 0; i < buffer.VertexCount(); ++i) v[i].x = x, v[i].diffuse = 0xFFFFFFFF, v[i].rhw = 2.0f;
    buffer.Unlock();
  };
  std::shared_ptr<platform::VertexBuffer> first;
  ASSERT_EQ(device_->CreateVertexBuffer(8, MemoryPool::Managed, first), VideoResult::Ok);
  fill(*first, 5.0f);
  device_->SetStreamSource(first);  // bound, as a sprite batch leaves it
  // The test's reference is dropped while the buffer is still bound. A buffer handed out next must
  // read as new, not with the 5, 2 and white written here.
  first.reset();
  std::shared_ptr<platform::VertexBuffer> second;
  ASSERT_EQ(device_->CreateVertexBuffer(3, MemoryPool::Managed, second), VideoResult::Ok);
  ASSERT_EQ(second->VertexCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(second->Data()[i].x, 0.0f);
    EXPECT_EQ(second->Data()[i].rhw, 1.0f);
    EXPECT_EQ(second->Data()[i].diffuse, 0u);
  }
  fill(*second, 7.0f);
  std::shared_ptr<platform::VertexBuffer> third;
  ASSERT_EQ(device_->CreateVertexBuffer(3, MemoryPool::Managed, third), VideoResult::Ok);
  // second is still held, so a new request must not return it, and writing third must leave
  // second's 7 in place.
  EXPECT_NE(third, second);
  fill(*third, 9.0f);
  EXPECT_EQ(second->Data()[2].x, 7.0f);
  // A locked spare is not renewed either.
  DTVERTEX* v = nullptr;
  ASSERT_EQ(third->Lock(0, 3, v), VideoResult::Ok);
  // The raw pointer is kept only to compare identity after the reference is dropped.
  platform::VertexBuffer* locked = third.get();
  third.reset();
  std::shared_ptr<platform::VertexBuffer> fourth;
  ASSERT_EQ(device_->CreateVertexBuffer(3, MemoryPool::Managed, fourth), VideoResult::Ok);
  EXPECT_NE(fourth.get(), locked);

  std::shared_ptr<platform::IndexBuffer> indices;
  ASSERT_EQ(device_->CreateIndexBuffer(4, MemoryPool::Managed, indices), VideoResult::Ok);
  std::uint16_t* index = nullptr;
  ASSERT_EQ(indices->Lock(index), VideoResult::Ok);
  for (int i = 0; i < 4; ++i) index[i] = static_cast<std::uint16_t>(100 + i);
  indices->Unlock();
  indices.reset();
  ASSERT_EQ(device_->CreateIndexBuffer(6, MemoryPool::Managed, indices), VideoResult::Ok);
  ASSERT_EQ(indices->IndexCount(), 6);
  // The 100-based values written into the released index buffer must not show through.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(indices->Data()[i], 0u);

  // Default-pool buffers are never kept: a reset needs them all gone.
  std::shared_ptr<platform::VertexBuffer> video;
  ASSERT_EQ(device_->CreateVertexBuffer(4, MemoryPool::Default, video), VideoResult::Ok);
  video.reset();
  // Both the back buffer and the released default-pool buffer must be gone from the device for
  // Reset to return Ok.
  back_.reset();
  device_->MarkLost();
  device_->AllowReset();
  EXPECT_EQ(device_->Reset(device_->Params()), VideoResult::Ok);
}

TEST_F(RenderDeviceTest, VideoMemoryLimitAppliesToRenderTargetsAndManagedTexturesOnly) {
  // 4096 bytes, exactly one 32 x 32 target of four bytes per pixel.
  platform::CurrentVideoSettings().videoMemoryBytes = 32 * 32 * 4;
  // The device is reopened so that it is created under the new limit.
  Open(PixelFormat::Xrgb8888);
  std::shared_ptr<platform::Texture> a, b, c;
  EXPECT_EQ(device_->CreateTexture(32, 32, PixelFormat::Argb8888, TextureUsage::RenderTarget, MemoryPool::Default, a),
            VideoResult::Ok);
  // The render target used the whole budget, so even one managed texel does not fit.
  EXPECT_EQ(device_->CreateTexture(1, 1, PixelFormat::Argb8888, TextureUsage::None, MemoryPool::Managed, b),
            VideoResult::OutOfVideoMemory);
  // Dynamic system-memory textures are not charged against the limit.
  EXPECT_EQ(device_->CreateTexture(32, 32, PixelFormat::Argb8888, TextureUsage::Dynamic, MemoryPool::SystemMemory, c),
            VideoResult::Ok);
}

TEST_F(RenderDeviceTest, BitmapTexturesKeyTheirColourAndPadWithTransparentBlack) {
  platform::BmpImage bitmap;
  bitmap.width = 3;
  bitmap.height = 1;
  bitmap.bitsPerPixel = 24;
  // Three 3-byte pixels take 9 bytes, and the row is padded to 12.
  bitmap.pitch = 12;
  // The bytes of each pixel run blue, green, red, as 0xFF030201 below shows.
  bitmap.pixels = {0xFF, 0x00, 0xFF, 0x01, 0x02, 0x03, 0xFF, 0x00, 0xFE, 0, 0, 0};  // magenta, 030201, FE00FF
  std::shared_ptr<platform::Texture> texture;
  ASSERT_EQ(platform::CreateTextureFromBitmap(*device_, bitmap, 4, 2, PixelFormat::Argb8888, TextureUsage::None,
                                              MemoryPool::Managed, 0xFFFF00FF, texture),
            VideoResult::Ok);
  const platform::PixelBuffer& texels = texture->Level()->Pixels();
  // The first pixel equals the key, so it becomes transparent black.
  EXPECT_EQ(texels.PixelAt(0, 0), 0u);
  EXPECT_EQ(texels.PixelAt(1, 0), 0xFF030201u);
  EXPECT_EQ(texels.PixelAt(2, 0), 0xFFFE00FFu);  // near the key is not the key
  // The 4 x 2 texture is larger than the 3 x 1 bitmap, so column 3 and row 1 are padding.
  EXPECT_EQ(texels.PixelAt(3, 0), 0u);
  EXPECT_EQ(texels.PixelAt(0, 1), 0u);
}

TEST_F(RenderDeviceTest, SpritesDrawTheirRectanglesModulatedAndLeaveTheStatesAlone) {
  device_->Clear(nullptr, 0, 0);
  std::unique_ptr<platform::Sprite> sprite;
  ASSERT_EQ(device_->CreateSprite(sprite), VideoResult::Ok);
  // Taken before the sprite runs, to check that End restores the stage state.
  const StageState before = device_->GetStageState();
  ASSERT_EQ(device_->BeginScene(), VideoResult::Ok);
  ASSERT_EQ(sprite->Begin(platform::kSpriteAlphaBlend), VideoResult::Ok);
  // Left, top, right and bottom: texels 2..3 of rows 0..1, drawn at (10, 3).
  const platform::PixelRect source{2, 0, 4, 2};
  ASSERT_EQ(sprite->Draw(Pattern(), &source, 10, 3, 0xFFFFFFFF), VideoResult::Ok);
  ASSERT_EQ(sprite->End(), VideoResult::Ok);
  device_->EndScene();
  EXPECT_EQ(At(10, 3), Texel(2, 0) & 0xFFFFFF);
  EXPECT_EQ(At(11, 4), Texel(3, 1) & 0xFFFFFF);
  // The 2-wide rectangle ends at 11, so pixel 12 keeps the cleared black.
  EXPECT_EQ(At(12, 3), 0u);
  EXPECT_EQ(device_->GetStageState().colorOp, before.colorOp);
  device_.reset();
  // The sprite outlives its device, and Begin then refuses with InvalidCall.
  EXPECT_EQ(sprite->Begin(0), VideoResult::InvalidCall);  // the device is gone, safely
}

}  // namespace
