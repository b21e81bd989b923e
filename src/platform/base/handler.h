#pragma once
// A callback bound to a receiver: a receiver object plus one of its member functions (or a free
// function with no receiver). Two handlers are equal when both the receiver and the function are,
// so an object can unsubscribe exactly what it subscribed without keeping a token.

#include <utility>

namespace vials {

template <typename... Args>
class Handler {
 public:
  // Handler::Of<&Widget::OnClick>(widget)
  template <auto Method, typename Receiver>
  static Handler Of(Receiver* receiver) {
    return Handler(static_cast<const void*>(receiver), &Invoke<Method, Receiver>);
  }

  // Handler::Of<&FreeFunction>()
  template <auto Function>
  static Handler Of() {
    return Handler(nullptr, &InvokeFree<Function>);
  }

  void operator()(Args... args) const { m_invoke(m_receiver, std::forward<Args>(args)...); }

  const void* Receiver() const { return m_receiver; }

  friend bool operator==(const Handler& a, const Handler& b) {
    return a.m_receiver == b.m_receiver && a.m_invoke == b.m_invoke;
  }

 private:
  using Invoker = void (*)(const void*, Args...);

  Handler(const void* receiver, Invoker invoke) : m_receiver(receiver), m_invoke(invoke) {}

  template <auto Method, typename Receiver>
  static void Invoke(const void* receiver, Args... args) {
    (static_cast<Receiver*>(const_cast<void*>(receiver))->*Method)(std::forward<Args>(args)...);
  }

  template <auto Function>
  static void InvokeFree(const void*, Args... args) {
    Function(std::forward<Args>(args)...);
  }

  const void* m_receiver;
  Invoker m_invoke;
};

}  // namespace vials
