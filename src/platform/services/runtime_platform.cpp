/*
 * Tells which platform the game is on and whether it runs in the editor. Each answer comes from an
 * override if one is set, otherwise from the compiler's predefined macros or the environment.
 * Overrides are process-wide and stay until cleared with none, so a test that sets one must clear
 * it.
 */
#include "platform/services/runtime_platform.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace vials {

namespace {

constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 5> NAMES{{
    {RuntimePlatform::LinuxDesktop, "LinuxDesktop"},
    {RuntimePlatform::WindowsDesktop, "WindowsDesktop"},
    {RuntimePlatform::MacDesktop, "MacDesktop"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhone, "IPhone"},
}};

std::optional<RuntimePlatform>& Override() {
  static std::optional<RuntimePlatform> platform;
  return platform;
}

constexpr RuntimePlatform BUILD_PLATFORM =
#if defined(__ANDROID__)
    RuntimePlatform::Android;
#elif defined(__APPLE__)
    RuntimePlatform::MacDesktop;
#elif defined(_WIN32)
    RuntimePlatform::WindowsDesktop;
#else
    RuntimePlatform::LinuxDesktop;
#endif

// None defers to the environment; true and false both win over it, so false holds even with
// VIALS_EDITOR=1.
std::optional<bool>& EditorOverride() {
  static std::optional<bool> inEditor;
  return inEditor;
}

}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  for (const auto& [value, name] : NAMES) {
    if (value == platform) return name;
  }
  // Reached only for a value outside the table; ParseRuntimePlatform gives none for this text.
  return "Unknown";
}

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
  for (const auto& [value, known] : NAMES) {
    // The match is exact and case-sensitive: "android" gives none.
    if (known == name) return value;
  }
  return std::nullopt;
}

RuntimePlatform CurrentRuntimePlatform() { return Override().value_or(BUILD_PLATFORM); }

void OverrideRuntimePlatform(std::optional<RuntimePlatform> platform) { Override() = platform; }

bool RunningInEditor() {
  if (EditorOverride()) return *EditorOverride();
  const char* value = std::getenv(EDITOR_VARIABLE);
  return value != nullptr && std::string_view(value) == "1";
}

void OverrideRunningInEditor(std::optional<bool> inEditor) { EditorOverride() = inEditor; }

}  // namespace vials
