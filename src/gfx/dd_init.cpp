/*
 * Brings the graphics library up and down on one of two backends: a Direct3D device when nBackend
 * is 1, otherwise a DirectDraw draw device in full screen or windowed mode. DDInit first stores
 * every argument in the shared dd_state globals, because the helpers read those globals rather
 * than their own parameters. It then releases any earlier DirectDraw set-up and runs the chosen
 * path. The Direct3D path builds lpDTCon, the device, the back-buffer record and two screen-sized
 * render targets. The DirectDraw path builds lpDD, the primary, back buffer, work record, palette
 * and, when windowed, a clipper; DDUnInit undoes whichever half exists.
 */
#include "gfx/dd_init.h"

#include "core/message_boxes.h"
#include "core/report_log.h"
#include "core/system_report.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/drawing_link.h"
#include "gfx/render_target.h"
#include "platform/video/display.h"

namespace {

using platform::PixelFormat;
using platform::Succeeded;

// Fields are red, green, blue and alpha shift, then red, green, blue and alpha maximum. Here each
// channel is 8 bits, with red at bit 16 and alpha at bit 24.
constexpr DDPixelLayout kLayoutArgb8888{16, 8, 0, 24, 255, 255, 255, 255};
// Red sits at bit 10 with maximum 31, and alpha is the single top bit at 15 (maximum 1).
constexpr DDPixelLayout kLayoutArgb1555{10, 5, 0, 15, 31, 31, 31, 1};
// Green has six bits (maximum 63) at shift 5. The alpha shift is 16 and the alpha maximum is 0, so
// there is no alpha field.
constexpr DDPixelLayout kLayoutRgb565{11, 5, 0, 16, 31, 63, 31, 0};

// Pairs a set-up error code with the name that DDErrorText writes to the error log.
struct SetupError {
  int code;
  const char* name;
};
constexpr SetupError kSetupErrors[] = {
    {DDERR_CREATEEX, "CREATEEX_ERR"},
    {DDERR_SETCOOPLEVEL, "SETCOOPLEVEL_ERR"},
    {DDERR_SETDISPLAYMODE, "SETDISPLAYMODE_ERR"},
    {DDERR_CREATESURFACE, "CREATESURFACE_ERR"},
    {DDERR_GETATTACHEDSURFACE, "GETATTACHEDSURFACE_ERR"},
    {DDERR_CREATEPALETTE, "CREATEPALETTE_ERR"},
    {DDERR_SETPALETTE, "SETPALETTE_ERR"},
    {DDERR_CLIPPER, "CLIPPER_ERR"},
    {DDERR_SETHWND, "SETHWND_ERR"},
    {DDERR_SETCLIPPER, "SETCLIPPER_ERR"},
};

// ShowCursor moves a display counter and returns its new value; the cursor is hidden only while
// that counter is negative. Looping until it drops below zero hides the cursor however many show
// calls came before.
void HideCursor() {
  while (platform::ShowCursor(false) >= 0) {
  }
}

// The mirror of HideCursor: it loops until the counter is back at zero or above, so the cursor
// shows again.
void ShowCursorAgain() {
  while (platform::ShowCursor(true) < 0) {
  }
}

// The primary, back buffer and work records all get the screen size as both their size and their
// texture size. The work record alone gets nDDMemory 1, the same value DDInitFullScreen and
// DDInitWindowed later pass when they create it.
void SetScreenRecordSizes(int nWidth, int nHeight) {
  for (DDSURFACEDATA* sd : {&SDPrimary, &SDBackBuffer, &SDWork}) {
    sd->nWidth = sd->nTexWidth = nWidth;
    sd->nHeight = sd->nTexHeight = nHeight;
  }
  SDPrimary.nDDMemory = 0;
  SDBackBuffer.nDDMemory = 0;
  SDWork.nDDMemory = 1;
}

// The palette the set-up gives the screen until the palette file is loaded.
void PlaceholderPalette(platform::PaletteEntry (&entries)[256], bool systemColoursExplicit) {
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    // Only the first ten and last ten entries count as system colours (20 in all), and only when
    // the caller asks for explicit ones.
    const bool system = systemColoursExplicit && (i <= 9 || i >= 246);
    // For example, i = 5 gives {5, 0, 0, PC_EXPLICIT} when explicit and {5, 5, 0, PC_RESERVED}
    // otherwise. Ordinary entries are a red-and-green ramp with no blue.
    entries[i] = system ? platform::PaletteEntry{v, 0, 0, PC_EXPLICIT} : platform::PaletteEntry{v, v, 0, PC_RESERVED};
  }
}

