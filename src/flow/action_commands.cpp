// The jump, shot and sword commands: when the world's action happens, and its sound.
#include "data/database.h"
#include "data/ed_command.h"
#include "data/ed_shot.h"
#include "data/ed_sword_type.h"
#include "flow/flow_actor_seam.h"
#include "flow/flow_cursor.h"
#include "flow/flow_world_seam.h"
#include "flow/move_commands.h"

void PlayCommandSoundAlways(const cEdCommand& def) {
  if (cFlowWorld* world = FlowWorld()) world->PlayUserSE(def.nSound);
}

bool CommandSoundHeard(const cFlowActor& chara, const cEdCommand& def, SoundGate gate) {
  if (def.bSoundInViewOnly == 0) return true;
  return gate == SoundGate::kActive ? chara.Active() : chara.OnScreen();
}

void PlayCommandSound(cFlowActor& chara, const cEdCommand& def, SoundGate gate) {
  if (CommandSoundHeard(chara, def, gate)) PlayCommandSoundAlways(def);
}

void CmdJump(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  chara.ClearStepMoves();
  chara.StepJump(command, def);
  CountUp(command);
}

// Fires at its first sub-step and again every tenth of a second while it runs. Its sound, and
// the sword's, go by the active flag: a character its activity range keeps running off screen
// is heard.
void CmdShot(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  if (command.nCounter == 0) {
    PlayCommandSound(chara, def, SoundGate::kActive);
    const cFlow* flow = CurrentFlow().flow;
    chara.Fire(*def.pShot, flow != nullptr ? flow->nFirstKey : 0);
  }
  CountUp(command);
  if (command.nCounter >= TenthOfSecond(chara)) command.nCounter = 0;
}

// One sword a run, however long the command lasts.
void CmdSword(cFlowActor& chara, cFlowCmd& command, cEdCommand& def) {
  if (command.nCounter == 0) {
    PlayCommandSound(chara, def, SoundGate::kActive);
    const cEdShot& record = *def.pShot;
    const cEdSwordType& type = Database.SwordTypes[record.nTrajectory];
    const cEdSwordPart& part = type.Parts[0];
    chara.MakeSword(record, part.nRectWidth, part.nRectHeight);
  }
  CountUp(command);
}
