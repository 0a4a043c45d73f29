/*
 * Emulates a graphics device in software. RenderSystem hands out devices once its fault checks
 * pass, and RenderDevice owns a back buffer and the bound target, texture, stream and indices. It
 * charges the surfaces and buffers it makes to a shared DeviceAccount, which holds the video
 * budget, and it turns every draw call into a RasterStrips call keyed by stateVersion_. A registry
 * of live devices, guarded by a mutex, lets LoseRenderDevices mark them all lost from another
 * thread, and Reset rebuilds the back buffer. Sprite queues rectangles and, at End, draws each
 * through DrawStrip with its own stage and blend states, then puts the device's states back.
 */
#include "platform/video/render_device.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/video/device_loss.h"
#include "platform/video/draw_device.h"
#include "platform/video/frame_mailbox.h"
#include "platform/video/pixel_rows.h"
#include "platform/video/video_settings.h"

namespace platform {
namespace {

// The five direct-colour formats accepted for back buffers, surfaces and textures; any other
// format makes creation answer InvalidCall.
bool IsTextureFormat(PixelFormat format) {
  return format == PixelFormat::Argb8888 || format == PixelFormat::Xrgb8888 || format == PixelFormat::Argb1555 ||
         format == PixelFormat::Xrgb1555 || format == PixelFormat::Rgb565;
}

}  // namespace

// ---- RenderSystem -----------------------------------------------------------------------------

std::unique_ptr<RenderSystem> RenderSystem::Create() {
  if (CurrentVideoSettings().Fails(RenderFault::CreateSystem)) return nullptr;
  return std::make_unique<RenderSystem>();
}

VideoResult RenderSystem::GetDeviceCaps(RenderCaps& out) const {
  if (CurrentVideoSettings().Fails(RenderFault::DeviceCaps)) return VideoResult::Failed;
  out = CurrentVideoSettings().caps;
  return VideoResult::Ok;
}

VideoResult RenderSystem::CreateDevice(bool hardwareVertexProcessing, const PresentParams& params,
                                       std::unique_ptr<RenderDevice>& out) {
  out.reset();
  // Both kinds build the same software device; only the fault consulted differs.
  const RenderFault fault = hardwareVertexProcessing ? RenderFault::HardwareDevice : RenderFault::SoftwareDevice;
  if (CurrentVideoSettings().Fails(fault)) return VideoResult::Failed;
  if (!IsTextureFormat(params.backBufferFormat)) return VideoResult::InvalidCall;
  auto device = std::make_unique<RenderDevice>(params);
  // The constructor leaves backBuffer_ null when allocation fails; the half-built device is then
  // destroyed here, which also removes it from g_live.
  if (device->backBuffer_ == nullptr) return VideoResult::OutOfMemory;
  out = std::move(device);
  return VideoResult::Ok;
}

// ---- RenderDevice -----------------------------------------------------------------------------

namespace {

// Counts every device ever made; each device takes the next count as the high bits of its state
// versions.
std::atomic<std::uint64_t> g_devices{0};

// The live devices, for a loss asked from outside the drawing (an input script).
std::mutex g_liveLock;
std::vector<RenderDevice*> g_live;

}  // namespace

// Each device is made lost and at once resettable, so TestCooperativeLevel answers DeviceNotReset
// right away. Destructors take the same lock, so no device is freed during the loop.
void LoseRenderDevices() {
  const std::lock_guard<std::mutex> hold(g_liveLock);
  for (RenderDevice* device : g_live) {
    device->MarkLost();
    device->AllowReset();
  }
}

// The device's number in the high bits keeps the versions of two devices apart; the count below
// it needs no atomic, as a device is used by one thread.
void RenderDevice::Touch() { ++stateVersion_; }

// The first device starts at 1 << 40 and the second at 2 << 40. Touch adds 1 to the low bits, so
// two devices share a version only after 2^40 state changes, and a version is never 0 (the "no
// reuse" set-up).
RenderDevice::RenderDevice(const PresentParams& params)
    : account_(std::make_shared<DeviceAccount>()),
      params_(params),
      stateVersion_((g_devices.fetch_add(1, std::memory_order_relaxed) + 1) << 40) {
  account_->videoLimit = CurrentVideoSettings().videoMemoryBytes;
  CreateBackBuffer();
  ApplyDisplayRequest();
  // A device is registered only after its back buffer and display request are in place.
  const std::lock_guard<std::mutex> hold(g_liveLock);
  g_live.push_back(this);
}

RenderDevice::~RenderDevice() {
  {
    const std::lock_guard<std::mutex> hold(g_liveLock);
    std::erase(g_live, this);
  }
  // Sprites that outlive the device are detached, so their calls then answer InvalidCall and their
  // destructors leave the freed vector alone.
  for (Sprite* sprite : sprites_) sprite->device_ = nullptr;
  if (!params_.windowed) RequestFullScreen(false);
}

void RenderDevice::ApplyDisplayRequest() const {
  RequestFullScreen(!params_.windowed);
  RequestVsync(params_.vsync);
}

VideoResult RenderDevice::CreateBackBuffer() {
  const PixelRect client = WindowClientRect();
  // A size of zero or less means the window's client size: a width of 0 with an 800-pixel-wide
  // client area gives 800.
  const int width = params_.backBufferWidth > 0 ? params_.backBufferWidth : client.Width();
  const int height = params_.backBufferHeight > 0 ? params_.backBufferHeight : client.Height();
  PixelBuffer pixels;
  if (!pixels.Allocate(width, height, params_.backBufferFormat)) return VideoResult::OutOfMemory;
  // The back buffer belongs to the device: it is not among the objects a Reset waits for.
  backBuffer_ = std::make_shared<RenderSurface>(std::move(pixels), account_, MemoryPool::Managed, 0, true);
  renderTarget_ = backBuffer_;
  return VideoResult::Ok;
}

VideoResult RenderDevice::MakeSurface(int width, int height, PixelFormat format, MemoryPool pool, bool renderTarget,
                                      std::shared_ptr<RenderSurface>& out) {
  out.reset();
  if (!IsTextureFormat(format)) return VideoResult::InvalidCall;
  PixelBuffer pixels;
  if (!pixels.Allocate(width, height, format)) return VideoResult::OutOfMemory;
  // System-memory surfaces cost no video bytes. Every other pool reserves the whole pixel size,
  // and a failed reservation leaves `out` null.
  const std::size_t videoBytes = pool == MemoryPool::SystemMemory ? 0 : pixels.byteCount();
  if (!account_->ReserveVideo(videoBytes)) return VideoResult::OutOfVideoMemory;
  out = std::make_shared<RenderSurface>(std::move(pixels), account_, pool, videoBytes, renderTarget);
  return VideoResult::Ok;
}

VideoResult RenderDevice::CreateTexture(int width, int height, PixelFormat format, TextureUsage usage, MemoryPool pool,
                                        std::shared_ptr<Texture>& out) {
  out.reset();
  const bool renderTarget = usage == TextureUsage::RenderTarget;
  // Render-target textures exist only in the default pool.
  if (renderTarget && pool != MemoryPool::Default) return VideoResult::InvalidCall;
  std::shared_ptr<RenderSurface> level;
  if (const VideoResult made = MakeSurface(width, height, format, pool, renderTarget, level); !Succeeded(made)) {
    return made;
  }
  out = std::make_shared<Texture>(std::move(level), usage);
  return VideoResult::Ok;
}

VideoResult RenderDevice::CreateOffscreenPlainSurface(int width, int height, PixelFormat format, MemoryPool pool,
                                                      std::shared_ptr<RenderSurface>& out) {
  return MakeSurface(width, height, format, pool, false, out);
}

namespace {

// The spare buffer renewed when nobody but the device holds it (as the spare, and perhaps as
// the bound stream, which every drawer binds again after asking for a buffer), else a new one,
// kept as the spare unless it lives in the default pool (whose objects must all be gone before
// a reset).
template <typename Buffer>
std::shared_ptr<Buffer> Renewed(std::shared_ptr<Buffer>& spare, const std::shared_ptr<Buffer>& bound, int count,
                                MemoryPool pool, const std::shared_ptr<DeviceAccount>& account) {
  // The spare counts once for itself and once more when it is also the bound buffer. A spare that
  // is bound and held by no one else has a use_count of 2, equal to holders, so it is renewed. A
  // caller still holding it gives 3, so a new buffer is made. A failed Renew also falls through to
  // a new buffer.
  const long holders = 1 + (bound == spare ? 1 : 0);
  if (spare != nullptr && spare.use_count() == holders && spare->Renew(count, pool)) return spare;
  auto made = std::make_shared<Buffer>(count, account, pool);
  if (pool != MemoryPool::Default) spare = made;
  return made;
}

}  // namespace

VideoResult RenderDevice::CreateVertexBuffer(int vertexCount, MemoryPool pool, std::shared_ptr<VertexBuffer>& out) {
  // Dropping the caller's previous pointer first keeps it from counting as a holder of the spare.
  out.reset();
  if (CurrentVideoSettings().Fails(RenderFault::VertexBuffer)) return VideoResult::OutOfVideoMemory;
  if (vertexCount <= 0) return VideoResult::InvalidCall;
  out = Renewed(spareVertices_, stream_, vertexCount, pool, account_);
  // Counts each request, whether it renewed the spare or made a new buffer.
  ++counts_.vertexBuffers;
  return VideoResult::Ok;
}

VideoResult RenderDevice::CreateIndexBuffer(int indexCount, MemoryPool pool, std::shared_ptr<IndexBuffer>& out) {
  out.reset();
  if (CurrentVideoSettings().Fails(RenderFault::IndexBuffer)) return VideoResult::OutOfVideoMemory;
  if (indexCount <= 0) return VideoResult::InvalidCall;
  out = Renewed(spareIndices_, indices_, indexCount, pool, account_);
  return VideoResult::Ok;
}

VideoResult RenderDevice::GetBackBuffer(std::shared_ptr<RenderSurface>& out) {
  out = backBuffer_;
  return out != nullptr ? VideoResult::Ok : VideoResult::InvalidCall;
}

VideoResult RenderDevice::CreateSprite(std::unique_ptr<Sprite>& out) {
  out = std::make_unique<Sprite>(this);
  return VideoResult::Ok;
}

VideoResult RenderDevice::SetRenderTarget(const std::shared_ptr<RenderSurface>& target) {
  if (target == nullptr || !target->IsRenderTarget()) return VideoResult::InvalidCall;
  // The target's format, not the target, is part of a painter's set-up: no new state version.
  if (target != renderTarget_) {
    ++counts_.targetChanges;
    // The watcher sees the new target before renderTarget_ is switched to it.
    if (watchTargets_) watchTargets_(*target);
    renderTarget_ = target;
  }
  return VideoResult::Ok;
}

VideoResult RenderDevice::Clear(const PixelRect* rects, int count, std::uint32_t argb) {
  if (renderTarget_ == nullptr) return VideoResult::InvalidCall;
  // While the device is lost, a clear does nothing but still reports success.
  if (lost_) return VideoResult::Ok;
  PixelBuffer& pixels = renderTarget_->Pixels();
  const std::uint32_t value = PackArgbNearest(argb, pixels.format());
  // A null list or a count of 0 clears the whole target; a negative count with a list clears
  // nothing.
  if (rects == nullptr || count == 0) {
    FillPixels(pixels, pixels.Bounds(), value);
    return VideoResult::Ok;
  }
  for (int i = 0; i < count; ++i) FillPixels(pixels, Intersect(rects[i], pixels.Bounds()), value);
  return VideoResult::Ok;
}

VideoResult RenderDevice::GetRenderTargetData(RenderSurface& renderTarget, RenderSurface& systemSurface) {
  if (!renderTarget.IsRenderTarget() || systemSurface.Pool() != MemoryPool::SystemMemory) {
    return VideoResult::InvalidCall;
  }
  return UpdateSurface(renderTarget, systemSurface);
}

VideoResult RenderDevice::UpdateSurface(RenderSurface& source, RenderSurface& target) {
  if (source.Width() != target.Width() || source.Height() != target.Height() || source.Format() != target.Format()) {
    return VideoResult::InvalidCall;
  }
  // Equal size and format have been checked above, so the whole source lands at (0, 0) of the
  // target.
  if (source.IsLocked() || target.IsLocked()) return VideoResult::SurfaceBusy;
  CopyPixels(target.Pixels(), 0, 0, source.Pixels(), source.Pixels().Bounds());
  return VideoResult::Ok;
}

void RenderDevice::SetSamplerState(int sampler, const SamplerState& state) {
  // Only stage 0 is ever textured; the other samplers are accepted and have no effect.
  // Address modes are read at each draw; no painter depends on them.
  if (sampler == 0) raster_.sampler = state;
}

VideoResult RenderDevice::BeginScene() {
  if (inScene_) return VideoResult::InvalidCall;
  inScene_ = true;
  return VideoResult::Ok;
}

VideoResult RenderDevice::EndScene() {
  if (!inScene_) return VideoResult::InvalidCall;
  inScene_ = false;
  return VideoResult::Ok;
}

VideoResult RenderDevice::DrawStrips(const DTVERTEX* vertices, int stripCount, int stripVertices) {
  // A strip needs at least 3 vertices, so DrawStrip with 0 primitives (2 vertices) is rejected
  // here.
  if (!inScene_ || renderTarget_ == nullptr || stripCount <= 0 || stripVertices < 3) return VideoResult::InvalidCall;
  const PixelBuffer* texels = texture_ != nullptr ? &texture_->Level()->Pixels() : nullptr;
  // Nothing is drawn while the device is lost, but the answer is still the one a real draw would
  // give.
  if (lost_) return CanRaster(renderTarget_->Format(), texels, raster_) ? VideoResult::Ok : VideoResult::InvalidCall;
  return RasterStrips(renderTarget_->Pixels(), vertices, stripCount, stripVertices, texels, raster_, stateVersion_)
             ? VideoResult::Ok
             : VideoResult::InvalidCall;
}

VideoResult RenderDevice::DrawStrip(const DTVERTEX* vertices, int primitiveCount) {
  // A strip of n triangles has n + 2 vertices.
  return DrawStrips(vertices, 1, primitiveCount + 2);
}

VideoResult RenderDevice::DrawPrimitive(int startVertex, int primitiveCount) {
  // A negative primitiveCount passes this check and is rejected by DrawStrips.
  if (stream_ == nullptr || startVertex < 0 || startVertex + primitiveCount + 2 > stream_->VertexCount()) {
    return VideoResult::InvalidCall;
  }
  return DrawStrip(stream_->Data() + startVertex, primitiveCount);
}

VideoResult RenderDevice::DrawIndexedPrimitive(int baseVertex, int minIndex, int vertexCount, int startIndex,
                                               int primitiveCount) {
  (void)minIndex;
  (void)vertexCount;
  if (stream_ == nullptr || indices_ == nullptr || startIndex < 0 || primitiveCount <= 0 ||
      startIndex + primitiveCount + 2 > indices_->IndexCount()) {
    return VideoResult::InvalidCall;
  }
  const int count = primitiveCount + 2;
  const std::uint16_t* index = indices_->Data() + startIndex;
  // Indices that count up from their first, as a sprite batch's do, name a stretch of the
  // stream that is drawn where it lies.
  const int first = baseVertex + index[0];
  bool consecutive = true;
  // Indices 8, 9, 10, 11 count up, so the stream is drawn in place; 0, 1, 2, 0 do not, so they are
  // gathered into scratch_.
  for (int i = 1; i < count && consecutive; ++i) consecutive = index[i] == index[0] + i;
  if (consecutive) {
    if (first < 0 || first + count > stream_->VertexCount()) return VideoResult::InvalidCall;
    return DrawStrip(stream_->Data() + first, primitiveCount);
  }
  // scratch_ belongs to the device and is reused across calls, so gathering does not allocate once
  // it has grown.
  scratch_.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int vertex = baseVertex + index[i];
    // One out-of-range index rejects the whole draw before anything is drawn.
    if (vertex < 0 || vertex >= stream_->VertexCount()) return VideoResult::InvalidCall;
    scratch_[static_cast<std::size_t>(i)] = stream_->Data()[vertex];
  }
  return DrawStrip(scratch_.data(), primitiveCount);
}

