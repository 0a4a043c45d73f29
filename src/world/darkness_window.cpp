/*
 * Keeps one screen-sized darkness surface with a hole for the light, and lays it over the target
 * with a keyed blit. The surface is redrawn only after a Reset or when the light's centre moves.
 * Draw fills the whole surface dark, then walks the light's rows clipped to the screen. It merges
 * each run of rows with equal columns into one FillLight call, and FillLight picks the hole's
 * colour from the shape.
 */
#include "world/darkness_window.h"

#include <algorithm>

#include "gfx/circle_lens.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"

namespace {

constexpr int kScreenWidth = DarknessWindow::kWidth;
constexpr int kScreenHeight = DarknessWindow::kHeight;
constexpr DWORD kDarknessColour = 16;
constexpr DWORD kLightColour = 0;

}  // namespace

LitSpan LitSpanOfRow(const LightShape& shape, std::int64_t i) {
  // Rows are half-open around the centre: radius 3 covers rows -3 to 2, and radius 0 covers none.
  if (i < -shape.radius || i >= shape.radius) return {};
  if (!shape.disc) return {-shape.radius, shape.radius};
  const int hw = DDCircleHalfWidth(shape.radius, i);
  return {-hw, hw};
}

void DarknessWindow::Reset(DDSURFACEDATA* surface, const LightShape& shape) {
  surface_ = surface;
  shape_ = shape;
  drawn_ = false;
}

void DarknessWindow::Show(DDSURFACEDATA* target, int cx, int cy) {
  if (surface_ == nullptr) return;
  if (!drawn_ || cx != drawnX_ || cy != drawnY_) Draw(cx, cy);
  DDBlt(target, 0, 0, kScreenWidth, kScreenHeight, surface_, 0, 0, DDBLT_KEYED);
}

void DarknessWindow::FillLight(int x, int y, int width, int height) {
  if (shape_.disc && shape_.fixedKey) {
    DDFillRectRGB(surface_, x, y, width, height, shape_.keyColour);
  } else {
    DDFillRect(surface_, x, y, width, height, kLightColour);
  }
}

void DarknessWindow::Draw(int cx, int cy) {
  drawn_ = true;
  drawnX_ = cx;
  drawnY_ = cy;
  DDFillRect(surface_, 0, 0, kScreenWidth, kScreenHeight, kDarknessColour);
  // The screen's columns of one row of the light; rows alike are filled as one rectangle, so a
  // square is one fill and a disc as many as its distinct rows on the screen.
  const auto columns = [&](int y) {
    // The sums are formed in 64 bits so a huge radius or centre cannot overflow. For example, cx
    // 630 with span [-20, 20) clips to columns [610, 640).
    const LitSpan s = LitSpanOfRow(shape_, std::int64_t{y} - cy);
    const std::int64_t from = std::max<std::int64_t>(std::int64_t{cx} + s.from, 0);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t{cx} + s.to, kScreenWidth);
    return from < to ? LitSpan{static_cast<int>(from), static_cast<int>(to)} : LitSpan{};
  };
  // Clamping both ends to the screen means a light wholly above or below it gives top == bottom,
  // so only the dark fill is drawn.
  const int top = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{cy} - shape_.radius, 0, kScreenHeight));
  const int bottom = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{cy} + shape_.radius, 0, kScreenHeight));
  for (int y = top; y < bottom;) {
    const LitSpan span = columns(y);
    int end = y + 1;
    while (end < bottom) {
      const LitSpan next = columns(end);
      if (next.from != span.from || next.to != span.to) break;
      ++end;
    }
    // A run whose columns fall wholly off the screen comes back empty and is skipped, but y still
    // advances past it.
    if (span.from < span.to) FillLight(span.from, y, span.to - span.from, end - y);
    y = end;
  }
}
