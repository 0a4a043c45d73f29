#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/utf8.h"

namespace {

using testsupport::Utf8;

// Host text as the game can name it. Narrow literals here are CP932.
TEST(HostTextToCp932, UnicodeConvertedRawShiftJisKeptAndNothingElse) {
  struct Case {
    std::string host;
    std::optional<std::string> cp932;
  };
  const Case cases[] = {
      {"", std::string()},
      {"Meadow.stg4_000", std::string("Meadow.stg4_000")},
      {Utf8(u8"data\\stg4\\草原.stg4_000"), std::string("data\\stg4\\草原.stg4_000")},
      {Utf8(u8"ソ①～"), std::string("\x83\x5C\x87\x40\x81\x60")},  // a backslash second byte, NEC row
      {"\x83\x5C.stg4", std::string("\x83\x5C.stg4")},          // raw Shift-JIS, not UTF-8
      {Utf8(u8"é"), std::nullopt},
      {Utf8(u8"😀"), std::nullopt},
      {Utf8(u8"¥"), std::nullopt},   // would read back as a backslash
      {Utf8(u8"〜"), std::nullopt},  // U+301C: CP932 0x8160 reads back as U+FF5E
      {"\x81", std::nullopt},          // a lead byte cut off
      {"\xFF\xFE", std::nullopt},
      {"\xC6\x86\xC6", std::nullopt},  // not UTF-8; as Shift-JIS 0x86C6 is unassigned
  };
  for (const Case& c : cases) EXPECT_EQ(platform::HostTextToCp932(c.host), c.cp932) << c.host;
}

}  // namespace
