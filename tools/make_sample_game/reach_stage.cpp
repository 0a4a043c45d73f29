#include "make_sample_game/reach_stage.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "data/command_tables.h"
#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/project_paths.h"
#include "data/stage_data.h"
#include "make_sample_game/chara_pictures.h"
#include "make_sample_game/game_files.h"
#include "make_sample_game/sample_definitions.h"
#include "make_sample_game/sample_flows.h"
#include "make_sample_game/sample_names.h"
#include "make_sample_game/stage_builder.h"
#include "make_sample_game/tunes.h"

namespace sample {

namespace {

using namespace flows;

constexpr int kWidth = 20;
constexpr int kRows = 15;  // one screen: everything stays in view, so every character draws
constexpr int kFloor = 12;
constexpr int kBitmapKind = 4;  // a character drawn from a character bitmap entry
// How an effect run plays: forwards, backwards, or there and back.
constexpr int kForwards = 0;
constexpr int kBackwards = 1;
constexpr int kThereAndBack = 2;
constexpr int kOnItself = 1;  // an effect's place: centred on the character that runs it

int Count(std::size_t size) { return static_cast<int>(size); }

cEdCommand Command(std::uint8_t kind, std::vector<std::int32_t> params) {
  cEdCommand command;
  command.nSet = kCharaCommandSet;
  command.nKind = kind;
  command.bNoWait = 1;
  command.params.assign(params.begin(), params.end());
  return command;
}

cEdCommand ScreenEffect(int effect, int playType) { return Command(kCmdRunScrEffect, {effect, playType, 0}); }
cEdCommand CharaEffect(int effect) { return Command(kCmdRunCharaEffect, {effect, kThereAndBack, 0}); }
cEdCommand Effect(int effect, int percent) { return Command(kCmdRunEffect, {effect, kOnItself, 0, 0, 0, 0, percent, 0}); }
cEdCommand Anime(int anime) { return Command(kCmdRunAnime, {anime}); }
cEdCommand AnimeSet(int set) { return Command(kCmdChangeAnimeSet, {set}); }
cEdCommand Graphic(int kind, int picture) { return Command(kCmdChangeGraphic, {kind, picture, 0}); }
cEdCommand Music(int bgm) { return Command(kCmdPlayBgm, {bgm, 1}); }

// Each flow runs its commands once and then rests past the play a fuzz input gets: an effect
// drawn frame after frame costs much more than a plain frame in the checking build, and a seed
// must play well within the fuzzer's time for one input on a busy machine.
constexpr int kRestTenths = 600;
// Longer than any of the sample's screen effects (60 frames at most) and well within the play.
constexpr int kScreenEffectRunOutTenths = 11;

// A character of the hero's side that the hero's shots and swords pass by, that never hurts
// the hero and cannot be hurt: it stays to run its flow for the whole play.
cEdChara Actor(const char* name, int graphicKind, int picture, int animeSet, std::initializer_list<cEdCommand> commands) {
  cEdChara chara;
  chara.strName = name;
  chara.nGraphicKind = static_cast<std::uint8_t>(graphicKind);
  chara.nPicture = static_cast<std::uint16_t>(picture);
  chara.nAnimeSet = static_cast<std::uint16_t>(animeSet);
  chara.nOperator = 1;
  chara.nGroup = kHeroGroup;
  chara.nInvincible = 1;
  chara.nMaxHp = 1;
  chara.nHeldItem = -1;
  chara.flows.push_back(Flow(kTriggerAlways, {}, commands));
  return chara;
}

void AddCharaBitmaps(cDatabase& db) {
  cEdBmpCharaExc single;
  single.strName = "Spare sheet, single cells";
  single.strBitmap = "bmp\\Character2.bmp";
  db.CharaBitmaps.push_back(single);
  cEdBmpCharaExc large;
  large.strName = "Spare sheet, large cells";
  large.strBitmap = "bmp\\Character1.bmp";
  large.bLargeCell = 1;
  large.nCellSize = 2;
  db.CharaBitmaps.push_back(large);
}

// The palette entries of the stage's characters, appended to the palette; the entry of each,
// in the order of the list returned.
std::vector<int> AddActors(const cDatabase& db, cCommonPalette& palette) {
  std::vector<cEdChara> actors;
  const int bitmaps = Count(db.CharaBitmaps.size());
  const int sets = Count(db.AnimeSets.size());
  // One character a character effect, drawn from the character bitmap entries in turn. A
  // large-cell entry's first character is drawn at scale 1, its cell shrunk; the next ones at
  // the entry's own cell size, the cell drawn as it stands.
  bool shrunkLargeCell = false;
  for (int e = 1; e < Count(db.CharaEffects.size()); ++e) {
    const int bitmap = bitmaps > 1 ? 1 + (e - 1) % (bitmaps - 1) : 0;
    cEdChara actor = Actor("Reach: character effect", kBitmapKind, bitmap, (e - 1) % sets, {CharaEffect(e)});
    const cEdBmpCharaExc& entry = db.CharaBitmaps[static_cast<std::size_t>(bitmap)];
    if (entry.bLargeCell != 0) {
      if (shrunkLargeCell) actor.nGiant = static_cast<std::uint8_t>(entry.nCellSize);
      shrunkLargeCell = true;
    }
    actors.push_back(actor);
  }

  cEdChara screen = Actor("Reach: screen effects", 1, charapic::kWisp, animeset::kStill, {});
  cEdFlow& screenFlow = screen.flows[0];
  for (int e = 1; e < Count(db.ScrEffects.size()); ++e) {
    for (const int playType : {kForwards, kBackwards}) {
      screenFlow.commands.push_back(ScreenEffect(e, playType));
      screenFlow.commands.push_back(Wait(1));
    }
  }
  // The last one runs to its own end, which clears it; record 0 then stops none.
  screenFlow.commands.push_back(ScreenEffect(1, kForwards));
  screenFlow.commands.push_back(Wait(kScreenEffectRunOutTenths));
  screenFlow.commands.push_back(ScreenEffect(0, kForwards));
  actors.push_back(screen);

  cEdChara shows = Actor("Reach: pictures, effects, swords, sounds, music", 1, charapic::kWizard, animeset::kWalker, {});
  cEdFlow& showFlow = shows.flows[0];
  for (int p = 1; p < Count(db.Pictures.size()); ++p) showFlow.commands.push_back(ShowPicture(p, 5));
  // At its own size an effect draws from its plain sheet; at another size its record's cells
  // are stretched.
  for (int e = 1; e < Count(db.Effects.size()); ++e) {
    for (const int percent : {100, 200}) {
      showFlow.commands.push_back(Effect(e, percent));
      showFlow.commands.push_back(Wait(1));
    }
  }
  for (int s = 0; s < Count(db.SwordTypes.size()); ++s) showFlow.commands.push_back(Swing(s, 0, effect::kNone));
  for (int s = 1; s < Count(db.Sounds.size()); ++s) showFlow.commands.push_back(PlaySound(s));
  for (int m = 1; m < Count(db.Bgms.size()); ++m) {
    showFlow.commands.push_back(Music(m));
    showFlow.commands.push_back(Wait(1));
  }
  actors.push_back(shows);

  cEdChara poses = Actor("Reach: animations, sets and bitmaps", 1, charapic::kFrog, animeset::kWalker, {});
  cEdFlow& poseFlow = poses.flows[0];
  // Each animation also named as a command's own, so that its frames up to the first held one
  // are counted into the flow's lead-ins.
  for (int a = 1; a < Count(db.Animes.size()); ++a) {
    poseFlow.commands.push_back(Anime(a));
    cEdCommand wait = Wait(1);
    wait.nAnime = static_cast<std::int16_t>(a);
    poseFlow.commands.push_back(wait);
  }
  for (int s = 0; s < sets; ++s) {
    poseFlow.commands.push_back(AnimeSet(s));
    poseFlow.commands.push_back(Wait(1));
  }
  for (int b = 1; b < bitmaps; ++b) {
    poseFlow.commands.push_back(Graphic(kBitmapKind, b));
    poseFlow.commands.push_back(Wait(1));
  }
  poseFlow.commands.push_back(Graphic(1, charapic::kFrog));
  actors.push_back(poses);

  std::vector<int> entries;
  for (cEdChara& actor : actors) {
    actor.flows[0].commands.push_back(Wait(kRestTenths));
    entries.push_back(Count(palette.Charas.size()));
    palette.Charas.push_back(actor);
  }
  return entries;
}

}  // namespace

bool AddReachStage(std::string& error) {
  AddCharaBitmaps(Database);
  Database.FillReadContext(ProjectDataContext());
  const std::vector<int> actors = AddActors(Database, CommonPalette);
  ProjectDataContext().commonPalette = CommonPalette.PaletteView();

  StageBuilder builder(CommonPalette, kWidth, kRows);
  builder.Ground(0, kWidth - 1, kFloor);
  builder.Column(0, 0, kFloor - 1, blockdef::kCastle);
  builder.Column(kWidth - 1, 0, kFloor - 1, blockdef::kCastle);
  builder.Chara(2, kFloor - 1, charadef::kHero);
  // Two columns apart: a character at twice the scale is two blocks across.
  for (std::size_t i = 0; i < actors.size(); ++i) builder.Chara(4 + (2 * static_cast<int>(i)) % (kWidth - 5), kFloor - 1, actors[i]);
  cStageData stage;
  builder.Fill(stage);
  stage.nBgm = bgm::kMeadow;
  stage.bBgmLoop = 1;
  stage.bShowStatus = 1;
  stage.strText = "Every record";

  GameFiles files;
  files.SaveList(Database.CharaBitmaps, ProjectPaths[kPathBmpCharaExcDb]);
  files.SaveRecord(CommonPalette, ProjectPaths[kPathCommonPalette]);
  files.SaveRecord(stage, std::string(kStageReach) + kStageRevision);
  error = files.Error();
  return files.Ok();
}

}  // namespace sample
