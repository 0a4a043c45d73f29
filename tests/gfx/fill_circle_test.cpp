// Filled circles: the disc of the circle equation in every mode, cut at the record's edges;
// under Direct3D a large one stretched from its scratch, in its place among batched fills.

#include <cmath>
#include <cstdint>
#include <string>

#include "gfx/dd_fill.h"
#include "gfx/fill_batch.h"
#include "gfx/pixel_draw.h"
#include "gfx_test_support.h"

namespace {

using gfxtest::Mode;
using gfxtest::PixelOf;

constexpr int kField = 40;
constexpr int kDisc = 209;

class FillCircleTest : public gfxtest::LibraryTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(InitWithPalette(GetParam()));
    field_ = gfxtest::ShownEntry(kField);
    disc_ = gfxtest::ShownEntry(kDisc);
  }
  static bool Direct3D() { return lpDTCon != nullptr; }
  static std::int64_t Distance2(int x, int y, int cx, int cy) {
    return std::int64_t{x - cx} * (x - cx) + std::int64_t{y - cy} * (y - cy);
  }

  DWORD field_ = 0;
  DWORD disc_ = 0;
};

TEST_P(FillCircleTest, DrawnDiscsAreThePixelsOfTheCircleEquationCutAtTheEdges) {
  struct Case {
    const char* name;
    int cx, cy, r;
  };
  const Case cases[] = {
      {"radius 1: the centre and its four neighbours", 100, 100, 1},
      {"small", 320, 240, 7},
      {"over the top-left corner", -3, 5, 10},
      {"over the bottom-right corner", 630, 475, 20},
      {"the largest drawn directly", 300, 200, kDirectCircleMax},
      {"radius 0 draws nothing", 50, 50, 0},
      {"a negative radius draws nothing", 50, 50, -4},
      {"wholly off the record", -200, 100, 50},
  };
  for (const Case& c : cases) {
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
    DDFillCircle(&SDBackBuffer, c.cx, c.cy, c.r, kDisc);
    const std::vector<std::uint32_t> pixels = gfxtest::ReadPixels(&SDBackBuffer);
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = c.r >= 1 && Distance2(x, y, c.cx, c.cy) <= std::int64_t{c.r} * c.r;
        if (pixels[static_cast<std::size_t>(y * 640 + x)] != (inside ? disc_ : field_) && ++wrong <= 3) {
          ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ")";
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// DirectDraw fills a large disc row by row like a small one; Direct3D stretches the scratch
// disc of radius 64 to 2r x 2r, so its edge may stray by a stretched texel.
TEST_P(FillCircleTest, LargeDiscsCoverTheirCircleAndNothingBeyondItsEdge) {
  for (const int r : {65, 150, 400}) {
    const int cx = 320, cy = 240;
    DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
    DDFillCircle(&SDBackBuffer, cx, cy, r, kDisc);
    const std::vector<std::uint32_t> pixels = gfxtest::ReadPixels(&SDBackBuffer);
    const double slack = Direct3D() ? 2.0 * r / (2 * kDirectCircleMax + 1) + 1.0 : 0.0;
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const double d = std::sqrt(static_cast<double>(Distance2(x, y, cx, cy)));
        const DWORD p = pixels[static_cast<std::size_t>(y * 640 + x)];
        const bool bad = Direct3D() ? (d <= r - slack && p != disc_) || (d >= r + slack && p != field_) ||
                                          (p != disc_ && p != field_)
                                    : p != (Distance2(x, y, cx, cy) <= std::int64_t{r} * r ? disc_ : field_);
        if (bad && ++wrong <= 3) ADD_FAILURE() << "r " << r << ": pixel (" << x << ", " << y << ")";
      }
    }
    EXPECT_EQ(wrong, 0) << r;
  }
}

TEST_P(FillCircleTest, AHugeRadiusCoversTheRecordWithoutWalkingItsRows) {
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
  DDFillCircle(&SDBackBuffer, 320, 240, 1 << 24, kDisc);
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
    EXPECT_EQ(PixelOf(&SDBackBuffer, x, y), disc_) << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FillCircleTest, testing::ValuesIn(gfxtest::kModes), gfxtest::PrintMode);

using StretchedCircleTest = FillCircleTest;

// Within an open fill batch a stretched disc lies over the fills queued before it and under
// those after it, and two of them in one batch keep their own colours.
TEST_P(StretchedCircleTest, ADiscStretchedInsideAFillBatchKeepsItsPlaceAndColour) {
  constexpr int kBefore = 120, kAfter = 130, kOther = 221;
  DDFillRect(&SDBackBuffer, 0, 0, 640, 480, kField);
  DDBeginFillBatch();
  DDFillRect(&SDBackBuffer, 150, 150, 40, 40, kBefore);
  DDFillCircle(&SDBackBuffer, 170, 170, 100, kDisc);
  DDFillRect(&SDBackBuffer, 160, 160, 20, 20, kAfter);
  DDFillCircle(&SDBackBuffer, 480, 240, 90, kOther);
  DDFlushFillBatch();
  EXPECT_EQ(DDFillBatch.bOpen, 0);
  EXPECT_EQ(PixelOf(&SDBackBuffer, 152, 152), disc_);  // the earlier fill is covered
  EXPECT_EQ(PixelOf(&SDBackBuffer, 170, 170), gfxtest::ShownEntry(kAfter));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 100, 170), disc_);
  EXPECT_EQ(PixelOf(&SDBackBuffer, 480, 240), gfxtest::ShownEntry(kOther));
  EXPECT_EQ(PixelOf(&SDBackBuffer, 480, 100), gfxtest::ShownEntry(kField));  // beyond its radius of 90
}

const Mode kDirect3DModes[] = {{"D3D32", 1, 32, 1}, {"D3D16", 1, 16, 0}};
INSTANTIATE_TEST_SUITE_P(Modes, StretchedCircleTest, testing::ValuesIn(kDirect3DModes), gfxtest::PrintMode);

}  // namespace
