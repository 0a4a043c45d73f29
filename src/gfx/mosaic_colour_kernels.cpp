#include <algorithm>

#include "gfx/mosaic_kernels.h"
#include "gfx/pixel_layouts.h"
#include "platform/video/field_scale.h"
#include "platform/video/kernel_choice.h"

namespace {

// sum / count truncated, for counts of at most kMosaicFloatCount and sums of at most 255 a pixel:
// both are exact as floats, and a quotient that is not whole lies at least 1 / count below the
// next whole number, far more than half a float step at 255; so the rounded float quotient
// truncates to the integer one (the tests try every pair). Lanes of a vector divide alike.
[[gnu::always_inline]] inline unsigned FloatQuotient(unsigned sum, float count) {
  return static_cast<unsigned>(static_cast<int>(static_cast<float>(static_cast<int>(sum)) / count));
}

// The averages of the blocks' sums as pixels, a loop the vectoriser takes several blocks a step.
// `RedShift` 11 is 5-6-5, 10 is 1-5-5-5, 0 is the 32-bit layout (8-bit channels, red at 16).
template <int RedShift, typename Pixel>
[[gnu::always_inline]] inline void FloatColours(const ChannelSums* __restrict sums, int n, DWORD key, bool keyed,
                                                Pixel* __restrict colours, std::uint8_t* __restrict drawn) {
  for (int k = 0; k < n; ++k) {
    const ChannelSums s = sums[k];
    const float count = static_cast<float>(static_cast<int>(std::max(s.count, 1u)));
    const unsigned red = FloatQuotient(s.red, count), green = FloatQuotient(s.green, count),
                   blue = FloatQuotient(s.blue, count);
    DWORD colour;
    if constexpr (RedShift == 0) {
      colour = red << 16 | green << 8 | blue;
    } else {
      colour = static_cast<DWORD>(platform::Narrow5(static_cast<std::uint16_t>(red))) << RedShift |
               static_cast<DWORD>(RedShift == 11 ? platform::Narrow6(static_cast<std::uint16_t>(green))
                                                 : platform::Narrow5(static_cast<std::uint16_t>(green)))
                   << 5 |
               platform::Narrow5(static_cast<std::uint16_t>(blue));
    }
    colours[k] = static_cast<Pixel>(colour);
    drawn[k] = static_cast<std::uint8_t>(s.count != 0 && !(keyed && colour == key));
  }
}

template <int RedShift, typename Pixel>
void FloatColoursBaseline(const ChannelSums* sums, int n, DWORD key, bool keyed, Pixel* colours, std::uint8_t* drawn) {
  FloatColours<RedShift>(sums, n, key, keyed, colours, drawn);
}
template <int RedShift, typename Pixel>
[[gnu::target("avx2")]] void FloatColoursAvx2(const ChannelSums* sums, int n, DWORD key, bool keyed, Pixel* colours,
                                              std::uint8_t* drawn) {
  FloatColours<RedShift>(sums, n, key, keyed, colours, drawn);
}

template <int RedShift, typename Pixel>
void FloatColoursOnPath(const ChannelSums* sums, int n, DWORD key, bool keyed, Pixel* colours, std::uint8_t* drawn) {
  if (platform::Avx2Kernels()) {
    FloatColoursAvx2<RedShift>(sums, n, key, keyed, colours, drawn);
  } else {
    FloatColoursBaseline<RedShift>(sums, n, key, keyed, colours, drawn);
  }
}

// Any count and layout: one division by a double reciprocal a block, or none where the count
// repeats the one before. Each sum is at most 255 counts and the count below 2^24, so the
// product with the reciprocal is within 2^-44 of the quotient, which, when not whole, is at
// least 2^-24 from the next whole number; the small lift truncates it as / does.
template <typename Pixel, typename Compose>
void ReciprocalColours(const ChannelSums* sums, int n, DWORD key, bool keyed, Pixel* colours, std::uint8_t* drawn,
                       Compose&& compose) {
  double inverse = 0.0;
  unsigned inverseOf = 0;
  for (int k = 0; k < n; ++k) {
    const ChannelSums& s = sums[k];
    drawn[k] = 0;
    if (s.count == 0) continue;
    if (s.count != inverseOf) {
      inverse = 1.0 / s.count;
      inverseOf = s.count;
    }
    const auto quotient = [inverse](unsigned sum) { return static_cast<unsigned>(sum * inverse + 0x1p-40); };
    const DWORD colour = compose(quotient(s.red), quotient(s.green), quotient(s.blue));
    colours[k] = static_cast<Pixel>(colour);
    drawn[k] = static_cast<std::uint8_t>(!(keyed && colour == key));
  }
}

}  // namespace

void BandColours32(const ChannelSums* sums, int blocks, int mostCounted, DWORD key, bool keyed, DWORD* colours,
                   std::uint8_t* drawn) {
  key &= 0xFFFFFFu;
  if (mostCounted <= kMosaicFloatCount) {
    FloatColoursOnPath<0>(sums, blocks, key, keyed, colours, drawn);
    return;
  }
  ReciprocalColours(sums, blocks, key, keyed, colours, drawn,
                    [](unsigned red, unsigned green, unsigned blue) { return red << 16 | green << 8 | blue; });
}

void BandColours16(const ChannelSums* sums, int blocks, int mostCounted, const DDPixelLayout& layout, DWORD key,
                   bool keyed, WORD* colours, std::uint8_t* drawn) {
  if (mostCounted <= kMosaicFloatCount && IsLayout565(layout)) {
    FloatColoursOnPath<11>(sums, blocks, key, keyed, colours, drawn);
    return;
  }
  if (mostCounted <= kMosaicFloatCount && IsLayout555(layout)) {
    FloatColoursOnPath<10>(sums, blocks, key, keyed, colours, drawn);
    return;
  }
  const int shifts[3] = {layout.nRedShift, layout.nGreenShift, layout.nBlueShift};
  const unsigned maxes[3] = {static_cast<unsigned>(std::max(layout.nRedMax, 1)),
                             static_cast<unsigned>(std::max(layout.nGreenMax, 1)),
                             static_cast<unsigned>(std::max(layout.nBlueMax, 1))};
  ReciprocalColours(sums, blocks, key, keyed, colours, drawn, [&](unsigned red, unsigned green, unsigned blue) {
    return (red * maxes[0] / 255) << shifts[0] | (green * maxes[1] / 255) << shifts[1] |
           (blue * maxes[2] / 255) << shifts[2];
  });
}
