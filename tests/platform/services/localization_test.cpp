/*
 * Checks how string tables are loaded, how a locale is chosen and how a string is looked up and
 * filled in. The fixture loads the shipped tables afresh for each of its tests, and some tests add
 * small tables of their own to force a fallback. The formatting test needs no table, and the
 * loading test writes damaged files to a temporary folder. The test that changes the process
 * environment puts it back at its end.
 */
#include "platform/services/localization.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vials {
namespace {

const std::filesystem::path LOCALES = std::filesystem::path(VIALS_SOURCE_ASSETS) / "locales";

// Returns a set, so a translation may reorder or repeat its arguments: "{1}, {0}, {1}" gives {0}
// and {1}, the same as "{0} {1}".
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex PLACEHOLDER(R"(\{\d+\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), PLACEHOLDER); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

class LocalizationTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-loaded set
  // of tables.
  void SetUp() override { ASSERT_GE(localization.LoadDirectory(LOCALES), 3); }
  Localization localization;
};

TEST_F(LocalizationTest, EveryShippedTableHasEnglishsKeysAndPlaceholders) {
  // the strings the menu, the dialogs and the hints show
  for (const char* key : {"level.number", "menu.sound.on", "menu.sound.off", "menu.vibration.on", "menu.vibration.off",
                          "menu.reset", "menu.backgrounds", "confirmation.title", "confirmation.text",
                          "confirmation.cancel", "confirmation.done", "congratulations.title", "congratulations.next",
                          "hint.tap", "hint.pour", "hint.color.text", "hint.color.close"}) {
    EXPECT_TRUE(localization.Has(key)) << key;
  }
  // The files are parsed directly here, because Get falls back to English and would hide a key
  // that a translation lacks.
  std::ifstream englishIn(LOCALES / "en.json");
  const auto englishTable = nlohmann::json::parse(englishIn);

  std::set<std::string> names;
  for (const Locale& locale : localization.Locales()) {
    SCOPED_TRACE(locale.code);
    names.insert(locale.name);
    std::ifstream in(LOCALES / (locale.code + ".json"));
    const auto table = nlohmann::json::parse(in);
    for (const auto& [key, value] : englishTable.items()) {
      ASSERT_TRUE(table.contains(key)) << key;
      EXPECT_EQ(Placeholders(table[key]), Placeholders(value)) << key;
      EXPECT_FALSE(table[key].get<std::string>().empty()) << key;
    }
    // Every English key was found above, so equal sizes also rule out extra keys in the
    // translation.
    EXPECT_EQ(table.size(), englishTable.size());
  }
  EXPECT_EQ(names.size(), localization.Locales().size()) << "each locale has a name of its own";
  for (const char* code : {"en", "de", "fr"}) EXPECT_TRUE(localization.SelectLocale(code)) << code;
}

TEST_F(LocalizationTest, TheLevelLabelFillsInItsNumber) {
  // The label reads the same in English and German; the French row is the one that proves a
  // translated table is used.
  const std::pair<const char*, const char*> cases[] = {{"en", "Level 12"}, {"de", "Level 12"}, {"fr", "Niveau 12"}};
  for (const auto& [code, text] : cases) {
    ASSERT_TRUE(localization.SelectLocale(code));
    EXPECT_EQ(localization.Get("level.number", {"12"}), text);
  }
}

TEST_F(LocalizationTest, AMissingStringFallsBackToEnglishThenToItsKey) {
  // This table has no level.number, so that lookup goes on to the English text and still fills in
  // the 3. A key in no table comes back as itself.
  localization.AddTable("xx", {{"locale.name", "Test"}, {"menu.title", "Tset"}});
  ASSERT_TRUE(localization.SelectLocale("xx"));
  EXPECT_EQ(localization.Get("menu.title"), "Tset");
  EXPECT_EQ(localization.Get("level.number", {"3"}), "Level 3");
  EXPECT_EQ(localization.Get("no.such.key"), "no.such.key");
  EXPECT_FALSE(localization.Has("no.such.key"));
}

TEST_F(LocalizationTest, TheSystemLocalePicksATableOrEnglish) {
  localization.AddTable("pt-BR", {{"locale.name", "Português (Brasil)"}});
  // Encoding and modifier are ignored and an underscore matches a hyphen, so pt_BR.utf8 finds
  // pt-BR. A region without a table falls back to its bare language, as fr_CA does to fr. pt_PT
  // gets English, since there is no plain pt table and another region's table is not used.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"fr_CA", "fr"},     {"fr", "fr"},   {"pt_BR.utf8", "pt-BR"}, {"pt_PT", "en"},
      {"ja_JP.UTF-8", "en"}, {"C", "en"},         {"POSIX", "en"}, {"", "en"},             {"de_AT@euro", "de"},
  };
  for (const auto& [posix, code] : cases) EXPECT_EQ(localization.MatchSystemLocale(posix), code) << posix;
}

