#pragma once
// The platform the game is running on, as the per-platform configuration names it.

#include <optional>
#include <string_view>

namespace vials {

enum class RuntimePlatform {
  LinuxDesktop,
  WindowsDesktop,
  MacDesktop,
  Android,
  IPhone,
};

// "LinuxDesktop", "Android", ...
std::string_view RuntimePlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

// The platform of this build, unless a test has put another in its place.
RuntimePlatform CurrentRuntimePlatform();
// Tests only: pretend to run on `platform`; none restores the real one.
void OverrideRuntimePlatform(std::optional<RuntimePlatform> platform);

// Whether the game runs inside the editor, as the authoring tool would run it: set by
// VIALS_EDITOR=1 in the environment, off otherwise (a player's game never is).
inline constexpr const char* EDITOR_VARIABLE = "VIALS_EDITOR";
bool RunningInEditor();
// Tests only: pretend to be inside the editor or not; none goes back to the environment.
void OverrideRunningInEditor(std::optional<bool> inEditor);

}  // namespace vials
