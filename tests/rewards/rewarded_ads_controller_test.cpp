#include "rewards/rewarded_ads_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/event_bus.h"
#include "interaction/board_fixture.h"
#include "platform/services/resources.h"
#include "rewards/progress_observer.h"

namespace vials {
namespace {

using testing::Board;
using testing::MakeLevel;

class ThemeChoice : public IRewardData {};

// A board of three tubes, the add toggle with its badge, the reward service and the controller.
class RewardedAdsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);  // the reward service reads the platform's entry
    rewards = std::make_unique<ProgressObserver>();
    board.Show(MakeLevel(4, 2, {"rrg", "ggr", ""}));
    auto build = board.scene.Build();
    SceneObject& add = board.scene.CreateUiObject("AddButton");
    toggle = add.AddComponent<Toggle>();
    badge = board.scene.CreateUiObject("AdsIcon", &add.GetNode()).AddComponent<Image>();
    controller = board.scene.CreateObject("Rewards").AddComponent<RewardedAdsController>();
    controller->SetButton(toggle);
    controller->SetModelController(board.modelController);
    controller->SetLevelController(board.levelController);
    controller->SetAdsIcon(badge);
  }

  // The player's tap, through the toggle's own click rule.
  void Tap() {
    PointerEventData data;
    toggle->OnPointerClick(data);
  }
  std::size_t Tubes() { return board.Model().Tubes().size(); }

  std::unique_ptr<ProgressObserver> rewards;
  Board board;
  Toggle* toggle = nullptr;
  Image* badge = nullptr;
  RewardedAdsController* controller = nullptr;
};

TEST_F(RewardedAdsControllerTest, ATapAddsOneEmptyTubeRebuildsTheBoardAndLeavesTheToggleOnAndInert) {
  EXPECT_FALSE(badge->Enabled());  // switched off on activation
  const TubeViewBase* oldFirst = &board.View(0);
  Tap();
  ASSERT_EQ(Tubes(), 4U);
  const TubeModel& added = board.Model().Tubes().back();
  EXPECT_TRUE(added.Segments().empty());
  EXPECT_EQ(added.SegmentTargetCount(), 4);
  EXPECT_EQ(board.levelView->Tubes().size(), 4U);
  EXPECT_NE(board.levelView->Tubes().front().Get(), oldFirst);  // the views were built again
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_FALSE(toggle->Interactable());
  EXPECT_FALSE(badge->Object().ActiveSelf());

  Tap();
  EXPECT_EQ(Tubes(), 4U);
}

TEST_F(RewardedAdsControllerTest, TheFlowsResetMakesItAvailableForOneMoreTube) {
  Tap();
  // What the flow does on the next level or a restart: on is already on, so nobody hears it.
  toggle->SetInteractable(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(Tubes(), 4U);
  Tap();
  EXPECT_EQ(Tubes(), 5U);

  // Switched on from off (a toggle authored off): available again, badge object back, still dark.
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetInteractable(false);
  toggle->SetIsOn(true);
  EXPECT_TRUE(toggle->Interactable());
  EXPECT_TRUE(badge->Object().ActiveSelf());
  EXPECT_FALSE(badge->Enabled());
  EXPECT_EQ(Tubes(), 5U);
}

TEST_F(RewardedAdsControllerTest, ABackgroundRewardAddsNoTube) {
  AdsRewarEarnedEvent theme(AdsRewardType::Background, std::make_shared<ThemeChoice>());
  EventBus<AdsRewarEarnedEvent>::Raise(theme);
  EXPECT_EQ(Tubes(), 3U);
  EXPECT_TRUE(toggle->Interactable());
}

}  // namespace
}  // namespace vials