TEST_F(LocalizationTest, SelectFromSystemReadsLcAllBeforeLang) {
  const char* saved[] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // setenv may invalidate the pointers from getenv, so the texts are copied first. Later, saved is
  // only tested for null.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  // With both LC variables unset, LANG alone decides. It stays German below, so the later results
  // come from LC_ALL.
  setenv("LANG", "de_DE.UTF-8", 1);
  localization.SelectFromSystem();
  EXPECT_EQ(localization.SelectedLocale(), "de");
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  localization.SelectFromSystem();
  EXPECT_EQ(localization.SelectedLocale(), "fr");
  // LANG still names German here, so an LC_ALL without a table does not pass the choice on to
  // LANG.
  setenv("LC_ALL", "tlh", 1);  // no table: English
  localization.SelectFromSystem();
  EXPECT_EQ(localization.SelectedLocale(), "en");

  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // A variable that was not set is removed again, not left as an empty string. The names must
  // stand in the same order as in saved.
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], keep[i].c_str(), 1) : unsetenv(names[i]);
}

TEST_F(LocalizationTest, SelectingAnUnknownLocaleChangesNothing) {
  ASSERT_TRUE(localization.SelectLocale("de"));
  int changes = 0;
  // Subscribe takes the method as a template argument and the object by pointer, hence a small
  // local type instead of a lambda.
  struct Listener {
    int* count;
    void OnChanged() { ++*count; }
  } listener{&changes};
  localization.SelectedLocaleChanged.Subscribe<&Listener::OnChanged>(&listener);
  // An unknown code returns false and selecting the current one returns true, but neither raises
  // the event; only the move to fr counts.
  EXPECT_FALSE(localization.SelectLocale("zz"));
  EXPECT_TRUE(localization.SelectLocale("de"));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(localization.SelectLocale("fr"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(localization.SelectedLocale(), "fr");
}

TEST(LocalizationFormatTest, ReplacesNumberedArgumentsAndLeavesTheRestAlone) {
  const std::vector<std::string> args{"a", "b"};
  // Doubled braces stand for literal ones, so {{0}} yields {0}. An index past the arguments, a
  // name in braces and an unclosed brace are copied unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"{0} and {1}", "a and b"}, {"{1}{0}{1}", "bab"}, {"{{0}} is {0}", "{0} is a"},
      {"{2} stays", "{2} stays"}, {"{x} {0", "{x} {0"}, {"}{", "}{"},
      {"", ""},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(Localization::Format(pattern, args), text) << pattern;
}

TEST(LocalizationLoadTest, DamagedTablesAreLeftOutAndTheRestLoads) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vials-locales-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The German table is cut off, the French one is valid JSON but an array, and the text file is
  // not a table, so only English counts towards the result of 1.
  const std::pair<const char*, const char*> files[] = {
      {"en.json", R"({"locale.name": "English", "greeting": "Hello {0}", "count": 3})"},
      {"de.json", R"({"locale.name": "Deutsch", "greeting": )"},
      {"fr.json", R"(["not", "an", "object"])"},
      {"notes.txt", "ignored"},
  };
  for (const auto& [name, text] : files) std::ofstream(dir / name) << text;

  Localization localization;
  testing::internal::CaptureStderr();
  EXPECT_EQ(localization.LoadDirectory(dir), 1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("de.json"), std::string::npos) << log;
  EXPECT_NE(log.find("fr.json"), std::string::npos) << log;
  EXPECT_NE(log.find("\"count\""), std::string::npos) << log;
  EXPECT_TRUE(localization.IsReady());
  EXPECT_EQ(localization.SelectedLocale(), "en");
  EXPECT_EQ(localization.Get("greeting", {"you"}), "Hello you");
  // The number under count is dropped with a log line while the rest of its table stays usable, so
  // the lookup returns the key.
  EXPECT_EQ(localization.Get("count"), "count");

  Localization empty;
  testing::internal::CaptureStderr();
  EXPECT_EQ(empty.LoadDirectory(dir / "missing"), 0);
  // The text is not needed, but this call ends the capture and gives stderr back.
  testing::internal::GetCapturedStderr();
  // Having no tables still counts as ready: no locale is selected and each lookup gives its key.
  EXPECT_TRUE(empty.IsReady());
  EXPECT_EQ(empty.SelectedLocale(), "");
  EXPECT_EQ(empty.Get("greeting"), "greeting");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vials