// The windowed Direct3D set-up reads the refresh rate and never changes it.
void CheckWindowedRefreshRate() {
  // Both reads ask the adapter for its current mode, so a rate other than 60 both logs here and
  // turns vertical sync off below.
  if (lpD3D->AdapterDisplayMode().refreshRate != 60) LogMirror("ChangeDisplaySettings != DISP_CHANGE_SUCCESSFUL");
  const int rate = lpD3D->AdapterDisplayMode().refreshRate;
  LogMirror("RefreshRate : %d", rate);
  if (rate != 60) {
    // Clearing DDVSync here, before D3DInitDevice sets params.vsync from it, makes the device be
    // created without vertical sync.
    DDVSync = 0;
    LogMirror("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！");
  }
}

// Picks the back-buffer and texture formats and the matching DDPixelLayout for the colour depth.
// It returns false for any depth other than 16 or 32, which makes the Direct3D start-up fail.
bool ChooseFormats(platform::PresentParams& params) {
  if (DDBpp == 32) {
    lpDTCon->BackBufferFormat = PixelFormat::Xrgb8888;
    lpDTCon->TextureFormat = PixelFormat::Argb8888;
    DDPixelFormat = kLayoutArgb8888;
  } else if (DDBpp == 16) {
    const bool windowed = DDWindowed == 1;
    // A windowed 16-bit device uses a back buffer in the texture's own 1555 layout. Full screen
    // uses 565, and DDBackPixelFormat records whichever of the two was chosen.
    lpDTCon->BackBufferFormat = windowed ? PixelFormat::Argb1555 : PixelFormat::Rgb565;
    lpDTCon->TextureFormat = PixelFormat::Argb1555;
    DDPixelFormat = kLayoutArgb1555;
    DDBackPixelFormat = windowed ? kLayoutArgb1555 : kLayoutRgb565;
  } else {
    return false;
  }
  // CreateDevice reads the format from params, so this must run before it.
  params.backBufferFormat = lpDTCon->BackBufferFormat;
  return true;
}

bool CreateDevice(const platform::PresentParams& params) {
  // The first attempt passes true and the fallback passes false; the log names the first as
  // HAL-HARD and the second as HAL-SOFT. If both fail, the function still logs HAL-SOFT and then
  // returns false.
  platform::VideoResult result = lpD3D->CreateDevice(true, params, lpDevice);
  const bool hardware = Succeeded(result);
  if (!hardware) result = lpD3D->CreateDevice(false, params, lpDevice);
  LogMirror(hardware ? "Device HAL-HARD" : "Device HAL-SOFT");
  LogMirror("%s", platform::FormatInfo(params.backBufferFormat).name);
  // The parameters are kept even when creation fails; DDRestoreSurface passes this same copy to
  // the device's Reset.
  lpDTCon->PresentParams = params;
  if (!Succeeded(result)) {
    ErrLog("CreateDevice Err");
    return false;
  }
  return true;
}

// Wraps the device's own back buffer in SDBackBuffer as a render-target record with texture id 0.
// D3DInitDevice then starts nNextTextureId at 1, so id 0 always stays the back buffer's.
bool SetUpBackBufferRecord(int nWidth, int nHeight) {
  SDBackBuffer.AllocBackendPart();
  DTTEXTUREDATA& dt = *SDBackBuffer.lpDT;
  SDBackBuffer.nWidth = SDBackBuffer.nTexWidth = nWidth;
  SDBackBuffer.nHeight = SDBackBuffer.nTexHeight = nHeight;
  SDBackBuffer.nDDMemory = 0;
  DDCopyName(SDBackBuffer.szSurfaceType, "BackBuffer");
  dt.nMemoryType = DTMEMORYTYPE_VIDEO_RT;
  // The record holds no texture and no system copy, only the device surface fetched below and a
  // four-vertex buffer for drawing it.
  dt.lpSystemSurface.reset();
  dt.lpTexture.reset();
  dt.bColorKey = 0;
  dt.bRenderTarget = 1;
  dt.nTextureId = 0;
  const platform::VideoResult made = lpDevice->CreateVertexBuffer(4, platform::MemoryPool::Managed, dt.lpVB);
  if (!Succeeded(made)) {
    LogMirror("Back CreateVertexBuffer Err %x", platform::ResultCode(made));
    return false;
  }
  lpDevice->GetBackBuffer(dt.lpSurface);
  // Desc takes its width and height from the surface the device returned, not from nWidth and
  // nHeight.
  dt.Desc = {lpDTCon->BackBufferFormat, platform::MemoryPool::Default, dt.lpSurface->Width(), dt.lpSurface->Height()};
  return true;
}

