/*
 * Reads record bytes held in memory, with bounds checks, little-endian decoding and one sticky
 * error. Every typed read goes through ReadElements and then Take, which checks the bytes left.
 * Fail keeps and logs only the first reason, with the position. Once a read has failed, Take
 * refuses everything after it. Counts are checked against the remaining bytes divided by a minimum
 * item size before callers build anything from them. A thread-local registry of live readers lets
 * NameBeingRead name the newest file, and Nesting guards bound recursion depth.
 */
#include "core/record_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "core/report_log.h"

namespace {

void DecodeLittleEndian(void* destination, const char* source, std::size_t width, std::size_t count) {
  // On little-endian hosts the if constexpr drops out and this copy is the whole decode.
  std::memcpy(destination, source, width * count);
  if constexpr (std::endian::native == std::endian::big) {
    auto* bytes = static_cast<unsigned char*>(destination);
    for (std::size_t i = 0; i < count; ++i) {
      unsigned char* element = bytes + i * width;
      // Reverses each element in place: width 4 swaps bytes 0 and 3, then 1 and 2; width 1 swaps
      // nothing because a < b fails at once.
      for (std::size_t a = 0, b = width - 1; a < b; ++a, --b) std::swap(element[a], element[b]);
    }
  }
}

}  // namespace

namespace {

// The readers made on this thread and not yet ended, oldest first, each with its name (a reader
// may end before a newer one does, and only its own thread reads the names).
thread_local std::vector<std::pair<const RecordReader*, std::string>> t_readers;

}  // namespace

RecordReader::RecordReader(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {
  // The name is stored as a copy, so NameBeingRead never has to dereference the reader.
  t_readers.emplace_back(this, name_);
}

RecordReader::~RecordReader() {
  // Searched from the newest end; std::next(at).base() turns the reverse iterator into the forward
  // iterator of the same entry.
  const auto at = std::find_if(t_readers.rbegin(), t_readers.rend(), [this](const auto& r) { return r.first == this; });
  if (at != t_readers.rend()) t_readers.erase(std::next(at).base());
}

std::string RecordReader::NameBeingRead() { return t_readers.empty() ? std::string() : t_readers.back().second; }

bool RecordReader::Fail(std::string_view why) {
  // Later failures keep the first reason and write no further log line.
  if (!failed_) {
    failed_ = true;
    error_.assign(why);
    Log("record file %s: %s at byte %zu", name_.c_str(), error_.c_str(), position_);
  }
  return false;
}

bool RecordReader::Take(std::size_t bytes, const char*& at) {
  if (failed_) return false;
  // The position is not advanced on a short read, so the log names the byte where the read began.
  if (bytes > Remaining()) return Fail("unexpected end of file");
  at = bytes_.data() + position_;
  position_ += bytes;
  return true;
}

bool RecordReader::ReadElements(void* destination, std::size_t width, std::size_t count) {
  // Divides instead of multiplying so width * count cannot overflow: width 8, count 2^62 and 100
  // bytes left gives 100 / 2^62 = 0, and 8 > 0 fails before any product is formed.
  if (count != 0 && width > Remaining() / count) {
    return Fail("unexpected end of file");
  }
  const char* at = nullptr;
  if (!Take(width * count, at)) return false;
  DecodeLittleEndian(destination, at, width, count);
  return true;
}

bool RecordReader::ReadU32(std::uint32_t& value) { return ReadElements(&value, 4, 1); }
bool RecordReader::ReadI32(std::int32_t& value) { return ReadElements(&value, 4, 1); }
bool RecordReader::ReadU16(std::uint16_t& value) { return ReadElements(&value, 2, 1); }
bool RecordReader::ReadU8(std::uint8_t& value) { return ReadElements(&value, 1, 1); }
bool RecordReader::ReadF64(double& value) { return ReadElements(&value, 8, 1); }

bool RecordReader::Skip(std::size_t bytes) {
  const char* at = nullptr;
  return Take(bytes, at);
}

bool RecordReader::ReadCount(std::int32_t& count, std::size_t minItemBytes) {
  count = 0;
  std::int32_t raw = 0;
  if (!ReadI32(raw)) return false;
  // Here a negative count fails the read; ReadEntryCount below lets it pass as 0.
  if (raw < 0) return Fail("negative count");
  return TakeCount(raw, minItemBytes, count);
}

bool RecordReader::ReadEntryCount(std::int32_t& count, std::size_t minItemBytes) {
  count = 0;
  std::int32_t raw = 0;
  if (!ReadI32(raw)) return false;
  // A raw count of zero or less leaves count at 0 and succeeds without checking the room left.
  return raw <= 0 || TakeCount(raw, minItemBytes, count);
}

bool RecordReader::TakeCount(std::int32_t raw, std::size_t minItemBytes, std::int32_t& count) {
  // With minItemBytes 0 any non-negative count passes. With 20 bytes left and minItemBytes 8, 20 /
  // 8 = 2, so 3 fails.
  if (minItemBytes > 0 && static_cast<std::size_t>(raw) > Remaining() / minItemBytes) {
    return Fail("count larger than the rest of the file can hold");
  }
  count = raw;
  return true;
}

bool RecordReader::ReadString(std::string& value) {
  std::uint32_t length = 0;
  if (!ReadU32(length)) return false;
  // The stored length is the text length plus 1, so 0 is malformed, and 1 is an empty string with
  // no bytes following.
  if (length == 0) return Fail("string length 0");
  if (length == 1) {
    value.clear();
    return true;
  }
  const char* at = nullptr;
  if (!Take(length, at)) return false;
  // The text is what stands before the first NUL; a missing terminator keeps every byte.
  value.assign(at, strnlen(at, length));
  return true;
}

RecordReader::Nesting::Nesting(RecordReader& reader) : reader_(reader), ok_(true) {
  // The depth is raised even when the guard fails, so the destructor's decrement always balances
  // it.
  if (++reader_.depth_ > kMaxNesting) ok_ = reader_.Fail("records nested too deeply");
  // A reader that failed earlier yields a false guard, so nested reads stop at their entry.
  if (reader_.failed_) ok_ = false;
}

RecordReader::Nesting::~Nesting() { --reader_.depth_; }
