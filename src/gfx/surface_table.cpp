/*
 * Fills surface records from the project's surface table, and keeps records made at run time
 * beside a matching container of definitions. DDLoadSurfaceTable releases and reloads the record
 * of each listed row, and stops at an unknown row or at the first required row that fails. The
 * vector and list helpers append a record and its definition together, so positions in both stay
 * paired for DDDeleteSurfaceFromList.
 */
#include "gfx/surface_table.h"

#include "core/message_boxes.h"
#include "core/report_log.h"
#include "gfx/dd_state.h"
#include "gfx/dd_surface.h"

namespace {

SurfaceDef BlankDefinition(int nColorKey, int nDDMemory, int nMemoryType, int bNoTexture) {
  SurfaceDef def{};
  def.colorKey = nColorKey;
  def.ddSystemMemory = nDDMemory;
  def.d3dMemoryType = nMemoryType;
  def.d3dAlias = bNoTexture;
  return def;
}

bool LoadRow(DDSURFACEDATA& record, const SurfaceDef& def) {
  // A file name of "E" makes a blank surface of the definition's size instead of loading a file;
  // an optional row counts as loaded even when creation fails.
  if (DDNameIs(def.fileName, "E")) {
    if (DDCreateSurface(&record, def.width, def.height, def.colorKey, def.ddSystemMemory, def.d3dMemoryType,
                        def.d3dAlias, 0) ||
        def.optional) {
      return true;
    }
    OutOfMemoryExit();
    return false;
  }
  const int result =
      DDCreateSurfaceFromFile(&record, def.fileName, def.colorKey, DDBpp, def.ddSystemMemory, def.d3dMemoryType,
                              def.d3dAlias, def.indexMap, def.mirrorCellWidth, def.mirrorCellHeight, 0);
  // A result for which DDSurfaceErrorText returns true is taken as loaded; otherwise a required
  // row shows an error box naming the file.
  if (DDSurfaceErrorText(result) || def.optional) return true;
  ErrorBoxF("%s の読み込みに失敗！", def.fileName);
  return false;
}

}  // namespace

bool DDLoadSurfaceTable(DDSURFACEDATA* lpRecords, const int* lpRows, int nCount) {
  // With no arrays, the call succeeds only when there was nothing to load.
  if (lpRecords == nullptr || lpRows == nullptr) return nCount <= 0;
  for (int i = 0; i < nCount; ++i) {
    const int row = lpRows[i];
    // A row number outside the registered table names no definition: refused, never read.
    const SurfaceDef* def = DDTableDef(row);
    if (def == nullptr) {
      ErrLogf("DDLoadSurfaceTable row %d", row);
      return false;
    }
    // lpRecords is indexed by row number, not by i, so it must have an entry for every row listed;
    // rows loaded before a failure stay loaded.
    DDReleaseSurface(&lpRecords[row]);
    if (!LoadRow(lpRecords[row], *def)) return false;
  }
  return true;
}

bool DDCreateSurfaceInVector(DDSurfaceVector& records, SurfaceDefVector& defs, int nWidth, int nHeight, int nColorKey,
                             int nDDMemory, int nMemoryType, int bNoTexture) {
  DDSURFACEDATA& record = records.emplace_back();
  // The definition is appended even when creation fails, which keeps both containers the same
  // length.
  defs.push_back(BlankDefinition(nColorKey, nDDMemory, nMemoryType, bNoTexture));
  return DDCreateSurface(&record, nWidth, nHeight, nColorKey, nDDMemory, nMemoryType, bNoTexture, 0);
}

bool DDCreateSurfaceInList(DDSurfaceList& records, SurfaceDefList& defs, int nWidth, int nHeight, int nColorKey,
                           int nDDMemory, int nMemoryType, int bNoTexture) {
  DDSURFACEDATA& record = records.emplace_back();
  defs.push_back(BlankDefinition(nColorKey, nDDMemory, nMemoryType, bNoTexture));
  return DDCreateSurface(&record, nWidth, nHeight, nColorKey, nDDMemory, nMemoryType, bNoTexture, 0);
}

int DDDeleteSurfaceFromList(DDSurfaceList& records, SurfaceDefList& defs, DDSURFACEDATA* lpSD) {
  int position = 0;
  for (auto it = records.begin(); it != records.end(); ++it, ++position) {
    if (&*it != lpSD) continue;
    DDReleaseSurface(lpSD);
    records.erase(it);
    // position counts the records walked, so the definition erased is the one at the record's
    // index.
    defs.EraseAt(position);
    return 1;
  }
  return 0;
}

void DDReleaseSurfaceVector(DDSurfaceVector& records) {
  for (DDSURFACEDATA& record : records) DDReleaseSurface(&record);
}

void DDReleaseSurfaceList(DDSurfaceList& records) {
  for (DDSURFACEDATA& record : records) DDReleaseSurface(&record);
}
