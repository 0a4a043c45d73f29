#pragma once

#include <climits>
#include <vector>

namespace worldtest {

// Five effect parameters at the ends of their 32-bit range: all at one end, all at the other,
// and a run time of 1 beside start and end values at opposite ends, in both orders.
inline std::vector<std::vector<int>> EffectParamsAtTheEnds() {
  return {{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
          {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
          {1, INT_MIN, INT_MAX, INT_MAX, INT_MIN},
          {1, INT_MAX, INT_MIN, INT_MIN, INT_MAX}};
}

}  // namespace worldtest
