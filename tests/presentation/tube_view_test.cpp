// Tube views: the slots after Setup (visibility, height, colour), reuse on later Setups, the
// liquid sibling order, taps, and bad arguments.

#include <gtest/gtest.h>

#include "interaction/board_fixture.h"
#include "platform/base/errors.h"

namespace vials {
namespace {

using testing::Board;
using testing::LetterColor;
using testing::MakeLevel;
using testing::SegmentColor;
using testing::TubeTemplate;
using testing::Variant;

// Each TEST_P below runs once with ball tubes and once with liquid ones, so its expectations must
// hold for both. GoogleTest builds a new fixture for each run, and with it an empty scene.
class TubeViewTest : public ::testing::TestWithParam<Variant> {
 protected:
  // Leaves the view sized but not yet set up: the tests call Setup themselves, after the slot
  // count and segment height are known.
  TubeViewBase* MakeView(int slots, float segmentHeight = 0.5F) {
    TubeViewBase* view = scene.Instantiate(TubeTemplate({GetParam()}), nullptr);
    view->SetSegmentsCount(slots);
    view->SetSegmentHeight(segmentHeight);
    return view;
  }
  // Returns the tube by value because the level it is taken from is a temporary that ends with
  // this statement. The first letter becomes slot 0.
  static TubeModel Tube(const std::string& letters) { return MakeLevel(4, 1, {letters}).Tubes()[0]; }

  Scene scene;
};

// Slots and segments are counted apart: the views follow the slot count, and the model only
// decides which of them are active. With no slots, even a tube of two segments has nothing to
// show.
TEST_P(TubeViewTest, ShowsOccupiedSlotsInTheirColoursAndHidesTheRestAtTheirSlotHeights) {
  struct Case {
    const char* name;
    std::vector<std::string> models;  // Setup with each in turn
    int slots;
    std::string shown;
  };
  const Case cases[] = {
      {"two segments in four slots", {"rg"}, 4, "rg"},
      {"a third segment arrives: the same views, slot 2 shown", {"rg", "rgb"}, 4, "rgb"},
      {"a segment leaves", {"rgb", "r"}, 4, "r"},
      {"an empty tube", {""}, 4, ""},
      {"no slots", {"rg"}, 0, ""},
  };
  for (const Case& c : cases) {
    TubeViewBase* view = MakeView(c.slots);
    // Holds the view pointers from the first Setup, so that later Setups can be checked for reuse
    // by address and not merely by count.
    std::vector<TubeSegmentViewBase*> first;
    for (std::size_t m = 0; m < c.models.size(); ++m) {
      const TubeModel tube = Tube(c.models[m]);
      view->Setup(3, &tube);
      if (m == 0) {
        for (const auto& segment : view->Segments()) first.push_back(segment.Get());
      }
    }
    ASSERT_EQ(view->Segments().size(), static_cast<std::size_t>(c.slots)) << c.name;
    EXPECT_EQ(view->ModelIndex(), 3) << c.name;
    EXPECT_EQ(Board::ShownBy(*view), c.shown) << c.name;
    for (int i = 0; i < c.slots; ++i) {
      const TubeSegmentViewBase& segment = *view->Segments()[static_cast<std::size_t>(i)];
      // After "rgb" then "r", slot 0 is active and slots 1 to 3 are not, yet the hidden ones must
      // still stand at 0.5, 1.0 and 1.5.
      EXPECT_EQ(segment.Root()->ActiveSelf(), i < static_cast<int>(c.shown.size())) << c.name << ", slot " << i;
      EXPECT_EQ(segment.Root()->GetNode().LocalPosition(), Vector3(0.0F, 0.5F * static_cast<float>(i), 0.0F))
          << c.name << ", slot " << i;
      EXPECT_EQ(segment.Root()->GetNode().Parent(), view->SegmentsRoot().Get()) << c.name;
      EXPECT_EQ(&segment, first[static_cast<std::size_t>(i)]) << c.name << ": no new segment views";
    }
    // The glass is fitted to the full capacity whatever the tube holds.
    auto* height = dynamic_cast<TubeHeightView*>(view->HeightView().Get());
    // The glass adds 0.5 to the slots: four slots give 0.5 + 0.5 * 4 = 2.5, none give 0.5. The
    // view's own height leaves that extra out, so it is 2.0 and 0.
    EXPECT_FLOAT_EQ(height->Collider()->Height(), 0.5F + 0.5F * static_cast<float>(c.slots)) << c.name;
    EXPECT_FLOAT_EQ(view->Height(), 0.5F * static_cast<float>(c.slots)) << c.name;
  }
}

TEST_P(TubeViewTest, SetupPutsBackASegmentViewThatAnAnimationMoved) {
  TubeViewBase* view = MakeView(4);
  const TubeModel tube = Tube("rg");
  view->Setup(0, &tube);
  // All three coordinates are moved, so the second Setup has to restore the whole position; slot 1
  // belongs at y = 1 * 0.5.
  view->Segments()[1]->Root()->GetNode().SetLocalPosition({2.0F, 7.0F, -1.0F});
  view->Setup(0, &tube);
  EXPECT_EQ(view->Segments()[1]->Root()->GetNode().LocalPosition(), Vector3(0.0F, 0.5F, 0.0F));
}

TEST_P(TubeViewTest, BadArgumentsChangeNothing) {
  TubeViewBase* view = MakeView(4);
  const TubeModel tube = Tube("r");
  view->Setup(2, &tube);
  // FAIL returns from the test when nothing is thrown, and an exception of another type is not
  // caught here and fails the test too.
  try {
    view->Setup(1, nullptr);
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "model");
  }
  try {
    view->Setup(-1, &tube);
    FAIL() << "no error";
  } catch (const ArgumentOutOfRangeError& error) {
    EXPECT_EQ(error.ParamName(), "index");
  }
  // Still the index of the one good Setup: neither the 1 passed with a null model nor the -1 may
  // be stored before the arguments are checked.
  EXPECT_EQ(view->ModelIndex(), 2);
  try {
    // The segment view has a null check of its own, reached here without going through the tube
    // view.
    view->Segments()[0]->Setup(nullptr);
    FAIL() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "model");
  }
}

