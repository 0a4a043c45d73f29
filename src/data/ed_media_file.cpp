/*
 * Registers a media record's fields (an editor number from kEditorFieldFrom on, then the name and
 * file strings), reads them through the base reader and holds the editor number to its single
 * bound row.
 */
#include "data/ed_media_file.h"

#include "data/record_ranges.h"
#include "data/database_versions.h"

cEdMediaFile::cEdMediaFile() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cEdMediaFile::RegisterFields(std::int32_t version) {
  ResetFieldLists();
  if (version >= kEditorFieldFrom) AddInt(&nEditor);
  AddStrings(&strName);
  AddStrings(&strFile);
}

namespace {

const auto kMediaFileBounds = std::make_tuple(
    FieldBound<cEdMediaFile, std::int32_t>{"nEditor", &cEdMediaFile::nEditor, kAnyLow, kAnyHigh,
                                           "the authoring tool's; never read in play"});

}  // namespace

bool cEdMediaFile::Read(RecordReader& in) {
  if (!cData::Read(in)) return false;
  // Files older than kEditorFieldKeptFrom get 0 here, whatever the base read put in nEditor.
  if (in.Version() < kEditorFieldKeptFrom) nEditor = 0;
  HoldToBounds(*this, kMediaFileBounds);
  return true;
}

std::vector<BoundView<cEdMediaFile>> cEdMediaFile::BoundRows() { return ViewsOf<cEdMediaFile>(kMediaFileBounds); }
