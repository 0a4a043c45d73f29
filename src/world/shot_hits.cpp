// Shots on the field: their pass of the sub-step, hits on characters, shots erasing each
// other, and their removal.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/palette_reference.h"
#include "world/chara_base.h"
#include "world/effect_obj.h"
#include "world/pass_grid.h"
#include "world/scene_play.h"
#include "world/world_sound.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

// Keeps removals from cutting the group lists under a walk.
class WalkGuard {
 public:
  explicit WalkGuard(cScenePlay& s) : s_(s) { s_.BeginGroupWalk(); }
  ~WalkGuard() { s_.EndGroupWalk(); }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

 private:
  cScenePlay& s_;
};

// A character waiting off screen is hit as in body hits (chara_hits.cpp).
bool TakesPartInShotHits(const cScenePlay& s, const cCharaBase& c) {
  if (s.OffScreenForHits(c)) return false;
  return c.bPresent != 0 && c.bDead == 0 && c.Def.nInvincible != 2;
}

const cEdItem* CarriedItem(const cShotObj& shot) {
  if (shot.Rec->nItemSource == 0 || shot.Rec->nItemIndex == 0) return nullptr;
  return GetPaletteItem(shot.Rec->nItemSource, shot.Rec->nItemIndex);
}

// Keeps the rest index's places for the length of the hit pass: its visits find resting shots
// by the places the gathering gave.
class PlacesHeld {
 public:
  explicit PlacesHeld(cShotRestIndex& index) : index_(index) { index_.HoldPlaces(true); }
  ~PlacesHeld() { index_.HoldPlaces(false); }
  PlacesHeld(const PlacesHeld&) = delete;
  PlacesHeld& operator=(const PlacesHeld&) = delete;

 private:
  cShotRestIndex& index_;
};

}  // namespace

void cCharaBase::ImpactFromShot(const cShotObj& shot) {
  if (shot.IsSword()) {
    ApplyImpact(shot.Rec->nImpact, shot.FacingSign(), 0);
  } else {
    ApplyImpact(shot.Rec->nImpact, shot.vx, shot.vy);
  }
}

int cCharaBase::TakeShotHit(const cShotObj& shot) {
  const int r = AddHp(-DamageFrom(shot.Rec->nPower), 0, 1);
  if (shot.Rec->nEffect != 0) {
    cEffectObj& effect = Scene().EffectList.emplace_back();
    effect.InitAtOverlap(shot.Rec->nEffect, AttackBox(), shot.HitBoxOf(), shot.Rec->nScale);
  }
  ImpactFromShot(shot);
  if (shot.Rec->nPower != 0) FireTrigger(1);
  if (shot.Rec->nImpact != 0) FireTrigger(2);
  return r;
}

namespace {

void LeaveTargetAndGroup(cScenePlay& s, cShotObj& shot) {
  s.ShotRest.Remove(shot, s.RestListOf(shot));
  // By the trajectory it was fired with: one that stopped at its range's end flies on as kind 0
  // but still stands in its target's list.
  if (shot.Rec->nTrajectory == 3 || shot.Rec->nTrajectory == 6) {
    if (cCharaBase* target = shot.nTarget >= 0 ? s.FindCharaByNumber(shot.nTarget) : nullptr) {
      target->HomingShots.RemoveValue(shot.nNumber);
    }
  }
  if (shot.pGroupList == nullptr) {
    // Its group lies past the lists, so it joined none; the group is reported again as it leaves.
    s.ShotGroups.AtOrReport(shot.Rec->nGroup);
    return;
  }
  if (s.nGroupWalks > 0) {
    // A walk may stand on its node: the slot is emptied now and unlinked when the walk ends.
    s.bWalkRemoved = true;
    *shot.GroupNode = nullptr;
  } else {
    shot.pGroupList->erase(shot.GroupNode);
  }
  if (shot.Rec->bErasable != 0) --s.nErasableShots;
  shot.pGroupList = nullptr;
}

}  // namespace

cShotList::iterator cScenePlay::RemoveShot(cShotList::iterator it) {
  LeaveTargetAndGroup(*this, *it);
  return ShotList.erase(it);
}

void cScenePlay::RemoveShot(const cShotObj* shot) {
  if (shot == nullptr) return;
  if (nGroupWalks > 0) {
    // A walk may still hold it: it leaves its lists now and its node when the walk ends. The
    // walk's end sweeps the shot list even for a shot that was in no group's list.
    cShotObj& held = const_cast<cShotObj&>(*shot);
    if (held.bRemoved == 0) LeaveTargetAndGroup(*this, held);
    held.bRemoved = 1;
    bWalkRemoved = true;
    return;
  }
  RemoveShot(shot->ListNode);
}

