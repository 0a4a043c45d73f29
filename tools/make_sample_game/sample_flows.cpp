/*
 * Builds the editor records that the sample game's characters and items are put together from:
 * commands, shots, key conditions, conditions and flows. Each command helper fills the fixed
 * parameter slots of one command kind. Every command starts from Command, which sets its command
 * set, kind and duration in tenths; item-set kinds are derived from the character-set constants
 * through ItemKind. Move and shot data hang off a command as objects made with boost::make_shared,
 * while the cEdShot helpers take a shot by value and return the changed copy, so they nest. Flow
 * makes a flow from a trigger, key conditions and commands, and Guarded is applied to that result
 * to add conditions, a switch and a key gap.
 */
#include "make_sample_game/sample_flows.h"

#include <boost/make_shared.hpp>

#include "data/command_tables.h"

namespace sample::flows {

namespace {

// The item command kinds this game uses: from 2 on, the character kinds 15 below them.
constexpr std::uint8_t ItemKind(std::uint8_t charaKind) { return static_cast<std::uint8_t>(charaKind - kItemKindOffset); }
constexpr std::uint8_t kCharaSet = kCharaCommandSet;
constexpr std::uint8_t kItemSet = kItemCommandSet;

// nTime is a 16-bit field, so a duration must stay within the int16 range to be stored as given.
cEdCommand Command(std::uint8_t set, std::uint8_t kind, int tenths) {
  cEdCommand command;
  command.nSet = set;
  command.nKind = kind;
  command.nTime = static_cast<std::int16_t>(tenths);
  return command;
}

// Each call makes its own cEdMove, so FanMove, Circle and Home can change the move of the command
// they just built without touching any other command.
cEdCommand MoveCommand(std::uint8_t kind, int direction, int speed, int tenths) {
  cEdCommand command = Command(kCharaSet, kind, tenths);
  auto move = boost::make_shared<cEdMove>();
  move->nSpecMode = 0;
  move->nDirection = static_cast<std::uint8_t>(direction);
  move->nTimingMode = 0;
  move->nSpeed = static_cast<std::int16_t>(speed);
  command.pMove = move;
  return command;
}

// "ステータスの操作": a status of the system or of the taker, changed by a constant.
enum StatusOwner : int { kSelf = 0, kSystem = 2 };
enum : int { kStatusHp = 1, kSystemScore = 3, kSystemLives = 4 };

// All 18 slots are zeroed first and then only the ones this kind reads are set; for example
// AddScore(10) gives owner 2 (system), status 3 (score), add, constant 10. Slot 16 is set to 1
// only for HP.
cEdCommand AddToStatus(int owner, int status, int amount) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdStatusOp), 0);
  command.params.assign(18, 0);
  command.params[0] = 0;  // a status, not a variable
  command.params[3] = owner;
  command.params[4] = status;
  command.params[5] = 1;  // add
  command.params[6] = 0;  // a constant
  command.params[7] = amount;
  command.params[16] = status == kStatusHp ? 1 : 0;  // show the HP gauge
  return command;
}

}  // namespace

// An empty list marks no key; a slot named twice sets the same entry twice. With the rule "at
// least one", Held({kKeyLeft, kKeyUpLeft, kKeyDownLeft}) also walks left while a diagonal is held.
cEdKeyCondition Held(std::initializer_list<int> slots) {
  cEdKeyCondition condition;
  condition.bAnyHold = 1;
  condition.nKeyRule = 1;  // at least one of them
  for (int slot : slots) condition.keyStates[slot] = 1;
  return condition;
}

cEdCommand Wait(int tenths) { return Command(kCharaSet, kCmdWait, tenths); }

cEdCommand Move(int direction, int speed, int tenths) { return MoveCommand(kCmdMoveStraight, direction, speed, tenths); }

// Builds on Move and then writes the angle fields of the move Move created. With the ember's 345
// and 15, each further copy is turned 15 degrees more.
cEdCommand FanMove(int direction, int speed, int tenths, int degrees, int perCopy) {
  cEdCommand command = Move(direction, speed, tenths);
  command.pMove->nAngle = static_cast<std::int16_t>(degrees);
  command.pMove->nAngleStep = static_cast<std::int16_t>(perCopy);
  return command;
}

