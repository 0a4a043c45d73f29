#pragma once

#include <cstdint>
#include <list>

#include "core/checked_sequence.h"
#include "core/node_pool.h"
#include "data/ed_shot.h"
#include "world/game_obj.h"
#include "world/hit_box.h"
#include "world/shared_shot_values.h"
#include "world/shot_hit_list.h"

class cCharaBase;
struct DDSURFACEDATA;
class cScenePlay;
class cShotObj;

// The scene's shots in the order they were made. A firing can make over a hundred thousand in
// one frame, so their nodes come from the scene's pool instead of one allocation each.
using cShotList = std::list<cShotObj, cPoolAllocator<cShotObj>>;
// A group's shots in the order they joined it; their nodes come from a pool of the scene's as
// the shots' own do.
using cShotGroupList = std::list<cShotObj*, cPoolAllocator<cShotObj*>>;

// The command kinds that create objects through the volley code.
enum : int { kMakeShot = 11, kMakeSword = 12, kMakeBlock = 13, kMakeChara = 14, kMakeItem = 15 };

// One point of a volley as the formation lays it out, handed to the object it becomes.
struct ShotSpawn {
  std::int32_t volley = 0;
  double speed = 0;  // pixels per frame
  std::int32_t angle = 0;
  std::int32_t range = 0;  // half blocks
  std::int32_t life = 0;   // tenths of a second
  double vx = 0, vy = 0;   // pixels per frame
  std::int32_t x = 0, y = 0;
  std::int32_t rowX = 0, rowY = 0, rowStepX = 0, rowStepY = 0;
  std::int32_t w = 16, h = 16;
  std::int32_t offX = 0, offY = 0;
  std::int32_t dirCode = 0;
};

// A projectile, or a sword (which stays on its owner and shows the parts of its type). Owner,
// target and the hit list are object numbers, looked up when used, so a shot never holds on
// to a character that has gone.
class cShotObj : public cGameObj {
 public:
  cShotObj();
  cShotObj(const cShotObj&) = default;
  cShotObj& operator=(const cShotObj&) = default;

  void ScaleBoxes(int scale) override;
  void KeepFootOnScale(int newScale, int oldScale) override;
  void UpdateBoxX() override;
  void UpdateBoxY() override;

  void Init(int number, const cCharaBase& shooter, int kind, const cEdShot& record, const ShotSpawn& spawn);
  // One sub-step of its own logic; non-zero when it must go.
  int Update();
  int SwordStep();
  int MoveX();
  int MoveY();
  void ClampToMap();
  bool TouchesTerrain() const;
  void Draw(DDSURFACEDATA* target, bool step);
  bool IsSword() const { return bIsShot == 0; }
  // Whether a sub-step of its own (Update, gravity and both moves) would leave every member of
  // it as it is, bit for bit, and touch nothing else: a flying shot without speed, carried
  // speed, acceleration, trajectory to run, lifetime or range still to count. Nothing but its
  // own sub-steps changes how a shot moves, so a shot that can rest stays so.
  bool CanRest() const;
  WorldBox HitBoxOf() const { return WorldBox{Box.left, Box.top, Box.right, Box.bottom}; }
  WorldBox CollisionBox() const { return WorldBox{x, y, right, bottom}; }
  bool HasHit(int number) const;
  // Its in-play flags against a view. Written only where they change: a firing's shots stand by
  // the hundred thousand, and a line left clean costs no write back to memory.
  void TakeInPlayFlags(const ScreenView& view) {
    if (bPresent != 1) bPresent = 1;
    const std::int32_t onScreen = IsOnScreenIn(view) ? 1 : 0;
    if (bOnScreen != onScreen) bOnScreen = onScreen;
  }
  // Points the acceleration along (vx, vy) with the magnitude dAccel.
  void AimAcceleration(double dirX, double dirY);

  // What every sub-step's passes read of every shot comes first, right after the base's place
  // and speeds: a firing can stand a hundred thousand shots on the field, and each pass then
  // reads only a few of a shot's cache lines.
  std::int32_t bIsShot = 1;
  std::int32_t bTrajDone = 0;
  std::int32_t bAccelerating = 0;
  std::int32_t nLifeTimer = 0;
  std::int32_t nRangeTimer = 0;
  std::int32_t nStepCount = 0;
  // The record's trajectory (a sword's type), its own: a shot told to stop where its range ends
  // flies straight from there, while the others fired with it keep theirs.
  std::uint8_t nTrajectory = 0;
  // Set while it rests in a cell of the rest index (see CanRest): the shot passes then leave it
  // where it lies, found by the place of its box instead. The index keeps it, beside the cell
  // it keeps out of these lines.
  std::uint8_t bResting = 0;
  double dBaseVx = 0, dBaseVy = 0;
  // The hit pass reads these two of a shot that touches a character, and nothing else of it when
  // the rest index holds its box: side by side, they are one cache line to fetch.
  cShotHitList HitList;
  // The values of the record it was fired with, shared with the other shots fired with the same
  // ones: a later change to that record, or the record going, does not reach a shot in play.
  cSharedShotValues Rec;
  HitBox Box;
  // Its place in the order shots joined the scene, counted by the scene from 1: the order of
  // the shot list and of each group's list.
  std::uint64_t nJoin = 0;
  // Its neighbours in the list of shots that still move, or among the resting shots of its
  // cell (cShotRestIndex).
  cShotObj* pRestPrev = nullptr;
  cShotObj* pRestNext = nullptr;
  std::int32_t nOwner = -1;
  std::int32_t nPart = 0;
  double dAccel = 0;
  double dTrajSpeed = 0;
  std::int32_t nChangeTime = 0;
  std::int32_t nHomingEnd = 0;
  double dWavePhase = 0;
  double dWaveZero = 0;
  double dWaveNy = 0, dWaveNx = 0;
  double dWaveAmplitude = 0;  // the first parameter in pixels, once the wave has started
  std::int32_t nTarget = -1;
  std::int32_t bRemoved = 0;  // taken out during a hit pass; its node goes when the pass ends
  // Its own nodes in the scene's shot list and in its group's list (none for a group past the
  // lists), set as it is added, so that leaving them costs the same however many shots there
  // are. A copy carries them unchanged: only the added shot's are ever used.
  cShotList::iterator ListNode;
  cShotGroupList* pGroupList = nullptr;
  cShotGroupList::iterator GroupNode;
  // The cell it rests in (cShotRestIndex), -1 while it moves, -2 once it has left the index;
  // while it rests, its place in its group's array of resting shots.
  std::int64_t nRestCell = -1;
  std::int64_t nRestSlot = -1;

 private:
  // As ClampY(2), without its outcome code.
  void ClampToMapY(int mapHeight);
  void CarriedSpeed();
  void StopAccelerating();
  void RunTrajectory();
  int Distance(int halfBlocks) const;
  void Solve(const cCharaBase& aimed, double& outVx, double& outVy);
  cCharaBase* Aimed(int kind, int groupParam);
};

// The shots' animation table: 0 holds frame 0, 1 alternates frames 0 and 1.
const AnimeStepTable& ShotAnimes();

// Appends a copy to the scene's shot list and links it into its group's list; the copy.
cShotObj& AddShotObj(cScenePlay& scene, const cShotObj& shot);
// Makes a shot (Init) at the end of the scene's shot list and links it as AddShotObj does, without
// a copy: one command can make over a hundred thousand shots in a frame.
cShotObj& MakeShotObj(cScenePlay& scene, int number, const cCharaBase& shooter, int kind, const cEdShot& record,
                      const ShotSpawn& spawn);
