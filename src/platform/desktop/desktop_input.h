#pragma once
// DesktopInput: what the window hands on of the player's input. The input dispatcher connects
// to it; every member may be left empty.
//
// Pointer positions are frame pixels: origin at the top-left corner of the 9:16 picture, bars
// removed, in the pixels the frame is drawn at. The mouse and the first finger down are the one
// pointer (id 0); a press on a bar is dropped, and so is the release that ends it.

#include <functional>
#include <string>

#include "platform/base/math.h"

namespace vials {

struct DesktopInput {
  std::function<void(Vector2 pixel)> press;
  std::function<void(Vector2 pixel)> release;
  // also without a button down (hover), and off the picture while a press lasts
  std::function<void(Vector2 pixel)> move;
  // the mouse left the window with no button down
  std::function<void()> leave;
  // typed text, UTF-8, for the focused input field
  std::function<void(const std::string& utf8)> text;
  std::function<void()> backspace;
  std::function<void()> enter;
  // F1 to F11 pressed (not the key's repeats), by number; F12 is the session's screenshot
  std::function<void(int number)> functionKey;
  // the picture's size in pixels: before the first frame and whenever it changes
  std::function<void(int width, int height)> resize;
};

}  // namespace vials
