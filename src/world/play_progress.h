#pragma once

#include "data/save_data.h"

// What the play scene asks of the progress beyond the record itself.

// The story stage being played is recorded as cleared.
bool StageCleared(const cSaveData& save);
// The record of the challenge stage being played; none for a stage past the records. A project
// may keep the files of stages past its count of challenge stages (the list still offers stage
// 1 when the count is 0), and such a stage is played like any other: it reads as never cleared,
// and its clear keeps no challenge record (no clear mark, no best score, no clear sum, no stage
// opened, no challenge file written). Its ranking entry is still written to the stage's own
// ranking file, as any stage's is: that file belongs to the stage, not to the records. A stage
// number below 1 is no number the list gives: it is reported and the game ends in order.
const cData2Int* ChallengeRecord(const cSaveData& save);
cData2Int* ChallengeRecord(cSaveData& save);
// The challenge stage being played is recorded as cleared.
bool ChallengeStageCleared(const cSaveData& save);
// The replay keys of a frame while attempts are recorded: F1 saves the attempt in progress, F2
// the one before (an empty one only sounds); 1 when a save was asked for in this frame.
int ReplayHotKeys();
