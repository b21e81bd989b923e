/*
 * Checks that a rewarded-ads request raised on the event bus is answered by an earned event before
 * Raise returns, and that the observer answers only while it lives. The fixture's listener hears
 * the earned events, and Request brackets each raise with a flag that the listener copies into its
 * record. The buses are static and shared between tests, so whatever subscribes must also
 * unsubscribe.
 */
#include <gtest/gtest.h>

#include "core/event_bus.h"
#include "generation/model_controller.h"
#include "platform/services/resources.h"
#include "rewards/progress_observer.h"

namespace vials {
namespace {

class ThemeChoice : public IRewardData {};

// Records the rewards it hears, and whether each came inside a request's raise.
struct Listener {
  void OnEarned(AdsRewarEarnedEvent& event) {
    earned.push_back({event.RewardType(), event.RewardData(), insideRequest});
  }
  struct Heard {
    AdsRewardType type;
    std::shared_ptr<IRewardData> data;
    bool insideRequest;
  };
  std::vector<Heard> earned;
  bool insideRequest = false;
};

class ProgressObserverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(VIALS_SOURCE_ASSETS);
    EventBus<AdsRewarEarnedEvent>::Subscribe<&Listener::OnEarned>(&m_listener);
  }
  // The subscription was made with the address of m_listener, so it has to go before the fixture
  // is destroyed.
  void TearDown() override { EventBus<AdsRewarEarnedEvent>::Unsubscribe<&Listener::OnEarned>(&m_listener); }

  void Request(AdsRewardType type, std::shared_ptr<IRewardData> data) {
    RewardedAdsRequest request(type, std::move(data));
    m_listener.insideRequest = true;
    EventBus<RewardedAdsRequest>::Raise(request);
    m_listener.insideRequest = false;
  }

  Listener m_listener;
};

TEST_F(ProgressObserverTest, EveryRequestIsAnsweredWithinItsRaiseWithTheSameTypeAndData) {
  // Nothing calls this object again: being alive and subscribed is enough for it to answer.
  ProgressObserver observer;
  auto theme = std::make_shared<ThemeChoice>();
  Request(AdsRewardType::Tube, nullptr);
  Request(AdsRewardType::Background, theme);
  ASSERT_EQ(m_listener.earned.size(), 2U);
  EXPECT_EQ(m_listener.earned[0].type, AdsRewardType::Tube);
  EXPECT_EQ(m_listener.earned[0].data, nullptr);
  EXPECT_TRUE(m_listener.earned[0].insideRequest);
  EXPECT_EQ(m_listener.earned[1].type, AdsRewardType::Background);
  // Comparing shared pointers tests identity, so the very object sent with the request has to come
  // back, not an equal one.
  EXPECT_EQ(m_listener.earned[1].data, theme);
  EXPECT_TRUE(m_listener.earned[1].insideRequest);
}

TEST_F(ProgressObserverTest, SubscribesWhenBuiltAndUnsubscribesAtTheEndOfItsLife) {
  // Counts are compared with this starting value, so the test does not depend on the bus being
  // empty.
  const std::size_t before = EventBus<RewardedAdsRequest>::HandlerCount();
  {
    ModelController controller(&ProgressObserver::Create);
    ASSERT_NE(controller.ProgressObserver(), nullptr);
    EXPECT_EQ(EventBus<RewardedAdsRequest>::HandlerCount(), before + 1);
    controller.ProgressObserver()->ProcessPendingEvents();
    Request(AdsRewardType::Tube, nullptr);
    EXPECT_EQ(m_listener.earned.size(), 1U);
  }
  EXPECT_EQ(EventBus<RewardedAdsRequest>::HandlerCount(), before);
  Request(AdsRewardType::Tube, nullptr);
  // Still 1: the second request found no observer to answer it.
  EXPECT_EQ(m_listener.earned.size(), 1U);
}

}  // namespace
}  // namespace vials
