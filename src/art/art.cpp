/*
 * Fills a sprite library with the art, one call per group of pictures, and defines the three font
 * assets.
 */
#include "art/art.h"

namespace vials {

namespace art {

// These are declared here because art.h does not offer them; a new group needs a declaration here
// and a call in RegisterArt.
void RegisterTubeArt(SpriteLibrary& library);
void RegisterEffectArt(SpriteLibrary& library);
void RegisterUiArt(SpriteLibrary& library);
void RegisterBackgroundArt(SpriteLibrary& library);
void RegisterThemeArt(SpriteLibrary& library);
void RegisterIconArt(SpriteLibrary& library);
void RegisterSymbolArt(SpriteLibrary& library);

FontAsset RoundedFont() { return {"Rounded", "Quicksand", 700, false}; }
FontAsset ScriptFont() { return {"Script", "Lobster Two", 700, true}; }
FontAsset PlainFont() { return {"Plain", "DejaVu Sans", 400, false}; }

}  // namespace art

void RegisterArt(SpriteLibrary& library) {
  art::RegisterTubeArt(library);
  art::RegisterSymbolArt(library);
  art::RegisterEffectArt(library);
  art::RegisterUiArt(library);
  art::RegisterBackgroundArt(library);
  art::RegisterThemeArt(library);
  art::RegisterIconArt(library);  // draws the tube art, so it comes after it
}

}  // namespace vials
