#pragma once

#include <string>

// A stage beside the sample game's own, made for the fuzz targets that patch the project's files
// and play them: a patch overwrites bytes but cannot add a reference, and the sample game leaves
// some database records unnamed (its character bitmaps with their own cell layout, its screen
// effects, two of its character effects). In this stage every record of every database list is
// named by something that plays within its first seconds: characters drawn from each character
// bitmap entry, each running a character effect forwards and backwards, and characters whose
// flows run every screen effect both ways, show every picture, run every effect, animation and
// sound, change to every animation set, character bitmap and piece of music, and swing every
// sword type. The numbers are taken from the loaded database, so a record added to it later is
// named too.
namespace sample {

// The stage's file as the file chooser names it (stored with the usual revision suffix).
inline constexpr const char* kStageReach = "data\\stg4\\Reach.stg4";

// Into the working copy (data\) of a sample game whose project the process has loaded
// (Database, CommonPalette), below the current folder: two character bitmap entries added to the
// database (one of single cells, one of large cells) and its file written again, the stage's
// characters appended to the common palette and the palette written again, and the stage
// written. The loaded project is changed to match. False, with what failed, when a file could
// not be written.
bool AddReachStage(std::string& error);

}  // namespace sample
