#pragma once
// Where things land in a frame, as rectangles in frame pixels (origin at the top-left corner, y
// down): a UI rectangle through its canvas, and a rectangle of a world node's local space through
// the main camera. The axis-aligned bounds of the transformed corners, for fit and overlap checks.

#include <optional>

#include "platform/base/math.h"

namespace vials {

class Canvas;
class Node;
class Scene;

// The canvas a UI node is drawn in: the nearest enabled one up its parents, or none.
Canvas* EnclosingUiCanvas(const Node& node);

// The node's rectangle in a frame of this size (lays its canvas out for it); none when the node
// has no rectangle or no canvas.
std::optional<Rect> UiRectInPixels(const Node& node, int frameWidth, int frameHeight);
// A rectangle of `node`'s local space (in a UI node: its own units) in the frame; none without
// a canvas.
std::optional<Rect> UiLocalRectInPixels(const Node& node, const Rect& local, int frameWidth, int frameHeight);

// A rectangle of a world node's local space through the scene's main camera; none without one.
std::optional<Rect> WorldRectInPixels(const Scene& scene, const Node& node, const Rect& local, int frameWidth,
                                      int frameHeight);
// A world point in the frame; none without a camera.
std::optional<Vector2> WorldPointInPixels(const Scene& scene, const Vector3& world, int frameWidth, int frameHeight);

// The smallest rectangle holding both (an empty `a`, of no size, yields `b`).
Rect Union(const Rect& a, const Rect& b);
// Whether the two rectangles share more than an edge.
bool Overlap(const Rect& a, const Rect& b);

}  // namespace vials
