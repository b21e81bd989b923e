/*
 * Turns each SDL event into a DesktopInput callback, run before Route returns, or into an Action
 * for the caller to carry out. Mouse and finger events are first converted to frame pixels by the
 * letterbox, which must therefore match the current window layout. They then pass through Press,
 * Move and Release, which share the owner and finger id so that one source holds the pointer until
 * it lets go.
 */
#include "platform/desktop/desktop_event_router.h"

#include <SDL.h>

namespace vials {

DesktopEventRouter::Action DesktopEventRouter::Route(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: return Action::Resized;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: return Action::DisplayChanged;
        case SDL_WINDOWEVENT_EXPOSED: return Action::Exposed;
        case SDL_WINDOWEVENT_LEAVE:
          // while a press lasts the mouse is captured: its moves and release still come
          if (m_owner == Owner::None && m_input.leave) m_input.leave();
          return Action::None;
        default: return Action::None;
      }
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
          return event.key.repeat != 0 ? Action::None : Action::Quit;
        case SDLK_F12:
          return event.key.repeat != 0 ? Action::None : Action::Screenshot;
        // Key repeats pass through here, unlike for the other keys, so holding backspace keeps
        // deleting.
        case SDLK_BACKSPACE:
          if (m_input.backspace) m_input.backspace();
          return Action::None;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          if (event.key.repeat == 0 && m_input.enter) m_input.enter();
          return Action::None;
        default:
          // The keycodes F1 to F11 are consecutive, so the offset from F1 plus one is the key's
          // number: F1 gives 1, F11 gives 11.
          if (const SDL_Keycode key = event.key.keysym.sym; key >= SDLK_F1 && key <= SDLK_F11) {
            if (event.key.repeat == 0 && m_input.functionKey) m_input.functionKey(static_cast<int>(key - SDLK_F1) + 1);
          }
          return Action::None;
      }
    case SDL_TEXTINPUT:
      if (m_input.text && event.text.text[0] != '\0') m_input.text(event.text.text);
      return Action::None;

    // Touch also arrives as made-up mouse events, and on some systems the mouse as made-up
    // touches: each is taken from its own source only, so a tap is one press.
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Press(Owner::Mouse, 0, m_letterbox.WindowToFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      return Action::None;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        Move(Owner::Mouse, 0, m_letterbox.WindowToFrame(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      }
      return Action::None;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        Release(Owner::Mouse, 0, m_letterbox.WindowToFrame(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      }
      return Action::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return Action::None;
      const Vector2 at = m_letterbox.NormalizedToFrame(event.tfinger.x, event.tfinger.y);
      const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        Press(Owner::Finger, finger, at);
      } else if (event.type == SDL_FINGERMOTION) {
        Move(Owner::Finger, finger, at);
      } else {
        Release(Owner::Finger, finger, at);
      }
      return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      return Action::Controllers;
    default:
      return Action::None;
  }
}

void DesktopEventRouter::Press(Owner owner, std::int64_t finger, const Vector2& at) {
  // A second finger, or the mouse during a touch, is ignored while the pointer is held. A press on
  // a bar leaves the owner at None, which is why Release later drops its release too.
  if (m_owner != Owner::None || !m_letterbox.Contains(at)) return;
  // The owner is recorded even with no press callback, and before calling one, so PointerDown is
  // already true inside it.
  m_owner = owner;
  m_finger = finger;
  if (m_input.press) m_input.press(at);
}

void DesktopEventRouter::Move(Owner owner, std::int64_t finger, const Vector2& at) {
  // The id matters only between fingers; the mouse passes 0. Positions are not checked against the
  // picture, so a drag may run off it.
  const bool holder = m_owner == owner && (owner != Owner::Finger || m_finger == finger);
  // Hover is the mouse's alone; while a press lasts only its holder moves the pointer.
  const bool hover = m_owner == Owner::None && owner == Owner::Mouse;
  if ((holder || hover) && m_input.move) m_input.move(at);
}

void DesktopEventRouter::Release(Owner owner, std::int64_t finger, const Vector2& at) {
  // Only the holder can end the press: if finger 1 holds it, lifting finger 2 changes nothing. A
  // release off the picture still counts, otherwise the pointer would stay held.
  if (m_owner != owner || (owner == Owner::Finger && m_finger != finger)) return;
  // Cleared before the callback, so PointerDown is already false inside it.
  m_owner = Owner::None;
  if (m_input.release) m_input.release(at);
}

}  // namespace vials
