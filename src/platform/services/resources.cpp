/*
 * Maps a resource name to a path under the root folder and reads that whole file into a string or
 * a byte vector. Reads and existence checks all go through PathOf, so a bad name throws
 * ResourceError before the file is looked at, even from Exists. The root is worked out again on
 * each call, so SetRoot affects every lookup after it.
 */
#include "platform/services/resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace vials {

namespace {

std::optional<std::filesystem::path>& RootSetting() {
  static std::optional<std::filesystem::path> root;
  return root;
}

template <typename Buffer>
Buffer ReadFile(std::string_view name) {
  const std::filesystem::path path = Resources::PathOf(name);
  std::error_code error;
  // The error_code form turns a failed status query into "not found" instead of a
  // filesystem_error.
  if (!std::filesystem::is_regular_file(path, error)) {
    throw ResourceError("resource \"" + std::string(name) + "\" not found: " + path.string());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ResourceError("resource \"" + std::string(name) + "\" cannot be read: " + path.string());
  Buffer data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw ResourceError("resource \"" + std::string(name) + "\" cannot be read: " + path.string());
  return data;
}

}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootSetting() = std::move(root); }

std::filesystem::path Resources::Root() {
  if (RootSetting()) return *RootSetting();
  // An empty variable counts as unset.
  if (const char* env = std::getenv("VIALS_ASSETS"); env != nullptr && *env != '\0') return env;
  return "assets";
}

std::filesystem::path Resources::PathOf(std::string_view name) {
  const std::filesystem::path relative{std::string(name)};
  bool climbs = false;
  for (const auto& part : relative) climbs = climbs || part == "..";
  // Any ".." part is refused, even in "levels/../palette.json", which would stay inside; "a..b" is
  // one ordinary part and passes.
  if (name.empty() || relative.is_absolute() || relative.has_root_name() || climbs) {
    throw ResourceError("bad resource name \"" + std::string(name) + "\": names are relative paths inside " +
                        Root().string());
  }
  return Root() / relative;
}

bool Resources::Exists(std::string_view name) {
  std::error_code error;
  return std::filesystem::is_regular_file(PathOf(name), error);
}

std::string Resources::ReadText(std::string_view name) { return ReadFile<std::string>(name); }

std::vector<std::uint8_t> Resources::ReadBinary(std::string_view name) {
  return ReadFile<std::vector<std::uint8_t>>(name);
}

}  // namespace vials
