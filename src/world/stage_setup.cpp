// The field of a stage as play begins.
#include <cstdlib>
#include <vector>

#include "core/game_random.h"
#include "core/close_request.h"
#include "core/game_requests.h"
#include "core/program_state.h"
#include "core/report_log.h"
#include "core/timing.h"
#include "data/data_read_context.h"
#include "data/play_stage_file.h"
#include "data/surface_defs.h"
#include "data/system_data.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/palette_effects.h"
#include "gfx/render_target.h"
#include "gfx/surface_records.h"
#include "gfx/surface_table.h"
#include "input/input.h"
#include "input/menu_cursor.h"
#include "input/replay.h"
#include "world/flow_link.h"
#include "world/scene_play.h"

std::uint32_t StageSeed() {
  if (const char* text = std::getenv("KESTREL_SEED"); text != nullptr && *text != '\0') {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (*end == '\0') return static_cast<std::uint32_t>(value);
  }
  return ClockMs();
}

void cScenePlay::RequestBgm(int number, int loop) {
  SaveDataCur.m_bBgmLoop = loop;
  SendToMainWindow(kRequestMusic, 4, number);
}

void cScenePlay::SetStage(int reload, int fromStart) {
  if (SceneMgr.TitleChoice == kTitleReplay) {
    // Playback repeats the recorded attempt from its file: the stage and the progress as it
    // began, its words from the first, its seed.
    cStageData scratch;
    if (Replay0.ReadFile(StageFilePath, Stage, scratch, SaveDataCur) == 0) {
      ErrLogf("%s の読み込みに失敗！", StageFilePath.c_str());
      PostCloseRequest();
    }
    ProjectDataContext().stagePalette = Stage.PaletteView();
    nSeed = static_cast<std::uint32_t>(Replay0.m_nSeed);
  } else {
    if (reload != 0) Stage.AssignStartState(StageStart);
    if (SystemData.bRecordReplay != 0) {
      // The attempt before this one is kept for F2; this one is recorded afresh.
      SaveDataRpl1 = SaveDataRpl0;
      SaveDataRpl0 = SaveDataCur;
      Replay1 = Replay0;
      Replay0.Clear();
      nSeed = StageSeed();
      Replay0.m_nSeed = static_cast<std::int32_t>(nSeed);
    }
  }
  // The status the hero carries from the stage before, into its placement before it is built.
  if (Stage.bApplyHeroStatus != 0) {
    const int heroIndex = Stage.FindHero();
    if (heroIndex >= 0) SaveDataCur.ApplyHeroStatus(0, Stage.Charas[heroIndex], Stage);
  }
  // Music: a fresh start leaves the stage's music playing when the stage keeps it; a retry
  // asks only when another music plays.
  const int playing = SaveDataCur.m_nBgm;
  if (fromStart != 0) {
    if (!(Stage.bKeepBgm != 0 && playing == Stage.nBgm && Stage.nBgm != 0)) RequestBgm(Stage.nBgm, Stage.bBgmLoop);
  } else if (playing != Stage.nBgm) {
    RequestBgm(Stage.nBgm, Stage.bBgmLoop);
  }
  SceneMgr.CurBgm = 0;
  SetupField(nSeed);
}

