#pragma once

#include <cstdint>

namespace platform {

// Channel conversions between 5- and 6-bit fields and 8-bit components by a
// multiply and a shift, each equal to its integer division for every value
// (checked below at compile time) and within 16 bits, so that pixel loops using
// them vectorise.

// f * 255 / 31 and f * 255 / 63: a field widened as UnpackArgb widens it.
constexpr std::uint16_t Widen5(std::uint16_t f) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(f * 1053u) >> 7);
}
constexpr std::uint16_t Widen6(std::uint16_t f) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(f * 259u + 3u) >> 6);
}

// c * 31 / 255 and c * 63 / 255: a component truncated to a field. The factors and shifts also
// serve loops that keep components in wider lanes (the product of a component stays below 2^16).
constexpr unsigned kNarrow5Factor = 249, kNarrow5Shift = 11;
constexpr unsigned kNarrow6Factor = 253, kNarrow6Shift = 10;
constexpr std::uint16_t Narrow5(std::uint16_t c) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(c * kNarrow5Factor) >> kNarrow5Shift);
}
constexpr std::uint16_t Narrow6(std::uint16_t c) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(c * kNarrow6Factor) >> kNarrow6Shift);
}

// The same by the high half of one 16-bit multiply, as AVX2's mulhi takes it, for a field held at
// bit 5 (as 5-6-5 and 1-5-5-5 pixels keep green) or at bit 9: Widen6(f) is
// (f << 5) * kWiden6At5 >> 16, Widen5(f) is (f << 5) * kWiden5At5 >> 16 and
// (f << 9) * kWiden5At9 >> 16; Narrow6(c) is c * kNarrow6High >> 16.
constexpr std::uint16_t kWiden6At5 = 8290;
constexpr std::uint16_t kWiden5At5 = 16848;
constexpr std::uint16_t kWiden5At9 = 1053;
constexpr std::uint16_t kNarrow6High = 253 << 6;

namespace field_scale_check {
constexpr bool AllExact() {
  for (std::uint16_t f = 0; f < 32; ++f)
    if (Widen5(f) != f * 255 / 31) return false;
  for (std::uint16_t f = 0; f < 64; ++f)
    if (Widen6(f) != f * 255 / 63 || ((f << 5) * kWiden6At5 >> 16) != f * 255 / 63) return false;
  for (std::uint16_t f = 0; f < 32; ++f)
    if (((f << 5) * kWiden5At5 >> 16) != f * 255 / 31 || ((f << 9) * kWiden5At9 >> 16) != f * 255 / 31) return false;
  for (std::uint16_t c = 0; c < 256; ++c)
    if (Narrow5(c) != c * 31 / 255 || Narrow6(c) != c * 63 / 255 || (c * kNarrow6High >> 16) != c * 63 / 255)
      return false;
  return true;
}
static_assert(AllExact(), "a multiply-shift differs from its division");
}  // namespace field_scale_check

}  // namespace platform
