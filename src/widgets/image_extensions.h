#pragma once
// ImageExtensions: the alpha fade of a UI image (the dialog shade). The caller runs the routine
// it returns, as a step of its own or with StartRoutine.

#include "platform/scene/routine.h"

namespace vials {

class Image;

class ImageExtensions {
 public:
  // Fades the image's alpha from where it stands to `aValue` over `aTime` seconds, keeping its
  // red, green and blue. The first step sets the starting colour again; every later frame sets
  // the alpha for the time reached, and the frame in which the time reaches `aTime` ends the fade
  // without setting anything, so the image stops just short of `aValue`. A time of 0 or less
  // ends on the next frame. The fade ends early when the image is destroyed.
  static Routine FadeTo(Image& image, float aValue, float aTime);
};

}  // namespace vials
