// LayoutView: rows centred on the root, the spacing rule, and the empty and null lists.

#include "presentation/layout_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/errors.h"
#include "platform/scene/scene.h"

namespace vials {
namespace {

// One set-up and the local position expected for each target, in list order, with the root at the
// origin.
struct LayoutCase {
  const char* name;
  int targets;
  int perRow;
  std::vector<Vector3> expected;
};

class LayoutViewTest : public ::testing::Test {
 protected:
  // Items are 1 wide and 4 high with a vertical spacing of 1, so rows lie 5 apart. The offset then
  // lowers every item by 2: two rows at 2.5 and -2.5 end up at 0.5 and -4.5.
  LayoutViewTest() {
    SceneObject& object = scene.CreateObject("Layout");
    SceneObject& root = scene.CreateObject("Root");
    layout = object.AddComponent<LayoutView>();
    layout->SetRoot(&root.GetNode());
    layout->SetItemWidth(1.0F);
    layout->SetItemHeight(4.0F);
    layout->SetVerticalSpacing(1.0F);
    layout->SetHorizontalSpacing(1.0F);
    layout->SetHorizontalSpaceMax(6.0F);
    layout->SetItemOffset({0.0F, -2.0F, 0.0F});
  }

  // The targets start far from any expected place, on all three axes, so one that was never moved
  // cannot pass.
  LayoutView::NodeList MakeTargets(int count) {
    LayoutView::NodeList targets;
    for (int i = 0; i < count; ++i) {
      Node& node = scene.CreateObject("Target").GetNode();
      node.SetLocalPosition({100.0F, 100.0F, 100.0F});
      targets.emplace_back(&node);
    }
    return targets;
  }

  Scene scene;
  LayoutView* layout = nullptr;
};

TEST_F(LayoutViewTest, PlacesRowsCentredOnTheRootWithTheSpacingOfTheFullRow) {
  const LayoutCase cases[] = {
      {"six targets, four per row: spacing 0.5, a short second row centred", 6, 4,
       {{-2.25F, 0.5F, 0}, {-0.75F, 0.5F, 0}, {0.75F, 0.5F, 0}, {2.25F, 0.5F, 0}, {-0.75F, -4.5F, 0}, {0.75F, -4.5F, 0}}},
      {"three targets, six per row: no spare space, so HorizontalSpacing", 3, 6, {{-2, -2, 0}, {0, -2, 0}, {2, -2, 0}}},
      {"one target in one cell", 1, 1, {{0, -2, 0}}},
      {"three rows of one: the block is centred vertically", 3, 1, {{0, 3, 0}, {0, -2, 0}, {0, -7, 0}}},
      {"no targets", 0, 4, {}},
  };
  // With four per row, the spare width 6 - 4 = 2 over four cells gives a spacing of 0.5 and a step
  // of 1.5, hence -2.25 to 2.25. The short second row keeps that step and is centred by itself at
  // -0.75 and 0.75. Six per row use up the whole width, so the set spacing of 1 gives a step of 2.
  for (const LayoutCase& c : cases) {
    layout->SetItemPerRow(c.perRow);
    LayoutView::NodeList targets = MakeTargets(c.targets);
    layout->Setup(&targets);
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const Vector3 p = targets[i]->LocalPosition();
      EXPECT_NEAR(p.x, c.expected[i].x, 1e-5) << c.name << ", target " << i;
      EXPECT_NEAR(p.y, c.expected[i].y, 1e-5) << c.name << ", target " << i;
      EXPECT_NEAR(p.z, c.expected[i].z, 1e-5) << c.name << ", target " << i;
    }
  }
}

TEST_F(LayoutViewTest, FollowsTheRootPositionAndRefreshPlacesItsOwnTargets) {
  layout->Root()->SetLocalPosition({1.0F, 2.0F, 3.0F});
  layout->SetItemPerRow(6);
  // These go into the layout's own list, which Refresh works on, instead of being passed to Setup.
  layout->Targets() = MakeTargets(3);
  layout->Refresh();
  // The first of three lies at (-2, -2, 0) from the root; adding (1, 2, 3) gives (-1, 0, 3).
  EXPECT_EQ(layout->Targets()[0]->LocalPosition(), Vector3(-1.0F, 0.0F, 3.0F));
  EXPECT_EQ(layout->Targets()[2]->LocalPosition(), Vector3(3.0F, 0.0F, 3.0F));
}

TEST_F(LayoutViewTest, ANullListIsAnArgumentErrorAndMovesNothing) {
  try {
    layout->Setup(nullptr);
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "targets");
  }
}

TEST_F(LayoutViewTest, AZeroPerRowCountLaysOutOneCellPerRowInsteadOfDividingByZero) {
  // Zero counts as one per row, so the two targets stack 5 apart.
  layout->SetItemPerRow(0);
  LayoutView::NodeList targets = MakeTargets(2);
  layout->Setup(&targets);
  EXPECT_EQ(targets[0]->LocalPosition(), Vector3(0.0F, 0.5F, 0.0F));
  EXPECT_EQ(targets[1]->LocalPosition(), Vector3(0.0F, -4.5F, 0.0F));
}

TEST_F(LayoutViewTest, ADestroyedTargetKeepsItsCellAndIsSkipped) {
  layout->SetItemPerRow(6);
  LayoutView::NodeList targets = MakeTargets(3);
  // The entry stays in the list, so the outer two remain at -2 and 2. Were the gap closed, they
  // would move to -1 and 1.
  targets[1]->Object().Destroy();
  layout->Setup(&targets);
  EXPECT_EQ(targets[0]->LocalPosition(), Vector3(-2.0F, -2.0F, 0.0F));
  EXPECT_EQ(targets[2]->LocalPosition(), Vector3(2.0F, -2.0F, 0.0F));
}

}  // namespace
}  // namespace vials
