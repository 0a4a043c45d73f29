// The distance of a warp by direction, on a real character: always in half blocks, whatever
// unit its movement record names, with the step of each copy of a multiple placement added.
#include <gtest/gtest.h>

#include <string>

#include "data/ed_move.h"
#include "flow/warp_target_commands.h"
#include "support/engine_world.h"
#include "support/flow_commands.h"

namespace {

constexpr double kInverseRootTwo = 0.7071067811865476;

TEST(WarpDistanceWorldTest, TheDistanceIsInHalfBlocksWhateverTheUnitAndGrowsByCopy) {
  struct Case {
    const char* name;
    int direction;  // 3 right, 10 up-right
    int distance, step, copy;
    int unit;  // 0 half blocks, 1 dots
    double dx, dy;
  };
  const double diagonal = 64 * kInverseRootTwo;
  const Case cases[] = {
      {"up-right 4, the unit dots", 10, 4, 0, 0, 1, diagonal, -diagonal},
      {"up-right 4, the unit half blocks", 10, 4, 0, 0, 0, diagonal, -diagonal},
      {"right 1, the unit dots: 16 dots, not 1", 3, 1, 0, 0, 1, 16, 0},
      {"right 1 and 1 for each copy, copy 3", 3, 1, 1, 3, 1, 64, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::EngineWorld w({"..........", "..........", "..........", ".H........", "##########"});
    w.world.Build();
    w.world.Step(3);
    cPlayer& hero = w.world.Hero();
    hero.nGroupIndex = static_cast<std::int16_t>(c.copy);
    const double x = hero.x, y = hero.y;
    cEdCommand warp = testsupport::WarpCommand(0, c.direction, c.distance);
    warp.pMove->nDistanceStep = static_cast<std::int16_t>(c.step);
    warp.pMove->nDistUnit = static_cast<std::uint8_t>(c.unit);
    CmdWarp(hero, warp);
    EXPECT_NEAR(hero.x - x, c.dx, 1e-9);
    EXPECT_NEAR(hero.y - y, c.dy, 1e-9);
  }
}

}  // namespace
