#pragma once

// A tiny stage of the world fixture with the real flow engine serving its characters, and
// builders for the commands the tests give them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/flow_engine_link.h"
#include "data/ed_command.h"
#include "data/ed_flow.h"
#include "flow/arrange.h"
#include "flow/flow_world_seam.h"
#include "support/world_fixture.h"
#include "world/flow_link.h"

namespace testsupport {

struct EngineWorld {
  explicit EngineWorld(std::vector<std::string> rows) : world(std::move(rows)) {
    InitArrangeLimits();  // as the start-up does
    SetFlowLink(&FlowEngineLink());
    SetFlowWorld(&PlaySceneFlowWorld());
  }
  ~EngineWorld() { SetFlowWorld(nullptr); }
  EngineWorld(const EngineWorld&) = delete;
  EngineWorld& operator=(const EngineWorld&) = delete;
  worldtest::WorldFixture world;
};

// A character command of a kind with its integer parameters.
inline cEdCommand Worker(int kind, std::vector<std::int32_t> params) {
  cEdCommand c;
  c.nKind = static_cast<std::uint8_t>(kind);
  for (std::int32_t p : params) c.params.push_back(p);
  return c;
}

inline cEdFlow FlowOf(int trigger, std::initializer_list<cEdCommand> commands) {
  cEdFlow flow;
  flow.nTrigger = static_cast<std::uint8_t>(trigger);
  for (const cEdCommand& c : commands) flow.commands.push_back(c);
  return flow;
}

}  // namespace testsupport
