// The user's preferences, kept in the per-user settings file (platform/sys/settings_file.h).
#pragma once

#include "platform/sys/settings_file.h"

namespace zv {

// The preferences in the settings file of the program's paths; defaults (empty settings) when the
// file is missing or malformed.
Settings LoadPreferences();
// Writes the settings file through a temporary file renamed over the old one, creating the
// configuration folder when needed; raises a file error when any step fails, leaving the old
// file as it was.
void SavePreferences(const Settings& settings);

}  // namespace zv
