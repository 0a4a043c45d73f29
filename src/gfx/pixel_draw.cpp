/*
 * Draws single pixels, circle outlines and filled discs on a surface record. It also switches the
 * full-screen display to and from a state in which a system message box can be shown. Pixels and
 * outlines go one pixel at a time through DDSetPixel, which fills a 1x1 rectangle on the lpDTCon
 * path and colour-fills through the DirectDraw surface otherwise. Filled discs are drawn as row
 * fills, except large ones on the lpDTCon path, which are drawn into a scratch surface and
 * stretched. DDMesBox wraps the box between DDSetDialogBoxMode(1) and (0), and
 * DDConnectBoxPresenter installs it for full-screen use.
 */
#include "gfx/pixel_draw.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/report_log.h"
#include "gfx/core_blit.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/fill_batch.h"
#include "gfx/floor_sqrt.h"
#include "gfx/render_target.h"
#include "gfx/sprite_batch.h"
#include "platform/video/display.h"

void DDSetPixel(DDSURFACEDATA* lpDst, int x, int y, DWORD dwPalNum) {
  // Points outside the record are dropped, so an outline may run past its edges.
  if (lpDst == nullptr || x < 0 || x >= lpDst->nWidth || y < 0 || y >= lpDst->nHeight) return;
  if (lpDTCon != nullptr) {
    DDFillRect(lpDst, x, y, 1, 1, dwPalNum);
    return;
  }
  if (lpDst->lpDDraw == nullptr || lpDst->lpDDraw->lpSurface == nullptr) return;
  const DWORD value = PalNumToRGB(dwPalNum);
  const platform::PixelRect rect{x, y, x + 1, y + 1};
  lpDst->lpDDraw->lpSurface->Blt(&rect, nullptr, nullptr, platform::kBltColorFill | platform::kBltWait, value);
}

void DDDrawCircle(DDSURFACEDATA* lpDst, int cx, int cy, int r, DWORD dwPalNum) {
  if (r < 1) return;
  // Midpoint circle: each step plots one point in every octant, and d decides whether y steps
  // inward. For r = 1, d starts at 1, so (0, 1) and its mirrors are plotted, then y drops to 0 and
  // the loop ends. Where px is 0 or equals py, mirrored points coincide and are set twice.
  int px = 0, py = r, d = 3 - 2 * r;
  while (px <= py) {
    const int points[8][2] = {{cx + px, cy + py}, {cx - px, cy + py}, {cx + px, cy - py}, {cx - px, cy - py},
                              {cx + py, cy + px}, {cx - py, cy + px}, {cx + py, cy - px}, {cx - py, cy - px}};
    for (const auto& p : points) DDSetPixel(lpDst, p[0], p[1], dwPalNum);
    if (d < 0) {
      d += 4 * px + 6;
    } else {
      d += 4 * (px - py) + 10;
      py -= 1;
    }
    px += 1;
  }
}

