/*
 * Lays out, upgrades, validates and writes the record behind the object-making commands, and works
 * out volley offsets from it. RegisterFields picks which fields a file version carries. Read fills
 * them through cData::Read, lets Migrate give older files values for the fields they lack, and
 * then has Validate hold the scale, the effect index and every bound row. Write runs Validate
 * against the project's data context before the base write. In the bound table every byte row
 * spans 0-255 and every other row its type's full range, except nScale, the thunder trains
 * parameter and nEffect.
 */
#include "data/ed_shot.h"

#include <cstdint>
#include <tuple>

#include "data/data_read_context.h"
#include "data/field_bounds.h"
#include "data/per_copy.h"
#include "data/shot_param_tables.h"

namespace {

using Byte = FieldBound<cEdShot, std::uint8_t>;
using Short = FieldBound<cEdShot, std::int16_t>;
using Int = FieldBound<cEdShot, std::int32_t>;
using ShortOf3 = ElementBound<cEdShot, std::int16_t, 3>;

// Shared reasons for the bound rows, one string per kind of field; they are only text carried with
// each row.
constexpr const char* kPerVolley =
    "base plus at most 255 volleys of its step: every sum stays inside 32 bits at any 16-bit value";
constexpr const char* kFormation =
    "a formation's gap, angle or distance: multiplied by 16 or turned into a double, inside 32 bits at any value";
constexpr const char* kTrajectory =
    "a course's distance, group, height, speed or angle: reckoned in doubles, and a group is looked up checked";

// The shot record's numeric fields. Every value a file gives keeps its meaning: the counts and
// the formation and course parameters are laid out and flown as they are, and one firing's
// objects are held to the kit's extremes where they are made. Only the thunder's trains keep the
// formation table's range: a summon lays out every train of a row at once, so trains past the
// table would make millions of characters in one frame. Everything else is only added, scaled by
// small factors or compared, safely at any stored value.
const auto kShotBounds = std::make_tuple(
    Byte{"nCount", &cEdShot::nCount, 0, 255,
         "objects a row: a firing makes at most the kit's extremes, 127 x 50 x 21, and stops at the volley past them"},
    Byte{"nFormation", &cEdShot::nFormation, 0, 255, "a choice: a formation past 5 lays out nothing"},
    ShortOf3{"nFormParam[0]", &cEdShot::nFormParam, 0, kLowest<std::int16_t>, kHighest<std::int16_t>, kFormation},
    ShortOf3{"nFormParam[1]", &cEdShot::nFormParam, 1, kLowest<std::int16_t>, FormationParamRow(kThunderFormation, 1).maximum,
             "thunder trains: a summon makes every train of a row in one frame, past the table's trains millions"},
    ShortOf3{"nFormParam[2]", &cEdShot::nFormParam, 2, kLowest<std::int16_t>, kHighest<std::int16_t>, kFormation},
    Byte{"nFormTarget", &cEdShot::nFormTarget, 0, 255, kWhyChoice},
    Byte{"nDirection", &cEdShot::nDirection, 0, 255, "a choice: a direction past 12 shoots forwards"},
    Byte{"bAim", &cEdShot::bAim, 0, 255, kWhySwitch},
    Short{"nAngle", &cEdShot::nAngle, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Short{"nAngleStep", &cEdShot::nAngleStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Byte{"bMirrorAngle", &cEdShot::bMirrorAngle, 0, 255, kWhySwitch},
    Short{"nSpread", &cEdShot::nSpread, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "drawn from -spread to spread in 32 bits"},
    Byte{"bRotate", &cEdShot::bRotate, 0, 255, kWhySwitch},
    Byte{"nVolleys", &cEdShot::nVolleys, 0, 255,
         "volleys after the first: a firing stops at the volley that would pass the kit's extremes"},
    Short{"nVolleyX", &cEdShot::nVolleyX, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Short{"nVolleyXStep", &cEdShot::nVolleyXStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Short{"nVolleyY", &cEdShot::nVolleyY, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Short{"nVolleyYStep", &cEdShot::nVolleyYStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Byte{"bVolleyMirrorX", &cEdShot::bVolleyMirrorX, 0, 255, kWhySwitch},
    Byte{"bVolleyMirrorY", &cEdShot::bVolleyMirrorY, 0, 255, kWhySwitch},
    Short{"nPicture", &cEdShot::nPicture, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a picture number: the sheet lookup is checked"},
    Byte{"nLayer", &cEdShot::nLayer, 0, 255, "a draw layer: a layer past 7 is not drawn"},
    Byte{"bInvisible", &cEdShot::bInvisible, 0, 255, kWhySwitch},
    Byte{"bTakeGroup", &cEdShot::bTakeGroup, 0, 255, kWhySwitch},
    Byte{"nGroup", &cEdShot::nGroup, 0, 255, "a group: only compared with other groups"},
    Byte{"nCarried1", &cEdShot::nCarried1, 0, 255, kWhyCarried},
    Byte{"nScale", &cEdShot::nScale, 1, 127,
         "at least 1 as a signed byte, which validation sees to first: a shot 16 x 127 dots a side at most"},
    Byte{"nCarried2", &cEdShot::nCarried2, 0, 255, kWhyCarried},
    Byte{"nTrajectory", &cEdShot::nTrajectory, 0, 255, "a choice, or a sword type the command checks"},
    ShortOf3{"nTrajParam[0]", &cEdShot::nTrajParam, 0, kLowest<std::int16_t>, kHighest<std::int16_t>, kTrajectory},
    ShortOf3{"nTrajParam[1]", &cEdShot::nTrajParam, 1, kLowest<std::int16_t>, kHighest<std::int16_t>, kTrajectory},
    ShortOf3{"nTrajParam[2]", &cEdShot::nTrajParam, 2, kLowest<std::int16_t>, kHighest<std::int16_t>, kTrajectory},
    Byte{"bFollowScroll", &cEdShot::bFollowScroll, 0, 255, kWhySwitch},
    Short{"nSpeed", &cEdShot::nSpeed, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Short{"nSpeedStep", &cEdShot::nSpeedStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Byte{"bAccelerate", &cEdShot::bAccelerate, 0, 255, kWhySwitch},
    Short{"nAccel", &cEdShot::nAccel, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Short{"nAccelStep", &cEdShot::nAccelStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Byte{"bRangeLimited", &cEdShot::bRangeLimited, 0, 255, kWhySwitch},
    Short{"nRange", &cEdShot::nRange, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a range in half blocks, or a summon's lifetime in tenths: times 16 or 6 and the sub-steps, in 32 bits"},
    Short{"nRangeStep", &cEdShot::nRangeStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Byte{"nRangeEnd", &cEdShot::nRangeEnd, 0, 255, kWhyChoice},
    Byte{"bLifeLimited", &cEdShot::bLifeLimited, 0, 255, kWhySwitch},
    Short{"nLife", &cEdShot::nLife, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "tenths of a second: times 6 and at most 100 sub-steps"},
    Short{"nLifeStep", &cEdShot::nLifeStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerVolley},
    Byte{"bThroughBlocks", &cEdShot::bThroughBlocks, 0, 255, kWhySwitch},
    Byte{"bPierceChara", &cEdShot::bPierceChara, 0, 255, kWhySwitch},
    Byte{"bPierceBlockChara", &cEdShot::bPierceBlockChara, 0, 255, kWhySwitch},
    Byte{"bErasable", &cEdShot::bErasable, 0, 255, kWhySwitch},
    Byte{"nEraseLevel", &cEdShot::nEraseLevel, 0, 255, "only compared with another shot's"},
    Int{"nPower", &cEdShot::nPower, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "damage is reckoned from it in 64 bits and held"},
    Short{"nCarried3", &cEdShot::nCarried3, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyCarried},
    Byte{"nImpact", &cEdShot::nImpact, 0, 255, "a push of at most 255 as a speed"},
    Short{"nEffect", &cEdShot::nEffect, 0, kHighest<std::int16_t>,
          "an effect index, which validation also holds to the list"},
    Byte{"nItemSource", &cEdShot::nItemSource, 0, 255, kWhyChoice},
    Short{"nItemIndex", &cEdShot::nItemIndex, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a palette index: each lookup is checked"},
    Byte{"nBlockMode", &cEdShot::nBlockMode, 0, 255, kWhyChoice},
    Byte{"bUndoOnHero", &cEdShot::bUndoOnHero, 0, 255, kWhySwitch},
    Byte{"bUndoOnChara", &cEdShot::bUndoOnChara, 0, 255, kWhySwitch},
    Byte{"nSummonPalette", &cEdShot::nSummonPalette, 0, 255, kWhyChoice},
    Short{"nSummonIndex", &cEdShot::nSummonIndex, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a palette index: each lookup is checked"},
    Byte{"nSummonGroup", &cEdShot::nSummonGroup, 0, 255, kWhyChoice},
    Byte{"bNoScore", &cEdShot::bNoScore, 0, 255, kWhySwitch},
    Byte{"bSummonFaceAway", &cEdShot::bSummonFaceAway, 0, 255, kWhySwitch});

}  // namespace

// A new record's defaults are not what Migrate gives old files: here bMirrorAngle and
// bVolleyMirrorX start at 1, while a file older than 158 gets bMirrorAngle 0.
cEdShot::cEdShot() {
  RegisterFields(CurrentVersion);
  Clear();
  bTakeGroup = 1;
  bMirrorAngle = 1;
  bVolleyMirrorX = 1;
  bVolleyMirrorY = 0;
  nScale = 1;
}

// The version gates mark fields that arrived at 158, 197, 211, 213, 636 and 671; a file older than
// a gate does not carry that field, and Migrate supplies a value for each of them.
void cEdShot::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddByte(&nCount);
  AddByte(&nFormation);
  AddShort(nFormParam, 3);
  if (version >= 671) AddByte(&nFormTarget);
  AddByte(&nDirection);
  AddByte(&bAim);
  AddShort(&nAngle);
  AddShort(&nAngleStep);
  if (version >= 158) AddByte(&bMirrorAngle);
  AddShort(&nSpread);
  AddByte(&bRotate);
  AddByte(&nVolleys);
  AddShort(&nVolleyX);
  AddShort(&nVolleyXStep);
  AddShort(&nVolleyY);
  AddShort(&nVolleyYStep);
  AddByte(&bVolleyMirrorX);
  AddByte(&bVolleyMirrorY);
  AddShort(&nPicture);
  AddByte(&nLayer);
  AddByte(&bInvisible);
  AddByte(&bTakeGroup);
  AddByte(&nGroup);
  AddByte(&nCarried1);
  AddByte(&nScale);
  AddByte(&nCarried2);
  AddByte(&nTrajectory);
  AddShort(nTrajParam, 3);
  // Registered from 211, but Migrate recomputes it for every file before 212, so the value read
  // from a 211 file is replaced.
  if (version >= 211) AddByte(&bFollowScroll);
  AddShort(&nSpeed);
  AddShort(&nSpeedStep);
  if (version >= 213) {
    AddByte(&bAccelerate);
    AddShort(&nAccel);
    AddShort(&nAccelStep);
  }
  // Registration order differs from ShotValues' member order here (nRange before bRangeLimited,
  // and later nBlockMode before nSummonPalette), so a reorder must follow this list, not the
  // struct.
  AddShort(&nRange);
  AddByte(&bRangeLimited);
  AddShort(&nRangeStep);
  AddByte(&nRangeEnd);
  AddByte(&bLifeLimited);
  AddShort(&nLife);
  AddShort(&nLifeStep);
  AddByte(&bThroughBlocks);
  AddByte(&bPierceChara);
  if (version >= 636) AddByte(&bPierceBlockChara);
  AddByte(&bErasable);
  AddByte(&nEraseLevel);
  AddInt(&nPower);
  AddShort(&nCarried3);
  AddByte(&nImpact);
  AddShort(&nEffect);
  AddByte(&nItemSource);
  AddShort(&nItemIndex);
  AddByte(&nBlockMode);
  AddByte(&bUndoOnHero);
  if (version >= 197) AddByte(&bUndoOnChara);
  AddByte(&nSummonPalette);
  AddShort(&nSummonIndex);
  AddByte(&nSummonGroup);
  AddByte(&bNoScore);
  AddByte(&bSummonFaceAway);
}

// Migrate runs only for files older than kRecordVersion and before Validate, so the values it
// derives from other fields are bounded like any read value; false comes only from a failed base
// read.
bool cEdShot::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  if (in.Version() < kRecordVersion) Migrate(in.Version());
  Validate(DataContextOf(in));
  return true;
}

// Validation changes this record in place before it is written, so an edited record leaves with a
// scale of at least 1, a known effect and every bound row held.
void cEdShot::Write(RecordWriter& out) {
  Validate(ProjectDataContext());
  cData::Write(out);
}

// Each test compares the file's version with the version that brought a field, so a file of
// version 150 passes through every branch.
void cEdShot::Migrate(std::int32_t v) {
  if (v < 158) bMirrorAngle = 0;
  // Older files had only the hero switch, so characters take the same setting.
  if (v < 197) bUndoOnChara = bUndoOnHero;
  // Homing shots always followed the scroll; files of 211 stored a value that did not count.
  if (v < 212) bFollowScroll = (nTrajectory >= 4 && nTrajectory <= 7) ? 1 : 0;
  // Acceleration did not exist before 213: switched off with a zero base and step.
  if (v < 213) {
    bAccelerate = 0;
    nAccel = 0;
    nAccelStep = 0;
  }
  // Older files had one pierce switch; the block-and-character case copies it.
  if (v < 636) bPierceBlockChara = bPierceChara;
  if (v < 671) nFormTarget = 0;
}

// Scale and effect are fixed before the bound table is applied, so the table only ever sees a
// scale of 1-127 and an effect index of 0 or a known effect.
void cEdShot::Validate(const DataReadContext& context) {
  // The byte is read as signed: 0 stays at or below 0, and 200 reads as -56, so both become 1, as
  // does anything from 128 up; 1-127 pass, which keeps nScale inside its 1-127 bound row.
  if (static_cast<std::int8_t>(nScale) <= 0) nScale = 1;
  // With a database of 10 effects, an index of 10 or any negative index becomes 0, which the
  // header calls none.
  if (nEffect < 0 || nEffect >= context.database.effects) nEffect = 0;
  HoldToBounds(*this, kShotBounds);
}

std::vector<BoundView<cEdShot>> cEdShot::BoundRows() { return ViewsOf<cEdShot>(kShotBounds); }

// A shooter whose facing is exactly 1 gets the offset negated when bVolleyMirrorX is set: an
// offset of 40 gives -40.0, while any other facing gives 40.0.
double cEdShot::VolleyOffsetX(int volley, int facing) const {
  const std::int64_t offset = PerCopy(nVolleyX, nVolleyXStep, volley);
  return static_cast<double>(facing == 1 && bVolleyMirrorX ? -offset : offset);
}

// Same as the X offset, with the Y base, step and mirror switch.
double cEdShot::VolleyOffsetY(int volley, int facing) const {
  const std::int64_t offset = PerCopy(nVolleyY, nVolleyYStep, volley);
  return static_cast<double>(facing == 1 && bVolleyMirrorY ? -offset : offset);
}
