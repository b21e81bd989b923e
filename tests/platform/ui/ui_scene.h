#pragma once
// Test helpers for UI and input: a scene with a camera, a canvas and an installed input system
// on a 1080 x 1920 frame (one canvas unit a pixel, y up from the bottom), and a component that
// logs every pointer event it receives.

#include <string>

#include "platform/input/input_system.h"
#include "platform/input/pointer.h"
#include "platform/scene/node.h"
#include "platform/render/camera_component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/scene/recorder.h"

namespace vials::testing {

class PointerLog : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  PointerLog(CallLog& log, std::string label) : m_log(log), m_label(std::move(label)) {}
  void OnPointerDown(PointerEventData&) override { m_log.Add(m_label + ".down"); }
  void OnPointerUp(PointerEventData&) override { m_log.Add(m_label + ".up"); }
  void OnPointerClick(PointerEventData&) override { m_log.Add(m_label + ".click"); }
  void OnPointerEnter(PointerEventData&) override { m_log.Add(m_label + ".enter"); }
  void OnPointerExit(PointerEventData&) override { m_log.Add(m_label + ".exit"); }

 private:
  CallLog& m_log;
  std::string m_label;
};

struct UiScene {
  static constexpr int WIDTH = 1080;
  static constexpr int HEIGHT = 1920;

  Scene scene;
  InputSystem input{WIDTH, HEIGHT};
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;

  UiScene() {
    camera = scene.CreateObject("Camera").AddComponent<Camera>();
    canvas = AddCanvas("Canvas", 0);
    input.Install(scene);
  }

  Canvas* AddCanvas(const std::string& name, int sortOrder) {
    SceneObject& object = scene.CreateUiObject(name);
    auto* added = object.AddComponent<Canvas>();
    added->SetSortOrder(sortOrder);
    return added;
  }

  // A UI object whose rectangle is centred at `centre` (canvas units from the parent's
  // bottom-left corner), `size` across.
  SceneObject& Box(const std::string& name, Node* parent, Vector2 centre, Vector2 size) {
    SceneObject& object = scene.CreateUiObject(name, parent != nullptr ? parent : &canvas->GetNode());
    RectNode& rect = *object.GetNode().AsRect();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(size);
    return object;
  }
  Button* AddButton(const std::string& name, Vector2 centre, Vector2 size = {200, 100}, Node* parent = nullptr) {
    SceneObject& object = Box(name, parent, centre, size);
    object.AddComponent<Image>();
    return object.AddComponent<Button>();
  }

  // The frame pixel of a canvas point of the main canvas.
  static Vector2 Pixel(Vector2 canvasPoint) { return {canvasPoint.x, HEIGHT - canvasPoint.y}; }

  void Frame() { scene.Step(1.0 / 60.0); }
  void Click(Vector2 canvasPoint) {
    input.Click(Pixel(canvasPoint));
    Frame();
  }
  // Clicks the centre of the target's hit area.
  bool ClickTarget(const SceneObject& target) {
    const auto centre = HitAreaCentre(scene, target, WIDTH, HEIGHT);
    if (!centre) return false;
    input.Click(*centre);
    Frame();
    return true;
  }
};

}  // namespace vials::testing
