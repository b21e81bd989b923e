/*
 * Turns the JSON record into a list of per-platform entries and looks entries up in it. Get goes
 * through Load, which parses the text on first use and caches the result, then through For, which
 * scans the list in file order.
 */
#include "rewards/platform_config.h"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/base/errors.h"
#include "platform/services/resources.h"

namespace vials {

namespace {

std::string ReadKey(const nlohmann::json& entry, const char* key, const std::string& where) {
  auto found = entry.find(key);
  // An absent key reads as an empty string; only a present value of another type is an error.
  if (found == entry.end()) return {};
  if (!found->is_string()) throw ResourceError(where + "." + key + " must be a string");
  return found->get<std::string>();
}

}  // namespace

// Returns a copy, so callers don't depend on the cached record.
PlatformConfig ProjectConfig::Get() { return Load().For(CurrentRuntimePlatform()); }

const PlatformConfig& ProjectConfig::For(RuntimePlatform platform) const {
  // Parse keeps duplicate platforms, so with two entries for one platform the earlier wins.
  for (const PlatformConfig& entry : m_platforms) {
    if (entry.Platform() == platform) return entry;
  }
  throw ArgumentError("Platform config not found for specified platform: '" + std::string(RuntimePlatformName(platform)) +
                      "'.");
}

ProjectConfig ProjectConfig::Parse(const std::string& text, const std::string& source) {
  // With exceptions turned off, bad JSON comes back as a discarded value and gets the same error
  // as a wrong shape.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("m_platforms") || !root["m_platforms"].is_array()) {
    throw ResourceError(source + ": expected {\"m_platforms\": [{\"m_platform\": \"LinuxDesktop\", ...}]}");
  }
  std::vector<PlatformConfig> platforms;
  const auto& list = root["m_platforms"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Prefix for this entry's errors, for example "config.json: m_platforms[1].m_platform must be
    // a string".
    const std::string where = source + ": m_platforms[" + std::to_string(i) + "]";
    const auto& entry = list[i];
    if (!entry.is_object()) throw ResourceError(where + " must be an object");
    const auto platform = ParseRuntimePlatform(ReadKey(entry, "m_platform", where));
    // Skipped before the keys are read, so a wrongly typed key in an unknown platform's entry
    // raises no error.
    if (!platform) continue;
    PlatformConfig config;
    config.SetPlatform(*platform);
    config.SetAttributionDevKey(ReadKey(entry, "m_attributionDevKey", where));
    config.SetAttributionAppId(ReadKey(entry, "m_attributionAppId", where));
    config.SetProductAnalyticsApiKey(ReadKey(entry, "m_productAnalyticsApiKey", where));
    platforms.push_back(std::move(config));
  }
  return ProjectConfig(std::move(platforms));
}

const ProjectConfig& ProjectConfig::Load() {
  // Main thread only, like every resource load; one record per assets folder.
  static std::map<std::string, ProjectConfig> loaded;
  const std::string root = Resources::Root().string();
  auto found = loaded.find(root);
  // If reading or parsing throws, nothing is stored and the next call tries again. Map nodes don't
  // move, so references handed out earlier survive later insertions.
  if (found == loaded.end()) found = loaded.emplace(root, Parse(Resources::ReadText(RESOURCE))).first;
  return found->second;
}

}  // namespace vials