void CreateScreenTextures(int nWidth, int nHeight) {
  SDVirBackBuffer.AllocBackendPart();
  // Virtual back-buffer mode is switched off before its render target exists, so nothing is drawn
  // into a record that is still being built.
  DDSetVirtualBackBuffer(0);
  lpDTCon->bCopyMode = 0;
  // Both targets are screen-sized video render targets with no colour key.
  DDCreateSurface(&SDVirBackBuffer, nWidth, nHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  DDCopyName(SDVirBackBuffer.szSurfaceType, "VirBackBuffer");
  DDCreateSurface(&SDWorkSD, nWidth, nHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0);
  DDCopyName(SDWorkSD.szSurfaceType, "WorkSD");
}

void ReleaseTableRows() {
  for (int i = 0; DDTableRecords != nullptr && i < DDTableCount; ++i) DDReleaseSurface(&DDTableRecords[i]);
}

}  // namespace

// Returns false when the chosen backend cannot be brought up; DDInitialised is set to 1 only on
// success.
bool DDInit(int nBackend, DDWindowHandle hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindowed,
            int nBackBufferMode, int nRefreshRate, int bSetRefresh, DDSURFACEDATA* lpRecords, const SurfaceDef* lpDefs,
            int nCount) {
  // These globals must be set before the backend paths below run, because those paths read
  // DDWindowed, DDVSync, DDSetRefresh and DDRefreshRate from here.
  DDBackend = nBackend;
  DDhWnd = hWnd;
  DDWidth = nWidth;
  DDHeight = nHeight;
  DDBpp = nBpp;
  // For example, 16 bits per pixel gives 2 bytes.
  DDBytesPerPixel = nBpp / 8;
  DDVSync = bVSync;
  DDWindowed = bWindowed;
  DDBackBufferMode = nBackBufferMode;
  DDRefreshRate = nRefreshRate;
  DDSetRefresh = bSetRefresh;
  DDTableRecords = lpRecords;
  DDTableDefs = lpDefs;
  DDTableCount = nCount;
  LogMirror("VSync : %d", bVSync);

  if (nBackend == 1) {
    if (!D3DInitDevice(hWnd, nWidth, nHeight)) return false;
  } else {
    // In full screen any earlier set-up is released directly. When windowed, the display mode is
    // restored first, so a mode left by an earlier full-screen run does not stay on the desktop.
    if (bWindowed == 0) {
      if (DDInitialised) DDRelease();
    } else {
      if (lpDD != nullptr) lpDD->RestoreDisplayMode();
      if (DDInitialised) DDUnInit();
    }
    DDAllocDDContext();
    // Each init function returns 0 on success or one of the DDERR codes listed in kSetupErrors.
    const int code =
        bWindowed == 0 ? DDInitFullScreen(hWnd, nWidth, nHeight, nBpp, nBackBufferMode) : DDInitWindowed(hWnd);
    // DDErrorText logs the code's name and returns false only for a listed code.
    if (!DDErrorText(code)) return false;
  }
  DDInitialised = 1;
  return true;
}

