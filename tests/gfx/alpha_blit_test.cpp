/*
 * Checks the alpha blits pixel by pixel in each display mode the suite is instantiated with,
 * covering the DirectDraw depths of 8, 16 and 32 bits and the Direct3D back buffer, and then
 * checks the row kernels against per-pixel rules on both kernel paths. The fixture writes the test
 * palette, starts the library in the instance's mode and loads the palette and transparent colour
 * before any test draws. Surfaces made through Record are released in TearDown before the library
 * shuts down. Pixels go in through PutPixel and come out through PixelOf, so each check reads
 * single target pixels after a blit.
 */
#include <random>
#include <string>
#include <vector>

#include "gfx/alpha_blit.h"
#include "gfx/blend_kernels.h"
#include "gfx/blend_table.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/pixel_layouts.h"
#include "gfx_test_support.h"
#include "support/kernel_paths.h"

namespace {

using gfxtest::Mode;
using gfxtest::PixelOf;

// Writes the first m_nBytes bytes of value at pixel (x, y); the offset multiplies the pitch by
// bytes per pixel, so the pitch is counted in pixels, and on a little-endian machine those bytes
// are the value's low ones, so 0xF81F fills a 16-bit pixel; the lock is released when it leaves
// scope.
void PutPixel(DDSURFACEDATA* record, int x, int y, DWORD value) {
  cSurfaceLock lock(record);
  ASSERT_NE(lock.m_lpBits, nullptr);
  std::memcpy(lock.m_lpBits + (static_cast<std::ptrdiff_t>(y) * lock.m_nPitch + x) * lock.m_nBytes, &value,
              static_cast<std::size_t>(lock.m_nBytes));
}

class AlphaBlits : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  // The palette file has to exist before it is loaded, and the transmit setting reads the same
  // bitmap and must answer 1.
  void SetUp() override {
    LibraryTest::SetUp();
    WriteFile("bmp/plt/Palette.bmp", gfxtest::PaletteBitmap());
    ASSERT_TRUE(Init(GetParam()));
    ASSERT_TRUE(DDLoadPaletteFromFile(DDPalette, "bmp\\plt\\Palette.bmp"));
    ASSERT_EQ(DDSetTransmit("bmp\\plt\\Palette.bmp"), 1);
  }
  void TearDown() override {
    for (DDSURFACEDATA& r : records_) DDReleaseSurface(&r);
    LibraryTest::TearDown();
  }
  // Surfaces default to video memory; each one is kept in records_, so TearDown frees it.
  DDSURFACEDATA* Record(int w, int h, int memoryType = DTMEMORYTYPE_VIDEO_RT) {
    DDSURFACEDATA& r = records_.emplace_back();
    EXPECT_TRUE(DDCreateSurface(&r, w, h, 1, 0, memoryType, 0, 0));
    return &r;
  }
  int Bpp() const { return GetParam().bpp; }
  bool Direct3D() const { return GetParam().backend == 1; }
  DDSurfaceVector records_;
};

// One source pixel over one target pixel, and what the target becomes.
struct PixelCase {
  const char* mode;
  DWORD target;
  DWORD source;
  int flags;
  DWORD expected;
  const char* why;
};

