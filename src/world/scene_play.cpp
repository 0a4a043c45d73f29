#include "world/scene_play.h"

#include <algorithm>
#include <bit>
#include <new>

#include "core/close_request.h"
#include "core/message_boxes.h"
#include "gfx/surface_table.h"
#include "core/world_math.h"

cScenePlay::cScenePlay(cStageData& stage) : Stage(stage) {
  AddState(&cScenePlay::FadeIn);
  AddState(&cScenePlay::StateReady);
  AddState(&cScenePlay::StatePlay);
  AddState(&cScenePlay::StatePause);
  AddState(&cScenePlay::StateClear);
  AddState(&cScenePlay::StateRetry);
  AddState(&cScenePlay::StateGameOver);
  AddState(&cScenePlay::Exit);
  CharaGroups.resize(8);
  PlaySceneQuit.store(0);
  // The first stage after entering the scene asks for its music.
  SaveDataCur.m_nBgm = 0;
  nSeed = StageSeed();
  m_nState = -1;
  PlaySceneGlobal = this;
}

cScenePlay::~cScenePlay() {
  ReleaseSpecialSurfaces();
  ReleaseSceneSurfaces();
  // The messages give their surfaces back to this scene's list while it still stands.
  MessageList.clear();
  DDReleaseSurfaceList(MessageSurfaces);
  PictureList.clear();
  DDReleaseSurfaceList(PictureSurfaces);
  if (PlaySceneGlobal == this) PlaySceneGlobal = nullptr;
}

void cScenePlay::SetUnits(std::int32_t hitLevel, double gravity) {
  Units = HitLevelUnitsOf(hitLevel, gravity);
  dGravitySetting = gravity;
  Schedule = SubStepSchedule(Units.subSteps, Stage.nShotTestLevel);
}

bool cScenePlay::BuildBlockMap() {
  const int w = std::max(Stage.nWidth, 0);
  const int h = std::max(Stage.nHeight, 0);
  // A row holds the margin on both sides; the stride is the smallest power of two not below
  // that, so a cell address is a shift.
  const int across = w + 2 * kStageMargin, down = h + 2 * kStageMargin;
  const int shift = std::bit_width(static_cast<unsigned>(across - 1));
  ScrollX.nAxis = 0;
  ScrollX.nView = 640;
  ScrollX.nMargin = kStageMargin;
  // A stored pixel size that is not positive stands for the blocks' own; one beyond them is
  // taken as theirs, so that a damaged file cannot ask for a field of any size.
  const auto pixels = [](std::int32_t stored, int blocks) { return stored > 0 && stored < blocks * 32 ? stored : blocks * 32; };
  ScrollX.nMapPixels = pixels(Stage.nMapPixelWidth, w) + 640;
  ScrollX.nMapBlocks = across;
  ScrollX.nShift = shift;
  ScrollX.nStride = 1 << shift;
  ScrollX.nAreaStart = static_cast<std::int32_t>(ScrollX.CellDots(0));
  ScrollX.nAreaEnd = static_cast<std::int32_t>(std::max<std::int64_t>(ScrollX.CellDots(w), 0));
  ScrollX.SetAutoScroll(Stage.nScrollModeX, Stage.nAutoScrollX, Units.dSubSteps);
  ScrollX.SetRange(Stage.nLimitLeft, Stage.nLimitRight, Stage.bLimitLeft, Stage.bLimitRight);
  ScrollY.nAxis = 1;
  ScrollY.nView = 480;
  ScrollY.nMargin = kStageMargin;
  ScrollY.nMapPixels = pixels(Stage.nMapPixelHeight, h) + 640;
  ScrollY.nMapBlocks = down;
  ScrollY.nShift = 0;
  ScrollY.nStride = down;
  ScrollY.nAreaStart = static_cast<std::int32_t>(ScrollY.CellDots(0));
  ScrollY.nAreaEnd = static_cast<std::int32_t>(std::max<std::int64_t>(ScrollY.CellDots(h), 0));
  ScrollY.SetAutoScroll(Stage.nScrollModeY, Stage.nAutoScrollY, Units.dSubSteps);
  ScrollY.SetRange(Stage.nLimitTop, Stage.nLimitBottom, Stage.bLimitTop, Stage.bLimitBottom);

  if (!BlockMap.Reset(static_cast<std::size_t>(ScrollX.nStride) * down)) {
    ErrorBoxF("メモリ不足により、ステージの初期設定に失敗しました！");
    PostCloseRequest();
    return false;
  }
  for (const cEdBlock& block : Stage.Blocks) {
    // A placement beyond the margin is left out rather than wrapped into another row.
    const int column = block.x + ScrollX.nMargin;
    const int row = block.y + ScrollY.nMargin;
    if (column < 0 || row < 0 || column >= ScrollX.nMapBlocks || row >= ScrollY.nMapBlocks) continue;
    BlockMap.Put(CellIndex(column, row), block);
  }
  return true;
}

