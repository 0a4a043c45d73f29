/*
 * Reads, writes and checks item records, which serve as palette entries and as placed items. A
 * record holds its registered fixed fields, then a cell position, inherit flags, conditions and
 * commands, and Write emits them in the order Read consumes them. After reading, inherited values
 * are filled in first. Validate then repairs the palette reference, scale and sound, checks the
 * commands and holds every numeric field to the bound table. Write validates against the project's
 * data before writing.
 */
#include "data/ed_item.h"

#include "data/data_read_context.h"
#include "data/definition_parts.h"
#include "data/field_bounds.h"
#include "data/palette_reference.h"

namespace {

using Byte = FieldBound<cEdItem, std::uint8_t>;
using Short = FieldBound<cEdItem, std::int16_t>;
using Word = FieldBound<cEdItem, std::uint16_t>;

// The item record's numeric fields: choices, switches, checked indices, a pixel offset added to
// a cell's place and a scale that validation keeps positive; every value of its width plays
// safely, and the rows say why.
const auto kItemBounds = std::make_tuple(
    Byte{"nPalSource", &cEdItem::nPalSource, 0, 255, kWhyChoice},
    Short{"nPalIndex", &cEdItem::nPalIndex, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyPaletteIndex},
    Byte{"nCondRule", &cEdItem::nCondRule, 0, 255, kWhyChoice},
    Byte{"bCondOnce", &cEdItem::bCondOnce, 0, 255, kWhySwitch},
    Short{"nOffsetX", &cEdItem::nOffsetX, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "dots added to a cell's place in 32 bits"},
    Short{"nOffsetY", &cEdItem::nOffsetY, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "dots added to a cell's place in 32 bits"},
    Word{"nPicture", &cEdItem::nPicture, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyPicture},
    Byte{"nGraphicKind", &cEdItem::nGraphicKind, 0, 255, kWhyChoice},
    Word{"nPose", &cEdItem::nPose, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyPicture},
    Byte{"nLayer", &cEdItem::nLayer, 0, 255, "a draw layer: drawn in the pass of its number only"},
    Byte{"bInvisible", &cEdItem::bInvisible, 0, 255, kWhySwitch},
    Byte{"bOverlay", &cEdItem::bOverlay, 0, 255, kWhySwitch},
    Word{"nOverlayTile", &cEdItem::nOverlayTile, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyOverlayTile},
    Byte{"bPopUp", &cEdItem::bPopUp, 0, 255, kWhySwitch}, Byte{"nTakeMode", &cEdItem::nTakeMode, 0, 255, kWhyChoice},
    Byte{"nScale", &cEdItem::nScale, 1, 127,
         "at least 1 as a signed byte, which validation sees to first; boxes times 127 stay in 32 bits"},
    Word{"nSound", &cEdItem::nSound, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyDatabaseIndex},
    Short{"x", &cEdItem::x, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCell},
    Short{"y", &cEdItem::y, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCell});

}  // namespace

cEdItem::cEdItem() { Clear(); }

// A new record takes graphic kind 2, pops up, has scale 1 and layer 6, and holds one zero flag for
// each of the kInheritGroups groups.
void cEdItem::Clear() {
  cData::Clear();
  x = y = 0;
  conditions.clear();
  commands.clear();
  inheritFlags.assign(kInheritGroups, 0);
  nGraphicKind = 2;
  nPicture = 0;
  bPopUp = 1;
  nScale = 1;
  nLayer = 6;
}

// The version is ignored because item records have one layout, and the order of these calls is the
// order of the stored fields.
void cEdItem::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddByte(&nPalSource);
  AddShort(&nPalIndex);
  AddByte(&nCondRule);
  AddByte(&bCondOnce);
  AddShort(&nOffsetX);
  AddShort(&nOffsetY);
  AddShort(&nPicture);
  AddByte(&nGraphicKind);
  AddShort(&nPose);
  AddByte(&nLayer);
  AddByte(&bInvisible);
  AddByte(&bOverlay);
  AddShort(&nOverlayTile);
  AddByte(&bPopUp);
  AddByte(&nTakeMode);
  AddByte(&nScale);
  AddShort(&nSound);
  AddStrings(&strName);
}

bool cEdItem::Read(RecordReader& in) {
  if (!cData::Read(in) || !ReadCellPosition(x, y, in) || !ReadInheritFlags(inheritFlags, in) ||
      !ReadRecordList(conditions, in) || !ReadCommandList(commands, in)) {
    return false;
  }
  // Older files renumber the shot picture before inheritance or validation looks at it.
  if (in.Version() < kShotPictureRenumbered) RenumberShotPicture(nGraphicKind, nPicture);
  const DataReadContext& context = DataContextOf(in);
  // Inherit runs before Validate, so any values it fills in are then checked as well.
  Inherit(context);
  Validate(context);
  return true;
}

void cEdItem::Write(RecordWriter& out) {
  Validate(ProjectDataContext());
  cData::Write(out);
  WriteCellPosition(x, y, out);
  WriteInheritFlags(inheritFlags, out);
  WriteRecordList(conditions, out);
  WriteRecordList(commands, out);
}

void cEdItem::Validate(const DataReadContext& context) {
  ValidatePaletteRef(nPalSource, nPalIndex, context, PaletteKind::Item);
  // The scale is judged as a signed byte, so 0 becomes 1, and so does 200, which reads as -56.
  // This runs before the bound row of 1 to 127 is applied.
  if (static_cast<std::int8_t>(nScale) <= 0) nScale = 1;
  // A sound number at or past the database's count falls back to 0; with 40 sounds, 40 becomes 0.
  if (nSound >= context.database.sounds) nSound = 0;
  for (cEdCommand& command : commands) command.Validate(context);
  HoldToBounds(*this, kItemBounds);
}

// Read and Write do not run this pass, so the commands' palette references are checked only when
// it is called.
void cEdItem::ValidateSummons(const DataReadContext& context) {
  for (cEdCommand& command : commands) command.ValidateSummon(context);
}

std::vector<BoundView<cEdItem>> cEdItem::BoundRows() { return ViewsOf<cEdItem>(kItemBounds); }
