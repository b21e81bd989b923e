/*
 * Looks up the phone model by the main camera's pixel height. Only exact heights match: 2436 is
 * iPhoneX, while 2437 is Unknown.
 */
#include "widgets/ios_device.h"

#include "platform/render/camera_component.h"

namespace vials {

DeviceModel iOSDevice::Current(const Scene& scene) {
  const Camera* camera = Camera::Main(scene);
  return camera != nullptr ? ForPixelHeight(camera->PixelHeight()) : DeviceModel::Unknown;
}

DeviceModel iOSDevice::ForPixelHeight(int pixelHeight) {
  switch (pixelHeight) {
    case 1136: return DeviceModel::iPhoneSE;
    case 1334: return DeviceModel::iPhone;
    case 1792: return DeviceModel::iPhoneXr;
    // Heights that share a result fall through to one return, so 1920 and 2208 are both
    // iPhonePlus.
    case 1920:
    case 2208: return DeviceModel::iPhonePlus;
    case 2436: return DeviceModel::iPhoneX;
    case 2688:
    case 2778: return DeviceModel::iPhoneXMax;
    default: return DeviceModel::Unknown;
  }
}

bool iOSDevice::IsNotch(DeviceModel model) {
  return model == DeviceModel::iPhoneX || model == DeviceModel::iPhoneXMax || model == DeviceModel::iPhoneXr;
}

}  // namespace vials
