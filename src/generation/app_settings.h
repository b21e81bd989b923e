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
  // The last level: the count stops here, where the level label still shows the number at its
  // full size in every language (no one gets this far by play).
  static constexpr int LAST_LEVEL_NUMBER = 99'999;

  static constexpr const char* LEVEL_NUMBER_KEY = "LevelNumber";
  static constexpr const char* SOUND_ENABLED_KEY = "SoundEnabled";
  static constexpr const char* VIBRATION_ENABLED_KEY = "VibrationEnabled";
  static constexpr const char* CURRENT_LEVEL_KEY = "CurrentLevel";
  static constexpr const char* CURRENT_LEVEL_NUMBER_KEY = "CurrentLevelNumber";
  static constexpr const char* VARIANT_KEY = "Variant";
  static constexpr const char* CURRENT_MOVES_KEY = "CurrentMoves";
  static constexpr const char* SYMBOLS_ENABLED_KEY = "SymbolsEnabled";

  // The level the player is on, from 1 to LAST_LEVEL_NUMBER. The game stores it as an integer;
  // what else another program may have put there reads as follows, and stays stored until the
  // next level is: a number above the last level as the last level; the digits of a level
  // number as text (such as "240") as that number; anything else (a number below 1, a fraction,
  // other text) as level 1.
  static int LevelNumber();
  // One line for the log when the stored value is not a level number as the game writes it:
  // the key, the value and the level played instead. None when it is, or nothing is stored.
  static std::optional<std::string> LevelNumberProblem();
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
  // The level number the saved layout was dealt for, 0 when none is stored (the layout is
  // used up once that level is won).
  static int CurrentLevelNumber();
  static void SetCurrentLevelNumber(int levelNumber);
  static void ClearCurrentLevelNumber();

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

  // The number after `levelNumber`; from the last level on, the same number (it never wraps).
  static int NextLevelNumber(int levelNumber);
};

}  // namespace vials
