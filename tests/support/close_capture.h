#pragma once

#include "core/close_request.h"

namespace testsupport {

// Counts the close requests posted while the object lives (a bad index anywhere posts one).
class CloseRequestCapture {
 public:
  CloseRequestCapture() {
    SetCloseRequestSink([this] { ++count_; });
  }
  ~CloseRequestCapture() { SetCloseRequestSink(nullptr); }
  CloseRequestCapture(const CloseRequestCapture&) = delete;
  CloseRequestCapture& operator=(const CloseRequestCapture&) = delete;

  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace testsupport
