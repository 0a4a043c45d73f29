/*
 * Manages pixel storage that is aligned, zero-filled and has rows padded to a multiple of 4 bytes.
 * Allocate alone sets the size and the pitch; copying reallocates through it and then copies the
 * bytes, and Release returns a buffer to the empty state. PixelAt and SetPixel move 1 to 4 bytes
 * per pixel according to the format.
 */
#include "platform/video/pixel_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  // Rectangles that do not overlap give the default empty rectangle instead of inverted edges.
  if (r.Empty()) return {};
  return r;
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) { *this = other; }

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  if (this == &other) return *this;
  // Copying an empty buffer keeps only its format.
  if (other.empty()) {
    Release();
    format_ = other.format_;
    return *this;
  }
  // When allocation fails, Allocate has already released this buffer, so it stays empty with the
  // other's format.
  if (!Allocate(other.width_, other.height_, other.format_)) return *this;
  std::memcpy(bytes_.get(), other.bytes_.get(), byteCount());
  return *this;
}

bool PixelBuffer::Allocate(int width, int height, PixelFormat format) {
  Release();
  format_ = format;
  // Sides and total bytes are capped before multiplying, which keeps the size arithmetic from
  // overflowing.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(BytesPerPixel(format));
  // Rows round up to 4 bytes: 3 pixels of 3 bytes, 9 bytes, give a pitch of 12.
  const std::size_t pitch = (rowBytes + 3) & ~std::size_t{3};
  const std::size_t total = pitch * static_cast<std::size_t>(height);
  if (total > kMaxBytes) return false;
  // nothrow, so running out of memory returns false instead of throwing.
  auto* bytes = static_cast<std::uint8_t*>(::operator new[](total, std::align_val_t{kAlignment}, std::nothrow));
  if (bytes == nullptr) return false;
  std::memset(bytes, 0, total);
  bytes_.reset(bytes);
  width_ = width;
  height_ = height;
  pitch_ = static_cast<int>(pitch);
  return true;
}

void PixelBuffer::Release() {
  bytes_.reset();
  width_ = height_ = pitch_ = 0;
}

std::uint32_t PixelBuffer::PixelAt(int x, int y) const {
  const std::uint8_t* p = Row(y) + static_cast<std::ptrdiff_t>(x) * bytesPerPixel();
  switch (bytesPerPixel()) {
    // Pixels are read through memcpy and not by casting the pointer, because rows of 1 or 3 bytes
    // per pixel leave wider pixels unaligned; 4 bytes falls to the default.
    case 1: return *p;
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3: return LoadPixel24(p);
    default: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

void PixelBuffer::SetPixel(int x, int y, std::uint32_t value) {
  std::uint8_t* p = Row(y) + static_cast<std::ptrdiff_t>(x) * bytesPerPixel();
  switch (bytesPerPixel()) {
    case 1: *p = static_cast<std::uint8_t>(value); break;
    case 2: {
      const auto v = static_cast<std::uint16_t>(value);
      std::memcpy(p, &v, 2);
      break;
    }
    case 3: StorePixel24(p, value); break;
    default: std::memcpy(p, &value, 4); break;
  }
}

void PixelBuffer::Clear() {
  // Zeroes the pixels but keeps the size, format and storage.
  if (bytes_ != nullptr) std::memset(bytes_.get(), 0, byteCount());
}

}  // namespace platform