// Four taps, of which two may be heard: the one after subscribing and the one after the view is
// active again.
TEST_P(TubeViewTest, ATapRaisesSelectedWithTheViewOnlyWhileActiveAndListenedTo) {
  TubeViewBase* view = MakeView(4);
  struct Listener {
    std::vector<TubeViewBase*> seen;
    void On(TubeViewBase* tube) { seen.push_back(tube); }
  } listener;
  PointerEventData data;
  view->Button()->OnPointerClick(data);  // no subscriber: nothing happens

  view->Selected.Subscribe<&Listener::On>(&listener);
  view->Button()->OnPointerClick(data);
  EXPECT_EQ(listener.seen, std::vector<TubeViewBase*>{view});

  view->Root()->SetActive(false);
  view->Button()->OnPointerClick(data);
  view->Root()->SetActive(true);
  view->Button()->OnPointerClick(data);
  // A count of 1 would mean that reactivation did not restore the link to the button; 3 would mean
  // that the inactive tap got through or that the link was made twice.
  EXPECT_EQ(listener.seen.size(), 2U) << "a deactivated view does not listen to its button";
}

INSTANTIATE_TEST_SUITE_P(Variants, TubeViewTest, ::testing::Values(Variant::Balls, Variant::Liquid),
                         [](const auto& info) { return info.param == Variant::Balls ? "Balls" : "Liquid"; });

// Slot 0 has sibling index 3 and slot 3 has index 0. The order covers all four slots, hidden ones
// included, so it must be the same for two letters, four or none.
TEST(TubeViewLiquid, OrdersTheLayersHighestSlotFirstAfterEverySetup) {
  Scene scene;
  TubeViewBase* view = scene.Instantiate(TubeTemplate({Variant::Liquid}), nullptr);
  view->SetSegmentsCount(4);
  for (const char* letters : {"rg", "rgby", ""}) {
    const TubeModel tube = MakeLevel(4, 1, {letters}).Tubes()[0];
    view->Setup(0, &tube);
    for (int slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(view->Segments()[static_cast<std::size_t>(slot)]->Root()->GetNode().SiblingIndex(), 3 - slot) << letters;
    }
  }
}

// Slot 1 must show green while the shared material stays white; colouring the shared one would
// recolour whatever else uses it.
TEST(TubeSegmentViewBall, ColoursItsOwnMaterialAndLeavesTheSharedOneAlone) {
  Scene scene;
  TubeViewBase* view = scene.Instantiate(TubeTemplate({Variant::Balls}), nullptr);
  view->SetSegmentsCount(2);
  const TubeModel tube = MakeLevel(2, 1, {"rg"}).Tubes()[0];
  view->Setup(0, &tube);
  auto* ball = dynamic_cast<TubeSegmentViewBall*>(view->Segments()[1].Get());
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ColorsIdentical(SegmentColor(*ball), LetterColor('g')));
  EXPECT_TRUE(ColorsIdentical(ball->Renderer()->SharedMaterial()->color, Color::White()));
}

}  // namespace
}  // namespace vials
