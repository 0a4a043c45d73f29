/*
 * Presents frames in an SDL window. ForWindow picks a renderer, preferring an accelerated one but
 * replacing an OpenGL renderer without a GPU with SDL's software renderer, and fixes the logical
 * size. Each Present goes through Show, which first applies the current display request, then
 * uploads pixels to a streaming texture that is recreated when the size or format changes, and
 * finally draws and presents. Draw clears to black, copies the last frame and layers the dialog
 * overlay on top. Redraw and SaveScreenshot reuse Draw, and hasFrame_ tells them whether a frame
 * has been uploaded.
 */
#include "platform/video/sdl_presenter.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/video/frame_mailbox.h"
#include "platform/video/frame_overlay.h"
#include "platform/video/png_writer.h"
#include "platform/video/renderer_choice.h"

namespace platform {
namespace {

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;

// An OpenGL renderer over an implementation without a GPU, unless the user named the renderer;
// `glName` then holds the implementation's renderer name.
bool DrawsOnTheProcessor(SDL_Renderer* renderer, std::string& glName) {
  // A renderer driver set by the user through SDL's hint is respected, even when it draws in
  // software.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) return false;
  SDL_RendererInfo info{};
  // The prefix test also matches the "opengles" and "opengles2" renderer names.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  // The renderer's context is the current one once it is made.
  using GetString = const unsigned char* (*)(unsigned int);
  // This is OpenGL's GL_RENDERER query; glGetString is fetched through SDL because it answers for
  // the current context.
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
  if (name == nullptr || !GlRendererDrawsInSoftware(reinterpret_cast<const char*>(name))) return false;
  glName = reinterpret_cast<const char*>(name);
  return true;
}

std::string RendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return "unnamed";
  return info.name;
}

}  // namespace

std::unique_ptr<SdlWindowPresenter> SdlWindowPresenter::ForWindow(SDL_Window* window, std::string* error,
                                                                  std::string* chosen) {
  if (window == nullptr) {
    if (error != nullptr) *error = "no window";
    return nullptr;
  }
  const bool vsync = CurrentDisplayRequest().vsync;
  const Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Index -1 lets SDL pick the first driver that supports the requested flags.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  std::string why;
  // The accelerated renderer is destroyed before the software one is made, so that only one
  // renderer is attached to the window at a time.
  if (std::string glName; renderer != nullptr && DrawsOnTheProcessor(renderer, glName)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    why = " (OpenGL draws without a GPU (" + glName + "); the software renderer is used)";
  }
  if (renderer == nullptr) {
    // The software renderer's picture goes to the window as the display's own image, not
    // through an OpenGL texture that would be drawn on the processor again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    return nullptr;
  }
  // `why` is empty unless the fallback happened, so `chosen` then holds only the renderer's name.
  if (chosen != nullptr) *chosen = RendererName(renderer) + why;
  SDL_RenderSetLogicalSize(renderer, kLogicalWidth, kLogicalHeight);
  std::unique_ptr<SdlWindowPresenter> presenter(new SdlWindowPresenter(window, renderer));
  // Only vsync is recorded as applied because the renderer was created with that flag; the other
  // fields are applied by the first ApplyDisplayRequest, wherever they differ from applied_.
  presenter->applied_.vsync = vsync;
  return presenter;
}

SdlWindowPresenter::SdlWindowPresenter(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer) {}

SdlWindowPresenter::~SdlWindowPresenter() {
  // The textures belong to the renderer, so they are destroyed before it is.
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (overlay_ != nullptr) SDL_DestroyTexture(overlay_);
  SDL_DestroyRenderer(renderer_);
}

