/*
 * Loads an animation set into the character's motion player: one step list per motion, each
 * frame's tenths turned into frames and ended by a loop step, then playback restarts at step 0.
 */
#include "flow/anime_set.h"

#include "core/trunc_to_int.h"
#include "data/anime_step.h"
#include "data/database.h"
#include "flow/flow_actor_seam.h"
#include "gfx/anime_player.h"

void SetAnimeSet(cFlowActor& chara, int set, int force) {
  // A force of 0 leaves a set that is already loaded playing undisturbed.
  if (force == 0 && set == chara.AnimeSet()) return;
  chara.StoreAnimeSet(set);
  cAnimePlayer& player = chara.MotionPlayer();
  player.m_Animes.clear();
  const cEdAnimeSet& motions = Database.AnimeSets[set];
  for (const cEdAnime& motion : motions.Motions) {
    cVector<AnimeStep>& steps = player.m_Animes.emplace_back();
    for (const cEdAnimeFrame& frame : motion.Frames) steps.push_back({frame.nCell, TenthsToFrames(frame.nDuration), 1});
    steps.push_back({kAnimeLoop, 0, 1});
  }
  player.m_nStep = 0;
  player.m_nTick = 0;
}
