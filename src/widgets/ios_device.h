#pragma once
// iOSDevice: which phone model a screen is, told by the pixel height of the main camera's view,
// and whether that model has a notch at the top of its screen.

#include "platform/scene/scene.h"

namespace vials {

enum class DeviceModel {
  Unknown = 0,
  iPhoneSE = 1,
  iPhone = 2,
  iPhonePlus = 3,
  iPhoneX = 4,
  iPhoneXMax = 5,
  iPhoneXr = 6,
};

class iOSDevice {
 public:
  // The model of the scene's screen: the main camera's pixel height looked up in the table;
  // Unknown without a camera or for a height the table does not hold. Read afresh every time.
  static DeviceModel Current(const Scene& scene);
  // Whether the scene's screen is a notched model.
  static bool IsNotchDevice(const Scene& scene) { return IsNotch(Current(scene)); }

  // The table itself.
  static DeviceModel ForPixelHeight(int pixelHeight);
  // iPhoneX, iPhoneXMax and iPhoneXr.
  static bool IsNotch(DeviceModel model);
};

}  // namespace vials
