#pragma once

#include <atomic>
#include <cstdint>

#include "data/ed_shot.h"

// The values a shot was fired with, held once for all the shots fired with the same ones. A
// firing at the kit's extremes makes over a hundred thousand shots from one record: one copy
// for all of them, where a copy each filled and read a hundred bytes a shot. What is held never
// changes once made, so a record changed or gone later reaches no shot in play; a shot that
// must change one of its values keeps that value as its own member instead.
class cSharedShotValues {
 public:
  // A new record's values.
  cSharedShotValues() : m_pNode(&Fresh()) { Hold(); }
  explicit cSharedShotValues(const ShotValues& values) : m_pNode(new Node{values, {1}}) {}
  cSharedShotValues(const cSharedShotValues& other) : m_pNode(other.m_pNode) { Hold(); }
  cSharedShotValues& operator=(const cSharedShotValues& other) {
    Node* old = m_pNode;
    m_pNode = other.m_pNode;
    Hold();
    Drop(old);
    return *this;
  }
  ~cSharedShotValues() { Drop(m_pNode); }

  const ShotValues* operator->() const { return &m_pNode->values; }
  const ShotValues& operator*() const { return m_pNode->values; }
  // Whether two hold the one copy.
  bool SharesWith(const cSharedShotValues& other) const { return m_pNode == other.m_pNode; }

 private:
  struct Node {
    ShotValues values;
    // Counted atomically: the new record's copy is shared by shots made on any thread (tests
    // and tools make shots outside the game thread).
    std::atomic<std::int64_t> holders;
  };
  // Held for good by its own count of one, so it is never freed.
  static Node& Fresh() {
    static Node fresh{cEdShot(), {1}};
    return fresh;
  }
  void Hold() { m_pNode->holders.fetch_add(1, std::memory_order_relaxed); }
  static void Drop(Node* node) {
    if (node->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
  }

  Node* m_pNode;
};
