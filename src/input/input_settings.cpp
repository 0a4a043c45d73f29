/*
 * Keeps the registered settings object, or defaults without names when none is registered.
 */
#include "input/input_settings.h"

namespace {

cInputSettings g_defaults;
cInputSettings* g_settings = &g_defaults;

}  // namespace

void SetInputSettings(cInputSettings* settings) { g_settings = settings != nullptr ? settings : &g_defaults; }

cInputSettings& InputSettings() { return *g_settings; }
