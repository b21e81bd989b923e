/*
 * Loads the palette and the tutorial levels from resource text and checks them while loading, so
 * bad content surfaces as a ResourceError that names the resource. A palette goes from JSON
 * through hex parsing to a list of distinct colours. For tutorials, a folder scan gives the
 * highest number, then each number from 1 is read by its built name and parsed as a check. The
 * callers get the tutorial texts, not the parsed levels.
 */
#include "generation/level_assets.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/level_model.h"
#include "generation/level_json.h"
#include "platform/services/resources.h"

namespace vials {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" to a colour of components byte / 255.
bool ParseHex(const std::string& text, Color& color) {
  // The exact length keeps the indexes 1 to 6 below in range, and refuses short forms such as
  // "#FFF".
  if (text.size() != 7 || text[0] != '#') return false;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[static_cast<std::size_t>(1 + 2 * i)]);
    const int low = HexDigit(text[static_cast<std::size_t>(2 + 2 * i)]);
    if (high < 0 || low < 0) return false;
    // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
    channels[i] = static_cast<float>(high * 16 + low) / 255.0F;
  }
  color = Color(channels[0], channels[1], channels[2], 1.0F);
  return true;
}

// The highest N of the "level_N.json" files in the levels folder; 0 without any.
int HighestTutorialNumber() {
  std::error_code error;
  int highest = 0;
  // The error_code forms don't throw on file system errors: a missing folder ends the loop at once
  // and leaves 0.
  for (std::filesystem::directory_iterator it(Resources::PathOf("levels"), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    constexpr std::string_view prefix = "level_";
    constexpr std::string_view suffix = ".json";
    // The name must be longer than 11 characters, so "level_.json" is skipped and the digits are
    // never empty.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) continue;
    const std::string_view digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int number = 0;
    const auto [last, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Checking where parsing stopped rejects "level_3b.json"; a number too large for int fails as
    // well.
    if (failed != std::errc() || last != digits.data() + digits.size() || number < 1) continue;
    highest = std::max(highest, number);
  }
  return highest;
}

}  // namespace

std::vector<Color> LevelAssets::LoadPalette(const std::string& name) {
  const std::string text = Resources::ReadText(name);
  auto fail = [&](const std::string& why) { return ResourceError(name + ": " + why); };
  // With exceptions off, malformed text gives a discarded value, so it shares the error message
  // for a wrong shape.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("colors") || !root["colors"].is_array()) {
    throw fail("expected {\"colors\": [{\"name\": ..., \"hex\": \"#RRGGBB\"}, ...]}");
  }
  std::vector<Color> colors;
  for (const auto& entry : root["colors"]) {
    Color color;
    if (!entry.is_object() || !entry.contains("hex") || !entry["hex"].is_string() ||
        !ParseHex(entry["hex"].get<std::string>(), color)) {
      throw fail("colour " + std::to_string(colors.size() + 1) + " needs \"hex\": \"#RRGGBB\"");
    }
    for (const Color& other : colors) {
      // Parsed colours are compared, not their text, so "#ff0000" and "#FF0000" clash.
      if (ColorsMatch(other, color)) throw fail("colour " + entry["hex"].get<std::string>() + " appears twice");
    }
    colors.push_back(color);
  }
  if (static_cast<int>(colors.size()) < MIN_PALETTE_SIZE) {
    throw fail("holds " + std::to_string(colors.size()) + " colours; levels need at least " +
               std::to_string(MIN_PALETTE_SIZE));
  }
  return colors;
}

std::string LevelAssets::TutorialName(int levelNumber) {
  return "levels/level_" + std::to_string(levelNumber) + ".json";
}

std::vector<std::string> LevelAssets::LoadTutorials() {
  // Counting up to the first missing file would silently drop every tutorial after a gap.
  const int count = std::max(MIN_TUTORIALS, HighestTutorialNumber());
  std::vector<std::string> tutorials;
  // With files 1, 2 and 5, level 3 is still asked for by name. Level n lands at index n - 1.
  for (int number = 1; number <= count; ++number) {
    std::string text = Resources::ReadText(TutorialName(number));
    try {
      // Parsed only for its exception, which is rethrown with the file's name; the text is moved
      // into the list afterwards.
      ReadPlayableLevelJson(text);
    } catch (const LevelJsonError& error) {
      throw ResourceError(TutorialName(number) + ": " + error.what());
    }
    tutorials.push_back(std::move(text));
  }
  return tutorials;
}

}  // namespace vials
