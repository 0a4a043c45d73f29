// Condition operands and the status operation over the status tables.
#include "flow/status_ops.h"

#include <algorithm>
#include <optional>

#include "core/rand_range.h"
#include "core/strings.h"
#include "data/ed_command.h"
#include "data/ed_condition.h"
#include "flow/command_workers.h"
#include "flow/field_access.h"
#include "flow/flow_world_seam.h"
#include "flow/status_arith.h"

namespace {

// The bound of variables and of most statuses, used as -kBig..kBig or 0..kBig.
constexpr std::int32_t kBig = 999999;

// Indices of world->SystemStatus; a condition on any index past kSysLives is never met.
enum SystemStatus : int { kSysTime = 0, kSysScrollX = 1, kSysScrollY = 2, kSysScore = 3, kSysLives = 4 };


// Runs the status operation at the width the field is stored in (8, 16, anything else as 32 bits);
// a field with no address is left alone.
void Apply(const FieldRef& f, std::int32_t a, int op, std::int32_t low, std::int32_t high) {
  if (f.address == nullptr) return;
  switch (f.width) {
    case 8: ApplyStatusOp8(*static_cast<std::int8_t*>(f.address), a, op, low, high); break;
    case 16: ApplyStatusOp16(*static_cast<std::int16_t*>(f.address), a, op, low, high); break;
    default: ApplyStatusOp32(*static_cast<std::int32_t*>(f.address), a, op, low, high); break;
  }
}

// A percentage of the field's current value at its width.
std::int32_t PercentAtWidth(const FieldRef& f, std::int32_t b) {
  switch (f.width) {
    case 8: return PercentOf8(ReadField(f), b);
    case 16: return PercentOf16(ReadField(f), b);
    default: return PercentOf(ReadField(f), b);
  }
}

// Scope 0 selects the common variables; any other value selects the stage variables.
cVector<std::int32_t>& Vars(cFlowWorld& world, int scope) { return scope == 0 ? world.CommonVars() : world.StageVars(); }

// A system status read as an operand: no time without a time limit, no lives when unlimited.
std::int32_t SystemOperand(cFlowWorld& world, int index) {
  if (index == kSysTime && !world.HasTimeLimit()) return 0;
  if (index == kSysLives && world.UnlimitedLives()) return 0;
  return ReadField(world.SystemStatus(index));
}

// A character status read as an operand; none when the subject is missing or, for the sight,
// computer-operated.
std::optional<std::int32_t> CharaOperand(cFlowActor& chara, int subject, int index, int variable) {
  // Subject 1 is the character's target; any other value is the character itself.
  cFlowActor* who = subject == 1 ? chara.Target() : &chara;
  if (who == nullptr) return std::nullopt;
  if (index == kStatusSight && !who->IsPlayerOperated()) return std::nullopt;
  const std::int32_t v = ReadField(who->StatusField(index, variable));
  // Reading the stop-ease status also reports it through StatusChanged, as CmdStatusOp does after
  // writing it.
  if (index == kStatusStopEase) who->StatusChanged(kStatusStopEase);
  return v;
}

struct Range {
  std::int32_t low, high;
};

// Ranges of the character statuses a status operation keeps them in.
Range CharaRange(int index) {
  // A status not listed here is kept in -kBig..kBig.
  switch (index) {
    case kStatusCharaId: return {0, 99};
    case kStatusZ: return {0, 7};
    case kStatusMark: return {0, 119};
    case kStatusSight: return {0, 40};
    case kStatusImpact: return {-20, 20};
    case kStatusImpactResist: return {0, 20};
    case kStatusStopEase: return {0, 200};
    case kStatusHp:
    case kStatusSp:
    case kStatusMaxHp:
    case kStatusMaxSp:
    case kStatusDefence: return {0, kBig};
    default: return {-kBig, kBig};
  }
}

// Compares the left status with b by the condition's operator at the status's width. With the
// percent byte, HP and SP compare against b percent of their maximum, while most other statuses
// compare against 0. The statuses handed to CompareStatus get a maximum of 0, so their percentage
// is 0 and is then held to the status's range.
bool CompareCharaStatus(const cEdCondition& c, cFlowActor& who, std::int32_t b) {
  cEdCondition right = c;  // the operand read back from the constant, without writing the record
  right.nValue = b;
  const std::int32_t a = ReadField(who.StatusField(c.nLeftStatus, c.nVarIndex));
  const bool percent = c.nPercent != 0;
  switch (c.nLeftStatus) {
    case kStatusVar: return CompareByOp(a, percent ? 0 : b, c.nOp);
    case kStatusHp:
    case kStatusSp: {
      const int maxIndex = c.nLeftStatus == kStatusHp ? kStatusMaxHp : kStatusMaxSp;
      const std::int32_t maximum = ReadField(who.StatusField(maxIndex, 0));
      // For example, a maximum HP of 300 with b 50 and the percent byte set compares HP against
      // 150.
      return CompareByOp(a, percent ? std::clamp(PercentOf(maximum, b), 0, kBig) : b, c.nOp);
    }
    case kStatusMaxHp:
    case kStatusMaxSp:
    case kStatusPower:
    case kStatusDefence: return CompareByOp(a, percent ? 0 : b, c.nOp);
    case kStatusCharaId:
    case kStatusZ:
    case kStatusSight:
    // Both sides are cut to 8 bits, so b 300 is compared as 44.
    case kStatusImpact: return CompareByOp8(a, percent ? 0 : b, c.nOp);
    case kStatusMark: return CompareByOp16(a, percent ? 0 : b, c.nOp);
    case kStatusImpactResist: return CompareStatus8(a, 0, right, 0, 20);
    case kStatusStopEase: return CompareStatus16(a, 0, right, 0, 200);
    case kStatusScoreValue: return CompareStatus32(a, 0, right, 0, kBig);
    default: return false;
  }
}

}  // namespace

