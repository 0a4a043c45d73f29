#pragma once

#include <cstdint>
#include <type_traits>

// Arithmetic that wraps at its width, as the game's own 32-bit sums, differences and products
// did: a flow's "+" past the top comes out at the bottom, and stored games rely on it. It is
// done in unsigned arithmetic, whose wrap is defined, so that it is the same with or without
// the compiler's own wrapping option, and a build that checks signed overflow without that
// option reports only the ones nobody meant.

// The low bits of a wider value, read as the signed type T (two's complement).
template <typename T>
constexpr T WrapTo(std::int64_t v) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint64_t>(v)));
}

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
