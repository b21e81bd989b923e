/*
 * Keeps the player's state in the current preference store, mostly as one key for each setting.
 * Reading the level number takes the most care: ReadLevelNumber turns whatever is stored into a
 * playable level and a log line, and changes nothing in the store. The saved layout passes through
 * level JSON and the variant through its name. The layout, its level number and its moves are
 * separate keys written by separate calls, so a caller has to keep them in step.
 */
#include "generation/app_settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "generation/level_json.h"
#include "platform/base/log.h"
#include "platform/services/preferences.h"

namespace vials {

namespace {
PreferenceStore& Store() { return Preferences::Current(); }

// One reading gives both the level and the log line, so LevelNumber and LevelNumberProblem follow
// the same rules. As it stands by default it means that nothing is stored.
struct LevelRead {
  int level = AppSettings::DEFAULT_LEVEL_NUMBER;
  std::optional<std::string> problem;
};

// Digits alone, without sign, space or leading zero: the text another program made of a number
// (one too long for 64 bits reads as the largest).
std::optional<std::int64_t> Digits(const std::string& text) {
  // This turns away "0" itself as well as "007".
  if (text.empty() || text.front() == '0') return std::nullopt;
  // from_chars alone would accept "-5" and would stop quietly after the 12 of "12a".
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On overflow from_chars leaves value at 0, so the largest number is returned instead, and the
  // caller then treats it as beyond the last level.
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::int64_t>::max();
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A value that is not a level number is never guessed at beyond the digits of one: playing
// level 1 over it loses nothing, since it stays stored until the next level is.
LevelRead ReadLevelNumber() {
  const std::optional<PreferenceValue> value = Store().Value(AppSettings::LEVEL_NUMBER_KEY);
  if (!value) return {};
  const auto* number = std::get_if<std::int64_t>(&*value);
  const std::string* text = std::get_if<std::string>(&*value);
  const std::optional<std::int64_t> spelled = text != nullptr ? Digits(*text) : std::nullopt;
  // Integers and spelled-out digits meet here, so the range tests below serve both.
  const std::optional<std::int64_t> whole = number != nullptr ? std::optional(*number) : spelled;
  constexpr int LAST = AppSettings::LAST_LEVEL_NUMBER;
  // Apart from an empty store, this is the only way out without a problem to log.
  if (number != nullptr && *number >= 1 && *number <= LAST) return {static_cast<int>(*number), std::nullopt};
  const std::string held = "preference \"" + std::string(AppSettings::LEVEL_NUMBER_KEY) + "\" holds " +
                           (number != nullptr ? std::to_string(*number) : Log::Quoted(*text));
  // Tested before the casts to int below, which a large 64-bit number would not survive. A stored
  // 100000 gives level 99999.
  if (whole && *whole > LAST) {
    return {LAST, held + ", beyond the last level; level " + std::to_string(LAST) + " is played"};
  }
  // An integer in range has already returned, so what arrives here was text: "240" plays level
  // 240.
  if (whole && *whole >= 1) {
    return {static_cast<int>(*whole), held + ", a number written as text; level " + std::to_string(*whole) + " is played"};
  }
  // Left over are numbers below 1 and text that Digits refused.
  return {AppSettings::DEFAULT_LEVEL_NUMBER,
          held + ", which is not a level number; level 1 is played, and the value stays until the next level is stored"};
}

}  // namespace

int AppSettings::LevelNumber() { return ReadLevelNumber().level; }

std::optional<std::string> AppSettings::LevelNumberProblem() { return ReadLevelNumber().problem; }

// Stored as given; the limits are applied when the number is read.
void AppSettings::SetLevelNumber(int levelNumber) { Store().SetInt(LEVEL_NUMBER_KEY, levelNumber); }

bool AppSettings::SoundEnabled() { return Store().GetInt(SOUND_ENABLED_KEY, 1) == 1; }

void AppSettings::SetSoundEnabled(bool enabled) { Store().SetInt(SOUND_ENABLED_KEY, enabled ? 1 : 0); }

bool AppSettings::VibrationEnabled() { return Store().GetInt(VIBRATION_ENABLED_KEY, 1) == 1; }

void AppSettings::SetVibrationEnabled(bool enabled) { Store().SetInt(VIBRATION_ENABLED_KEY, enabled ? 1 : 0); }

bool AppSettings::SymbolsEnabled() { return Store().GetInt(SYMBOLS_ENABLED_KEY, 0) == 1; }

void AppSettings::SetSymbolsEnabled(bool enabled) { Store().SetInt(SYMBOLS_ENABLED_KEY, enabled ? 1 : 0); }

LevelModel AppSettings::CurrentLevel() {
  const std::string text = Store().GetString(CURRENT_LEVEL_KEY);
  // Empty text gets its own message instead of a parse error.
  if (text.empty()) throw LevelJsonError("no level has been saved");
  return ReadPlayableLevelJson(text);
}

void AppSettings::SetCurrentLevel(const LevelModel& level) { Store().SetString(CURRENT_LEVEL_KEY, WriteLevelJson(level)); }

// Levels count from 1, so 0 cannot be mistaken for a real one.
int AppSettings::CurrentLevelNumber() { return Store().GetInt(CURRENT_LEVEL_NUMBER_KEY, 0); }

void AppSettings::SetCurrentLevelNumber(int levelNumber) { Store().SetInt(CURRENT_LEVEL_NUMBER_KEY, levelNumber); }

void AppSettings::ClearCurrentLevelNumber() {
  if (Store().Has(CURRENT_LEVEL_NUMBER_KEY)) Store().Delete(CURRENT_LEVEL_NUMBER_KEY);
}

std::string AppSettings::CurrentMoves() { return Store().GetString(CURRENT_MOVES_KEY); }

void AppSettings::SetCurrentMoves(const std::string& text) { Store().SetString(CURRENT_MOVES_KEY, text); }

void AppSettings::ClearCurrentMoves() {
  if (Store().Has(CURRENT_MOVES_KEY)) Store().Delete(CURRENT_MOVES_KEY);
}

std::string_view VariantName(GameVariant variant) { return variant == GameVariant::Liquid ? "liquid" : "balls"; }

// Has to know each word VariantName gives, or a stored choice would read back as none. The match
// is exact: "Liquid" is not known.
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

// The key has to go: a stored 0 would still count as unlocked, since IsThemeUnlocked asks only
// whether the key is there.
void AppSettings::LockTheme(int id) { Store().Delete(ThemeKey(id)); }

bool AppSettings::IsThemeUnlocked(int id) { return Store().Has(ThemeKey(id)); }

void AppSettings::SetCurrentLevelToDefault() { SetLevelNumber(DEFAULT_LEVEL_NUMBER); }

int AppSettings::NextLevelNumber(int levelNumber) {
  // Comparing before adding keeps the sum from overflowing: 99998 gives 99999, and 99999 stays.
  return levelNumber < LAST_LEVEL_NUMBER ? levelNumber + 1 : levelNumber;
}

}  // namespace vials
