#pragma once

#include <memory>
#include <string>

#include "core/record_file.h"
#include "data/save_data.h"
#include "data/stage_data.h"
#include "input/replay.h"
#include "small_project.h"

// The three parts of a replay file, read as the program reads a replay a player hands over, in
// the small project or (a target that starts the program) the program's own.
struct ReplayParts {
  const DataReadContext* context = &SmallProjectContext();
  cReplay replay;
  cStageData stage;
  cStageData start;
  cSaveData progress;

  bool Read(const std::string& bytes) {
    std::unique_ptr<RecordReader> in = RecordBytesReader(bytes, "fuzz", RecordOrigin::kUser);
    if (!in) return false;
    in->SetContext(context);
    return replay.ReadFrom(*in, stage, start, progress);
  }
  std::string Write() {
    return WithStagePalette(stage, [&] {
      RecordWriter out;
      out.WriteI32(CurrentVersion);
      replay.WriteTo(out, stage, start, progress);
      return out.Bytes();
    });
  }
};

