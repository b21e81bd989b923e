#pragma once
// `dump layout`: where everything lies in a frame of a given size, in frame pixels (origin at
// the top-left corner, y down), for tests and tools that check fit and overlap without reading
// pixels. One JSON object:
//
//   width, height         the frame
//   safeArea              the rectangle the board is fitted into (when the scene has a board fit)
//   tubes[]               per tube view of the level, in model order: index, glass (its sprites),
//                         target (its tap colliders), top (the lift point, x and y)
//   controls[]            every active control under a screen canvas: name (its scene path), rect
//   texts[]               every visible label: name, text, box, ink (the rectangle its ink
//                         covers), size (the em size drawn) and minSize, lines, fits (the ink stays
//                         in the box) and wordBroken (a line break falls inside a word)
//
// A rectangle is {"x", "y", "w", "h"}, to a tenth of a pixel.

#include <nlohmann/json.hpp>

namespace vials {

class BoardFit;
class LevelView;
class Scene;

nlohmann::json DumpLayout(Scene& scene, const LevelView& level, const BoardFit* fit, int width, int height);

}  // namespace vials
