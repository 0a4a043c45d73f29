#pragma once

#include <string>

// What the dialogs edit of the player's saved settings, which the menus own (the options'
// fixed ranking name, the name being entered). The program's registration supplies its own;
// until then there are no names, and the name dialog's field is bound to none.
class cInputSettings {
 public:
  virtual ~cInputSettings() = default;
  // The strings the name dialog edits in place (CP932, at most three characters): the
  // options' fixed ranking name while the options scene runs, else the play scene's ranking
  // entry. None (nullptr) until their owners register.
  virtual std::string* FixedRankingName() { return nullptr; }
  virtual std::string* RankingEntryName() { return nullptr; }
};

// nullptr puts the defaults back.
void SetInputSettings(cInputSettings* settings);
cInputSettings& InputSettings();
