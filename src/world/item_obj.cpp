/*
 * Sets up a pickup item from its editor definition and puts it on a grid cell. Init must run
 * first, since PlaceAtCell reads the scale that Init settles.
 */
#include "world/item_obj.h"

#include "world/flow_link.h"
#include "world/scene_play.h"

namespace {

cScenePlay& Scene() { return *PlaySceneGlobal; }

}  // namespace

const AnimeStepTable& ItemAnimes() {
  static const AnimeStepTable table = [] {
    AnimeStepTable t(1);
    t[0] = cVector<AnimeStep>{{0, 16, 0}, {1, 16, 0}, {kAnimeLoop, 0, 0}};
    return t;
  }();
  return table;
}

cItemObj::cItemObj() { Def.nScale = 1; }

void cItemObj::KeepFootOnScale(int newScale, int oldScale) {
  if (newScale == oldScale) return;
  // Moving y up by the scale change times the base height keeps the bottom edge still: from scale
  // 1 to 3 with a sum of 20, y goes up by 40.
  y -= static_cast<double>(newScale - oldScale) * (nBaseHeight + Rect.baseOffY);
  ClampY(2);
}

void cItemObj::Init(int number, const cEdItem& def, int temporary) {
  const cStageData& st = Scene().Stage;
  Def = def;
  if (Def.nScale == 0) Def.nScale = 1;
  const int w = st.nItemBox[0];
  const int h = st.nItemBox[1];
  // The item's box is centred in its 32 by 32 cell: a box of 20 by 12 starts at 6, 10.
  Setup(number, 0, 0, 0, Def.nPicture, &ItemAnimes(), 0, 16 - w / 2, 16 - h / 2, w, h, 32, 32, 0, 1, 0);
  bFollowScroll = 0;
  bTemporary = temporary;
  if (temporary != 0) {
    bPresent = 1;
  } else {
    SetScale(Def.nScale, 1);
  }
  FlowLink().UnrollLoops(Def.commands);
}

void cItemObj::PlaceAtCell(int column, int row) {
  const cScenePlay& s = Scene();
  x = s.ScrollX.CellDots(column) + Rect.offX + 0.5;
  y = Rect.offY + s.ScrollY.CellDots(row);
  const int k = Def.nScale;
  if (k != 1) {
    KeepCentreX(k, 1);
    KeepFootOnScale(k, 1);
  }
  ClampX(2);
  ClampY(2);
}