namespace {

// One fill per row of the disc that lies on the record's rows.
void FillDiscRows(DDSURFACEDATA* lpDst, int cx, int cy, int r, DWORD dwPalNum) {
  // Squares are taken in 64 bits so that r * r cannot overflow an int. Rows are clipped to the
  // record's height, while columns are passed to DDFillRect as they are.
  const std::int64_t rr = std::int64_t{r} * r;
  const int first = static_cast<int>(std::max<std::int64_t>(std::int64_t{cy} - r, 0));
  const int last = static_cast<int>(std::min<std::int64_t>(std::int64_t{cy} + r, lpDst->nHeight - 1));
  for (int y = first; y <= last; ++y) {
    const std::int64_t dy = y - cy;
    // Each row spans floor(sqrt(r^2 - dy^2)) on either side of cx. For r = 2 and dy = 1 that is 1,
    // giving a row 3 wide.
    const auto half = static_cast<int>(FloorSqrt(rr - dy * dy));
    DDFillRect(lpDst, cx - half, y, 2 * half + 1, 1, dwPalNum);
  }
}

// The scratch disc in the colour, stretched over the target. The fills queued before it are
// drawn first and the batch opened again after it, so that the disc keeps its place among them
// and the scratch is drawn before it is read.
bool FillCircleStretched(DDSURFACEDATA* lpDst, int cx, int cy, int r, DWORD dwPalNum) {
  constexpr int kSide = 2 * kDirectCircleMax + 1;
  // The scratch surface is created once, sized for the largest direct disc. If creating it fails,
  // it is released and false sends the caller back to row fills.
  if (SDCircleSD.lpDT == nullptr && !DDCreateSurface(&SDCircleSD, kSide, kSide, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
    DDReleaseSurface(&SDCircleSD);
    return false;
  }
  const bool batchOpen = DDFillBatch.bOpen != 0;
  if (batchOpen) DDFlushFillBatch();
  // The scratch is cleared before every disc so that nothing of the previous disc remains.
  DDFillSurface(&SDCircleSD, 0);
  DDBeginFillBatch();
  FillDiscRows(&SDCircleSD, kDirectCircleMax, kDirectCircleMax, kDirectCircleMax, dwPalNum);
  DDFlushFillBatch();
  DDBltStretch(lpDst, cx - r, cy - r, 2 * r, 2 * r, &SDCircleSD, 0, 0, kSide, kSide, DDBLT_KEYED);
  if (batchOpen) DDBeginFillBatch();
  return true;
}

}  // namespace

void DDFillCircle(DDSURFACEDATA* lpDst, int cx, int cy, int r, DWORD dwPalNum) {
  if (lpDst == nullptr || r < 1) return;
  // A queued sprite would read the scratch only after the next circle has been drawn on it.
  if (lpDTCon != nullptr && r > kDirectCircleMax && DDSpriteBatch.bOpen == 0 &&
      FillCircleStretched(lpDst, cx, cy, r, dwPalNum)) {
    return;
  }
  FillDiscRows(lpDst, cx, cy, r, dwPalNum);
}

int DDSetDialogBoxMode(int bOn) {
  // When windowed, or with no device, there is nothing to switch, so it succeeds.
  if (DDWindowed || (lpDTCon == nullptr && lpDD == nullptr)) return 1;
  if (bOn) {
    if (lpDTCon != nullptr) {
      DDEndScene();
    } else if (!platform::Succeeded(lpDD->FlipToGdiSurface())) {
      return 0;
    }
    platform::ShowCursor(true);
    return 1;
  }
  // Hides the cursor repeatedly until its display count falls below zero, however many times it
  // was shown before.
  while (platform::ShowCursor(false) >= 0) {
  }
  return 1;
}

int DDMesBox(std::string_view text, std::string_view caption, BoxButtons type, BoxAnswer* lpAnswer) {
  // If the display cannot be switched, the box is not shown: the text is logged, 0 is returned and
  // *lpAnswer is left untouched.
  if (!DDSetDialogBoxMode(1)) {
    Log("DDMesBox 失敗! %s, %s", std::string(text).c_str(), std::string(caption).c_str());
    return 0;
  }
  const BoxAnswer answer = WindowMessageBox(text, caption, type);
  DDSetDialogBoxMode(0);
  if (lpAnswer != nullptr) *lpAnswer = answer;
  return 1;
}

void DDConnectBoxPresenter() {
  SetFullScreenBoxPresenter(
      [](std::string_view text, std::string_view caption, BoxButtons buttons) -> std::optional<BoxAnswer> {
        // Gives no answer when DirectDraw is not set up, is windowed, or cannot switch to the box.
        if (!DDInitialised || DDWindowed) return std::nullopt;
        BoxAnswer answer = BoxAnswer::Ok;
        if (!DDMesBox(text, caption, buttons, &answer)) return std::nullopt;
        return answer;
      });
}
