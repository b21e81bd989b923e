// Paints the application icon as PNG files for the install: `vials_icon SIZE FILE...`, one
// square picture of SIZE pixels per pair. Run by the build; the icon is our own vector art.

#include <cstdio>
#include <exception>
#include <string>

#include "art/art.h"
#include "platform/render/image_file.h"
#include "platform/render/sprite_cache.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fputs("usage: vials_icon SIZE FILE [SIZE FILE]...\n", stderr);
    return 2;
  }
  try {
    vials::SpriteLibrary library;
    vials::RegisterArt(library);
    const vials::SpriteRef& icon = library.Get(vials::art::APP_ICON);
    for (int i = 1; i + 1 < argc; i += 2) {
      const int size = std::stoi(argv[i]);
      const vials::CairoSurface picture = vials::SpriteCache::Rasterize(*icon, size, size, vials::Color::White());
      vials::WritePngFile(picture.Get(), argv[i + 1]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vials_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
