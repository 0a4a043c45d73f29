#include "world/scroll_axis.h"

#include <algorithm>

#include "core/trunc_to_int.h"

void cScrollAxis::Clamp(int /*ignored*/) {
  if (nClampStart > dPos) {
    dPos = nClampStart;
    bAtEdge = 1;
  } else if (dPos + nView < nClampEnd) {
    bAtEdge = 0;
  } else {
    // The far end counts as an edge even when the camera only just reaches it.
    dPos = static_cast<double>(nClampEnd) - nView;
    bAtEdge = 1;
    if (dPos < nClampStart) dPos = nClampStart;
  }
}

void cScrollAxis::StepAuto() {
  dPos += dAutoSpeed;
  Clamp();
}

void cScrollAxis::SetAutoScroll(int on, int value, double subSteps) {
  nAutoOn = on != 0 ? 1 : 0;
  dAutoSpeed = on != 0 && subSteps != 0.0 ? value * 0.1 / subSteps : 0.0;
}

void cScrollAxis::SetRange(int first, int second, int firstOn, int secondOn) {
  // The limits are a stage file's numbers of blocks: their dots are reckoned in 64 bits and held
  // to the range, where a wrapped product would pin the camera at the other end of it.
  const auto dots = [this](std::int64_t blocks) { return SaturateToInt(nAreaStart + blocks * 32); };
  nClampStart = firstOn != 0 ? dots(first) : nAreaStart;
  nClampEnd = secondOn != 0 ? std::max(dots(std::int64_t{second} + 1), nClampStart) : nAreaEnd;
}
