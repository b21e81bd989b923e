/*
 * Builds the cheat list from JSON and gives each cheat its effect. Load reads the resource and
 * hands its text to Parse, which turns each usable record into a CheatBase object and skips the
 * rest. The hashes are not set by parsing: Init must run before a look-up compares them. Using a
 * cheat just raises an event.
 */
#include "devtools/cheat_db.h"

#include <nlohmann/json.hpp>

#include "core/event_trace.h"
#include "platform/base/log.h"
#include "platform/services/resources.h"

namespace vials {

// Unsigned arithmetic makes the multiplication wrap modulo 2^32, where signed overflow would be
// undefined. Empty text returns the starting value, which as a signed number is -2128831035.
std::int32_t CheatHash(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  for (const char c : text) {
    // The cast keeps bytes above 127 from being sign-extended, so the result does not depend on
    // whether char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return static_cast<std::int32_t>(hash);
}

void LevelCompleteCheat::Use() {
  SkipLevelEvent skip;
  RaiseTraced(skip);
}

void ExtraTubeCheat::Use() {
  RewardedAdsRequest request(AdsRewardType::Tube, nullptr);
  RaiseTraced(request);
}

void CheatDb::Init() {
  for (const auto& cheat : m_cheats) cheat->Init();
}

namespace {

// Type names match exactly, case included; null tells Parse that the type is unknown.
std::unique_ptr<CheatBase> MakeCheat(const std::string& type, std::string key) {
  if (type == "LevelCompleteCheat") return std::make_unique<LevelCompleteCheat>(std::move(key));
  if (type == "ExtraTubeCheat") return std::make_unique<ExtraTubeCheat>(std::move(key));
  return nullptr;
}

}  // namespace

CheatDb CheatDb::Parse(std::string_view json, const std::string& origin) {
  CheatDb db;
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // ends in the same warning as a wrong layout.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object() || !document.contains("cheats") || !document["cheats"].is_array()) {
    Log::Warning(origin + ": no list of cheats (\"cheats\": [...]); the cheat panel takes level numbers only");
    return db;
  }
  const nlohmann::json& records = document["cheats"];
  for (std::size_t i = 0; i < records.size(); ++i) {
    const nlohmann::json& record = records[i];
    const std::string where = origin + ": cheat " + std::to_string(i + 1);
    const auto type = record.is_object() ? record.find("type") : record.end();
    const auto key = record.is_object() ? record.find("key") : record.end();
    // The order matters: each iterator is compared with end() before it is dereferenced, and
    // get_ref would throw on a value that is not a string.
    if (!record.is_object() || type == record.end() || !type->is_string() || key == record.end() || !key->is_string() ||
        key->get_ref<const std::string&>().empty()) {
      Log::Warning(where + " needs a \"type\" and a non-empty \"key\"; left out");
      continue;
    }
    std::unique_ptr<CheatBase> cheat = MakeCheat(type->get<std::string>(), key->get<std::string>());
    if (!cheat) {
      Log::Warning(where + " has an unknown type \"" + type->get<std::string>() + "\"; left out");
      continue;
    }
    // Duplicate keys are kept; a search from the front finds the earlier record.
    db.m_cheats.push_back(std::move(cheat));
  }
  return db;
}

CheatDb CheatDb::Load(std::string_view resource) {
  const std::string name(resource);
  std::string text;
  try {
    text = Resources::ReadText(name);
  } catch (const ResourceError& error) {
    Log::Warning(std::string(error.what()) + "; the cheat panel takes level numbers only");
    return {};
  }
  return Parse(text, name);
}

}  // namespace vials
