/*
 * Reads and writes the project-wide settings record: a scalar table whose members depend on the
 * file's version, then a fixed sequence of lists, some present only in files from a given version
 * on. RegisterFields builds the scalar list from kFieldGates. Read reads the base record and each
 * list in file order, drops discarded_, brings older files up to date, holds the scalars to
 * kSystemBounds, zeroes unknown music numbers and pads short lists. Write clamps music and writes
 * every list in the same order. The remaining helpers count ranking kinds, test a status bar's low
 * state, insert into a list without changing its size, and size text boxes from the shared
 * SystemData's texts.
 */
#include "data/system_data.h"

#include <algorithm>

#include "core/strings.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/record_ranges.h"

// The shared instance; TextBoxCells and TextBoxText read its Texts directly.
cSystemData SystemData;

namespace {

// Lists that files gained at a version; older files keep the list they had in memory.
constexpr std::int32_t kInfiniteLivesFrom = 191;
// Read tests these with >=, so a file of exactly the gate's version already holds the list. Write
// writes every list whatever the version.
constexpr std::int32_t kModeRankingFrom = 186;
constexpr std::int32_t kMenuMusicLoopFrom = 202;
constexpr std::int32_t kForgetFlagsFrom = 501;
constexpr std::int32_t kEntryModeNamesFrom = 674;

// Dots per character cell of a text box; TextBoxLeft multiplies cells by it.
constexpr int kTextBoxCell = 16;

// Strings of a list keep their CRs, unlike the strings of a record.
bool ReadTexts(cVector<std::string>& list, RecordReader& in) {
  std::int32_t count = 0;
  // A failed count read returns before the list is touched. Once assign has run, a later failure
  // leaves the texts read so far followed by empty strings.
  if (!in.ReadCount(count, 4)) return false;
  list.assign(static_cast<std::size_t>(count), std::string());
  for (std::string& text : list) {
    if (!in.ReadString(text)) return false;
  }
  return true;
}

// Non-const because each string is cut back in place to the text before its first NUL, so writing
// also changes the list in memory.
void WriteTexts(cVector<std::string>& list, RecordWriter& out) {
  // A 32-bit count, matching the 4-byte count ReadTexts expects.
  out.WriteU32(static_cast<std::uint32_t>(list.size()));
  for (std::string& text : list) {
    // A text is what stands before its first NUL, in the file and in memory alike.
    StrSyncLength(text);
    out.WriteString(text);
  }
}

// As a from value, kAlways passes every version from 0 up. As an until value, kStill passes every
// version up to the largest int32, so a gate of {kAlways, kStill} passes any non-negative version.
constexpr std::int32_t kAlways = 0;
constexpr std::int32_t kStill = 0x7FFFFFFF;

}  // namespace

// Exactly one member pointer is set per row; RegisterFields uses intMember when it is non-null and
// byteMember otherwise.
struct cSystemData::FieldGate {
  std::int32_t cSystemData::*intMember;
  std::uint8_t cSystemData::*byteMember;
  std::int32_t from;   // registered from this version on
  std::int32_t until;  // ... up to this one
};