bool D3DInitDevice(DDWindowHandle hWnd, int nWidth, int nHeight) {
  (void)hWnd;
  // Drivers reporting a version below 9 stop the start-up before any device object is made.
  const int ddi = GetDdiVersion();
  if (ddi < 9) {
    LogMirror("ビデオカードのドライバがDirectX9をサポートしていません！ %d", ddi);
    return false;
  }
  lpD3D = platform::RenderSystem::Create();
  if (lpD3D == nullptr) {
    LogMirror("ビデオカードがDirectX9をサポートしていません！");
    return false;
  }
  // The Direct3D context must exist before the caps, formats and present parameters below are
  // written into it.
  DDAllocDTContext();

  platform::PresentParams params;
  if (DDWindowed == 1) {
    // A windowed device is given size 0 and refresh rate 0. Full screen asks for exactly nWidth by
    // nHeight at 60.
    params.backBufferWidth = params.backBufferHeight = 0;
    params.refreshRate = 0;
    if (DDVSync) CheckWindowedRefreshRate();
  } else {
    params.backBufferWidth = nWidth;
    params.backBufferHeight = nHeight;
    params.refreshRate = 60;
  }
  params.vsync = DDVSync != 0;

  platform::RenderCaps caps;
  // If the caps query fails, lpDTCon->Caps keeps whatever DDAllocDTContext left in it, and the
  // swap effect and texture limits below are read from that.
  if (Succeeded(lpD3D->GetDeviceCaps(caps))) {
    lpDTCon->Caps = caps;
  } else {
    ErrLog("GetDeviceCaps Err");
  }
  // Discard is used only when the caps flag allows it; otherwise frames are presented by copying.
  params.swapEffect =
      lpDTCon->Caps.alphaFullScreenFlipOrDiscard ? platform::SwapEffect::Discard : platform::SwapEffect::Copy;
  lpDTCon->bPow2 = lpDTCon->Caps.powerOfTwoTextures;
  lpDTCon->bSquareOnly = lpDTCon->Caps.squareOnlyTextures;

  if (!ChooseFormats(params)) return false;
  params.backBufferCount = 1;
  params.windowed = DDWindowed == 1;
  params.lockableBackBuffer = true;
  if (!CreateDevice(params)) return false;

  // Render states and the three diffuse and blend reset calls need the device, so they come after
  // CreateDevice succeeds.
  D3DSetRenderStates();
  DDResetDiffuse();
  DDResetColorOp();
  DDResetAlphaOp();
  if (!SetUpBackBufferRecord(nWidth, nHeight)) return false;
  lpDTCon->nNextTextureId = 1;
  lpDTCon->nNextFontId = 0;
  CreateScreenTextures(nWidth, nHeight);
  if (DDWindowed != 1) HideCursor();
  return true;
}

void D3DSetRenderStates() {
  // Does nothing without a device. After a device reset, DDRestoreSurface calls it again to set
  // the states once more.
  if (lpDevice == nullptr) return;
  // No culling and no depth test exist in the software device; blending is always on.
  lpDevice->SetBlendState({true, platform::BlendFactor::SrcAlpha, platform::BlendFactor::InvSrcAlpha});
  // Sampler stages 0 and 1 get the same wrap addressing, in both directions.
  const platform::SamplerState wrapPoint{platform::AddressMode::Wrap, platform::AddressMode::Wrap};
  lpDevice->SetSamplerState(0, wrapPoint);
  lpDevice->SetSamplerState(1, wrapPoint);
}

