#pragma once
// The page's local storage as the browser store sees it, kept in memory for the desktop's tests:
// the imports of web_canvas.h that the store calls, over one map of entries.

#include <map>
#include <string>

namespace vials::testing {

// Every entry of the game's prefix, by key; tests write and read it directly.
std::map<std::string, std::string>& PageStorage();

}  // namespace vials::testing
