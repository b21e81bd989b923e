/*
 * Reads the build's JSON manifest and forms the version line from it. Load fetches the file and
 * passes its text to Parse, which hands back either a manifest or the reason there is none; Load
 * logs that reason through ReportOnce.
 */
#include "flow/build_manifest.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace vials {

namespace {

// Each path's problem is told once, not at every opening of the menu.
void ReportOnce(const std::filesystem::path& path, const std::string& problem) {
  // Lives as long as the program and is keyed by path alone, so a second, different problem with
  // the same path stays silent.
  static std::set<std::string> reported;
  if (!reported.insert(path.string()).second) return;
  Log::Warning("build manifest " + path.string() + ": " + problem + "; the version line shows no build number");
}

}  // namespace

std::optional<BuildManifest> BuildManifest::Parse(const std::string& text, std::string& problem) {
  // Malformed text does not throw here; it yields a discarded value that fails the object test.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  const auto build = json.find("buildNumber");
  if (build == json.end() || !build->is_string()) {
    problem = "\"buildNumber\" is missing or not a string";
    return std::nullopt;
  }
  BuildManifest manifest;
  manifest.buildNumber = build->get<std::string>();
  // The version is optional: when it is missing or not a string, the field stays empty and the
  // manifest still counts.
  if (const auto version = json.find("version"); version != json.end() && version->is_string()) {
    manifest.version = version->get<std::string>();
  }
  return manifest;
}

std::optional<BuildManifest> BuildManifestResource::Load() const {
  // An empty path means no manifest was set, which is not a problem to report.
  if (m_path.empty()) return std::nullopt;
  std::ifstream file(m_path, std::ios::binary);
  if (!file) {
    ReportOnce(m_path, "not found");
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string problem;
  std::optional<BuildManifest> manifest = BuildManifest::Parse(text.str(), problem);
  if (!manifest) ReportOnce(m_path, problem);
  return manifest;
}

// The version shown is the application's own; manifest.version plays no part.
std::string VersionLine(const std::string& applicationVersion, const BuildManifest& manifest) {
  return applicationVersion + " (" + manifest.buildNumber + ")";
}

}  // namespace vials
