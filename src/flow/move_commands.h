#pragma once

class cEdCommand;
class cFlowActor;
struct cFlowCmd;

// The movement and facing commands, one sub-step each: straight, ground turn-back, circle,
// charge, homing and off-screen-avoid movement, the movement cancel and the direction change.
void CmdMoveStraight(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdMoveTurnBack(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdMoveCircle(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdMoveCharge(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdMoveHoming(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdMoveAvoidOffscreen(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdStopMoving(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdTurn(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);

// The jump, shot and sword commands: they decide when the world's action happens.
void CmdJump(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdShot(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);
void CmdSword(cFlowActor& chara, cFlowCmd& command, cEdCommand& def);

// Which of the character's two flags keeps a command's sound to the view when the command's
// byte asks for it (the table at cFlowActor::Active says which command reads which).
enum class SoundGate { kActive, kOnScreen };
// Whether a sound of the command is heard: always with its byte clear, else while the gate's
// flag is set.
bool CommandSoundHeard(const cFlowActor& chara, const cEdCommand& def, SoundGate gate);
// The command's sound, when heard.
void PlayCommandSound(cFlowActor& chara, const cEdCommand& def, SoundGate gate);
// The command's sound whatever that byte says, as the direction change and the jump play theirs.
void PlayCommandSoundAlways(const cEdCommand& def);

// Counts a sub-step of a command; stops at the largest count rather than overflow.
void CountUp(cFlowCmd& command);
// The sub-steps of a tenth of a second at the character's speed, where a repeating command's
// count wraps.
int TenthOfSecond(const cFlowActor& chara);
