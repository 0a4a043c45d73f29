#pragma once

#include <cstdint>

#include "core/checked_sequence.h"

// A frame of play runs in sub-steps; a stage's hit level chooses how many. Levels 11 to 19
// run level - 10 sub-steps at the speed limit of level 10.
struct HitLevelUnits {
  std::int32_t subSteps = 1;        // b
  std::int32_t subSteps6 = 6;       // 6 b: the sub-steps of a tenth of a second
  std::int32_t subSteps8 = 8;       // 8 b
  double dSubSteps = 1.0;           // b
  double dSubStepsSquared = 1.0;    // b × b
  double dSpeedLimit = 6.0;         // pixels per frame
  double dGravityPerStep = 0.0;     // gravity / (b × b)
  double dSpeedLimitPerStep = 6.0;  // speed limit / b
};

// Every level has its sub-steps, but a frame runs each of them for every object, so a level far
// past the editor's 19 (a file's or one set in code) runs this cap at most, and its speed limit
// follows the sub-steps it runs; a level below 1 runs one sub-step. A frame always ends.
constexpr std::int32_t kMaxSubSteps = 100;

HitLevelUnits HitLevelUnitsOf(std::int32_t level, double gravity);

// Sub-steps of a time in tenths of a second (6 frames of b sub-steps each), worked in 64 bits:
// a time per clone times the clone number, times 6 b, reaches past 32 bits.
constexpr std::int64_t TenthsToSubSteps(std::int64_t tenths, std::int32_t subSteps) { return tenths * subSteps * 6; }

// Which of the b sub-steps of a frame test shots against characters: count 0 every one;
// otherwise count of them spread over the frame, the last sub-step among them when the spread
// falls short. A negative count is read as 0, as the stage's read gives it.
cVector<std::int32_t> SubStepSchedule(std::int32_t subSteps, std::int32_t count);