// The direction is kForward, so the character walks whichever way it faces.
cEdCommand WalkTurning(int speed, int tenths) { return MoveCommand(kCmdMoveTurnBack, kForward, speed, tenths); }

// The five parameters are whether the jump follows the key, then the height in half blocks in the
// third slot.
cEdCommand Jump(int halfBlocks, bool byKey, int sound, int anime) {
  cEdCommand command = Command(kCharaSet, kCmdJump, 0);
  command.params = {byKey ? 1 : 0, 0, halfBlocks, 0, 0};
  command.nSound = static_cast<std::int16_t>(sound);
  command.nAnime = static_cast<std::int16_t>(anime);
  return command;
}

// make_shared copy-constructs the shot. One const cEdShot, such as the hero's fireball, can
// therefore feed several Shoot commands, and each command holds its own copy.
cEdCommand Shoot(const cEdShot& shot, int tenths, int sound, int anime) {
  cEdCommand command = Command(kCharaSet, kCmdShot, tenths);
  command.pShot = boost::make_shared<cEdShot>(shot);
  command.nSound = static_cast<std::int16_t>(sound);
  command.nAnime = static_cast<std::int16_t>(anime);
  return command;
}

// Direction and speed are 0. The circle runs from angle 0 (nAngle) to 360 (nDistance), one full
// turn.
cEdCommand Circle(int radiusHalfBlocks, int tenths) {
  cEdCommand command = MoveCommand(kCmdMoveCircle, 0, 0, tenths);
  command.pMove->nRadius = static_cast<std::int16_t>(radiusHalfBlocks);
  command.pMove->nAngle = 0;       // from
  command.pMove->nDistance = 360;  // to
  return command;
}

// nRadius here holds the slowness, not a radius. Homing follows the target on both axes.
cEdCommand Home(int speed, int slowness, int tenths) {
  cEdCommand command = MoveCommand(kCmdMoveHoming, 0, speed, tenths);
  command.pMove->nRadius = static_cast<std::int16_t>(slowness);
  command.pMove->bAxisX = command.pMove->bAxisY = 1;
  return command;
}

// TargetHero is run at stage start by the sentries, bat and others. FaceTarget later turns toward
// the target it sets.
cEdCommand TargetHero() {
  cEdCommand command = Command(kCharaSet, kCmdSetTarget, 0);
  command.bNoWait = 1;
  command.params.assign(15, 0);  // the hero; nothing found would leave no target
  return command;
}

namespace {

// The message command's parameters for a timed window in the middle of the screen.
void CentredTimedText(cEdCommand& command, const char* text, int tenths) {
  command.strText = text;
  command.params.assign(18, 0);
  command.params[0] = 0;   // the screen's centre
  command.params[5] = 1;   // kept inside the screen
  command.params[6] = 2;   // for a time
  command.params[7] = tenths;
  command.params[9] = 1;   // "#" escapes expanded
  command.params[10] = 1;  // fixed on the screen
  command.params[14] = 1;  // in a framed window
}

}  // namespace

cEdCommand SayOnScreen(const char* text, int tenths) {
  cEdCommand command = Command(kCharaSet, kCmdMessage, 0);
  command.bNoWait = 1;
  CentredTimedText(command, text, tenths);
  return command;
}

// Parameter order is red, green, blue, percent, then the duration in slot 5. The hero's damage
// flow gives red at 40 percent for 2 tenths.
cEdCommand FlashScreen(int red, int green, int blue, int percent, int tenths) {
  cEdCommand command = Command(kCharaSet, kCmdScreenColour, 0);
  command.bNoWait = 1;
  command.params = {red, green, blue, percent, 0, tenths, 1, 1};  // blinking once
  return command;
}

cEdCommand PlaySound(int sound) {
  cEdCommand command = Command(kCharaSet, kCmdPlaySound, 0);
  command.bNoWait = 1;
  command.params = {sound};
  return command;
}

// The text is code the game runs, such as "C1 = C1 + 1" or "my.v1 = rand(0, 3)". It has no wait,
// so the next command follows at once.
cEdCommand RunCode(const char* text) {
  cEdCommand command = Command(kCharaSet, kCmdRunCode, 0);
  command.strText = text;
  command.bNoWait = 1;
  return command;
}

cEdCommand FaceTarget() {
  cEdCommand command = Command(kCharaSet, kCmdTurn, 0);
  command.params = {2};
  return command;
}

