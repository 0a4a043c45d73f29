#pragma once

#include <cstdint>

#include "core/record_base.h"
#include "data/field_bounds.h"

// Ranking kinds a play mode can keep, the index of a RankKinds flag.
enum RankKind : int {
  kRankScore = 0,
  kRankTimeLeft = 1,
  kRankClearTime = 2,
  kRankHpLeft = 3,
  kRankSpLeft = 4,
  kRankKindCount = 5,
};

// The ranking settings of one play mode.
class cSysModeEntry : public cData {
 public:
  // Five kinds, none kept.
  cSysModeEntry();
  cSysModeEntry(const cSysModeEntry&) = default;
  cSysModeEntry& operator=(const cSysModeEntry&) = default;

  void RegisterFields(std::int32_t version) override;
  bool Read(RecordReader& in) override;
  void Write(RecordWriter& out) override;

  // The ranking switch's row; each kind's byte is only told apart from 0, like the switch.
  static std::vector<BoundView<cSysModeEntry>> BoundRows();

  std::int32_t bRanking = 0;     // rankings are recorded in this mode
  cVector<std::uint8_t> RankKinds;  // one flag per RankKind
};
