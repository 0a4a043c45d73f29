// The play scene's pictures: its rows of the surface table with the stage's backgrounds, and
// the special bitmaps of characters, swords and effects.
#include <algorithm>
#include <cstring>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "data/database.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"
#include "gfx/surface_reload.h"
#include "gfx/surface_records.h"
#include "gfx/surface_table.h"
#include "world/scene_play.h"
#include "world/special_bitmaps.h"

namespace {

void SetBackgroundRows(const cStageData& stage) {
  for (int i = 0; i < kBackgroundRowCount; ++i) {
    SurfaceDef& def = SurfaceDefs[kBackgroundFirstRow + i];
    const bool picture = i < static_cast<int>(stage.Backgrounds.size()) && stage.Backgrounds[i].bFill == 0 &&
                         !stage.Backgrounds[i].strPicture.empty();
    if (!picture) {
      def.fileName[0] = '\0';
      continue;
    }
    std::strncpy(def.fileName, stage.Backgrounds[i].strPicture.c_str(), sizeof def.fileName - 1);
    def.fileName[sizeof def.fileName - 1] = '\0';
    DDBitmapTooLarge(&def.ddSystemMemory, def.fileName, 640, 480);
  }
}

}  // namespace

bool cScenePlay::LoadSceneSurfaces(bool backgroundsOnly) {
  if (DDInitialised == 0) return true;
  SetBackgroundRows(Stage);
  bool ok = false;
  if (backgroundsOnly) {
    ok = DDLoadSurfaceTable(SurfaceRecords, surface_rows::kPlaySceneAgain.data(),
                            static_cast<int>(surface_rows::kPlaySceneAgain.size()));
  } else {
    ok = DDLoadSurfaceTable(SurfaceRecords, surface_rows::kPlayScene.data(),
                            static_cast<int>(surface_rows::kPlayScene.size()));
  }
  bSurfacesLoaded = bSurfacesLoaded || ok;
  return ok;
}

void cScenePlay::LoadSpecialBitmaps() {
  bSpecialBitmapsLoaded = true;
  ComposeShotCells();
  LoadCharaBitmaps();
  LoadSwordBitmaps();
  LoadEffectBitmaps();
  EffectSurfaces.clear();
  SwordSurfaces.clear();
  for (int k = 0; DDSURFACEDATA* surface = EffectSurface(k); ++k) EffectSurfaces.push_back(surface);
  for (int k = 0; DDSURFACEDATA* surface = SwordSurface(k); ++k) SwordSurfaces.push_back(surface);
}

void cScenePlay::ReleaseSpecialSurfaces() {
  EffectSurfaces.clear();
  SwordSurfaces.clear();
  // The families are the process's: the scene that loaded them gives them back, whether or not
  // it is still the live scene (the scene manager forgets it before deleting it).
  if (!bSpecialBitmapsLoaded) return;
  ReleaseSpecialBitmaps();
  bSpecialBitmapsLoaded = false;
}

void cScenePlay::ReleaseSceneSurfaces() {
  if (!bSurfacesLoaded) return;
  for (int row : surface_rows::kPlayScene) DDReleaseSurface(&SurfaceRecords[row]);
  bSurfacesLoaded = false;
}

namespace {

// The scene's surfaces that are drawn once and kept, each a pair of rows with its redraw. None
// has a file to read again: a recovery hands them back blank and marks them lost (a blank
// darkness hides nothing in eight bits and the whole field in true colour). The other rows are
// bitmaps, which the recovery reads again, or work surfaces filled anew wherever they are used.
// The darkness is redrawn here on purpose: recomposing only the shot cells after a loss, as the
// frame step otherwise would, leaves a dark stage wrong until its next set-up.
struct KeptRows {
  int first;
  void (*redraw)(cScenePlay& scene);
};

constexpr KeptRows kKeptRows[] = {
    {play_rows::kShotCells, [](cScenePlay&) { ComposeShotCells(); }},
    {play_rows::kDarkness, [](cScenePlay& scene) { scene.RebuildDarkness(); }},
};

}  // namespace

void cScenePlay::RedrawLostSurfaces() {
  for (const KeptRows& kept : kKeptRows) {
    DDSURFACEDATA& one = SurfaceRecords[kept.first];
    DDSURFACEDATA& other = SurfaceRecords[kept.first + 1];
    if (one.bLost == 0 && other.bLost == 0) continue;
    // The marks go before the redraw: a stage without darkness leaves its darkness rows as they
    // are, and they must not ask for a redraw again every frame.
    one.bLost = other.bLost = 0;
    kept.redraw(*this);
  }
}

void cScenePlay::RebuildDarkness() {
  // Without darkness there is no overlay to resize; none is made for a sight alone.
  if (Player.empty() || Hero().Def.nDarkness == 0) return;
  BuildDarkness(&SurfaceRecords[play_rows::kDarkness], &SurfaceRecords[play_rows::kLight]);
}

void cScenePlay::BuildDarkness(DDSURFACEDATA* darkness, DDSURFACEDATA* light) {
  if (DDInitialised == 0 || Player.empty()) return;
  DDReleaseSurface(darkness);
  DDReleaseSurface(light);
  // Only the screen's window of the darkness is kept, drawn as the light moves
  // (darkness_window.h): no picture of the light is needed to cut it.
  if (!DDCreateSurface(darkness, DarknessWindow::kWidth, DarknessWindow::kHeight, 1, 0, 0, 0, 0)) {
    Darkness.Reset(nullptr, LightShape{});
    OutOfMemoryExit();
    PostCloseRequest();
    return;
  }
  const cPlayer& hero = Hero();
  LightShape shape;
  shape.radius = hero.LightRadius();
  shape.disc = hero.Def.nDarkness == 1 || hero.Def.nDarkness == 2;
  shape.fixedKey = SystemData.bFixedKeyColor != 0;
  shape.keyColour = 0xFF000000u | static_cast<DWORD>(SystemData.cKeyRed) << 16 |
                    static_cast<DWORD>(SystemData.cKeyGreen) << 8 | SystemData.cKeyBlue;
  Darkness.Reset(darkness, shape);
}
