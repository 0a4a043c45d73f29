// What the special block under the hero's feet does to the hero.
#include "world/scene_play.h"
#include "world/motion_helpers.h"
#include "core/world_math.h"
#include "world/world_sound.h"

namespace {

enum : int {
  kEffectSpring = 1,
  kEffectNoJump = 2,
  kEffectSpeed = 3,
  kEffectCarryLeft = 4,
  kEffectCarryRight = 5,
};

}  // namespace

// Reads the cell the floor test left in nFootCell (negative when there is no ground), and a new
// effect starts only when no timed effect is still running and the cell is not passable for the
// hero's group; the result is always 0.
int cScenePlay::ApplyBlockEffect(cPlayer& hero) {
  if (hero.Flies()) return 0;
  const cEdBlock* cell = hero.nFootCell >= 0 ? CellBlock(hero.nFootCell) : nullptr;
  if (cell != nullptr && hero.nBlockEffectLeft == 0 && HitKind(hero.nFootCell, hero.nGroup) != 0) {
    const int value = cell->nBlockEffectValue;
    switch (cell->nBlockEffect) {
      case kEffectSpring: {
        WorldSound().PlaySE(kSoundSpring);
        // Only the value's low byte counts, taken as signed: 0xF6 gives -10.
        hero.vy = hero.JumpSpeed(static_cast<std::int8_t>(value & 0xFF));
        hero.bInJump = 1;
        hero.bAscending = 1;
        hero.bJumpReady = 0;
        // Without gravity the spring's rise has no end to count to: the hold starts full at b.
        hero.nJumpHold = ApexSubSteps(hero.vy, Units.dGravityPerStep, Units.subSteps);
        break;
      }
      case kEffectNoJump: hero.bJumpCut = 1; break;
      case kEffectSpeed:
        hero.nBlockEffect = kEffectSpeed;
        // A value of 150 gives 1.5, which multiplies vx on each call for subSteps calls.
        hero.dBlockFactor = value * 0.01;
        hero.nBlockEffectLeft = Units.subSteps;
        break;
      case kEffectCarryLeft:
      case kEffectCarryRight:
        hero.nBlockEffect = cell->nBlockEffect;
        // With value 20 and dSubSteps 4, vx moves by 0.5 on each call.
        hero.dBlockFactor = value * 0.1 / Units.dSubSteps;
        hero.nBlockEffectLeft = Units.subSteps;
        break;
      default: break;
    }
    // Every other effect number, unknown ones included, clears a cut left by an earlier no-jump
    // block.
    if (cell->nBlockEffect != kEffectNoJump) hero.bJumpCut = 0;
  }
  if (hero.nBlockEffectLeft > 0) {
    switch (hero.nBlockEffect) {
      case kEffectSpeed: hero.vx *= hero.dBlockFactor; break;
      case kEffectCarryLeft:
        hero.vx -= hero.dBlockFactor;
        if (hero.ax > 0) hero.ax = 0;
        break;
      case kEffectCarryRight:
        hero.vx += hero.dBlockFactor;
        if (hero.ax < 0) hero.ax = 0;
        break;
      default: break;
    }
    // The timer counts down only while a timed effect runs.
    if (--hero.nBlockEffectLeft == 0 && hero.vy >= 0) hero.vy += 1;
  }
  return 0;
}
