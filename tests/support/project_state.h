#pragma once

#include <cstdint>

#include "core/record_version.h"
#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/system_data.h"
#include "data/world_map.h"
#include "flow/arrange.h"
#include "world/effect_tables.h"

namespace testsupport {

// The process-wide project state the start-up fills (database and its run tables, read context,
// system data, world map, common palette, record layout, arrange limits), taken while it lives
// and put back when it ends, so that a fixture that loads a project leaves none of it to the
// next test.
class ScopedProjectState {
 public:
  ScopedProjectState()
      : database_(Database),
        context_(ProjectDataContext()),
        system_(SystemData),
        worldMap_(WorldMap),
        palette_(CommonPalette),
        animeSteps_(AnimeStepTables),
        effectSteps_(EffectStepTables),
        charaForward_(CharaEffectsForward),
        charaBackward_(CharaEffectsBackward),
        scrForward_(ScrEffectsForward),
        scrBackward_(ScrEffectsBackward),
        arrange_(ArrangeLimits),
        version_(CurrentVersion),
        stripCR_(StripCRFlag) {}
  ScopedProjectState(const ScopedProjectState&) = delete;
  ScopedProjectState& operator=(const ScopedProjectState&) = delete;
  ~ScopedProjectState() {
    Database = database_;
    ProjectDataContext() = context_;
    SystemData = system_;
    WorldMap = worldMap_;
    CommonPalette = palette_;
    AnimeStepTables = animeSteps_;
    EffectStepTables = effectSteps_;
    CharaEffectsForward = charaForward_;
    CharaEffectsBackward = charaBackward_;
    ScrEffectsForward = scrForward_;
    ScrEffectsBackward = scrBackward_;
    ArrangeLimits = arrange_;
    CurrentVersion = version_;
    StripCRFlag = stripCR_;
  }

 private:
  cDatabase database_;
  DataReadContext context_;
  cSystemData system_;
  cWorldMap worldMap_;
  cCommonPalette palette_;
  AnimeStepTable animeSteps_;
  AnimeStepTable effectSteps_;
  cVector<cCharaEffect> charaForward_;
  cVector<cCharaEffect> charaBackward_;
  cVector<cScrEffect> scrForward_;
  cVector<cScrEffect> scrBackward_;
  cVector<cVector<ParamDesc>> arrange_;
  std::int32_t version_;
  std::int32_t stripCR_;
};

}  // namespace testsupport
