/*
 * Keeps a hero's status between stages and moves it one group at a time. cSaveChara holds a copy
 * of the hero definition plus five numbers. It reads them, holds them to a bound table, and turns
 * an unknown music number into none through the read context's database. StoreHeroGroup copies one
 * of the 25 groups from the live values into the kept status. ApplyHeroGroup copies a group back
 * into a definition or into the stage's time limit, music or lives. Most groups share one table of
 * copy functions, while HP, SP, time, lives and music are switch cases.
 */
#include "data/hero_status.h"

#include <array>

#include "data/data_read_context.h"
#include "data/record_ranges.h"

cSaveChara::cSaveChara() {
  RegisterFields(CurrentVersion);
  Clear();
}

// The version is ignored: the five numbers are always registered, whatever the file's version.
void cSaveChara::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_nHp);
  AddInt(&m_nSp);
  AddInt(&m_nTime);
  AddInt(&m_nLivesKept);
  AddInt(&m_nBgmKept);
}

namespace {

using Int = FieldBound<cSaveChara, std::int32_t>;

// The definition the status keeps is read with the project's own bound table.
const auto kSaveCharaBounds = std::make_tuple(
    Int{"m_nHp", &cSaveChara::m_nHp, kAnyLow, kAnyHigh,
        "HP given to the built hero, as a definition's maximum may be: every change to it saturates"},
    Int{"m_nSp", &cSaveChara::m_nSp, kAnyLow, kAnyHigh,
        "SP given to the built hero, as a definition's maximum may be: every change to it saturates"},
    Int{"m_nTime", &cSaveChara::m_nTime, kAnyLow, kAnyHigh,
        "the next stage's time limit, which a stage's own takes at any value"},
    Int{"m_nLivesKept", &cSaveChara::m_nLivesKept, kAnyLow, kAnyHigh, "the lives, as the progress holds them"},
    Int{"m_nBgmKept", &cSaveChara::m_nBgmKept, kAnyLow, kAnyHigh,
        "a music number: one the project has no record of is none, as a stage's own is read"});

}  // namespace

bool cSaveChara::Read(RecordReader& in) {
  // The definition is read as its own record after the five numbers. Write uses the same order, so
  // changing either breaks the other.
  if (!cData::Read(in) || !m_Chara.Read(in)) return false;
  HoldToBounds(*this, kSaveCharaBounds);
  // The kept music is asked for by number when a stage takes it over: one the project has no
  // record of (a save from another project, or edited) is none, as a stage's own is read.
  m_nBgmKept = DataContextOf(in).database.KnownMusic(m_nBgmKept);
  return true;
}

// Covers only the five numbers; the definition's fields are bounded by its own table.
std::vector<BoundView<cSaveChara>> cSaveChara::BoundRows() { return ViewsOf<cSaveChara>(kSaveCharaBounds); }

void cSaveChara::Write(RecordWriter& out) {
  cData::Write(out);
  m_Chara.Write(out);
}

