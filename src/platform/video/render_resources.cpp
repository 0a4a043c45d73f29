/*
 * Holds the CPU-side data of device resources: render surfaces built on Surface, one-level
 * textures that share a RenderSurface, and vertex and index buffers kept in vectors. Each buffer
 * owns an AccountedObject, so its device's live-object counts include it for the buffer's
 * lifetime. A locked flag guards the contents: Lock sets it and hands out a pointer into the
 * vector, Unlock clears it, and Renew refuses while it is set.
 */
#include "platform/video/render_resources.h"

namespace platform {

RenderSurface::RenderSurface(PixelBuffer pixels, std::shared_ptr<DeviceAccount> account, MemoryPool pool,
                             std::size_t videoBytes, bool renderTarget)
    : Surface(std::move(pixels), std::move(account), pool, videoBytes), renderTarget_(renderTarget) {}

Texture::Texture(std::shared_ptr<RenderSurface> level, TextureUsage usage) : level_(std::move(level)), usage_(usage) {}

VertexBuffer::VertexBuffer(int vertexCount, std::shared_ptr<DeviceAccount> account, MemoryPool pool)
    : accounting_(std::move(account), pool, 0), vertices_(static_cast<std::size_t>(vertexCount)) {}

VideoResult VertexBuffer::Lock(int first, int count, DTVERTEX*& out) {
  // `out` is cleared first so that a failed call leaves no stale pointer. With 4 vertices, Lock(2,
  // 2, p) gives &vertices_[2], while Lock(3, 2, p) fails because 3 + 2 > 4.
  out = nullptr;
  if (locked_) return VideoResult::SurfaceBusy;
  if (first < 0 || count < 0 || first + count > VertexCount()) return VideoResult::InvalidCall;
  locked_ = true;
  out = vertices_.data() + first;
  return VideoResult::Ok;
}

VideoResult VertexBuffer::Unlock() {
  if (!locked_) return VideoResult::NotLocked;
  locked_ = false;
  return VideoResult::Ok;
}

bool VertexBuffer::Renew(int vertexCount, MemoryPool pool) {
  // The pool must match the one counted at construction, since the accounting is not redone here;
  // assign reuses the vector's storage when the new count fits.
  if (locked_ || pool != accounting_.pool()) return false;
  vertices_.assign(static_cast<std::size_t>(vertexCount), DTVERTEX{});
  return true;
}

IndexBuffer::IndexBuffer(int indexCount, std::shared_ptr<DeviceAccount> account, MemoryPool pool)
    : accounting_(std::move(account), pool, 0), indices_(static_cast<std::size_t>(indexCount)) {}

VideoResult IndexBuffer::Lock(std::uint16_t*& out) {
  out = nullptr;
  if (locked_) return VideoResult::SurfaceBusy;
  locked_ = true;
  out = indices_.data();
  return VideoResult::Ok;
}

VideoResult IndexBuffer::Unlock() {
  if (!locked_) return VideoResult::NotLocked;
  locked_ = false;
  return VideoResult::Ok;
}

bool IndexBuffer::Renew(int indexCount, MemoryPool pool) {
  if (locked_ || pool != accounting_.pool()) return false;
  indices_.assign(static_cast<std::size_t>(indexCount), 0);
  return true;
}

}  // namespace platform
