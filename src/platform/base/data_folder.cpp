/*
 * Reads the environment afresh on each call and only composes a path: it creates no folder and
 * does not check that one exists.
 */
#include "platform/base/data_folder.h"

#include <cstdlib>

namespace vials {

std::filesystem::path UserDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return std::filesystem::path(data) / "vials";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "vials";
  }
  return {};
}

}  // namespace vials
