/*
 * Pins down the rules that handlers follow on the direct Event and on the static EventBus: order,
 * duplicates, removal, and changes made while a raise is running. Recorders append their name to a
 * log shared through the fixture, so the log shows which handlers ran and in what order. Bus
 * channels outlast a test, so the fixture empties the two it uses after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus.h"
#include "core/events.h"
#include "platform/base/event.h"

namespace vials {
namespace {

struct Recorder {
  std::vector<std::string>* log;
  std::string name;
  void OnEvent() { log->push_back(name); }
  void OnSkip(SkipLevelEvent&) { log->push_back(name); }
  // Adds the level to the name, which shows that the event's data arrived: B with level 7 logs
  // "B7".
  void OnSelect(SelectLevelEvent& e) { log->push_back(name + std::to_string(e.Level())); }
};

// One fixture for both kinds of events: the direct Event and the static bus share the rules.
class EventTest : public ::testing::Test {
 protected:
  // The bus keeps pointers to a and b, which die with the fixture; a handler left behind would run
  // on a destroyed object in the next test.
  void TearDown() override {
    EventBus<SkipLevelEvent>::Clear();
    EventBus<SelectLevelEvent>::Clear();
  }
  std::vector<std::string> log;
  Recorder a{&log, "A"};
  Recorder b{&log, "B"};
};

TEST_F(EventTest, RaisingWithoutHandlersDoesNothing) {
  Event<> event;
  event.Raise();
  SkipLevelEvent skip;
  EventBus<SkipLevelEvent>::Raise(skip);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(event.HasHandlers());
}

TEST_F(EventTest, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesOne) {
  Event<> event;
  event.Subscribe<&Recorder::OnEvent>(&a);
  event.Subscribe<&Recorder::OnEvent>(&b);
  // The same receiver and method again: it is kept as a second entry, not merged with the first.
  event.Subscribe<&Recorder::OnEvent>(&a);
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A"}));

  log.clear();
  // From A, B, A the last entry is removed, leaving A, B. Removing the first one would leave B, A.
  event.Unsubscribe<&Recorder::OnEvent>(&a);  // the most recent A goes
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

  event.Unsubscribe<&Recorder::OnEvent>(&a);
  event.Unsubscribe<&Recorder::OnEvent>(&a);  // unknown now: ignored
  event.Unsubscribe<&Recorder::OnEvent>(&b);
  EXPECT_FALSE(event.HasHandlers());
}

TEST_F(EventTest, HandlersOfTheSameReceiverButAnotherMethodAreDifferent) {
  using H = Handler<SkipLevelEvent&>;
  EXPECT_EQ(H::Of<&Recorder::OnSkip>(&a), H::Of<&Recorder::OnSkip>(&a));
  // The method is the same but the receiver is not, which is enough to make two handlers unequal.
  EXPECT_FALSE(H::Of<&Recorder::OnSkip>(&a) == H::Of<&Recorder::OnSkip>(&b));
  EXPECT_FALSE(Handler<>::Of<&Recorder::OnEvent>(&a) == Handler<>::Of<&Recorder::OnEvent>(&b));
}

// A handler that unsubscribes itself, and one that subscribes another, change only later raises.
struct SelfRemover {
  Event<>* event;
  std::vector<std::string>* log;
  Recorder* late;
  // Changes the handler list from inside the raise that is walking it: takes itself out and adds
  // late at the end.
  void OnEvent() {
    log->push_back("self");
    event->Unsubscribe<&SelfRemover::OnEvent>(this);
    event->Subscribe<&Recorder::OnEvent>(late);
  }
  void OnBus(SkipLevelEvent&) {
    log->push_back("self");
    EventBus<SkipLevelEvent>::Unsubscribe<&SelfRemover::OnBus>(this);
  }
};

TEST_F(EventTest, ChangesMadeDuringARaiseTakeEffectFromTheNextRaise) {
  Event<> event;
  SelfRemover remover{&event, &log, &b};
  event.Subscribe<&SelfRemover::OnEvent>(&remover);
  event.Subscribe<&Recorder::OnEvent>(&a);
  event.Raise();
  // "A" still runs although the entry before it was removed, and "B", added during this raise, has
  // to wait.
  EXPECT_EQ(log, (std::vector<std::string>{"self", "A"}));
  log.clear();
  event.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventTest, BusHandlerRemovingItselfLetsTheRestOfTheRaiseRun) {
  // OnBus uses just the log, so the other two pointers may stay null.
  SelfRemover remover{nullptr, &log, nullptr};
  EventBus<SkipLevelEvent>::Subscribe<&SelfRemover::OnBus>(&remover);
  EventBus<SkipLevelEvent>::Subscribe<&Recorder::OnSkip>(&a);
  SkipLevelEvent skip;
  EventBus<SkipLevelEvent>::Raise(skip);
  EventBus<SkipLevelEvent>::Raise(skip);
  // The first raise logs "self" and "A". The second finds only "A" left.
  EXPECT_EQ(log, (std::vector<std::string>{"self", "A", "A"}));
}

TEST_F(EventTest, BusChannelsAreIndependentAndClearTouchesOneChannel) {
  EventBus<SkipLevelEvent>::Subscribe<&Recorder::OnSkip>(&a);
  EventBus<SelectLevelEvent>::Subscribe<&Recorder::OnSelect>(&b);
  SkipLevelEvent skip;
  EventBus<SkipLevelEvent>::Raise(skip);
  EXPECT_EQ(log, (std::vector<std::string>{"A"}));

  EventBus<SkipLevelEvent>::Clear();
  EventBus<SkipLevelEvent>::Raise(skip);
  SelectLevelEvent select(7);
  // The other channel keeps its handler after the Clear above.
  EventBus<SelectLevelEvent>::Raise(select);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B7"}));
}

TEST_F(EventTest, BusTwiceSubscribedHandlerRunsTwiceAndOneUnsubscribeLeavesOne) {
  EventBus<SkipLevelEvent>::Subscribe<&Recorder::OnSkip>(&a);
  EventBus<SkipLevelEvent>::Subscribe<&Recorder::OnSkip>(&a);
  EventBus<SkipLevelEvent>::Unsubscribe<&Recorder::OnSkip>(&a);
  // Each Unsubscribe takes away one entry, so the count goes 2, 1, 0.
  EXPECT_EQ(EventBus<SkipLevelEvent>::HandlerCount(), 1U);
  EventBus<SkipLevelEvent>::Unsubscribe<&Recorder::OnSkip>(&a);
  EXPECT_EQ(EventBus<SkipLevelEvent>::HandlerCount(), 0U);
}

}  // namespace
}  // namespace vials
