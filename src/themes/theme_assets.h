#pragma once
// The theme records of assets/themes/: themes.json lists the theme asset names in id order and
// names the default; each theme is <name>.json, naming its pictures (sprites of the library) and
// its two fonts:
//
//   { "background": "background_dawn", "image": "decor_bubbles" | null,
//     "dialogsBackground": "panel",
//     "boogalooFontAsset": {"name": "Dialog", "family": "Quicksand", "weight": 700},
//     "atmaFontAsset": {"name": "Level", "family": "Lobster Two", "weight": 700, "italic": true} }
//
// A theme that cannot be read is reported and left as an empty entry, so the themes after it
// keep their ids (and their unlock keys). Without a usable list the fallback theme stands alone.

#include <string>
#include <vector>

#include "platform/render/sprite_library.h"
#include "themes/theme_controller.h"

namespace vials {

struct ThemeList {
  std::vector<ThemeRef> themes;  // by id; empty entries for themes that failed to load
  ThemeRef defaultTheme;         // never none
};

class ThemeAssets {
 public:
  static constexpr const char* LIST_RESOURCE = "themes/themes.json";

  // Reads the list and every theme through the resource loader. Problems go to the log, one
  // line each; the result always has a default theme (`fallback` when nothing better loaded).
  static ThemeList Load(const SpriteLibrary& sprites, const ThemeRef& fallback);

  // One theme from its JSON text; ArgumentError naming the problem.
  static ThemeRef Parse(const std::string& name, const std::string& text, const SpriteLibrary& sprites);
};

}  // namespace vials