// The scalar fields in file order, with the versions that store them.
const cSystemData::FieldGate cSystemData::kFieldGates[] = {
    {&cSystemData::bExtraLife, nullptr, 185, kStill},
    {&cSystemData::nExtraLifeScore, nullptr, kAlways, kStill},
    {&cSystemData::bPauseHidesField, nullptr, kAlways, kStill},
    {&cSystemData::nMenuFontFlag, nullptr, kAlways, kStill},
    {&cSystemData::nFontFace, nullptr, 205, kStill},
    {&cSystemData::nMenuFontParam, nullptr, 170, kStill},
    {&cSystemData::bKeepTestFlows, nullptr, 113, kStill},
    {&cSystemData::bRecordReplay, nullptr, 184, kStill},
    {&cSystemData::bTitleMenuBitmap, nullptr, 157, kStill},
    {&cSystemData::bCarryLives, nullptr, kAlways, kStill},
    {&cSystemData::bStoryRetryMenu, nullptr, 191, kStill},
    {&cSystemData::bMapShowLives, nullptr, 191, kStill},
    {&cSystemData::nChallengeStages, nullptr, kAlways, kStill},
    {&cSystemData::bChallengeAllOpen, nullptr, kAlways, kStill},
    {&cSystemData::bMapShowScore, nullptr, 167, kStill},
    {&cSystemData::bMenuShowTotal, nullptr, 167, kStill},
    {&cSystemData::bRestoreStory, nullptr, 188, kStill},
    {&cSystemData::bStoryPauseRetry, nullptr, 224, kStill},
    {&cSystemData::bSelectShowHigh, nullptr, 167, kStill},
    {&cSystemData::bSelectShowTotal, nullptr, 167, kStill},
    {&cSystemData::bRestoreChallenge, nullptr, 188, kStill},
    {&cSystemData::bChallengePauseRetry, nullptr, 224, kStill},
    {&cSystemData::bRestoreFree, nullptr, 188, kStill},
    {&cSystemData::bRestoreDirect, nullptr, 192, kStill},
    {&cSystemData::bFixedKeyColor, nullptr, 187, kStill},
    {nullptr, &cSystemData::cKeyRed, 187, kStill},
    {nullptr, &cSystemData::cKeyGreen, 187, kStill},
    {nullptr, &cSystemData::cKeyBlue, 187, kStill},
    {&cSystemData::bLegacy214, nullptr, 214, kStill},
    {&cSystemData::discarded_, nullptr, 221, 259},
    {&cSystemData::bLegacy261, nullptr, 261, kStill},
    {&cSystemData::bDefeatSound, nullptr, 272, kStill},
    {&cSystemData::bOption287, nullptr, 287, kStill},
    {&cSystemData::nPulseStep, nullptr, 515, kStill},
    {&cSystemData::bPaletteCycle, nullptr, 289, kStill},
    {&cSystemData::bLegacy525, nullptr, 525, kStill},
    {&cSystemData::bLegacy555, nullptr, 555, kStill},
    {&cSystemData::bLegacy637, nullptr, 637, kStill},
    {&cSystemData::bLegacy669, nullptr, 669, kStill},
    {&cSystemData::bLegacy677, nullptr, 677, kStill},
    {&cSystemData::bLegacy695, nullptr, 695, kStill},
    {&cSystemData::bLegacy696, nullptr, 696, kStill},
    {&cSystemData::bLegacy697, nullptr, 697, kStill},
    {&cSystemData::bLegacy721, nullptr, 721, kStill},
    {&cSystemData::bLegacy728, nullptr, 728, kStill},
    {&cSystemData::bLegacy733, nullptr, 733, kStill},
    {&cSystemData::bLegacy744, nullptr, 744, kStill},
    {&cSystemData::bLegacy749, nullptr, 749, kStill},
    {&cSystemData::nDepthD3D, nullptr, 670, kStill},
    {&cSystemData::nDepthDD, nullptr, 670, kStill},
};

// The field list starts as the current version's: every gate whose range holds CurrentVersion.
cSystemData::cSystemData() {
  RegisterFields(CurrentVersion);
  SetDefaults();
}

void cSystemData::RegisterFields(std::int32_t version) {
  // Clearing first makes a second call, with a file's own version, replace the list rather than
  // add to it.
  ResetFieldLists();
  for (const FieldGate& gate : kFieldGates) {
    // Both ends are inclusive, so discarded_ is registered for 221 and for 259 but not for 260.
    // For version 200, bExtraLife (185) is registered and nFontFace (205) is skipped.
    if (version < gate.from || version > gate.until) continue;
    if (gate.intMember) {
      AddInt(&(this->*gate.intMember));
    } else {
      AddByte(&(this->*gate.byteMember));
    }
  }
  // The title is added after every scalar, so it comes last in every version.
  AddStrings(&strTitle);
}

