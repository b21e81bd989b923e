#include "game/layout_dump.h"

#include <cmath>
#include <optional>
#include <string>

#include "flow/color_hint_controller.h"
#include "game/screen_fit.h"
#include "platform/input/capsule_collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "presentation/board_fit.h"
#include "presentation/level_view.h"

namespace vials {

namespace {

double Tenth(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0; }

nlohmann::json ToJson(const Rect& rect) {
  return {{"x", Tenth(rect.x)}, {"y", Tenth(rect.y)}, {"w", Tenth(rect.width)}, {"h", Tenth(rect.height)}};
}

// "Canvas/MenuButton": the names from the root down.
std::string PathOf(const Node& node) {
  std::string path = node.Object().Name();
  for (const Node* parent = node.Parent(); parent != nullptr; parent = parent->Parent()) {
    path = parent->Object().Name() + "/" + path;
  }
  return path;
}

bool Visible(const Component& component) { return component.IsAlive() && component.IsActiveAndEnabled(); }

// The open dialog a node belongs to: the nearest root up its parents that fits a dialog's panel
// to the screen, or the colour hint's; none for the screen's own controls.
const Node* DialogOf(const Node& node) {
  for (const Node* at = &node; at != nullptr; at = at->Parent()) {
    if (at->Object().GetComponent<DialogFit>() != nullptr || at->Object().GetComponent<ColorHintController>() != nullptr) {
      return at;
    }
  }
  return nullptr;
}

nlohmann::json DialogName(const Node& node) {
  const Node* dialog = DialogOf(node);
  return dialog != nullptr ? nlohmann::json(PathOf(*dialog)) : nlohmann::json(nullptr);
}

// What one tube view covers: the union of its sprites (the glass) and of its colliders (the tap
// target), whatever variant drew it.
struct TubeRects {
  std::optional<Rect> glass;
  std::optional<Rect> target;
};

void CollectTube(const Scene& scene, const Node& node, int width, int height, TubeRects& out) {
  if (!node.Object().ActiveInHierarchy()) return;
  auto grow = [](std::optional<Rect>& into, const std::optional<Rect>& rect) {
    if (rect) into = into ? Union(*into, *rect) : *rect;
  };
  for (const auto& owned : node.Object().Components()) {
    if (!Visible(*owned)) continue;
    if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(owned.get())) {
      const Vector2 size = sprite->Size();
      const Rect local{-size.x * sprite->Pivot().x, -size.y * sprite->Pivot().y, size.x, size.y};
      grow(out.glass, WorldRectInPixels(scene, node, local, width, height));
    } else if (const auto* collider = dynamic_cast<const CapsuleCollider*>(owned.get())) {
      const Vector3 c = collider->Center();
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
      ++index;
      continue;
    }
    const SceneObject* root = tube->Root().Get();
    TubeRects rects;
    CollectTube(scene, (root != nullptr ? *root : tube->Object()).GetNode(), width, height, rects);
    nlohmann::json entry{{"index", index++}};
    entry["glass"] = rects.glass ? ToJson(*rects.glass) : nlohmann::json(nullptr);
    entry["target"] = rects.target ? ToJson(*rects.target) : nlohmann::json(nullptr);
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
  TextRenderer& text;
  nlohmann::json controls = nlohmann::json::array();
  nlohmann::json texts = nlohmann::json::array();
  nlohmann::json dialogs = nlohmann::json::array();

  void Visit(const Node& node) {
    if (!node.Object().ActiveInHierarchy()) return;
    for (const auto& owned : node.Object().Components()) {
      if (!Visible(*owned)) continue;
      if (const auto* dialog = dynamic_cast<const DialogFit*>(owned.get())) AddDialog(node, dialog->Panel());
      if (const auto* hint = dynamic_cast<const ColorHintController*>(owned.get())) {
        AddDialog(node, FindPanel(hint->GetNode()));
      }
      if (const auto* control = dynamic_cast<const Selectable*>(owned.get())) AddControl(node, *control);
      if (const auto* label = dynamic_cast<const Text*>(owned.get())) AddText(node, *label);
    }
    for (const Node* child : node.Children()) Visit(*child);
  }

  static const Node* FindPanel(const Node& root) {
    for (const Node* child : root.Children()) {
      if (child->Object().Name() == "Panel") return child;
    }
    return nullptr;
  }

  // An open dialog: its root's path and where its panel lies.
  void AddDialog(const Node& root, const Node* panel) {
    const std::optional<Rect> rect = panel != nullptr ? UiRectInPixels(*panel, width, height) : std::nullopt;
    dialogs.push_back({{"name", PathOf(root)}, {"panel", rect ? ToJson(*rect) : nlohmann::json(nullptr)}});
  }

  void AddControl(const Node& node, const Selectable& control) {
    if (EnclosingUiCanvas(node) == nullptr) return;
    const std::optional<Rect> rect = UiRectInPixels(node, width, height);
    // interactable: it takes a tap now (not resting, and not under a dialog's shadow); dialog:
    // the open dialog it belongs to
    if (rect) {
      controls.push_back({{"name", PathOf(node)},
                          {"rect", ToJson(*rect)},
                          {"interactable", control.IsInteractable()},
                          {"dialog", DialogName(node)}});
    }
  }

  void AddText(const Node& node, const Text& label) {
    if (label.GetText().empty() || !(label.DrawnColor().a > 0.0F)) return;
    const RectNode* rect = node.AsRect();
    if (rect == nullptr) return;
    const std::optional<Rect> box = UiRectInPixels(node, width, height);
    if (!box) return;
    const Rect local = rect->LocalRect();
    const TextFit fit = text.Fit(label.GetText(), label.Style(), local.width, local.height);
    // The ink is measured from the box's top-left corner, y down; the local rectangle is y up.
    const Rect inkLocal{local.x + static_cast<float>(fit.inkX),
                        local.y + local.height - static_cast<float>(fit.inkY + fit.inkHeight),
                        static_cast<float>(fit.inkWidth), static_cast<float>(fit.inkHeight)};
    const std::optional<Rect> ink = UiLocalRectInPixels(node, inkLocal, width, height);
    texts.push_back({{"name", PathOf(node)},
                     {"dialog", DialogName(node)},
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

// The hint's two arrows where they are shown (null where not): source and target.
nlohmann::json DumpHintMarks(const Scene& scene, int width, int height) {
  nlohmann::json marks{{"source", nullptr}, {"target", nullptr}};
  for (const Node* root : scene.Roots()) {
    if (root->Object().Name() != "HintMarks") continue;
    for (const Node* child : root->Children()) {
      const auto* sprite = child->Object().GetComponent<SpriteRenderer>();
      if (sprite == nullptr || !Visible(*sprite)) continue;
      const Vector2 size = sprite->Size();
      const Rect local{-size.x * sprite->Pivot().x, -size.y * sprite->Pivot().y, size.x, size.y};
      const std::optional<Rect> rect = WorldRectInPixels(scene, *child, local, width, height);
      const std::string name = child->Object().Name() == "SourceMark" ? "source" : "target";
      if (rect) marks[name] = ToJson(*rect);
    }
  }
  return marks;
}

}  // namespace

nlohmann::json DumpLayout(Scene& scene, const LevelView& level, const BoardFit* fit, int width, int height) {
  nlohmann::json out{{"width", width}, {"height", height}};
  out["safeArea"] = fit != nullptr ? ToJson(fit->Compute(width, height).safeArea) : nlohmann::json(nullptr);
  // The screen's own insets in force, and the frame less them: where controls and dialogs keep.
  const Insets& insets = SafeArea::Current();
  out["insets"] = {{"top", Tenth(insets.top)}, {"right", Tenth(insets.right)}, {"bottom", Tenth(insets.bottom)},
                   {"left", Tenth(insets.left)}};
  out["screenSafeArea"] = ToJson(SafeArea::InFrame(width, height));
  out["tubes"] = DumpTubes(scene, level, width, height);
  out["hintMarks"] = DumpHintMarks(scene, width, height);
  if (fit != nullptr) {
    // The theme's decoration, where it is drawn (null for a theme without one).
    out["decoration"] = nullptr;
    for (const BoardFit::Backdrop& backdrop : fit->Backdrops()) {
      const SpriteRenderer* renderer = backdrop.renderer.Get();
      if (!backdrop.clearOfControls || renderer == nullptr || !Visible(*renderer) || !renderer->GetSprite()) continue;
      const Vector2 size = renderer->Size();
      const Rect local{-size.x * renderer->Pivot().x, -size.y * renderer->Pivot().y, size.x, size.y};
      if (const auto rect = WorldRectInPixels(scene, renderer->GetNode(), local, width, height)) out["decoration"] = ToJson(*rect);
    }
  }
  // Its own text layout: the same rules as the painter's, whatever the painter has cached.
  TextRenderer text;
  UiWalk walk{width, height, text};
  for (const Node* root : scene.Roots()) walk.Visit(*root);
  out["controls"] = std::move(walk.controls);
  out["texts"] = std::move(walk.texts);
  out["dialogs"] = std::move(walk.dialogs);
  return out;
}

}  // namespace vials
