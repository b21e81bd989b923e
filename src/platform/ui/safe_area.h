#pragma once
// SafeArea: the frame's insets that a screen keeps for itself (a notch or camera cut-out, rounded
// corners, a home indicator), in frame pixels. The session sets them (a browser from its
// env(safe-area-inset-*), the desktop from --insets); the picture still fills the frame, and
// whatever must be seen or tapped keeps inside the frame less these insets.

#include <string>

#include "platform/base/math.h"

namespace vials {

struct Insets {
  float top = 0.0F;
  float right = 0.0F;
  float bottom = 0.0F;
  float left = 0.0F;
  bool operator==(const Insets&) const = default;
  bool None() const { return top <= 0.0F && right <= 0.0F && bottom <= 0.0F && left <= 0.0F; }
};

class SafeArea {
 public:
  // The insets in force (none until set).
  static const Insets& Current();
  static void Set(const Insets& insets);

  // The frame less the insets (frame pixels, y down), never of negative size.
  static Rect InFrame(int frameWidth, int frameHeight);

  // "T,R,B,L": four whole numbers of pixels, each 0 or more; none when the text is anything else.
  static bool Parse(const std::string& text, Insets& out);
};

}  // namespace vials