// Slot 5 lifts the picture 96 above the middle. Slot 9 holds the time used by mode 2 in slot 8.
cEdCommand ShowPicture(int picture, int tenths) {
  cEdCommand command = Command(kCharaSet, kCmdShowPicture, 0);
  command.bNoWait = 1;
  command.params.assign(15, 0);
  command.params[0] = picture;
  command.params[1] = 0;    // the middle of the screen
  command.params[5] = -96;  // a little above the middle
  command.params[6] = 1;    // in front of the play field
  command.params[7] = 100;  // at its own size
  command.params[8] = 2;    // for a time
  command.params[9] = tenths;
  return command;
}

// A sword is built as a one-count shot whose nTrajectory carries the sword type. bTakeGroup is
// set.
cEdCommand Swing(int swordType, int power, int hitEffect) {
  cEdCommand command = Command(kCharaSet, kCmdSword, 0);
  auto sword = boost::make_shared<cEdShot>();
  sword->nCount = 1;
  sword->nTrajectory = static_cast<std::uint8_t>(swordType);  // a sword's trajectory names its type
  sword->nScale = 1;
  sword->bTakeGroup = 1;
  sword->nPower = power;
  sword->nImpact = 3;
  sword->nEffect = static_cast<std::int16_t>(hitEffect);
  command.pShot = sword;
  return command;
}

cEdCommand RunCharaEffect(int charaEffect) {
  cEdCommand command = Command(kCharaSet, kCmdRunCharaEffect, 0);
  command.params = {charaEffect, 0, 0};
  return command;
}

// The chest calls it with 5 coins at radius 3 half blocks: formation 5 round the summoner, taken
// from the common palette.
cEdCommand SummonItemRing(int item, int count, int radiusHalfBlocks) {
  cEdCommand command = Command(kCharaSet, kCmdSummonItem, 0);
  auto summon = boost::make_shared<cEdShot>();
  summon->nCount = static_cast<std::uint8_t>(count);
  summon->nFormation = 5;   // round a character
  summon->nFormTarget = 2;  // the summoner itself
  summon->nFormParam[0] = static_cast<std::int16_t>(radiusHalfBlocks);
  summon->nScale = 1;
  summon->nSummonPalette = 0;  // the common palette (1 is the stage's)
  summon->nSummonIndex = static_cast<std::int16_t>(item);
  command.pShot = summon;
  return command;
}

cEdShot Erasable(cEdShot shot, int level) {
  shot.bErasable = 1;
  shot.nEraseLevel = static_cast<std::uint8_t>(level);
  return shot;
}

// Formation 2 spreads the count by the given degrees. The volley sentry builds a spread of one and
// lets ArrangeFromVariable raise the count before each shot.
cEdShot Spread(cEdShot shot, int count, int degrees) {
  shot.nCount = static_cast<std::uint8_t>(count);
  shot.nFormation = 2;
  shot.nFormParam[0] = static_cast<std::int16_t>(degrees);
  return shot;
}

// Trajectory 4 with parameter 999 keeps the shot turning toward its target; the wizard's orb wraps
// this in Erasable.
cEdShot Homing(cEdShot shot) {
  shot.nTrajectory = 4;
  shot.nTrajParam[1] = 999;  // keeps turning for as long as it flies
  return shot;
}

// Range limiting is always on, in half blocks. For example, the hero's fireball is speed 70, range
// 18, power 1 and not aimed.
cEdShot ShotOf(int picture, int speed, int rangeHalfBlocks, int power, bool aim, int hitEffect) {
  cEdShot shot;
  shot.nCount = 1;
  shot.nFormation = 0;
  shot.nDirection = kForward;
  shot.bAim = aim ? 1 : 0;
  shot.nPicture = static_cast<std::int16_t>(picture);
  shot.nSpeed = static_cast<std::int16_t>(speed);
  shot.bRangeLimited = 1;
  shot.nRange = static_cast<std::int16_t>(rangeHalfBlocks);
  shot.nPower = power;
  shot.nImpact = 2;
  shot.nEffect = static_cast<std::int16_t>(hitEffect);
  return shot;
}

cEdCommand AddScore(int points) { return AddToStatus(kSystem, kSystemScore, points); }
cEdCommand AddHp(int amount) { return AddToStatus(kSelf, kStatusHp, amount); }
cEdCommand AddLife() { return AddToStatus(kSystem, kSystemLives, 1); }

