// The start-up's drawing steps: the screen mode, the window, the drawing library and what it
// needs before the first frame.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/no_flip.h"
#include "app/startup_steps.h"
#include "core/main_window.h"
#include "core/message_boxes.h"
#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/screen_mode.h"
#include "core/system_ini.h"
#include "core/system_report.h"
#include "data/project_paths.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/dd_init.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_startup.h"
#include "gfx/dd_state.h"
#include "gfx/drawing_link.h"
#include "gfx/surface_records.h"
#include "gfx/surface_table.h"
#include "platform/video/video_settings.h"

namespace {

// Stored on the drawing context as the message for failed texture creation; the text tells the
// player to disable Direct3D in System.ini.
constexpr const char* kTextureFailureText =
    "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
    "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";

}  // namespace

namespace startup {

// Gathers the ini settings, the project's key colour and depths, and the desktop depth into one
// request. A decision error is shown and ends start-up. Otherwise the chosen depth and vsync are
// written back into SystemIni, which the later steps read.
bool ScreenMode(StartupContext& /*context*/) {
  ScreenModeRequest request;
  request.direct3D = SystemIni.Direct3D;
  request.windowMode = SystemIni.WindowMode;
  request.bpp = SystemIni.Bpp;
  request.vsync = SystemIni.VSync;
  request.fixedKeyColor = SystemData.bFixedKeyColor != 0;
  request.depthD3D = SystemData.nDepthD3D;
  request.depthDD = SystemData.nDepthDD;
  request.desktopBpp = platform::CurrentVideoSettings().desktopBitsPerPixel;
  const ::ScreenMode mode = DecideScreenMode(request);
  if (mode.error != nullptr) {
    ErrorBox(mode.error);
    return false;
  }
  SystemIni.Bpp = mode.bpp;
  SystemIni.VSync = mode.vsync;
  // The presenter scales the picture to whatever client area the player gives the window.
  if (mode.sizingBorder) MainWindow.Window().AddSizingBorder();
  return true;
}

bool MainWindowTitle(StartupContext& /*context*/) {
  // Publishes the window handle that DrawingLibrary converts into the drawing library's handle
  // type.
  MainHwnd = MainWindow.Window().Handle();
  MainWindow.Window().SetTitle(SystemData.strTitle);
  return true;
}

bool VideoStretch(StartupContext& /*context*/) {
  // At 8 bits per pixel, video stretch is turned off.
  if (SystemIni.Bpp == 8) SystemIni.DD_VideoStretch = 0;
  return true;
}

bool DrawingLibrary(StartupContext& context) {
  DDStartRequest request;
  request.nBackend = SystemIni.Direct3D;
  request.hWnd = reinterpret_cast<DDWindowHandle>(static_cast<std::uintptr_t>(MainHwnd.load()));
  request.nBpp = SystemIni.Bpp;
  request.bVSync = SystemIni.VSync != 0 ? 1 : 0;
  request.bWindowed = SystemIni.WindowMode != 0 ? 1 : 0;
  request.lpRecords = SurfaceRecords;
  request.lpDefs = SurfaceDefs;
  request.nCount = kSurfaceRowCount;
  // The callback the backend may call shows the window, using the caller's show command in a
  // window and maximised at full screen.
  const int fallbackShow = request.bWindowed ? context.showCommand : platform::SW_MAXIMIZE;
  if (!DDStartBackend(request, [&] { MainWindow.Window().Show(fallbackShow); })) return false;
  // The backend the start settled on is written back, so later steps and the saved settings see
  // it.
  SystemIni.Direct3D = request.nBackend;
  DDInstallDrawingLink();
  return true;
}

bool TextureTextAndSurfacePairs(StartupContext& /*context*/) {
  // With no drawing context there is nothing to set, and the step passes.
  if (lpDTCon == nullptr) return true;
  lpDTCon->strFatalTexture = kTextureFailureText;
  // Each linked row's alias points at its source row's record.
  LinkSurfacePairs([](int row, int source) { SurfaceRecords[row].lpAliasSrc = &SurfaceRecords[source]; });
  return true;
}

bool WindowPlacement(StartupContext& context) {
  // In a window, the placement saved at the last close puts the window back where it was.
  if (SystemIni.WindowMode == 0 || WindowPlace.Load(ProjectPaths[kPathWindowPlace], RecordOrigin::kUser) == 0) return true;
  MainWindow.Window().Move(WindowPlace.x, WindowPlace.y);
  // A saved size is restored only under Direct3D in window mode 2. A saved width of 2560 on a
  // 1920-wide screen becomes 1920.
  if (SystemIni.Direct3D != 0 && SystemIni.WindowMode == 2 && WindowPlace.width > 0 && WindowPlace.height > 0) {
    // A size kept from a larger screen is cut to this one.
    const platform::WindowLayout layout;
    const platform::ScreenRect screen = MainWindow.Window().FullScreenClientArea();
    // Taking the larger with the minimum keeps the upper bound at or above the lower one, as
    // std::clamp requires.
    const int maxWidth = std::max(layout.minClientWidth, screen.right - screen.left);
    const int maxHeight = std::max(layout.minClientHeight, screen.bottom - screen.top);
    MainWindow.Window().SetClientSize(std::clamp(WindowPlace.width, layout.minClientWidth, maxWidth),
                                      std::clamp(WindowPlace.height, layout.minClientHeight, maxHeight));
  }
  // A window saved maximised overrides the show command that ShowWindow uses next.
  if (WindowPlace.maximized != 0) context.showCommand = platform::SW_MAXIMIZE;
  return true;
}

bool ShowWindow(StartupContext& context) {
  // Only full-screen DirectDraw, where both settings are 0, ignores the show command and
  // maximises.
  const bool asAsked = SystemIni.Direct3D != 0 || SystemIni.WindowMode != 0;
  MainWindow.Window().Show(asAsked ? context.showCommand : platform::SW_MAXIMIZE);
  return true;
}

bool VideoReport(StartupContext& /*context*/) {
  ::VideoReport report;
  report.windowed = SystemIni.WindowMode != 0;
  report.bitsPerPixel = DDBpp;
  // Backend 0 reports as DirectDraw and backend 1 as Direct3D.
  report.directDrawActive = DDBackend == 0;
  report.direct3DActive = DDBackend == 1;
  LogVideoInfo(true, report);
  ErrLog("DDInit成功");
  return true;
}

bool PaletteAndTransparentColour(StartupContext& /*context*/) {
  // The step runs only under Direct3D or when a DirectDraw palette exists.
  if (DDBackend != 1 && lpDDPalette == nullptr) return true;
  if (!DDLoadPaletteFromFile(DDPalette, SurfaceDefs[0].fileName)) {
    ErrLog("DDLoadPaletteFromFile失敗");
    return false;
  }
  // A second copy of the loaded palette is kept in DDPaletteSaved.
  std::copy(std::begin(DDPalette), std::end(DDPalette), std::begin(DDPaletteSaved));
  // At 16 bits the key pixel value comes from the palette bitmap as ever; the project's colour
  // only says which 24-bit colour of a bitmap becomes it.
  const bool fixed = SystemData.bFixedKeyColor != 0;
  // A fixed key colour at any depth but 16 bits is set straight from the project's colour. Every
  // other case takes the transparent colour from the palette bitmap, and a fixed colour then also
  // sets the 16-bit key.
  if (fixed && DDBpp != 16) {
    DDSetTransmit(SystemData.cKeyRed, SystemData.cKeyGreen, SystemData.cKeyBlue);
    return true;
  }
  if (DDSetTransmit(SurfaceDefs[0].fileName) == 0) {
    ErrLog("DDSetTransmit失敗");
    return false;
  }
  if (fixed) DDSetKeyColor16(SystemData.cKeyRed, SystemData.cKeyGreen, SystemData.cKeyBlue);
  return true;
}

bool NoFlipFlag(StartupContext& /*context*/) {
  // Applies only to the DirectDraw backend with a created device.
  if (DDBackend != 0 || lpDD == nullptr) return true;
  // The monitor's refresh rate is weighed against 60 together with window mode and vsync.
  SceneMgr.NoFlip = DecideNoFlip(SystemIni.WindowMode != 0, SystemIni.VSync, lpDD->MonitorFrequency(), 60);
  return true;
}

bool StartupSurfaces(StartupContext& /*context*/) {
  // Loads only the start-up rows of the surface table; a failed load ends start-up.
  return DDLoadSurfaceTable(SurfaceRecords, surface_rows::kStartup.data(),
                            static_cast<int>(surface_rows::kStartup.size()));
}

}  // namespace startup

namespace shutdown {

void DrawingLibrary() {
  // The drawing link is removed before the library is shut down.
  DDRemoveDrawingLink();
  DDUnInit();
}

}  // namespace shutdown
