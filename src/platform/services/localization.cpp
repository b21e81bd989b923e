/*
 * Holds string tables by locale code and answers lookups from the selected one, with a fallback.
 * Loading or adding a table rebuilds the locale list, which also repairs the selection if its
 * table has gone. Lookups search the selected table, then the fallback table, and fill in the
 * arguments. Choosing a locale from the environment is a matching step followed by an ordinary
 * selection, so listeners hear of it in the same way.
 */
#include "platform/services/localization.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace vials {

namespace {

void Report(const std::string& message) { std::fprintf(stderr, "vials: localization: %s\n", message.c_str()); }

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // plain char can hold for bytes of non-ASCII text.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

Localization& Localization::Current() {
  static Localization localization;
  return localization;
}

// [SECTION] tables

int Localization::LoadDirectory(const std::filesystem::path& directory) {
  m_tables.clear();
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // The error_code forms report a failure instead of throwing. An error ends the listing, but the
  // files found up to then are still loaded.
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  if (error) Report("cannot read " + directory.string() + ": " + error.message());

  for (const auto& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the test below.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || !json.is_object()) {
      Report(file.string() + " is not a JSON object of strings; left out");
      continue;
    }
    Table table;
    for (const auto& [key, value] : json.items()) {
      if (value.is_string()) {
        table[key] = value.get<std::string>();
      } else {
        Report(file.string() + ": the value of \"" + key + "\" is not a string; left out");
      }
    }
    m_tables[file.stem().string()] = std::move(table);
  }
  RebuildLocales();
  m_ready = true;
  return static_cast<int>(m_tables.size());
}

void Localization::AddTable(const std::string& code, std::map<std::string, std::string> strings) {
  m_tables[code] = std::move(strings);
  RebuildLocales();
}

// Must follow each change to m_tables. Missing keys are forgotten so that they are reported afresh
// against the new tables. The event is raised only if the selected code changes; new strings under
// the same code raise nothing.
void Localization::RebuildLocales() {
  m_locales.clear();
  for (const auto& [code, table] : m_tables) {
    auto name = table.find(NAME_KEY);
    m_locales.push_back({code, name != table.end() ? name->second : code});
  }
  m_reportedMissing.clear();
  if (!m_tables.contains(m_selected)) {
    const std::string before = m_selected;
    m_selected = DefaultLocale();
    if (m_selected != before) SelectedLocaleChanged.Raise();
  }
}

const Localization::Table* Localization::Find(const std::string& code) const {
  auto found = m_tables.find(code);
  return found != m_tables.end() ? &found->second : nullptr;
}

std::string Localization::DefaultLocale() const {
  if (m_tables.contains(FALLBACK)) return FALLBACK;
  // The map is ordered by code, so with only "fr" and "de" this gives "de".
  return m_tables.empty() ? std::string() : m_tables.begin()->first;
}

// [SECTION] selection

bool Localization::SelectLocale(const std::string& code) {
  if (!m_tables.contains(code)) return false;
  if (code == m_selected) return true;
  m_selected = code;
  SelectedLocaleChanged.Raise();
  return true;
}

void Localization::SelectFromSystem() {
  std::string posix;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset, and the next one is tried.
    if (value != nullptr && *value != '\0') {
      posix = value;
      break;
    }
  }
  const std::string code = MatchSystemLocale(posix);
  if (!code.empty()) SelectLocale(code);
}

std::string Localization::MatchSystemLocale(const std::string& posixLocale) const {
  // "pt_BR.UTF-8@euro" -> "pt-br"
  std::string name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
  std::replace(name.begin(), name.end(), '_', '-');
  name = Lower(name);
  const std::string language = name.substr(0, name.find('-'));
  // A language match is only remembered, not returned, because an exact match may follow: "pt"
  // sorts before "pt-BR". For "de_AT.UTF-8" the name becomes "de-at"; without such a table, "de"
  // is used.
  const std::string* languageMatch = nullptr;
  for (const auto& [code, table] : m_tables) {
    const std::string lower = Lower(code);
    if (!name.empty() && lower == name) return code;
    if (!language.empty() && lower == language) languageMatch = &code;
  }
  return languageMatch != nullptr ? *languageMatch : DefaultLocale();
}

// [SECTION] lookup

bool Localization::Has(const std::string& key) const {
  const Table* selected = Find(m_selected);
  const Table* fallback = Find(FALLBACK);
  return (selected != nullptr && selected->contains(key)) || (fallback != nullptr && fallback->contains(key));
}

std::string Localization::Get(const std::string& key, const std::vector<std::string>& args) const {
  for (const Table* table : {Find(m_selected), Find(FALLBACK)}) {
    if (table == nullptr) continue;
    if (auto found = table->find(key); found != table->end()) return Format(found->second, args);
  }
  // insert reports true only for a key not yet in the set, so a lookup repeated every frame prints
  // one line.
  if (m_reportedMissing.insert(key).second) Report("no string for \"" + key + "\"");
  return key;
}

std::string Localization::Format(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A doubled brace is consumed as a pair before placeholders are looked at, so "{{0}}" comes
    // out as "{0}".
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t end = i + 1;
      while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end]))) ++end;
      // Needs one to three digits and a closing brace. For "{12}" at i = 0, end is 3 and the
      // digits are "12". The limit keeps std::stoul far from overflow; "{1234}" is copied as
      // written.
      if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && end - i <= 4) {
        const std::size_t index = std::stoul(pattern.substr(i + 1, end - i - 1));
        if (index < args.size()) {
          out += args[index];
          // Moves to the closing brace, which the loop's ++i then passes. The inserted argument is
          // not scanned, so braces inside it stay as they are.
          i = end;
          continue;
        }
      }
    }
    out += c;
  }
  return out;
}

}  // namespace vials
