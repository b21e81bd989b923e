#pragma once
// BackgroundObject: one entry of the backgrounds collection — the picture shown in the grid
// (also the entry's identity when a picture is tapped) and the theme it applies.

#include "platform/render/sprite.h"
#include "themes/theme_controller.h"

namespace vials {

struct BackgroundObject {
  SpriteRef backgroundPresentation;
  ThemeRef themeReference;
};

}  // namespace vials
