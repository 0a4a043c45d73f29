/*
 * Tests the database records: the defaults each constructor gives, the bytes each record writes,
 * and how older file versions are read into the current layout. Expected bytes come from the
 * record builders in `database_files.h` (`AnimeRecord`, `AnimeSetRecord`, `ParamEffectRecord` and
 * the others) or from a `ByteBuilder`. The fixture's `WriteFile`, `ReadFile` and `Header` do the
 * file-level work. Written files are compared after dropping their first four bytes, so only the
 * record bytes that the builders produce are checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ed_anime.h"
#include "data/ed_anime_set.h"
#include "data/ed_bmp_chara_exc.h"
#include "data/ed_effect.h"
#include "data/ed_media_file.h"
#include "data/ed_param_effect.h"
#include "data/ed_sword_type.h"
#include "database_files.h"
#include "project_file_fixture.h"

namespace {

using namespace dbfiles;

// Adds nothing to the project-file fixture; each test uses its `WriteFile`, `ReadFile` and
// `Header` as they are.
class DatabaseRecordTest : public projecttest::ProjectFileTest {};

// Motion i named "m<i>", with the given number of frames.
std::vector<std::string> Motions(std::int32_t version, const std::vector<int>& frames) {
  std::vector<std::string> motions;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Every frame is the same `Frame{1, 1, 0}`, so motions differ only in name and frame count;
    // `{2, 2, 2}` gives m0, m1 and m2 with two frames each.
    motions.push_back(AnimeRecord(version, "m" + std::to_string(i), std::vector<Frame>(frames[i], Frame{1, 1, 0})));
  }
  return motions;
}

TEST_F(DatabaseRecordTest, NewRecordsHoldTheirDefaults) {
  const cEdAnime anime;
  EXPECT_EQ(anime.nEditor2, 1);
  ASSERT_EQ(anime.Frames.size(), 1u);
  EXPECT_EQ(anime.Frames[0].nDuration, 1);

  const cEdAnimeSet set;
  EXPECT_EQ(set.nInvincibleOffset, 4);
  EXPECT_EQ(set.nBlockOffset, 8);
  // The four motions and their order are what the old-version test below expects at indices 2 and
  // 3 after it brings shorter sets up to four.
  ASSERT_EQ(set.Motions.size(), 4u);
  EXPECT_EQ(set.Motions[0].strName, "立ち");
  EXPECT_EQ(set.Motions[1].strName, "立ち移動");
  EXPECT_EQ(set.Motions[2].strName, "飛行");
  EXPECT_EQ(set.Motions[3].strName, "飛行移動");

  const cEdSwordType sword;
  ASSERT_EQ(sword.Parts.size(), 1u);
  EXPECT_EQ(sword.Parts[0].bMirrorX, 1);
  EXPECT_EQ(sword.Parts[0].nDuration, 1);

  const cEdBmpCharaExc bitmap;
  EXPECT_EQ(bitmap.nCellSize, 2);
  const cEdEffect effect;
  EXPECT_EQ(effect.nCellWidth, 32);
  EXPECT_TRUE(effect.Frames.empty());
  // Both parameter-effect kinds start at 1, which is why the write test below expects
  // `ParamEffectRecord(1, …)` for an untouched screen effect.
  EXPECT_EQ(cEdCharaEffect().nKind, 1);
  EXPECT_EQ(cEdScrEffect().nKind, 1);
}

TEST_F(DatabaseRecordTest, RecordsWriteTheirLayoutAndReadBack) {
  cEdAnimeSet set;
  set.nFlyingOffset = 3;
  set.Motions[1].Frames.push_back(cEdAnimeFrame::ListDefault());
  set.Motions[1].Frames[1].bHold = 1;
  const std::array<std::int32_t, 3> editor = {0, 1, 0};
  const std::vector<std::string> motions = {
      AnimeRecord(750, "立ち", {{0, 1, 0}}, editor),
      AnimeRecord(750, "立ち移動", {{0, 1, 0}, {0, 1, 1}}, editor),
      AnimeRecord(750, "飛行", {{0, 1, 0}}, editor),
      AnimeRecord(750, "飛行移動", {{0, 1, 0}}, editor),
  };
  set.strName = "set";
  EXPECT_EQ(WriteFile(set).substr(4), AnimeSetRecord(750, 4, 8, 3, motions));

  cEdSwordType sword;
  sword.strBitmapRight = "r.bmp";
  ByteBuilder expected;
  expected.fields(1).i32(0).strings(3).str("").str("").str("r.bmp").list(1);
  // The part's ten fields hold two 1s, matching the two part defaults of 1 checked in the defaults
  // test; the trailing empty string list closes the part.
  expected.fields(10).i32(0).i32(0).i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).strings(0);
  EXPECT_EQ(WriteFile(sword).substr(4), expected.bytes());

  cEdScrEffect screen;
  screen.nParam[4] = -9;
  EXPECT_EQ(WriteFile(screen).substr(4), ParamEffectRecord(1, {0, 0, 0, 0, -9}));

  cEdAnimeSet back;
  // Reading the written set and writing it again must give the same bytes, so no field is lost or
  // changed on the way through.
  ASSERT_TRUE(ReadFile(back, WriteFile(set)));
  EXPECT_EQ(WriteFile(back), WriteFile(set));
}

TEST_F(DatabaseRecordTest, OldAnimationSetsAreBroughtToTheFourStandardMotions) {
  struct Case {
    std::int32_t version;
    std::vector<int> frames;  // one motion per entry, with that many frames
    std::size_t motions;
  };
  // Below 128 a set is forced to four motions, whether six were stored (at 118) or three (at 127).
  // From 128 the stored count stands, even when it is zero.
  const Case cases[] = {{118, {1, 1, 1, 1, 1, 1}, 4}, {127, {2, 2, 2}, 4}, {128, {}, 0}, {128, {1, 1, 1, 1, 1, 1}, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    cEdAnimeSet set;
    // Preset to 5 so the check below can tell whether the read touched it: versions before 119
    // leave it alone, later ones take the stored 9.
    set.nFlyingOffset = 5;
    ASSERT_TRUE(ReadFile(set, Header(c.version) + AnimeSetRecord(c.version, 21, 22, 9, Motions(c.version, c.frames))));
    ASSERT_EQ(set.Motions.size(), c.motions);
    EXPECT_EQ(set.nFlyingOffset, c.version < 119 ? 5 : 9);
    // Sets at 128 and later keep their stored motions as they are, so the renaming checks below
    // apply only to the older cases.
    if (c.version >= 128) continue;
    EXPECT_EQ(set.Motions[0].strName, "m0");
    EXPECT_EQ(set.Motions[2].strName, "飛行");
    EXPECT_EQ(set.Motions[3].strName, "飛行移動");
  }
  // The motion added to a set of three is a new animation: one frame of one tenth.
  cEdAnimeSet set;
  ASSERT_TRUE(ReadFile(set, Header(127) + AnimeSetRecord(127, 4, 8, 0, Motions(127, {2, 2, 2}))));
  ASSERT_EQ(set.Motions[3].Frames.size(), 1u);
  EXPECT_EQ(set.Motions[3].Frames[0].nDuration, 1);
  // Motion 2 keeps the two frames it was stored with; only the missing fourth motion is built new.
  EXPECT_EQ(set.Motions[2].Frames.size(), 2u);
}

TEST_F(DatabaseRecordTest, AnimationsBefore55StoreOnlyTheirName) {
  cEdAnime anime;
  anime.nEditor1 = 3;
  // Before 55 only the name is read. `nEditor1` keeps the 3 set above and `nEditor2` keeps its
  // constructor default, while the frame list still follows the file.
  ASSERT_TRUE(ReadFile(anime, Header(54) + AnimeRecord(54, "old", {})));
  EXPECT_EQ(anime.strName, "old");
  EXPECT_EQ(anime.nEditor1, 3);
  EXPECT_EQ(anime.nEditor2, 1);
  EXPECT_TRUE(anime.Frames.empty());  // the file's empty frame list empties the list

  // The same object is read again at 55, so the editor values expected below must come from the
  // file, not from what the earlier read left.
  ASSERT_TRUE(ReadFile(anime, Header(55) + AnimeRecord(55, "new", {{4, 2, 0}})));
  EXPECT_EQ(anime.nEditor1, 11);
  EXPECT_EQ(anime.nEditor2, 12);
  EXPECT_EQ(anime.nEditor3, 13);
  ASSERT_EQ(anime.Frames.size(), 1u);
  EXPECT_EQ(anime.Frames[0].nCell, 4);
}

TEST_F(DatabaseRecordTest, TheEditorFieldIsReadAs0Before153) {
  struct Case {
    std::int32_t version;
    std::int32_t editor;  // after reading a stored 77
    std::int32_t fields;  // the bitmap record's field count at that version
  };
  // The editor value is read from 153 on. The bitmap record's large-cell flag and cell size are
  // read only at 172 and later; before that they keep 0 and 2.
  for (const Case& c : {Case{150, 0, 0}, Case{152, 0, 1}, Case{153, 77, 1}, Case{171, 77, 1}, Case{172, 77, 3}}) {
    SCOPED_TRACE(c.version);
    cEdBmpCharaExc bitmap;
    ASSERT_TRUE(ReadFile(bitmap, Header(c.version) + BmpCharaExcRecord(c.version, 77, 1, 4)));
    EXPECT_EQ(bitmap.nEditor, c.editor);
    EXPECT_EQ(bitmap.strBitmap, "chara.bmp");
    EXPECT_EQ(bitmap.bLargeCell, c.fields == 3 ? 1 : 0);
    EXPECT_EQ(bitmap.nCellSize, c.fields == 3 ? 4 : 2);

    // The sound, music, effect and sword records share the bitmap record's 153 gate for their
    // editor value.
    const std::int32_t mediaEditor = c.version >= 153 ? 77 : 0;
    cEdSound sound;
    ASSERT_TRUE(ReadFile(sound, Header(c.version) + MediaRecord(c.version, 77, "se.wav")));
    EXPECT_EQ(sound.nEditor, mediaEditor);
    EXPECT_EQ(sound.strFile, "se.wav");
    cEdBgm bgm;
    ASSERT_TRUE(ReadFile(bgm, Header(c.version) + MediaRecord(c.version, 77, "m.ogg")));
    EXPECT_EQ(bgm.nEditor, mediaEditor);
    cEdEffect effect;
    ASSERT_TRUE(ReadFile(effect, Header(c.version) + EffectRecord(c.version, 77, 48, {{1, 2}})));
    EXPECT_EQ(effect.nEditor, mediaEditor);
    EXPECT_EQ(effect.nCellWidth, 48);
    ASSERT_EQ(effect.Frames.size(), 1u);
    cEdSwordType sword;
    ASSERT_TRUE(ReadFile(sword, Header(c.version) + SwordTypeRecord(c.version, 77, 0)));
    EXPECT_EQ(sword.nEditor, mediaEditor);
    EXPECT_TRUE(sword.Parts.empty());
  }
}

TEST_F(DatabaseRecordTest, CellSizesStayWithinTheSheet) {
  // A stored cell size is held to 1 through 16: 0 and -3 read as 1, and 17 and 40 read as 16.
  for (const auto& [stored, kept] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {16, 16}, {17, 16}, {40, 16}}) {
    cEdBmpCharaExc bitmap;
    ASSERT_TRUE(ReadFile(bitmap, Header(750) + BmpCharaExcRecord(750, 0, 1, stored)));
    EXPECT_EQ(bitmap.nCellSize, kept) << stored;
  }
  struct Case {
    std::int32_t large, size, cell, x, y;
  };
  // The cases agree with a 512-wide sheet whose cells are 32 × size pixels when large and 32
  // otherwise. For example, size 3 gives 96-pixel cells, five to a row, so cell 5 starts the
  // second row at (0, 96).
  for (const Case& c : {Case{1, 2, 9, 64, 64}, Case{0, 2, 17, 32, 32}, Case{1, 16, 3, 0, 1536}, Case{1, 3, 5, 0, 96}}) {
    cEdBmpCharaExc bitmap;
    bitmap.bLargeCell = c.large;
    bitmap.nCellSize = c.size;
    std::int32_t x = -1, y = -1;
    bitmap.CellOrigin(c.cell, x, y);
    EXPECT_EQ(x, c.x) << c.cell;
    EXPECT_EQ(y, c.y) << c.cell;
  }
}

TEST_F(DatabaseRecordTest, SwordPartsBefore138HaveNoMirrorFlags) {
  cEdSwordType sword;
  // Before 138 a part stores no mirror flags, so `bMirrorX` and `bMirrorY` take their defaults of
  // 1 and 0, and the remaining fields shift to fill the record.
  ASSERT_TRUE(ReadFile(sword, Header(137) + SwordTypeRecord(137, 0, 2)));
  ASSERT_EQ(sword.Parts.size(), 2u);
  const cEdSwordPart& part = sword.Parts[1];
  EXPECT_EQ(part.nOffsetX, 1);
  EXPECT_EQ(part.nOffsetY, 2);
  EXPECT_EQ(part.bMirrorX, 1);
  EXPECT_EQ(part.bMirrorY, 0);
  EXPECT_EQ(part.nAttach, 3);
  EXPECT_EQ(part.nRectHeight, 7);
  EXPECT_EQ(part.nDuration, 8);

  ASSERT_TRUE(ReadFile(sword, Header(138) + SwordTypeRecord(138, 0, 1)));
  // From 138 the stored 3 replaces the default mirror flag.
  EXPECT_EQ(sword.Parts[0].bMirrorX, 3);
  EXPECT_EQ(sword.Parts[0].nDuration, 10);
}

TEST_F(DatabaseRecordTest, OldEffectsGetTheirCoarsenessDefault) {
  struct Case {
    bool screen;
    std::int32_t version, kind;
    int param;  // 0-based
    std::int32_t expected;
  };
  // Every parameter stored as 3, inside each row the cases touch, so that only the fix-up
  // changes one.
  const Case cases[] = {
      {false, 510, 4, 4, 2}, {false, 510, 5, 4, 2},  {false, 510, 10, 3, 2}, {false, 511, 5, 4, 3},
      {false, 510, 6, 4, 3}, {true, 400, 10, 3, 8},  {true, 510, 6, 4, 8},   {true, 510, 7, 4, 10},
      {true, 511, 7, 4, 3},  {true, 510, 4, 4, 3},
  };
  // Only versions below 511, and only some kinds, have a parameter replaced on read. Character
  // kinds 4, 5 and 10 get 2; screen kinds 6 and 10 get 8 and kind 7 gets 10. Every other case
  // keeps the stored 3.
  for (const Case& c : cases) {
    const std::string bytes = Header(c.version) + ParamEffectRecord(c.kind, {3, 3, 3, 3, 3});
    std::int32_t value = -1;
    if (c.screen) {
      cEdScrEffect effect;
      ASSERT_TRUE(ReadFile(effect, bytes));
      value = effect.nParam[c.param];
    } else {
      cEdCharaEffect effect;
      ASSERT_TRUE(ReadFile(effect, bytes));
      value = effect.nParam[c.param];
    }
    EXPECT_EQ(value, c.expected) << (c.screen ? "screen " : "character ") << c.version << " kind " << c.kind;
  }

  // A later file that still holds 0 there is past the fix-up, and keeps 0.
  const std::string wave = Header(511) + ParamEffectRecord(5, {3, 3, 3, 3, 0});
  // A character wave of kind 5 at 511 keeps its stored 0 where a 510 file would have had the
  // parameter replaced.
  cEdCharaEffect chara;
  ASSERT_TRUE(ReadFile(chara, wave));
  EXPECT_EQ(chara.nParam[4], 0);
  cEdScrEffect screen;
  ASSERT_TRUE(ReadFile(screen, Header(511) + ParamEffectRecord(10, {3, 3, 3, 0, 3})));
  EXPECT_EQ(screen.nParam[3], 0);
}

}  // namespace
