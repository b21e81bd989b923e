#pragma once
// Where the drawing tests leave their pictures to be looked at: build/render_output/, next to
// the vials binary, whatever folder the test runs from.

#include <filesystem>
#include <string>

namespace vials::testing {

inline std::string RenderOutput(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(VIALS_BINARY).parent_path() / "render_output";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

}  // namespace vials::testing
