/*
 * Describes one frame of a scene as JSON, in pixels of a given width and height: the safe area,
 * the tubes, the controls and the texts. The tubes come from the level view, and each one's node
 * tree is walked to merge the rectangles of its parts. The interface comes from a separate walk
 * over the scene's roots, which fills two lists in a single pass. Both walks stop at inactive
 * nodes and pass over disabled components, so hidden things leave no trace. Nothing is kept
 * between calls.
 */
#include "game/layout_dump.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/input/capsule_collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "presentation/board_fit.h"
#include "presentation/level_view.h"

namespace vials {

namespace {

// Widens to double before rounding, so 12.34 is written as 12.3; a float would bring its own error
// into the JSON as a long tail of digits.
double Tenth(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0; }

nlohmann::json ToJson(const Rect& rect) {
  return {{"x", Tenth(rect.x)}, {"y", Tenth(rect.y)}, {"w", Tenth(rect.width)}, {"h", Tenth(rect.height)}};
}

// "Canvas/MenuButton": the names from the root down.
std::string PathOf(const Node& node) {
  // Built from the leaf upwards by prepending. Siblings with the same name get the same path, so a
  // path need not be unique.
  std::string path = node.Object().Name();
  for (const Node* parent = node.Parent(); parent != nullptr; parent = parent->Parent()) {
    path = parent->Object().Name() + "/" + path;
  }
  return path;
}

// A component can be disabled on an active object, so this is asked per component in addition to
// the walks' check of the node.
bool Visible(const Component& component) { return component.IsAlive() && component.IsActiveAndEnabled(); }

// What one tube view covers: the union of its sprites (the glass) and of its colliders (the tap
// target), whatever variant drew it.
struct TubeRects {
  std::optional<Rect> glass;
  std::optional<Rect> target;
};

// Adds the node and its whole subtree to out. Each part is converted to pixels through its own
// node first and merged afterwards, so parts under different transforms can be combined.
void CollectTube(const Scene& scene, const Node& node, int width, int height, TubeRects& out) {
  if (!node.Object().ActiveInHierarchy()) return;
  // The first rectangle replaces the empty optional; starting from a zero rectangle instead would
  // stretch the union to the origin. A part with no pixel rectangle changes nothing.
  auto grow = [](std::optional<Rect>& into, const std::optional<Rect>& rect) {
    if (rect) into = into ? Union(*into, *rect) : *rect;
  };
  for (const auto& owned : node.Object().Components()) {
    if (!Visible(*owned)) continue;
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(owned.get())) {
      const Vector2 size = sprite->Size();
      // The pivot is a fraction of the size: a 2 by 4 sprite with pivot (0.5, 0.5) starts at (-1,
      // -2).
      const Rect local{-size.x * sprite->Pivot().x, -size.y * sprite->Pivot().y, size.x, size.y};
      grow(out.glass, WorldRectInPixels(scene, node, local, width, height));
    } else if (const auto* collider = dynamic_cast<const CapsuleCollider*>(owned.get())) {
      const Vector3 c = collider->Center();
      // The capsule's bounding box, with the height taken as the full extent: centre (0, 1),
      // radius 0.5 and height 4 give x -0.5, y -1, width 1, height 4.
      const Rect local{c.x - collider->Radius(), c.y - collider->Height() * 0.5F, collider->Radius() * 2.0F,
                       collider->Height()};
      grow(out.target, WorldRectInPixels(scene, node, local, width, height));
    }
  }
  for (const Node* child : node.Children()) CollectTube(scene, *child, width, height, out);
}

nlohmann::json DumpTubes(const Scene& scene, const LevelView& level, int width, int height) {
  nlohmann::json tubes = nlohmann::json::array();
  int index = 0;
  for (const Ref<TubeViewBase>& view : level.Tubes()) {
    const TubeViewBase* tube = view.Get();
    if (tube == nullptr) {
      // A tube that is gone still uses up its index, so the index stays the position in
      // level.Tubes(): with the second of three gone, the entries are 0 and 2.
      ++index;
      continue;
    }
    // Without a separate root, the walk starts at the view's own object.
    const SceneObject* root = tube->Root().Get();
    TubeRects rects;
    CollectTube(scene, (root != nullptr ? *root : tube->Object()).GetNode(), width, height, rects);
    nlohmann::json entry{{"index", index++}};
    entry["glass"] = rects.glass ? ToJson(*rects.glass) : nlohmann::json(nullptr);
    entry["target"] = rects.target ? ToJson(*rects.target) : nlohmann::json(nullptr);
    // Stays null when the tube has no top node or the point has no pixel position, so the key is
    // present either way.
    entry["top"] = nullptr;
    if (const Node* top = tube->Top()) {
      if (const auto p = WorldPointInPixels(scene, top->WorldPosition(), width, height)) {
        entry["top"] = {{"x", Tenth(p->x)}, {"y", Tenth(p->y)}};
      }
    }
    tubes.push_back(std::move(entry));
  }
  return tubes;
}

// Controls and labels, depth first in drawing order.
struct UiWalk {
  int width;
  int height;
  // Borrowed, so the renderer must outlive the walk.
  TextRenderer& text;
  nlohmann::json controls = nlohmann::json::array();
  nlohmann::json texts = nlohmann::json::array();

