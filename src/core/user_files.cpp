/*
 * Helpers for user record files: reading one into a cData while telling a missing file from a
 * broken one, moving an unreadable file aside, reporting a failed save, and removing temporaries
 * that a cut-short save left behind. SetAsideUnreadable takes a reason text such as the one
 * ReadUserFile fills in, and adds it to its log line.
 */
#include "core/user_files.h"

#include <memory>
#include <string>

#include "core/message_boxes.h"
#include "core/record_file.h"
#include "core/report_log.h"
#include "platform/files/file_replace.h"

namespace {

// Past this many damaged copies of one file, a further one stays where it is.
constexpr int kMostSetAside = 99;

}  // namespace

UserFileRead ReadUserFile(cData& record, std::string_view path, std::string& why) {
  std::unique_ptr<RecordReader> file = DataFileOpenRead(path, RecordOrigin::kUser);
  // Only an absent file counts as missing; an existing one that fails to open is broken, with a
  // size reason.
  if (!file) {
    if (!GamePathExists(path)) return UserFileRead::kMissing;
    why = "too short or too large to be a record file";
    return UserFileRead::kBroken;
  }
  const bool ok = record.Read(*file);
  // The reader's own error text is preferred; "damaged" covers a reader that gave none.
  if (!ok) why = file->Error().empty() ? std::string("damaged") : file->Error();
  // Closed in both outcomes, before the result is returned.
  DataFileClose(file);
  return ok ? UserFileRead::kRead : UserFileRead::kBroken;
}

bool SetAsideUnreadable(std::string_view gamePath, std::string_view why) {
  const std::string from = HostPathForRead(gamePath);
  const std::string reason = why.empty() ? std::string() : " (" + std::string(why) + ")";
  std::string aside;
  bool moved = false;
  // Names tried are path.bad, path.bad2, path.bad3 and so on up to .bad99. The loop stops after a
  // move, or at once when the source has no host path.
  for (int copy = 1; copy <= kMostSetAside && !moved && !from.empty(); ++copy) {
    aside = std::string(gamePath) + ".bad" + (copy == 1 ? std::string() : std::to_string(copy));
    const std::string to = HostPathForWrite(aside);
    // A name with no writable host path ends the search.
    if (to.empty()) break;
    switch (platform::RenameFileNoReplace(from, to)) {
      case platform::RenameResult::kDone:
        moved = true;
        break;
      case platform::RenameResult::kTargetExists:
        continue;
      case platform::RenameResult::kFailed:
        // Any failure other than a taken name ends the loop, since the increment then passes the
        // limit: another name would not help.
        copy = kMostSetAside;
        break;
    }
  }
  if (moved) {
    Log("%s could not be read%s; kept as %s", std::string(gamePath).c_str(), reason.c_str(), aside.c_str());
  } else {
    Log("%s could not be read%s nor kept aside", std::string(gamePath).c_str(), reason.c_str());
  }
  return moved;
}

void ReportSaveFailure(std::string_view path) {
  const std::string text(path);
  ErrLogf("%s の保存に失敗！", text.c_str());
  ErrorBoxF("%s の保存に失敗！", text.c_str());
}

void RemoveLeftoverSaveTemporaries(std::span<const std::string_view> folders) {
  for (const std::string_view view : folders) {
    const std::string folder(view);
    const std::string host = HostPathForRead(folder);
    if (host.empty()) continue;
    // Each name the platform removed gets its own log line.
    for (const std::string& name : platform::RemoveStaleTemporaries(host)) Log("removed %s\\%s, left by a save cut short", folder.c_str(), name.c_str());
  }
}