void cScenePlay::PrepareStageStart() {
  MessageList.clear();
  EffectList.clear();
  ScreenEffect = cScrEffectRun{};
  Tint = cScreenTint{};
  Modal.m_nCount = 0;
  RemoveAllPictures();
  DDReleaseSurfaceList(MessageSurfaces);
  MessageSurfaceDefs.clear();
  nStageEnd = 0;
  nReady = nReady2 = 0;
  if (Stage.bTimeLimit != 0) {
    nTimeLeft = Stage.nTimeLimit;
    bNoTimeLimit = 0;
  } else {
    nTimeLeft = 999;
    bNoTimeLimit = 1;
  }
  nPlayFrames = nPlayTime = 0;
  ActiveFlags.assign(60, 0);
  ChangedCells.clear();
  nNextStageNumber = 0;
  nSubStep = nSubStepTotal = 0;
  SaveDataCur.m_nScore = 0;
  if (SceneMgr.TitleChoice == kTitleReplay || (FromEditor.load() != 0 && DirectPlayFlag.load() != 0)) {
    SaveDataCur.ClearCounters();
  }
  SaveDataCur.TakeSnapshot();
  for (cInput& input : PlayerInputs) {
    input.ClearHistory();
    input.ResetEvents();
  }
  MenuCursor.Reset();
  FrameCounter(0, 0);
  for (cEdBackground& background : Stage.Backgrounds) {
    background.dSelfScrollPosX = background.dSelfScrollPosY = 0.0;
  }
  // A tint cut short (a flash frozen by the pause, a death during a tint) leaves its colours on
  // the display's palette; the stage starts again from the game's own.
  if (DDInitialised != 0 && DDBpp == 8) {
    std::copy(std::begin(DDPalette), std::end(DDPalette), std::begin(DDPaletteSaved));
    DDShowPalette(DDPaletteSaved);
  }
  // A rate of 0 or less is no rate to pace by (a frame would last 1000 / rate ms): the stage
  // plays on at the rate already set (60 when the play scene was just entered).
  if (Stage.nFrameRate > 0) SceneMgr.FrameRate = Stage.nFrameRate;
}

void cScenePlay::SpawnCharas(int blockX, int blockY, const cEdChara& placement, const cItemObj* heldItem) {
  cEdChara d = placement;
  for (int i = 0; i <= d.nCopies; ++i) {
    cChara c;
    c.Init(nCharaNumber, d, heldItem, ScrollX.CellCentreDots(blockX), ScrollY.CellCentreDots(blockY), i);
    c.SetCell(blockX, blockY);
    const int ox = d.CopyOffsetX(i, d.nFacing);
    const int oy = d.CopyOffsetY(i, d.nFacing);
    c.x += ox;
    c.right += ox;
    c.y += oy;
    c.bottom += oy;
    if (!c.IsInStage(true)) continue;
    c.OnMovedX();
    c.OnMovedY();
    CharaList.push_back(c);
    CharaList.back().UpdateScreenRect();
    IndexChara(CharaList.back());
    ++nCharaNumber;
  }
}

void cScenePlay::PlaceHero(cEdChara& p) {
  cSaveData& save = SaveDataCur;
  // The start a clear gave for this stage is written into the placement, as the retries of the
  // stage then find it.
  const bool nextStart = save.m_bNextStart != 0;
  if (nextStart) p.nFacing = static_cast<std::uint8_t>(save.m_nNextDir);
  cPlayer& hero = Hero();
  hero.Init(nCharaNumber++, p, ScrollX.CellCentreDots(p.x), ScrollY.CellCentreDots(p.y));
  if (nextStart) {
    const std::uint16_t column = static_cast<std::uint16_t>(save.m_nNextX);
    const std::uint16_t row = static_cast<std::uint16_t>(save.m_nNextY);
    p.x = static_cast<std::int16_t>(column);
    p.y = static_cast<std::int16_t>(row);
    hero.SetCell(column, row);
  }
  const int ox = p.CopyOffsetX(0, p.nFacing);
  const int oy = p.CopyOffsetY(0, p.nFacing);
  hero.x += ox;
  hero.right += ox;
  hero.y += oy;
  hero.bottom += oy;
  if (Stage.bApplyHeroStatus != 0) save.GetHeroValues(0, &hero.nHp, &hero.nSp);
  // The stage banner already shows the hero in its resting motion, flying or standing.
  hero.Anime.Set(hero.RestingMotion(), 1);
}

