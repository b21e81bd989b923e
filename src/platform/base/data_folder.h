#pragma once
// The user's data folder for this game: $XDG_DATA_HOME/vials, else ~/.local/share/vials.

#include <filesystem>

namespace vials {

// Empty when neither variable names an absolute folder (XDG says a relative value is ignored).
std::filesystem::path UserDataFolder();

}  // namespace vials
