// Files a player copies between machines or edits by hand (story slots, Challenge.dat, rankings,
// Option.dat): a count that does not match the layout of the file's version, a cut file or a
// value out of range is a damaged file like any other. The read fails with a log line, the file
// is set aside (a second damaged copy beside the first), nothing asks the program to close, and
// the live record stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/record_file.h"
#include "core/record_version.h"
#include "core/report_log.h"
#include "core/user_files.h"
#include "data/option_data.h"
#include "data/rankings.h"
#include "data/save_data.h"
#include "data/save_slots.h"
#include "data/system_data.h"
#include "platform/files/path_resolver.h"
#include "support/byte_builder.h"
#include "support/close_capture.h"
#include "support/save_game_folder.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ByteBuilder;
using testsupport::CloseRequestCapture;
using testsupport::TempFolder;

// The record form's field count sits right after the version.
constexpr std::size_t kFieldCountAt = 4;

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}
std::string WithU32(std::string bytes, std::size_t at, std::uint32_t value) {
  const std::string put = ByteBuilder().u32(value).bytes();
  bytes.replace(at, 4, put);
  return bytes;
}

// Ways a well-formed file of 32-bit fields is damaged, given where its field blocks end.
struct Damage {
  const char* what;
  std::function<std::string(const std::string& good, std::size_t fieldsEnd)> make;
};
const Damage kDamages[] = {
    {"the count says one more", [](const std::string& good, std::size_t) {
       return WithU32(good, kFieldCountAt, U32At(good, kFieldCountAt) + 1);
     }},
    {"one surplus field, well formed", [](const std::string& good, std::size_t end) {
       std::string bytes = WithU32(good, kFieldCountAt, U32At(good, kFieldCountAt) + 1);
       return bytes.insert(end, ByteBuilder().i32(77).bytes());
     }},
    {"one field missing, well formed", [](const std::string& good, std::size_t end) {
       std::string bytes = WithU32(good, kFieldCountAt, U32At(good, kFieldCountAt) - 1);
       return bytes.erase(end - 4, 4);
     }},
    {"one surplus string, well formed", [](const std::string& good, std::size_t end) {
       const std::size_t at = end;  // the string count follows the fields
       std::string bytes = WithU32(good, at, U32At(good, at) + 1);
       return bytes.insert(at + 4, ByteBuilder().str("extra").bytes());
     }},
    {"cut short", [](const std::string& good, std::size_t) { return good.substr(0, good.size() - 3); }},
};

class UserFileReadsTest : public testsupport::SaveGameFolderTest {
 protected:
  UserFileReadsTest() {
    StripCRFlag = 1;
    for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free"}) game_.MakeFolder(folder);
    LogInit((game_.path() / "Report_Game.txt").string());
  }
  ~UserFileReadsTest() override { LogInit("/dev/null"); }
  std::string Log() const { return game_.Read("Report_Game.txt"); }

  // A slot as the program saves it, with a mark in its lives.
  static std::string SlotBytes(std::int32_t lives = 5) {
    cSaveData save;
    save.m_nLives = lives;
    return RecordFileBytes(save);
  }
  static std::size_t SaveFieldsEnd() { return 8 + 4 * cSaveData().FieldCount(); }
};

TEST_F(UserFileReadsTest, ADamagedSlotIsShownEmptyAndSetAsideWithoutAClose) {
  const std::string good = SlotBytes();
  ASSERT_EQ(U32At(good, kFieldCountAt), 32u);
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    const std::string bad = damage.make(good, SaveFieldsEnd());
    game_.Write("user_data/story/Story01.dat", good);
    game_.Write("user_data/story/Story03.dat", bad);
    CloseRequestCapture closes;
    cVector<cSaveSlotInfo> list(3);
    ScanSaveSlots(list);
    EXPECT_EQ(list[0].m_bUsed, 1);
    EXPECT_EQ(list[2].m_bUsed, 0);
    EXPECT_FALSE(Exists("user_data/story/Story03.dat"));
    EXPECT_EQ(game_.Read("user_data/story/Story03.dat.bad"), bad);
    EXPECT_EQ(closes.Count(), 0);
    EXPECT_NE(Log().find("user_data\\story\\Story03.dat could not be read"), std::string::npos);
    fs::remove(game_.path() / "user_data/story/Story03.dat.bad");
  }
}

