#pragma once
// EventBus<T>: the game's static typed publish-subscribe channels, one per event record type.
// It joins parts that hold no references to each other (developer tools and the game flow,
// reward buttons and the reward service).
//
// A channel's handler list is immutable: subscribe and unsubscribe build a new list and install
// it with compare-and-swap, so a raise that is walking a list never sees it change, and
// subscriptions are safe from any thread. Raises happen on the game thread.

#include <memory>
#include <vector>

#include "platform/base/compat.h"
#include "platform/base/handler.h"

namespace vials {

template <typename T>
class EventBus {
 public:
  // The handler type of channel T.
  using EventSource = Handler<T&>;

  static void Subscribe(const EventSource& handler) {
    Update([&](const List* current) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      next->push_back(handler);
      return std::shared_ptr<const List>(std::move(next));
    });
  }

  template <auto Method, typename Receiver>
  static void Subscribe(Receiver* receiver) {
    Subscribe(EventSource::template Of<Method>(receiver));
  }

  // Removes the most recently added equal entry; without one, nothing changes.
  static void Unsubscribe(const EventSource& handler) {
    Update([&](const List* current) -> std::shared_ptr<const List> {
      if (!current) return nullptr;
      for (auto i = current->size(); i-- > 0;) {
        if ((*current)[i] == handler) {
          auto next = std::make_shared<List>(*current);
          next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
          return next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
        }
      }
      return Keep;
    });
  }

  template <auto Method, typename Receiver>
  static void Unsubscribe(Receiver* receiver) {
    Unsubscribe(EventSource::template Of<Method>(receiver));
  }

  static void Clear() { s_event.store(nullptr); }

  // Calls every handler of the list as it stands now, in subscription order.
  static void Raise(T& record) {
    std::shared_ptr<const List> list = s_event.load();
    if (!list) return;
    for (const EventSource& handler : *list) handler(record);
  }

  static std::size_t HandlerCount() {
    auto list = s_event.load();
    return list ? list->size() : 0;
  }

 private:
  using List = std::vector<EventSource>;

  // Marks "no change" from a list builder.
  static inline const std::shared_ptr<const List> Keep = std::make_shared<const List>();

  template <typename Build>
  static void Update(Build build) {
    std::shared_ptr<const List> current = s_event.load();
    while (true) {
      std::shared_ptr<const List> next = build(current.get());
      if (next == Keep) return;
      if (s_event.compare_exchange_weak(current, next)) return;
    }
  }

  static inline AtomicShared<const List> s_event{nullptr};
};

}  // namespace vials