// The nine zeroed slots are what ClearToNextPart writes into (slots 5 to 8). It must be built on
// this list, not on an empty one.
cEdCommand ClearStage() {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdStageClear), 0);
  command.params.assign(9, 0);  // on to the next part, else back to the map
  return command;
}

cEdCommand ClearToNextPart(int column, int row, int facing) {
  cEdCommand command = ClearStage();
  command.params[5] = 1;  // the start is given
  command.params[6] = column;
  command.params[7] = row;
  command.params[8] = facing;
  return command;
}

// Same 18-slot layout as AddToStatus, but slot 0 selects a variable, slot 1 the stage's variables
// and slot 2 its index. The coin adds 1 to stage variable 1.
cEdCommand AddToStageVariable(int variable, int amount) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdStatusOp), 0);
  command.params.assign(18, 0);
  command.params[0] = 1;  // a variable
  command.params[1] = 1;  // of the stage
  command.params[2] = variable;
  command.params[5] = 1;  // add
  command.params[6] = 0;  // a constant
  command.params[7] = amount;
  return command;
}

cEdCommand ShowEffect(int effect) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdRunEffect), 0);
  command.params.assign(8, 0);
  command.params[0] = effect;
  command.params[1] = 1;    // on the character that runs it: the taker
  command.params[6] = 100;  // at its own size
  return command;
}

// Mode 2 with coordinate mode 1 takes the target as stage cells. The feather sends the taker to
// column 67, row 9.
cEdCommand WarpToCell(int column, int row) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdWarp), 0);
  auto move = boost::make_shared<cEdMove>();
  move->nSpecMode = 2;   // to coordinates
  move->nCoordMode = 1;  // stage cells
  move->nTargetX = static_cast<std::int16_t>(column);
  move->nTargetY = static_cast<std::int16_t>(row);
  command.pMove = move;
  return command;
}

// Same parameters as SetOwnFlag but in the item set, so it acts on the taker. The star sets flag 4
// to 1 here, and its given flow sets it back to 0 after Wait(80).
cEdCommand SetTakerFlag(int status, int value) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdStatusOp2), 0);
  command.params = {0, status, value};
  return command;
}

cEdCommand BlinkTaker(int charaEffect) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdRunCharaEffect), 0);
  command.params = {charaEffect, 0, 0};
  return command;
}

cEdCommand VanishShotsOnScreen(int group) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdVanish), 0);
  command.params = {1, group, 0};
  return command;
}

// Kind 1 is written directly rather than through ItemKind. The flow is copied into the command's
// own list.
cEdCommand GiveFlow(const cEdFlow& flow) {
  cEdCommand command = Command(kItemSet, 1, 0);  // the item's flow change
  command.params = {0, 0};                       // installed beside the taker's own flows
  command.flows.push_back(flow);
  return command;
}

// Slot 4 must be written after CentredTimedText, since that call reassigns every slot.
cEdCommand ItemSayOnScreen(const char* text, int tenths) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdMessage), 0);
  CentredTimedText(command, text, tenths);
  // Raised clear of the middle, where a stage's clear banner and results are drawn over it.
  command.params[4] = -128;
  return command;
}

// Slot 16 gives the refresh period in frames. The signpost uses 30, so "#S1_3" is redrawn as coins
// are taken.
cEdCommand ShowMessage(const char* text, int tenths, int refreshFrames) {
  cEdCommand command = Command(kItemSet, ItemKind(kCmdMessage), 0);
  command.strText = text;
  command.params.assign(18, 0);
  command.params[0] = 4;   // above the hero
  command.params[5] = 1;   // kept inside the screen
  command.params[6] = 2;   // for a time
  command.params[7] = tenths;
  command.params[9] = 1;   // "#" escapes expanded
  command.params[11] = 1;  // and refreshed
  command.params[14] = 1;  // in a framed window
  command.params[16] = refreshFrames;
  return command;
}

// In the volley sentry, "my.v1 = my.v1 % 3 + 1" walks v1 through 1, 2, 3, then 3 % 3 + 1 = 1
// again. This command then sets shot parameter 5 (the count) from variable 1, so the next Shoot
// fires one, two or three orbs.
cEdCommand ArrangeFromVariable(int kind, int parameter, int variable) {
  cEdCommand command = Command(kCharaSet, kCmdArrange, 0);
  command.params = {kind, parameter, 0, 2, variable};  // "=", a character variable
  return command;
}

