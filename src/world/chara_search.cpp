#include "world/chara_search.h"

#include <cmath>
#include <cstdint>

#include "core/strings.h"
#include "world/chara_base.h"

namespace {

bool Passes(const cCharaBase& c, const CharaFilter& f) {
  if (c.bDead != 0) return false;
  // Both sides are signed bytes: the file keeps the ID unsigned, so an ID of 128 and more
  // meets the search's -128..-1 only read the same way, as the status condition reads it.
  if (f.byId && static_cast<std::int8_t>(c.Def.nCharaId) != f.charaId) return false;
  if (f.skipSelf && c.nNumber == f.selfNumber) return false;
  if (f.skipInvincible1 && c.Def.nInvincible == 1) return false;
  if (f.skipInvincible2 && c.Def.nInvincible == 2) return false;
  if (f.skipBlockCharas && c.Def.bBlockChara != 0) return false;
  if (f.byValue) {
    // A variable number outside the list is reported by the checked list (see StatusField).
    if (!CompareByOp(c.Vars[f.valueIndex], f.value, f.comparison)) return false;
  }
  return true;
}

cCharaBase* Nearest(double x, double y, const cList<cCharaBase*>& list, const CharaFilter& f, bool needPresent,
                    int onScreen) {
  cCharaBase* best = nullptr;
  double bestDistance = 0;
  for (cCharaBase* c : list) {
    if (!Passes(*c, f)) continue;
    if (needPresent && c->bPresent == 0) continue;
    if (onScreen >= 0 && (c->bOnScreen != 0) != (onScreen != 0)) continue;
    const double d = std::fabs(c->Rect.CentreY() - y) + std::fabs(c->Rect.CentreX() - x);
    if (best == nullptr || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

cCharaBase* FindChara(const cList<cCharaBase*>& list, const CharaFilter& filter) {
  for (cCharaBase* c : list) {
    if (Passes(*c, filter)) return c;
  }
  return nullptr;
}

cCharaBase* FindNearestChara(double x, double y, const cList<cCharaBase*>& list, int rule, const CharaFilter& filter) {
  switch (rule) {
    case 0:
      if (cCharaBase* c = Nearest(x, y, list, filter, true, 1)) return c;
      return Nearest(x, y, list, filter, true, 0);
    case 1: return Nearest(x, y, list, filter, true, -1);
    case 2: return Nearest(x, y, list, filter, false, 1);
    default: return nullptr;
  }
}

cCharaBase* FindNearestFromCentre(const cGameObj& from, const cList<cCharaBase*>& list, bool onScreenOnly) {
  CharaFilter f;
  f.skipInvincible2 = true;
  return FindNearestChara(from.Rect.CentreX(), from.Rect.CentreY(), list, onScreenOnly ? 2 : 0, f);
}