namespace {

// The definition's properties of a group, copied the same way in both directions.
using Copy = void (*)(const cEdChara& from, cEdChara& to);

// Indexed by group number. The entry at index 11 is HP and the entry at index 24 is music. A null
// entry marks a group that both functions handle in their switches. Group 4's entry is used only
// by ApplyHeroGroup, because StoreHeroGroup takes the running effect instead.
constexpr std::array<Copy, kHeroStatusGroups> kDefinitionGroups = {{
    [](const cEdChara& f, cEdChara& t) {
      t.nGraphicKind = f.nGraphicKind;
      t.nPicture = f.nPicture;
      t.nBaseColumn = f.nBaseColumn;
    },
    [](const cEdChara& f, cEdChara& t) { t.nAnimeSet = f.nAnimeSet; },
    [](const cEdChara& f, cEdChara& t) { t.nZ = f.nZ; },
    [](const cEdChara& f, cEdChara& t) { t.bTransparent = f.bTransparent; },
    [](const cEdChara& f, cEdChara& t) {
      t.nStartEffect = f.nStartEffect;
      t.nStartEffectParam1 = f.nStartEffectParam1;
      t.nStartEffectParam2 = f.nStartEffectParam2;
    },
    [](const cEdChara& f, cEdChara& t) { t.bFixedFacing = f.bFixedFacing; },
    [](const cEdChara& f, cEdChara& t) { t.nFlight = f.nFlight; },
    [](const cEdChara& f, cEdChara& t) { t.nInvincible = f.nInvincible; },
    [](const cEdChara& f, cEdChara& t) { t.nGiant = f.nGiant; },
    [](const cEdChara& f, cEdChara& t) { t.bFollowScroll = f.bFollowScroll; },
    [](const cEdChara& f, cEdChara& t) {
      t.nDarkness = f.nDarkness;
      t.nSight = f.nSight;
    },
    nullptr,  // HP
    nullptr,  // SP
    [](const cEdChara& f, cEdChara& t) { t.nMaxHp = f.nMaxHp; },
    [](const cEdChara& f, cEdChara& t) { t.nMaxSp = f.nMaxSp; },
    [](const cEdChara& f, cEdChara& t) { t.nBodyBox = f.nBodyBox; },
    [](const cEdChara& f, cEdChara& t) { t.nPower = f.nPower; },
    [](const cEdChara& f, cEdChara& t) { t.nImpact = f.nImpact; },
    [](const cEdChara& f, cEdChara& t) { t.nDefence = f.nDefence; },
    [](const cEdChara& f, cEdChara& t) { t.nImpactResist = f.nImpactResist; },
    [](const cEdChara& f, cEdChara& t) { t.nStopEase = f.nStopEase; },
    [](const cEdChara& f, cEdChara& t) { t.flows = f.flows; },
    nullptr,  // time left
    nullptr,  // lives
    nullptr,  // music
}};

// The index of the effect group in kDefinitionGroups.
constexpr int kCarryEffect = 4;

}  // namespace

// Special groups return from the switch. Any other group in range with a non-null entry copies
// from the definition, and a group out of range changes nothing.
void StoreHeroGroup(int group, const HeroStatusValues& from, cSaveChara& to) {
  switch (group) {
    case kCarryEffect:
      // The effect running on the hero, not the one its definition starts with.
      to.m_Chara.nStartEffect = from.effect;
      // The value passes through std::int8_t, so only its low eight bits survive, read as signed:
      // 200 comes out as -56.
      to.m_Chara.nStartEffectParam1 = static_cast<std::int8_t>(from.effectParam1);
      to.m_Chara.nStartEffectParam2 = from.effectParam2;
      return;
    case kCarryHp: to.m_nHp = from.hp; return;
    case kCarrySp: to.m_nSp = from.sp; return;
    case kCarryTime: to.m_nTime = from.timeLeft; return;
    case kCarryLives: to.m_nLivesKept = from.lives; return;
    // The music number is stored as given; only Read checks it against the project's music.
    case kCarryMusic: to.m_nBgmKept = from.music; return;
    default: break;
  }
  if (group >= 0 && group < kHeroStatusGroups && kDefinitionGroups[group] != nullptr) {
    kDefinitionGroups[group](from.definition, to.m_Chara);
  }
}

// The switch cases write only the output they name, and HP and SP leave every output unchanged.
void ApplyHeroGroup(int group, const cSaveChara& from, cEdChara& definition, std::int32_t& timeLimit,
                    std::int32_t& music, std::int32_t& lives) {
  switch (group) {
    case kCarryHp:
    case kCarrySp: return;
    case kCarryTime: timeLimit = from.m_nTime; return;
    case kCarryLives: lives = from.m_nLivesKept; return;
    case kCarryMusic: music = from.m_nBgmKept; return;
    default: break;
  }
  // Out-of-range groups and table gaps are ignored, so a caller may loop over all 25 groups.
  if (group < 0 || group >= kHeroStatusGroups || kDefinitionGroups[group] == nullptr) return;
  // For group 4 this puts the effect that StoreHeroGroup saved into the definition's starting
  // effect. For group 0 the copied picture may be 0, which the next line raises to 1.
  kDefinitionGroups[group](from.m_Chara, definition);
  // A hero is never drawn from picture 0.
  if (group == 0 && definition.nPicture == 0) definition.nPicture = 1;
}