cEdCommand SummonCharaBeside(int chara) {
  cEdCommand command = Command(kCharaSet, kCmdSummonChara, 0);
  auto summon = boost::make_shared<cEdShot>();
  summon->nCount = 1;
  summon->nScale = 1;
  summon->nSummonPalette = 0;  // the common palette
  summon->nSummonIndex = static_cast<std::int16_t>(chara);
  command.pShot = summon;
  return command;
}

// Builds on SummonCharaBeside and limits the summoned character's life. The brazier's 20 tenths
// make each ember last two seconds.
cEdCommand SummonCharaFor(int chara, int tenths) {
  cEdCommand command = SummonCharaBeside(chara);
  command.pShot->bLifeLimited = 1;
  command.pShot->nLife = static_cast<std::int16_t>(tenths);
  return command;
}

cEdCommand GiveItem(int item) {
  cEdCommand command = Command(kCharaSet, kCmdTakeItem, 0);
  command.params = {0, item};  // the common palette
  return command;
}

// Operation 5, selecting by ID (mode 2). The nest uses it to stop its flow with ID 1 once its own
// variable 2 reaches 3.
cEdCommand HaltFlowsOfId(int flowId) {
  cEdCommand command = Command(kCharaSet, kCmdFlowOperation, 0);
  command.params = {5, 2, flowId};  // halt, by ID
  return command;
}

cEdCommand OperateThisFlow(int operation) {
  cEdCommand command = Command(kCharaSet, kCmdFlowOperation, 0);
  command.params = {operation, 0, 0};
  return command;
}

cEdCommand SetOwnFlag(int status, int value) {
  cEdCommand command = Command(kCharaSet, kCmdStatusOp2, 0);
  command.bNoWait = 1;
  command.params = {0, status, value};
  return command;
}

cEdCondition HeroWithin(int halfBlocks) {
  cEdCondition condition;
  condition.nKind = kCondDistance;
  condition.nLeftTarget = 0;  // the hero
  condition.nValue = halfBlocks;
  condition.nShape = 0;  // "横": across, on either side
  condition.nOp = 0;     // inside
  return condition;
}

cEdCondition HpAtMost(int hp) {
  cEdCondition condition;
  condition.nKind = kCondStatus;
  condition.nLeftSource = 0;  // a status
  condition.nLeftTarget = 0;  // of the character itself
  condition.nLeftStatus = 1;  // HP
  condition.nOp = 3;          // at most
  condition.nRightSource = 0;
  condition.nValue = hp;
  return condition;
}

// The frog stores rand(0, 3) in v1. With "at least 2", its high hop is chosen when the roll is 2
// or 3.
cEdCondition OwnVariableAtLeast(int variable, int value) {
  cEdCondition condition;
  condition.nKind = kCondStatus;
  condition.nLeftSource = 0;
  condition.nLeftTarget = 0;  // the character itself
  condition.nLeftStatus = 0;  // a variable
  condition.nVarIndex = static_cast<std::int16_t>(variable);
  condition.nOp = 2;  // at least
  condition.nRightSource = 0;
  condition.nValue = value;
  return condition;
}

// Key conditions and commands keep their list order. The callers also rely on flows being pushed
// in order for the shared-switch cases.
cEdFlow Flow(int trigger, std::initializer_list<cEdKeyCondition> keys, std::initializer_list<cEdCommand> commands,
             bool continuous) {
  cEdFlow flow;
  flow.nTrigger = static_cast<std::uint8_t>(trigger);
  flow.bKeyContinuous = continuous ? 1 : 0;
  for (const cEdKeyCondition& key : keys) flow.keyConditions.push_back(key);
  for (const cEdCommand& command : commands) flow.commands.push_back(command);
  return flow;
}

// Conditions are appended to any already on the flow. The switch and key gap are narrowed to 8
// bits.
cEdFlow Guarded(cEdFlow flow, std::initializer_list<cEdCondition> conditions, int switchId, int keyGap) {
  for (const cEdCondition& condition : conditions) flow.conditions.push_back(condition);
  flow.nSwitch = static_cast<std::uint8_t>(switchId);
  flow.nKeyGap = static_cast<std::uint8_t>(keyGap);
  return flow;
}

}  // namespace sample::flows