TEST_P(AlphaBlits, SoftwarePixelRulesOfEachPath) {
  // The transparent colours of the test palette (magenta): 0xF81F at 16 and 0xFF00FF at 32 bits.
  const PixelCase cases[] = {
      {"DD8", 9, 0, 1, 9, "a keyed source of index 0 is left out"},
      {"DD8", 0, 7, 1, 7, "a target of index 0 takes the source"},
      {"DD8", 9, 7, 1, 9 * 3 + 7, "table[target * 256 + source]"},
      {"DD8", 9, 0, 0, 9 * 3, "unkeyed, index 0 is looked up too"},
      {"DD16", 0xFFFF, 0x0000, 1, 15u << 11 | 31u << 5 | 15u, "31 under 0 gives 15, 63 gives 31"},
      {"DD16", 0x1234, 0xF81F, 1, 0x1234, "the keyed transparent colour is left out"},
      {"DD16", 0xF81F, 0x1234, 1, 0x1234, "a transparent target takes the source"},
      {"DD32", 0xAB102030, 0x00304050, 1, 0xAB203040, "bytes averaged, the fourth kept"},
      {"DD32", 0x00FF00FF, 0x11223344, 1, 0x00223344, "a transparent target takes the source bytes"},
      {"DD32", 0x01020304, 0x00FF00FF, 1, 0x01020304, "keyed"},
      {"D3D32", 0x00102030, 0x80304050, 1, 0xFF203040, "alpha 255 whatever either alpha was"},
      {"D3D32", 0xFF102030, 0x00304050, 1, 0xFF102030, "a keyed texel of alpha 0 is left out"},
      {"D3D32", 0xFF102030, 0x00304050, 0, 0xFF203040, "unkeyed it mixes"},
      // Full-screen back buffer (5-6-5) under an A1R5G5B5 texture: green 31 over 0 gives 31.
      {"D3D16", 0x0000, 0x83E0, 1, 31u << 5, "texture green doubled into six bits"},
      {"D3D16", 0x1234, 0x5000 | 0x001F, 1, 0x1234, "bits 15 and 13 clear: left out"},
      {"D3D16", 0x0000, 0x2000 | 0x001F, 1, 4u << 11 | 15u, "bit 13 alone (red 8) is drawn"},
  };
  for (const PixelCase& c : cases) {
    if (std::string(c.mode) != GetParam().name) continue;
    SCOPED_TRACE(c.why);
    // At 8 bits the table is filled so that the entry at target × 256 + source holds target × 3 +
    // source, cut to a byte; target 9 under source 7 thus reads 34.
    if (Bpp() == 8) {
      std::vector<BYTE> table(kBlendTableSize);
      for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(a * 256 + b)] = static_cast<BYTE>(a * 3 + b);
      std::copy(table.begin(), table.end(), DDBlendTable);
    }
    // Under Direct3D the target is the back buffer; for D3D16 a source of 0x2000 | 0x1F has red 8
    // and blue 31 in its 5-bit texture fields, which halve against a black target to red 4 and
    // blue 15.
    DDSURFACEDATA* target = Direct3D() ? &SDBackBuffer : Record(4, 4);
    DDSURFACEDATA* source = Record(4, 4, DTMEMORYTYPE_SYSTEM);
    PutPixel(target, 1, 1, c.target);
    PutPixel(source, 0, 0, c.source);
    EXPECT_TRUE(DDBltAlpha(target, 1, 1, 1, 1, source, 0, 0, c.flags, DDBlendTable, 200));
    // For DD16, red 31 widens to 255 and 0 stays 0; half of 255 is 127, narrowed back to 15 in
    // five bits, while green 63 also gives 127, narrowed to 31 in six.
    EXPECT_EQ(PixelOf(target, 1, 1), c.expected);
  }
}

TEST_P(AlphaBlits, ARectangleHalfOutsideTheTargetDrawsItsInsideHalf) {
  DDSURFACEDATA* target = Record(8, 8, DTMEMORYTYPE_SYSTEM);
  DDSURFACEDATA* source = Record(8, 8, DTMEMORYTYPE_SYSTEM);
  // At 8 bits every table entry is 77, so blending 30 over 20 gives a colour other than the
  // target's 20.
  if (Bpp() == 8) std::fill(std::begin(DDBlendTable), std::end(DDBlendTable), BYTE{77});
  DDFillRect(target, 0, 0, 8, 8, 20);
  DDFillRect(source, 0, 0, 8, 8, 30);
  const DWORD before = PixelOf(target, 3, 3);
  // Drawing 8 wide from column 4 covers columns 4 to 11, so only columns 4 to 7 land on the 8-wide
  // target and column 3 must keep its colour.
  EXPECT_TRUE(DDBltAlpha(target, 4, 0, 8, 8, source, 0, 0, 0, DDBlendTable, 0));
  EXPECT_EQ(PixelOf(target, 3, 3), before);
  EXPECT_NE(PixelOf(target, 4, 3), before);
  EXPECT_NE(PixelOf(target, 7, 7), before);
}