  void Visit(const Node& node) {
    if (!node.Object().ActiveInHierarchy()) return;
    for (const auto& owned : node.Object().Components()) {
      if (!Visible(*owned)) continue;
      // Two separate tests, because a node may carry both a control and a label and then belongs
      // in both lists.
      if (const auto* control = dynamic_cast<const Selectable*>(owned.get())) AddControl(node, *control);
      if (const auto* label = dynamic_cast<const Text*>(owned.get())) AddText(node, *label);
    }
    for (const Node* child : node.Children()) Visit(*child);
  }

  void AddControl(const Node& node, const Selectable& control) {
    const Canvas* canvas = EnclosingUiCanvas(node);
    // Controls count only on screen-space overlay canvases; those on other canvases, or on none,
    // are left out.
    if (canvas == nullptr || canvas->RenderMode() != CanvasRenderMode::ScreenSpaceOverlay) return;
    const std::optional<Rect> rect = UiRectInPixels(node, width, height);
    // interactable: it takes a tap now (not resting, and not under a dialog's shadow)
    if (rect) {
      controls.push_back({{"name", PathOf(node)}, {"rect", ToJson(*rect)}, {"interactable", control.IsInteractable()}});
    }
  }

  void AddText(const Node& node, const Text& label) {
    // Empty or fully transparent labels draw nothing and are not listed.
    if (label.GetText().empty() || !(label.DrawnColor().a > 0.0F)) return;
    const RectNode* rect = node.AsRect();
    if (rect == nullptr) return;
    const std::optional<Rect> box = UiRectInPixels(node, width, height);
    if (!box) return;
    const Rect local = rect->LocalRect();
    // The text is fitted in the node's local units, not in pixels, so size and minSize below are
    // in those units while box and ink are in pixels.
    const TextFit fit = text.Fit(label.GetText(), label.Style(), local.width, local.height);
    // The ink is measured from the box's top-left corner, y down; the local rectangle is y up.
    const Rect inkLocal{local.x + static_cast<float>(fit.inkX),
                        local.y + local.height - static_cast<float>(fit.inkY + fit.inkHeight),
                        static_cast<float>(fit.inkWidth), static_cast<float>(fit.inkHeight)};
    // For example, a local rectangle from y -20 to 20 with inkY 5 and inkHeight 10 puts the ink's
    // lower edge at -20 + 40 - 15 = 5 and its upper edge at 15, which is 5 below the top.
    const std::optional<Rect> ink = UiLocalRectInPixels(node, inkLocal, width, height);
    texts.push_back({{"name", PathOf(node)},
                     {"text", label.GetText()},
                     {"box", ToJson(*box)},
                     {"ink", ink ? ToJson(*ink) : nlohmann::json(nullptr)},
                     {"size", Tenth(static_cast<float>(fit.size))},
                     {"minSize", Tenth(static_cast<float>(label.MinFontSize()))},
                     {"lines", fit.lines},
                     {"fits", fit.fits},
                     {"wordBroken", fit.wordBroken}});
  }
};

}  // namespace

// A null fit is allowed and gives a null safeArea.
nlohmann::json DumpLayout(Scene& scene, const LevelView& level, const BoardFit* fit, int width, int height) {
  nlohmann::json out{{"width", width}, {"height", height}};
  out["safeArea"] = fit != nullptr ? ToJson(fit->Compute(width, height).safeArea) : nlohmann::json(nullptr);
  out["tubes"] = DumpTubes(scene, level, width, height);
  // Its own text layout: the same rules as the painter's, whatever the painter has cached.
  TextRenderer text;
  UiWalk walk{width, height, text};
  for (const Node* root : scene.Roots()) walk.Visit(*root);
  // The lists are moved out, so this must come after the last root has been visited.
  out["controls"] = std::move(walk.controls);
  out["texts"] = std::move(walk.texts);
  return out;
}

}  // namespace vials
