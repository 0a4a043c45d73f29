#pragma once

class cEdFlow;
class cFlowActor;

// The definition's switch ID, 0 for none; the switch vectors check the rest.
int FlowSwitchOf(const cEdFlow& def);

// Once per frame, before the sub-steps: no flow has been triggered or started in this frame.
void ResetFlowFrameFlags(cFlowActor& chara);
// Once per sub-step: the lead-in animations whose moment has come.
void StartLeadInAnimes(cFlowActor& chara);
// A character's flows for one sub-step. With deathOnly set only its death flows run. 1 when
// the character vanished or fell to no HP on the way (the rest waits for the next sub-step).
int RunFlowFrameStep(cFlowActor& chara, int deathOnly);
// Starts of trigger-18 flows nested inside each other's starts: beyond this many the next one
// is stopped unrun.
inline constexpr int kMaxNestedStageStarts = 8;

// Held while flows of a character are started or stepped: its flow list keeps its elements in
// place meanwhile, and a change to it waits (the character's deferred flow changes).
class FlowsBusyScope {
 public:
  explicit FlowsBusyScope(cFlowActor& chara);
  ~FlowsBusyScope();
  FlowsBusyScope(const FlowsBusyScope&) = delete;
  FlowsBusyScope& operator=(const FlowsBusyScope&) = delete;

 private:
  cFlowActor& chara_;
};
// The flow changes that waited, made at the end of the character's frame step once no start
// or step of its flows is under way any more.
void RunDeferredFlowChangesWhenIdle(cFlowActor& chara);
