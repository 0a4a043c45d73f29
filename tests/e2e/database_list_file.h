#pragma once

#include <memory>

#include "core/record_base.h"
#include "core/record_file.h"
#include "data/project_paths.h"

namespace e2e {

// Writes one of the database's lists to its file in the game folder, as the authoring tool
// saves it; false when the file cannot be written.
template <typename Record>
bool SaveList(cVector<Record>& list, int pathRow) {
  std::unique_ptr<RecordFileWriter> file = DataFileOpenWrite(ProjectPaths[pathRow]);
  if (!file) return false;
  WriteRecordList(list, file->Out());
  return DataFileClose(file);
}

}  // namespace e2e
