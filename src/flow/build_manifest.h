#pragma once
// BuildManifest: what the build wrote about itself, a small JSON text
// ({"version": "1.0", "buildNumber": "57"}) put beside the program by the build under a fixed
// path of its own. The settings menu shows its build number in the version line.

#include <filesystem>
#include <optional>
#include <string>

namespace vials {

struct BuildManifest {
  std::string version;
  std::string buildNumber;

  // From the manifest text; none (with the reason in `problem`) when it is not a JSON object
  // whose "buildNumber" is a string.
  static std::optional<BuildManifest> Parse(const std::string& text, std::string& problem);
};

// Where the build manifest is read from: a path the app knows from the build. Reading a missing
// or unusable file gives none and logs why once per path, so the menu keeps its authored line.
class BuildManifestResource {
 public:
  BuildManifestResource() = default;
  explicit BuildManifestResource(std::filesystem::path path) : m_path(std::move(path)) {}

  const std::filesystem::path& Path() const { return m_path; }
  std::optional<BuildManifest> Load() const;

 private:
  std::filesystem::path m_path;  // empty: no manifest
};

// "1.4 (57)": the application's version, then the build number in brackets.
std::string VersionLine(const std::string& applicationVersion, const BuildManifest& manifest);

}  // namespace vials