void cScenePlay::StepShots(int subStep) {
  // The flags still due are set as the pass reaches each shot, before it moves: a moving shot's
  // always, a resting shot's when the pass walks every shot.
  const bool movingDue = bMovingShotFlagsDue;
  const bool restingDue = RestingShotFlagsDue();
  bMovingShotFlagsDue = false;
  // A moving shot's own sub-step; true when the shot went.
  const auto move = [&](cShotObj& shot) {
    if (movingDue && ShotFlagsAreFor(shot)) shot.TakeInPlayFlags(ShotFlagView);
    if (shot.Update() != 0) return true;
    shot.ApplyObjGravity();
    shot.MoveY();
    shot.MoveX();
    return false;
  };
  // A shot rests once its own sub-step can change nothing, holding the flags of now.
  const auto rest = [&](cShotObj& shot) {
    if (bUseIndex && movingDue && ShotFlagsAreFor(shot)) LayShotToRest(shot);
  };
  if (subStep == 1 || !bUseIndex) {
    // Every shot, in the order they joined: the range and terrain tests of the first sub-step
    // can draw from the game's random numbers.
    for (auto it = ShotList.begin(); it != ShotList.end();) {
      cShotObj& shot = *it;
      if (shot.bResting != 0) {
        if (restingDue && ShotFlagsAreFor(shot)) shot.TakeInPlayFlags(ShotFlagView);
      } else if (move(shot)) {
        it = RemoveShot(it);
        continue;
      }
      if (subStep == 1) {
        const cStageParam& range = Stage.Ranges[shot.nOperator == 0 ? kRangePlayerShots : kRangeOtherShots];
        if (shot.IsOutOfRange(range) || shot.TouchesTerrain()) {
          it = RemoveShot(it);
          continue;
        }
      }
      if (shot.bResting == 0) rest(shot);
      ++it;
    }
    if (restingDue) RestingShotFlagsSet();
    return;
  }
  // The other sub-steps leave the resting shots alone. What one moving shot's sub-step does
  // reaches no other shot, so the lists go one after another.
  for (int list = 0; list < cShotRestIndex::kLists; ++list) {
    for (cShotObj* shot = ShotRest.FirstMoving(list); shot != nullptr;) {
      cShotObj* const next = shot->pRestNext;
      if (move(*shot)) {
        RemoveShot(shot->ListNode);
      } else {
        rest(*shot);
      }
      shot = next;
    }
  }
}

namespace {

enum class HitStep { kGoOn, kShotGone, kEnd };

}  // namespace

