/*
 * Builds the theme list from JSON: an index resource, then one resource per listed name. Load
 * hands each text to Parse, which reads the fields through the helpers here. They reject bad data
 * by throwing, and Load catches per entry, so a bad theme costs only its own slot. The default is
 * settled last: the named theme, else the first that loaded, else the fallback.
 */
#include "themes/theme_assets.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/services/resources.h"

namespace vials {

namespace {

// A missing field and a null count the same: none if optional, an error if required. A value that
// is present must name a known sprite, so a misspelt optional picture is still an error.
SpriteRef SpriteField(const nlohmann::json& theme, const char* field, const SpriteLibrary& sprites, bool optional) {
  const auto found = theme.find(field);
  if (found == theme.end() || found->is_null()) {
    if (optional) return nullptr;
    throw ArgumentError(std::string("\"") + field + "\" is missing", "text");
  }
  if (!found->is_string()) throw ArgumentError(std::string("\"") + field + "\" is not a sprite name", "text");
  const std::string name = found->get<std::string>();
  SpriteRef sprite = sprites.Find(name);
  if (!sprite) throw ArgumentError(std::string("\"") + field + "\" names no sprite \"" + name + "\"", "text");
  return sprite;
}

// Only the family is required. Weight and italic keep FontAsset's own defaults when absent; a null
// for either is an error, since only absence selects the default.
FontAsset FontField(const nlohmann::json& theme, const char* field) {
  const auto found = theme.find(field);
  if (found == theme.end() || !found->is_object()) {
    throw ArgumentError(std::string("\"") + field + "\" is missing or not a font", "text");
  }
  const nlohmann::json& font = *found;
  const auto family = font.find("family");
  if (family == font.end() || !family->is_string() || family->get<std::string>().empty()) {
    throw ArgumentError(std::string("\"") + field + "\" names no font family", "text");
  }
  FontAsset asset;
  asset.family = family->get<std::string>();
  asset.name = font.value("name", asset.family);
  const auto weight = font.find("weight");
  if (weight != font.end()) {
    // The type is tested first, so that a string weight gets this message and not the JSON
    // library's type error. Both ends are allowed: 900 passes, 901 does not.
    if (!weight->is_number_integer() || weight->get<int>() < 100 || weight->get<int>() > 900) {
      throw ArgumentError(std::string("\"") + field + "\" has a weight outside 100..900", "text");
    }
    asset.weight = weight->get<int>();
  }
  const auto italic = font.find("italic");
  if (italic != font.end()) {
    if (!italic->is_boolean()) throw ArgumentError(std::string("\"") + field + "\" italic is not true or false", "text");
    asset.italic = italic->get<bool>();
  }
  return asset;
}

// "#RRGGBB" or "#RRGGBBAA"; absent: `fallback`.
Color ColorField(const nlohmann::json& theme, const char* field, const Color& fallback) {
  const auto found = theme.find(field);
  if (found == theme.end() || found->is_null()) return fallback;
  const std::string text = found->is_string() ? found->get<std::string>() : std::string();
  // The search starts at 1 to pass over the leading '#'. With each digit checked here, std::stoi
  // below cannot fail.
  const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                   text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!hex) throw ArgumentError(std::string("\"") + field + "\" is not a colour such as \"#5A2D6B\"", "text");
  // Two hex digits make one channel: in "#5A2D6B", channel(1) reads "5A", which is 90, and gives
  // 90 / 255, about 0.353.
  auto channel = [&text](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0F; };
  return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0F};
}

}  // namespace

ThemeRef ThemeAssets::Parse(const std::string& name, const std::string& text, const SpriteLibrary& sprites) {
  // With exceptions off, malformed text yields a discarded value, which is no object, so bad
  // syntax and a wrong top-level type share one error.
  const nlohmann::json theme = nlohmann::json::parse(text, nullptr, false);
  if (!theme.is_object()) throw ArgumentError("not a JSON object", "text");
  auto parsed = std::make_shared<ThemeObject>(name, SpriteField(theme, "background", sprites, false),
                                              SpriteField(theme, "image", sprites, true),
                                              SpriteField(theme, "dialogsBackground", sprites, false),
                                              FontField(theme, "boogalooFontAsset"), FontField(theme, "atmaFontAsset"));
  parsed->titleColor = ColorField(theme, "titleColor", parsed->titleColor);
  parsed->titleOutlineColor = ColorField(theme, "titleOutlineColor", parsed->titleOutlineColor);
  return parsed;
}

ThemeList ThemeAssets::Load(const SpriteLibrary& sprites, const ThemeRef& fallback) {
  ThemeList list;
  nlohmann::json index;
  bool reported = false;
  try {
    index = nlohmann::json::parse(Resources::ReadText(LIST_RESOURCE), nullptr, false);
  } catch (const ResourceError& error) {
    Log::Error(std::string("themes: ") + error.what() + "; playing with the built-in theme only");
    reported = true;
  }
  // The index is still null after a failed read and discarded after bad syntax; both end in the
  // branch below, where `reported` prevents a second log line.
  const auto names = index.is_object() ? index.find("themes") : index.end();
  if (!index.is_object() || names == index.end() || !names->is_array()) {
    if (!reported) {
      Log::Error(std::string("themes: ") + LIST_RESOURCE + " lists no themes; playing with the built-in theme only");
    }
    list.themes.push_back(fallback);
    list.defaultTheme = fallback;
    return list;
  }

  std::set<std::string> seen;
  for (const nlohmann::json& entry : *names) {
    ThemeRef theme;
    const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
    try {
      if (name.empty()) throw ArgumentError("a theme entry is not a name", "text");
      // The first entry keeps the name and a repeat becomes an empty slot, because themes are
      // looked up by name.
      if (!seen.insert(name).second) throw ArgumentError("the name is listed twice", "text");
      theme = Parse(name, Resources::ReadText("themes/" + name + ".json"), sprites);
    } catch (const std::exception& error) {
      Log::Error("themes: theme \"" + name + "\" left out: " + error.what());
    }
    // Pushed even when loading failed: if the second of three themes is unreadable, the third
    // still gets id 2.
    list.themes.push_back(std::move(theme));
  }

  const std::string defaultName = index.value("default", std::string());
  for (const ThemeRef& theme : list.themes) {
    if (theme && theme->Name() == defaultName) list.defaultTheme = theme;
  }
  if (!list.defaultTheme) {
    Log::Error("themes: the default theme \"" + defaultName + "\" is not available");
    for (const ThemeRef& theme : list.themes) {
      if (theme && !list.defaultTheme) list.defaultTheme = theme;
    }
  }
  if (!list.defaultTheme) {
    // Theme 0 is the free one: the fallback takes its place rather than shifting the ids.
    if (list.themes.empty()) {
      list.themes.push_back(fallback);
    } else {
      // Reached only when every entry is empty, so no loaded theme is overwritten.
      list.themes[0] = fallback;
    }
    list.defaultTheme = fallback;
  }
  return list;
}

}  // namespace vials
