/*
 * Requires exactly one folder, has the atlases written there from the assets folder, and prints
 * the counts from the report it gets back.
 */
#include <cstdio>

#include "art/art_atlas.h"
#include "app/options.h"

namespace vials {

int RunAtlas(const Options& options) {
  if (options.positional.size() != 1) throw UsageError("atlas takes one folder, such as: vials atlas build-web/atlas");
  const AtlasReport report = WriteArtAtlas(options.positional[0], AssetsDir(options));
  std::printf("%d sprites, %d pictures on %d pages in %s\n", report.sprites, report.images, report.pages,
              options.positional[0].c_str());
  return 0;
}

}  // namespace vials
