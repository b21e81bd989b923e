#pragma once
// `dump layout`: where everything lies in a frame of a given size, in frame pixels (origin at
// the top-left corner, y down), for tests and tools that check fit and overlap without reading
// pixels. One JSON object:
//
//   width, height         the frame
//   safeArea              the rectangle the board is fitted into (when the scene has a board fit)
//   insets                the screen's own insets in force (top, right, bottom, left)
//   screenSafeArea        the frame less those insets: what every control and dialog keeps inside
//   tubes[]               per tube view of the level, in model order: index, glass (its sprites),
//                         target (its tap colliders), top (the lift point, x and y)
//   hintMarks             the hint's arrows where shown: source and target rectangles, or null
//   decoration            where the theme's decoration is drawn, or null (a theme without one)
//   controls[]            every active control under a canvas: name (its scene path), rect,
//                         interactable (it takes a tap now) and dialog (the path of the open
//                         dialog it belongs to, or null for the screen's own)
//   texts[]               every visible label: name, text, box, ink (the rectangle its ink
//                         covers), size (the em size drawn) and minSize, lines, fits (the ink stays
//                         in the box) and wordBroken (a line break falls inside a word), dialog
//   dialogs[]             every open dialog (the settings, the backgrounds collection, the reset
//                         question, the congratulations, the stuck dialog, the colour hint, the
//                         cheat panel): name (its root's path) and panel
//
// A rectangle is {"x", "y", "w", "h"}, to a tenth of a pixel.

#include <nlohmann/json.hpp>

namespace vials {

class BoardFit;
class LevelView;
class Scene;

nlohmann::json DumpLayout(Scene& scene, const LevelView& level, const BoardFit* fit, int width, int height);

}  // namespace vials
