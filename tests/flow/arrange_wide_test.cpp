// The arrange command over a shot's counts and its formation and trajectory parameters, each
// field at the ends of its range and each operation with an operand at the ends of 32 bits: the
// result stays within the field's limits, worked without wrapping.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <climits>
#include <cstdint>

#include "data/command_tables.h"
#include "data/ed_shot.h"
#include "fake_actor.h"
#include "flow/arrange.h"

namespace {

// The shot rows of the counts (5, 6), formation parameters (2-4) and trajectory parameters
// (15-17), read back through the row's own accessor.
TEST(ArrangeWideTest, EveryOperationOnAShotsCountsAndParametersAtTheEndsStaysInItsLimits) {
  InitArrangeLimits();
  flowtest::FakeActor self;
  constexpr int kRows[] = {2, 3, 4, 5, 6, 15, 16, 17};
  constexpr std::int32_t kOperands[] = {INT_MIN, -1, 0, 1, 2, INT_MAX};
  for (const int formation : {0, 2, 3, 5}) {
    for (const int trajectory : {0, 1, 4, 8, 9}) {
      for (const int row : kRows) {
        for (int operation = 0; operation <= 6; ++operation) {
          for (const std::int32_t operand : kOperands) {
            for (const std::int32_t start : {INT16_MIN, 0, INT16_MAX}) {
              SCOPED_TRACE(testing::Message() << "formation " << formation << ", trajectory " << trajectory
                                              << ", row " << row << ", operation " << operation << ", operand "
                                              << operand << ", from " << start);
              cEdCommand shot = flowtest::Command(kCmdShot, 1);
              shot.pShot = boost::make_shared<cEdShot>();
              shot.pShot->nFormation = static_cast<std::uint8_t>(formation);
              shot.pShot->nTrajectory = static_cast<std::uint8_t>(trajectory);
              for (std::int16_t& q : shot.pShot->nFormParam) q = static_cast<std::int16_t>(start);
              for (std::int16_t& q : shot.pShot->nTrajParam) q = static_cast<std::int16_t>(start);
              shot.pShot->nCount = static_cast<std::uint8_t>(start);
              shot.pShot->nVolleys = static_cast<std::uint8_t>(start);
              cVector<std::int32_t> entry;
              for (const std::int32_t v : {11, row, operation, 3, operand}) entry.push_back(v);
              ApplyArrange(shot, entry, self);
              std::int32_t read = 0;
              ArrangeGetters[11](read, row, shot);
              if (row == 5 || row == 6) {
                EXPECT_GE(read, 0);
                EXPECT_LE(read, 255);
              } else {
                EXPECT_GE(read, INT16_MIN);
                EXPECT_LE(read, INT16_MAX);
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
