/*
 * Holds the world map: a table of tile kinds, a grid of cell values whose rows start at a
 * power-of-two pitch, the points on the map with their events, and presets for new points.
 * cWorldMap::Read reads the scalars, the tiles, a count-prefixed cell array, the points and the
 * presets. It then fails on a size or pitch that cannot address the cells, pads a short cell array
 * with zeros, holds scalars in bounds, and normalizes. SetSize rebuilds the grid for a new size
 * and copies over the overlapping corner. Write normalizes before saving, so the start cell and
 * points are brought within the map first.
 */
#include "data/world_map.h"

#include <algorithm>
#include <utility>

#include "core/message_boxes.h"
#include "data/record_ranges.h"

cWorldMap WorldMap;

namespace {

// Only cMapEvent depends on it: event records before 209 have no nNeedTotal.
constexpr std::int32_t kNeedTotalFrom = 209;
// SetDefaults makes 10 tile kinds: kinds 0 to 4 are blocked and kinds 5 to 9 are open.
constexpr int kTileKinds = 10;
constexpr int kFirstOpenTile = 5;

// How many times (width - 1) halves before it reaches 0: the row pitch's power of two.
std::int32_t PitchShiftFor(std::int32_t width) {
  std::int32_t shift = 0;
  // Width 20 gives rests 19, 9, 4, 2 and 1, so a shift of 5 and a pitch of 32, the smallest power
  // of two not below 20. Width 1 gives 0.
  for (std::int32_t rest = width - 1; rest > 0; rest /= 2) ++shift;
  return shift;
}

bool LayoutFits(std::int32_t width, std::int32_t height, std::int32_t shift) {
  if (width < 1 || height < 1 || shift < 0 || shift > kMaxMapPitchShift) return false;
  // Shifted in 64 bits so a large height cannot overflow before the kMaxMapCells test. For 20 by
  // 15 with shift 5, the test is 32 >= 20 and 15 * 32 = 480 cells.
  return (std::int64_t{1} << shift) >= width && (std::int64_t{height} << shift) <= kMaxMapCells;
}

}  // namespace

cMapTile::cMapTile() {
  RegisterFields(CurrentVersion);
  Clear();
}

// The version is ignored: every tile record holds the same three ints and two strings.
void cMapTile::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nTileParam);
  AddInt(&bBlocked);
  AddInt(&nGraphic);
  AddStrings(&strTileNote);
  AddStrings(&strTileName);
}

namespace {

const auto kMapTileBounds = std::make_tuple(
    FieldBound<cMapTile, std::int32_t>{"nTileParam", &cMapTile::nTileParam, kAnyLow, kAnyHigh,
                                       "the authoring tool's; never read in play"},
    FieldBound<cMapTile, std::int32_t>{"bBlocked", &cMapTile::bBlocked, kAnyLow, kAnyHigh, kWhySwitch},
    FieldBound<cMapTile, std::int32_t>{"nGraphic", &cMapTile::nGraphic, -kFarCell, kFarCell,
                                       "a cell of the tile sheet, times 32 dots"});

}  // namespace

bool cMapTile::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // The read values are held to kMapTileBounds; a failed base read returns before that.
  HoldToBounds(*this, kMapTileBounds);
  return true;
}

std::vector<BoundView<cMapTile>> cMapTile::BoundRows() { return ViewsOf<cMapTile>(kMapTileBounds); }

cMapEvent::cMapEvent() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cMapEvent::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddInt(&nKind);
  AddInt(&nIcon);
  AddInt(&nStage);
  AddInt(&bFreeStand);
  AddInt(&bReplayable);
  AddInt(&nAfterClear);
  AddInt(&nNeedStage);
  AddInt(&nVarNo);
  AddInt(&nVarValue);
  AddInt(&nVarOp);
  // Registered only from version 209, so an older event record is read without it.
  if (version >= kNeedTotalFrom) AddInt(&nNeedTotal);
  AddStrings(&strStageTitle);
  AddStrings(&strStageFile);
}

