#pragma once
// Resources: text and binary data loaded by name from the assets folder. A name is a relative
// path inside that folder ("palette.json", "levels/level_1.json"); it may not climb out of it.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vials {

// A resource that is missing, unreadable or badly named. The message names the file.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Resources {
 public:
  // Set at start-up. Until then the folder is $VIALS_ASSETS, or "assets" without it.
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Root();

  // The file a name stands for; throws ResourceError for a name that is empty, absolute or
  // holds "..".
  static std::filesystem::path PathOf(std::string_view name);
  static bool Exists(std::string_view name);

  static std::string ReadText(std::string_view name);
  static std::vector<std::uint8_t> ReadBinary(std::string_view name);
};

}  // namespace vials
