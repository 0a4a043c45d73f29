#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/record_base.h"
#include "data/field_bounds.h"

// The range the kit's editor allows a parameter of one kind, and the value it starts at.
struct EffectParamRow {
  std::int32_t low;
  std::int32_t high;
  std::int32_t initial;
};

// A parameterised effect: a kind (0 none) and five parameters whose meaning depends on it.
// Character effects (CharaEffect.dat) change how one character is drawn, screen effects
// (ScrEffect.dat) the whole screen; both share this layout.
class cEdParamEffect : public cData {
 public:
  static constexpr int kParamCount = 5;
  // The parameter rows of one kind, index = parameter.
  using KindRows = std::array<EffectParamRow, kParamCount>;

  void RegisterFields(std::int32_t version) override;

  std::int32_t nKind = 0;
  std::int32_t nParam[kParamCount] = {};
  std::string strName;

 protected:
  // A new effect is of kind 1.
  cEdParamEffect();
  cEdParamEffect(const cEdParamEffect&) = default;
  cEdParamEffect& operator=(const cEdParamEffect&) = default;

  // A parameter of one kind that old files leave at 0: it gets the initial value of its row.
  struct ParamFixUp {
    std::int32_t kind;
    int param;  // 0-based
  };
  // Reads the record, gives old files' parameters their rows' initial values, then holds the
  // kind to the rows' kinds.
  bool ReadHeld(RecordReader& in, std::span<const ParamFixUp> fixUps, std::span<const KindRows> rows);

 private:
  static constexpr std::int32_t kParamFixUpsUpTo = 510;
};

class cEdCharaEffect : public cEdParamEffect {
 public:
  cEdCharaEffect() = default;
  cEdCharaEffect(const cEdCharaEffect&) = default;
  cEdCharaEffect& operator=(const cEdCharaEffect&) = default;

  bool Read(RecordReader& in) override;

  // Index = kind; the kinds a file may name are those of the rows.
  static std::span<const KindRows> ParamRows();
};

class cEdScrEffect : public cEdParamEffect {
 public:
  cEdScrEffect() = default;
  cEdScrEffect(const cEdScrEffect&) = default;
  cEdScrEffect& operator=(const cEdScrEffect&) = default;

  bool Read(RecordReader& in) override;

  static std::span<const KindRows> ParamRows();
};
