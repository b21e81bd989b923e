#pragma once
// A still of a level built from the game's art as plain draw commands: two rows of tubes
// (balls and liquid, one tube lifted, one pouring), a burst, confetti, the three controls, the
// level number and a hint. The art test paints it to look at the pictures together; the
// painter benchmark paints it to measure a realistic frame. It does not need the scene.

#include <string>
#include <vector>

#include "platform/render/draw_command.h"
#include "platform/render/sprite_library.h"

namespace vials::art {

struct PreviewOptions {
  int width = 1080;
  int height = 1920;
  std::string background = "background_ocean";
  int tubes = 12;           // in two rows
  int segments = 6;         // slots per tube, all filled except where noted
  int particles = 300;      // in the burst and confetti together
  int labels = 4;           // the level number, the hint, the version line, then extra labels
  bool liquid = true;       // the second row in the liquid variant
};

std::vector<DrawCommand> PreviewFrame(const SpriteLibrary& library, const PreviewOptions& options = {});

// The ball colours of the preview, also used to tint the burst.
const std::vector<Color>& PreviewPalette();

}  // namespace vials::art
