#pragma once

#include "app/startup_steps.h"
#include "input/input.h"

namespace testsupport {

// While it lives, the players' inputs are as the start-up leaves them (its key repeat and its
// button masks, nothing held); afterwards they are what they were.
class StartedInputs {
 public:
  StartedInputs() : saved_(PlayerInputs) { Start(); }
  ~StartedInputs() { PlayerInputs = saved_; }
  StartedInputs(const StartedInputs&) = delete;
  StartedInputs& operator=(const StartedInputs&) = delete;

  // The inputs started afresh, as a new start of the program has them.
  static void Start() {
    for (cInput& input : PlayerInputs) input = cInput();
    StartupContext context;
    startup::KeyRepeat(context);
    startup::ButtonMasks();
  }

 private:
  cVector<cInput> saved_;
};

}  // namespace testsupport