// Returns 0 on success, or the DDERR code of the first step that fails. Objects made by earlier
// steps are left for DDUnInit to release.
int DDInitFullScreen(DDWindowHandle hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferMode) {
  (void)hWnd;
  SetScreenRecordSizes(nWidth, nHeight);
  if (!Succeeded(platform::DrawDevice::Create(lpDD))) {
    LogMirror("DirectDrawCreateEx Err");
    return DDERR_CREATEEX;
  }
  if (!Succeeded(lpDD->SetCooperativeLevel(platform::CooperativeLevel::FullScreen))) {
    LogMirror("SetCooperativeLevel Err");
    return DDERR_SETCOOPLEVEL;
  }
  // When DDSetRefresh is set, the requested rate is tried first. If that fails, the mode is tried
  // again with 0 for the rate, so only a failure at the default rate ends the start-up.
  platform::VideoResult mode = lpDD->SetDisplayMode(nWidth, nHeight, nBpp, DDSetRefresh ? DDRefreshRate : 0);
  if (!Succeeded(mode) && DDSetRefresh) mode = lpDD->SetDisplayMode(nWidth, nHeight, nBpp, 0);
  if (!Succeeded(mode)) {
    LogMirror("SetDisplayMode Err");
    return DDERR_SETDISPLAYMODE;
  }
  SDPrimary.AllocBackendPart();
  // nBackBufferMode 1 asks for one attached back buffer; any other value asks for two.
  if (!Succeeded(lpDD->CreatePrimary(nBackBufferMode == 1 ? 1 : 2, SDPrimary.lpDDraw->lpSurface))) {
    LogMirror("Primary CreateSurface Err");
    return DDERR_CREATESURFACE;
  }
  SDBackBuffer.AllocBackendPart();
  if (!Succeeded(SDPrimary.lpDDraw->lpSurface->GetAttachedBackBuffer(SDBackBuffer.lpDDraw->lpSurface))) {
    LogMirror("GetAttachedSurface Err");
    return DDERR_GETATTACHEDSURFACE;
  }
  if (!DDCreateSurface(&SDWork, nWidth, nHeight, 0, 1, 0, 0, 0)) return DDERR_CREATESURFACE;
  platform::PaletteEntry entries[256];
  PlaceholderPalette(entries, false);
  // The full-screen placeholder has no explicit entries, and its entry 0 is given full blue.
  entries[0].blue = 255;
  if (!Succeeded(lpDD->CreatePalette(entries, lpDDPalette))) {
    LogMirror("CreatePalette Err");
    return DDERR_CREATEPALETTE;
  }
  // The palette is attached to the primary only at 8 bits or fewer. Deeper modes instead read the
  // primary's channel masks into DDPixelFormat.
  if (nBpp <= 8) {
    if (!Succeeded(SDPrimary.lpDDraw->lpSurface->SetPalette(lpDDPalette))) {
      LogMirror("SetPalette Err");
      return DDERR_SETPALETTE;
    }
  } else {
    DDGetPixelMasks(&DDPixelFormat);
  }
  HideCursor();
  return 0;
}

int DDInitWindowed(DDWindowHandle hWnd) {
  // The records are sized to the window's client area, not to the requested width and height.
  DDClientRect = platform::WindowClientRect();
  SetScreenRecordSizes(DDClientRect.Width(), DDClientRect.Height());
  // The desktop's depth, not the requested depth, decides below whether the primary gets a
  // palette.
  DDDesktopBpp = platform::CurrentDisplayMode().bitsPerPixel;
  if (!Succeeded(platform::DrawDevice::Create(lpDD))) {
    LogMirror("DirectDrawCreateEx Err");
    return DDERR_CREATEEX;
  }
  if (!Succeeded(lpDD->SetCooperativeLevel(platform::CooperativeLevel::Normal))) {
    LogMirror("SetCooperativeLevel Err");
    return DDERR_SETCOOPLEVEL;
  }
  SDPrimary.AllocBackendPart();
  // A windowed primary has no back buffers of its own. The back buffer and work record are
  // separate surfaces that presenting copies onto the primary.
  if (!Succeeded(lpDD->CreatePrimary(0, SDPrimary.lpDDraw->lpSurface))) {
    LogMirror("Primary CreateSurface Err");
    return DDERR_CREATESURFACE;
  }
  if (!DDCreateSurface(&SDBackBuffer, DDClientRect.Width(), DDClientRect.Height(), 0, 0, 0, 0, 0) ||
      !DDCreateSurface(&SDWork, DDClientRect.Width(), DDClientRect.Height(), 0, 1, 0, 0, 0)) {
    return DDERR_CREATESURFACE;
  }
  platform::PaletteEntry entries[256];
  PlaceholderPalette(entries, true);
  if (!Succeeded(lpDD->CreatePalette(entries, lpDDPalette))) {
    LogMirror("CreatePalette Err");
    return DDERR_CREATEPALETTE;
  }
  if (DDDesktopBpp <= 8) {
    if (!Succeeded(SDPrimary.lpDDraw->lpSurface->SetPalette(lpDDPalette))) {
      LogMirror("SetPalette Err");
      return DDERR_SETPALETTE;
    }
  } else {
    DDGetPixelMasks(&DDPixelFormat);
  }
  // The clipper is bound to the window and then attached to the primary, so copies onto the shared
  // desktop primary are clipped to this window.
  if (!Succeeded(lpDD->CreateClipper(lpDDClipper))) {
    LogMirror("CreateClipper Err");
    return DDERR_CLIPPER;
  }
  if (!Succeeded(lpDDClipper->SetWindow(hWnd))) {
    LogMirror("SetHWnd Err");
    return DDERR_SETHWND;
  }
  if (!Succeeded(SDPrimary.lpDDraw->lpSurface->SetClipper(lpDDClipper))) {
    LogMirror("SetClipper Err");
    return DDERR_SETCLIPPER;
  }
  ShowCursorAgain();
  return 0;
}

