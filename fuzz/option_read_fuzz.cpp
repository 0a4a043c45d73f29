// Reads arbitrary bytes as user_data\Option.dat, a file another player may hand over. Whatever
// the bytes, the read must end without a crash, a hang, a large allocation, a close request or
// a box; options that did read must write back to bytes that read to the same.

#include <cstddef>
#include <cstdint>

#include "data/option_data.h"
#include "record_round_trip.h"
#include "user_file_watch.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  WatchUserFileReads();
  CurrentVersion = kRecordVersion;
  StripCRFlag = 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzUserRecordRoundTrip<cOptionData>(data, size);
}
