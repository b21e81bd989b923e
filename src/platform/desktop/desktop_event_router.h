#pragma once
// Turns SDL events into DesktopInput calls and tells the frame loop what else they ask for
// (quit, a screenshot, a new window size, a controller plugged in or out). No SDL state of its
// own: it can be fed made-up events.

#include <cstdint>

#include "platform/desktop/desktop_input.h"
#include "platform/desktop/letterbox.h"

union SDL_Event;

namespace vials {

class DesktopEventRouter {
 public:
  enum class Action {
    None,
    Quit,         // Escape or the window's close button
    Screenshot,   // F12
    Resized,      // the drawable changed size: fit the picture again
    Controllers,  // a game controller came or went
    DisplayChanged,
    Exposed,      // the display lost the window's picture: present it all again
  };

  void SetInput(DesktopInput input) { m_input = std::move(input); }
  const DesktopInput& Input() const { return m_input; }
  void SetLetterbox(const Letterbox& letterbox) { m_letterbox = letterbox; }

  Action Route(const SDL_Event& event);
  bool PointerDown() const { return m_owner != Owner::None; }

 private:
  enum class Owner { None, Mouse, Finger };

  void Press(Owner owner, std::int64_t finger, const Vector2& at);
  void Move(Owner owner, std::int64_t finger, const Vector2& at);
  void Release(Owner owner, std::int64_t finger, const Vector2& at);

  DesktopInput m_input;
  Letterbox m_letterbox;
  Owner m_owner = Owner::None;  // who holds pointer 0 down
  std::int64_t m_finger = 0;    // when a finger does
};

}  // namespace vials