int cScenePlay::CheckShotCharaHits() {
  const WalkGuard walk(*this);
  const int groups = static_cast<int>(ShotGroups.size());
  const int charaGroups = static_cast<int>(CharaGroups.size());
  // With the index, the attack boxes of every character group go into one grid keyed by group
  // and place; a shot's answer, in key order, holds each list's characters in list order, and
  // the walk reads the run of the list it is at.
  // It is rebuilt whenever a hit changed the field (a defeat may move, add or remove
  // characters); group lists only grow during the walk, so places stay put.
  cPassGrid<cCharaBase>& charaGrid = ShotPass.charaGrid;
  std::vector<std::pair<std::uint64_t, cCharaBase*>>& near = ShotPass.nearCharas;
  std::uint64_t built = ~std::uint64_t{0};
  const auto grid = [&]() -> cPassGrid<cCharaBase>& {
    if (built != nFieldChanges) {
      built = nFieldChanges;
      charaGrid.Reset(ScrollX.nMapPixels, ScrollY.nMapPixels);
      for (int cg = 0; cg < charaGroups; ++cg) {
        std::uint64_t key = static_cast<std::uint64_t>(cg) << 32;
        for (cCharaBase* c : CharaGroups[cg]) {
          if (c != nullptr) charaGrid.Add(c, c->AttackBox(), key);
          ++key;
        }
      }
      charaGrid.Finish();
    }
    return charaGrid;
  };
  int result = 0;
  // One shot against one character; kShotGone once the shot is erased or gone.
  const auto hit = [&](cShotObj*& slot, const WorldBox& shotBox, cCharaBase& c, bool& erase) {
    cShotObj& f = *slot;
    // Both tests only read; the box comes first as it turns most near characters away.
    if (!c.AttackBox().Overlaps(shotBox)) return HitStep::kGoOn;
    if (!TakesPartInShotHits(*this, c)) return HitStep::kGoOn;
    if (f.HasHit(c.nNumber)) return HitStep::kGoOn;
    c.FireTrigger(7);
    if (slot == nullptr) return HitStep::kShotGone;
    const cEdItem* item = CarriedItem(f);
    if ((f.Rec->nPower == 0 && f.Rec->nImpact == 0 && item == nullptr) || c.IsInvincible()) return HitStep::kGoOn;
    const int number = c.nNumber;
    const bool blockChara = c.Def.bBlockChara != 0;
    if (c.TakeShotHit(f) == 1) {
      if (!c.IsPlayerOperated()) WorldSound().PlaySE(kSoundCharaDown);
      if (const int r = KillByDamage(c); r == 1 || r == 2) {
        result = r;
        return HitStep::kEnd;
      }
    } else {
      WorldSound().PlaySE(kSoundHurt);
      c.StartInvincibility();
    }
    if (slot == nullptr) return HitStep::kShotGone;
    cShotObj& shot = *slot;
    const bool pierces =
        shot.IsSword() || (blockChara ? shot.Rec->bPierceBlockChara == 1 : shot.Rec->bPierceChara == 1);
    if (pierces) {
      shot.HitList.Add(number);
    } else {
      erase = true;
    }
    if (item != nullptr) {
      // A one-off item, as a block event's: its loops unrolled, its own tables and size set.
      cItemObj taken;
      taken.Init(-1, *item, 1);
      if (const int r = TouchItem(taken); r != 0) {
        result = r;
        return HitStep::kEnd;
      }
    }
    return slot == nullptr ? HitStep::kShotGone : HitStep::kGoOn;
  };
  // Every shot of a list meets one character list before any shot meets the next: a shot
  // that pierces the hero can leave the kill to the shot after it, before either reaches a
  // character of a later list.
  using Near = std::pair<std::uint64_t, cCharaBase*>;
  constexpr std::uint32_t kListed = ShotPassWork::kListedCandidate;
  std::vector<ShotHitCandidate>& candidates = ShotPass.candidates;
  std::vector<cShotObj*>& gathered = ShotPass.gathered;
  std::vector<std::vector<ShotTouch>>& touches = ShotPass.touches;
  if (touches.size() < static_cast<std::size_t>(charaGroups)) touches.resize(static_cast<std::size_t>(charaGroups));
  // The places the gathering gave in the rest index's arrays stay put until the pass ends.
  const PlacesHeld held(ShotRest);
  // The hit pass reads the shots' flags only when the stage keeps hits to the screen.
  if (Stage.bOnScreenHitsOnly != 0) SettleShotFlags();
  for (int sg = 0; sg < groups; ++sg) {
    cShotGroupList& shots = ShotGroups[sg];
    if (shots.empty()) continue;
    // With the index, the shots of the list that touch a character of another list are found
    // first, in the list's order, each with the characters it touches, and each character
    // list's walk visits only those while the field holds still, as the attack boxes do
    // (cCharaBase::AttackBox).
    // The moving shots are those of the list's moving chain; a resting one is near a character
    // only if it rests beside a cell the characters' boxes fill.
    std::uint64_t gatheredAt = ~std::uint64_t{0};
    if (bUseIndex) {
      candidates.clear();
      for (std::vector<ShotTouch>& list : touches) list.clear();
      cPassGrid<cCharaBase>& g = grid();
      // A shot by its place, for every other character list with characters its box touches,
      // those in their list's order; whether any has.
      std::vector<std::size_t>& before = ShotPass.touchesBefore;
      before.resize(static_cast<std::size_t>(charaGroups));
      const auto touchesOf = [&](std::uint32_t place, const WorldBox& box) {
        bool any = false;
        int cells = 0;
        g.ForEachNear(box, [&](const Near& n) {
          const std::size_t cg = static_cast<std::size_t>(n.first >> 32);
          if (static_cast<int>(cg) == sg || !n.second->AttackBox().Overlaps(box)) return;
          std::vector<ShotTouch>& list = touches[cg];
          if (list.empty() || list.back().place != place) before[cg] = list.size();
          list.push_back(ShotTouch{place, n});
          any = true;
        }, cells);
        if (!any || g.InKeyOrder(cells)) return any;
        // From several cells: in key order, each character once.
        for (int cg = 0; cg < charaGroups; ++cg) {
          std::vector<ShotTouch>& list = touches[static_cast<std::size_t>(cg)];
          if (list.empty() || list.back().place != place) continue;
          const auto first = list.begin() + static_cast<std::ptrdiff_t>(before[cg]);
          std::sort(first, list.end(), [](const ShotTouch& a, const ShotTouch& b) { return a.chara.first < b.chara.first; });
          list.erase(std::unique(first, list.end(),
                                 [](const ShotTouch& a, const ShotTouch& b) { return a.chara.first == b.chara.first; }),
                     list.end());
        }
        return any;
      };
      const auto consider = [&](cShotObj* f) {
        if (OffScreenForHits(*f)) return;
        const WorldBox box = f->HitBoxOf();
        if (touchesOf(kListed | static_cast<std::uint32_t>(candidates.size()), box)) {
          candidates.push_back(ShotHitCandidate{f->GroupNode, box});
        }
      };
      // Found from the cells only where that leaves out most of the list (fewer than a quarter
      // of it by characters, counted to a whole shot): a list most of whose shots lie by
      // characters is walked, which needs no sorting.
      const std::int64_t limit = (static_cast<std::int64_t>(shots.size()) + 3) / 4 - ShotRest.MovingCount(sg);
      if (ShotRest.SameCells(g.Cells()) && limit > 0 && ShotRest.FewerRestingNear(sg, g.UsedCells(), limit)) {
        ++ShotPass.listsFromCells;
        gathered.clear();
        for (cShotObj* f = ShotRest.FirstMoving(sg); f != nullptr; f = f->pRestNext) gathered.push_back(f);
        ShotRest.ForEachRestingNear(sg, g.UsedCells(), [&](cShotObj* f) { gathered.push_back(f); });
        std::sort(gathered.begin(), gathered.end(), [](const cShotObj* x, const cShotObj* y) { return x->nJoin < y->nJoin; });
        gathered.erase(std::unique(gathered.begin(), gathered.end()), gathered.end());
        for (cShotObj* f : gathered) consider(f);
      } else {
        // The whole list in the order it joined: the moving shots from their chain, the resting
        // ones from the index's array, which holds their boxes, so that a resting shot's own
        // memory is read only when it meets a character. One off the screen on a stage that
        // keeps hits to it is left to its visit, which turns it away.
        ++ShotPass.listsWalked;
        cShotObj* moving = ShotRest.FirstMoving(sg);
        ShotRest.ForEachRestingInOrder(sg, [&](const cShotRestIndex::RestingShot& r, std::uint32_t place) {
          for (; moving != nullptr && moving->nJoin < r.join; moving = moving->pRestNext) consider(moving);
          touchesOf(place, r.box);
        });
        for (; moving != nullptr; moving = moving->pRestNext) consider(moving);
      }
      gatheredAt = nFieldChanges;
    }
    // A shot the gathering found, by its place.
    const auto candidateAt = [&](std::uint32_t place) {
      if ((place & kListed) != 0) return candidates[place & ~kListed];
      const cShotRestIndex::RestingShot& r = ShotRest.RestingAt(sg, place);
      return ShotHitCandidate{r.node, r.box};
    };
    // The shots the list held as they were gathered; the walk's shots past it joined later.
    const auto lastKnown = std::prev(shots.end());
    for (int cg = 0; cg < charaGroups; ++cg) {
      if (cg == sg || CharaGroups[cg].empty()) continue;
      const std::uint64_t firstKey = static_cast<std::uint64_t>(cg) << 32;
      // One shot of the list against this character list; true when the pass ends. A box the
      // gathering read is not read again: nothing moves a shot during the pass. A shot the
      // gathering found comes with the characters it touches, [touchFrom, touchTo).
      const auto visit = [&](cShotObj*& slot, const WorldBox* known, const ShotTouch* touchFrom = nullptr,
                             const ShotTouch* touchTo = nullptr) {
        if (slot == nullptr) return false;
        if (OffScreenForHits(*slot)) return false;
        const WorldBox box = known != nullptr ? *known : slot->HitBoxOf();
        // A shot due for erasing still meets the rest of the list it hit, then leaves.
        bool erase = false;
        HitStep step = HitStep::kGoOn;
        if (!bUseIndex) {
          for (auto ci = CharaGroups[cg].begin(); ci != CharaGroups[cg].end() && step == HitStep::kGoOn; ++ci) {
            if (*ci != nullptr) step = hit(slot, box, **ci, erase);
          }
        } else {
          // The same walk through the grid: the characters of this list near the shot in list
          // order, asked again after any change of the field. While the field is as the
          // gathering found it, those it found touching the shot are all that do anything.
          std::uint64_t next = firstKey;
          const std::uint64_t endKey = firstKey + (std::uint64_t{1} << 32);
          const std::uint64_t generation = nFieldChanges;
          for (const ShotTouch* t = touchFrom; t != touchTo; ++t) {
            next = t->chara.first + 1;
            step = hit(slot, box, *t->chara.second, erase);
            if (step != HitStep::kGoOn || nFieldChanges != generation) break;
          }
          bool again = touchFrom == nullptr || (step == HitStep::kGoOn && nFieldChanges != generation);
          while (again && step == HitStep::kGoOn) {
            again = false;
            grid().QueryKeys(box, next, endKey, near);
            const std::uint64_t asked = nFieldChanges;
            for (const Near* n = near.data(); n != near.data() + near.size(); ++n) {
              next = n->first + 1;
              step = hit(slot, box, *n->second, erase);
              if (step != HitStep::kGoOn) break;
              if (nFieldChanges != asked) {
                again = true;
                break;
              }
            }
          }
        }
        if (step == HitStep::kEnd) return true;
        if (erase && slot != nullptr) RemoveShot(slot);
        return false;
      };
      // Without the index every shot of the list is visited. With it, while the field is as
      // the gathering found it, a shot not found touching a character of this list meets none
      // of them: only the shots found are visited, then the shots that joined since. Once a hit
      // changes the field, every later shot asks again.
      auto from = shots.begin();
      if (bUseIndex && gatheredAt == nFieldChanges) {
        const std::vector<ShotTouch>& list = touches[static_cast<std::size_t>(cg)];
        for (std::size_t i = 0; i < list.size();) {
          std::size_t end = i + 1;
          while (end < list.size() && list[end].place == list[i].place) ++end;
          const ShotHitCandidate found = candidateAt(list[i].place);
          if (visit(*found.node, &found.box, list.data() + i, list.data() + end)) return result;
          if (gatheredAt != nFieldChanges) {
            from = std::next(found.node);
            break;
          }
          i = end;
        }
        // Taken only now: a shot a visit made joined after the last one known.
        if (gatheredAt == nFieldChanges) from = std::next(lastKnown);
      }
      for (auto fi = from; fi != shots.end(); ++fi) {
        if (visit(*fi, nullptr)) return result;
      }
    }
  }
  return 0;
}