namespace {

// Whether indices count up by one from their first: a sprite batch's always do. Every index is
// looked at, without an early exit, so that the test of a batch's thousand runs by vectors.
bool CountsUp(const std::uint16_t* index, int count) {
  const int start = index[0];
  int differs = 0;
  // For indices 4, 5, 6, 7 each term is x ^ x = 0. Any mismatch leaves a set bit, including an
  // index that wraps past 65535 while start + i does not.
  for (int i = 1; i < count; ++i) differs |= index[i] ^ (start + i);
  return differs == 0;
}

}  // namespace

VideoResult RenderDevice::DrawIndexedQuads(int baseVertex, int startIndex, int quadCount) {
  if (stream_ != nullptr && indices_ != nullptr && startIndex >= 0 && quadCount > 0 &&
      quadCount <= (indices_->IndexCount() - startIndex) / 4) {
    const int count = 4 * quadCount;
    const std::uint16_t* index = indices_->Data() + startIndex;
    const int first = baseVertex + index[0];
    // The fast path makes one RasterStrips call for the whole run.
    if (CountsUp(index, count) && first >= 0 && first + count <= stream_->VertexCount()) {
      return DrawStrips(stream_->Data() + first, quadCount, 4);
    }
  }
  // The fallback draws each quad on its own. A failed quad does not stop the others, the last
  // failure is returned, and a quadCount of zero or less answers InvalidCall.
  VideoResult result = quadCount > 0 ? VideoResult::Ok : VideoResult::InvalidCall;
  for (int j = 0; j < quadCount; ++j) {
    const VideoResult drawn = DrawIndexedPrimitive(baseVertex, startIndex + 4 * j, 4, startIndex + 4 * j, 2);
    if (!Succeeded(drawn)) result = drawn;
  }
  return result;
}

