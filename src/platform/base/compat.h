#pragma once
// The few places where the two toolchains the game is built with differ: GCC 12 with libstdc++
// for the desktop and emscripten's clang 14 with libc++ for the browser. Code uses the names
// here instead of the standard ones below, so both builds take one code path.
//
// - Coroutines: this libc++ has them only as <experimental/coroutine>.
// - std::atomic<std::shared_ptr<T>>: this libc++ lacks it; AtomicShared<T> stands in.
// - Floating-point std::to_chars: this libc++ lacks it; ShortestChars writes the same text.
// - Its clang cannot capture a structured binding in a lambda: name the member instead
//   (`for (const auto& item : map) { const auto& key = item.first; ... }`).

#include <atomic>
#include <memory>
#include <string>

#if __has_include(<coroutine>)
#include <coroutine>
namespace vials::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace vials::co
#else
#include <experimental/coroutine>
namespace vials::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace vials::co
#endif

namespace vials {

// A shared pointer read and replaced atomically: load, store and compare-exchange.
template <typename T>
class AtomicShared {
 public:
  constexpr AtomicShared(std::nullptr_t) noexcept {}  // NOLINT: reads like the standard type

  std::shared_ptr<T> load() const { return Load(); }
  void store(std::shared_ptr<T> value) { Store(std::move(value)); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return Exchange(expected, std::move(desired));
  }

 private:
#if defined(__cpp_lib_atomic_shared_ptr)
  std::shared_ptr<T> Load() const { return m_value.load(); }
  void Store(std::shared_ptr<T> value) { m_value.store(std::move(value)); }
  bool Exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return m_value.compare_exchange_weak(expected, std::move(desired));
  }
  std::atomic<std::shared_ptr<T>> m_value{nullptr};
#else
  std::shared_ptr<T> Load() const { return std::atomic_load(&m_value); }
  void Store(std::shared_ptr<T> value) { std::atomic_store(&m_value, std::move(value)); }
  bool Exchange(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return std::atomic_compare_exchange_weak(&m_value, &expected, std::move(desired));
  }
  std::shared_ptr<T> m_value;
#endif
};

// The shortest text that reads back as `value`, exactly as std::to_chars(first, last, value)
// writes it (fixed or scientific, whichever is shorter, fixed on a tie). Returns the end of
// the text, or nullptr when it does not fit in [first, last).
char* ShortestChars(char* first, char* last, float value);

}  // namespace vials
