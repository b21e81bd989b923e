#pragma once
// Pointer events and the handler interfaces a component implements to receive them. The input
// dispatcher hits UI rectangles first (top-most first), then world colliders (nearest first),
// and delivers to the first object up the hit object's parents that has a handler of the kind.
//
// A press and a release on the same target make a click. A press also moves the selection to
// the first object up the pressed object's parents with a SelectHandler (none: nothing is
// selected), and typed text goes to the selected object's TextInputHandler.

#include <string_view>

#include "platform/base/math.h"

namespace vials {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;        // frame pixels, origin top-left
  Vector2 pressPosition;   // where the press happened
  Vector3 worldPosition;   // the hit point (world targets) or the canvas point (UI)
  SceneObject* target = nullptr;  // the object receiving the event; valid during the call only
};

class PointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& data) = 0;

 protected:
  ~PointerDownHandler() = default;
};

class PointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& data) = 0;

 protected:
  ~PointerUpHandler() = default;
};

class PointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& data) = 0;

 protected:
  ~PointerClickHandler() = default;
};

class PointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& data) = 0;

 protected:
  ~PointerEnterHandler() = default;
};

class PointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& data) = 0;

 protected:
  ~PointerExitHandler() = default;
};

// The selection: at most one object at a time (a focused input field, the last pressed control).
class SelectHandler {
 public:
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;

 protected:
  ~SelectHandler() = default;
};

enum class EditKey { Backspace, Enter, Escape };

// Typed text from the backend, for the selected object.
class TextInputHandler {
 public:
  // Whether typing reaches it now (an input field while it is being edited).
  virtual bool AcceptsText() const = 0;
  virtual void OnTextInput(std::string_view utf8) = 0;
  virtual void OnEditKey(EditKey key) = 0;

 protected:
  ~TextInputHandler() = default;
};

}  // namespace vials
