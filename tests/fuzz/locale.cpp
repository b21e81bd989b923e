// A locale table on any text, as the one file of a locales folder: the load never throws, and
// every lookup the game makes (its English keys, and the table's own) gives a string.

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.h"
#include "platform/services/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> gameKeys = [] {
    std::ifstream in(std::filesystem::path(VIALS_SOURCE_ASSETS) / "locales" / "en.json");
    const nlohmann::json english = nlohmann::json::parse(in);
    std::vector<std::string> keys;
    for (const auto& [key, value] : english.items()) keys.push_back(key);
    return keys;
  }();
  vials::fuzz::Setup();
  const std::string text = vials::fuzz::Text(data, size);
  const std::filesystem::path folder = vials::fuzz::WriteScratch("locales/xx.json", text).parent_path();

  vials::Localization localization;
  localization.LoadDirectory(folder);
  localization.SelectLocale("xx");
  const std::vector<std::string> args = {"3", "{0}", "}{"};
  for (const std::string& key : gameKeys) (void)localization.Get(key, args);
  const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
  if (table.is_object()) {
    for (const auto& [key, value] : table.items()) (void)localization.Get(key, args);
  }
  (void)localization.MatchSystemLocale(text.substr(0, 32));
  return 0;
}
