#pragma once

#include <cstdint>

#include "core/checked_sequence.h"
#include "world/chara_base.h"
#include "world/item_obj.h"

// A character placed on the stage other than the hero.
class cChara final : public cCharaBase {
 public:
  cChara() = default;
  cChara(const cChara&) = default;
  cChara& operator=(const cChara&) = default;

  void ScaleBoxes(int scale) override;
  void UpdateBoxX() override;
  void UpdateBoxY() override;
  cItemObj* GetHeldItem() override { return HeldItem.nGraphic != 0 ? &HeldItem : nullptr; }
  // A computer-operated character is "inside the screen" while it is active.
  bool InsideScreen() const override { return IsPlayerOperated() ? IsOnScreen() : Active(); }
  bool Active() const override { return bActive != 0; }
  int OnMovedX() override { return ClampX(2); }
  int OnMovedY() override { return ClampY(2); }
  int StepX() override;
  int StepY() override;
  int Act(int dyingOnly) override;
  void JumpStep(JumpCommandState& command) override;

  void Init(int number, cEdChara& placement, const cItemObj* heldItem, double startX, double startY, int groupIndex);
  void SetCell(int column, int row);
  // The two steps of the active-flag pass, inline: the pass runs them for every character
  // every sub-step.
  // The switch number indexes the checked activation vector as it stands: a number past its 60
  // entries is an author's mistake that the vector reports and ends the game over, so the
  // author finds the character by the number in the log.
  int UpdateActivity(cVector<std::uint8_t>& switches, const ScreenView& view) {
    if (!IsOnScreenIn(view, bIgnoreX != 0, bIgnoreY != 0)) {
      bActive = 0;
      return 0;
    }
    bActive = 1;
    if (Def.bActivation != 0) switches[Def.nActivationSwitch] = 1;
    return 1;
  }
  // Out of play while its appearance conditions fail: neither flag outlives them. The active flag
  // goes too, though the activity update leaves it alone for a character out of play: kept, it
  // would let a hidden character count as on screen for a condition and be reached by a vanish.
  void Hide() { bPresent = bOnScreen = bActive = 0; }
  int TakesPart(const cVector<std::uint8_t>& switches, const ScreenView& view) {
    const bool switched = Def.bActivation != 0 && switches[Def.nActivationSwitch] != 0;
    if (bActive == 0 && !switched) {
      const bool moving = Def.nFlight == 0 && (bInJump != 0 || (bActivated != 0 && bFalling != 0));
      if (!moving) return 0;
    }
    bActivated = 1;
    if (Def.bStayActive == 1) bIgnoreX = bIgnoreY = 1;
    PlaceOnScreen(view);
    return 1;
  }
  bool IsBlockChara() const { return Def.bBlockChara != 0; }

  std::int32_t bActive = 0;
  cItemObj HeldItem;
  std::int32_t nIconCounter = 0;
  std::int32_t bIgnoreX = 0, bIgnoreY = 0;
  std::int32_t bActivated = 0;
  std::int32_t bTakesPart = 0;
};