void cScenePlay::ResetIndexes() {
  const int w = ScrollX.nMapPixels;
  const int h = ScrollY.nMapPixels;
  PlatformIndex.Reset(w, h);
  BodyIndex.resize(8);
  for (cSpatialIndex& index : BodyIndex) index.Reset(w, h);
  NumberIndex.clear();
}

void cScenePlay::IndexChara(cCharaBase& c) {
  ++nFieldChanges;
  NumberIndex.emplace(c.nNumber, &c);
  if (c.bHeroFlag == 0 && c.Def.bBlockChara != 0) {
    c.Slots.listKey = ++nKeyCounter;
    PlatformIndex.Insert(&c, c.Slots.platform, c.Box(), c.Slots.listKey);
  }
}

void cScenePlay::UnindexChara(cCharaBase& c) {
  ++nFieldChanges;
  const auto it = NumberIndex.find(c.nNumber);
  if (it != NumberIndex.end() && it->second == &c) NumberIndex.erase(it);
  PlatformIndex.Remove(c.Slots.platform);
  // The body index is this program's own mirror of the group lists: a character of a group past
  // the eight was reported when it was to join one and holds no slot here.
  if (c.nGroup >= 0 && c.nGroup < static_cast<int>(BodyIndex.size())) BodyIndex[c.nGroup].Remove(c.Slots.body);
}

void cScenePlay::OnObjectMoved(cCharaBase& c) {
  ++nFieldChanges;
  if (c.Slots.platform >= 0) PlatformIndex.Move(c.Slots.platform, c.Box());
  if (c.Slots.body >= 0) BodyIndex[c.nGroup].Move(c.Slots.body, c.BodyBox());
}

void NotifyObjectMoved(cGameObj& object) {
  // Only characters are given index slots.
  if (PlaySceneGlobal != nullptr) PlaySceneGlobal->OnObjectMoved(static_cast<cCharaBase&>(object));
}

const std::vector<cCharaBase*>& cScenePlay::PlatformsNear(const WorldBox& box) {
  if (bUseIndex) {
    PlatformIndex.Query(box, NearScratch);
  } else {
    NearScratch.clear();
    for (cChara& c : CharaList) {
      if (c.IsBlockChara()) NearScratch.push_back(&c);
    }
  }
  return NearScratch;
}

cCharaBase* cScenePlay::FindCharaByNumber(int number) {
  if (bUseIndex) {
    const auto it = NumberIndex.find(number);
    if (it != NumberIndex.end()) return it->second;
    // Objects set up outside the field's own paths are still found by the walk below.
  }
  for (cPlayer& p : Player) {
    if (p.nNumber == number) return &p;
  }
  for (cChara& c : CharaList) {
    if (c.nNumber == number) return &c;
  }
  return nullptr;
}

// A group past the eight is reported by the checked list and the game ends in order. The
// character joins no group meanwhile, rather than the list the checked access hands back (group
// 0's), where it would be hit, searched and vanished as a member of a group it does not name;
// the body index, which mirrors the group lists, gets no entry either.
void cScenePlay::AddToGroup(cCharaBase& chara) {
  cList<cCharaBase*>* group = CharaGroups.AtOrReport(chara.nGroup);
  if (group == nullptr) return;
  group->push_back(&chara);
  ++nFieldChanges;
  chara.Slots.groupKey = ++nKeyCounter;
  BodyIndex[chara.nGroup].Insert(&chara, chara.Slots.body, chara.BodyBox(), chara.Slots.groupKey);
}

