#pragma once
// The keys and ids of the outside services, one entry per platform, in the asset record
// "Config" (assets/config.json). Service keys live only there: the program never logs them.

#include <string>
#include <vector>

#include "platform/services/runtime_platform.h"

namespace vials {

class PlatformConfig {
 public:
  RuntimePlatform Platform() const { return m_platform; }
  void SetPlatform(RuntimePlatform platform) { m_platform = platform; }
  const std::string& AttributionDevKey() const { return m_attributionDevKey; }
  void SetAttributionDevKey(std::string key) { m_attributionDevKey = std::move(key); }
  const std::string& AttributionAppId() const { return m_attributionAppId; }
  void SetAttributionAppId(std::string id) { m_attributionAppId = std::move(id); }
  const std::string& ProductAnalyticsApiKey() const { return m_productAnalyticsApiKey; }
  void SetProductAnalyticsApiKey(std::string key) { m_productAnalyticsApiKey = std::move(key); }

 private:
  RuntimePlatform m_platform = RuntimePlatform::LinuxDesktop;
  std::string m_attributionDevKey;
  std::string m_attributionAppId;
  std::string m_productAnalyticsApiKey;
};

class ProjectConfig {
 public:
  // The resource the record is shipped in.
  static constexpr const char* RESOURCE = "config.json";

  ProjectConfig() = default;
  explicit ProjectConfig(std::vector<PlatformConfig> platforms) : m_platforms(std::move(platforms)) {}

  const std::vector<PlatformConfig>& Platforms() const { return m_platforms; }

  // The first entry for the running platform, from the record loaded through the resource
  // loader. Without one: ArgumentError "Platform config not found for specified platform:
  // '<name>'.". A missing or malformed record is a ResourceError naming the file.
  static PlatformConfig Get();

  // The first entry for `platform` in this record, with the same error.
  const PlatformConfig& For(RuntimePlatform platform) const;

  // Parses the record's JSON text; entries for platforms this build does not know are skipped.
  // Throws ResourceError naming `source`.
  static ProjectConfig Parse(const std::string& text, const std::string& source = RESOURCE);
  // The record from the resources, loaded once per assets folder.
  static const ProjectConfig& Load();

 private:
  std::vector<PlatformConfig> m_platforms;
};

}  // namespace vials
