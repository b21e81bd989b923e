// The theme list on any text, as themes/themes.json beside the game's own theme files: the
// load never throws and always gives a default theme.

#include <cstdlib>

#include "art/art.h"
#include "fuzz/fuzz_support.h"
#include "themes/theme_assets.h"

// Loads the input as the theme list from a scratch folder holding copies of the source theme
// files. The sprites, the fallback theme and the copies are made once per process, while the list
// is written and the resource root set again for each input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vials::SpriteLibrary& sprites = vials::fuzz::GameSprites();
  static const vials::ThemeRef fallback = std::make_shared<vials::ThemeObject>(
      "Fallback", sprites.Get(vials::art::BackgroundNames().front()), nullptr,
      sprites.Get(vials::art::PANEL_DAWN), vials::art::RoundedFont(), vials::art::ScriptFont());
  // Runs on the first call only, before the input is written, so a copied list file cannot replace
  // the input. Overwriting lets a scratch folder that already holds these files be used again;
  // copy_file would otherwise throw.
  static const bool copied = [] {
    const std::filesystem::path themes = std::filesystem::path(VIALS_SOURCE_ASSETS) / "themes";
    std::filesystem::create_directories(vials::fuzz::ScratchFolder() / "themes");
    for (const auto& file : std::filesystem::directory_iterator(themes)) {
      std::filesystem::copy_file(file.path(), vials::fuzz::ScratchFolder() / "themes" / file.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return true;
  }();
  (void)copied;
  vials::fuzz::Setup();
  vials::fuzz::WriteScratch(vials::ThemeAssets::LIST_RESOURCE, vials::fuzz::Text(data, size));
  // The root must point at the scratch folder before the load, or the list just written would not
  // be the one read.
  vials::Resources::SetRoot(vials::fuzz::ScratchFolder());
  const vials::ThemeList list = vials::ThemeAssets::Load(sprites, fallback);
  if (!list.defaultTheme || list.themes.empty()) std::abort();
  return 0;
}
