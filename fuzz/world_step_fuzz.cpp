// Builds a stage from arbitrary bytes (size, hit level, gravity, cells of every kind and
// effect, characters of every flight kind, group, scale and power, block characters) and
// plays 60 frames of it with flows that move, summon, warp and kill. Whatever the bytes,
// set-up and play must end without a crash, a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>

#include "data/stage_data.h"
#include "world/scene_play.h"
#include "world/world_demo.h"

namespace {

// Reads the input one byte at a time. Past the end, Next returns 0, so every draw is defined
// whatever the length, and Empty lets the loops stop early.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int Next() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool Empty() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Each cell field is reduced into a bounded range. For a code of 147: the hit kind is 3, bit 0x10
// is set so the pass group comes from the next byte mod 9, the effect is 4, and bit 0x80 adds a
// condition whose once flag is 1.
cEdBlock Cell(int code, Bytes& in) {
  cEdBlock b;
  b.nPicture = 1;
  b.nHitKind = static_cast<std::uint8_t>(code % 4);
  // With bit 0x10 clear, the pass group is 255.
  b.nPassGroup = static_cast<std::uint8_t>(code & 0x10 ? in.Next() % 9 : 255);
  b.nBlockEffect = static_cast<std::uint8_t>((code >> 5) % 6);
  // The signed byte, -128 to 127, is multiplied by 7, so effect values reach about ±900.
  b.nBlockEffectValue = static_cast<std::int8_t>(in.Next()) * 7;
  if (code & 0x80) {
    cEdCondition c;
    c.nKind = static_cast<std::uint8_t>(in.Next() % 9);
    // The variable index runs from -8 to 247, so negative indexes are tried.
    c.nVarIndex = static_cast<std::int16_t>(in.Next() - 8);
    c.nOp = static_cast<std::uint8_t>(in.Next() % 9);
    c.nValue = static_cast<std::int8_t>(in.Next());
    b.conditions.push_back(c);
    b.bCondOnce = static_cast<std::uint8_t>(code & 1);
  }
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  cStageData st;
  st.Reset();
  // Width 1-40 and height 1-20 are never zero, so the hero's modulo by them below never divides by
  // zero.
  st.nWidth = 1 + in.Next() % 40;
  st.nHeight = 1 + in.Next() % 20;
  st.nMapPixelWidth = st.nWidth * 32;
  st.nMapPixelHeight = st.nHeight * 32;
  st.nHitLevel = in.Next() % 26;
  // Gravity runs from -1.28, at byte 0, to 3.82, at byte 255.
  st.dGravity = (in.Next() - 64) * 0.02;
  st.nScrollModeX = in.Next() % 2;
  st.nAutoScrollX = static_cast<std::int8_t>(in.Next());
  st.bOnScreenHitsOnly = in.Next() % 2;
  st.nCharaInvincibleTime = in.Next() % 8;
  st.SetHitLevel(st.nHitLevel);
  const int cells = in.Next() % 200;
  // At most 199 cells, and the loop stops once the bytes run out, so a short input adds no run of
  // zero cells.
  for (int i = 0; i < cells && !in.Empty(); ++i) {
    cEdBlock b = Cell(in.Next(), in);
    // Cells may land up to two squares off every side: a width of 10 gives x from -2 to 11.
    b.x = static_cast<std::int16_t>(in.Next() % (st.nWidth + 4) - 2);
    b.y = static_cast<std::int16_t>(in.Next() % (st.nHeight + 4) - 2);
    st.Blocks.push_back(b);
  }
  // The hero is always first, in group 0 with operator 0, and always inside the stage.
  cEdChara hero;
  hero.nHeldItem = kNoHeldItem;
  hero.nPicture = 1;
  hero.nOperator = 0;
  hero.nGroup = 0;
  hero.nFlight = static_cast<std::uint8_t>(in.Next() % 5);
  hero.x = static_cast<std::int16_t>(in.Next() % st.nWidth);
  hero.y = static_cast<std::int16_t>(in.Next() % st.nHeight);
  st.Charas.push_back(hero);
  const int charas = in.Next() % 40;
  for (int i = 0; i < charas && !in.Empty(); ++i) {
    cEdChara c;
    c.nHeldItem = kNoHeldItem;
    c.nPicture = 2;
    const int flags = in.Next();
    c.nOperator = static_cast<std::uint8_t>(flags & 1);
    c.bBlockChara = static_cast<std::uint8_t>((flags >> 1) & 1);
    c.nFlight = static_cast<std::uint8_t>((flags >> 2) % 5);
    c.nGroup = static_cast<std::uint8_t>(in.Next() % 10);
    c.nGiant = static_cast<std::uint8_t>(in.Next() % 4);
    // Power runs from -128000 to 127000.
    c.nPower = static_cast<std::int8_t>(in.Next()) * 1000;
    c.nImpact = static_cast<std::int8_t>(in.Next());
    c.nImpactResist = static_cast<std::uint8_t>(in.Next() % 25);
    c.nMaxHp = in.Next();
    c.nCopies = static_cast<std::int8_t>(in.Next() % 3);
    c.nActivityRange = static_cast<std::uint8_t>(in.Next() % 5);
    // Other characters may start one square outside the stage on each side.
    c.x = static_cast<std::int16_t>(in.Next() % (st.nWidth + 2) - 1);
    c.y = static_cast<std::int16_t>(in.Next() % (st.nHeight + 2) - 1);
    st.Charas.push_back(c);
  }
  PlayDemoFrames(st, static_cast<std::uint32_t>(size), 60);
  return 0;
}
