/*
 * Gives typed access to key-value settings on top of a few storage primitives, and holds the store
 * in current use. Typed reads fall back to the caller's default, while writes go to the store
 * first and to the trace second. An in-memory store is the starting one and also backs the scoped
 * replacement, which swaps itself in and puts the previous store back at the end.
 */
#include "platform/services/preferences.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/base/trace.h"

namespace vials {

namespace {

void TraceWrite(const char* op, const std::string& key, nlohmann::json value) {
  if (!Trace::Enabled()) return;
  Trace::Emit("prefs", {{"op", op}, {"key", key}, {"value", std::move(value)}});
}

std::shared_ptr<PreferenceStore>& CurrentStore() {
  static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
  return store;
}

}  // namespace

// A missing key and a value of another type both give the default. Integers are held in 64 bits,
// so one beyond int is clamped and not wrapped: 3000000000 reads as 2147483647.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  const std::optional<PreferenceValue> value = Read(key);
  if (!value) return defaultValue;
  const auto* number = std::get_if<std::int64_t>(&*value);
  if (number == nullptr) return defaultValue;
  return static_cast<int>(std::clamp<std::int64_t>(*number, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const std::optional<PreferenceValue> value = Read(key);
  if (!value) return defaultValue;
  const auto* text = std::get_if<std::string>(&*value);
  return text != nullptr ? *text : defaultValue;
}

bool PreferenceStore::Has(const std::string& key) const { return Read(key).has_value(); }

void PreferenceStore::SetInt(const std::string& key, int value) {
  // Written before it is traced, so a Write that throws leaves no line claiming success.
  Write(key, PreferenceValue(std::int64_t{value}));
  TraceWrite("set", key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Write(key, PreferenceValue(value));
  TraceWrite("set", key, value);
}

void PreferenceStore::Delete(const std::string& key) {
  Erase(key);
  // Traced with a null value, whether or not the key existed.
  TraceWrite("delete", key, nullptr);
}

std::vector<PreferenceEntry> PreferenceStore::All() const {
  std::vector<PreferenceEntry> entries = ReadAll();
  // Sorted here so that the order does not depend on how a store lists its entries.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  return entries;
}

MemoryPreferenceStore::MemoryPreferenceStore(const std::vector<PreferenceEntry>& entries) {
  // For a key given twice, the later entry wins.
  for (const auto& entry : entries) m_values[entry.key] = entry.value;
}

std::optional<PreferenceValue> MemoryPreferenceStore::Read(const std::string& key) const {
  auto found = m_values.find(key);
  if (found == m_values.end()) return std::nullopt;
  return found->second;
}

void MemoryPreferenceStore::Write(const std::string& key, const PreferenceValue& value) { m_values[key] = value; }

void MemoryPreferenceStore::Erase(const std::string& key) { m_values.erase(key); }

std::vector<PreferenceEntry> MemoryPreferenceStore::ReadAll() const {
  std::vector<PreferenceEntry> entries;
  entries.reserve(m_values.size());
  for (const auto& [key, value] : m_values) entries.push_back({key, value});
  return entries;
}

PreferenceStore& Preferences::Current() { return *CurrentStore(); }

// Returns the store that was current, so the caller can reinstall it later. If the caller drops it
// and nobody else shares it, it is destroyed, and references taken from Current() go with it.
std::shared_ptr<PreferenceStore> Preferences::Install(std::shared_ptr<PreferenceStore> store) {
  if (!store) store = std::make_shared<MemoryPreferenceStore>();
  std::shared_ptr<PreferenceStore> previous = std::move(CurrentStore());
  CurrentStore() = std::move(store);
  return previous;
}

// m_store has to be initialised before m_previous, whose initialiser installs it; members are
// initialised in the order they are declared.
ScopedMemoryPreferences::ScopedMemoryPreferences()
    : m_store(std::make_shared<MemoryPreferenceStore>()), m_previous(Preferences::Install(m_store)) {}

// Nested scopes must end in reverse order, or an earlier scope's store would be put back last.
ScopedMemoryPreferences::~ScopedMemoryPreferences() { Preferences::Install(std::move(m_previous)); }

}  // namespace vials