TEST_F(UserFileReadsTest, ALoadOfADamagedSlotOrChallengeFileKeepsTheLiveProgress) {
  const std::string good = SlotBytes();
  struct Reader {
    const char* file;
    std::function<int()> load;
  } const readers[] = {
      {"user_data/story/Story03.dat", [] { return SaveDataCur.LoadSlot(2); }},
      {"user_data/challenge/Challenge.dat", [] { return SaveDataCur.LoadChallenge(); }},
  };
  for (const Reader& reader : readers) {
    SaveDataCur.Reset();
    SaveDataCur.m_nLives = 9;
    const std::string before = RecordFileBytes(SaveDataCur);
    for (const Damage& damage : kDamages) {
      SCOPED_TRACE(std::string(reader.file) + ": " + damage.what);
      const std::string bad = damage.make(good, SaveFieldsEnd());
      game_.Write(reader.file, bad);
      CloseRequestCapture closes;
      EXPECT_EQ(reader.load(), 0);
      EXPECT_TRUE(RecordFileBytes(SaveDataCur) == before) << "the live progress changed";
      EXPECT_EQ(game_.Read(std::string(reader.file) + ".bad"), bad);
      EXPECT_EQ(closes.Count(), 0);
      fs::remove(game_.path() / (std::string(reader.file) + ".bad"));
    }
    game_.Write(reader.file, good);
    EXPECT_EQ(reader.load(), 1) << reader.file;
    EXPECT_EQ(SaveDataCur.m_nLives, 5) << reader.file;
  }
}

TEST_F(UserFileReadsTest, DamagedOptionsAreSetAsideAndTheirSettingsKept) {
  cOptionData written;
  written.m_nSeVolume = 2;
  const std::string good = RecordFileBytes(written);
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    const std::string bad = damage.make(good, 8 + 4 * 4);
    game_.Write("user_data/Option.dat", bad);
    CloseRequestCapture closes;
    cOptionData options;
    options.m_nSeVolume = 4;
    EXPECT_FALSE(LoadOptionData(options, "user_data\\Option.dat"));
    EXPECT_EQ(options.m_nSeVolume, 4);
    EXPECT_EQ(game_.Read("user_data/Option.dat.bad"), bad);
    EXPECT_EQ(closes.Count(), 0);
    fs::remove(game_.path() / "user_data/Option.dat.bad");
  }
}

// A ranking set of five tables; the first entry of the first table is given by the caller.
std::string RankingFile(const std::function<void(ByteBuilder&)>& firstEntry) {
  ByteBuilder b;
  b.u32(750).fields(0).strings(0).list(5);
  for (int t = 0; t < 5; ++t) {
    b.fields(1).i32(t == 2 ? 0 : 1).strings(0).list(1);
    if (t == 0) {
      firstEntry(b);
    } else {
      b.fields(2).i32(0).i32(0).strings(1).str("");
    }
  }
  return b.bytes();
}

