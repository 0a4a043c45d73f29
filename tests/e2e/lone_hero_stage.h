#pragma once

#include "data/stage_data.h"

namespace e2e {

// Leaves the loaded stage with its hero alone, so that nothing comes near it or covers it, the
// hero running `flow` as well as its own; false when the stage has no hero.
inline bool LeaveHeroAlone(const cEdFlow& flow) {
  const int hero = StageCur.FindHero();
  if (hero < 0) return false;
  cEdChara heroChara = StageCur.Charas[hero];
  heroChara.flows.push_back(flow);
  // The placement keeps its own flows instead of taking its palette entry's again.
  heroChara.inheritFlags.assign(cEdChara::kInheritGroups, 0);
  StageCur.Charas.clear();
  StageCur.Charas.push_back(heroChara);
  return true;
}

}  // namespace e2e
