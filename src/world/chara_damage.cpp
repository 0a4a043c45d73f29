// Hits, invincibility, attacker memory, defeat and the timed animations of a character.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/trunc_to_int.h"
#include "data/database.h"
#include "data/system_data.h"
#include "gfx/dd_state.h"
#include "world/band_colours.h"
#include "world/chara_base.h"
#include "world/flow_link.h"
#include "world/scene_play.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

// In sub-steps, held to the range: the stage file's frames times the sub-steps of a frame would
// wrap for a long time, and a hero meant to stay invincible would never be.
std::int32_t HitTimeSubSteps(const cCharaBase& c, bool memory) {
  const cStageData& st = Scene().Stage;
  const std::int64_t frames = c.IsPlayerOperated() ? (memory ? st.nHeroSameAttackerTime : st.nHeroInvincibleTime)
                                                   : (memory ? st.nCharaSameAttackerTime : st.nCharaInvincibleTime);
  return SaturateToInt(frames * Scene().Units.subSteps);
}

}  // namespace

void cCharaBase::StartInvincibility() { nInvincible = HitTimeSubSteps(*this, false); }

void cCharaBase::RememberAttacker(const cCharaBase& attacker) {
  StartInvincibility();
  Attackers.push_back(AttackerMemo{attacker.nNumber, HitTimeSubSteps(*this, true)});
}

bool cCharaBase::WasHitBy(const cCharaBase& attacker) const {
  if (IsInvincible()) return true;
  return std::any_of(Attackers.begin(), Attackers.end(),
                     [&attacker](const AttackerMemo& m) { return m.nAttacker == attacker.nNumber; });
}

void cCharaBase::TickAttackers() {
  // Counts every memo down and drops the spent ones, the rest keeping their order. A memo with
  // one sub-step or less left is spent: the test comes before the count, as a time may be the
  // most negative one, below which nothing counts.
  auto kept = Attackers.begin();
  for (AttackerMemo& m : Attackers) {
    if (m.nLeft > 1) {
      --m.nLeft;
      *kept++ = m;
    }
  }
  Attackers.erase(kept, Attackers.end());
}

std::int64_t cCharaBase::DamageFrom(std::int32_t power) const {
  const std::int64_t d = power;
  return d > 0 ? std::clamp<std::int64_t>(d - Def.nDefence, 0, 999999) : d;
}

int cCharaBase::TakeBodyHit(const cCharaBase& attacker) {
  const int r = AddHp(-DamageFrom(attacker.Def.nPower), 0, 1);
  if (attacker.Def.nHitEffect != 0) {
    cEffectObj& effect = Scene().EffectList.emplace_back();
    effect.InitAtOverlap(attacker.Def.nHitEffect, BodyBox(), attacker.BodyBox(), attacker.Def.nGiant);
  }
  ImpactFromChara(attacker);
  if (attacker.Def.nPower != 0) FireTrigger(1);
  if (attacker.Def.nImpact != 0) FireTrigger(2);
  return r;
}

int cCharaBase::OnDefeated() {
  cScenePlay& s = Scene();
  FireTrigger(3);
  {
    // The dying-only step runs inside another character's step: keep the scene's pointers.
    cCharaBase* chara = s.pCurChara;
    void* flow = s.pCurFlow;
    void* command = s.pCurCommand;
    Act(1);
    s.pCurChara = chara;
    s.pCurFlow = flow;
    s.pCurCommand = command;
  }
  s.nScore = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(s.nScore) + Def.nScore, 0, 999999));
  int itemResult = 0;
  if (cItemObj* item = GetHeldItem()) itemResult = s.TouchItem(*item);
  // A death flow that cleared the stage (the stage-clear command's request), or the held item's
  // effect, makes this defeat the clear: the character keeps its references and stays alive.
  if (s.nStageEnd == 1 || itemResult == 1) return 1;
  for (std::int32_t number : TargetedBy) {
    if (cCharaBase* other = s.FindCharaByNumber(number); other != nullptr && other->nTarget == nNumber) {
      other->nTarget = -1;
    }
  }
  TargetedBy.clear();
  if (cCharaBase* target = nTarget >= 0 ? s.FindCharaByNumber(nTarget) : nullptr) {
    target->TargetedBy.RemoveValue(nNumber);
  }
  nTarget = -1;
  HomingShots.clear();
  bDead = 1;
  Effect.Start(Def.nDeathEffect, Def.nDeathEffectParam, 0);
  return 0;
}