cList<cChara>::iterator cScenePlay::RemoveChara(cList<cChara>::iterator it) {
  cChara& c = *it;
  for (std::int32_t number : c.TargetedBy) {
    if (cCharaBase* other = FindCharaByNumber(number); other != nullptr && other->nTarget == c.nNumber) {
      other->nTarget = -1;
    }
  }
  if (cCharaBase* target = c.nTarget >= 0 ? FindCharaByNumber(c.nTarget) : nullptr) {
    target->TargetedBy.RemoveValue(c.nNumber);
  }
  for (cList<cCharaBase*>& group : CharaGroups) {
    if (nGroupWalks > 0) {
      bWalkRemoved = true;
      std::replace(group.begin(), group.end(), static_cast<cCharaBase*>(&c), static_cast<cCharaBase*>(nullptr));
    } else {
      group.remove(&c);
    }
  }
  if (pCurChara == &c) pCurChara = nullptr;
  UnindexChara(c);
  const bool atCursor = pPassCursor != nullptr && *pPassCursor == it;
  const auto next = CharaList.erase(it);
  if (atCursor) {
    *pPassCursor = next;
    bCursorRemoved = true;
  }
  return next;
}




void cScenePlay::UpdateActiveFlags(bool deferShots) {
  if (!Player.empty()) Hero().CountInView();
  ActiveFlags.assign(60, 0);
  // Nothing in this pass scrolls: the view is read once for every object.
  const ScreenView view = View();
  for (cChara& c : CharaList) {
    if (CheckCharaConditions(c)) {
      c.bPresent = 1;
      c.bOnScreen = c.IsOnScreenIn(view) ? 1 : 0;
      c.UpdateActivity(ActiveFlags, view);
    } else {
      c.Hide();
    }
  }
  // A second walk: a switch set by a later character activates an earlier one too.
  for (cChara& c : CharaList) c.bTakesPart = c.bPresent != 0 && c.TakesPart(ActiveFlags, view) != 0 ? 1 : 0;
  for (cItemObj& item : ItemList) {
    item.bPresent = CheckItemConditions(item) ? 1 : 0;
    item.bOnScreen = item.bPresent != 0 && item.IsOnScreenIn(view) ? 1 : 0;
  }
  // Every shot now due takes these flags instead of the ones due before: none has moved since.
  ShotFlagView = view;
  nShotFlagsTo = nShotJoins;
  bMovingShotFlagsDue = true;
  if (!deferShots) SettleShotFlags();
}

namespace {

bool SameView(const ScreenView& a, const ScreenView& b) {
  return a.sx == b.sx && a.sy == b.sy && a.left == b.left && a.top == b.top;
}

}  // namespace

bool cScenePlay::RestingShotFlagsDue() const {
  return ShotRest.RestingCount() > 0 && (bRestingFlagsMixed || !SameView(RestingFlagView, ShotFlagView));
}

void cScenePlay::SettleShotFlags() {
  const bool restingDue = RestingShotFlagsDue();
  if (!bMovingShotFlagsDue && !restingDue) return;
  // The list holds the shots in the order they joined: the ones made since come last.
  for (cShotObj& shot : ShotList) {
    if (!ShotFlagsAreFor(shot)) break;
    if (shot.bResting != 0 ? restingDue : bMovingShotFlagsDue) shot.TakeInPlayFlags(ShotFlagView);
  }
  bMovingShotFlagsDue = false;
  RestingShotFlagsSet();
}

void cScenePlay::LayShotToRest(cShotObj& shot) {
  if (!shot.CanRest() || shot.pGroupList == nullptr) return;
  if (!ShotRest.Rest(shot, RestListOf(shot), ScrollX.nMapPixels, ScrollY.nMapPixels)) return;
  // It holds the flags of now, as the shots resting before it do unless the view has moved.
  if (ShotRest.RestingCount() == 1) {
    RestingShotFlagsSet();
  } else if (!SameView(RestingFlagView, ShotFlagView)) {
    bRestingFlagsMixed = true;
  }
}

int cScenePlay::RestListOf(const cShotObj& shot) const {
  if (shot.pGroupList == nullptr) return cShotRestIndex::kNoGroup;
  return static_cast<int>(shot.pGroupList - &ShotGroups[0]);
}

void cScenePlay::ClearShots() {
  ShotList.clear();
  for (cShotGroupList& group : ShotGroups) group.clear();
  nErasableShots = 0;
  ShotRest.Clear();
  bMovingShotFlagsDue = false;
  bRestingFlagsMixed = false;
}
