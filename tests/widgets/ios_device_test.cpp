/*
 * Checks how a device model and its notch flag follow from the pixel height of the camera in a
 * scene. Each table row builds a fresh scene with one camera, sets its height and compares both
 * answers, then changes the height and asks again. A separate test covers a scene with no camera.
 */
#include <gtest/gtest.h>

#include "platform/render/camera_component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "widgets/ios_device.h"

namespace vials {
namespace {

struct DeviceCase {
  int pixelHeight;
  DeviceModel model;
  bool notch;
};

class DeviceTable : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceTable, TheMainCamerasPixelHeightNamesTheModel) {
  const DeviceCase& c = GetParam();
  Scene scene;
  auto* camera = scene.CreateObject("Camera").AddComponent<Camera>();
  // The width stays 1080 in every row, so only the height can account for the different answers.
  camera->SetPixelSize(1080, c.pixelHeight);
  EXPECT_EQ(iOSDevice::Current(scene), c.model);
  EXPECT_EQ(iOSDevice::IsNotchDevice(scene), c.notch);
  // read afresh: a new height is a new answer
  camera->SetPixelSize(1080, 2436);
  EXPECT_EQ(iOSDevice::Current(scene), DeviceModel::iPhoneX);
}

// 2400 lies between the known heights 2208 and 2436 yet expects Unknown, so a height must not be
// rounded to the nearest model. Unknown also means no notch.
INSTANTIATE_TEST_SUITE_P(Heights, DeviceTable,
                         ::testing::Values(DeviceCase{1136, DeviceModel::iPhoneSE, false},
                                           DeviceCase{1334, DeviceModel::iPhone, false},
                                           DeviceCase{1792, DeviceModel::iPhoneXr, true},
                                           DeviceCase{1920, DeviceModel::iPhonePlus, false},
                                           DeviceCase{2208, DeviceModel::iPhonePlus, false},
                                           DeviceCase{2436, DeviceModel::iPhoneX, true},
                                           DeviceCase{2688, DeviceModel::iPhoneXMax, true},
                                           DeviceCase{2778, DeviceModel::iPhoneXMax, true},
                                           DeviceCase{2400, DeviceModel::Unknown, false},
                                           DeviceCase{0, DeviceModel::Unknown, false}));

TEST(iOSDeviceTest, AScreenWithoutACameraIsUnknown) {
  Scene scene;
  EXPECT_EQ(iOSDevice::Current(scene), DeviceModel::Unknown);
  EXPECT_FALSE(iOSDevice::IsNotchDevice(scene));
}

}  // namespace
}  // namespace vials
