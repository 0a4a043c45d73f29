#include "world/block_map.h"

#include <atomic>
#include <new>

#include "core/checked_sequence.h"
#include "core/record_writer.h"

namespace {

// What a cell shows before anything is placed in it: no picture, passable, unprotected.
cEdBlock EmptyBlock() {
  cEdBlock block;
  block.nPicture = 0;
  block.nHitKind = 0;
  block.bProtected = 0;
  return block;
}

// Shared by every map, so that no two states of any maps have the same version.
std::atomic<std::uint64_t> gLastVersion{0};

}  // namespace

void cBlockMap::Renew() { version_ = gLastVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

const cBlockCell& cBlockMap::BadCell(int index) const {
  ReportBadSequenceIndex(SequenceKind::Vector, index, cells_.size(), sizeof(cBlockCell));
  if (!cells_.empty()) return cells_.front();
  spare_ = cBlockCell{};
  return spare_;
}

cBlockMap::cBlockMap() {
  Renew();
  defs_.push_back(EmptyBlock());
  hits_.push_back(cBlockHit::Of(defs_.back()));
}

bool cBlockMap::Reset(std::size_t cells) {
  Renew();
  defs_.resize(1);
  hits_.resize(1);
  interned_.clear();
  try {
    cells_.assign(cells, cBlockCell{});
  } catch (const std::bad_alloc&) {
    cells_.clear();
    cells_.shrink_to_fit();
    return false;
  }
  return true;
}

void cBlockMap::Put(int index, const cEdBlock& block) {
  defs_.push_back(block);
  hits_.push_back(cBlockHit::Of(block));
  Cell(index) = cBlockCell{static_cast<std::uint32_t>(defs_.size() - 1), 0};
  Renew();
}

void cBlockMap::PutInterned(int index, const cEdBlock& block) {
  // Writing is not const (it registers its version's fields and checks the block), so a copy is
  // written; the block itself is what the cell shows.
  cEdBlock copy = block;
  RecordWriter out;
  copy.Write(out);
  const auto [it, added] = interned_.try_emplace(out.Bytes(), static_cast<std::uint32_t>(defs_.size()));
  if (added) {
    defs_.push_back(block);
    hits_.push_back(cBlockHit::Of(block));
  }
  Cell(index) = cBlockCell{it->second, 0};
  Renew();
}
