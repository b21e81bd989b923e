#include <gtest/gtest.h>

#include <algorithm>

#include "game/game_scene.h"
#include "flow/ui_controller.h"
#include "generation/app_settings.h"
#include "platform/headless/frame_runner.h"
#include "platform/services/localization.h"
#include "platform/scene/node.h"
#include "platform/services/preferences.h"
#include "platform/services/resources.h"
#include "platform/scene/scene_object.h"
#include "presentation/level_view.h"

namespace vials {
namespace {

struct Span {
  float min;
  float max;
};

// The x extent of a UI box of the hint in the world.
Span WorldSpanX(const Node& node) {
  Vector3 corners[4];
  node.AsRect()->WorldCorners(corners);
  Span span{corners[0].x, corners[0].x};
  for (const Vector3& corner : corners) {
    span.min = std::min(span.min, corner.x);
    span.max = std::max(span.max, corner.x);
  }
  return span;
}

// The screen at the reference shape is 9:16 of the camera's height.
constexpr float HALF_SCREEN = BallsTuning::CAMERA_SIZE * 9.0F / 16.0F;

// Through a whole press of the hand, neither the hand nor the caption reaches the glass of the
// tube pointed at, and both stay on the screen.
void ExpectClearOfTube(BallsScene& game, FrameRunner& frames, const char* name, const TubeViewBase& tube) {
  SCOPED_TRACE(name);
  SceneObject* hint = game.Flow().Hint();
  ASSERT_NE(hint, nullptr);
  ASSERT_EQ(hint->Name(), name);
  Node* hand = hint->GetNode().Find("Hand");
  Node* caption = hint->GetNode().Find("Caption");
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(caption, nullptr);
  const float tubeX = tube.Root()->GetNode().WorldPosition().x;
  const Span glass{tubeX - BallsTuning::GLASS_WIDTH * 0.5F, tubeX + BallsTuning::GLASS_WIDTH * 0.5F};
  float closest = 1e9F;
  for (int frame = 0; frame < 90; ++frame) {
    for (const Node* part : {hand, caption}) {
      const Span span = WorldSpanX(*part);
      const float gap = span.max < glass.min ? glass.min - span.max : span.min - glass.max;
      EXPECT_GT(gap, 0.0F) << part->Object().Name() << " at frame " << frame;
      closest = std::min(closest, gap);
      EXPECT_GT(span.min, -HALF_SCREEN);
      EXPECT_LT(span.max, HALF_SCREEN);
    }
    frames.Step();
  }
  // The press comes close: the finger nearly touches the glass.
  EXPECT_LT(closest, 0.3F);
}

TEST(HintPlacement, TheTapAndPourHandsPressBesideTheirTubesWithoutCoveringThem) {
  ScopedMemoryPreferences preferences;
  AppSettings::SetLevelNumber(1);
  Resources::SetRoot(VIALS_SOURCE_ASSETS);
  Localization::Current().LoadDirectory(Resources::Root() / "locales");
  Localization::Current().SelectLocale("en");
  BallsScene game;
  FrameRunner frames(game.GetScene());
  frames.RunFrames(2);
  const auto& tubes = game.View().Tubes();
  ASSERT_EQ(tubes.size(), 2U);
  ExpectClearOfTube(game, frames, "TapHint", *tubes.front());

  tubes.front()->Selected.Raise(tubes.front().Get());
  frames.RunFrames(2);
  ExpectClearOfTube(game, frames, "PourHint", *game.View().Tubes().back());
}

}  // namespace
}  // namespace vials
