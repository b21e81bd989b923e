// Height views fit the glass, collider, top pivot and mask to the inner height; the canvas
// controller stretches a canvas tube by a segment count.

#include <gtest/gtest.h>

#include "interaction/board_fixture.h"
#include "presentation/tube_height_controller.h"
#include "presentation/tube_height_views.h"

namespace vials {
namespace {

using testing::TubeTemplate;
using testing::Variant;

// Inputs come first, then the values expected of them. A row may leave out the last two: aggregate
// initialisation then takes their defaults of 0, meaning no reach and a collider centre left at 0.
struct HeightCase {
  const char* name;
  float additionalHeight;
  float spriteSizeScale;
  float height;
  float rootY, topY, spriteHeight, colliderHeight, maskY, maskScaleY;
  float tapReach = 0.0F;        // the collider's reach above the glass
  float colliderCentreY = 0.0F;  // grown upwards only: its foot stays the glass's
};

// Traced for extra 0.5, scale 1 and height 4: the glass is 4 + 0.5 = 4.5 tall, the root stands at
// half of that, 2.25, and the top pivot at 4 + 2 * 0.5 = 5. The mask shares the root's y but
// scales by the bare 4.
TEST(TubeHeightView, FitsGlassColliderTopPivotAndMaskToTheInnerHeight) {
  // With scale 2, height 3 and reach 1 the collider is (3 + 1) * 2 = 8 against a sprite of 6; its
  // centre rises by half the surplus, 1, which keeps the foot in place.
  const HeightCase cases[] = {
      {"extra glass above four slots", 0.5F, 1.0F, 4.0F, 2.25F, 5.0F, 4.5F, 4.5F, 2.25F, 4.0F},
      {"no slots: the glass keeps its extra height", 0.5F, 1.0F, 0.0F, 0.25F, 1.0F, 0.5F, 0.5F, 0.25F, 0.0F},
      {"sprite size scale applies to sprite and collider only", 0.0F, 2.0F, 3.0F, 1.5F, 3.0F, 6.0F, 6.0F, 1.5F, 3.0F},
      {"a tap reach lengthens the collider above the glass", 0.5F, 1.0F, 4.0F, 2.25F, 5.0F, 4.5F, 5.5F, 2.25F, 4.0F,
       1.0F, 0.5F},
      {"the reach scales with the collider", 0.0F, 2.0F, 3.0F, 1.5F, 3.0F, 6.0F, 8.0F, 1.5F, 3.0F, 1.0F, 1.0F},
  };
  for (const Variant variant : {Variant::Balls, Variant::Liquid}) {
    for (const HeightCase& c : cases) {
      Scene scene;
      TubeViewBase* view = scene.Instantiate(TubeTemplate({variant, c.additionalHeight, c.spriteSizeScale}), nullptr);
      auto* heightView = dynamic_cast<TubeHeightView*>(view->HeightView().Get());
      ASSERT_NE(heightView, nullptr);
      // No row expects a y of 9, so a Setup that left the height alone would show, while x and z
      // must come through untouched.
      heightView->Root()->SetLocalPosition({0.3F, 9.0F, 0.1F});
      heightView->SetTapReachAbove(c.tapReach);
      heightView->Setup(c.height);

      EXPECT_EQ(heightView->Root()->LocalPosition(), Vector3(0.3F, c.rootY, 0.1F)) << c.name << ": x and z kept";
      EXPECT_FLOAT_EQ(heightView->TopPivot()->LocalPosition().y, c.topY) << c.name;
      EXPECT_FLOAT_EQ(heightView->Renderer()->Size().y, c.spriteHeight) << c.name;
      EXPECT_FLOAT_EQ(heightView->Renderer()->Size().x, 1.2F) << c.name << ": width kept";
      EXPECT_FLOAT_EQ(heightView->Collider()->Height(), c.colliderHeight) << c.name;
      EXPECT_FLOAT_EQ(heightView->Collider()->Center().y, c.colliderCentreY) << c.name;
      // The ball variant fails this cast, so the mask columns are checked for the liquid one
      // alone.
      if (auto* liquid = dynamic_cast<TubeHeightViewLiquid*>(heightView)) {
        EXPECT_EQ(liquid->Mask()->LocalPosition(), Vector3(0.3F, c.maskY, 0.1F)) << c.name;
        EXPECT_FLOAT_EQ(liquid->Mask()->LocalScale().y, c.maskScaleY) << c.name;
        EXPECT_FLOAT_EQ(liquid->Mask()->LocalScale().x, 1.0F) << c.name;
      }
    }
  }
}

// The canvas starts 100 high and the pivot at y 2, which fits four segments, so both scale by
// count / 4: six give 150 and 3. The anchor moves 0.03125 for each segment away from four, hence
// 0.0625 for six and -0.03125 for three.
TEST(TubeHeightController, StretchesTheCanvasAndScalesThePivotHeightByTheSegmentCount) {
  struct Case {
    int segments;
    float sizeY, anchoredY, pivotY;
  };
  // A new scene for each count keeps one stretch from becoming the start of the next.
  for (const Case& c : {Case{6, 150.0F, 0.0625F, 3.0F}, Case{4, 100.0F, 0.0F, 2.0F}, Case{3, 75.0F, -0.03125F, 1.5F}}) {
    Scene scene;
    SceneObject& canvas = scene.CreateUiObject("TubeCanvas");
    canvas.GetNode().AsRect()->SetSizeDelta({40.0F, 100.0F});
    SceneObject& pivot = scene.CreateObject("Top");
    pivot.GetNode().SetWorldPosition({1.0F, 2.0F, 0.0F});
    auto* controller = scene.CreateObject("Height").AddComponent<TubeHeightController>();
    controller->SetTubeCanvasTransform(&canvas.GetNode());
    controller->SetTopPivot(&pivot);

    controller->UpdateSize(c.segments);
    EXPECT_FLOAT_EQ(canvas.GetNode().AsRect()->SizeDelta().y, c.sizeY) << c.segments;
    EXPECT_FLOAT_EQ(canvas.GetNode().AsRect()->SizeDelta().x, 40.0F) << c.segments;
    EXPECT_FLOAT_EQ(canvas.GetNode().AsRect()->AnchoredPosition().y, c.anchoredY) << c.segments;
    EXPECT_EQ(pivot.GetNode().WorldPosition(), Vector3(1.0F, c.pivotY, 0.0F)) << c.segments;
  }
}

}  // namespace
}  // namespace vials
