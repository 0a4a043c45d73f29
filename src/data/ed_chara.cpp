/*
 * Reads, writes, migrates and validates the character record. Read takes the registered fields
 * through cData, then the cell position, held item, inherit flags, conditions and flows. It may
 * drop test-play flows, runs Migrate for files older than kRecordVersion, then Inherit and then
 * Validate, so inherited values are checked too. Write validates against the project context and
 * writes the same sequence back. Validate ends by holding every field to its row of kCharaBounds,
 * which BoundRows exposes; CopyOffsetX and CopyOffsetY reckon copy offsets in 64 bits and saturate
 * them to int.
 */
#include "data/ed_chara.h"

#include <algorithm>

#include "core/trunc_to_int.h"
#include "data/data_read_context.h"
#include "data/definition_parts.h"
#include "data/field_bounds.h"
#include "data/palette_reference.h"
#include "data/per_copy.h"

namespace {

using Byte = FieldBound<cEdChara, std::uint8_t>;
using Signed = FieldBound<cEdChara, std::int8_t>;
using Short = FieldBound<cEdChara, std::int16_t>;
using Word = FieldBound<cEdChara, std::uint16_t>;
using Int = FieldBound<cEdChara, std::int32_t>;

// Worked bound: a 16-bit base of 32,767 plus 127 steps of 32,767 is 4,194,176, far inside 32 bits,
// so these four fields need no narrower range.
constexpr const char* kPerCopy = "base plus at most 127 copies of its step: inside 32 bits at any 16-bit value";
constexpr const char* kStatus = "a status flows change at run time: every use reckons it in 64 bits and holds it";

// The character record's numeric fields. The giant scale keeps the editor's range, as every box,
// walk and picture of the character grows with it; the statuses that flows change at run time
// are reckoned safely wherever used, and the rest are choices, switches or checked indices.
const auto kCharaBounds = std::make_tuple(
    Byte{"nPalSource", &cEdChara::nPalSource, 0, 255, kWhyChoice},
    Short{"nPalIndex", &cEdChara::nPalIndex, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyPaletteIndex},
    Byte{"nCondRule", &cEdChara::nCondRule, 0, 255, kWhyChoice},
    Byte{"bCondOnce", &cEdChara::bCondOnce, 0, 255, kWhySwitch},
    Byte{"nFacing", &cEdChara::nFacing, 0, 255, kWhyChoice},
    Signed{"nCopies", &cEdChara::nCopies, kLowest<std::int8_t>, kHighest<std::int8_t>,
           "copies beyond the first: 127 at most, none below 0"},
    Short{"nCopyX", &cEdChara::nCopyX, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Short{"nCopyXStep", &cEdChara::nCopyXStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Short{"nCopyY", &cEdChara::nCopyY, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Short{"nCopyYStep", &cEdChara::nCopyYStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Byte{"bCopyMirrorX", &cEdChara::bCopyMirrorX, 0, 255, kWhySwitch},
    Byte{"bCopyMirrorY", &cEdChara::bCopyMirrorY, 0, 255, kWhySwitch},
    Word{"nPicture", &cEdChara::nPicture, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyPicture},
    Byte{"nGraphicKind", &cEdChara::nGraphicKind, 0, 255, kWhyChoice},
    Word{"nBaseColumn", &cEdChara::nBaseColumn, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyPicture},
    Word{"nAnimeSet", &cEdChara::nAnimeSet, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyDatabaseIndex},
    Byte{"nZ", &cEdChara::nZ, 0, 255, "a status: only compared"},
    Byte{"bTransparent", &cEdChara::bTransparent, 0, 255, kWhySwitch},
    Word{"nStartEffect", &cEdChara::nStartEffect, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyDatabaseIndex},
    Signed{"nStartEffectParam1", &cEdChara::nStartEffectParam1, kLowest<std::int8_t>, kHighest<std::int8_t>,
           "an effect's run setting"},
    Byte{"nStartEffectParam2", &cEdChara::nStartEffectParam2, 0, 255, "an effect's run setting"},
    Word{"nDeathEffect", &cEdChara::nDeathEffect, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyDatabaseIndex},
    Byte{"nDeathEffectParam", &cEdChara::nDeathEffectParam, 0, 255, "an effect's run setting"},
    Byte{"bOverlay", &cEdChara::bOverlay, 0, 255, kWhySwitch},
    Word{"nOverlayTile", &cEdChara::nOverlayTile, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyOverlayTile},
    Byte{"nOperator", &cEdChara::nOperator, 0, 255, kWhyChoice},
    Byte{"nPlayer", &cEdChara::nPlayer, 0, 255, "an input record: the lookup is checked"},
    Byte{"nGroup", &cEdChara::nGroup, 0, 255, "a group: only compared with other groups"},
    Byte{"nCharaId", &cEdChara::nCharaId, 0, 255, "a status: only compared"},
    Byte{"nFlight", &cEdChara::nFlight, 0, 255, kWhyChoice},
    Byte{"bFixedFacing", &cEdChara::bFixedFacing, 0, 255, kWhySwitch},
    Byte{"nInvincible", &cEdChara::nInvincible, 0, 255, kWhyChoice},
    Byte{"nTint", &cEdChara::nTint, 0, 255, "a colour table entry: the lookup is checked"},
    Byte{"bBlockChara", &cEdChara::bBlockChara, 0, 255, kWhySwitch},
    Byte{"nGiant", &cEdChara::nGiant, 1, 127,
         "at least 1 as a signed byte, which validation sees to first; boxes times 127 stay in 32 bits"},
    Byte{"bFollowScroll", &cEdChara::bFollowScroll, 0, 255, kWhySwitch},
    Byte{"nDarkness", &cEdChara::nDarkness, 0, 255, kWhyChoice},
    Byte{"nSight", &cEdChara::nSight, 0, 255, "half blocks of a signed byte: 2,032 dots at most"},
    Int{"nMaxHp", &cEdChara::nMaxHp, kLowest<std::int32_t>, kHighest<std::int32_t>, kStatus},
    Int{"nMaxSp", &cEdChara::nMaxSp, kLowest<std::int32_t>, kHighest<std::int32_t>, kStatus},
    Word{"nStopEase", &cEdChara::nStopEase, kLowest<std::uint16_t>, kHighest<std::uint16_t>,
         "a percentage of 16 bits turned into a deceleration in doubles, as a flow may set it"},
    Byte{"nBodyBox", &cEdChara::nBodyBox, 0, 255, kWhyChoice},
    Int{"nPower", &cEdChara::nPower, kLowest<std::int32_t>, kHighest<std::int32_t>, kStatus},
    Signed{"nImpact", &cEdChara::nImpact, kLowest<std::int8_t>, kHighest<std::int8_t>, "a push of a signed byte"},
    Word{"nHitEffect", &cEdChara::nHitEffect, kLowest<std::uint16_t>, kHighest<std::uint16_t>, kWhyDatabaseIndex},
    Int{"nDefence", &cEdChara::nDefence, kLowest<std::int32_t>, kHighest<std::int32_t>, kStatus},
    Byte{"nImpactResist", &cEdChara::nImpactResist, 0, 255, "subtracted from a push of a byte"},
    Int{"nScore", &cEdChara::nScore, kLowest<std::int32_t>, kHighest<std::int32_t>, kStatus},
    Byte{"nEditorSetting", &cEdChara::nEditorSetting, 0, 255, kWhyCarried},
    Byte{"bActivation", &cEdChara::bActivation, 0, 255, kWhySwitch},
    Word{"nActivationSwitch", &cEdChara::nActivationSwitch, kLowest<std::uint16_t>, kHighest<std::uint16_t>,
         "an entry of the activation list: checked"},
    Byte{"nActivityRange", &cEdChara::nActivityRange, 0, 255, kWhyChoice},
    Byte{"bStayActive", &cEdChara::bStayActive, 0, 255, kWhySwitch},
    Short{"x", &cEdChara::x, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCell},
    Short{"y", &cEdChara::y, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCell},
    Int{"nHeldItem", &cEdChara::nHeldItem, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "an item placement: set-up checks it against the list"});

}  // namespace

namespace {

// A property group was inserted at `group`: the later flags move up one place (the last one
// is lost) and the new group is inherited.
void InsertInheritGroup(cVector<std::uint8_t>& flags, int group) {
  // Padding first keeps the insert position valid even when an old file carried fewer flags than
  // kInheritGroups.
  flags.resize(cEdChara::kInheritGroups, 0);
  flags.insert(flags.begin() + group, 1);
  // Trimming back to kInheritGroups drops the flag pushed past the end: inserting at 27 into 37
  // flags moves flags 27 to 35 up one place and loses flag 36.
  flags.resize(cEdChara::kInheritGroups);
}

}  // namespace

cEdChara::cEdChara() { Clear(); }

// Base fields are reset first; the lines after it set the record's non-zero defaults over that
// reset.
void cEdChara::Clear() {
  cData::Clear();
  x = y = 0;
  nHeldItem = 0;
  conditions.clear();
  flows.clear();
  // Every inherit flag starts at 0, and the list always holds exactly kInheritGroups entries.
  inheritFlags.assign(kInheritGroups, 0);
  nMaxHp = 10;
  nStopEase = 10;
  nOperator = 1;
  nGroup = 1;
  nZ = 3;
  nStartEffectParam2 = 1;
  nDefence = 0;
  nGraphicKind = 1;
  nPicture = 0;
  nGiant = 1;
  bFixedFacing = 1;
  nEditorSetting = 1;
}

// The order of these calls is the record's layout on disk. Fields gated by version are skipped for
// older files and keep their cleared values until Migrate sets them.
void cEdChara::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddByte(&nPalSource);
  AddShort(&nPalIndex);
  AddByte(&nCondRule);
  AddByte(&bCondOnce);
  AddByte(&nFacing);
  AddByte(&nCopies);
  AddShort(&nCopyX);
  AddShort(&nCopyXStep);
  AddShort(&nCopyY);
  AddShort(&nCopyYStep);
  AddByte(&bCopyMirrorX);
  AddByte(&bCopyMirrorY);
  AddShort(&nPicture);
  AddByte(&nGraphicKind);
  AddShort(&nBaseColumn);
  AddShort(&nAnimeSet);
  AddByte(&nZ);
  AddByte(&bTransparent);
  AddShort(&nStartEffect);
  if (version >= 196) AddByte(&nStartEffectParam1);
  AddByte(&nStartEffectParam2);
  AddShort(&nDeathEffect);
  if (version >= 196) AddByte(&nDeathEffectParam);
  AddByte(&bOverlay);
  AddShort(&nOverlayTile);
  AddByte(&nOperator);
  AddByte(&nPlayer);
  AddByte(&nGroup);
  AddByte(&nCharaId);
  AddByte(&nFlight);
  AddByte(&bFixedFacing);
  AddByte(&nInvincible);
  if (version >= 285) AddByte(&nTint);
  AddByte(&bBlockChara);
  AddByte(&nGiant);
  if (version >= 210) AddByte(&bFollowScroll);
  AddByte(&nDarkness);
  AddByte(&nSight);
  AddInt(&nMaxHp);
  AddInt(&nMaxSp);
  AddShort(&nStopEase);
  if (version >= 201) AddByte(&nBodyBox);
  AddInt(&nPower);
  AddByte(&nImpact);
  AddShort(&nHitEffect);
  if (version >= 168) AddInt(&nDefence);
  AddByte(&nImpactResist);
  AddInt(&nScore);
  AddByte(&nEditorSetting);
  AddByte(&bActivation);
  AddShort(&nActivationSwitch);
  AddByte(&nActivityRange);
  AddByte(&bStayActive);
  AddStrings(&strName);
}

bool cEdChara::Read(RecordReader& in) {
  // Stops at the first piece that fails and returns false, leaving the record partly read.
  if (!cData::Read(in) || !ReadCellPosition(x, y, in) || !in.ReadI32(nHeldItem) ||
      !ReadInheritFlags(inheritFlags, in) || !ReadRecordList(conditions, in) || !ReadFlowList(flows, in)) {
    return false;
  }
  const DataReadContext& context = DataContextOf(in);
  if (context.DropsTestPlayFlows()) DropTestPlayFlows(flows);
  // Migrate must come before Inherit and Validate so that fields the old layout lacked hold their
  // intended values when those steps see them.
  if (in.Version() < kRecordVersion) Migrate(in.Version());
  Inherit(context);
  Validate(context);
  return true;
}

void cEdChara::Write(RecordWriter& out) {
  // Validation runs before writing and can change the record, so what is written always lies
  // within the bound table.
  Validate(ProjectDataContext());
  cData::Write(out);
  WriteCellPosition(x, y, out);
  out.WriteI32(nHeldItem);
  WriteInheritFlags(inheritFlags, out);
  WriteRecordList(conditions, out);
  WriteRecordList(flows, out);
}

// Steps run oldest version first. Each later insert at a lower index moves the earlier ones up: in
// a file older than 168, the group added at 27 ends at 29 after the inserts at 24 and 21.
void cEdChara::Migrate(std::int32_t v) {
  if (v < 168) {
    nDefence = 0;
    InsertInheritGroup(inheritFlags, 27);
  }
  if (v < 196) {
    nStartEffectParam1 = 0;
    nDeathEffectParam = 0;
  }
  if (v < 201) {
    nBodyBox = 0;
    InsertInheritGroup(inheritFlags, 24);
  }
  // Body box basis 2 was inserted.
  if (v < 206 && nBodyBox >= 2) ++nBodyBox;
  if (v < 210) {
    bFollowScroll = 0;
    InsertInheritGroup(inheritFlags, 21);
  }
  if (v < kShotPictureRenumbered) RenumberShotPicture(nGraphicKind, nPicture);
  // Old files get tint entry 1 rather than the cleared 0.
  if (v < 285) nTint = 1;
}

void cEdChara::Validate(const DataReadContext& context) {
  const DatabaseCounts& db = context.database;
  ValidatePaletteRef(nPalSource, nPalIndex, context, PaletteKind::Chara);
  // A character bitmap index past the database's count falls back to picture 1.
  if (nGraphicKind == 4 && nPicture >= db.charaBitmaps) nPicture = 1;
  // The byte is read as signed, so 0 and 128 to 255 become 1: 200 is -56 as a signed byte. This
  // runs before the bound table's 1 to 127 range applies.
  if (static_cast<std::int8_t>(nGiant) <= 0) nGiant = 1;
  if (nAnimeSet >= db.animeSets) nAnimeSet = 0;
  if (nStartEffect >= db.charaEffects) nStartEffect = 0;
  if (nDeathEffect >= db.charaEffects) nDeathEffect = 0;
  if (nHitEffect >= db.effects) nHitEffect = 0;
  // A player-operated character, operator 0, can be neither a block character nor a multiple
  // placement.
  if (nOperator == 0) {
    bBlockChara = 0;
    nCopies = 0;
  }
  for (cEdFlow& flow : flows) flow.Validate(context);
  // Empty flows are removed after each flow's own validation, so a flow that validation empties is
  // dropped as well.
  std::erase_if(static_cast<std::vector<cEdFlow>&>(flows), [](const cEdFlow& flow) { return flow.IsEmpty(); });
  // The generic bounds come last, after the specific fix-ups above have set their values.
  HoldToBounds(*this, kCharaBounds);
}

void cEdChara::ValidateSummons(const DataReadContext& context) {
  // Summon references are checked in a separate pass from Validate, one flow at a time, against
  // the palettes in the context.
  for (cEdFlow& flow : flows) flow.ValidateSummons(context);
}

int cEdChara::CopyOffsetX(int copy, int facing) const {
  const std::int64_t offset = PerCopy(nCopyX, nCopyXStep, copy);
  // Only facing 1 with the mirror flag negates the offset: an offset of 1,000 becomes -1,000. It
  // is reckoned in 64 bits and then saturated, so a negated value cannot wrap.
  return SaturateToInt(facing == 1 && bCopyMirrorX ? -offset : offset);
}

int cEdChara::CopyOffsetY(int copy, int facing) const {
  const std::int64_t offset = PerCopy(nCopyY, nCopyYStep, copy);
  // Same rule as CopyOffsetX, using the vertical base, step and mirror flag.
  return SaturateToInt(facing == 1 && bCopyMirrorY ? -offset : offset);
}

std::vector<BoundView<cEdChara>> cEdChara::BoundRows() { return ViewsOf<cEdChara>(kCharaBounds); }
