#pragma once
// Ref<T>: a handle to a component (or to an interface a component implements) that reads as
// none once the component is destroyed. Components refer to each other only through these, so
// no raw pointer to a scene object outlives a frame.

#include <memory>
#include <type_traits>

namespace vials {

class Component;

// Shared by a component and every Ref to it; cleared when the component is destroyed.
struct LifeToken {
  bool alive = true;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  // From any component type U that is (or implements) T.
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(U* target) {
    if (target != nullptr) {
      m_target = target;
      m_life = target->Life();  // U is a Component: see component.h
    }
  }

  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_target(other.Get()), m_life(other.Get() ? other.Life() : std::weak_ptr<LifeToken>{}) {}

  // The target, or nullptr once it is destroyed (or when the handle was never set).
  T* Get() const {
    auto life = m_life.lock();
    return life && life->alive ? m_target : nullptr;
  }

  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  const std::weak_ptr<LifeToken>& Life() const { return m_life; }

 private:
  T* m_target = nullptr;
  std::weak_ptr<LifeToken> m_life;
};

}  // namespace vials

