/*
 * Holds a stage's record: map size and scroll limits, timing, gravity and hit level, the hero and
 * character boxes, the ranking flags and ranges, the palettes, the placements, backgrounds and
 * strings. RegisterFields lays out the numbers in file order for each version. ReadBody reads
 * them, refuses an oversize map, reads the lists, then Migrate gives an older file's missing
 * fields the values that version had. Normalize holds the numbers to the bound table, caps the
 * scroll limits to the map and works the hit-level units out again. Write and WriteSnapshot
 * normalise the record before writing it.
 */
#include "data/stage_data.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "data/field_bounds.h"
#include "data/hit_level.h"
#include "data/palette_lists.h"
#include "data/record_ranges.h"

cStageData StageCur;
cStageData StageStart;

namespace {

// A new stage's gravity, and the gravity a stage gets when its file holds one that is not finite.
constexpr double kDefaultGravity = 0.4;

// A placement list: a count, then each record behind a 32-bit word that is written as 0 and
// means nothing on reading.
template <typename T>
bool ReadPlacementList(cVector<T>& list, RecordReader& in) {
  RecordReader::Nesting nesting(in);
  std::int32_t count = 0;
  // ReadCount is given the fewest bytes an entry takes: the 4-byte word plus the smallest record.
  if (!nesting || !in.ReadCount(count, 4 + kMinRecordBytes)) return false;
  // Cleared only after the count has read, so a failed count leaves the old list; a later failure
  // leaves the list partly read.
  list.clear();
  // One default record is made for the whole list, and every entry starts as a copy of it before
  // its own read.
  const T element = RecordListDefault<T>();
  for (std::int32_t i = 0; i < count; ++i) {
    // The 32-bit word in front of each record is skipped without being looked at.
    if (!ReadMayGoOn(in) || !in.Skip(4)) return false;
    list.push_back(element);
    // A record whose read fails stays at the end of the list, and the whole read returns false.
    if (!list.back().Read(in)) return false;
  }
  return true;
}

template <typename T>
void WritePlacementList(cVector<T>& list, RecordWriter& out) {
  // The count is written as an unsigned 32-bit number, and a 0 word goes before each record to
  // match the word the read skips.
  out.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (T& record : list) {
    out.WriteU32(0);
    record.Write(out);
  }
}

// Only lowers a value; one already at or below the bound is left as it is. For example, a right
// limit of 150 on a map 100 wide becomes 99.
void LimitTo(std::int32_t& value, std::int32_t bound) {
  if (value > bound) value = bound;
}

// A box's size is added to positions, halved, scaled by up to 255 and summed with other boxes
// all through the play scene. No kit writes one near the records' far dots, and a box that large
// already covers the widest map four times over; held to it, every such sum stays inside 32 bits.
constexpr std::int32_t kFarBox = kFarDots;
constexpr const char* kWhyBox =
    "dots: a million either way covers the widest map four times, and every sum stays in 32 bits";

using Int = FieldBound<cStageData, std::int32_t>;
using Double = FieldBound<cStageData, double>;
template <std::size_t Count>
using Ints = ArrayBound<cStageData, std::int32_t, Count>;

constexpr const char* kWhyLimit = "a cell: times 32 inside 32 bits; normalising then lowers one past the map's far side to it";
constexpr const char* kWhyDerived = "worked out again from the hit level whenever the stage is normalised";
constexpr const char* kWhyFrames = "frames times the sub-steps, reckoned in 64 bits and held";

// The stage record's numeric fields. The map's size is refused past its limits when read; the
// boxes keep the million dots that every sum of the play scene allows; the rest are switches,
// choices, or values each use reckons safely.
const auto kStageBounds = std::make_tuple(
    Int{"nWidth", &cStageData::nWidth, 0, kMaxStageSide, "cells: the read refuses a wider map; 0 a new stage's"},
    Int{"nEditorSetting1", &cStageData::nEditorSetting1, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyCarried},
    Int{"nEditorSetting2", &cStageData::nEditorSetting2, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyCarried},
    Int{"nHeight", &cStageData::nHeight, 0, kMaxStageSide, "cells: the read refuses a taller map; 0 a new stage's"},
    Int{"bLimitLeft", &cStageData::bLimitLeft, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bLimitRight", &cStageData::bLimitRight, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bLimitTop", &cStageData::bLimitTop, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bLimitBottom", &cStageData::bLimitBottom, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"nLimitLeft", &cStageData::nLimitLeft, -kMaxStageSide, kMaxStageSide, kWhyLimit},
    Int{"nLimitRight", &cStageData::nLimitRight, -kMaxStageSide, kMaxStageSide, kWhyLimit},
    Int{"nLimitTop", &cStageData::nLimitTop, -kMaxStageSide, kMaxStageSide, kWhyLimit},
    Int{"nLimitBottom", &cStageData::nLimitBottom, -kMaxStageSide, kMaxStageSide, kWhyLimit},
    Int{"nFrameRate", &cStageData::nFrameRate, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "frames a second: the frame gate takes a positive one as it is"},
    Int{"bTimeLimit", &cStageData::bTimeLimit, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"nTimeLimit", &cStageData::nTimeLimit, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "seconds counted down one at a time and drawn as digits"},
    Int{"nTimeWarning", &cStageData::nTimeWarning, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "only compared with the time left"},
    Int{"nScrollModeX", &cStageData::nScrollModeX, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyChoice},
    Int{"nScrollModeY", &cStageData::nScrollModeY, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyChoice},
    Int{"nAutoScrollX", &cStageData::nAutoScrollX, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "tenths a frame, turned into a double speed"},
    Int{"nAutoScrollY", &cStageData::nAutoScrollY, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "tenths a frame, turned into a double speed"},
    Double{"dGravity", &cStageData::dGravity, kLowest<double>, kHighest<double>,
           "a double acceleration; one that is not finite is a new stage's first"},
    // Every level from 1 up has its sub-steps and speed limit; the units cap the sub-steps where
    // they are worked out, so a level far past the editor's costs no more than that cap. Below 1
    // no level is meant: it runs as 1.
    Int{"nHitLevel", &cStageData::nHitLevel, 1, kHighest<std::int32_t>,
        "levels from 1 up each have their sub-steps, which the units cap; none is meant below 1"},
    Int{"nShotTestLevel", &cStageData::nShotTestLevel, 0, kHighest<std::int32_t>,
        "sub-steps that test shots: the schedule spreads any count from 0; below 0 its walk never ends"},
    Int{"nBgm", &cStageData::nBgm, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyDatabaseIndex},
    Int{"bBgmLoop", &cStageData::bBgmLoop, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bKeepBgm", &cStageData::bKeepBgm, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bLayered", &cStageData::bLayered, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bApplyHeroStatus", &cStageData::bApplyHeroStatus, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bStoreStatus", &cStageData::bStoreStatus, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bShowStatus", &cStageData::bShowStatus, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bNoClearDisplay", &cStageData::bNoClearDisplay, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bStageBanner", &cStageData::bStageBanner, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bSecondBanner", &cStageData::bSecondBanner, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bClearBanner", &cStageData::bClearBanner, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"bGameOverBanner", &cStageData::bGameOverBanner, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Ints<4>{"nHeroTerrainBox", &cStageData::nHeroTerrainBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nHeroBodyWalk", &cStageData::nHeroBodyWalk, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nHeroBodyFly", &cStageData::nHeroBodyFly, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nHeroShotBox", &cStageData::nHeroShotBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nHeroItemBox", &cStageData::nHeroItemBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"bHeroTerrainAlign", &cStageData::bHeroTerrainAlign, kLowest<std::int32_t>, kHighest<std::int32_t>,
            kWhySwitch},
    Ints<2>{"bHeroBodyAlign", &cStageData::bHeroBodyAlign, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Ints<4>{"nHeroBoxShow", &cStageData::nHeroBoxShow, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyChoice},
    Ints<4>{"nHeroBoxColor", &cStageData::nHeroBoxColor, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyChoice},
    Ints<4>{"nCharaTerrainBox", &cStageData::nCharaTerrainBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nCharaBodyWalk", &cStageData::nCharaBodyWalk, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nCharaBodyFly", &cStageData::nCharaBodyFly, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nCharaShotBox", &cStageData::nCharaShotBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"bCharaTerrainAlign", &cStageData::bCharaTerrainAlign, kLowest<std::int32_t>, kHighest<std::int32_t>,
            kWhySwitch},
    Ints<2>{"bCharaBodyAlign", &cStageData::bCharaBodyAlign, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Ints<2>{"nItemBox", &cStageData::nItemBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nHeroShotHitBox", &cStageData::nHeroShotHitBox, -kFarBox, kFarBox, kWhyBox},
    Ints<2>{"nUnusedBox1", &cStageData::nUnusedBox1, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyCarried},
    Ints<2>{"nCharaShotHitBox", &cStageData::nCharaShotHitBox, -kFarBox, kFarBox, kWhyBox},
    Ints<3>{"nUnusedBox2", &cStageData::nUnusedBox2, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyCarried},
    Int{"nMapPixelWidth", &cStageData::nMapPixelWidth, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "taken only when it lies inside the map's own width"},
    Int{"nMapPixelHeight", &cStageData::nMapPixelHeight, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "taken only when it lies inside the map's own height"},
    Int{"nSubSteps", &cStageData::nSubSteps, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyDerived},
    Double{"dSubSteps", &cStageData::dSubSteps, kLowest<double>, kHighest<double>, kWhyDerived},
    Double{"dSubStepsSquared", &cStageData::dSubStepsSquared, kLowest<double>, kHighest<double>, kWhyDerived},
    Double{"dSpeedLimit", &cStageData::dSpeedLimit, kLowest<double>, kHighest<double>, kWhyDerived},
    Double{"dGravityPerStep", &cStageData::dGravityPerStep, kLowest<double>, kHighest<double>, kWhyDerived},
    Double{"dSpeedLimitPerStep", &cStageData::dSpeedLimitPerStep, kLowest<double>, kHighest<double>, kWhyDerived},
    Int{"nSubSteps8", &cStageData::nSubSteps8, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyDerived},
    Int{"bOnScreenHitsOnly", &cStageData::bOnScreenHitsOnly, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhySwitch},
    Int{"nHeroSameAttackerTime", &cStageData::nHeroSameAttackerTime, kLowest<std::int32_t>, kHighest<std::int32_t>,
        kWhyFrames},
    Int{"nHeroInvincibleTime", &cStageData::nHeroInvincibleTime, kLowest<std::int32_t>, kHighest<std::int32_t>,
        kWhyFrames},
    Int{"nCharaSameAttackerTime", &cStageData::nCharaSameAttackerTime, kLowest<std::int32_t>, kHighest<std::int32_t>,
        kWhyFrames},
    Int{"nCharaInvincibleTime", &cStageData::nCharaInvincibleTime, kLowest<std::int32_t>, kHighest<std::int32_t>,
        kWhyFrames});

}  // namespace

// Registers the current version's layout, then Reset gives the record a new stage's content.
cStageData::cStageData() {
  RegisterFields(kRecordVersion);
  Reset();
}

// Adds `count` consecutive integers from `first`, so the array's element order is the order they
// take in the file.
void cStageData::AddInts(std::int32_t* first, int count) {
  for (int i = 0; i < count; ++i) AddInt(first + i);
}

// The registration order is the file order. A field that came in a later version is registered
// only for files of that version or newer, so an older file is read without it and Migrate fills
// it in. For example, a version 170 file has bBgmLoop (from 166) but not bKeepBgm (from 199).
void cStageData::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddInt(&nWidth);
  AddInt(&nEditorSetting1);
  AddInt(&nEditorSetting2);
  AddInt(&nHeight);
  AddInt(&bLimitLeft);
  AddInt(&bLimitRight);
  AddInt(&bLimitTop);
  AddInt(&bLimitBottom);
  AddInt(&nLimitLeft);
  AddInt(&nLimitRight);
  AddInt(&nLimitTop);
  AddInt(&nLimitBottom);
  AddInt(&nFrameRate);
  AddInt(&bTimeLimit);
  AddInt(&nTimeLimit);
  AddInt(&nTimeWarning);
  AddInt(&nScrollModeX);
  AddInt(&nScrollModeY);
  AddInt(&nAutoScrollX);
  AddInt(&nAutoScrollY);
  AddDouble(&dGravity);
  AddInt(&nHitLevel);
  AddInt(&nShotTestLevel);
  AddInt(&nBgm);
  if (version >= 166) AddInt(&bBgmLoop);
  if (version >= 199) AddInt(&bKeepBgm);
  AddInt(&bLayered);
  AddInt(&bApplyHeroStatus);
  AddInt(&bStoreStatus);
  if (version >= 183) AddInt(&bShowStatus);
  if (version >= 184) AddInt(&bNoClearDisplay);
  AddInt(&bStageBanner);
  if (version >= 225) AddInt(&bSecondBanner);
  AddInt(&bClearBanner);
  AddInt(&bGameOverBanner);
  // Terrain boxes came with 200, flying body boxes with 155.
  const bool terrain = version >= 200;
  const bool flying = version >= 155;
  if (terrain) AddInts(nHeroTerrainBox, 4);
  AddInts(nHeroBodyWalk, 2);
  if (flying) AddInts(nHeroBodyFly, 2);
  AddInts(nHeroShotBox, 2);
  AddInts(nHeroItemBox, 2);
  if (terrain) AddInts(bHeroTerrainAlign, 2);
  if (flying) AddInts(bHeroBodyAlign, 2);
  // Before 200 a file holds only elements 1 to 3 of the show and color arrays, so element 0 of
  // each comes from Migrate.
  if (terrain) AddInt(&nHeroBoxShow[0]);
  AddInts(nHeroBoxShow + 1, 3);
  if (terrain) AddInt(&nHeroBoxColor[0]);
  AddInts(nHeroBoxColor + 1, 3);
  if (terrain) AddInts(nCharaTerrainBox, 4);
  AddInts(nCharaBodyWalk, 2);
  if (flying) AddInts(nCharaBodyFly, 2);
  AddInts(nCharaShotBox, 2);
  if (terrain) AddInts(bCharaTerrainAlign, 2);
  if (flying) AddInts(bCharaBodyAlign, 2);
  AddInts(nItemBox, 2);
  AddInts(nHeroShotHitBox, 2);
  AddInts(nUnusedBox1, 2);
  AddInts(nCharaShotHitBox, 2);
  AddInts(nUnusedBox2, 3);
  AddInt(&nMapPixelWidth);
  AddInt(&nMapPixelHeight);
  AddInt(&nSubSteps);
  AddDouble(&dSubSteps);
  AddDouble(&dSubStepsSquared);
  AddDouble(&dSpeedLimit);
  AddDouble(&dGravityPerStep);
  AddDouble(&dSpeedLimitPerStep);
  AddInt(&nSubSteps8);
  AddInt(&bOnScreenHitsOnly);
  AddInt(&nHeroSameAttackerTime);
  AddInt(&nHeroInvincibleTime);
  AddInt(&nCharaSameAttackerTime);
  AddInt(&nCharaInvincibleTime);
  // The text is registered after every number.
  AddStrings(&strText);
}

// Sets only the fields whose new-stage value is not 0; Reset calls it right after the base Clear
// has zeroed every registered field.
void cStageData::SetDefaults() {
  nFrameRate = 60;
  nTimeLimit = 200;
  nTimeWarning = 20;
  dGravity = kDefaultGravity;
  nHitLevel = 10;
  bLayered = 1;
  bShowStatus = 1;
  bSecondBanner = 1;
  bClearBanner = 1;
  bGameOverBanner = 1;
  // Writes as many values as the list holds, starting at `values`, so each target array must have
  // at least that many elements.
  const auto set = [](std::int32_t* values, std::initializer_list<std::int32_t> list) {
    for (const std::int32_t v : list) *values++ = v;
  };
  set(nHeroTerrainBox, {16, 24, 16, 16});
  set(nHeroBodyWalk, {16, 24});
  set(nHeroBodyFly, {16, 16});
  set(nHeroShotBox, {12, 8});
  set(nHeroItemBox, {16, 16});
  set(bHeroTerrainAlign, {1, 0});
  set(bHeroBodyAlign, {1, 0});
  set(nCharaTerrainBox, {16, 24, 16, 16});
  set(nCharaBodyWalk, {12, 24});
  set(nCharaBodyFly, {12, 16});
  set(nCharaShotBox, {30, 30});
  set(bCharaTerrainAlign, {1, 0});
  set(bCharaBodyAlign, {1, 0});
  set(nItemBox, {28, 28});
  set(nHeroShotHitBox, {16, 16});
  set(nUnusedBox1, {16, 16});
  set(nCharaShotHitBox, {16, 16});
  set(nUnusedBox2, {16, 16, 1});
  bOnScreenHitsOnly = 1;
  nHeroSameAttackerTime = 30;
  nCharaSameAttackerTime = 30;
}

// The order matters here. Clear zeroes the fields, and SetDefaults then sets the level and the
// gravity. SetHitLevel comes last because it works the units out from both of them.
void cStageData::Reset() {
  cData::Clear();
  SetDefaults();
  // The derived values of a stage that was never loaded are those of its level all the same.
  SetHitLevel(nHitLevel);
  nReserved = 0;
  Blocks.clear();
  Charas.clear();
  Items.clear();
  // Each palette list starts with a single default entry, and the background list starts with one
  // background that is filled.
  PalBlocks.assign(1, cEdBlock());
  PalCharas.assign(1, cEdChara());
  PalItems.assign(1, cEdItem());
  Backgrounds.assign(1, cEdBackground());
  Backgrounds[0].bFill = 1;
  Strings.clear();
  // Every ranking is on for a new stage.
  RankFlags.assign(kStageRankingCount, 1);
  // Every range starts at zero; only the player's shots and the other shots get values of their
  // own.
  for (cStageParam& range : Ranges) range.Set(0, 0, 0, 0, 0, 0, 0, 0);
  Ranges[kRangePlayerShots].Set(1, 1, 1, 1, 0, 0, 0, 0);
  Ranges[kRangeOtherShots].Set(1, 1, 1, 1, 10, 10, 10, 10);
}

// Each side must be 1 to kMaxStageSide cells, and the map plus kStageMargin cells on every side
// must fit in kMaxStageCells. The product is taken in 64 bits so that two large sides cannot
// overflow it. A width or height of 0 fails here, even though the bound table allows 0.
bool cStageData::SizeWithinLimits() const {
  const auto side = [](std::int32_t cells) { return cells >= 1 && cells <= kMaxStageSide; };
  if (!side(nWidth) || !side(nHeight)) return false;
  const std::int64_t field = std::int64_t{nWidth + 2 * kStageMargin} * (nHeight + 2 * kStageMargin);
  return field <= kMaxStageCells;
}

// This stage's palette goes into a copy of the reader's context. The outer context is put back
// whether ReadBody succeeds or fails, so a stage read inside another read leaves the caller's
// context as it found it.
bool cStageData::Read(RecordReader& in) {
  // Stage-palette references of the records read here name this stage's own palette.
  DataReadContext context = DataContextOf(in);
  context.stagePalette = PaletteView();
  const RecordContext* outer = in.Context();
  in.SetContext(&context);
  const bool ok = ReadBody(in, context);
  in.SetContext(outer);
  return ok;
}

bool cStageData::ReadBody(RecordReader& in, DataReadContext& context) {
  if (!cData::Read(in)) return false;
  // Checked as soon as the numbers have been read, before any list, so an oversize map ends the
  // read early.
  if (!SizeWithinLimits()) return in.Fail("stage size beyond the limits");
  // A file of version 180 or older holds fewer flags than there are rankings; Migrate pads the
  // list.
  if (!ReadValueList(RankFlags, in)) return false;
  for (cStageParam& range : Ranges) {
    if (!range.Read(in)) return false;
  }
  PaletteLists& palette = context.stagePalette;
  if (!ReadBlockList(PalBlocks, in, palette) || !ReadCharaList(PalCharas, in, palette) ||
      !ReadItemList(PalItems, in, palette)) {
    return false;
  }
  ResetPaletteEntryZero(PalBlocks, PalCharas, PalItems);
  if (!ReadPlacementList(Blocks, in) || !ReadPlacementList(Charas, in) || !ReadPlacementList(Items, in)) return false;
  if (!ReadBackgroundList(Backgrounds, in) || !ReadStageStringList(Strings, in)) return false;
  // The trailer is read from 173 on; the loader checks it before the read.
  std::uint32_t trailer = 0;
  // The trailer is read only to move past it, and its value is not used here.
  if (in.Version() >= kStageTrailerRead && !in.ReadU32(trailer)) return false;
  // Migrate runs before Normalize, so the values it sets are held to the bounds too, and the units
  // are worked out from the migrated gravity and level.
  if (in.Version() < kRecordVersion) Migrate(in.Version());
  Normalize(context);
  return true;
}

// Each test fills in what a file of that version lacks, using the value that version had. For
// example, a version 170 file gets bShowStatus 1, bNoClearDisplay 0, bKeepBgm 0, the terrain boxes
// below, nReserved 0 and bSecondBanner 0. It keeps its own bBgmLoop, since 166 already wrote that
// field.
void cStageData::Migrate(std::int32_t v) {
  if (v < 155) {
    // Before 155 there were no flying boxes, so a character flies with its walking box, and the
    // body alignment is off.
    std::copy_n(nHeroBodyWalk, 2, nHeroBodyFly);
    std::copy_n(nCharaBodyWalk, 2, nCharaBodyFly);
    bHeroBodyAlign[0] = bHeroBodyAlign[1] = 0;
    bCharaBodyAlign[0] = bCharaBodyAlign[1] = 0;
  }
  // A stage from before 166 loops its music.
  if (v < 166) bBgmLoop = 1;
  if (v <= 180) {
    // The remaining HP and SP rankings came after 180.
    RankFlags.resize(kStageRankingCount, 0);
    RankFlags[kRankHpLeft] = 0;
    RankFlags[kRankSpLeft] = 0;
  }
  if (v < 183) bShowStatus = 1;
  if (v < 184) bNoClearDisplay = 0;
  if (v < 199) bKeepBgm = 0;
  if (v < 200) {
    const std::int32_t heroTerrain[4] = {16, 24, 16, 16};
    // Before 200 a character's terrain box is 30 dots tall at both ends, unlike the 24 SetDefaults
    // gives a new stage. Its terrain alignment also has both switches on.
    const std::int32_t charaTerrain[4] = {16, 30, 16, 30};
    std::copy_n(heroTerrain, 4, nHeroTerrainBox);
    std::copy_n(charaTerrain, 4, nCharaTerrainBox);
    bHeroTerrainAlign[0] = 1;
    bHeroTerrainAlign[1] = 0;
    nHeroBoxShow[0] = 0;
    nHeroBoxColor[0] = 5;
    bCharaTerrainAlign[0] = 1;
    bCharaTerrainAlign[1] = 1;
  }
  if (v < 208) nReserved = 0;
  if (v <= 224) bSecondBanner = 0;
}

void cStageData::Normalize(const DataReadContext& context) {
  // A damaged file can hold any bit pattern in a double: a gravity that is not a finite number
  // would make every position NaN, which nothing later brings back. It plays as a new stage's.
  if (!std::isfinite(dGravity)) dGravity = kDefaultGravity;
  // Held before the limits below are reckoned from the map.
  HoldToBounds(*this, kStageBounds);
  // The left limit goes at most 20 cells short of the width and the top limit at most 15 short of
  // the height; right and bottom stop at the last cell. For example, on a map 100 wide a left
  // limit of 90 becomes 80 and a right limit of 120 becomes 99.
  LimitTo(nLimitLeft, nWidth - 20);
  LimitTo(nLimitRight, nWidth - 1);
  LimitTo(nLimitTop, nHeight - 15);
  LimitTo(nLimitBottom, nHeight - 1);
  // The derived fields a file holds are replaced here by values worked out from the held level and
  // gravity.
  SetHitLevel(nHitLevel);
  // The stored music number is replaced by what the database's KnownMusic returns for it.
  nBgm = context.database.KnownMusic(nBgm);
  PadPalette(PalBlocks, PalCharas, PalItems);
  // The palette definitions and the placed records are both checked against the same context.
  ValidateDefinitions(PalBlocks, PalCharas, PalItems, context);
  ValidateDefinitions(Blocks, Charas, Items, context);
}

std::vector<BoundView<cStageData>> cStageData::BoundRows() { return ViewsOf<cStageData>(kStageBounds); }

// Stores the level, then copies every derived unit from HitLevelUnitsOf(level, dGravity). Gravity
// goes into the result, so the units must be worked out again whenever dGravity changes.
// nSubSteps6 is set only here; it is neither registered nor bound.
void cStageData::SetHitLevel(std::int32_t level) {
  nHitLevel = level;
  const HitLevelUnits units = HitLevelUnitsOf(level, dGravity);
  nSubSteps = units.subSteps;
  nSubSteps6 = units.subSteps6;
  nSubSteps8 = units.subSteps8;
  dSubSteps = units.dSubSteps;
  dSubStepsSquared = units.dSubStepsSquared;
  dSpeedLimit = units.dSpeedLimit;
  dGravityPerStep = units.dGravityPerStep;
  dSpeedLimitPerStep = units.dSpeedLimitPerStep;
}

// Normalises the record itself with the project's context before writing, so writing can change
// the values in memory.
void cStageData::Write(RecordWriter& out) {
  Normalize(ProjectDataContext());
  WriteBody(out, *this);
}

// Normalises this record, not `start`; `start` supplies the numbers, rankings, ranges, backgrounds
// and strings, and this record the palettes and placements.
void cStageData::WriteSnapshot(RecordWriter& out, cStageData& start) {
  Normalize(ProjectDataContext());
  WriteBody(out, start);
}

// Writes in the order ReadBody reads. The fields, rank flags, ranges, backgrounds and strings come
// from `settings`, while the palettes and placements always come from this record.
void cStageData::WriteBody(RecordWriter& out, cStageData& settings) {
  settings.cData::Write(out);
  WriteValueList(settings.RankFlags, out);
  for (cStageParam& range : settings.Ranges) range.Write(out);
  WriteRecordList(PalBlocks, out);
  WriteRecordList(PalCharas, out);
  WriteRecordList(PalItems, out);
  WritePlacementList(Blocks, out);
  WritePlacementList(Charas, out);
  WritePlacementList(Items, out);
  WriteRecordList(settings.Backgrounds, out);
  WriteRecordList(settings.Strings, out);
  // The trailer is always written, though the read takes it only from kStageTrailerRead on.
  out.WriteU32(kStageTrailer);
}

// Returns the index of the first placed character with a picture and operator 0, or -1 when there
// is none.
int cStageData::FindHero() const {
  for (std::size_t i = 0; i < Charas.size(); ++i) {
    const cEdChara& chara = Charas[static_cast<int>(i)];
    if (chara.nPicture != 0 && chara.nOperator == 0) return static_cast<int>(i);
  }
  return -1;
}

// Besides what Assign takes, copies the backgrounds, strings, ranges and rank flags; the palette
// and placement lists are not touched here.
void cStageData::AssignStartState(cStageData& source) {
  Assign(source);
  AssignRecordList(Backgrounds, source.Backgrounds);
  AssignRecordList(Strings, source.Strings);
  Ranges = source.Ranges;
  RankFlags = source.RankFlags;
}

// Empties all six lists, including the single default entry each palette gets in Reset, so each
// palette is left with no entries at all.
void cStageData::ClearPalettesAndPlacements() {
  PalBlocks.clear();
  PalCharas.clear();
  PalItems.clear();
  Blocks.clear();
  Charas.clear();
  Items.clear();
}
