/*
 * Implements the surface backend's blits, fills, flips and device-context lending on top of each
 * surface's PixelBuffer. Blt checks or clips the target rectangle, then either fills it or hands
 * over to CopyFrom, which copies 1:1 when the sizes match and stretches otherwise. BltFast skips
 * the clipping and the stretch set-up. Readable is the source check that both blit kinds share:
 * the source must be usable, the rectangle must lie inside it and the formats must match. Every
 * path that changes pixels ends in Show, which posts a frame only for the primary; GetDC locks the
 * surface, and ReleaseDC must follow to unlock it.
 */
#include "platform/video/draw_surface.h"

#include "platform/video/frame_mailbox.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/video_settings.h"

namespace platform {
namespace {

// An empty rectangle never counts as inside, so an unclipped zero-sized blit fails with
// InvalidRect instead of drawing nothing; a rectangle equal to the bounds passes.
bool Inside(const PixelRect& rect, const PixelRect& bounds) {
  return !rect.Empty() && rect.left >= bounds.left && rect.top >= bounds.top && rect.right <= bounds.right &&
         rect.bottom <= bounds.bottom;
}

}  // namespace

DrawPalette::DrawPalette(const PaletteEntry* entries, std::shared_ptr<DeviceAccount> account)
    : Palette(entries), accounting_(std::move(account), MemoryPool::SystemMemory, 0) {}

Clipper::Clipper(std::shared_ptr<DeviceAccount> account)
    : accounting_(std::move(account), MemoryPool::SystemMemory, 0) {}

VideoResult Clipper::SetWindow(const void* window) {
  // The current settings can make this call fail before the window is stored.
  if (CurrentVideoSettings().Fails(DrawFault::ClipperWindow)) return VideoResult::Failed;
  window_ = window;
  return VideoResult::Ok;
}

DrawSurface::DrawSurface(PixelBuffer pixels, std::shared_ptr<DeviceAccount> account, MemoryPool pool,
                         std::size_t videoBytes, bool primary)
    : Surface(std::move(pixels), std::move(account), pool, videoBytes), primary_(primary) {}

VideoResult DrawSurface::SetColorKey(std::uint32_t low, std::uint32_t high) {
  // A key range is refused with InvalidCall, and any earlier key stays in place.
  if (low != high) return VideoResult::InvalidCall;
  colorKey_ = low;
  return VideoResult::Ok;
}

inline VideoResult DrawSurface::Readable(const DrawSurface& source, const PixelRect& from) const {
  // The caller has already checked the target's own usability, so a surface copied onto itself is
  // not checked twice.
  if (&source != this) {
    if (const VideoResult usable = source.Usable(); !Succeeded(usable)) return usable;
  }
  if (!Inside(from, source.pixels_.Bounds())) return VideoResult::InvalidRect;
  // No format conversion happens here: the source and the target must share one pixel format.
  if (source.Format() != Format()) return VideoResult::InvalidCall;
  return VideoResult::Ok;
}

VideoResult DrawSurface::Blt(const PixelRect* to, DrawSurface* source, const PixelRect* from, unsigned flags,
                             std::uint32_t fillValue) {
  if (const VideoResult usable = Usable(); !Succeeded(usable)) return usable;
  // The untouched target is kept for mapping source pixels, and clip is what actually gets
  // written.
  const PixelRect target = to != nullptr ? *to : pixels_.Bounds();
  PixelRect clip = target;
  if (clipper_ != nullptr) {
    // Only with a clipper is the target cut to the surface: a target of {-10,0,50,50} on a 640×480
    // surface gives a clip of {0,0,50,50}, and a target wholly outside returns Ok with nothing
    // drawn.
    clip = Intersect(target, pixels_.Bounds());
    if (clip.Empty()) return VideoResult::Ok;
  } else if (!Inside(target, pixels_.Bounds())) {
    return VideoResult::InvalidRect;
  }
  // A fill ignores source and from, so a null source is accepted here.
  if ((flags & kBltColorFill) != 0) {
    FillPixels(pixels_, clip, fillValue);
    Show();
    return VideoResult::Ok;
  }
  if (source == nullptr) return VideoResult::InvalidCall;
  const PixelRect sourceRect = from != nullptr ? *from : source->pixels_.Bounds();
  // The key is used only when the flag is set and the source has a key; CopyFrom checks the
  // source.
  return CopyFrom(target, clip, *source, sourceRect, (flags & kBltKeySrc) != 0);
}

VideoResult DrawSurface::BltFast(int x, int y, DrawSurface& source, const PixelRect* from, unsigned flags) {
  return BltFast(x, y, source, from != nullptr ? *from : source.pixels_.Bounds(), flags);
}

VideoResult DrawSurface::BltFast(int x, int y, DrawSurface& source, PixelRect sourceRect, unsigned flags) {
  if (const VideoResult usable = Usable(); !Succeeded(usable)) return usable;
  // The target takes the source rectangle's size and is never clipped: x=600 with a 64-wide source
  // on a 640-wide surface gives right=664 and InvalidRect.
  const PixelRect target{x, y, x + sourceRect.Width(), y + sourceRect.Height()};
  if (!Inside(target, pixels_.Bounds())) return VideoResult::InvalidRect;
  // Straight to the rows, without the stretch's set-up: a stage's tiles come this way hundreds
  // of times a frame.
  if (const VideoResult readable = Readable(source, sourceRect); !Succeeded(readable)) return readable;
  CopyOneToOne(x, y, source, sourceRect, (flags & kBltFastSrcColorKey) != 0);
  Show();
  return VideoResult::Ok;
}

void DrawSurface::CopyOneToOne(int x, int y, const DrawSurface& source, const PixelRect& from, bool keyed) {
  // The keyed flag on a source without a key falls back to a plain copy.
  if (keyed && source.colorKey_.has_value()) {
    CopyPixelsKeyed(pixels_, x, y, source.pixels_, from, *source.colorKey_);
  } else {
    CopyPixels(pixels_, x, y, source.pixels_, from);
  }
}

VideoResult DrawSurface::CopyFrom(const PixelRect& to, const PixelRect& clip, DrawSurface& source,
                                  const PixelRect& from, bool keyed) {
  if (const VideoResult readable = Readable(source, from); !Succeeded(readable)) return readable;
  if (to.Width() == from.Width() && to.Height() == from.Height()) {
    // The source part is the clip shifted by the source's offset: to {-10,0,50,50}, clip
    // {0,0,50,50} and from {0,0,60,50} give part {10,0,60,50}, copied to (0,0).
    const PixelRect part{from.left + clip.left - to.left, from.top + clip.top - to.top,
                         from.left + clip.right - to.left, from.top + clip.bottom - to.top};
    CopyOneToOne(clip.left, clip.top, source, part, keyed);
  } else {
    // The stretch receives both the unclipped target and the clip, with runs that step one pixel
    // over the whole source rectangle.
    StretchCopy copy;
    copy.to = to;
    copy.clip = clip;
    copy.columns = SampleRun{from.left, 1, from.Width()};
    copy.rows = SampleRun{from.top, 1, from.Height()};
    copy.keyed = keyed && source.colorKey_.has_value();
    // A key of 0 stands in when the source has none; it is used only when copy.keyed is set.
    copy.key = source.colorKey_.value_or(0);
    StretchPixels(pixels_, source.pixels_, copy);
  }
  Show();
  return VideoResult::Ok;
}

VideoResult DrawSurface::SetPalette(std::shared_ptr<DrawPalette> palette) {
  if (CurrentVideoSettings().Fails(DrawFault::AttachPalette)) return VideoResult::Failed;
  // Palettes attach only to 8-bit surfaces; other formats get InvalidCall.
  if (Format() != PixelFormat::Indexed8) return VideoResult::InvalidCall;
  palette_ = std::move(palette);
  return VideoResult::Ok;
}

VideoResult DrawSurface::SetClipper(std::shared_ptr<Clipper> clipper) {
  if (CurrentVideoSettings().Fails(DrawFault::AttachClipper)) return VideoResult::Failed;
  clipper_ = std::move(clipper);
  return VideoResult::Ok;
}

VideoResult DrawSurface::GetAttachedBackBuffer(std::shared_ptr<DrawSurface>& out) {
  out.reset();
  // out is cleared first, so on failure the caller holds no buffer.
  if (CurrentVideoSettings().Fails(DrawFault::AttachedSurface) || flipBuffers_.empty()) return VideoResult::Failed;
  out = flipBuffers_.front();
  return VideoResult::Ok;
}

VideoResult DrawSurface::Flip() {
  // Only a primary that has flip buffers attached can flip.
  if (flipBuffers_.empty()) return VideoResult::InvalidCall;
  if (const VideoResult usable = Usable(); !Succeeded(usable)) return usable;
  // Every buffer is checked before any swap, so a failure leaves the chain as it was.
  for (const std::shared_ptr<DrawSurface>& buffer : flipBuffers_) {
    if (const VideoResult usable = buffer->Usable(); !Succeeded(usable)) return usable;
  }
  // primary <- buffer 0 <- buffer 1 ... <- old primary
  std::swap(pixels_, flipBuffers_.front()->pixels_);
  // With buffers B0 and B1 holding b0 and b1, the primary ends up showing b0, B0 holds b1 and B1
  // holds the old primary's pixels.
  for (std::size_t i = 1; i < flipBuffers_.size(); ++i)
    std::swap(flipBuffers_[i - 1]->pixels_, flipBuffers_[i]->pixels_);
  Show();
  return VideoResult::Ok;
}

VideoResult DrawSurface::GetDC(DeviceContext& out) {
  // out is reset first, so a failed lock hands out no pixels.
  out = DeviceContext{};
  LockedRect locked;
  if (const VideoResult result = Lock(locked); !Succeeded(result)) return result;
  // The flag lets only one ReleaseDC unlock the surface per GetDC.
  dcOut_ = true;
  out.pixels = &pixels_;
  out.palette = palette_.get();
  return VideoResult::Ok;
}

VideoResult DrawSurface::ReleaseDC() {
  // Calling ReleaseDC without an earlier GetDC returns NotLocked and leaves the lock alone.
  if (!dcOut_) return VideoResult::NotLocked;
  dcOut_ = false;
  Unlock();
  Show();
  return VideoResult::Ok;
}

// The palette pointer may be null; an 8-bit frame without a palette is then seen as black.
void DrawSurface::PostFrame() { PresentedFrames().Post(pixels_, palette_.get()); }

}  // namespace platform
