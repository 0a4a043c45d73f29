#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/ed_block.h"

// A cell of the play field: the block it shows, as an index into its map's definitions, and the
// latch of that block's once-only appearance conditions.
struct cBlockCell {
  std::uint32_t nDef = 0;
  std::int32_t nLatch = 0;
};

// What the collisions read of a block, kept apart from the heavy record: a probe of the
// field touches these few bytes instead of a definition somewhere in a deque.
struct cBlockHit {
  std::uint8_t nHitKind = 0;
  std::uint8_t nPassGroup = 0;
  std::uint8_t bConditional = 0;  // appearance conditions decide whether it is there

  // The kind a character of `group` meets, conditions aside: its own passing group goes through.
  int KindFor(int group) const { return nPassGroup == group ? 0 : static_cast<std::int8_t>(nHitKind); }

  static cBlockHit Of(const cEdBlock& block) {
    return cBlockHit{block.nHitKind, block.nPassGroup, static_cast<std::uint8_t>(block.conditions.empty() ? 0 : 1)};
  }
};

// The play field's grid of cells, row-major. A cell costs eight bytes however heavy a block
// record is, so the largest stage a file can describe fits: the definitions are held once, the
// empty block first, then a copy of each placement and each block a change put in.
class cBlockMap {
 public:
  cBlockMap();

  // Every cell empty and unlatched (the definitions other than the empty block go). False when
  // the memory cannot be had; the map is then empty.
  bool Reset(std::size_t cells);
  std::size_t size() const { return cells_.size(); }
  std::size_t DefinitionCount() const { return defs_.size(); }

  // The block of a cell. An index outside the map is reported as any checked sequence reports
  // one (the close is asked for) and answers cell 0's block, or the empty block on an empty map.
  const cEdBlock& Block(int index) const { return defs_[Cell(index).nDef]; }
  // The block of a cell, or nullptr outside the map.
  const cEdBlock* Find(int index) const { return Holds(index) ? &defs_[cells_[Slot(index)].nDef] : nullptr; }
  // The collision part of a cell's block, or nullptr outside the map.
  const cBlockHit* FindHit(int index) const { return Holds(index) ? &hits_[cells_[Slot(index)].nDef] : nullptr; }
  std::int32_t& Latch(int index) { return Cell(index).nLatch; }
  // Changes with every change of what a cell holds, and differs between maps: a pick made
  // from the map holds while this stays the same. Never 0.
  std::uint64_t Version() const { return version_; }

  // A copy of the block becomes the cell's, unlatched.
  void Put(int index, const cEdBlock& block);
  // The same, a block of the same contents held once: changes back and forth add nothing.
  void PutInterned(int index, const cEdBlock& block);
  // The empty block, unlatched.
  void Clear(int index) {
    Cell(index) = cBlockCell{};
    Renew();
  }

  // The cell as it stands, and putting it back (a change taken back).
  cBlockCell Get(int index) const { return Cell(index); }
  void Restore(int index, cBlockCell cell) {
    Cell(index) = cell;
    Renew();
  }

 private:
  void Renew();

  bool Holds(int index) const { return index >= 0 && static_cast<std::size_t>(index) < cells_.size(); }
  static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
  // Every access by index but the two finds: a bad index falls back on cell 0, or on a blank
  // cell of its own on an empty map, which a write through an earlier bad index never spoils.
  const cBlockCell& Cell(int index) const {
    if (Holds(index)) [[likely]] return cells_[Slot(index)];
    return BadCell(index);
  }
  cBlockCell& Cell(int index) { return const_cast<cBlockCell&>(std::as_const(*this).Cell(index)); }
  [[gnu::cold]] [[gnu::noinline]] const cBlockCell& BadCell(int index) const;

  // A deque: a block handed out stays where it is while others are added.
  std::deque<cEdBlock> defs_;
  std::vector<cBlockHit> hits_;  // of each definition, by the same number
  std::unordered_map<std::string, std::uint32_t> interned_;  // by the block's stored bytes
  std::vector<cBlockCell> cells_;
  mutable cBlockCell spare_;  // what a bad index on an empty map answers
  std::uint64_t version_ = 0;
};