namespace {

using Int = FieldBound<cSystemData, std::int32_t>;
using Byte = FieldBound<cSystemData, std::uint8_t>;

constexpr std::uint8_t kByteHigh = 255;
constexpr const char* kKey = "a colour channel of the transparent colour";
// The switches that keep older projects behaving as they did are 1 in files older than their
// version and 0 in newer ones. Those and the project's own switches are only told apart from 0
// wherever they are used, so any value plays as 0 or 1 does, and each keeps what the file holds.
constexpr const char* kLegacy = "a behaviour switch: only tested against zero";
// Used only for bLegacy696.
constexpr const char* kLegacyUnread = "a behaviour switch the play never reads";

// In the file's order.
const auto kSystemBounds = std::make_tuple(
    Int{"bExtraLife", &cSystemData::bExtraLife, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"nExtraLifeScore", &cSystemData::nExtraLifeScore, kAnyLow, kAnyHigh, "divides the total score in 64 bits"},
    Int{"bPauseHidesField", &cSystemData::bPauseHidesField, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"nMenuFontFlag", &cSystemData::nMenuFontFlag, kAnyLow, kAnyHigh, "handed on to the menu font as a switch"},
    Int{"nFontFace", &cSystemData::nFontFace, kAnyLow, kAnyHigh, "looked up by the checked name lookup"},
    Int{"nMenuFontParam", &cSystemData::nMenuFontParam, kAnyLow, kAnyHigh, "handed on to the menu font as a switch"},
    Int{"bKeepTestFlows", &cSystemData::bKeepTestFlows, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bRecordReplay", &cSystemData::bRecordReplay, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bTitleMenuBitmap", &cSystemData::bTitleMenuBitmap, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bCarryLives", &cSystemData::bCarryLives, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bStoryRetryMenu", &cSystemData::bStoryRetryMenu, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bMapShowLives", &cSystemData::bMapShowLives, kAnyLow, kAnyHigh, kWhySwitch},
    // A negative count, which says a project has no challenge stages, is kept: see ChallengeStageCount.
    Int{"nChallengeStages", &cSystemData::nChallengeStages, kAnyLow, kFarStages,
        "the save keeps a record for each stage, made as a save is opened"},
    Int{"bChallengeAllOpen", &cSystemData::bChallengeAllOpen, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bMapShowScore", &cSystemData::bMapShowScore, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bMenuShowTotal", &cSystemData::bMenuShowTotal, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bRestoreStory", &cSystemData::bRestoreStory, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bStoryPauseRetry", &cSystemData::bStoryPauseRetry, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bSelectShowHigh", &cSystemData::bSelectShowHigh, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bSelectShowTotal", &cSystemData::bSelectShowTotal, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bRestoreChallenge", &cSystemData::bRestoreChallenge, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bChallengePauseRetry", &cSystemData::bChallengePauseRetry, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bRestoreFree", &cSystemData::bRestoreFree, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bRestoreDirect", &cSystemData::bRestoreDirect, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bFixedKeyColor", &cSystemData::bFixedKeyColor, kAnyLow, kAnyHigh, kWhySwitch},
    Byte{"cKeyRed", &cSystemData::cKeyRed, 0, kByteHigh, kKey},
    Byte{"cKeyGreen", &cSystemData::cKeyGreen, 0, kByteHigh, kKey},
    Byte{"cKeyBlue", &cSystemData::cKeyBlue, 0, kByteHigh, kKey},
    Int{"bLegacy214", &cSystemData::bLegacy214, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy261", &cSystemData::bLegacy261, kAnyLow, kAnyHigh, kLegacy},
    Int{"bDefeatSound", &cSystemData::bDefeatSound, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bOption287", &cSystemData::bOption287, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"nPulseStep", &cSystemData::nPulseStep, 0, kHighest<std::int32_t>,
        "moves a colour channel between 0 and 255: a step past 255 stills it as 255 does, where the step is "
        "taken; below 0 a channel would leave the range for good"},
    Int{"bPaletteCycle", &cSystemData::bPaletteCycle, kAnyLow, kAnyHigh, kWhySwitch},
    Int{"bLegacy525", &cSystemData::bLegacy525, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy555", &cSystemData::bLegacy555, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy637", &cSystemData::bLegacy637, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy669", &cSystemData::bLegacy669, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy677", &cSystemData::bLegacy677, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy695", &cSystemData::bLegacy695, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy696", &cSystemData::bLegacy696, kAnyLow, kAnyHigh, kLegacyUnread},
    Int{"bLegacy697", &cSystemData::bLegacy697, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy721", &cSystemData::bLegacy721, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy728", &cSystemData::bLegacy728, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy733", &cSystemData::bLegacy733, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy744", &cSystemData::bLegacy744, kAnyLow, kAnyHigh, kLegacy},
    Int{"bLegacy749", &cSystemData::bLegacy749, kAnyLow, kAnyHigh, kLegacy},
    Int{"nDepthD3D", &cSystemData::nDepthD3D, kAnyLow, kAnyHigh, "only chooses a depth; any other is 32 bits"},
    Int{"nDepthDD", &cSystemData::nDepthDD, kAnyLow, kAnyHigh, "only chooses a depth; any other is 32 bits"});

}  // namespace

bool cSystemData::Read(RecordReader& in) {
  // Taken before reading, so every gate below tests the file's own version.
  const std::int32_t version = in.Version();
  // The first failure returns false at once, and every later list keeps what it held in memory.
  if (!cData::Read(in) || !ReadValueList(CarryFlags, in)) return false;
  if (version >= kForgetFlagsFrom && !ReadValueList(ForgetFlags, in)) return false;
  if (!ReadRecordList(HudItems, in) || !ReadValueList(StartLives, in)) return false;
  // A file older than 191 has no InfiniteLives, so the list in memory is kept.
  if (version >= kInfiniteLivesFrom && !ReadValueList(InfiniteLives, in)) return false;
  if (version >= kModeRankingFrom && !ReadRecordList(ModeRanking, in)) return false;
  if (!ReadTexts(Texts, in) || !ReadTexts(SystemSounds, in) || !ReadValueList(MenuMusic, in)) return false;
  if (version >= kMenuMusicLoopFrom && !ReadValueList(MenuMusicLoop, in)) return false;
  if (!ReadRecordList(TitleMenu, in) || !ReadRecordList(MapMenu, in) || !ReadRecordList(OptionMenu, in)) return false;
  if (version >= kEntryModeNamesFrom && !ReadTexts(EntryModeNames, in)) return false;
  if (!ReadRecordList(IniKeys, in)) return false;
  // The extra integer of versions 221 to 259 lands here and is zeroed, so nothing keeps it.
  discarded_ = 0;
  // Fix-ups run only for older files and only before HoldToBounds, so the bounds see the updated
  // values.
  if (version < kRecordVersion) ApplyFixUps(version);
  HoldToBounds(*this, kSystemBounds);
  // ClampMusic checks against the current Database.Bgms. PadToDefaults runs last so that lists
  // left short by an old or short file reach the positions the program reads.
  ClampMusic();
  PadToDefaults();
  return true;
}

// One view per row of the same table Read holds fields to, in file order. discarded_ has no row.
std::vector<BoundView<cSystemData>> cSystemData::BoundRows() { return ViewsOf<cSystemData>(kSystemBounds); }

void cSystemData::Write(RecordWriter& out) {
  // Zeroed before writing, so the file names no music record missing from the database at save
  // time.
  ClampMusic();
  cData::Write(out);
  WriteValueList(CarryFlags, out);
  // Written whatever the version, unlike Read, which skips this list in files older than 501. The
  // same holds for the other gated lists below.
  WriteValueList(ForgetFlags, out);
  WriteRecordList(HudItems, out);
  WriteValueList(StartLives, out);
  WriteValueList(InfiniteLives, out);
  WriteRecordList(ModeRanking, out);
  WriteTexts(Texts, out);
  WriteTexts(SystemSounds, out);
  WriteValueList(MenuMusic, out);
  WriteValueList(MenuMusicLoop, out);
  WriteRecordList(TitleMenu, out);
  WriteRecordList(MapMenu, out);
  WriteRecordList(OptionMenu, out);
  WriteTexts(EntryModeNames, out);
  WriteRecordList(IniKeys, out);
}

void cSystemData::ClampMusic() {
  // KnownMusicOf gets the current record count, so the same number can survive one save and be
  // zeroed after records are removed.
  const auto records = static_cast<std::int32_t>(Database.Bgms.size());
  for (std::int32_t& music : MenuMusic) music = KnownMusicOf(music, records);
}

int cSystemData::CountFlags(int mode) const {
  // Indexed by mode directly. A mode whose bRanking is 0 counts 0 whatever RankKinds holds; with
  // bRanking set, RankKinds {1,0,3} gives 2.
  const cSysModeEntry& entry = ModeRanking[mode];
  if (entry.bRanking == 0) return 0;
  return static_cast<int>(std::count_if(entry.RankKinds.begin(), entry.RankKinds.end(), [](std::uint8_t f) { return f != 0; }));
}

// Does not look at bRanking, so a kind can be reported kept for a mode whose ranking is off.
bool cSystemData::KeepsRankKind(int mode, int kind) const { return ModeRanking[mode].RankKinds[kind] != 0; }

int cSystemData::IsStatusLow(int item, std::int32_t value, std::int32_t maximum) const {
  const cSysHudItem& hud = HudItems[item];
  // An absolute limit: at or below nLowLimit is low, so limit 10 with value 10 gives 1.
  if (!hud.bLowPercent) return value <= hud.nLowLimit ? 1 : 0;
  // An empty bar: a share of nothing is infinite (or undefined for 0), which no limit reaches;
  // only a negative value lies below every limit.
  if (maximum == 0) return value < 0 ? 1 : 0;
  // A percentage computed in double, so value * 100 cannot overflow. Value 30 of maximum 200 is
  // 15.0: a limit of 15 gives 1 and a limit of 14 gives 0. A negative maximum makes the share
  // negative.
  return hud.nLowLimit >= value * 100.0 / maximum ? 1 : 0;
}

// For a k outside the list nothing changes. Otherwise the list's last byte is lost.
void cSystemData::InsertByte(cVector<std::uint8_t>& list, int k, std::uint8_t value) {
  InsertKeepingCount(list, k, [value](std::uint8_t& at) { at = value; });
}

void cSystemData::InsertText(cVector<std::string>& list, int k, const char* text) {
  InsertKeepingCount(list, k, [text](std::string& at) { at = text; });
}

// IniKeys are used by position, so the keys from k on move up one slot, the last key is dropped,
// and Set fills slot k.
void cSystemData::InsertIniKey(int k, const char* key, std::int32_t number) {
  InsertKeepingCount(IniKeys, k, [key, number](cSysOption& at) { at.Set(key, number); });
}

int TextBoxCells(int first, int count, int cursor) {
  int widest = 0;
  // Counts with StrCharCount rather than size(), and indexes Texts from first with no check of its
  // own. Texts of 5 and 8 characters with cursor set give 9 cells.
  for (int i = 0; i < count; ++i) widest = std::max(widest, StrCharCount(SystemData.Texts[first + i]));
  return widest + (cursor ? 1 : 0);
}

int TextBoxLeft(int x, int first, int count, int cursor) {
  // Halved after multiplying: 9 cells are 144 dots, so x 160 gives a left edge of 88.
  return x - (TextBoxCells(first, count, cursor) * kTextBoxCell) / 2;
}

std::string TextBoxText(int first, int count, int cursor) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The cursor column is one space. Each line ends in a newline, the last one too, so count 2
    // with texts "a" and "b" gives " a\n b\n".
    if (cursor) text += ' ';
    text += SystemData.Texts[first + i];
    text += '\n';
  }
  return text;
}