void SdlWindowPresenter::ApplyDisplayRequest() {
  const DisplayRequest wanted = CurrentDisplayRequest();
  // Each setting is compared with the last applied one, so SDL is called only when a request has
  // changed.
  if (wanted.fullScreen != applied_.fullScreen) {
    SDL_SetWindowFullscreen(window_, wanted.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  if (wanted.vsync != applied_.vsync) SDL_RenderSetVSync(renderer_, wanted.vsync ? 1 : 0);
  if (wanted.cursorVisible != applied_.cursorVisible) SDL_ShowCursor(wanted.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
  applied_ = wanted;
}

namespace {

// The texture format that holds a device format's bytes as they are; 0 for one SDL lacks.
// The alpha bits are never shown: the frame is opaque, as the converted one is.
std::uint32_t TextureFormatOf(PixelFormat format) {
  switch (format) {
    case PixelFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Xrgb1555:
    case PixelFormat::Argb1555: return SDL_PIXELFORMAT_RGB555;
    case PixelFormat::Rgb888: return SDL_PIXELFORMAT_BGR24;
    case PixelFormat::Xrgb8888:
    case PixelFormat::Argb8888: return SDL_PIXELFORMAT_RGB888;
    case PixelFormat::Indexed8: return 0;
  }
  return 0;
}

}  // namespace

bool SdlWindowPresenter::Present(const Frame& frame) {
  // Frame pixels are 32-bit words, so the pitch is four bytes per pixel. For example, a 640-pixel
  // row is 2560 bytes.
  return Show(frame.pixels.data(), frame.width * 4, frame.width, frame.height, SDL_PIXELFORMAT_RGB888, frame.serial);
}

bool SdlWindowPresenter::Present(const DeviceFrame& frame) {
  const std::uint32_t format = TextureFormatOf(frame.image.format());
  // A format with no texture equivalent, such as Indexed8, is handed to the base presenter's
  // Present.
  if (format == 0) return Presenter::Present(frame);
  return Show(frame.image.data(), frame.image.pitch(), frame.image.width(), frame.image.height(), format, frame.serial);
}

bool SdlWindowPresenter::Show(const void* pixels, int pitch, int width, int height, std::uint32_t format,
                              std::uint64_t serial) {
  if (width <= 0 || height <= 0) return false;
  ApplyDisplayRequest();
  // The texture is rebuilt only on a change. For example, switching from a 640 x 480 RGB565 frame
  // to an XRGB8888 frame of the same size makes a new texture.
  if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height || textureFormat_ != format) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) return false;
    // Blending is turned off so that the unused alpha bits of the ARGB formats cannot make the
    // frame translucent.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = width;
    textureHeight_ = height;
    textureFormat_ = format;
  }
  if (SDL_UpdateTexture(texture_, nullptr, pixels, pitch) != 0) return false;
  // This is set before Draw so that a later Redraw or SaveScreenshot knows there is a frame to
  // copy.
  hasFrame_ = true;
  if (!Draw()) return false;
  SDL_RenderPresent(renderer_);
  // Only a renderer that really waits for the blank paces the game; any other leaves the
  // pacing to the frame limiter.
  SDL_RendererInfo info{};
  // A renderer may be created without the vsync flag it was asked for, so the flag is read back
  // from the renderer instead of being trusted from the request.
  const bool paced = applied_.vsync && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                     (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  PresentedFrames().SetDisplayPaced(paced);
  // A frame counts as shown only when the presentation waited for the blank.
  if (paced) PresentedFrames().MarkShown(serial);
  return true;
}

bool SdlWindowPresenter::Draw() {
  // The clear colour fills the letterbox bars around the logical 640 x 480 area.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (SDL_RenderClear(renderer_) != 0) return false;
  // Before any frame has been uploaded, only the overlay is drawn over black.
  if (hasFrame_ && SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
  return DrawOverlay();
}

// The dialogs' picture over the frame, scaled with it.
bool SdlWindowPresenter::DrawOverlay() {
  // A thread_local buffer keeps its capacity from call to call, so copying the overlay does not
  // allocate on every frame.
  thread_local std::vector<std::uint32_t> pixels;
  // When there is no overlay to copy, there is nothing to draw, and that still counts as success.
  if (!CopyFrameOverlay(pixels)) return true;
  if (overlay_ == nullptr) {
    overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kOverlayWidth,
                                 kOverlayHeight);
    if (overlay_ == nullptr) return false;
    // Blend mode lets the overlay's alpha show the frame through the parts without dialogs.
    SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
  }
  if (SDL_UpdateTexture(overlay_, nullptr, pixels.data(), kOverlayWidth * 4) != 0) return false;
  return SDL_RenderCopy(renderer_, overlay_, nullptr, nullptr) == 0;
}

bool SdlWindowPresenter::Redraw() {
  ApplyDisplayRequest();
  if (!Draw()) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

bool SdlWindowPresenter::SaveScreenshot(const std::string& hostPath) {
  std::vector<std::uint32_t> overlay;
  // Fails when there is neither a frame nor an overlay to show; the copied overlay is used only to
  // test that one exists.
  if ((!hasFrame_ && !CopyFrameOverlay(overlay)) || !Draw()) return false;
  // Read the whole output, letterbox included: the viewport of the logical size must not cut it.
  SDL_RenderSetViewport(renderer_, nullptr);
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  Frame shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // With the logical size dropped, SDL_RenderReadPixels uses output pixels rather than logical
  // ones, so the whole output is read, including the bars.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot.pixels.data(), width * 4);
  // The logical size is restored so that later frames scale as before; the present then shows the
  // picture that was just drawn.
  SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
  SDL_RenderPresent(renderer_);
  return read == 0 && WritePng(hostPath, shot);
}

}  // namespace platform