VideoResult RenderDevice::Present() {
  // Loss is reported ahead of the scene check.
  if (lost_) return VideoResult::DeviceLost;
  if (inScene_) return VideoResult::InvalidCall;
  PresentedFrames().Post(backBuffer_->Pixels(), nullptr);
  return VideoResult::Ok;
}

VideoResult RenderDevice::TestCooperativeLevel() const {
  if (!lost_) return VideoResult::Ok;
  return resettable_ ? VideoResult::DeviceNotReset : VideoResult::DeviceLost;
}

VideoResult RenderDevice::Reset(const PresentParams& params) {
  if (lost_ && !resettable_) return VideoResult::DeviceLost;
  // The device's own backBuffer_ is one holder, and renderTarget_ is a second only when it is the
  // back buffer. Two holders while another surface is the target, or more than two, mean an
  // outside reference is left.
  if (account_->defaultPoolObjects > 0 || backBuffer_.use_count() > 2 ||
      (backBuffer_.use_count() == 2 && renderTarget_ != backBuffer_)) {
    return VideoResult::InvalidCall;
  }
  params_ = params;
  // Both device references are dropped before reallocation, so the old pixels are released before
  // the new buffer is allocated.
  renderTarget_.reset();
  backBuffer_.reset();
  // A failure returns before the states and loss flags are reset.
  if (const VideoResult made = CreateBackBuffer(); !Succeeded(made)) return made;
  raster_ = RasterState{};
  // The version changes after the states are reset, so later draws cannot reuse a set-up made for
  // the old states.
  Touch();
  texture_.reset();
  stream_.reset();
  indices_.reset();
  inScene_ = false;
  lost_ = false;
  resettable_ = false;
  ApplyDisplayRequest();
  return VideoResult::Ok;
}