TEST_P(AlphaBlits, Direct3DQuadHonoursTheTransparency) {
  if (!Direct3D()) GTEST_SKIP() << "the quad is Direct3D's";
  DDSURFACEDATA* source = Record(4, 4);
  DDFillRect(source, 0, 0, 4, 4, 200);
  // Clears the back buffer's corner, fills it with colour 10, blends the source of colour 200 over
  // it at the given alpha and reads the pixel at (2, 2).
  auto drawn = [&](int alpha) {
    DDFillRect(&SDBackBuffer, 0, 0, 4, 4, 0);
    DDFillRect(&SDBackBuffer, 0, 0, 4, 4, 10);
    DDBltAlpha(&SDBackBuffer, 0, 0, 4, 4, source, 0, 0, 1, DDBlendTable, alpha);
    return PixelOf(&SDBackBuffer, 2, 2);
  };
  const DWORD background = drawn(255);
  const DWORD opaque = drawn(0);
  const DWORD half = drawn(128);
  EXPECT_NE(background, opaque);
  DDFillRect(&SDBackBuffer, 0, 0, 4, 4, 10);
  EXPECT_EQ(background, PixelOf(&SDBackBuffer, 2, 2)) << "255 leaves the target";
  EXPECT_NE(half, opaque);
  EXPECT_NE(half, background);
  DDFillRect(&SDBackBuffer, 0, 0, 4, 4, 10);
  DDBltHalf(&SDBackBuffer, 0, 0, 4, 4, source, 0, 0, 1, DDBlendTable);
  EXPECT_EQ(PixelOf(&SDBackBuffer, 2, 2), half);
  EXPECT_EQ(drawn(300), background) << "beyond 255 is clamped, not wrapped to opaque";
}

TEST_P(AlphaBlits, BlendTableTakesTheFirst65536BytesRefusesAShortFileAndNeverLoadsUnderDirect3D) {
  std::fill(std::begin(DDBlendTable), std::end(DDBlendTable), BYTE{0});
  // Three files: exactly 65536 bytes of 5, one byte short of that in 6s, and 70000 bytes of 7
  // whose byte at index 65535 is 8, so a table taken from its first 65536 bytes ends in 8.
  WriteFile("bmp/hbt/hbt01.dat", std::string(kBlendTableSize, '\x05'));
  WriteFile("bmp/hbt/hbt02.dat", std::string(kBlendTableSize - 1, '\x06'));
  std::string longer(70000, '\x07');
  longer[kBlendTableSize - 1] = '\x08';
  WriteFile("bmp/hbt/hbt03.dat", longer);
  EXPECT_TRUE(DDLoadBlendTable(DDBlendTable, "bmp\\hbt\\hbt01.dat"));
  // Under Direct3D every load reports success yet leaves the zeroed table as it was.
  EXPECT_EQ(DDBlendTable[65535], Direct3D() ? 0 : 5);
  EXPECT_EQ(DDLoadBlendTable(DDBlendTable, "bmp\\hbt\\hbt02.dat"), Direct3D());
  EXPECT_EQ(DDLoadBlendTable(DDBlendTable, "bmp\\hbt\\missing.dat"), Direct3D());
  EXPECT_EQ(DDBlendTable[0], Direct3D() ? 0 : 5) << "a refused file leaves the table";
  EXPECT_TRUE(DDLoadBlendTable(DDBlendTable, "bmp\\hbt\\hbt03.dat")) << "a 70,000-byte table";
  EXPECT_EQ(DDBlendTable[0], Direct3D() ? 0 : 7);
  EXPECT_EQ(DDBlendTable[65535], Direct3D() ? 0 : 8) << "its first 65536 bytes";
}

