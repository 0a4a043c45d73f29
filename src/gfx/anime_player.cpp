/*
 * Builds per-animation step tables from caller frame arrays, or runs a shared table through Table,
 * and plays them. Set and Change pick an animation, which a held step refuses unless forced. Step
 * advances a tick counter against each step's duration and follows jump, loop and stay markers.
 */
#include "gfx/anime_player.h"

void cAnimePlayer::Build(const AnimeFrame* const* lists) {
  if (lists == nullptr) return;
  Clear();
  int count = 0;
  while (lists[count] != nullptr) ++count;
  m_Animes.resize(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    const AnimeFrame* frames = lists[j];
    int steps = 0;
    while (frames[steps].value >= 0) ++steps;
    // The terminating record with a negative value is kept as the last step, so Step can act on it
    // as a marker.
    ++steps;
    cVector<AnimeStep>& anime = m_Animes[j];
    anime.resize(static_cast<std::size_t>(steps));
    for (int k = 0; k < steps; ++k) anime[k] = {frames[k].value, frames[k].duration, frames[k].hold};
  }
}

int cAnimePlayer::Set(int n, int force) {
  const AnimeStepTable& animes = Table();
  // A step with hold set blocks unforced changes; an empty table has no current step to check.
  if (!force && !animes.empty() && animes[m_nAnime][m_nStep].hold != 0) return 0;
  m_nAnime = n;
  m_nStep = 0;
  m_nTick = 0;
  return 1;
}

int cAnimePlayer::Change(int n, int force) {
  if (n == m_nAnime) return 1;
  return Set(n, force);
}

int cAnimePlayer::Step() {
  const AnimeStepTable& animes = Table();
  if (animes.empty()) return 0;
  ++m_nTick;
  if (m_nTick >= animes[m_nAnime][m_nStep].duration) {
    m_nTick = 0;
    const int last = static_cast<int>(animes[m_nAnime].size()) - 1;
    // Past the last step there is nothing: the player stays on it.
    if (m_nStep < last) ++m_nStep;
    const AnimeStep& now = animes[m_nAnime][m_nStep];
    switch (now.value) {
      // A jump step's duration field holds the animation to jump to, and the jump is forced past
      // any hold.
      case kAnimeJump: Set(now.duration, 1); break;
      case kAnimeLoop: m_nStep = 0; break;
      case kAnimeStay: m_nStep = m_nStep - 1 < 0 ? 0 : m_nStep - 1; break;
      default: break;
    }
  }
  return animes[m_nAnime][m_nStep].value;
}

int cAnimePlayer::GetValue() {
  // As Step: a player without a table shows frame 0 (a frozen frame draws such items too).
  const AnimeStepTable& animes = Table();
  if (animes.empty()) return 0;
  return animes[m_nAnime][m_nStep].value;
}

void cAnimePlayer::Clear() {
  m_Animes.clear();
  m_pShared = nullptr;
  m_nAnime = 0;
  m_nStep = 0;
  m_nTick = 0;
}