namespace {

constexpr const char* kChoice = "only chooses a case; any other does nothing";
constexpr const char* kChecked = "an index of the save's lists, read through the checked access";
constexpr const char* kCompared = "only compared";
const auto kMapEventBounds = std::make_tuple(
    FieldBound<cMapEvent, std::int32_t>{"nKind", &cMapEvent::nKind, kAnyLow, kAnyHigh, kChoice},
    FieldBound<cMapEvent, std::int32_t>{"nIcon", &cMapEvent::nIcon, -kFarCell, kFarCell,
                                        "a row of the point sheet, times 32 dots"},
    FieldBound<cMapEvent, std::int32_t>{"nStage", &cMapEvent::nStage, kAnyLow, kAnyHigh, kChecked},
    FieldBound<cMapEvent, std::int32_t>{"bFreeStand", &cMapEvent::bFreeStand, kAnyLow, kAnyHigh,
                                        kWhySwitch},
    FieldBound<cMapEvent, std::int32_t>{"bReplayable", &cMapEvent::bReplayable, kAnyLow, kAnyHigh,
                                        kWhySwitch},
    FieldBound<cMapEvent, std::int32_t>{"nAfterClear", &cMapEvent::nAfterClear, kAnyLow, kAnyHigh, kChoice},
    FieldBound<cMapEvent, std::int32_t>{"nNeedStage", &cMapEvent::nNeedStage, kAnyLow, kAnyHigh, kChecked},
    FieldBound<cMapEvent, std::int32_t>{"nVarNo", &cMapEvent::nVarNo, kAnyLow, kAnyHigh, kChecked},
    FieldBound<cMapEvent, std::int32_t>{"nVarValue", &cMapEvent::nVarValue, kAnyLow, kAnyHigh,
                                        "compared by the one comparison rule"},
    FieldBound<cMapEvent, std::int32_t>{"nVarOp", &cMapEvent::nVarOp, kAnyLow, kAnyHigh, kChoice},
    FieldBound<cMapEvent, std::int32_t>{"nNeedTotal", &cMapEvent::nNeedTotal, kAnyLow, kAnyHigh, kCompared});

}  // namespace

bool cMapEvent::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // The base read does not touch nNeedTotal in an older file, so it is zeroed here rather than
  // keeping a value from memory.
  if (in.Version() < kNeedTotalFrom) nNeedTotal = 0;
  HoldToBounds(*this, kMapEventBounds);
  return true;
}

std::vector<BoundView<cMapEvent>> cMapEvent::BoundRows() { return ViewsOf<cMapEvent>(kMapEventBounds); }

cMapPoint::cMapPoint() {
  RegisterFields(CurrentVersion);
  Reset();
}

void cMapPoint::Reset() {
  Clear();
  // A point starts with one default event, never an empty list.
  Events.assign(1, cMapEvent());
}

void cMapPoint::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nX);
  AddInt(&nY);
  AddStrings(&strPointName);
}

namespace {

// A point past the map's far edges is dropped as the map is read; one before its near edges
// stays, and is drawn only when the view reaches it.
constexpr const char* kCell = "a cell, less the view's and times 32 dots into a place on screen";
const auto kMapPointBounds = std::make_tuple(
    FieldBound<cMapPoint, std::int32_t>{"nX", &cMapPoint::nX, -kMapFarCell, kMapFarCell, kCell},
    FieldBound<cMapPoint, std::int32_t>{"nY", &cMapPoint::nY, -kMapFarCell, kMapFarCell, kCell});

}  // namespace

bool cMapPoint::Read(RecordReader& in) {
  // The events follow the point's own fields. Points past the map's far edges are dropped later by
  // cWorldMap::Normalize, not here.
  if (!cData::Read(in) || !ReadRecordList(Events, in)) return false;
  HoldToBounds(*this, kMapPointBounds);
  return true;
}

std::vector<BoundView<cMapPoint>> cMapPoint::BoundRows() { return ViewsOf<cMapPoint>(kMapPointBounds); }

void cMapPoint::Write(RecordWriter& out) {
  cData::Write(out);
  WriteRecordList(Events, out);
}

cWorldMap::cWorldMap() {
  RegisterFields(CurrentVersion);
  SetDefaults();
}

void cWorldMap::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&nWidth);
  AddInt(&nHeight);
  // Both pitch fields are stored, and Read requires nPitch to equal 1 << nPitch_Shift.
  AddInt(&nPitch);
  AddInt(&nPitch_Shift);
  AddInt(&nStartX);
  AddInt(&nStartY);
  AddInt(&nBackColor);
  AddInt(&bBackBitmap);
  AddStrings(&strMapName);
  AddStrings(&strBackBitmap);
}

