// One theme record on any text: a theme of the game's own pictures and fonts, or an
// ArgumentError naming what is wrong.

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/base/errors.h"
#include "themes/theme_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vials::SpriteLibrary& sprites = vials::fuzz::GameSprites();
  return vials::fuzz::RunLoader<vials::ArgumentError>(data, size, [](const std::string& text) {
    const vials::ThemeRef theme = vials::ThemeAssets::Parse("Fuzzed", text, sprites);
    if (!theme || !theme->background || !theme->dialogsBackground) std::abort();
    if (theme->boogalooFontAsset.family.empty() || theme->atmaFontAsset.family.empty()) std::abort();
  });
}
