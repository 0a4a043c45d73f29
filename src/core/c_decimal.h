#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/trunc_to_int.h"

// The number at the start of a text as the C library's atoi reads it: white space, a sign, the
// leading digits, and 0 when there are none. A number past the 32-bit range, which atoi leaves
// undefined, is held to the range's nearest end.
inline std::int32_t CDecimal(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Past 2^32 the magnitude only has to stay past either end.
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 32);
  }
  return SaturateToInt(negative ? -magnitude : magnitude);
}
