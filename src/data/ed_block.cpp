/*
 * Reads, validates and writes block definitions. A block's fields have one layout at every version
 * and are followed in the file by its cell position, its inheritance flags and its condition list.
 * After a read, a file older than kShotPictureRenumbered has its shot picture renumbered; the
 * block then inherits from the read context and is validated against it. Write validates against
 * the process-wide context before writing, so a stored block has passed the same checks as a read
 * one.
 */
#include "data/ed_block.h"

#include "data/data_read_context.h"
#include "data/definition_parts.h"
#include "data/field_bounds.h"
#include "data/palette_reference.h"

namespace {

using Byte = FieldBound<cEdBlock, std::uint8_t>;
using Short = FieldBound<cEdBlock, std::int16_t>;
using Word = FieldBound<cEdBlock, std::uint16_t>;
using Int = FieldBound<cEdBlock, std::int32_t>;

// The block record's numeric fields. A block's numbers are choices, switches, indices that
// each lookup checks, or values a single use reckons safely; none is summed or walked, so every
// value of its width plays safely and the rows say why.
const auto kBlockBounds = std::make_tuple(
    Byte{"nPalSource", &cEdBlock::nPalSource, 0, 255, kWhyChoice},
    Short{"nPalIndex", &cEdBlock::nPalIndex, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyPaletteIndex},
    Byte{"nCondRule", &cEdBlock::nCondRule, 0, 255, kWhyChoice},
    Byte{"bCondOnce", &cEdBlock::bCondOnce, 0, 255, kWhySwitch},
    Word{"nPicture", &cEdBlock::nPicture, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyPicture},
    Byte{"nGraphicKind", &cEdBlock::nGraphicKind, 0, 255, kWhyChoice},
    Word{"nPose", &cEdBlock::nPose, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyPicture},
    Byte{"nLayer", &cEdBlock::nLayer, 0, 255, "a draw layer: drawn in the pass of its number only"},
    Byte{"bInvisible", &cEdBlock::bInvisible, 0, 255, kWhySwitch},
    Byte{"bOverlay", &cEdBlock::bOverlay, 0, 255, kWhySwitch},
    Word{"nOverlayTile", &cEdBlock::nOverlayTile, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyOverlayTile},
    Byte{"nHitKind", &cEdBlock::nHitKind, 0, 255, kWhyChoice},
    Byte{"nPassGroup", &cEdBlock::nPassGroup, 0, 255, "a group: only compared with an object's"},
    Byte{"nBlockEffect", &cEdBlock::nBlockEffect, 0, 255, kWhyChoice},
    Int{"nBlockEffectValue", &cEdBlock::nBlockEffectValue, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "a spring takes its low byte; a speed or a carry is a double factor the speed limit holds"},
    Byte{"nItemSource", &cEdBlock::nItemSource, 0, 255, kWhyChoice},
    Short{"nItemIndex", &cEdBlock::nItemIndex, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyPaletteIndex},
    Byte{"bProtected", &cEdBlock::bProtected, 0, 255, kWhySwitch},
    Short{"x", &cEdBlock::x, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCell},
    Short{"y", &cEdBlock::y, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCell});

}  // namespace

// Non-zero defaults: nHitKind 1 and nPassGroup 255. inheritFlags gets one zero for each of the
// kInheritGroups groups.
cEdBlock::cEdBlock() {
  RegisterFields(CurrentVersion);
  Clear();
  nHitKind = 1;
  nPassGroup = 255;
  inheritFlags.assign(kInheritGroups, 0);
}

// One layout for every version, with each field's width matching its row in the bound table. x, y
// and the lists are not registered here; Read and Write handle them after the base record.
void cEdBlock::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddByte(&nPalSource);
  AddShort(&nPalIndex);
  AddByte(&nCondRule);
  AddByte(&bCondOnce);
  AddShort(&nPicture);
  AddByte(&nGraphicKind);
  AddShort(&nPose);
  AddByte(&nLayer);
  AddByte(&bInvisible);
  AddByte(&bOverlay);
  AddShort(&nOverlayTile);
  AddByte(&nHitKind);
  AddByte(&nPassGroup);
  AddByte(&nBlockEffect);
  AddInt(&nBlockEffectValue);
  AddByte(&nItemSource);
  AddShort(&nItemIndex);
  AddByte(&bProtected);
  AddStrings(&strName);
}

// The && chain stops at the first of the four parts that fails, so the later parts are not read,
// and nothing is renumbered, inherited or validated.
bool cEdBlock::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadCellPosition(x, y, in) || !ReadInheritFlags(inheritFlags, in) ||
      !ReadRecordList(conditions, in)) {
    return false;
  }
  // Renumbering comes before Inherit and Validate, so both see the picture in the current
  // numbering.
  if (in.Version() < kShotPictureRenumbered) RenumberShotPicture(nGraphicKind, nPicture);
  // This is the reader's own context when it carries one, so a reader with its own palettes
  // validates against those rather than the process-wide ones.
  const DataReadContext& context = DataContextOf(in);
  // Inherit runs before Validate, so inherited values are validated too.
  Inherit(context);
  Validate(context);
  return true;
}

void cEdBlock::Write(RecordWriter& out) {
  // Write changes the record: it validates against the process-wide context before any byte is
  // written, which is why Write cannot be const.
  Validate(ProjectDataContext());
  cData::Write(out);
  WriteCellPosition(x, y, out);
  WriteInheritFlags(inheritFlags, out);
  WriteRecordList(conditions, out);
}

// The palette reference is checked first, then the empty-cell rule, then the bounds. For example,
// a block with nPicture 0, nHitKind 1 and bProtected 1 leaves with nHitKind 0 and bProtected 0.
void cEdBlock::Validate(const DataReadContext& context) {
  ValidatePaletteRef(nPalSource, nPalIndex, context, PaletteKind::Block);
  // An empty cell never blocks and is never protected.
  if (nPicture == 0) {
    nHitKind = 0;
    bProtected = 0;
  }
  HoldToBounds(*this, kBlockBounds);
}

// Checks only the item reference. Validate does not call it, so the item reference is checked only
// where this function is called.
void cEdBlock::ValidateItemRef(const DataReadContext& context) {
  ValidatePaletteRef(nItemSource, nItemIndex, context, PaletteKind::Item);
}

std::vector<BoundView<cEdBlock>> cEdBlock::BoundRows() { return ViewsOf<cEdBlock>(kBlockBounds); }
