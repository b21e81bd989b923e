#include "game/screen_fit.h"

#include <algorithm>
#include <string>

#include "devtools/cheat_button.h"
#include "devtools/cheat_panel_activator.h"
#include "game/developer_tools.h"
#include "game/game_interface.h"
#include "platform/render/camera.h"
#include "platform/render/camera_component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "presentation/layout_view.h"
#include "presentation/level_view.h"

namespace vials {

namespace {

// Background over the view: hides the edge of the picture while a window is being resized.
constexpr float BACKGROUND_OVERSCAN = 1.02F;

// The side columns of a wide screen, canvas units: a column's middle this far from the safe
// area's edge (its buttons as far from the edge as the top corners' buttons from the top), and
// the gap between two controls of a column.
constexpr float COLUMN_MIDDLE = 95.0F;
constexpr float BUTTON = 150.0F;
constexpr float COLUMN_GAP = 20.0F;
// The level title between the menu and replay buttons: two lines as wide as a button.
constexpr Vector2 SIDE_TITLE{BUTTON, 200.0F};
constexpr double SIDE_TITLE_MIN = 40.0;
// The invisible strip of the cheat gesture, above the title.
constexpr Vector2 SIDE_STRIP{BUTTON, 50.0F};
// The developer's skip button under replay, narrowed to the column.
constexpr Vector2 SIDE_SKIP{BUTTON, 96.0F};

enum class Role { Menu, Replay, Add, Undo, Hint, Title, Skip, FpsButton, FpsLabel, CheatStrip, CheatHold, Other };

// A control as authored, and where it goes on each shape.
struct Placed {
  Ref<Node> node;
  Role role = Role::Other;
  bool recorded = false;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  TextStyle style;  // the title's, as authored
};

// Places the screen's controls for the frame's shape and insets (see screen_fit.h).
class ControlsLayout : public Component {
 public:
  void Add(const Component* component, Role role) {
    if (component != nullptr) Add(&component->GetNode(), role);
  }
  void Add(Node* node, Role role) {
    if (node == nullptr) return;
    Placed placed;
    placed.node = node;
    placed.role = role;
    m_placed.push_back(std::move(placed));
  }
  void SetCanvas(Ref<Canvas> canvas) { m_canvas = std::move(canvas); }

  BoardFit::ControlBands Place(int width, int height) {
    const Insets& insets = SafeArea::Current();
    const bool wide = width > height;
    const BoardFit::ControlBands bands = wide ? BoardFit::ControlBands::Sides : BoardFit::ControlBands::TopAndBottom;
    if (width == m_width && height == m_height && insets == m_insets) return bands;
    m_width = width;
    m_height = height;
    m_insets = insets;
    const Canvas* canvas = m_canvas.Get();
    const CanvasScale scale = CanvasScale::Fit(width, height, Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT,
                                               canvas != nullptr ? canvas->Match() : 0.5);
    const auto unit = static_cast<float>(scale.scale);
    const Insets in{insets.top / unit, insets.right / unit, insets.bottom / unit, insets.left / unit};
    for (Placed& placed : m_placed) {
      RectNode* rect = placed.node.Get() != nullptr ? placed.node->AsRect() : nullptr;
      if (rect == nullptr) continue;
      if (!placed.recorded) Record(placed, *rect);
      Restore(placed, *rect, in);
      if (wide) PlaceBeside(placed, *rect, in);
    }
    return bands;
  }

 private:
  static void Record(Placed& placed, const RectNode& rect) {
    placed.recorded = true;
    placed.anchorMin = rect.AnchorMin();
    placed.anchorMax = rect.AnchorMax();
    placed.pivot = rect.Pivot();
    placed.position = rect.AnchoredPosition();
    placed.size = rect.SizeDelta();
    if (const Text* text = placed.node->Object().GetComponent<Text>()) placed.style = text->Style();
  }

  // As authored, moved in by the insets on the sides it hangs from.
  static void Restore(const Placed& placed, RectNode& rect, const Insets& in) {
    rect.SetAnchorMin(placed.anchorMin);
    rect.SetAnchorMax(placed.anchorMax);
    rect.SetPivot(placed.pivot);
    rect.SetSizeDelta(placed.size);
    const Vector2 a = placed.anchorMin;
    const float x = in.left * (1.0F - a.x) - in.right * a.x;
    const float y = in.bottom * (1.0F - a.y) - in.top * a.y;
    rect.SetAnchoredPosition({placed.position.x + x, placed.position.y + y});
    if (placed.role == Role::Title) {
      if (Text* text = placed.node->Object().GetComponent<Text>()) {
        TextStyle style = text->Style();
        style.wrap = placed.style.wrap;
        style.minSize = placed.style.minSize;
        text->SetStyle(style);
      }
    }
  }

