#include <algorithm>
#include <bit>

#include "gfx/mosaic_kernels.h"
#include "gfx/mosaic_quotient.h"
#include "gfx/pixel_layouts.h"
#include "platform/video/field_scale.h"
#include "platform/video/kernel_choice.h"

namespace {

// The blocks' colours, a loop the vectoriser takes several blocks a step. `RedShift` 11 is
// 5-6-5, 10 is 1-5-5-5, 0 the 32-bit layout (8-bit channels, red at 16).
template <int RedShift>
[[gnu::always_inline]] inline void FloatColours(const ChannelSums* __restrict sums, int n, DWORD key, bool keyed,
                                                DWORD* __restrict colours) {
  for (int k = 0; k < n; ++k) {
    const ChannelSums s = sums[k];
    const float reciprocal = MosaicReciprocal(std::max(s.count, 1u));
    const unsigned red = MosaicQuotient(s.red, reciprocal), green = MosaicQuotient(s.green, reciprocal),
                   blue = MosaicQuotient(s.blue, reciprocal);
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
    const bool alone = (s.count == 0) | (keyed & (colour == key));
    colours[k] = alone ? kLeftAlone : colour;
  }
}

template <int RedShift>
void FloatColoursBaseline(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours) {
  FloatColours<RedShift>(sums, n, key, keyed, colours);
}
template <int RedShift>
[[gnu::target("avx2")]] void FloatColoursAvx2(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours) {
  FloatColours<RedShift>(sums, n, key, keyed, colours);
}

template <int RedShift>
void FloatColoursOnPath(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours) {
  if (platform::Avx2Kernels()) {
    FloatColoursAvx2<RedShift>(sums, n, key, keyed, colours);
  } else {
    FloatColoursBaseline<RedShift>(sums, n, key, keyed, colours);
  }
}

// Any count and layout: one division by a double reciprocal a block, or none where the count
// repeats the one before. Each sum is at most 255 counts and the count below 2^24, so the
// product with the reciprocal is within 2^-44 of the quotient, which, when not whole, is at
// least 2^-24 from the next whole number; the small lift truncates it as / does.
template <typename Compose>
void ReciprocalColours(const ChannelSums* sums, int n, DWORD key, bool keyed, DWORD* colours, Compose&& compose) {
  double inverse = 0.0;
  unsigned inverseOf = 0;
  for (int k = 0; k < n; ++k) {
    const ChannelSums& s = sums[k];
    colours[k] = kLeftAlone;
    if (s.count == 0) continue;
    if (s.count != inverseOf) {
      inverse = 1.0 / s.count;
      inverseOf = s.count;
    }
    const auto quotient = [inverse](unsigned sum) { return static_cast<unsigned>(sum * inverse + 0x1p-40); };
    const DWORD colour = compose(quotient(s.red), quotient(s.green), quotient(s.blue));
    if (!(keyed && colour == key)) colours[k] = colour;
  }
}

}  // namespace

void BandColours32(const ChannelSums* sums, int blocks, int mostCounted, DWORD key, bool keyed, DWORD* colours) {
  key &= 0xFFFFFFu;
  if (mostCounted <= kMosaicFloatCount) {
    FloatColoursOnPath<0>(sums, blocks, key, keyed, colours);
    return;
  }
  ReciprocalColours(sums, blocks, key, keyed, colours,
                    [](unsigned red, unsigned green, unsigned blue) { return red << 16 | green << 8 | blue; });
}

void BandColours16(const ChannelSums* sums, int blocks, int mostCounted, const DDPixelLayout& layout, DWORD key,
                   bool keyed, DWORD* colours) {
  if (mostCounted <= kMosaicFloatCount && IsLayout565(layout)) {
    FloatColoursOnPath<11>(sums, blocks, key, keyed, colours);
    return;
  }
  if (mostCounted <= kMosaicFloatCount && IsLayout555(layout)) {
    FloatColoursOnPath<10>(sums, blocks, key, keyed, colours);
    return;
  }
  const int shifts[3] = {layout.nRedShift, layout.nGreenShift, layout.nBlueShift};
  const unsigned maxes[3] = {static_cast<unsigned>(std::max(layout.nRedMax, 1)),
                             static_cast<unsigned>(std::max(layout.nGreenMax, 1)),
                             static_cast<unsigned>(std::max(layout.nBlueMax, 1))};
  ReciprocalColours(sums, blocks, key, keyed, colours, [&](unsigned red, unsigned green, unsigned blue) {
    return (red * maxes[0] / 255) << shifts[0] | (green * maxes[1] / 255) << shifts[1] |
           (blue * maxes[2] / 255) << shifts[2];
  });
}