// The right operand is read by its source: 0 the constant, 1 a random value in the condition's
// range, 2 a system or character status, 3 a variable; an unknown source leaves 0. A character
// operand that cannot be read makes the condition fail. The left side is then a variable, a system
// status (target 2), or a status of the character or its target.
bool CheckStatusCondition(const cEdCondition& c, cFlowActor& chara) {
  cFlowWorld* world = FlowWorld();
  if (world == nullptr) return false;
  std::int32_t b = 0;
  switch (c.nRightSource) {
    case 0: b = c.nValue; break;
    case 1: b = RandRange(c.nRandMin, c.nRandMax); break;
    case 2:
      if (c.nRightTarget == 2) {
        b = SystemOperand(*world, c.nRightStatus);
      } else if (const auto v = CharaOperand(chara, c.nRightTarget, c.nRightStatus, c.nRightIndex)) {
        b = *v;
      } else {
        return false;
      }
      break;
    case 3: b = Vars(*world, c.nRightScope)[c.nRightIndex]; break;
    default: break;
  }
  if (c.nLeftSource == 1) {
    const std::int32_t a = Vars(*world, c.nLeftScope)[c.nVarIndex];
    return CompareByOp(a, c.nPercent != 0 ? 0 : b, c.nOp);
  }
  if (c.nLeftTarget == 2) {
    // With unlimited lives the lives status has no value to compare, so the condition fails.
    if (c.nLeftStatus == kSysLives && world->UnlimitedLives()) return false;
    if (c.nLeftStatus > kSysLives) return false;
    return CompareByOp(ReadField(world->SystemStatus(c.nLeftStatus)), c.nPercent != 0 ? 0 : b, c.nOp);
  }
  cFlowActor* who = c.nLeftTarget == 1 ? chara.Target() : &chara;
  if (who == nullptr) return false;
  return CompareCharaStatus(c, *who, b);
}