  // Down the sides of a wide screen.
  static void PlaceBeside(const Placed& placed, RectNode& rect, const Insets& in) {
    const float left = in.left + COLUMN_MIDDLE;
    const float right = -(in.right + COLUMN_MIDDLE);
    auto hang = [&rect](Vector2 anchor, Vector2 position, Vector2 size) {
      rect.SetAnchorMin(anchor);
      rect.SetAnchorMax(anchor);
      rect.SetPivot({0.5F, 0.5F});
      rect.SetAnchoredPosition(position);
      rect.SetSizeDelta(size);
    };
    const Vector2 topLeft{0, 1};
    const Vector2 topRight{1, 1};
    const Vector2 bottomRight{1, 0};
    const float top = in.top + COLUMN_MIDDLE;  // the first control's middle below the top
    const float titleTop = top + BUTTON * 0.5F + SIDE_STRIP.y + 2.0F * COLUMN_GAP * 0.5F;
    const float replay = titleTop + SIDE_TITLE.y + COLUMN_GAP + BUTTON * 0.5F;
    switch (placed.role) {
      case Role::Menu: hang(topLeft, {left, -top}, placed.size); break;
      case Role::CheatStrip:
        hang(topLeft, {left, -(top + BUTTON * 0.5F + COLUMN_GAP * 0.5F + SIDE_STRIP.y * 0.5F)}, SIDE_STRIP);
        break;
      case Role::Title: {
        hang(topLeft, {left, -(titleTop + SIDE_TITLE.y * 0.5F)}, SIDE_TITLE);
        // Its words on two lines, to keep the column narrow.
        if (Text* text = placed.node->Object().GetComponent<Text>()) {
          TextStyle style = text->Style();
          style.wrap = true;
          style.minSize = SIDE_TITLE_MIN;
          text->SetStyle(style);
        }
        break;
      }
      case Role::Replay: hang(topLeft, {left, -replay}, placed.size); break;
      case Role::Skip:
        hang(topLeft, {left, -(replay + BUTTON * 0.5F + COLUMN_GAP + SIDE_SKIP.y * 0.5F)}, SIDE_SKIP);
        break;
      case Role::Add: hang(topRight, {right, -top}, placed.size); break;
      case Role::Hint: hang(bottomRight, {right, in.bottom + COLUMN_MIDDLE}, placed.size); break;
      case Role::Undo: hang(bottomRight, {right, in.bottom + COLUMN_MIDDLE + BUTTON + COLUMN_GAP}, placed.size); break;
      case Role::FpsButton:
        hang(bottomRight, {right, in.bottom + COLUMN_MIDDLE + 2.0F * (BUTTON + COLUMN_GAP) - BUTTON * 0.5F +
                                      placed.size.y * 0.5F},
             placed.size);
        break;
      case Role::FpsLabel:
        // Beside the menu button, off the column.
        rect.SetAnchoredPosition({in.left + COLUMN_MIDDLE + BUTTON * 0.5F + COLUMN_GAP, -(in.top + COLUMN_GAP)});
        break;
      case Role::CheatHold:
      case Role::Other: break;
    }
  }

