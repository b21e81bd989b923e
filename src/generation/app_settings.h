#pragma once
// AppSettings: the player's persistent state, as static operations over the preference store
// (Preferences::Current()). Nothing is cached: every read goes to the store and every write
// reaches it at once. No read writes a default back.

#include <optional>
#include <string>
#include <string_view>

#include "core/level_model.h"

namespace vials {

// The two games: the segments drawn as liquid layers poured between glasses, or as balls.
enum class GameVariant { Liquid, Balls };

// "liquid" / "balls": the word on the command line and in the preference store.
std::string_view VariantName(GameVariant variant);
std::optional<GameVariant> ParseVariant(std::string_view name);

class AppSettings {
 public:
  static constexpr int DEFAULT_LEVEL_NUMBER = 1;

  static constexpr const char* LEVEL_NUMBER_KEY = "LevelNumber";
  static constexpr const char* SOUND_ENABLED_KEY = "SoundEnabled";
  static constexpr const char* VIBRATION_ENABLED_KEY = "VibrationEnabled";
  static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
  static constexpr const char* VARIANT_KEY = "Variant";
  static constexpr const char* CURRENT_MOVES_KEY = "CurrentMoves";
  static constexpr const char* SYMBOLS_ENABLED_KEY = "SymbolsEnabled";

  // The level the player is on, from 1. A stored number below 1 (only another program can
  // write one) reads as 1.
  static int LevelNumber();
  static void SetLevelNumber(int levelNumber);

  // True exactly when the stored integer is 1; missing reads as on.
  static bool SoundEnabled();
  static void SetSoundEnabled(bool enabled);
  static bool VibrationEnabled();
  static void SetVibrationEnabled(bool enabled);
  // The colour symbols on the segments: true exactly when the stored integer is 1; missing
  // reads as off.
  static bool SymbolsEnabled();
  static void SetSymbolsEnabled(bool enabled);

  // The starting layout of the current generated level, as level JSON. The read throws
  // LevelJsonError when nothing was saved or the text is not a level.
  static LevelModel CurrentLevel();
  static void SetCurrentLevel(const LevelModel& level);

  // What has been done since the saved starting layout (generation/saved_play.h), as its text;
  // empty when nothing is stored. One write per change; Clear deletes the key, and only when
  // it is there.
  static std::string CurrentMoves();
  static void SetCurrentMoves(const std::string& text);
  static void ClearCurrentMoves();

  // The player's choice of game, stored as its name; none when nothing (or no known name) is
  // stored.
  static std::optional<GameVariant> Variant();
  static void SetVariant(GameVariant variant);

  // "Theme_{id}": only the key's presence counts.
  static void UnlockTheme(int id);
  static void LockTheme(int id);
  static bool IsThemeUnlocked(int id);
  static std::string ThemeKey(int id);

  // Back to level 1; the saved layout, switches and themes stay.
  static void SetCurrentLevelToDefault();

  // The number after `levelNumber`, staying at the largest 32-bit number instead of wrapping.
  static int NextLevelNumber(int levelNumber);
};

}  // namespace vials