namespace {

// What a touching pair does: nothing unless one of them is erasable; an erasable shot goes
// when the other is not erasable or erases at its level or above.
bool PairErases(bool mErasable, int mLevel, bool lErasable, int lLevel, bool& eraseM, bool& eraseL) {
  if (!mErasable && !lErasable) return false;
  eraseL = false;
  if (mErasable && lErasable) {
    eraseM = eraseM || mLevel <= lLevel;
    eraseL = lLevel <= mLevel;
  } else if (mErasable) {
    eraseM = true;
  } else {
    eraseL = true;
  }
  return true;
}

}  // namespace

void cScenePlay::CheckShotPairs() {
  const WalkGuard walk(*this);
  if (bUseIndex) {
    CheckShotPairsIndexed();
    return;
  }
  const int groups = static_cast<int>(ShotGroups.size());
  for (int j = 0; j < groups; ++j) {
    for (int k = j + 1; k < groups; ++k) {
      if (ShotGroups[j].empty() || ShotGroups[k].empty()) continue;
      for (auto mi = ShotGroups[j].begin(); mi != ShotGroups[j].end(); ++mi) {
        if (*mi == nullptr) continue;
        cShotObj& m = **mi;
        bool eraseM = false;
        // Read live: under the walk an erased partner only empties its slot, and nothing joins.
        for (cShotObj* lp : ShotGroups[k]) {
          if (lp == nullptr || lp->bRemoved != 0) continue;
          cShotObj& l = *lp;
          if (!m.CollisionBox().Overlaps(l.CollisionBox())) continue;
          bool eraseL = false;
          if (!PairErases(m.Rec->bErasable != 0, m.Rec->nEraseLevel, l.Rec->bErasable != 0, l.Rec->nEraseLevel, eraseM,
                          eraseL)) {
            continue;
          }
          if (eraseL) RemoveShot(&l);
        }
        if (eraseM) RemoveShot(&m);
      }
    }
  }
}

