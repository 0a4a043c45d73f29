#pragma once

#include <climits>
#include <cstdint>

// The widest values the project's records are held to where the kit's editor gives no range.
// Each is far past anything a project holds and leaves room for the sums and products the
// program makes of it to stay inside 32 bits.

// Tenths of a second: a frame or part duration is multiplied by up to 600 sub-steps a tenth
// (6 frames of 100 sub-steps) and 2^20 tenths, 29 hours, times 600 stays below 2^30.
constexpr std::int32_t kFarTenths = 1 << 20;

// Dots of a cell, a rectangle, an offset or a size: four times the widest map, as the stage's
// boxes; scaled by up to 255 and summed with a position it stays inside 32 bits.
constexpr std::int32_t kFarDots = 1 << 20;

// Cell and column numbers on a sheet: a cell plus a set's three offsets and the base column
// stays below 2^23, and its column of 32 dots below 2^28.
constexpr std::int32_t kFarCell = 1 << 20;

// A flag only told apart from 0, or a field only the authoring tool reads, keeps any value.
constexpr std::int32_t kAnyLow = INT32_MIN;
constexpr std::int32_t kAnyHigh = INT32_MAX;

// Challenge stages: the save keeps a record of two numbers for each, made whenever a save is
// opened or reset; 65536 of them are far past any project and a few hundred kilobytes.
constexpr std::int32_t kFarStages = 1 << 16;
