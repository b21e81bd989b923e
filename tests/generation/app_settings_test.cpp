/*
 * Checks how the settings are read from and written to the preference store, including what they
 * give for absent, odd or extreme values. Tests write through AppSettings and look at the raw key
 * in the store, or plant a raw value and read it back through AppSettings. Both sides reach the
 * same store because the fixture keeps an in-memory one installed while a test runs. GoogleTest
 * builds a new fixture for each test, so no stored key carries over to the next one.
 */
#include <limits>

#include <gtest/gtest.h>

#include "generation/app_settings.h"
#include "generation/level_json.h"
#include "platform/services/preferences.h"

namespace vials {
namespace {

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
  // Checked after the reads above, so a getter that stored its default would show up here as an
  // entry.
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
  // Nonzero is not enough: 2, -1 and 100 read as off.
  for (int stored : {2, -1, 100}) {
    Store().SetInt("SoundEnabled", stored);
    EXPECT_FALSE(AppSettings::SoundEnabled()) << stored;
  }
  Store().SetString("SoundEnabled", "1");
  EXPECT_TRUE(AppSettings::SoundEnabled()) << "text is not an integer: the default applies";
}

// The second write goes past AppSettings, so a level number cached by the setter would still read
// 7 here.
TEST_F(AppSettingsTest, EveryReadGoesToTheStore) {
  AppSettings::SetLevelNumber(7);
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
  // The stored value does not matter, only that the key exists: a zero still counts as unlocked.
  // Locking therefore has to remove the key, not store 0.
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
  // The layouts are compared as their JSON text, which covers capacity, target and colours in one
  // check.
  EXPECT_EQ(WriteLevelJson(AppSettings::CurrentLevel()), WriteLevelJson(level));
}

// Unlike the level number, a layout has no default to fall back on: an absent key and unreadable
// text both throw, so callers must be ready to catch.
TEST_F(AppSettingsTest, CurrentLevelThrowsWhenNothingReadableWasSaved) {
  EXPECT_THROW(AppSettings::CurrentLevel(), LevelJsonError);
  Store().SetString("CurrentLevel", "not json");
  EXPECT_THROW(AppSettings::CurrentLevel(), LevelJsonError);
}

TEST_F(AppSettingsTest, TheNextLevelNumberStopsAtTheLargestInteger) {
  EXPECT_EQ(AppSettings::NextLevelNumber(1), 2);
  // Adding one to the largest int would overflow, which is undefined for signed numbers; the
  // number stays where it is instead.
  EXPECT_EQ(AppSettings::NextLevelNumber(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace vials
