/*
 * Four threads subscribe 200 handlers each to one static bus channel; after they have joined, the
 * channel must hold 800, and a single raise must bring each counter to 200.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/event_bus.h"

namespace vials {
namespace {

struct Ping {};
struct Counter {
  int count = 0;
  void OnPing(Ping&) { ++count; }
};

// Subscriptions from several threads at once: none is lost, whatever the interleaving.
TEST(EventBusConcurrency, SubscriptionsFromManyThreadsAreAllKept) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  // Sized up front, because the bus is given pointers to the elements.
  std::vector<Counter> counters(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied, since the loop goes on changing it while the thread runs.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) EventBus<Ping>::Subscribe<&Counter::OnPing>(&counters[t]);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(EventBus<Ping>::HandlerCount(), static_cast<std::size_t>(kThreads * kPerThread));

  Ping ping;
  EventBus<Ping>::Raise(ping);
  for (const auto& counter : counters) EXPECT_EQ(counter.count, kPerThread);
  // The channel is static and outlives the counters its handlers point to.
  EventBus<Ping>::Clear();
}

}  // namespace
}  // namespace vials
