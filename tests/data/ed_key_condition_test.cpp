#include "data/ed_key_condition.h"

#include <gtest/gtest.h>

#include <vector>

#include "data_test_support.h"

namespace {

using datatest::ByteBuilder;

class KeyConditionTest : public datatest::DataRecordTest {
 protected:
  static std::string Bytes(const std::vector<std::uint8_t>& states) {
    ByteBuilder b;
    b.fields(5).u8(1).i16(-3).i16(300).u8(1).u8(2).strings(0).u32(static_cast<std::uint32_t>(states.size()));
    for (const std::uint8_t s : states) b.u8(s);
    return b.bytes();
  }
};

TEST_F(KeyConditionTest, ReadsFieldsAndStatesAndWritesTheSameBytes) {
  std::vector<std::uint8_t> states(19);
  for (int i = 0; i < 19; ++i) states[i] = static_cast<std::uint8_t>(i % 3);
  cEdKeyCondition k;
  ASSERT_TRUE(ReadAt(k, Bytes(states), 750));
  EXPECT_EQ(k.bMirror, 1);
  EXPECT_EQ(k.nMinHold, -3);
  EXPECT_EQ(k.nMaxHold, 300);
  EXPECT_EQ(k.bAnyHold, 1);
  EXPECT_EQ(k.nKeyRule, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(k.keyStates.begin(), k.keyStates.end()), states);
  EXPECT_EQ(WriteOf(k), Bytes(states));
}

// The states keep the count the file stores, shorter or longer than 19, and write back as read:
// a short list is the flow engine's to report when it reads the slots the list lacks.
TEST_F(KeyConditionTest, AStateListKeepsItsStoredCountAndWritesBackAsRead) {
  for (const std::vector<std::uint8_t>& stored :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 1}, std::vector<std::uint8_t>(21, 2)}) {
    cEdKeyCondition k;
    k.keyStates.assign(25, 1);
    ASSERT_TRUE(ReadAt(k, Bytes(stored), 750));
    EXPECT_EQ(std::vector<std::uint8_t>(k.keyStates.begin(), k.keyStates.end()), stored) << stored.size();
    EXPECT_EQ(WriteOf(k), Bytes(stored)) << stored.size();
  }
}

TEST_F(KeyConditionTest, ANewOrClearedRecordHasNineteenUntestedKeys) {
  cEdKeyCondition k;
  EXPECT_EQ(k.keyStates, cVector<std::uint8_t>(19, 0));
  k.keyStates.assign(3, 2);
  k.nKeyRule = 2;
  k.Clear();
  EXPECT_EQ(k.keyStates, cVector<std::uint8_t>(19, 0));
  EXPECT_EQ(k.nKeyRule, 0);

  // The list reader's new elements start as such records, and take the count the file stores:
  // none here, for the flow engine to report when it reads the slots.
  ByteBuilder b;
  b.list(1).fields(0).strings(0).u32(0);
  RecordReader in(b.bytes(), "list");
  in.SetVersion(750);
  cVector<cEdKeyCondition> list;
  ASSERT_TRUE(ReadKeyConditionList(list, in));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].keyStates.empty());
}

TEST_F(KeyConditionTest, AStateCountBeyondTheFileFailsTheRead) {
  std::string bytes = Bytes({1, 1, 1});
  bytes[bytes.size() - 7] = 100;  // the count word: 3 becomes 100
  cEdKeyCondition k;
  EXPECT_FALSE(ReadAt(k, bytes, 750));
}

}  // namespace