void RenderDevice::MarkLost() {
  lost_ = true;
  // A new loss needs AllowReset again before Reset can succeed.
  resettable_ = false;
}

void RenderDevice::AllowReset() { resettable_ = true; }

// ---- Sprite -----------------------------------------------------------------------------------

Sprite::Sprite(RenderDevice* device) : device_(device) { device_->sprites_.push_back(this); }

Sprite::~Sprite() {
  // A null device_ means the device is already gone and has removed nothing for this sprite.
  if (device_ != nullptr) std::erase(device_->sprites_, this);
}

VideoResult Sprite::Begin(unsigned flags) {
  if (device_ == nullptr || begun_) return VideoResult::InvalidCall;
  begun_ = true;
  flags_ = flags;
  // Begin discards anything queued before it.
  items_.clear();
  return VideoResult::Ok;
}

VideoResult Sprite::Draw(const std::shared_ptr<Texture>& texture, const PixelRect* source, float x, float y,
                         std::uint32_t color) {
  if (device_ == nullptr || !begun_ || texture == nullptr) return VideoResult::InvalidCall;
  const PixelRect whole{0, 0, texture->Width(), texture->Height()};
  items_.push_back(Item{texture, source != nullptr ? *source : whole, x, y, color});
  return VideoResult::Ok;
}