void cScenePlay::CheckShotPairsIndexed() {
  // Shots do not move during the pass and an erased one keeps its node until it ends, so the
  // pairs that touch are known before the first erasing: they are found first, then visited in
  // the order of the naive walk (group j, group k after it, place of m in j, place of l in k),
  // and only what an erasing changes (an emptied slot, a removed shot) is read as the walk goes.
  if (nErasableShots <= 0) return;
  ShotPassWork& w = ShotPass;
  TakeErasableShots(w);
  if (w.erasable.empty()) return;
  FindTouchingShotPairs(w);
  const std::vector<ShotPair>& pairs = w.pairs;
  for (std::size_t i = 0; i < pairs.size();) {
    const ShotPassEntry& em = pairs[i].m;
    std::size_t end = i + 1;
    while (end < pairs.size() && pairs[end].m.group == em.group && pairs[end].l.group == pairs[i].l.group &&
           pairs[end].m.place == em.place) {
      ++end;
    }
    if (cShotObj* const m = *em.slot; m != nullptr) {
      bool eraseM = false;
      for (std::size_t p = i; p < end; ++p) {
        const ShotPassEntry& el = pairs[p].l;
        if (el.shot->bRemoved != 0) continue;
        bool eraseL = false;
        if (!PairErases(em.erasable, em.eraseLevel, el.erasable, el.eraseLevel, eraseM, eraseL)) continue;
        if (eraseL) RemoveShot(el.shot);
      }
      if (eraseM) RemoveShot(m);
    }
    i = end;
  }
}

