// The palette loader on any text, read as the assets folder's palette.json: the colours or a
// ResourceError. A palette it accepts must make a level.

#include "fuzz/fuzz_support.h"
#include "generation/level_assets.h"
#include "generation/model_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vials::fuzz::RunLoader<vials::ResourceError>(data, size, [](const std::string& text) {
    vials::fuzz::WriteScratch(vials::LevelAssets::PALETTE, text);
    vials::Resources::SetRoot(vials::fuzz::ScratchFolder());
    vials::ModelController models;
    models.SetColors(vials::LevelAssets::LoadPalette());
    models.GenerateModel(111);
  });
}
