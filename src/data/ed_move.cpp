#include "data/ed_move.h"

#include <cmath>
#include <cstdint>
#include <tuple>

#include "data/field_bounds.h"

namespace {

using Byte = FieldBound<cEdMove, std::uint8_t>;
using Short = FieldBound<cEdMove, std::int16_t>;
using Double = FieldBound<cEdMove, double>;

constexpr const char* kPerCopy =
    "base plus at most 127 copies of its step, times 32 at most: far inside 32 bits at any 16-bit value";

// The movement record's numeric fields. Each is a choice, a switch, or a base and step that
// the movements add for a copy index of at most 127 and scale by 32 at most, so every stored
// value of its width plays inside 32 bits; the rows say so, and the factor keeps to finite
// values (a value that is not a number is replaced before the table is applied).
const auto kMoveBounds = std::make_tuple(
    Byte{"nSpecMode", &cEdMove::nSpecMode, 0, 255, kWhyChoice},
    Byte{"nDirection", &cEdMove::nDirection, 0, 255, kWhyChoice},
    Short{"nAngle", &cEdMove::nAngle, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "degrees for a copy, reduced by a remainder, not a loop"},
    Short{"nAngleStep", &cEdMove::nAngleStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Byte{"bMirrorAngle", &cEdMove::bMirrorAngle, 0, 255, kWhySwitch},
    Byte{"bAxisX", &cEdMove::bAxisX, 0, 255, kWhySwitch}, Byte{"bAxisY", &cEdMove::bAxisY, 0, 255, kWhySwitch},
    Short{"nTargetX", &cEdMove::nTargetX, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "blocks: times 32 plus the dots, in 32 bits"},
    Short{"nTargetY", &cEdMove::nTargetY, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "blocks: times 32 plus the dots, in 32 bits"},
    Short{"nTargetXDots", &cEdMove::nTargetXDots, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "dots added to a 32-bit offset"},
    Short{"nTargetYDots", &cEdMove::nTargetYDots, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "dots added to a 32-bit offset"},
    Byte{"nCoordMode", &cEdMove::nCoordMode, 0, 255, kWhyChoice},
    Byte{"bTimeToTarget", &cEdMove::bTimeToTarget, 0, 255, kWhySwitch},
    Byte{"bNoMoveX", &cEdMove::bNoMoveX, 0, 255, kWhySwitch}, Byte{"bNoMoveY", &cEdMove::bNoMoveY, 0, 255, kWhySwitch},
    Byte{"bMirrorX", &cEdMove::bMirrorX, 0, 255, kWhySwitch}, Byte{"bMirrorY", &cEdMove::bMirrorY, 0, 255, kWhySwitch},
    Byte{"bReverseOnTurn", &cEdMove::bReverseOnTurn, 0, 255, kWhySwitch},
    Byte{"bStopAtTarget", &cEdMove::bStopAtTarget, 0, 255, kWhySwitch},
    Byte{"bKeepFacing", &cEdMove::bKeepFacing, 0, 255, kWhySwitch},
    Byte{"nTimingMode", &cEdMove::nTimingMode, 0, 255, kWhyChoice},
    Short{"nSpeed", &cEdMove::nSpeed, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Short{"nSpeedStep", &cEdMove::nSpeedStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Short{"nDistance", &cEdMove::nDistance, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Short{"nDistanceStep", &cEdMove::nDistanceStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Byte{"nDistUnit", &cEdMove::nDistUnit, 0, 255, kWhyChoice},
    Short{"nRadius", &cEdMove::nRadius, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a circle's radius is held to 0-20 where used"},
    Short{"nRadiusStep", &cEdMove::nRadiusStep, kLowest<std::int16_t>, kHighest<std::int16_t>, kPerCopy},
    Byte{"bInertia", &cEdMove::bInertia, 0, 255, kWhySwitch},
    Short{"nMaxSpeed", &cEdMove::nMaxSpeed, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a limit in tenths, used as a double"},
    Double{"dTurnFactor", &cEdMove::dTurnFactor, kLowest<double>, kHighest<double>,
           "a factor on a double velocity that the limit then holds"},
    Byte{"bKeepMotion", &cEdMove::bKeepMotion, 0, 255, kWhySwitch});

}  // namespace

cEdMove::cEdMove() {
  RegisterFields(CurrentVersion);
  Clear();
  bMirrorAngle = 1;
  bAxisX = 1;
  bAxisY = 1;
  bTimeToTarget = 1;
  bMirrorX = 1;
  bMirrorY = 0;
  bReverseOnTurn = 1;
  nSpeed = 10;
  dTurnFactor = kDefaultTurnFactor;
}

void cEdMove::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddByte(&nSpecMode);
  AddByte(&nDirection);
  AddShort(&nAngle);
  AddShort(&nAngleStep);
  if (version >= 158) AddByte(&bMirrorAngle);
  AddByte(&bAxisX);
  AddByte(&bAxisY);
  AddShort(&nTargetX);
  AddShort(&nTargetY);
  AddShort(&nTargetXDots);
  AddShort(&nTargetYDots);
  AddByte(&nCoordMode);
  AddByte(&bTimeToTarget);
  AddByte(&bNoMoveX);
  AddByte(&bNoMoveY);
  AddByte(&bMirrorX);
  AddByte(&bMirrorY);
  AddByte(&bReverseOnTurn);
  AddByte(&bStopAtTarget);
  if (version >= 162) AddByte(&bKeepFacing);
  AddByte(&nTimingMode);
  AddShort(&nSpeed);
  AddShort(&nSpeedStep);
  AddShort(&nDistance);
  AddShort(&nDistanceStep);
  if (version >= 159) AddByte(&nDistUnit);
  AddShort(&nRadius);
  AddShort(&nRadiusStep);
  AddByte(&bInertia);
  AddShort(&nMaxSpeed);
  AddDouble(&dTurnFactor);
  if (version >= 162) AddByte(&bKeepMotion);
}

bool cEdMove::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  if (in.Version() < kRecordVersion) Migrate(in.Version());
  // A damaged file can hold any bit pattern here; a factor that is not a number would make the
  // character's drift NaN for good, and no clamp brings that back. It gets a new record's 1.
  if (!std::isfinite(dTurnFactor)) dTurnFactor = kDefaultTurnFactor;
  HoldToBounds(*this, kMoveBounds);
  return true;
}

std::vector<BoundView<cEdMove>> cEdMove::BoundRows() { return ViewsOf<cEdMove>(kMoveBounds); }

void cEdMove::Migrate(std::int32_t v) {
  if (v < 158) bMirrorAngle = 0;
  if (v < 159) nDistUnit = 0;
  if (v < 162) {
    bKeepFacing = 0;
    bKeepMotion = 0;
  }
}