INSTANTIATE_TEST_SUITE_P(Modes, AlphaBlits, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

// The row kernels against the rules written pixel by pixel, on random pixels, on the baseline
// and the AVX2 path.
using BlendKernels = kerneltest::KernelPaths;

// A fixed seed gives the same random pixels on each run; 257 pixels is an odd count, so a kernel
// that works in blocks leaves a tail, and about one pixel in four is set to the key colour so that
// both the keyed-source and transparent-target branches run.
TEST_P(BlendKernels, EveryKernelMatchesItsPerPixelRule) {
  std::mt19937 random(1234);
  constexpr int n = 257;
  const DDPixelLayout tex{10, 5, 0, 15, 31, 31, 31, 1};
  const DDPixelLayout back{11, 5, 0, 0, 31, 63, 31, 0};
  const DDPixelLayout dd565{11, 5, 0, 0, 31, 63, 31, 0};
  std::vector<BYTE> table(kBlendTableSize);
  for (BYTE& b : table) b = static_cast<BYTE>(random());
  for (int round = 0; round < 20; ++round) {
    std::vector<BYTE> s8(n), t8(n);
    std::vector<WORD> s16(n), t16(n);
    std::vector<DWORD> s32(n), t32(n);
    for (int i = 0; i < n; ++i) {
      s8[i] = static_cast<BYTE>(random() % 4 == 0 ? 0 : random());
      t8[i] = static_cast<BYTE>(random() % 4 == 0 ? 0 : random());
      s16[i] = static_cast<WORD>(random() % 4 == 0 ? 0xF81F : random());
      t16[i] = static_cast<WORD>(random() % 4 == 0 ? 0xF81F : random());
      s32[i] = random() % 4 == 0 ? 0x00FF00FFu : static_cast<DWORD>(random());
      t32[i] = random() % 4 == 0 ? 0x00FF00FFu : static_cast<DWORD>(random());
    }
    for (bool keyed : {false, true}) {
      std::vector<BYTE> r8 = t8;
      BlendRow8(r8.data(), s8.data(), n, table.data(), keyed);
      std::vector<WORD> r16k = t16, r16t = t16, r16b = t16, r565 = t16;
      BlendRow16Key565(r565.data(), s16.data(), n, 0xF81F, keyed);
      EXPECT_TRUE(IsLayout565(dd565));
      Blend16Tables tables;
      MakeBlend16Tables(tables, dd565);
      BlendRow16Key(r16k.data(), s16.data(), n, tables, 0xF81F, keyed);
      BlendRow16Texture(r16t.data(), s16.data(), n, tex, keyed);
      BlendRow16Back(r16b.data(), s16.data(), n, tex, back, keyed);
      std::vector<DWORD> r32k = t32, r32a = t32;
      BlendRow32Key(r32k.data(), s32.data(), n, 0x00FF00FF, keyed);
      BlendRow32Alpha(r32a.data(), s32.data(), n, keyed);
      for (int i = 0; i < n; ++i) {
        const unsigned s = s8[i], d = t8[i];
        EXPECT_EQ(r8[i], keyed && s == 0 ? d : (d == 0 ? s : table[d * 256 + s]));
        auto field = [](unsigned p, int shift, int max) { return (p >> shift) & static_cast<unsigned>(max); };
        {
          const unsigned sp = s16[i], dp = t16[i];
          unsigned mixed = 0;
          const int shifts[3] = {11, 5, 0}, maxes[3] = {31, 63, 31};
          for (int c = 0; c < 3; ++c) {
            // Each field is widened to 0..255 as value × 255 / max, the two are summed and halved,
            // and the result is narrowed by × max / 255; red 31 over 0 gives 255 / 2 = 127,
            // narrowed to 15.
            const unsigned sum = field(sp, shifts[c], maxes[c]) * 255 / maxes[c] + field(dp, shifts[c], maxes[c]) * 255 / maxes[c];
            mixed |= ((sum >> 1) * maxes[c] / 255) << shifts[c];
          }
          EXPECT_EQ(r16k[i], keyed && sp == 0xF81F ? dp : (dp == 0xF81F ? sp : mixed));
          EXPECT_EQ(r565[i], r16k[i]);
          // The texture mix averages the 5-bit fields and always sets bit 15.
          unsigned tmix = 1u << 15;
          for (int c = 0; c < 3; ++c) {
            const int shift = c == 0 ? 10 : c == 1 ? 5 : 0;
            tmix |= (((field(sp, shift, 31) + field(dp, shift, 31)) >> 1) & 31) << shift;
          }
          // A keyed texel is skipped only when bits 15 and 13 are both clear.
          const bool skip = keyed && (sp & 0xA000) == 0;
          EXPECT_EQ(r16t[i], skip ? dp : tmix);
          // Against the 5-6-5 back buffer, texture red at shift 10 meets back red at shift 11, and
          // the 5-bit texture green is doubled before it is averaged with the 6-bit green.
          const unsigned bmix = ((field(sp, 10, 31) + field(dp, 11, 31)) >> 1) << 11 |
                                ((field(dp, 5, 63) + 2 * field(sp, 5, 31)) >> 1) << 5 |
                                ((field(sp, 0, 31) + field(dp, 0, 31)) >> 1);
          EXPECT_EQ(r16b[i], skip ? dp : bmix);
        }
        {
          const DWORD sp = s32[i], dp = t32[i];
          DWORD avg = 0;
          for (int b = 0; b < 3; ++b) avg |= ((((sp >> (8 * b)) & 0xFF) + ((dp >> (8 * b)) & 0xFF)) >> 1) << (8 * b);
          // A transparent target takes the source's colour bytes; the key kernel keeps the
          // target's top byte, while the alpha kernel always writes 0xFF there and skips a keyed
          // source whose alpha is 0.
          const DWORD colour = dp == 0x00FF00FF ? (sp & 0xFFFFFF) : avg;
          EXPECT_EQ(r32k[i], keyed && sp == 0x00FF00FF ? dp : ((dp & 0xFF000000u) | colour));
          EXPECT_EQ(r32a[i], keyed && (sp >> 24) == 0 ? dp : (0xFF000000u | avg));
        }
      }
    }
  }
}

// The 5-6-5 mix takes shortcuts per field that hold for every pair of fields; every red pair
// meets every green pair here (blue pairs cycling through beside them), at an odd start and
// length so that the last pixels take the plain loop.
TEST_P(BlendKernels, The565MixEqualsTheWidenedRuleForEveryPairOfFields) {
  // Reference tables giving the widened-average rule for every pair of 5-bit and every pair of
  // 6-bit field values.
  unsigned mix5[32][32], mix6[64][64];
  for (unsigned a = 0; a < 64; ++a) {
    for (unsigned b = 0; b < 64; ++b) {
      if (a < 32 && b < 32) mix5[a][b] = ((a * 255 / 31 + b * 255 / 31) >> 1) * 31 / 255;
      mix6[a][b] = ((a * 255 / 63 + b * 255 / 63) >> 1) * 63 / 255;
    }
  }
  std::vector<WORD> s, t;
  s.reserve(1 << 22);
  t.reserve(1 << 22);
  // 64 × 64 green pairs times 32 × 32 red pairs make 4194304 = 1 << 22 pixels; each pair's high
  // bits go to the source and its low bits to the target, and blue pairs cycle by (red × 37 +
  // green) mod 1024.
  for (unsigned green = 0; green < 64 * 64; ++green) {
    for (unsigned red = 0; red < 32 * 32; ++red) {
      const unsigned blue = (red * 37 + green) % (32 * 32);
      s.push_back(static_cast<WORD>((red >> 5) << 11 | (green >> 6) << 5 | blue >> 5));
      t.push_back(static_cast<WORD>((red & 31) << 11 | (green & 63) << 5 | (blue & 31)));
    }
  }
  const std::vector<WORD> before = t;
  // The run starts at pixel 3 and takes size - 4 pixels, so pixels 0 to 2 and the last pixel lie
  // outside it and must stay unchanged.
  const int n = static_cast<int>(s.size()) - 4;
  BlendRow16Key565(t.data() + 3, s.data() + 3, n, 0xF81F, true);
  int wrong = 0;
  // Reporting stops after five mismatches, so a failing kernel does not flood the output.
  for (int i = 3; i < 3 + n && wrong < 5; ++i) {
    const unsigned sp = s[i], dp = before[i];
    const unsigned mixed = mix5[sp >> 11][dp >> 11] << 11 | mix6[(sp >> 5) & 63][(dp >> 5) & 63] << 5 |
                           mix5[sp & 31][dp & 31];
    const unsigned want = sp == 0xF81F ? dp : (dp == 0xF81F ? sp : mixed);
    if (t[i] != want) {
      ++wrong;
      ADD_FAILURE() << std::hex << "source " << sp << " under target " << dp << " gave " << t[i] << ", not " << want;
    }
  }
  EXPECT_EQ(t[0], before[0]);
  EXPECT_EQ(t.back(), before.back()) << "past the run";
}

INSTANTIATE_TEST_SUITE_P(Paths, BlendKernels, testing::Values(false, true), kerneltest::PathName);

}  // namespace
