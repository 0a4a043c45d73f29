// The flag, state and distance start conditions.
#include "flow/chara_conditions.h"

#include <cmath>

#include "core/strings.h"
#include "data/ed_condition.h"
#include "flow/flow_world_seam.h"

namespace {

// The subject of a condition: 0 this character, 1 its target (none when it has none).
cFlowActor* Subject(cFlowActor& chara, int subject) { return subject == 1 ? chara.Target() : &chara; }

}  // namespace

// Compares a character's status flag, or with left target 2 one of the world's two auto-scroll
// switches, against nVarIndex under nOp.
bool CheckStatusCondition2(cFlowActor& chara, const cEdCondition& c) {
  // Read as a signed byte, so a stored 255 becomes -1 and fails both range checks.
  const int selector = static_cast<std::int8_t>(c.nLeftStatus);
  std::int32_t a = 0;
  if (c.nLeftTarget == 2) {
    cFlowWorld* world = FlowWorld();
    if (world == nullptr || (selector != 0 && selector != 1)) return false;
    a = world->AutoScrollSwitch(selector);
  } else {
    cFlowActor* who = Subject(chara, c.nLeftTarget);
    if (who == nullptr || selector < 1 || selector > 6) return false;
    a = who->StatusFlag(selector);
  }
  return CompareByOp(a, c.nVarIndex, c.nOp);
}

// Tests facing 0, facing 1, standing or inside the screen.
bool CheckStatusCondition3(cFlowActor& chara, const cEdCondition& c) {
  cFlowActor* who = c.nLeftTarget == 1 ? chara.Target() : &chara;
  if (who == nullptr) return false;
  bool r = false;
  switch (static_cast<std::int8_t>(c.nLeftStatus)) {
    case 0: r = who->Facing() == 0; break;
    case 1: r = who->Facing() == 1; break;
    // Standing means not flying, and either riding or neither jumping nor falling.
    case 2: r = !who->Flying() && (who->Riding() || (!who->InJump() && !who->Falling())); break;
    case 3: r = who->InsideScreen(); break;
    default: r = false; break;
  }
  // Only nOp 1 negates, so an unknown state, false, turns true under it.
  return c.nOp == 1 ? !r : r;
}

// The subject is the hero for left target 0 and the target for 1; any other gives none and fails.
bool CheckDistanceCondition(cFlowActor& chara, const cEdCondition& c) {
  cFlowActor* subject = nullptr;
  if (c.nLeftTarget == 0) {
    cFlowWorld* world = FlowWorld();
    subject = world != nullptr ? world->Hero() : nullptr;
  } else if (c.nLeftTarget == 1) {
    subject = chara.Target();
  }
  if (subject == nullptr) return false;
  bool inside = false;
  // A shape that DistanceSpanOf can describe is tested as a span around the facing; otherwise only
  // the circle is known.
  if (DistanceSpan span; DistanceSpanOf(c, chara.Facing(), span)) {
    chara.RefreshScreenRect();
    inside = chara.SubjectInRange(*subject, span.vertical, span.back, span.front, span.wholeSpan);
  } else if (static_cast<std::int8_t>(c.nShape) == kDistanceCircle) {
    double ax = 0, ay = 0, bx = 0, by = 0;
    chara.BoxCentre(ax, ay);
    subject->BoxCentre(bx, by);
    // A square root is exact everywhere; hypot is a library routine that may round apart.
    inside = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)) <= c.RangeDots();
  } else {
    return false;
  }
  // Operators other than 0 and 1 fail even when the subject is inside.
  if (c.nOp == 0) return inside;
  if (c.nOp == 1) return !inside;
  return false;
}
