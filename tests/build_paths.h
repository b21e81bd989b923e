// Where the source tree and the build that a test comes from lie. The build puts this header
// before every test, fuzz target and benchmark source (-include); the strings are compiled once per build
// folder, into its build_paths.cpp, so that no other object holds a folder of its clone and the
// compiler cache serves the same objects to every clone. They are names, not string literals:
// join them with std::string (std::string(VIALS_SOURCE_DIR) + "/x"), not by writing a literal
// beside them.
#pragma once

namespace vials_build_paths {
extern const char* const source_dir;     // the source tree
extern const char* const source_assets;  // its assets folder
extern const char* const build_dir;      // the build folder
extern const char* const binary;         // the vials executable built there
}  // namespace vials_build_paths

#define VIALS_SOURCE_DIR (::vials_build_paths::source_dir)
#define VIALS_SOURCE_ASSETS (::vials_build_paths::source_assets)
#define VIALS_BUILD_DIR (::vials_build_paths::build_dir)
#define VIALS_BINARY (::vials_build_paths::binary)
