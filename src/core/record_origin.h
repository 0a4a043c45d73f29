#pragma once

// Where a record file comes from. Project files are the game's own, made by the authoring
// tool; user files are the player's (progress, replays, rankings, options), copied between
// machines and edited by hand, so their reads must not trust a single count.
enum class RecordOrigin { kProject, kUser };