VideoResult Sprite::End() {
  if (device_ == nullptr || !begun_) return VideoResult::InvalidCall;
  begun_ = false;
  if ((flags_ & kSpriteSortTexture) != 0) {
    // Sorting by pointer address groups items by texture, and stable_sort keeps queue order within
    // a group. The groups themselves follow address order, not queue order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.texture.get() < b.texture.get(); });
  }
  RenderDevice& device = *device_;
  // The device's states are saved here and restored after the last quad.
  const StageState savedStage = device.GetStageState();
  const BlendState savedBlend = device.GetBlendState();
  const std::shared_ptr<Texture> savedTexture = device.GetTexture();
  StageState stage;
  // Each texel's colour and alpha are multiplied by the item's colour, carried as the diffuse of
  // every vertex.
  stage.colorOp = stage.alphaOp = TextureOp::Modulate;
  stage.colorArg1 = stage.alphaArg1 = TextureArg::Texture;
  stage.colorArg2 = stage.alphaArg2 = TextureArg::Diffuse;
  device.SetStageState(stage);
  device.SetBlendState((flags_ & kSpriteAlphaBlend) != 0
                           ? BlendState{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha}
                           : BlendState{});
  VideoResult result = VideoResult::Ok;
  for (const Item& item : items_) {
    const float tw = static_cast<float>(item.texture->Width());
    const float th = static_cast<float>(item.texture->Height());
    const float w = static_cast<float>(item.source.Width());
    const float h = static_cast<float>(item.source.Height());
    // A source spanning 16 to 48 in a 64-wide texture gives uL 0.25, uR 0.75 and a width of 32.
    const float uL = item.source.left / tw, uR = item.source.right / tw;
    const float vT = item.source.top / th, vB = item.source.bottom / th;
    // The half-pixel shift puts the quad's corners on pixel corners. Under quad_raster.h's
    // coverage rule, an item at integral x therefore covers exactly pixels x..x+w-1.
    const float x = item.x - 0.5f, y = item.y - 0.5f;
    // The vertex order top-left, bottom-left, top-right, bottom-right makes a two-triangle strip.
    const DTVERTEX quad[4] = {{x, y, 0, 1, item.color, uL, vT},
                              {x, y + h, 0, 1, item.color, uL, vB},
                              {x + w, y, 0, 1, item.color, uR, vT},
                              {x + w, y + h, 0, 1, item.color, uR, vB}};
    // Setting the same texture again changes nothing, so a sorted run of one texture keeps its
    // rasteriser set-up.
    device.SetTexture(item.texture);
    // A failed quad does not stop the others; the last failure is returned.
    if (const VideoResult drawn = device.DrawStrip(quad, 2); !Succeeded(drawn)) result = drawn;
  }
  items_.clear();
  // The setters renew the state version only when a restored value differs from the sprite's.
  device.SetTexture(savedTexture);
  device.SetBlendState(savedBlend);
  device.SetStageState(savedStage);
  return result;
}

VideoResult Sprite::OnLostDevice() {
  // The queue is dropped and begun_ cleared, so Begin can be called again after the loss.
  items_.clear();
  begun_ = false;
  return device_ != nullptr ? VideoResult::Ok : VideoResult::InvalidCall;
}

VideoResult Sprite::OnResetDevice() { return device_ != nullptr ? VideoResult::Ok : VideoResult::InvalidCall; }

}  // namespace platform
