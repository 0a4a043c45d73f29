/*
 * Runs the summoning commands and the flow operation command. The three summon commands share one
 * worker that summons when its counter is 0 and sends the counter back to 0 once it reaches
 * TenthOfSecond. The flow operation starts, stops, pauses, resumes, deletes or halts the current
 * flow, every other flow, or the flows whose definition carries a given id, inside a
 * FlowsBusyScope.
 */
#include "flow/summon_commands.h"

#include "data/command_tables.h"
#include "data/ed_command.h"
#include "data/ed_flow.h"
#include "flow/command_workers.h"
#include "flow/flow_actor_seam.h"
#include "flow/flow_cursor.h"
#include "flow/flow_run.h"
#include "flow/flow_world_seam.h"
#include "flow/move_commands.h"

namespace {

void Summon(cFlowActor& chara, cFlowCmd& command, const cEdCommand& def) {
  if (command.nCounter == 0) {
    PlayCommandSound(chara, def, SoundGate::kOnScreen);
    const cFlow* flow = CurrentFlow().flow;
    // The summoned object gets the current flow's first key, or 0 when no flow is current.
    chara.Summon(def.nKind, *def.pShot, flow != nullptr ? flow->nFirstKey : 0);
  }
  CountUp(command);
  // Going back to 0 makes the following call summon again.
  if (command.nCounter >= TenthOfSecond(chara)) command.nCounter = 0;
}

enum FlowOperation : int { kOpStart, kOpStop, kOpPause, kOpResume, kOpDelete, kOpHalt };
enum FlowSelection : int { kThisFlow, kAllOthers, kById };

// Stop, start and halt also remove the flow's animations by its anime key. Delete only marks the
// flow and its set as pending. Every handled operation except resume sets bAbort; an unknown
// operation does nothing.
void Operate(cFlowActor& chara, cFlow& flow, int operation) {
  switch (operation) {
    case kOpStart:
      flow.Stop(chara);
      chara.RemoveAnimes(flow.nAnimeKey);
      flow.Start();
      break;
    case kOpStop:
      flow.Stop(chara);
      chara.RemoveAnimes(flow.nAnimeKey);
      break;
    case kOpPause:
      flow.Pause();
      chara.PauseAnimes(flow.nAnimeKey);
      break;
    case kOpResume:
      flow.Resume();
      chara.ResumeAnimes(flow.nAnimeKey);
      return;  // a resumed flow's step goes on
    case kOpDelete:
      flow.bDeletePending = 1;
      chara.FlowState().bDeletePending = 1;
      break;
    case kOpHalt:
      flow.Halt(chara);
      chara.RemoveAnimes(flow.nAnimeKey);
      break;
    default: return;
  }
  flow.bAbort = 1;
}

void OperateOnSelection(cFlowActor& chara, int operation, int selection, int id) {
  cFlow* current = CurrentFlow().flow;
  cVector<cFlow>& flows = chara.FlowState().Flows;
  cVector<cEdFlow>& defs = chara.FlowDefs();
  switch (selection) {
    case kThisFlow:
      if (current != nullptr) Operate(chara, *current, operation);
      break;
    case kAllOthers:
      for (cFlow& flow : flows) {
        if (&flow != current) Operate(chara, flow, operation);
      }
      break;
    case kById:
      // Id 0 selects no flow.
      if (id == 0) return;
      for (cFlow& flow : flows) {
        // The match is by the definition's nFlowId, so it can include the current flow.
        if (defs[flow.nDefIndex].nFlowId == id) Operate(chara, flow, operation);
      }
      break;
    default: break;
  }
}

}  // namespace

void CmdSummonBlock(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) { Summon(chara, command, def); }
void CmdSummonChara(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) { Summon(chara, command, def); }
void CmdSummonItem(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) { Summon(chara, command, def); }

void CmdFlowOperation(cFlowActor& chara, cFlowCmd&, cEdCommand& def) {
  const int operation = CommandParam(def, 0);
  const int selection = CommandParam(def, 1);
  const int id = CommandParam(def, 2);
  // An operation code outside the enum is ignored.
  if (operation < kOpStart || operation > kOpHalt) return;
  // A flow started here may run commands at once; whatever they change in the flow list
  // waits for the end of the frame step.
  const FlowsBusyScope busy(chara);
  OperateOnSelection(chara, operation, selection, id);
}
