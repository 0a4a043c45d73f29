/*
 * Reads and writes clipboard text through SDL while SDL's video part is initialised; otherwise it
 * keeps the text in one process-wide string behind a mutex.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
std::string g_headless;

}  // namespace

std::string ClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_headless;
  }
  // SDL hands back an allocated string, which is copied and then freed with SDL_free.
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string result = text;
  SDL_free(text);
  return result;
}

void SetClipboardText(std::string_view utf8) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    const std::lock_guard<std::mutex> hold(g_lock);
    g_headless = std::string(utf8);
    return;
  }
  SDL_SetClipboardText(std::string(utf8).c_str());
}

}  // namespace platform