// Parameters: 0 what is changed (1 a variable, 0 a status), 1 and 2 the variable's scope and
// index, 3 the subject, 4 the status, 5 the operation, 6 to 13 the operand as in
// CheckStatusCondition, 14 the percent byte, 15 the HP/SP operand mode, 16 passed to
// ChangeHp/ChangeSp, 17 skip an invincible subject.
void CmdStatusOp(cFlowActor& chara, const cEdCommand& command) {
  cFlowWorld* world = FlowWorld();
  if (world == nullptr) return;
  const auto p = [&command](int n) { return CommandParam(command, n); };
  const int op = p(5);
  const bool percent = p(14) != 0;
  std::int32_t b = 0;
  switch (p(6)) {
    case 0: b = p(7); break;
    case 1: b = RandRange(p(8), p(9)); break;
    case 2:
      if (p(12) == 2) {
        b = SystemOperand(*world, p(13));
      } else if (const auto v = CharaOperand(chara, p(12), p(13), p(11))) {
        b = *v;
      } else {
        return;
      }
      break;
    case 3: b = Vars(*world, p(10))[p(11)]; break;
    default: break;
  }
  if (p(0) == 1) {
    std::int32_t& var = Vars(*world, p(1))[p(2)];
    // The percent byte turns b into a percentage of the variable's current value: a variable of 80
    // with b 25 gives 20.
    if (percent) b = PercentOf(var, b);
    ApplyStatusOp32(var, b, op, -kBig, kBig);
    return;
  }
  if (p(0) != 0) return;
  if (p(3) == 2) {
    const FieldRef field = world->SystemStatus(p(4));
    if (field.address == nullptr) return;
    if (p(4) == kSysLives && world->UnlimitedLives()) return;
    if (percent) b = PercentOf(ReadField(field), b);
    switch (p(4)) {
      case kSysTime: Apply(field, b, op, 0, 999); break;
      case kSysScrollX:
      case kSysScrollY:
        Apply(field, b, op, -480, 480);
        // Reports which scroll axis changed: 0 for X, 1 for Y.
        world->AutoScrollChanged(p(4) == kSysScrollX ? 0 : 1);
        break;
      case kSysScore: Apply(field, b, op, 0, kBig); break;
      case kSysLives: Apply(field, b, op, 0, 99); break;
      default: break;
    }
    return;
  }
  cFlowActor* who = p(3) == 1 ? chara.Target() : &chara;
  if (who == nullptr) return;
  if (p(17) != 0 && who->StatusFlag(kFlagInvincible) != 0) return;
  const int index = p(4);
  const FieldRef field = who->StatusField(index, p(2));
  if (field.address == nullptr) return;
  const Range range = CharaRange(index);
  // Asks for a defeat check only when another character was changed and its HP is at or below 0.
  const auto defeatCheck = [&] {
    if (who != &chara && ReadField(who->StatusField(kStatusHp, 0)) <= 0) world->RequestDefeatCheck();
  };
  switch (index) {
    case kStatusHp:
    case kStatusSp: {
      const int maxIndex = index == kStatusHp ? kStatusMaxHp : kStatusMaxSp;
      const std::int32_t current = ReadField(field);
      std::int32_t v = current;
      // HP and SP use parameter 15, not the percent byte: 0 takes b as it is, 1 as a percentage of
      // the maximum, 2 as a percentage of the current value. For example, a maximum HP of 200, b
      // 10, mode 1 and operation 2 gives a value 20 below the current one.
      switch (p(15)) {
        case 0: ApplyStatusOp32(v, b, op, 0, kBig); break;
        case 1: ApplyStatusOp32(v, PercentOf(ReadField(who->StatusField(maxIndex, 0)), b), op, 0, kBig); break;
        case 2: ApplyStatusOp32(v, PercentOf(current, b), op, 0, kBig); break;
        default: break;  // the status stays
      }
      if (index == kStatusHp) {
        // The new value goes in as a difference from the old one, taken in 64 bits, through
        // ChangeHp rather than a direct write.
        who->ChangeHp(static_cast<std::int64_t>(v) - current, true, p(16));
        defeatCheck();
      } else {
        who->ChangeSp(static_cast<std::int64_t>(v) - current, p(16));
      }
      return;
    }
    case kStatusSight:
      // The sight is changed only on a player-operated character, matching the operand read.
      if (!who->IsPlayerOperated()) return;
      break;
    default: break;
  }
  // The sight takes its operand as it is: the percent byte is for the statuses a percentage of
  // their own value makes sense for, and a light radius is set, not scaled.
  if (percent && index != kStatusSight) b = PercentAtWidth(field, b);
  Apply(field, b, op, range.low, range.high);
  if (index == kStatusMaxHp || index == kStatusMaxSp) {
    // A lowered maximum takes the current value down with it.
    const FieldRef current = who->StatusField(index == kStatusMaxHp ? kStatusHp : kStatusSp, 0);
    // For example, an HP of 120 with the maximum lowered to 100 is set to 100 by operation 0.
    if (current.address != nullptr && ReadField(current) > ReadField(field)) Apply(current, ReadField(field), 0, 0, kBig);
    if (index == kStatusMaxHp) defeatCheck();
  }
  if (index == kStatusSight || index == kStatusStopEase) who->StatusChanged(index);
}
