/*
 * Names the platform the program runs on. The answer is the platform fixed by compiler macros
 * unless an override has been set, and one table serves both conversions between values and names,
 * so they cannot drift apart.
 */
#include "platform/runtime_platform.h"

#include <array>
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

// A function-local static is constructed on first use, so the override works even during another
// file's static initialisation.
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

}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  for (const auto& [value, name] : NAMES) {
    if (value == platform) return name;
  }
  return "Unknown";
}

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
  for (const auto& [value, known] : NAMES) {
    // The match is exact, including case: "android" gives nullopt.
    if (known == name) return value;
  }
  return std::nullopt;
}

RuntimePlatform CurrentRuntimePlatform() { return Override().value_or(BUILD_PLATFORM); }

void OverrideRuntimePlatform(std::optional<RuntimePlatform> platform) { Override() = platform; }

}  // namespace vials
