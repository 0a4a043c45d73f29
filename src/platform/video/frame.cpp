/*
 * Turns device images into XRGB frames and copies images into DeviceFrames. Both ConvertToFrame
 * overloads go through ConvertRows, which sizes the frame to the image and converts it row by row
 * through a colour table; images without a palette use an all-black table.
 */
#include "platform/video/frame.h"

#include <array>
#include <cstring>

#include "platform/video/format_tables.h"

namespace platform {

namespace {

void ConvertRows(const PixelBuffer& image, const std::uint32_t* colors, Frame& frame) {
  frame.width = image.width();
  frame.height = image.height();
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    ConvertRowToXrgb(image.Row(y), image.format(), frame.width, colors,
                     frame.pixels.data() + static_cast<std::size_t>(y) * frame.width);
  }
}

}  // namespace

void ConvertToFrame(const PixelBuffer& image, const Palette* palette, Frame& frame) {
  // All zeros, so an 8-bit image without a palette converts to black.
  static const std::array<std::uint32_t, Palette::kSize> kBlack{};
  ConvertRows(image, palette != nullptr ? palette->Xrgb().data() : kBlack.data(), frame);
}

void ConvertToFrame(const DeviceFrame& device, Frame& frame) {
  ConvertRows(device.image, device.colors.data(), frame);
  frame.serial = device.serial;
}

void DeviceFrame::Assign(const PixelBuffer& source, const Palette* palette) {
  // Storage is reused only when width, height and format match and an image already exists;
  // otherwise the copy assignment reallocates.
  if (image.width() == source.width() && image.height() == source.height() && image.format() == source.format() &&
      !image.empty()) {
    std::memcpy(image.data(), source.data(), source.byteCount());
  } else {
    image = source;
  }
  // Only 8-bit images refresh the colour table; for other formats the table keeps its earlier
  // contents.
  if (source.format() != PixelFormat::Indexed8) return;
  if (palette != nullptr) colors = palette->Xrgb();
  else colors.fill(0);
}

}  // namespace platform
