#pragma once

#include <algorithm>
#include <iterator>

#include "app/startup_steps.h"
#include "data/surface_defs.h"
#include "gfx/game_fonts.h"

namespace testsupport {

// While it lives: the program's three fonts and their digit sheets, made by the start-up's own
// step (the project's face, the message frame and glyph sheet of the surface table, the cache
// the settings choose); afterwards they are released and the font rows are as they were. The
// drawing library must be up with the surface table registered.
class StartedFonts {
 public:
  StartedFonts() {
    std::copy(std::begin(FontDesc), std::end(FontDesc), saved_);
    StartupContext context;
    ok_ = startup::FontsAndDigitSheets(context);
  }
  ~StartedFonts() {
    shutdown::Fonts();
    std::copy(std::begin(saved_), std::end(saved_), FontDesc);
  }
  StartedFonts(const StartedFonts&) = delete;
  StartedFonts& operator=(const StartedFonts&) = delete;
  bool ok() const { return ok_; }

 private:
  FontDef saved_[kFontCount];
  bool ok_ = false;
};

}  // namespace testsupport
