#pragma once
// Localization: one table of strings per locale (assets/locales/<code>.json, a flat JSON object
// of key -> string), the selected locale, and lookups that fill {0}-style arguments.
//
// A lookup tries the selected locale, then English, then gives the key itself, so a missing
// string shows up on screen as its key instead of as nothing. Each table names its own locale
// under the key "locale.name" ("Deutsch").

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/event.h"

namespace vials {

struct Locale {
  std::string code;  // "en", "de", "pt-BR": the table's file name
  std::string name;  // the table's "locale.name", else the code
};

class Localization {
 public:
  static constexpr const char* FALLBACK = "en";
  static constexpr const char* NAME_KEY = "locale.name";

  Localization() = default;
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // The game's tables.
  static Localization& Current();

  // Reads every <code>.json of `directory`, replacing the tables held. A file that cannot be
  // read, is not a JSON object, or a value that is not a string is reported on stderr and left
  // out; the rest loads. Selects English (or the first table) unless the selected locale is
  // still there. Returns the number of tables loaded. Ready afterwards, whatever it found.
  int LoadDirectory(const std::filesystem::path& directory);
  // Adds or replaces one table (tests, generated tables).
  void AddTable(const std::string& code, std::map<std::string, std::string> strings);

  // True once tables have been loaded (the language list waits for this).
  bool IsReady() const { return m_ready; }

  // Every locale with a table, by code.
  const std::vector<Locale>& Locales() const { return m_locales; }
  // Empty while there is no table at all.
  const std::string& SelectedLocale() const { return m_selected; }
  // False, changing nothing, when there is no table for `code`. Raises SelectedLocaleChanged
  // when the selection changes.
  bool SelectLocale(const std::string& code);
  // Selects from the environment (LC_ALL, else LC_MESSAGES, else LANG); English where there is
  // no table for it.
  void SelectFromSystem();
  // The table to use for a POSIX locale name ("de_DE.UTF-8" -> "de", "pt_BR" -> "pt-BR" when
  // that table exists, else "pt"); English (or the first table) when none fits.
  std::string MatchSystemLocale(const std::string& posixLocale) const;

  bool Has(const std::string& key) const;
  // The string for `key` with {0}, {1}, ... replaced by `args`.
  std::string Get(const std::string& key, const std::vector<std::string>& args = {}) const;

  // {n} -> args[n]; {{ and }} are literal braces; a placeholder without an argument stays as
  // written.
  static std::string Format(const std::string& pattern, const std::vector<std::string>& args);

  Event<> SelectedLocaleChanged;

 private:
  using Table = std::map<std::string, std::string>;

  const Table* Find(const std::string& code) const;
  std::string DefaultLocale() const;
  void RebuildLocales();

  std::map<std::string, Table> m_tables;  // by code
  std::vector<Locale> m_locales;
  std::string m_selected;
  bool m_ready = false;
  mutable std::set<std::string> m_reportedMissing;  // keys already reported, once each
};

}  // namespace vials