namespace {

// The size and the row pitch are not held but checked: a layout that cannot address its
// cells fails the read.
constexpr const char* kLayout = "checked with the cells it addresses; a bad layout fails the read";
constexpr const char* kStart = "a cell, times 32 dots into the view; the far edge is the map's";
const auto kWorldMapBounds = std::make_tuple(
    FieldBound<cWorldMap, std::int32_t>{"nWidth", &cWorldMap::nWidth, kAnyLow, kAnyHigh, kLayout},
    FieldBound<cWorldMap, std::int32_t>{"nHeight", &cWorldMap::nHeight, kAnyLow, kAnyHigh, kLayout},
    FieldBound<cWorldMap, std::int32_t>{"nPitch", &cWorldMap::nPitch, kAnyLow, kAnyHigh, kLayout},
    FieldBound<cWorldMap, std::int32_t>{"nPitch_Shift", &cWorldMap::nPitch_Shift, kAnyLow, kAnyHigh, kLayout},
    FieldBound<cWorldMap, std::int32_t>{"nStartX", &cWorldMap::nStartX, -kMapFarCell, kMapFarCell, kStart},
    FieldBound<cWorldMap, std::int32_t>{"nStartY", &cWorldMap::nStartY, -kMapFarCell, kMapFarCell, kStart},
    FieldBound<cWorldMap, std::int32_t>{"nBackColor", &cWorldMap::nBackColor, kAnyLow, kAnyHigh,
                                        "handed on as the fill's colour"},
    FieldBound<cWorldMap, std::int32_t>{"bBackBitmap", &cWorldMap::bBackBitmap, kAnyLow, kAnyHigh,
                                        kWhySwitch});

}  // namespace

bool cWorldMap::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadRecordList(Tiles, in)) return false;
  std::int32_t cells = 0;
  // The cell count is stored apart from the size, so the two can disagree; the checks after the
  // lists reconcile them.
  if (!in.ReadCount(cells, 4)) return false;
  Cells.assign(static_cast<std::size_t>(cells), 0);
  if (!Cells.empty() && !in.ReadElements(Cells.data(), 4, Cells.size())) return false;
  if (!ReadRecordList(Points, in) || !ReadRecordList(PointPresets, in)) return false;
  // The scene indexes the cells with the stored pitch; a pitch that cannot hold a row, or a
  // size without cells, would send every lookup astray.
  if (!LayoutFits(nWidth, nHeight, nPitch_Shift) || nPitch != (1 << nPitch_Shift)) {
    return in.Fail("world map size or row pitch out of range");
  }
  // A file with fewer cells than its size addresses is read as if the missing cells held tile
  // kind 0: every lookup then stays in the list, and the map opens with plain ground where a
  // checked read of a cell past the end would close the program from inside the scene.
  const std::size_t needed = static_cast<std::size_t>(nHeight) << nPitch_Shift;
  // Cells only grow here. A 20 by 15 map with shift 5 needs 480 cells, so a file with 300 gets 180
  // zeros. A file with more cells keeps them all.
  if (Cells.size() < needed) Cells.resize(needed, 0);
  HoldToBounds(*this, kWorldMapBounds);
  // Runs after the layout check, so width and height are at least 1 and the start ends at most one
  // less than each.
  Normalize();
  return true;
}

std::vector<BoundView<cWorldMap>> cWorldMap::BoundRows() { return ViewsOf<cWorldMap>(kWorldMapBounds); }

void cWorldMap::Write(RecordWriter& out) {
  // Normalize can move the start and erase points, so saving changes the map in memory as well.
  Normalize();
  cData::Write(out);
  WriteRecordList(Tiles, out);
  // Cells.size() can exceed height << shift when a file held extra cells.
  out.WriteU32(static_cast<std::uint32_t>(Cells.size()));
  if (!Cells.empty()) out.WriteElements(Cells.data(), 4, Cells.size());
  WriteRecordList(Points, out);
  WriteRecordList(PointPresets, out);
}

