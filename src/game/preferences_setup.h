#pragma once
// Which preference store a command runs on, put in place through Preferences::Install.

#include "game/session_options.h"

namespace vials {

// `--prefs PATH` or, when `useDefaultFile`, the player's file in the data folder; otherwise a
// fresh in-memory store. A file that cannot be used is reported in one log line and the run
// goes on with defaults in memory.
void InstallPreferences(const Options& options, bool useDefaultFile);

}  // namespace vials
