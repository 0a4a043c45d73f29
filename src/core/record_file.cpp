/*
 * Reads and writes whole record files, each starting with a 32-bit version header. A read loads
 * the entire file into memory, up to kMaxRecordFileBytes, and RecordBytesReader consumes the
 * header, storing it both in the global FileVersion and in the reader. A write collects bytes in a
 * RecordFileWriter, and the disk is touched only when DataFileClose replaces the file in one call.
 * ReadRecordBytes and RecordFileBytes make the same round trip on memory.
 */
#include "core/record_file.h"

#include "core/host_path.h"
#include "core/record_base.h"
#include "core/record_version.h"
#include "core/report_log.h"
#include "platform/files/file_replace.h"

std::unique_ptr<RecordReader> DataFileOpenRead(std::string_view path, RecordOrigin origin) {
  // An empty path is looked up as "err"; a host path that comes back empty counts as a file that
  // cannot be opened.
  const std::string host = HostPathForRead(path.empty() ? std::string_view("err") : path);
  std::string bytes;
  if (host.empty() || !platform::ReadFileContents(host, kMaxRecordFileBytes, bytes)) return nullptr;
  return RecordBytesReader(std::move(bytes), std::string(path), origin);
}

std::unique_ptr<RecordReader> RecordBytesReader(std::string bytes, std::string name, RecordOrigin origin) {
  auto reader = std::make_unique<RecordReader>(std::move(bytes), std::move(name));
  // Only user files get exact field and string counts; project files keep the looser reading.
  reader->SetExactCounts(origin == RecordOrigin::kUser);
  std::int32_t version = 0;
  if (!reader->ReadI32(version)) return nullptr;
  // Every reader made here, memory readers included, overwrites the global with its own header.
  FileVersion = version;
  reader->SetVersion(version);
  return reader;
}

bool ReadRecordBytes(std::string bytes, cData& record, const RecordContext* context, RecordOrigin origin) {
  std::unique_ptr<RecordReader> reader = RecordBytesReader(std::move(bytes), "memory", origin);
  if (!reader) return false;
  reader->SetContext(context);
  return record.Read(*reader);
}

std::string RecordFileBytes(cData& record) {
  RecordWriter out;
  // Always stamped with CurrentVersion, whatever version the record was read at.
  out.WriteI32(CurrentVersion);
  record.Write(out);
  return out.Bytes();
}

std::unique_ptr<RecordFileWriter> DataFileOpenWrite(std::string_view path) {
  if (path.empty()) return nullptr;
  std::string host = HostPathForWrite(path);
  if (host.empty()) return nullptr;
  auto writer = std::make_unique<RecordFileWriter>(std::move(host));
  writer->Out().WriteI32(CurrentVersion);
  return writer;
}

void DataFileClose(std::unique_ptr<RecordReader>& file) { file.reset(); }

bool DataFileClose(std::unique_ptr<RecordFileWriter>& file) {
  if (!file) return false;
  // On failure the line is logged and the writer is still freed, so the collected bytes are gone.
  const bool ok = platform::ReplaceFileContents(file->HostPath(), file->Out().Bytes());
  if (!ok) Log("record file %s could not be written", file->HostPath().c_str());
  file.reset();
  return ok;
}
