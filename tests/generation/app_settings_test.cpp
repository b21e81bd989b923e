/*
 * Checks how AppSettings turns stored preferences into settings, by writing through one side and
 * reading through the other: values set with AppSettings are looked up in the raw store, and raw
 * values put in the store are read back with AppSettings. The fixture tests share the fixture's
 * in-memory store. The parameterized test at the end installs a store of its own that already
 * holds one odd level number, and checks both the number read and the message about it.
 */
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generation/app_settings.h"
#include "generation/level_json.h"
#include "platform/services/preferences.h"

namespace vials {
namespace {

// GoogleTest builds a new fixture for each test, so no stored value carries over from one test to
// the next. Store() reaches the raw keys, to plant values the setters would not write.
class AppSettingsTest : public ::testing::Test {
 protected:
  PreferenceStore& Store() { return m_prefs.Store(); }
  ScopedMemoryPreferences m_prefs;
};

TEST_F(AppSettingsTest, AFreshStoreReadsLevelOneSoundAndVibrationOnAndNoThemes) {
  EXPECT_EQ(AppSettings::LevelNumber(), 1);
  EXPECT_TRUE(AppSettings::SoundEnabled());
  EXPECT_TRUE(AppSettings::VibrationEnabled());
  for (int id = 0; id < 5; ++id) EXPECT_FALSE(AppSettings::IsThemeUnlocked(id));
  // Checked last, after all the reads above have had their chance to write.
  EXPECT_TRUE(Store().All().empty()) << "reads write no default back";
}

TEST_F(AppSettingsTest, SwitchesAreOnExactlyWhenTheStoredIntegerIsOne) {
  AppSettings::SetSoundEnabled(false);
  EXPECT_FALSE(AppSettings::SoundEnabled());
  EXPECT_EQ(Store().GetInt("SoundEnabled"), 0);
  AppSettings::SetVibrationEnabled(false);
  EXPECT_FALSE(AppSettings::VibrationEnabled());
  AppSettings::SetVibrationEnabled(true);
  EXPECT_EQ(Store().GetInt("VibrationEnabled"), 1);
  // Any integer but 1 means off, so 2 is not taken as true.
  for (int stored : {2, -1, 100}) {
    Store().SetInt("SoundEnabled", stored);
    EXPECT_FALSE(AppSettings::SoundEnabled()) << stored;
  }
  // The store held 100 just before, which reads as off; the result turns on only because text
  // under this key counts as no integer and the default is on. The "1" itself is not parsed.
  Store().SetString("SoundEnabled", "1");
  EXPECT_TRUE(AppSettings::SoundEnabled()) << "text is not an integer: the default applies";
}

TEST_F(AppSettingsTest, EveryReadGoesToTheStore) {
  AppSettings::SetLevelNumber(7);
  // Written behind the setter's back: a cached 7 would show here.
  Store().SetInt("LevelNumber", 9);
  EXPECT_EQ(AppSettings::LevelNumber(), 9);
}

TEST_F(AppSettingsTest, AStoredLevelNumberBelowOneReadsAsOne) {
  for (int stored : {0, -30, std::numeric_limits<int>::min()}) {
    Store().SetInt("LevelNumber", stored);
    EXPECT_EQ(AppSettings::LevelNumber(), 1) << stored;
  }
}

TEST_F(AppSettingsTest, ThemesAreUnlockedByThePresenceOfTheirKey) {
  EXPECT_FALSE(AppSettings::IsThemeUnlocked(3));
  AppSettings::UnlockTheme(3);
  EXPECT_TRUE(AppSettings::IsThemeUnlocked(3));
  EXPECT_FALSE(AppSettings::IsThemeUnlocked(2));
  EXPECT_EQ(Store().GetInt("Theme_3"), 1);
  // The value is not looked at: even 0 unlocks theme 4. Locking must therefore remove the key, as
  // checked below, not store a 0.
  Store().SetInt("Theme_4", 0);
  EXPECT_TRUE(AppSettings::IsThemeUnlocked(4));
  AppSettings::LockTheme(3);
  EXPECT_FALSE(AppSettings::IsThemeUnlocked(3));
  EXPECT_FALSE(Store().Has("Theme_3"));
}

TEST_F(AppSettingsTest, ResettingToLevelOneKeepsTheSavedLayout) {
  LevelModel level;
  level.SetTubeSegmentsCount(4);
  level.SetTargetTubes(1);
  level.Tubes().emplace_back();
  level.Tubes()[0].SetSegmentTargetCount(4);
  level.Tubes()[0].Segments().emplace_back(Color(0.1F, 0.2F, 0.3F, 1.0F));
  AppSettings::SetCurrentLevel(level);
  AppSettings::SetLevelNumber(40);
  AppSettings::SetCurrentLevelToDefault();
  EXPECT_EQ(AppSettings::LevelNumber(), 1);
  // The layouts are compared as their JSON text, which covers whatever the writer saves. Only the
  // number goes from 40 back to 1.
  EXPECT_EQ(WriteLevelJson(AppSettings::CurrentLevel()), WriteLevelJson(level));
}

// A missing key and unparsable text give the same error type, so a caller needs one handler for
// both.
TEST_F(AppSettingsTest, CurrentLevelThrowsWhenNothingReadableWasSaved) {
  EXPECT_THROW(AppSettings::CurrentLevel(), LevelJsonError);
  Store().SetString("CurrentLevel", "not json");
  EXPECT_THROW(AppSettings::CurrentLevel(), LevelJsonError);
}

TEST_F(AppSettingsTest, TheNextLevelNumberStopsAtTheLargestInteger) {
  EXPECT_EQ(AppSettings::NextLevelNumber(1), 2);
  // Adding 1 here would overflow a signed int, which is undefined behaviour. The largest integer
  // comes back as it is, not lowered to LAST_LEVEL_NUMBER.
  EXPECT_EQ(AppSettings::NextLevelNumber(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
  EXPECT_EQ(AppSettings::NextLevelNumber(AppSettings::LAST_LEVEL_NUMBER - 1), AppSettings::LAST_LEVEL_NUMBER);
  EXPECT_EQ(AppSettings::NextLevelNumber(AppSettings::LAST_LEVEL_NUMBER), AppSettings::LAST_LEVEL_NUMBER)
      << "the count stops at the last level";
}

// One stored value with the level it must read as. A null `said` means that LevelNumberProblem
// must return nothing; PrintTo makes GoogleTest show the case's name instead of its bytes.
struct StoredNumberCase {
  const char* name;
  PreferenceValue stored;  // as the store reads it: the browser's "i:-1" is the integer -1, "s:7" the text "7"
  int level;
  const char* said;  // what the one line quotes of the value; none: nothing to say
  friend void PrintTo(const StoredNumberCase& c, std::ostream* os) { *os << c.name; }
};

class StoredLevelNumber : public ::testing::TestWithParam<StoredNumberCase> {};

TEST_P(StoredLevelNumber, ReadsAsASafeLevelAndSaysSoInOneLine) {
  const StoredNumberCase& c = GetParam();
  auto store = std::make_shared<MemoryPreferenceStore>(std::vector<PreferenceEntry>{{"LevelNumber", c.stored}});
  // Install hands back the store it replaces, which is put back at the end so that later tests
  // don't read this case's value.
  const std::shared_ptr<PreferenceStore> previous = Preferences::Install(store);
  EXPECT_EQ(AppSettings::LevelNumber(), c.level);
  const std::optional<std::string> problem = AppSettings::LevelNumberProblem();
  if (c.said == nullptr) {
    EXPECT_FALSE(problem) << *problem;
  } else {
    ASSERT_TRUE(problem);
    // The message must stay on one line even when the stored text holds a line break; the Bytes
    // case expects it quoted as \x0a.
    EXPECT_EQ(problem->find('\n'), std::string::npos) << *problem;
    EXPECT_NE(problem->find("\"LevelNumber\""), std::string::npos) << *problem;
    EXPECT_NE(problem->find(c.said), std::string::npos) << *problem;
    EXPECT_NE(problem->find("level " + std::to_string(c.level)), std::string::npos) << *problem;
  }
  // The odd value stays as it was stored, type included: neither the read nor the message repairs
  // it.
  EXPECT_EQ(store->Value("LevelNumber"), c.stored) << "a read writes nothing";
  Preferences::Install(previous);
}

// Numbers are clamped to 1 and LAST_LEVEL_NUMBER. 2147483648 is one more than a 32-bit int holds:
// cut down to an int it would turn negative and read as 1, not as the last level. Text counts only
// as plain digits, so "7" gives 7, though still with a message, while a sign, a space or a leading
// zero gives 1. Digits too long for 64 bits still give the last level. Bytes passes its length, 3,
// explicitly.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredLevelNumber,
    ::testing::Values(
        StoredNumberCase{"Number", std::int64_t{240}, 240, nullptr},
        StoredNumberCase{"Last", std::int64_t{AppSettings::LAST_LEVEL_NUMBER}, AppSettings::LAST_LEVEL_NUMBER, nullptr},
        StoredNumberCase{"MinusOne", std::int64_t{-1}, 1, "holds -1"},
        StoredNumberCase{"Zero", std::int64_t{0}, 1, "holds 0"},
        StoredNumberCase{"BeyondTheLast", std::int64_t{AppSettings::LAST_LEVEL_NUMBER + 1}, AppSettings::LAST_LEVEL_NUMBER,
                         "holds 100000"},
        StoredNumberCase{"BeyondAnInteger", std::int64_t{2147483648}, AppSettings::LAST_LEVEL_NUMBER, "holds 2147483648"},
        StoredNumberCase{"DigitsAsText", std::string("7"), 7, "\"7\""},
        StoredNumberCase{"LongDigitsAsText", std::string("99999999999999999999999"), AppSettings::LAST_LEVEL_NUMBER,
                         "\"99999999999999999999999\""},
        StoredNumberCase{"SignedText", std::string("+7"), 1, "\"+7\""},
        StoredNumberCase{"PaddedText", std::string(" 7"), 1, "\" 7\""},
        StoredNumberCase{"LeadingZero", std::string("07"), 1, "\"07\""},
        StoredNumberCase{"Word", std::string("forty"), 1, "\"forty\""},
        StoredNumberCase{"Empty", std::string(), 1, "\"\""},
        StoredNumberCase{"Bytes", std::string("\x01\n\xff", 3), 1, "\"\\x01\\x0a\\xff\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vials