// Runs only when no Direct3D context exists and the primary surface is present; otherwise
// *lpLayout is left untouched.
void DDGetPixelMasks(DDPixelLayout* lpLayout) {
  if (lpDTCon != nullptr || lpLayout == nullptr) return;
  if (SDPrimary.lpDDraw == nullptr || SDPrimary.lpDDraw->lpSurface == nullptr) return;
  const platform::PixelMasks masks = platform::MasksOf(SDPrimary.lpDDraw->lpSurface->Format());
  const std::uint32_t channel[3] = {masks.red, masks.green, masks.blue};
  std::int32_t shift[3] = {};
  std::int32_t maximum[3] = {};
  for (int c = 0; c < 3; ++c) {
    // For each channel, the lowest set bit is its shift, and the mask shifted down by it is its
    // maximum. For example, a 565 red mask 0xF800 gives shift 11 and maximum 31, and green 0x07E0
    // gives shift 5 and maximum 63. A zero mask leaves both at 0.
    for (int bit = 0; bit < masks.rgbBitCount; ++bit) {
      if ((channel[c] >> bit) & 1u) {
        shift[c] = bit;
        maximum[c] = static_cast<std::int32_t>(channel[c] >> bit);
        break;
      }
    }
  }
  *lpLayout = DDPixelLayout{shift[0], shift[1], shift[2], 0, maximum[0], maximum[1], maximum[2], 0};
}

void DDUnInit() {
  // Nothing presents or draws boxes through a library that is going away.
  DDRemoveDrawingLink();
  if (lpDD != nullptr) {
    // Tables, clipper, palette and the three surfaces are all released before the device's
    // live-object count is read, so a nonzero count means other objects the device made are still
    // held.
    ReleaseTableRows();
    lpDDClipper.reset();
    lpDDPalette.reset();
    DDReleaseSurface(&SDBackBuffer);
    DDReleaseSurface(&SDPrimary);
    DDReleaseSurface(&SDWork);
    const int stillHeld = lpDD->LiveObjects();
    lpDD.reset();
    // The message box appears only when that count was above zero.
    if (stillHeld > 0) AppMessageBox("解放漏れがあります", "DirectDraw", BoxButtons::Ok, BoxIcon::Error);
  }
  // A DirectDraw set-up that failed before its device existed still leaves no context behind.
  DDFreeDDContext();
  if (lpD3D != nullptr) {
    // Table rows are released in the Direct3D half too, since only one of the two halves exists
    // after a start-up.
    ReleaseTableRows();
    DDReleaseSurface(&SDWorkSD);
    DDReleaseSurface(&SDCircleSD);
    DDReleaseSurface(&SDVirBackBuffer);
    DDReleaseSurface(&SDBackBuffer);
    // The device goes before the object that created it.
    lpDevice.reset();
    lpD3D.reset();
  }
  DDFreeDTContext();
  // Whatever asks afterwards (a scene left standing, a later start in the same process) sees a
  // library that is down, not one that draws into released surfaces.
  DDInitialised = 0;
}

// Kept as a separate entry point, but it performs exactly the same teardown as DDUnInit.
void DDRelease() { DDUnInit(); }

// Returns true for any code not in kSetupErrors, including the 0 the init functions return on
// success.
bool DDErrorText(int nCode) {
  for (const SetupError& error : kSetupErrors) {
    if (error.code == nCode) {
      ErrLog(error.name);
      return false;
    }
  }
  return true;
}
