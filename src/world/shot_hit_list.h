#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// The characters a sword or a piercing shot has hit, by object number. Most shots never pierce
// and a firing stands them by the hundred thousand: an empty list is one pointer, where a
// vector's three were carried by every shot.
class cShotHitList {
 public:
  cShotHitList() = default;
  cShotHitList(const cShotHitList& other)
      : m_pNumbers(other.m_pNumbers ? std::make_unique<std::vector<std::int32_t>>(*other.m_pNumbers) : nullptr) {}
  cShotHitList& operator=(const cShotHitList& other) {
    if (this != &other) *this = cShotHitList(other);
    return *this;
  }
  cShotHitList(cShotHitList&&) noexcept = default;
  cShotHitList& operator=(cShotHitList&&) noexcept = default;

  bool Holds(std::int32_t number) const {
    return m_pNumbers && std::find(m_pNumbers->begin(), m_pNumbers->end(), number) != m_pNumbers->end();
  }
  void Add(std::int32_t number) {
    if (!m_pNumbers) m_pNumbers = std::make_unique<std::vector<std::int32_t>>();
    m_pNumbers->push_back(number);
  }
  std::size_t Size() const { return m_pNumbers ? m_pNumbers->size() : 0; }

 private:
  std::unique_ptr<std::vector<std::int32_t>> m_pNumbers;
};
