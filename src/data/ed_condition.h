#pragma once

#include <cstdint>
#include <vector>

#include "core/record_base.h"
#include "data/field_bounds.h"

// One start condition: a variable, a status, a property of a character or a distance compared
// with a value. Held in lists by flows, blocks, characters and items.
class cEdCondition : public cData {
 public:
  cEdCondition();
  cEdCondition(const cEdCondition&) = default;
  cEdCondition& operator=(const cEdCondition&) = default;

  void RegisterFields(std::int32_t version) override;
  // Reads the layout of the file's version, brings old kinds and status numbers up to date and
  // holds every field to its row of the bound table.
  bool Read(RecordReader& in) override;
  // The bound table, row by row.
  static std::vector<BoundView<cEdCondition>> BoundRows();

  // The numbering fix-ups of files older than the current layout.
  void Migrate(std::int32_t version);

  std::uint8_t nKind = 0;
  std::uint8_t nLeftSource = 0;
  std::uint8_t nLeftScope = 0;
  std::uint8_t nLeftTarget = 0;
  std::uint8_t nLeftStatus = 0;
  std::int16_t nVarIndex = 0;
  std::uint8_t nRightSource = 0;
  std::int32_t nValue = 0;
  std::int32_t nRandMin = 0;
  std::int32_t nRandMax = 0;
  std::uint8_t nRightTarget = 0;
  std::uint8_t nRightStatus = 0;
  std::uint8_t nRightScope = 0;
  std::int16_t nRightIndex = 0;
  std::uint8_t nOp = 0;
  std::uint8_t nPercent = 0;
  std::uint8_t nShape = 0;

  // The distance kind gives fields of the status kinds its own meanings.
  // How its range is shown over the field in play: 0 never, 1 always, 2 in a test play only.
  std::uint8_t RangeDisplay() const { return nLeftSource; }
  // Which of the eight shown colours (0-7).
  std::uint8_t RangeColour() const { return nLeftScope; }
  void ShowRange(std::uint8_t display, std::uint8_t colour) {
    nLeftSource = display;
    nLeftScope = colour;
  }
  // Whether the range is shown while its character is not present, and while it is hidden.
  bool RangeWhileAbsent() const { return nRightSource != 0; }
  bool RangeWhileHidden() const { return nRightTarget != 0; }
  // The range's size in dots: the distance in 16-dot units plus the extra dots, held within
  // +-2^24 so that no arithmetic on a position and a corrupt size can overflow (no stage is
  // that large).
  int RangeDots() const;

 private:
  // Old layouts carry two 16-bit values that nothing uses any more; they are read here and
  // dropped.
  std::int16_t discarded_[2] = {};
};

// Condition kinds.
enum : std::uint8_t {
  kCondNone = 0,
  kCondCommonVar = 1,
  kCondStageVar = 2,
  kCondCharaVar = 3,
  kCondStatus = 4,
  kCondStatus2 = 5,
  kCondStatus3 = 6,
  kCondDistance = 7,
};

// The one-axis range of a distance condition of shapes 0-5 for a character of the given facing
// (1 right): how far it reaches behind and ahead of the character's box, and whether it covers
// the box itself when it reaches neither way.
struct DistanceSpan {
  bool vertical = false;
  int back = 0;
  int front = 0;
  bool wholeSpan = false;
};
// False for the circle (shape 6) and for shapes outside the table.
bool DistanceSpanOf(const cEdCondition& condition, int facing, DistanceSpan& span);
constexpr int kDistanceCircle = 6;