  std::vector<Placed> m_placed;
  Ref<Canvas> m_canvas;
  int m_width = -1;
  int m_height = -1;
  Insets m_insets{-1, -1, -1, -1};
};

Node* FindChild(Node* parent, const std::string& name) {
  if (parent == nullptr) return nullptr;
  for (Node* child : parent->Children()) {
    if (child->Object().Name() == name) return child;
  }
  return nullptr;
}

}  // namespace

BoardFit* AddScreenFit(SceneObject& object, const ScreenFitParts& parts, const GameInterface& ui) {
  auto* controls = object.AddComponent<ControlsLayout>();
  controls->SetCanvas(ui.canvas);
  controls->Add(ui.menuButton, Role::Menu);
  controls->Add(ui.replayButton, Role::Replay);
  controls->Add(ui.addButton, Role::Add);
  controls->Add(ui.undoButton, Role::Undo);
  controls->Add(ui.hintButton, Role::Hint);
  controls->Add(ui.levelNumber, Role::Title);
  if (ui.skip != nullptr) controls->Add(ui.skip->Button(), Role::Skip);
  if (const DeveloperTools* tools = parts.tools) {
    if (tools->activator != nullptr) controls->Add(tools->activator->ActivateButton(), Role::CheatStrip);
    for (const CheatButton* hold : tools->holdButtons) controls->Add(hold, Role::CheatHold);
    controls->Add(tools->fpsButton, Role::FpsButton);
    if (tools->canvas != nullptr) {
      Node* canvas = &tools->canvas->GetNode();
      controls->Add(FindChild(canvas, "FrameRateLabel"), Role::FpsLabel);
      controls->Add(FindChild(canvas, "CaptureButton"), Role::Other);
    }
  }

  auto* fit = object.AddComponent<BoardFit>();
  fit->SetLayoutView(parts.layout);
  fit->SetCamera(parts.camera);
  fit->SetBaseSize(parts.baseSize);
  fit->SetReach(parts.reachAbove, parts.reachBelow, parts.reachBeside);
  fit->SetGlassWidth(parts.glassWidth);
  fit->SetControlsPlacer([controls](int width, int height) { return controls->Place(width, height); });
  if (parts.level != nullptr) {
    parts.level->SetArranger([fit](LayoutView& layout, int count, int tablePerRow) {
      fit->Arrange(layout, count, tablePerRow);
    });
  }
  auto control = [fit](const Component* component) {
    if (component != nullptr) fit->Controls().emplace_back(&component->GetNode());
  };
  control(ui.menuButton);
  control(ui.replayButton);
  control(ui.addButton);
  control(ui.undoButton);
  control(ui.hintButton);
  control(ui.levelNumber);
  if (ui.skip != nullptr) control(ui.skip->Button());
  if (ui.hintsCanvas != nullptr) fit->SetExtras(&ui.hintsCanvas->GetNode());
  if (parts.background != nullptr) fit->Backdrops().push_back({parts.background, BACKGROUND_OVERSCAN});
  if (parts.decoration != nullptr) fit->Backdrops().push_back({parts.decoration, 1.0F, true});
  return fit;
}

// [SECTION] dialogs

void DialogFit::Setup(Ref<Node> panel, Vector2 size, Vector2 offset) {
  m_panel = std::move(panel);
  m_size = size;
  m_offset = offset;
  m_width = 0;
}

DialogFit::Placement DialogFit::Compute(int frameWidth, int frameHeight) const {
  Placement placement;
  placement.offset = m_offset;
  if (frameWidth <= 0 || frameHeight <= 0 || !(m_size.x > 0.0F) || !(m_size.y > 0.0F)) return placement;
  const CanvasScale scale = CanvasScale::Fit(frameWidth, frameHeight);
  const auto unit = static_cast<float>(scale.scale);
  const Rect safe = SafeArea::InFrame(frameWidth, frameHeight);
  // The safe area in canvas units from the canvas's middle, y up.
  const float halfW = static_cast<float>(scale.width) * 0.5F;
  const float halfH = static_cast<float>(scale.height) * 0.5F;
  const float left = safe.x / unit - halfW + MARGIN;
  const float right = (safe.x + safe.width) / unit - halfW - MARGIN;
  // Only upright and off the reference shape, whose pictures stay as they have always been.
  const bool reference = frameWidth * 16 == frameHeight * 9;
  const float clearance = frameWidth > frameHeight || reference ? 0.0F : m_topClearance;
  const float top = halfH - safe.y / unit - std::max(MARGIN, clearance);
  const float bottom = halfH - (safe.y + safe.height) / unit + MARGIN;
  const float s = std::clamp(std::min((right - left) / m_size.x, (top - bottom) / m_size.y), 0.05F, 1.0F);
  placement.scale = s;
  const Vector2 middle{(left + right) * 0.5F, (top + bottom) * 0.5F};
  auto clampInto = [](float value, float low, float high) {
    return low <= high ? std::clamp(value, low, high) : (low + high) * 0.5F;
  };
  const float halfPanelW = m_size.x * s * 0.5F;
  const float halfPanelH = m_size.y * s * 0.5F;
  placement.offset = {clampInto(middle.x + m_offset.x * s, left + halfPanelW, right - halfPanelW),
                      clampInto(middle.y + m_offset.y * s, bottom + halfPanelH, top - halfPanelH)};
  // Where the authored place already fits, it stays exactly as authored.
  if (s >= 1.0F && m_offset.x - halfPanelW >= left && m_offset.x + halfPanelW <= right &&
      m_offset.y - halfPanelH >= bottom && m_offset.y + halfPanelH <= top) {
    placement.offset = m_offset;
  }
  return placement;
}

void DialogFit::Fit() {
  Node* panel = m_panel.Get();
  const Camera* camera = Camera::Main(GetScene());
  if (panel == nullptr || camera == nullptr) return;
  const int width = camera->PixelWidth();
  const int height = camera->PixelHeight();
  const Insets& insets = SafeArea::Current();
  if (width == m_width && height == m_height && insets == m_insets) return;
  m_width = width;
  m_height = height;
  m_insets = insets;
  const Placement placement = Compute(width, height);
  panel->SetLocalScale({placement.scale, placement.scale, 1.0F});
  if (RectNode* rect = panel->AsRect()) rect->SetAnchoredPosition(placement.offset);
}

// [SECTION] colour hint

void ColorHintPlace::Setup(Vector2 place, Vector2 size, std::function<float()> boardRight, float unitsPerWorldUnit,
                           float middleY) {
  m_place = place;
  m_size = size;
  m_boardRight = std::move(boardRight);
  m_unit = unitsPerWorldUnit;
  m_middleY = middleY;
}

void ColorHintPlace::Place() {
  const Camera* camera = Camera::Main(GetScene());
  RectNode* rect = GetNode().AsRect();
  if (camera == nullptr || rect == nullptr) return;
  const bool wide = camera->PixelWidth() > camera->PixelHeight();
  const float scale = wide ? WIDE_SCALE : 1.0F;
  Vector2 place = m_place;
  if (wide && m_boardRight) {
    place = {(m_boardRight() + GAP) * m_unit + m_size.x * scale * 0.5F, m_middleY * m_unit};
  }
  if (rect->AnchoredPosition() != place) rect->SetAnchoredPosition(place);
  const Vector3 current = GetNode().LocalScale();
  if (current.x != scale) GetNode().SetLocalScale({scale, scale, 1.0F});
}

}  // namespace vials