TEST_F(UserFileReadsTest, ARankingEntryWithTheWrongCountsIsADamagedFile) {
  const std::string good = RankingFile([](ByteBuilder& b) { b.fields(2).i32(1).i32(500).strings(1).str("abc"); });
  cRankSet set;
  ASSERT_TRUE(ReadRecordBytes(good, set, nullptr, RecordOrigin::kUser));
  EXPECT_EQ(set.m_Tables[0].m_Entries[0].m_nValue, 500);
  const std::string damaged[] = {
      RankingFile([](ByteBuilder& b) { b.fields(3).i32(1).i32(500).i32(8).strings(1).str("abc"); }),
      RankingFile([](ByteBuilder& b) { b.fields(1).i32(1).strings(1).str("abc"); }),
      RankingFile([](ByteBuilder& b) { b.fields(2).i32(1).i32(500).strings(2).str("abc").str("d"); }),
      RankingFile([](ByteBuilder& b) { b.fields(2).i32(1).i32(500).strings(0); }),
  };
  for (const std::string& bad : damaged) {
    game_.Write("user_data/story/m.rkg", bad);
    CloseRequestCapture closes;
    set.m_Tables[0].Insert("zzz", 1);
    EXPECT_FALSE(LoadRankingFile(set, 0, "data\\stg4\\m."));
    EXPECT_EQ(set.m_Tables[0].m_Entries[0].m_bUsed, 0);  // the empty set
    EXPECT_EQ(game_.Read("user_data/story/m.rkg.bad"), bad);
    EXPECT_EQ(closes.Count(), 0);
    fs::remove(game_.path() / "user_data/story/m.rkg.bad");
  }
}

TEST_F(UserFileReadsTest, ProjectFilesStillTakeASurplusFieldThroughTheCheckedIndex) {
  // The same surplus option field read as the game's own file: read past, and a close asked.
  cOptionData options;
  const std::string bad = kDamages[1].make(RecordFileBytes(options), 8 + 4 * 4);
  CloseRequestCapture closes;
  EXPECT_TRUE(ReadRecordBytes(bad, options));
  EXPECT_EQ(closes.Count(), 1);
}

TEST_F(UserFileReadsTest, EveryDamagedCopyOfASlotIsKept) {
  const std::string copies[] = {"first damaged copy", "second damaged copy", "third"};
  for (const std::string& copy : copies) {
    game_.Write("user_data/story/Story03.dat", copy);
    cVector<cSaveSlotInfo> list(3);
    ScanSaveSlots(list);
  }
  EXPECT_FALSE(Exists("user_data/story/Story03.dat"));
  EXPECT_EQ(game_.Read("user_data/story/Story03.dat.bad"), copies[0]);
  EXPECT_EQ(game_.Read("user_data/story/Story03.dat.bad2"), copies[1]);
  EXPECT_EQ(game_.Read("user_data/story/Story03.dat.bad3"), copies[2]);
  // A save over a fourth damaged copy sets it aside beside the others, then writes.
  game_.Write("user_data/story/Story03.dat", "fourth");
  SaveDataCur.Reset();
  ASSERT_EQ(SaveDataCur.SaveSlot(2), 1);
  EXPECT_EQ(game_.Read("user_data/story/Story03.dat.bad4"), "fourth");
  EXPECT_EQ(game_.Read("user_data/story/Story03.dat.bad"), copies[0]);
}

TEST_F(UserFileReadsTest, ARankingKindOutOfRangeIsBroughtIntoRangeOnRead) {
  for (const std::int32_t kind : {7, -1, 5, 4}) {
    cSaveData save;
    save.m_nRankKind = kind;
    // Written past the write's own normalising: the kind is field 28.
    const std::string bytes = WithU32(RecordFileBytes(save), 8 + 27 * 4, static_cast<std::uint32_t>(kind));
    game_.Write("user_data/story/Story02.dat", bytes);
    game_.Write("user_data/challenge/Challenge.dat", bytes);
    const std::int32_t expected = kind == 4 ? 4 : 0;
    ASSERT_EQ(SaveDataCur.LoadSlot(1), 1) << kind;
    EXPECT_EQ(SaveDataCur.m_nRankKind, expected) << kind;
    ASSERT_EQ(SaveDataCur.LoadChallenge(), 1) << kind;
    EXPECT_EQ(SaveDataCur.m_nRankKind, expected) << kind;
  }
}

}  // namespace
