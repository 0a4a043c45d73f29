#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The sample game's own project files, changed by a fuzz target's input in place and put into
// effect as the program would find them: the files the start-up reads (the ten database files,
// System.dat, the world map, the common palette) by a new start-up, and the stages as they are
// opened. Goes with started_game.h: the program runs in the amended sample game that
// StartSampleGame made, whose files as they stand then are the ones each input changes.
namespace fuzzgame {

// The files by number: 0 to 9 the database, then System.dat, the world map, the common palette,
// and from kFirstStageFile on the stages (Meadow, Dusk, the castle's two parts, the second
// challenge, and the copy's own stage that names every database record).
inline constexpr std::size_t kProjectFileCount = 19;
inline constexpr std::size_t kFirstStageFile = 13;
inline constexpr std::size_t kStageFileCount = kProjectFileCount - kFirstStageFile;

// A stage's file by its number (modulo the stages), as the file chooser names it: the newest
// revision of the stage the world map and the stage list name, the file this changes.
std::string StageFile(std::size_t stage);

// Changes the files by `patches`, each patch five bytes and then its new bytes: the file's
// number (taken modulo the count), the offset in it (three bytes, little-endian, taken modulo the
// file's size), the count of new bytes, then those bytes, written over the file's own from the
// offset on (no further than its end). Every file the patches leave alone is put back as it was.
// When a file the start-up reads differs from the last start-up's, the program is started again
// (RestartProgram); false when that start-up stopped on the files, as the program would then
// end, or was asked to close.
bool UseProjectPatches(std::string_view patches);


}  // namespace fuzzgame
