#pragma once
// The browser build's pictures: every sprite of the game painted ahead of time by the desktop
// build, at a few pixel scales (and the per-colour sprites in every palette colour), packed
// into PNG pages with a JSON manifest that names each picture.

#include <filesystem>

namespace vials {

struct AtlasReport {
  int sprites = 0;
  int images = 0;
  int pages = 0;
};

// Writes atlas.json and atlas-N.png into `folder` (made if missing), reading the palette and
// the themes from `assets`. Throws ImageFileError or std::runtime_error naming what failed.
AtlasReport WriteArtAtlas(const std::filesystem::path& folder, const std::filesystem::path& assets);

}  // namespace vials
