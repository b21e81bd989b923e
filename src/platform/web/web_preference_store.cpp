/*
 * Turns preference values into tagged text for the page's storage and back again. Reading and
 * listing both go through Read, which decodes the text and remembers the damaged keys it has
 * warned about; Write encodes the value and forgets that mark.
 */
#include "platform/web/web_preference_store.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "platform/base/log.h"
#include "platform/web/web_canvas.h"

namespace vials {

namespace {

struct FreeText {
  // The page's strings are released with free, so unique_ptr's default delete would be wrong here.
  void operator()(char* text) const { std::free(text); }
};
using PageText = std::unique_ptr<char, FreeText>;

}  // namespace

std::optional<PreferenceValue> WebPreferenceStore::Decode(const std::string& text) {
  // Only the first tag counts, so "s:i:5" is the text "i:5", not a number.
  if (text.rfind("s:", 0) == 0) return PreferenceValue(text.substr(2));
  if (text.rfind("i:", 0) != 0) return std::nullopt;
  std::int64_t value = 0;
  const char* first = text.data() + 2;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // The whole remainder must be one number: "i:12" gives 12, while "i:", "i:12x" and a value too
  // big for 64 bits are damaged.
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return PreferenceValue(value);
}

std::string WebPreferenceStore::Encode(const PreferenceValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return "i:" + std::to_string(*number);
  return "s:" + std::get<std::string>(value);
}

std::optional<PreferenceValue> WebPreferenceStore::Read(const std::string& key) const {
  const PageText text(vials_storage_get(key.c_str()));
  if (!text) return std::nullopt;
  auto value = Decode(text.get());
  // The insert runs only for a damaged entry and succeeds once per key, which keeps repeated reads
  // quiet.
  if (!value && m_reported.insert(key).second) {
    Log::Warning("preference \"" + key + "\" in the browser's storage is damaged (" + Log::Quoted(text.get()) +
                 "); playing with its default");
  }
  return value;
}

void WebPreferenceStore::Write(const std::string& key, const PreferenceValue& value) {
  if (vials_storage_set(key.c_str(), Encode(value).c_str()) == 0) {
    Log::Warning("the browser did not store preference \"" + key + "\" (storage full or switched off)");
  }
  // Damage found after this write is reported afresh.
  m_reported.erase(key);
}

void WebPreferenceStore::Erase(const std::string& key) { vials_storage_remove(key.c_str()); }

std::vector<PreferenceEntry> WebPreferenceStore::ReadAll() const {
  std::vector<PreferenceEntry> entries;
  const PageText keys(vials_storage_keys());
  if (!keys) return entries;
  std::istringstream lines(keys.get());
  std::string key;
  while (std::getline(lines, key)) {
    if (key.empty()) continue;
    // A damaged entry is left out of the list, with Read giving the warning.
    if (auto value = Read(key)) entries.push_back({key, *value});
  }
  return entries;  // the page lists them sorted
}

}  // namespace vials
