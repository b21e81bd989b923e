/*
 * Keeps the player's state as separate entries in the current preference store, each under its own
 * key. Switches become the integers 1 and 0, the level and its moves become text, and an unlocked
 * theme is a key that exists. Saving a layout does not touch the stored moves, so a caller that
 * changes the layout must replace or clear them itself.
 */
#include "generation/app_settings.h"

#include <limits>

#include "generation/level_json.h"
#include "platform/services/preferences.h"

namespace vials {

namespace {
// Looked up on every call, so no reference to an earlier store is held here.
PreferenceStore& Store() { return Preferences::Current(); }
}  // namespace

int AppSettings::LevelNumber() {
  const int stored = Store().GetInt(LEVEL_NUMBER_KEY, DEFAULT_LEVEL_NUMBER);
  // The setter does not clamp: a 0 is stored as 0 and only reads back as 1.
  return stored < 1 ? DEFAULT_LEVEL_NUMBER : stored;
}

void AppSettings::SetLevelNumber(int levelNumber) { Store().SetInt(LEVEL_NUMBER_KEY, levelNumber); }

bool AppSettings::SoundEnabled() { return Store().GetInt(SOUND_ENABLED_KEY, 1) == 1; }

void AppSettings::SetSoundEnabled(bool enabled) { Store().SetInt(SOUND_ENABLED_KEY, enabled ? 1 : 0); }

bool AppSettings::VibrationEnabled() { return Store().GetInt(VIBRATION_ENABLED_KEY, 1) == 1; }

void AppSettings::SetVibrationEnabled(bool enabled) { Store().SetInt(VIBRATION_ENABLED_KEY, enabled ? 1 : 0); }

bool AppSettings::SymbolsEnabled() { return Store().GetInt(SYMBOLS_ENABLED_KEY, 0) == 1; }

void AppSettings::SetSymbolsEnabled(bool enabled) { Store().SetInt(SYMBOLS_ENABLED_KEY, enabled ? 1 : 0); }

LevelModel AppSettings::CurrentLevel() {
  const std::string text = Store().GetString(CURRENT_LEVEL_KEY);
  if (text.empty()) throw LevelJsonError("no level has been saved");
  return ReadPlayableLevelJson(text);
}

void AppSettings::SetCurrentLevel(const LevelModel& level) { Store().SetString(CURRENT_LEVEL_KEY, WriteLevelJson(level)); }

std::string AppSettings::CurrentMoves() { return Store().GetString(CURRENT_MOVES_KEY); }

void AppSettings::SetCurrentMoves(const std::string& text) { Store().SetString(CURRENT_MOVES_KEY, text); }

void AppSettings::ClearCurrentMoves() {
  if (Store().Has(CURRENT_MOVES_KEY)) Store().Delete(CURRENT_MOVES_KEY);
}

// These words are stored, so renaming one makes ParseVariant return none for choices already
// saved.
std::string_view VariantName(GameVariant variant) { return variant == GameVariant::Liquid ? "liquid" : "balls"; }

std::optional<GameVariant> ParseVariant(std::string_view name) {
  if (name == "liquid") return GameVariant::Liquid;
  if (name == "balls") return GameVariant::Balls;
  return std::nullopt;
}

std::optional<GameVariant> AppSettings::Variant() {
  if (!Store().Has(VARIANT_KEY)) return std::nullopt;
  return ParseVariant(Store().GetString(VARIANT_KEY));
}

void AppSettings::SetVariant(GameVariant variant) { Store().SetString(VARIANT_KEY, std::string(VariantName(variant))); }

std::string AppSettings::ThemeKey(int id) { return "Theme_" + std::to_string(id); }

void AppSettings::UnlockTheme(int id) { Store().SetInt(ThemeKey(id), 1); }

// The key has to go: writing 0 would leave the theme unlocked, since IsThemeUnlocked never looks
// at the value.
void AppSettings::LockTheme(int id) { Store().Delete(ThemeKey(id)); }

bool AppSettings::IsThemeUnlocked(int id) { return Store().Has(ThemeKey(id)); }

void AppSettings::SetCurrentLevelToDefault() { SetLevelNumber(DEFAULT_LEVEL_NUMBER); }

int AppSettings::NextLevelNumber(int levelNumber) {
  // Adding 1 to the largest int would be undefined behaviour, hence the test first.
  return levelNumber == std::numeric_limits<int>::max() ? levelNumber : levelNumber + 1;
}

}  // namespace vials