void cCharaBase::RemoveAnimes(int key) {
  Animes.remove_if([key](const AnimeEntry& e) { return e.nKey == key; });
}

void cCharaBase::PauseAnimes(int key) {
  for (auto it = Animes.begin(); it != Animes.end();) {
    if (it->nKey == key && static_cast<std::int64_t>(it->nFramesLeft) + it->nSecondCount - 1 < 0) {
      it = Animes.erase(it);
      continue;
    }
    if (it->nKey == key) it->bPaused = 1;
    ++it;
  }
}

void cCharaBase::ResumeAnimes(int key) {
  for (AnimeEntry& e : Animes) {
    if (e.nKey == key) e.bPaused = 0;
  }
}

int cCharaBase::CurrentAnimeValue(bool doNotStep) {
  if (!doNotStep) {
    Anime.Step();
    for (auto it = Animes.begin(); it != Animes.end();) {
      if (it->bPaused != 0) {
        ++it;
      } else if (it->Player.Step() == kAnimeEnd) {
        it = Animes.erase(it);
      } else {
        --it->nFramesLeft;
        ++it;
      }
    }
  }
  AnimeEntry* chosen = nullptr;
  std::int32_t v = std::numeric_limits<std::int32_t>::max();
  bool settled = false;
  for (AnimeEntry& e : Animes) {
    if (e.bPaused != 0) continue;
    const std::int32_t f = e.nFramesLeft;
    if (!settled) {
      if (e.bPriority != 0) {
        if (f <= 0 && v <= 0) {
          chosen = &e;
          v = f;
          settled = true;
        } else if (f < v) {
          chosen = &e;
          v = f;
        }
      } else if (chosen == nullptr) {
        // Of several plain entries the first in the list wins: a plain entry is taken only
        // while nothing is chosen, and taking it counts as a choice even though it leaves the
        // running frame count untouched.
        chosen = &e;
      }
    } else if (f <= 0 && f > v) {
      chosen = &e;
      v = f;
    }
  }
  return chosen != nullptr ? chosen->Player.GetValue() : Anime.GetValue();
}

int cCharaBase::PoseBase(int* tint) {
  if (tint != nullptr) *tint = -1;
  // Summed in 64 bits and held to the range: the set's offsets are a file's numbers, and a
  // column wrapped round from past the sheet's end could land back on it.
  std::int64_t base = Def.nBaseColumn;
  // The set is read through the checked list only when one of its offsets applies, once: a set
  // number past the database's list is reported and ends the game in order, as any bad index
  // does, the picture keeping the list's first set meanwhile.
  const bool needsSet = Def.nFlight != 0 || Def.bBlockChara != 0 || Def.nInvincible != 0;
  const cEdAnimeSet* set = needsSet ? &Database.AnimeSets[Def.nAnimeSet] : nullptr;
  if (Def.nFlight != 0) base += set->nFlyingOffset;
  if (Def.bBlockChara != 0) base += set->nBlockOffset;
  if (Def.nInvincible == 0) return SaturateToInt(base);
  base += set->nInvincibleOffset;
  // Tint n of 1 to 8 modulates by the palette's tint entries, four apart from 208: the eight
  // base colours the range and hit-box displays draw with, the only colour table the project's
  // palette holds. A tint number past 8 names no entry there and draws untinted.
  if (tint != nullptr && DDBackend == 1 && SystemData.bOption287 != 0 && Def.nTint >= 1 && Def.nTint <= 8) {
    *tint = BandBaseColour(Def.nTint - 1);
  }
  return SaturateToInt(base);
}
