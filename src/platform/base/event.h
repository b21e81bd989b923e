#pragma once
// Event<Args...>: a multicast notification between objects that hold references to each other
// (a tube view's Selected, a button's Clicked, TubesFilled).
//
// - Subscribing the same handler twice makes it run twice.
// - Unsubscribing removes the most recently added equal entry; an unknown handler is ignored.
// - A raise walks the list as it stood when the raise began: handlers added or removed by a
//   handler take effect from the next raise. The list is shared and replaced, never edited in
//   place, so this costs one reference count per raise.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/handler.h"

namespace vials {

template <typename... Args>
class Event {
 public:
  using HandlerType = Handler<Args...>;

  void Subscribe(const HandlerType& handler) {
    auto next = m_handlers ? std::make_shared<List>(*m_handlers) : std::make_shared<List>();
    next->push_back(handler);
    m_handlers = std::move(next);
  }

  template <auto Method, typename Receiver>
  void Subscribe(Receiver* receiver) {
    Subscribe(HandlerType::template Of<Method>(receiver));
  }

  void Unsubscribe(const HandlerType& handler) {
    if (!m_handlers) return;
    auto found = std::find(m_handlers->rbegin(), m_handlers->rend(), handler);
    if (found == m_handlers->rend()) return;
    auto next = std::make_shared<List>(*m_handlers);
    next->erase(next->begin() + (std::distance(found, m_handlers->rend()) - 1));
    m_handlers = next->empty() ? nullptr : std::move(next);
  }

  template <auto Method, typename Receiver>
  void Unsubscribe(Receiver* receiver) {
    Unsubscribe(HandlerType::template Of<Method>(receiver));
  }

  void Clear() { m_handlers.reset(); }

  bool HasHandlers() const { return m_handlers != nullptr; }
  std::size_t HandlerCount() const { return m_handlers ? m_handlers->size() : 0; }

  // Runs every handler in subscription order; with none, nothing happens.
  void Raise(Args... args) const {
    std::shared_ptr<const List> list = m_handlers;
    if (!list) return;
    for (const HandlerType& handler : *list) handler(args...);
  }

 private:
  using List = std::vector<HandlerType>;
  std::shared_ptr<const List> m_handlers;  // none while nobody listens
};

}  // namespace vials
