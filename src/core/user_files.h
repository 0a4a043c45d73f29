#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/host_path.h"
#include "core/record_base.h"

// The player's own files (progress, replays, rankings, options) come from disks that fill up,
// crash mid-write and get copied between machines. A read goes into a copy of the live record,
// which is taken only once the whole file has read; a file that is there but does not read is
// moved aside as "<name>.bad" (then "<name>.bad2" and on, so an earlier one is never lost)
// before anything could write over it. Such a read never asks the program to close: a count
// that does not match the file's version fails it like any damaged block.

enum class UserFileRead { kRead, kMissing, kBroken };

// Reads the user file into `record`; on kBroken `why` says what was wrong (the record may
// then be partly overwritten).
UserFileRead ReadUserFile(cData& record, std::string_view path, std::string& why);

// Renames the file to the first free "<name>.bad", "<name>.bad2", ... and logs it with the
// reason; false when that fails (the file then stays).
bool SetAsideUnreadable(std::string_view gamePath, std::string_view why = {});

// 1 with the record read whole into `live`; 0 with `live` untouched when the file is missing
// or broken (a broken one is set aside). Members a file of an older version lacks keep the
// live record's values.
template <typename T>
int LoadUserRecord(T& live, std::string_view path) {
  T read = live;
  std::string why;
  switch (ReadUserFile(read, path, why)) {
    case UserFileRead::kRead:
      live = read;
      return 1;
    case UserFileRead::kBroken:
      SetAsideUnreadable(path, why);
      return 0;
    case UserFileRead::kMissing:
      break;
  }
  return 0;
}

// Writes a user record in one step. A file already there that does not read is set aside
// first, so the new file cannot take the place of one that might be mended. 1 when written.
template <typename T>
int SaveUserRecord(T& record, std::string_view path) {
  T probe;
  std::string why;
  if (ReadUserFile(probe, path, why) == UserFileRead::kBroken) SetAsideUnreadable(path, why);
  return record.Save(path);
}

// A user file that could not be written: said to the player, who would otherwise believe it
// kept (and put in the error log, when that is switched on).
void ReportSaveFailure(std::string_view path);

// Temporary files that a save cut short by a crash left in the folders of the player's data: removed.
void RemoveLeftoverSaveTemporaries(std::span<const std::string_view> folders);
