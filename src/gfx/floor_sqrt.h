#pragma once

#include <cmath>
#include <cstdint>

// floor(sqrt(v)) for v >= 0, exact for every 64-bit value a radius squared can take: the double
// root is close, and the steps put it right where rounding moved it across a whole number.
inline std::int64_t FloorSqrt(std::int64_t v) {
  auto s = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}