void cWorldMap::SetDefaults() {
  Clear();
  strMapName = "ワールド";
  nStartX = 9;
  nStartY = 7;
  nBackColor = 16;
  bBackBitmap = 0;
  Tiles.assign(kTileKinds, cMapTile());
  for (int i = 0; i < kTileKinds; ++i) {
    const bool open = i >= kFirstOpenTile;
    Tiles[i].nGraphic = i;
    Tiles[i].bBlocked = open ? 0 : 1;
    Tiles[i].strTileName = open ? "通行可" : "通行不可";
  }
  // Emptied so SetSize carries no old cells into the default 20 by 15 map.
  Cells.clear();
  SetSize(20, 15);
  Points.clear();
  // One preset point, with the one default event its constructor gives it.
  PointPresets.assign(1, cMapPoint());
  PointPresets[0].strPointName = "デフォルト";
}

int cWorldMap::SetSize(std::int32_t width, std::int32_t height) {
  // A zero width or height shows a debug box and returns 0. Other unfit sizes, such as negatives,
  // return 0 through LayoutFits with no box. On either failure the map is left unchanged.
  if (width == 0 || height == 0) {
    DebugBoxF("SetSize()で 0 を指定しました！");
    return 0;
  }
  const std::int32_t shift = PitchShiftFor(width);
  if (!LayoutFits(width, height, shift)) return 0;

  cVector<std::int32_t> before;
  const std::int32_t beforeWidth = nWidth;
  const std::int32_t beforeHeight = nHeight;
  const std::int32_t beforeShift = nPitch_Shift;
  // Cells are carried over only from a layout that addresses them.
  const bool carry = !Cells.empty() && beforeShift >= 0 && beforeShift <= kMaxMapPitchShift;
  if (carry) {
    DebugBoxF("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", beforeWidth, nPitch, beforeShift);
    // Moved out, so Cells stays empty until the assign below.
    before = std::move(Cells);
  }

  nWidth = width;
  nHeight = height;
  nPitch_Shift = shift;
  nPitch = 1 << shift;
  // Fresh cells are 0, and height << shift is the count Read requires.
  Cells.assign(static_cast<std::size_t>(height) << shift, 0);
  if (carry) {
    // Only the overlapping top-left rows and columns are copied, each row at its own pitch. Going
    // from width 20 (shift 5) to width 40 (shift 6), cell (3, 2) moves from index 67 to index 131.
    const std::int32_t rows = std::min(beforeHeight, height);
    const std::int32_t columns = std::min(beforeWidth, width);
    for (std::int32_t y = 0; y < rows; ++y) {
      for (std::int32_t x = 0; x < columns; ++x) Cells[(y << shift) + x] = before[(y << beforeShift) + x];
    }
  }
  return 1;
}

void cWorldMap::Normalize() {
  // Only the far edges are pulled in; a negative start is left as it is.
  if (nStartX >= nWidth) nStartX = nWidth - 1;
  if (nStartY >= nHeight) nStartY = nHeight - 1;
  // Erases points at or past the width or height; points with negative coordinates stay.
  std::erase_if(Points, [this](const cMapPoint& point) { return point.nX >= nWidth || point.nY >= nHeight; });
}

// A linear scan that returns the first point at x, y, or null when no point is there.
cMapPoint* cWorldMap::FindPointXY(std::int32_t x, std::int32_t y) {
  for (cMapPoint& point : Points) {
    if (point.nX == x && point.nY == y) return &point;
  }
  return nullptr;
}

bool cWorldMap::HasStage(const std::string& key) const {
  for (const cMapPoint& point : Points) {
    for (const cMapEvent& event : point.Events) {
      // Only events of kind 0 are compared with the key.
      if (event.nKind != 0) continue;
      std::string name = event.strStageFile;
      const std::size_t dot = name.rfind('.');
      if (dot != std::string::npos) name.resize(dot);
      // The name has already lost its last extension. From the last "-1" on, it becomes a single
      // '.'; without one, a '.' is appended. So "stage3-1.dat" and "stage3.dat" both become
      // "stage3.".
      const std::size_t dash = name.rfind("-1");
      if (dash != std::string::npos) {
        name[dash] = '.';
        name.resize(dash + 1);
      } else {
        name += '.';
      }
      if (name == key) return true;
    }
  }
  return false;
}