void cScenePlay::SetupField(std::uint32_t seed) {
  ErrLogf("In SetStage");
  nFrame = 0;
  CharaGroups.assign(8, cList<cCharaBase*>{});
  CharaList.clear();
  ItemList.clear();
  ClearShots();
  SeedGameRandom(seed);
  nCharaNumber = nItemNumber = nShotNumber = 0;
  SetUnits(Stage.nHitLevel, Stage.dGravity);
  // The hero exists even when the set-up stops, so that the frames until the close draw.
  Player.assign(1, cPlayer{});
  if (!BuildBlockMap()) return;
  ResetIndexes();
  ErrLogf("A");
  const int heroIndex = Stage.FindHero();
  if (heroIndex >= 0) PlaceHero(Stage.Charas[heroIndex]);
  cPlayer& hero = Hero();
  IndexChara(hero);
  ErrLogf("B");
  ScrollX.dPos = hero.x - 320 + (hero.nWidth / 2);
  ScrollX.Clamp();
  ScrollY.dPos = hero.y - 240 + (hero.nHeight / 2);
  ScrollY.Clamp();
  hero.UpdateScreenRect();
  RebuildDarkness();
  StageVars.assign(255, 0);
  // An item a character holds comes with it and is not placed again on its own.
  std::vector<char> held(Stage.Items.size(), 0);
  for (int i = 0; i < static_cast<int>(Stage.Charas.size()); ++i) {
    const cEdChara& c = Stage.Charas[i];
    // Only computer-operated placements are characters; a second player-operated one stays
    // out of the field, as only the first of them is the hero.
    if (i == heroIndex || c.nPicture == 0 || c.nOperator == 0) continue;
    // The kit writes a new placement's held item as 0, so a stage without item placements names
    // an item it does not have: that is legitimate data, not damage, and closing the program at
    // every start of such a stage would lock its players out. Unlike the other lists read through
    // the checked access, an index outside the item placements holds nothing, with one line in
    // the report log, and the stage is played all the same.
    const bool holds = c.nHeldItem >= 0 && c.nHeldItem < static_cast<int>(held.size());
    if (!holds) {
      if (c.nHeldItem != kNoHeldItem) {
        Log("stage: character placement %d holds item %d of %d; it holds none", i, c.nHeldItem,
            static_cast<int>(held.size()));
      }
      SpawnCharas(c.x, c.y, c);
      continue;
    }
    cItemObj item;
    item.Init(nItemNumber++, Stage.Items[c.nHeldItem], 1);
    SpawnCharas(c.x, c.y, c, &item);
    held[c.nHeldItem] = 1;
  }
  // A placement of picture 0 lies in the field like any other: touching it gives nothing (a
  // touch needs a picture), but the hero still fires its item trigger on it.
  for (int i = 0; i < static_cast<int>(Stage.Items.size()); ++i) {
    if (held[i] == 0) SpawnItem(Stage.Items[i]);
  }
  for (const char* line : {"11", "12", "C", "D"}) ErrLogf("%s", line);
  AddToGroup(hero);
  for (cChara& c : CharaList) AddToGroup(c);
  const auto anySide = [](const cStageParam& p) { return p.bLeft | p.bRight | p.bTop | p.bBottom; };
  bEraseCharas = anySide(Stage.Ranges[kRangeEraseCharas]) != 0;
  bEraseBlockCharas = anySide(Stage.Ranges[kRangeEraseBlockCharas]) != 0;
  bEraseItems = anySide(Stage.Ranges[kRangeEraseItems]) != 0;
  PrepareStageStart();
  // Stage start: the hero, then the characters, each removed at once when its flows asked.
  const bool everyone = SystemData.bLegacy697 != 0;
  if (!everyone) UpdateActiveFlags();
  hero.FireTrigger(18);
  for (auto it = CharaList.begin(); it != CharaList.end();) {
    if (!everyone && it->bPresent == 0) {
      ++it;
      continue;
    }
    it->FireTrigger(18);
    if (it->bKillRequest != 0) {
      it = RemoveChara(it);
    } else if (it->nHp <= 0) {
      DefeatChara(*it);
      it = RemoveChara(it);
    } else {
      ++it;
    }
  }
  UpdateActiveFlags();
  bStatusOn = Stage.bShowStatus;
  DDSetVirtualBackBuffer(0);
  ErrLogf("Out SetStage");
}
