// Objects placed by the summon commands at the points of their formation.
#include "core/trunc_to_int.h"
#include "data/ed_shot.h"
#include "data/common_palette.h"
#include "data/hit_level.h"
#include "data/system_data.h"
#include "world/scene_play.h"

void cScenePlay::ChangeBlock(int px, int py, int /*facing*/, const cEdShot& record, const cEdBlock& def) {
  const int cx = TruncToInt(px + 16.5) >> 5;  // a place near the end of the range passes it
  const int cy = TruncToInt(py + 16.5) >> 5;
  // A change outside the map is left out, never wrapped into another row.
  if (cx < 0 || cy < 0 || cx >= ScrollX.nMapBlocks || cy >= ScrollY.nMapBlocks) return;
  const int index = CellIndex(cx, cy);
  const cEdBlock* cell = CellBlock(index);
  if (cell == nullptr) return;
  const bool present = cell->nPicture != 0 && CheckCellConditions(index);
  if (cell->bProtected != 0 && (SystemData.bLegacy637 != 0 || present)) return;
  const bool undoable = record.bUndoOnHero != 0 || record.bUndoOnChara != 0;
  const auto erase = [&] {
    if (CommonPalette.Blocks.empty()) {
      BlockMap.Clear(index);
    } else {
      BlockMap.PutInterned(index, CommonPalette.Blocks[0]);
    }
  };
  // The new block, taken back when it would cover an object the record protects; true when
  // it stays.
  const auto place = [&] {
    const cBlockCell saved = BlockMap.Get(index);
    BlockMap.PutInterned(index, def);
    if (BlockCoversObject(index, cx, cy, record) == 1 && undoable) {
      BlockMap.Restore(index, saved);
      return false;
    }
    return true;
  };
  switch (record.nBlockMode) {
    case 1:
      erase();
      break;
    case 0:
      place();
      break;
    case 2:
      if (ChangedCells.Contains(index)) return;
      if (present) {
        erase();
      } else if (!place()) {
        return;
      }
      ChangedCells.push_back(index);
      break;
    default:
      break;
  }
}

int cScenePlay::BlockCoversObject(int index, int cx, int cy, const cEdShot& record) {
  const double left = 32.0 * cx;
  const double top = 32.0 * cy;
  const double right = left + 32 - 0.1;
  const double bottom = top + 32 - 0.1;
  const auto covers = [&](cCharaBase& c) {
    return c.bDead == 0 && c.x <= right && c.right >= left && c.y <= bottom && c.bottom >= top &&
           HitKind(index, c.nGroup) != 0;
  };
  for (cPlayer& hero : Player) {
    if (!covers(hero)) continue;
    hero.nSqueezeGrace = 2;
    if (record.bUndoOnHero != 0) return 1;
  }
  for (cChara& c : CharaList) {
    if (c.bPresent == 0 || !covers(c)) continue;
    c.nSqueezeGrace = 2;
    if (record.bUndoOnChara != 0) return 1;
  }
  return 0;
}

namespace {

// A summon record's lifetime in sub-steps, or none when its switch is off.
std::int32_t SummonLifetime(const cEdShot& record, int subSteps) {
  if (record.bLifeLimited == 0) return kLifetimeUnlimited;
  // A 16-bit time of at most 100 sub-steps a frame fits in 32 bits.
  return static_cast<std::int32_t>(TenthsToSubSteps(record.nLife, subSteps));
}

}  // namespace

void cScenePlay::SpawnCharaByCommand(const cEdChara& def, int px, int py, int facing, int group,
                                     const cEdShot& record) {
  cEdChara d = def;
  d.nFacing = static_cast<std::uint8_t>(facing);
  d.nGroup = static_cast<std::uint8_t>(group);
  if (record.bNoScore != 0) d.nScore = 0;
  for (int i = 0; i <= d.nCopies; ++i) {
    cChara c;
    // The start position counts the margin once more, as the placements' do; the box goes to
    // the formation point, which is the top-left corner of the new character's picture.
    c.Init(nCharaNumber, d, nullptr, ScrollX.CellCentreDots(0) + px, ScrollY.CellCentreDots(0) + py, i);
    c.x = px + c.Rect.offX + d.CopyOffsetX(i, d.nFacing);
    c.y = py + c.Rect.offY + d.CopyOffsetY(i, d.nFacing);
    c.SetRightFromX();
    c.SetBottomFromY();
    if (!c.IsInStage(true)) continue;
    c.OnMovedX();
    c.OnMovedY();
    CharaList.push_back(c);
    cChara& added = CharaList.back();
    added.UpdateScreenRect();
    // One summoned into a wall or a solid character is taken out again.
    if (IsBlocked(added)) {
      CharaList.pop_back();
      continue;
    }
    added.nLifetime = SummonLifetime(record, Units.subSteps);
    IndexChara(added);
    AddToGroup(added);
    ++nCharaNumber;
  }
}

void cScenePlay::SpawnItemByCommand(const cEdItem& def, int px, int py, const cEdShot& record) {
  cItemObj item;
  item.Init(nItemNumber, def, 0);
  // The formation point is the picture's top-left corner; the template's own nudge follows.
  item.x = px + item.Rect.offX + def.nOffsetX;
  item.y = py + item.Rect.offY + def.nOffsetY;
  item.SetRightFromX();
  item.SetBottomFromY();
  if (!item.IsInStage(true)) return;
  item.ClampX(2);
  item.ClampY(2);
  item.nLifetime = SummonLifetime(record, Units.subSteps);
  ItemList.push_back(item);
  ++nItemNumber;
}
