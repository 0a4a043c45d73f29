#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// An input cut into the files and steps a target hands the program: each part taken with Next
// is a 16-bit little-endian length and that many bytes (fewer when the input ends first); Rest is
// whatever remains. A seed is therefore the files themselves, each behind its length.
class InputParts {
 public:
  InputParts(const std::uint8_t* data, std::size_t size)
      : bytes_(reinterpret_cast<const char*>(data), size) {}

  std::string_view Next() {
    if (bytes_.size() < 2) {
      bytes_ = {};
      return {};
    }
    const std::size_t length =
        static_cast<std::uint8_t>(bytes_[0]) | static_cast<std::size_t>(static_cast<std::uint8_t>(bytes_[1])) << 8;
    bytes_.remove_prefix(2);
    const std::string_view part = bytes_.substr(0, std::min(length, bytes_.size()));
    bytes_.remove_prefix(part.size());
    return part;
  }

  std::string_view Rest() const { return bytes_; }

  // The part as Next reads it back: its length, then its bytes (at most 65535 of them).
  static std::string Framed(std::string_view part) {
    part = part.substr(0, 0xFFFF);
    std::string out;
    out += static_cast<char>(part.size() & 0xFF);
    out += static_cast<char>(part.size() >> 8);
    out += part;
    return out;
  }

 private:
  std::string_view bytes_;
};
