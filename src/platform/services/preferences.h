#pragma once
// The preference store: integers and strings by key, kept across runs.
//
// PreferenceStore is the interface; the concrete stores (in memory, SQLite file) implement the
// protected hooks. Every write and delete goes through the public operations here, so each is
// traced the same way ("prefs" lines with op, key and value) whichever store is in use.
//
// Preferences::Current() is the one seam through which the game reaches the store: the app
// installs the player's file at start-up, tests and scripts install a fresh in-memory store.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vials {

// An integer or a string. Integers are 64-bit here because a file written by another program
// may hold any integer; the game reads them as 32-bit (GetInt clamps).
using PreferenceValue = std::variant<std::int64_t, std::string>;

struct PreferenceEntry {
  std::string key;
  PreferenceValue value;
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  // The integer under `key`, or `defaultValue` when the key is missing or holds a string.
  // A stored integer outside the 32-bit range reads as the nearest 32-bit value.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  // The string under `key`, or `defaultValue` when the key is missing or holds an integer.
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  bool Has(const std::string& key) const;
  // The value under `key` as stored, integer or string; none when the key is missing.
  std::optional<PreferenceValue> Value(const std::string& key) const { return Read(key); }

  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  // Removes the key; a missing key is left missing.
  void Delete(const std::string& key);

  // Every key and value, sorted by key (for `dump prefs`).
  std::vector<PreferenceEntry> All() const;

 protected:
  virtual std::optional<PreferenceValue> Read(const std::string& key) const = 0;
  virtual void Write(const std::string& key, const PreferenceValue& value) = 0;
  virtual void Erase(const std::string& key) = 0;
  virtual std::vector<PreferenceEntry> ReadAll() const = 0;
};

// Lives as long as the object: for tests, scripts, and as the fallback when the file is unusable.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  MemoryPreferenceStore() = default;
  explicit MemoryPreferenceStore(const std::vector<PreferenceEntry>& entries);

 protected:
  std::optional<PreferenceValue> Read(const std::string& key) const override;
  void Write(const std::string& key, const PreferenceValue& value) override;
  void Erase(const std::string& key) override;
  std::vector<PreferenceEntry> ReadAll() const override;

 private:
  std::map<std::string, PreferenceValue> m_values;
};

class Preferences {
 public:
  // The store in use. Before any Install, a process-wide in-memory store.
  static PreferenceStore& Current();
  // Puts `store` in use (none: back to a fresh in-memory store); returns the one it replaces.
  static std::shared_ptr<PreferenceStore> Install(std::shared_ptr<PreferenceStore> store);
};

// Installs a fresh in-memory store for the life of the object, then puts the previous one back.
class ScopedMemoryPreferences {
 public:
  ScopedMemoryPreferences();
  ~ScopedMemoryPreferences();
  ScopedMemoryPreferences(const ScopedMemoryPreferences&) = delete;
  ScopedMemoryPreferences& operator=(const ScopedMemoryPreferences&) = delete;

  PreferenceStore& Store() { return *m_store; }

 private:
  std::shared_ptr<PreferenceStore> m_store;
  std::shared_ptr<PreferenceStore> m_previous;
};

}  // namespace vials