namespace {

ShotPassEntry PassEntryOf(int group, std::uint32_t place, cShotObj* const& slot, const WorldBox& box) {
  return ShotPassEntry{static_cast<std::uint32_t>(group), place, &slot, slot, box, slot->Rec->bErasable != 0,
                       slot->Rec->nEraseLevel};
}

}  // namespace

void cScenePlay::TakeErasableShots(ShotPassWork& w) const {
  w.erasableShots.Reset(ScrollX.nMapPixels, ScrollY.nMapPixels);
  w.erasable.clear();
  const int groups = static_cast<int>(ShotGroups.size());
  for (int k = 0; k < groups; ++k) {
    std::uint32_t place = 0;
    for (cShotObj* const& slot : ShotGroups[k]) {
      if (slot != nullptr && slot->Rec->bErasable != 0) {
        const WorldBox box = slot->CollisionBox();
        w.erasableShots.Add(static_cast<std::int32_t>(w.erasable.size()), k, w.erasableShots.Cover(box));
        w.erasable.push_back(PassEntryOf(k, place, slot, box));
      }
      ++place;
    }
  }
}

void cScenePlay::FindTouchingShotPairs(ShotPassWork& w) const {
  // A pair does something only when one of its shots is erasable, and only shots of two groups
  // meet: every shot asks for the erasable ones of the other groups near it. A pair of two
  // erasable shots would be found by both; the shot of the lower group asks for it alone.
  w.pairs.clear();
  const int groups = static_cast<int>(ShotGroups.size());
  for (int a = 0; a < groups; ++a) {
    std::uint32_t place = 0;
    for (cShotObj* const& slot : ShotGroups[a]) {
      if (slot != nullptr) {
        const WorldBox box = slot->CollisionBox();
        const std::int32_t lowest = slot->Rec->bErasable != 0 ? a + 1 : 0;
        w.erasableShots.ForEachOtherKind(w.erasableShots.Cover(box), a, lowest, [&](std::int32_t id) {
          const ShotPassEntry& other = w.erasable[id];
          const int b = static_cast<int>(other.group);
          const ShotPassEntry mine = PassEntryOf(a, place, slot, box);
          const ShotPair pair = a < b ? ShotPair{mine, other} : ShotPair{other, mine};
          if (pair.m.box.Overlaps(pair.l.box)) w.pairs.push_back(pair);
        });
      }
      ++place;
    }
  }
  // A shot covering several cells meets an erasable one in each cell they share.
  std::sort(w.pairs.begin(), w.pairs.end());
  w.pairs.erase(std::unique(w.pairs.begin(), w.pairs.end(),
                            [](const ShotPair& x, const ShotPair& y) { return x.SamePlaces(y); }),
                w.pairs.end());
}
