#include "data/ed_condition.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

using Byte = FieldBound<cEdCondition, std::uint8_t>;
using Short = FieldBound<cEdCondition, std::int16_t>;
using Int = FieldBound<cEdCondition, std::int32_t>;

constexpr const char* kWhyCompared = "a value compared with a variable or a status, as the game's wrapping numbers are";
constexpr const char* kWhyVariable = "a variable's number: the lookup is checked";

// A condition's numeric fields. Its values are compared with variables and statuses, which
// wrap as the game's numbers do, so no bound narrower than the width fits them; the distance
// kind's reach is held where it is reckoned (RangeDots). The rest are choices, which a value
// past the list makes never true, and checked indices.
const auto kConditionBounds = std::make_tuple(
    Byte{"nKind", &cEdCondition::nKind, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a choice: a kind past the list is never true"},
    Byte{"nLeftSource", &cEdCondition::nLeftSource, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Byte{"nLeftScope", &cEdCondition::nLeftScope, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Byte{"nLeftTarget", &cEdCondition::nLeftTarget, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Byte{"nLeftStatus", &cEdCondition::nLeftStatus, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a status's number: the lookup is checked"},
    Short{"nVarIndex", &cEdCondition::nVarIndex, kLowest<std::int16_t>, kHighest<std::int16_t>, kWhyVariable},
    Byte{"nRightSource", &cEdCondition::nRightSource, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Int{"nValue", &cEdCondition::nValue, kLowest<std::int32_t>, kHighest<std::int32_t>, kWhyCompared},
    Int{"nRandMin", &cEdCondition::nRandMin, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "a random draw's end: the draw spans it in 64 bits"},
    Int{"nRandMax", &cEdCondition::nRandMax, kLowest<std::int32_t>, kHighest<std::int32_t>,
        "a random draw's end: the draw spans it in 64 bits"},
    Byte{"nRightTarget", &cEdCondition::nRightTarget, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Byte{"nRightStatus", &cEdCondition::nRightStatus, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a status's number: the lookup is checked"},
    Byte{"nRightScope", &cEdCondition::nRightScope, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice},
    Short{"nRightIndex", &cEdCondition::nRightIndex, kLowest<std::int16_t>, kHighest<std::int16_t>,
          "a variable's number, or dots added to a held reach"},
    Byte{"nOp", &cEdCondition::nOp, kLowest<std::uint8_t>, kHighest<std::uint8_t>,
         "a comparison: one past the list is never true"},
    Byte{"nPercent", &cEdCondition::nPercent, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhySwitch},
    Byte{"nShape", &cEdCondition::nShape, kLowest<std::uint8_t>, kHighest<std::uint8_t>, kWhyChoice});

// Layouts by file version: 110 on carries every field, 43 to 109 seven, 42 and older six.
constexpr std::int32_t kFullLayout = 110;
constexpr std::int32_t kPercentLayout = 43;

// Owner 2 is the system, whose statuses never moved.
constexpr std::uint8_t kOwnerSystem = 2;

// A status was inserted in front of `from`: numbers at or above it move up by one.
void ShiftStatus(std::uint8_t source, std::uint8_t statusSource, std::uint8_t owner, std::uint8_t& status,
                 std::uint8_t from) {
  if (source == statusSource && owner != kOwnerSystem && status >= from) ++status;
}

}  // namespace

cEdCondition::cEdCondition() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cEdCondition::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  AddByte(&nKind);
  AddInt(&nValue);
  if (version >= kFullLayout) {
    AddInt(&nRandMin);
    AddInt(&nRandMax);
    AddByte(&nLeftTarget);
    AddByte(&nLeftStatus);
    AddByte(&nLeftSource);
    AddByte(&nLeftScope);
    AddShort(&nVarIndex);
    AddByte(&nRightSource);
    AddByte(&nRightTarget);
    AddByte(&nRightStatus);
    AddByte(&nRightScope);
    AddShort(&nRightIndex);
    AddByte(&nOp);
    AddByte(&nPercent);
    AddByte(&nShape);
    return;
  }
  AddShort(&discarded_[0]);
  AddShort(&discarded_[1]);
  AddByte(&nOp);
  if (version >= kPercentLayout) AddByte(&nPercent);
  AddByte(&nShape);
}

bool cEdCondition::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  discarded_[0] = discarded_[1] = 0;
  if (in.Version() < kRecordVersion) Migrate(in.Version());
  HoldToBounds(*this, kConditionBounds);
  return true;
}

std::vector<BoundView<cEdCondition>> cEdCondition::BoundRows() { return ViewsOf<cEdCondition>(kConditionBounds); }

void cEdCondition::Migrate(std::int32_t v) {
  // The distance kind of the oldest files was 5; two status kinds were inserted before it.
  if (v < 160 && nKind >= 5) nKind = static_cast<std::uint8_t>(nKind + 2);
  if (v <= 160 && nKind == kCondStatus3 && nLeftStatus == 2) nOp ^= 1;
  if (nKind == kCondStatus) {
    // Character statuses gained entries at 10 (version 168) and at 5 (version 203).
    for (const auto& [below, from] : {std::pair<std::int32_t, std::uint8_t>{168, 10}, {203, 5}}) {
      if (v >= below) continue;
      ShiftStatus(nLeftSource, 0, nLeftTarget, nLeftStatus, from);
      ShiftStatus(nRightSource, 2, nRightTarget, nRightStatus, from);
    }
  }
  if (v < 210 && nKind == kCondStatus2 && nLeftTarget != kOwnerSystem && nLeftStatus >= 6) ++nLeftStatus;
  if (nKind == kCondDistance) {
    if (v <= 656) nLeftTarget = 0;  // old distances were always measured to the hero
    if (v < 745) nLeftSource = 0;
    if (v < 746) {
      nRightSource = 1;
      nRightTarget = 1;
    }
  }
}

int cEdCondition::RangeDots() const {
  constexpr std::int64_t kLimit = std::int64_t{1} << 24;
  return static_cast<int>(std::clamp(std::int64_t{nValue} * 16 + nRightIndex, -kLimit, kLimit));
}

bool DistanceSpanOf(const cEdCondition& c, int facing, DistanceSpan& span) {
  const int shape = static_cast<std::int8_t>(c.nShape);
  if (shape < 0 || shape >= kDistanceCircle) return false;
  const int d = c.RangeDots();
  const int side = shape % 3;  // 0 both sides, 1 ahead, 2 behind
  span.vertical = shape >= 3;
  span.wholeSpan = side == 0;
  if (side == 0) {
    span.back = span.front = d;
    return true;
  }
  // back reaches toward smaller coordinates, front toward larger ones; ahead of a character
  // facing right lies on the larger side, and the vertical shapes go by the facing too.
  const bool towardLarger = (side == 1) == (facing == 1);
  span.back = towardLarger ? 0 : d;
  span.front = towardLarger ? d : 0;
  return true;
}
